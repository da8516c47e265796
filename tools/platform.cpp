#include "platform.h"

#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vcli {

bool standardInputIsTerminal() {
#if defined(_WIN32)
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(STDIN_FILENO) != 0;
#endif
}

const char *endOfInputKeys() {
#if defined(_WIN32)
    return "Ctrl-Z and Enter";
#else
    return "Ctrl-D";
#endif
}

std::string systemReason(int errorNumber) {
    if (errorNumber == 0) return "unknown error";
    // The tool runs on one thread, so strerror's shared buffer is safe here.
    return std::strerror(errorNumber);
}

}  // namespace vcli

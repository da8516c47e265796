// The benchmarks' list options: "a,b,c" into its non-empty parts.
#pragma once

#include <string>
#include <vector>

namespace bench {

inline std::vector<std::string> splitCommas(const std::string &text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const size_t end = comma == std::string::npos ? text.size() : comma;
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace bench

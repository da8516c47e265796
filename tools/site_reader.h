// Reads sites, one "x y" or "x,y" pair a line; '#' starts a comment and
// blank lines are skipped. A UTF-8 byte-order mark at the start is skipped,
// and so is a header of two column names ("x,y", "lon lat") when it is the
// first line that is neither blank nor a comment.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "records.h"

namespace vcli {

struct ReadError {
    std::size_t line = 0;    // 1-based; 0 when no error
    std::size_t column = 0;  // 1-based
    std::string message;
};

// Appends the sites of in to sites. Stops at the first bad line and
// describes it; at most maxSites sites are accepted.
ReadError readSites(std::istream &in, Sites &sites, std::int64_t maxSites = MAX_SITES);

}  // namespace vcli

// Reads sites from text: one "x y" or "x,y" pair a line, '#' starts a
// comment and blank lines are skipped; a UTF-8 byte-order mark at the start
// is skipped. The first line that is neither blank nor a comment may be a
// header of column names (as spreadsheets and pandas write them): the
// sites are then the columns named x and y, in any position and any case,
// or the two columns of a header of two other names ("lon lat"), or the
// columns the caller names; every other column is left unread, and every
// line must have as many fields as the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

#include "records.h"

namespace vcli {

struct ReadError {
    std::size_t line = 0;    // 1-based; 0 when no error
    std::size_t column = 0;  // 1-based character position
    std::string message;
};

struct ReadOptions {
    // Names of the header's columns to take (any case); empty: x and y.
    // When given, the first line is the header whatever it holds.
    std::string xColumn, yColumn;
};

// Appends the sites of in to sites. Stops at the first bad line and
// describes it; at most maxSites sites are accepted.
ReadError readSites(std::istream &in, Sites &sites, const ReadOptions &options = {},
                    std::int64_t maxSites = MAX_SITES);

}  // namespace vcli

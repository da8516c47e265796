// Splits one line of a sites file into its fields, as spreadsheets and
// pandas write them and as people type them: a line with a comma is
// separated by commas (blanks around each field dropped, blanks inside it
// kept), any other by blanks. A field in double quotes may hold commas,
// blanks and '#', a doubled quote standing for one; '#' outside quotes
// starts a comment.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcli {

struct Field {
    std::string text;       // without its quotes
    std::size_t begin = 0;  // 0-based position in the line
    std::size_t end = 0;    // just after it (after its closing quote)
};

struct LineFields {
    std::vector<Field> fields;  // none for a blank or comment line
    std::size_t end = 0;        // where the content ends: the comment or the line's end
    // A line that cannot be split: where (0-based) and why; empty when fine.
    std::size_t errorAt = 0;
    std::string error;
};

LineFields splitFields(std::string_view line);

// The first position from pos on that holds no blank (space, tab, CR, FF, VT).
std::size_t skipBlanks(std::string_view line, std::size_t pos);

}  // namespace vcli

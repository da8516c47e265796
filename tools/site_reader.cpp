#include "site_reader.h"

#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "line_fields.h"
#include "number_parse.h"

namespace vcli {

namespace {

constexpr const char *EXPECTED =
    "expected two numbers a line ('x y' or 'x,y'), or a header row naming columns x and y";

// Where the sites are in each line.
struct Layout {
    std::size_t xField = 0, yField = 1;
    std::size_t fieldCount = 2;
    std::size_t headerLine = 0;  // 0: no header
    std::string xName, yName;
};

ReadError errorAt(std::size_t line, std::size_t pos, std::string message) {
    return ReadError{line, pos + 1, std::move(message)};
}

// A column name as spreadsheets and pandas write them ("x", "lon", "x1",
// "Unnamed: 0"): it starts with a letter, an underscore, a quote or a
// non-ASCII character, and is no spelling of infinity or NaN, which are
// refused as coordinates instead.
bool isColumnName(const std::string &text) {
    if (text.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(text.front());
    if (!std::isalpha(first) && first != '_' && first != '"' && first != '\'' && first < 0x80)
        return false;
    return parseFloat(text).problem != FloatProblem::NotFinite;
}

// A header: two fields or more, each a name or empty (pandas leaves the
// index column's name empty), at least one a name.
bool isHeader(const LineFields &line) {
    if (line.fields.size() < 2) return false;
    bool named = false;
    for (const Field &f : line.fields) {
        if (f.text.empty()) continue;
        if (!isColumnName(f.text)) return false;
        named = true;
    }
    return named;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char &c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string fieldList(const LineFields &line) {
    constexpr std::size_t SHOWN = 8;
    std::string out;
    for (std::size_t i = 0; i < line.fields.size() && i < SHOWN; ++i)
        out += (i ? ", " : "") + quoted(line.fields[i].text);
    if (line.fields.size() > SHOWN) out += ", ...";
    return out;
}

// The header's columns named name, any case: their indices.
std::vector<std::size_t> columnsNamed(const LineFields &line, const std::string &name) {
    std::vector<std::size_t> found;
    const std::string wanted = lowered(name);
    for (std::size_t i = 0; i < line.fields.size(); ++i)
        if (lowered(line.fields[i].text) == wanted) found.push_back(i);
    return found;
}

// Picks the sites' columns from the header on line lineNo.
std::optional<ReadError> chooseColumns(const LineFields &line, std::size_t lineNo,
                                       const ReadOptions &options, Layout &layout) {
    const bool chosen = !options.xColumn.empty();
    const std::string xName = chosen ? options.xColumn : "x";
    const std::string yName = chosen ? options.yColumn : "y";
    const std::vector<std::size_t> xs = columnsNamed(line, xName), ys = columnsNamed(line, yName);
    layout.headerLine = lineNo;
    layout.fieldCount = line.fields.size();
    if (!chosen && xs.empty() && ys.empty() && line.fields.size() == 2) {
        // Two columns of other names ("lon lat"): they are the sites.
        layout.xField = 0;
        layout.yField = 1;
        layout.xName = line.fields[0].text;
        layout.yName = line.fields[1].text;
        return std::nullopt;
    }
    for (const auto &[name, found] : {std::pair{xName, xs}, std::pair{yName, ys}}) {
        if (found.empty()) {
            return errorAt(lineNo, line.fields.front().begin,
                           "the header row has no column named " + quoted(name) +
                               " (its columns: " + fieldList(line) + "); " +
                               (chosen ? "--columns names the columns of the sites"
                                       : "name the columns of the sites with --columns X,Y"));
        }
        if (found.size() > 1) {
            return errorAt(lineNo, line.fields[found[1]].begin,
                           "the header row has more than one column named " + quoted(name));
        }
    }
    layout.xField = xs.front();
    layout.yField = ys.front();
    layout.xName = line.fields[layout.xField].text;
    layout.yName = line.fields[layout.yField].text;
    return std::nullopt;
}

// A line of a file without a header: exactly two numbers. On the first
// line, where the file may be no sites file at all, a message about the
// line's form also says what one looks like.
std::optional<ReadError> readPair(std::string_view text, const LineFields &line,
                                  std::size_t lineNo, bool first, float &x, float &y) {
    const auto formError = [&](std::size_t pos, std::string message) {
        if (first) message += "; " + std::string(EXPECTED);
        return errorAt(lineNo, pos, std::move(message));
    };
    const std::vector<Field> &f = line.fields;
    float values[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const bool missing = i >= f.size() || (f[i].text.empty() && f[i].begin == line.end);
        if (missing) return formError(line.end, "expected a y coordinate after the x coordinate");
        if (f[i].text.empty()) return formError(f[i].begin, "expected a number, found ','");
        const FloatParse parsed = parseFloat(f[i].text);
        if (parsed.problem == FloatProblem::NotANumber) return formError(f[i].begin, parsed.error);
        if (!parsed.error.empty()) return errorAt(lineNo, f[i].begin, parsed.error);
        values[i] = parsed.value;
    }
    if (f.size() > 2) {
        const std::size_t rest = skipBlanks(text, f[1].end);
        return formError(rest, "unexpected text after the y coordinate: " +
                                   quoted(text.substr(rest, line.end - rest)));
    }
    x = values[0];
    y = values[1];
    return std::nullopt;
}

// A line of a file with a header: as many fields as the header, the sites'
// two of them numbers.
std::optional<ReadError> readRow(const LineFields &line, std::size_t lineNo, const Layout &layout,
                                 float &x, float &y) {
    const std::vector<Field> &f = line.fields;
    if (f.size() != layout.fieldCount) {
        const std::size_t at = f.size() < layout.fieldCount ? line.end : f[layout.fieldCount].begin;
        return errorAt(lineNo, at,
                       "expected " + std::to_string(layout.fieldCount) +
                           " fields as in the header row (line " +
                           std::to_string(layout.headerLine) + "), found " +
                           std::to_string(f.size()));
    }
    const std::pair<std::size_t, const std::string *> wanted[2] = {
        {layout.xField, &layout.xName}, {layout.yField, &layout.yName}};
    float values[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const Field &field = f[wanted[i].first];
        const std::string column = " (column " + quoted(*wanted[i].second) + ")";
        if (field.text.empty())
            return errorAt(lineNo, field.begin, "expected a number, found an empty field" + column);
        const FloatParse parsed = parseFloat(field.text);
        if (!parsed.error.empty()) return errorAt(lineNo, field.begin, parsed.error + column);
        values[i] = parsed.value;
    }
    x = values[0];
    y = values[1];
    return std::nullopt;
}

}  // namespace

ReadError readSites(std::istream &in, Sites &sites, const ReadOptions &options,
                    std::int64_t maxSites) {
    std::string buffer;
    std::size_t lineNo = 0;
    std::optional<Layout> layout;  // set by the first line with content
    std::size_t rows = 0;
    while (std::getline(in, buffer)) {
        ++lineNo;
        std::string_view text(buffer);
        // Editors on Windows start UTF-8 files with a byte-order mark.
        constexpr std::string_view BOM = "\xEF\xBB\xBF";
        if (lineNo == 1 && text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
        LineFields line = splitFields(text);
        if (!line.error.empty()) return errorAt(lineNo, line.errorAt, line.error);
        if (line.fields.empty()) continue;

        if (!layout) {
            layout.emplace();
            if (!options.xColumn.empty() || isHeader(line)) {
                if (const auto error = chooseColumns(line, lineNo, options, *layout)) return *error;
                continue;
            }
        }
        float x = 0, y = 0;
        const std::optional<ReadError> error =
            layout->headerLine != 0 ? readRow(line, lineNo, *layout, x, y)
                                    : readPair(text, line, lineNo, rows == 0, x, y);
        if (error) return *error;
        if (static_cast<std::int64_t>(rows) >= maxSites) {
            return errorAt(lineNo, line.fields.front().begin,
                           "too many sites: the library takes at most " +
                               std::to_string(maxSites));
        }
        sites.x.push_back(x);
        sites.y.push_back(y);
        ++rows;
    }
    if (in.bad()) return ReadError{lineNo + 1, 1, "read error"};
    return ReadError{};
}

}  // namespace vcli

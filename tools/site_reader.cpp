#include "site_reader.h"

#include <cctype>
#include <string_view>

#include "number_parse.h"

namespace vcli {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    return pos;
}

// One coordinate runs up to a blank, a comma or the end.
std::size_t tokenEnd(std::string_view line, std::size_t pos) {
    while (pos < line.size() && !isBlank(line[pos]) && line[pos] != ',') ++pos;
    return pos;
}

// A column name as spreadsheets and pandas write them ("x", "lon", "x1",
// "\"y\""): it starts with a letter, an underscore or a quote, and is no
// spelling of infinity or NaN, which are refused as coordinates instead.
bool isColumnName(std::string_view field) {
    if (field.empty()) return false;
    const unsigned char first = static_cast<unsigned char>(field.front());
    if (!std::isalpha(first) && first != '_' && first != '"' && first != '\'') return false;
    return parseFloat(field).error.find("not a finite number") == std::string::npos;
}

// A header: exactly two column names, separated as the coordinates are.
bool isHeader(std::string_view line) {
    std::size_t pos = skipBlanks(line, 0);
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            pos = skipBlanks(line, pos);
            if (pos < line.size() && line[pos] == ',') pos = skipBlanks(line, pos + 1);
        }
        const std::size_t end = tokenEnd(line, pos);
        if (!isColumnName(line.substr(pos, end - pos))) return false;
        pos = end;
    }
    return skipBlanks(line, pos) == line.size();
}

ReadError errorAt(std::size_t line, std::size_t pos, std::string message) {
    return ReadError{line, pos + 1, std::move(message)};
}

// Parses one line without its comment; returns false and fills error on a
// bad line, sets hasSite when the line holds a pair.
bool parseLine(std::string_view line, std::size_t lineNo, float &x, float &y, bool &hasSite,
               ReadError &error) {
    hasSite = false;
    std::size_t pos = skipBlanks(line, 0);
    if (pos == line.size()) return true;

    float values[2];
    for (int i = 0; i < 2; ++i) {
        if (i == 1) {
            pos = skipBlanks(line, pos);
            if (pos < line.size() && line[pos] == ',') pos = skipBlanks(line, pos + 1);
            if (pos == line.size()) {
                error = errorAt(lineNo, pos, "expected a y coordinate after the x coordinate");
                return false;
            }
        }
        const std::size_t end = tokenEnd(line, pos);
        if (end == pos) {
            error = errorAt(lineNo, pos, "expected a number, found ','");
            return false;
        }
        const FloatParse parsed = parseFloat(line.substr(pos, end - pos));
        if (!parsed.error.empty()) {
            error = errorAt(lineNo, pos, parsed.error);
            return false;
        }
        values[i] = parsed.value;
        pos = end;
    }
    pos = skipBlanks(line, pos);
    if (pos != line.size()) {
        error = errorAt(lineNo, pos,
                        "unexpected text after the y coordinate: " +
                            quoted(line.substr(pos, tokenEnd(line, pos + 1) - pos)));
        return false;
    }
    x = values[0];
    y = values[1];
    hasSite = true;
    return true;
}

}  // namespace

ReadError readSites(std::istream &in, Sites &sites, std::int64_t maxSites) {
    std::string text;
    std::size_t lineNo = 0;
    bool seenContent = false;
    ReadError error;
    while (std::getline(in, text)) {
        ++lineNo;
        std::string_view line(text);
        // Editors on Windows start UTF-8 files with a byte-order mark.
        constexpr std::string_view BOM = "\xEF\xBB\xBF";
        if (lineNo == 1 && line.substr(0, BOM.size()) == BOM) line.remove_prefix(BOM.size());
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        if (line.find('\0') != std::string_view::npos) {
            return errorAt(lineNo, line.find('\0'), "unexpected NUL byte");
        }
        if (!seenContent && skipBlanks(line, 0) != line.size()) {
            seenContent = true;
            if (isHeader(line)) continue;
        }
        float x = 0, y = 0;
        bool hasSite = false;
        if (!parseLine(line, lineNo, x, y, hasSite, error)) return error;
        if (!hasSite) continue;
        if (static_cast<std::int64_t>(sites.x.size()) >= maxSites) {
            return errorAt(lineNo, skipBlanks(line, 0),
                           "too many sites: the library takes at most " +
                               std::to_string(maxSites));
        }
        sites.x.push_back(x);
        sites.y.push_back(y);
    }
    if (in.bad()) error = ReadError{lineNo + 1, 1, "read error"};
    return error;
}

}  // namespace vcli

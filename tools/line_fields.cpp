#include "line_fields.h"

namespace vcli {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool endsContent(std::string_view line, std::size_t pos) {
    return pos == line.size() || line[pos] == '#';
}

// A line with a comma outside quotes and before any comment is separated
// by commas, and its fields may hold blanks ("Unnamed: 0"); any other line
// by blanks.
bool separatedByCommas(std::string_view line) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            inQuotes = c != '"';  // a doubled quote closes and opens again
        } else if (c == '"') {
            // Only a quote at a field's start opens one: 5'6" is text.
            inQuotes = i == 0 || isBlank(line[i - 1]) || line[i - 1] == ',';
        } else if (c == '#') {
            return false;
        } else if (c == ',') {
            return true;
        }
    }
    return false;
}

class Splitter {
public:
    Splitter(std::string_view line, LineFields &out)
        : line_(line), commas_(separatedByCommas(line)), out_(out) {}

    void run() {
        std::size_t pos = skipBlanks(line_, 0);
        if (endsContent(line_, pos)) {
            out_.end = pos;
            return;
        }
        for (;;) {
            Field field;
            if (!read(pos, field)) return;
            out_.fields.push_back(std::move(field));
            const std::size_t after = skipBlanks(line_, out_.fields.back().end);
            if (endsContent(line_, after)) {
                out_.end = after;
                return;
            }
            // A comma ends the field even when nothing follows it: "1,,2"
            // and "1,2," have an empty field.
            pos = line_[after] == ',' ? skipBlanks(line_, after + 1) : after;
        }
    }

private:
    bool endsField(std::size_t pos) const {
        return endsContent(line_, pos) || line_[pos] == ',' || (!commas_ && isBlank(line_[pos]));
    }

    bool fail(std::size_t pos, const char *message) {
        out_.errorAt = pos;
        out_.error = message;
        return false;
    }

    bool read(std::size_t pos, Field &field) {
        field.begin = pos;
        if (pos < line_.size() && line_[pos] == '"') return readQuoted(pos, field);
        std::size_t at = pos, last = pos;  // last: just after the last non-blank
        for (; !endsField(at); ++at) {
            if (line_[at] == '\0') return fail(at, "unexpected NUL byte");
            if (!isBlank(line_[at])) last = at + 1;
        }
        field.text.assign(line_.substr(pos, last - pos));
        field.end = last;
        return true;
    }

    bool readQuoted(std::size_t pos, Field &field) {
        std::size_t at = pos + 1;
        for (;; ++at) {
            if (at == line_.size()) return fail(pos, "a quote that does not close on this line");
            if (line_[at] == '\0') return fail(at, "unexpected NUL byte");
            if (line_[at] != '"') {
                field.text += line_[at];
            } else if (at + 1 < line_.size() && line_[at + 1] == '"') {
                field.text += '"';  // "" stands for one quote
                ++at;
            } else {
                break;
            }
        }
        field.end = at + 1;
        const std::size_t after = skipBlanks(line_, field.end);
        if (!endsContent(line_, after) && line_[after] != ',' && (commas_ || after == field.end))
            return fail(field.end, "unexpected text after a quoted field");
        return true;
    }

    std::string_view line_;
    bool commas_;
    LineFields &out_;
};

}  // namespace

std::size_t skipBlanks(std::string_view line, std::size_t pos) {
    while (pos < line.size() && isBlank(line[pos])) ++pos;
    return pos;
}

LineFields splitFields(std::string_view line) {
    LineFields out;
    Splitter(line, out).run();
    return out;
}

}  // namespace vcli

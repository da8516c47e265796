"""Reading pyproject.toml: tomllib where the standard library has it
(Python 3.11 and later), else a reader of the small part of TOML that this
package's pyproject.toml uses.

The subset: comments, [table] and [dotted.table] headers, and key = value
lines whose value is a basic string ("..." with backslash escapes), a
literal string ('...'), true or false, an integer, or a one-line array or
inline table of those. Anything else is refused with its line number rather
than read some other way than tomllib would.
"""

import re

try:
    import tomllib
except ImportError:  # Python < 3.11
    tomllib = None

_KEY = r"[A-Za-z0-9_-]+"
_ESCAPES = {'"': '"', "\\": "\\", "n": "\n", "t": "\t", "r": "\r", "b": "\b", "f": "\f"}


class TomlSubsetError(ValueError):
    pass


def _basic_string(text, pos, line_no):
    """The basic string starting at text[pos] == '"': (value, end)."""
    out, i = [], pos + 1
    while i < len(text):
        c = text[i]
        if c == '"':
            return "".join(out), i + 1
        if c == "\\":
            nxt = text[i + 1:i + 2]
            if nxt in _ESCAPES:
                out.append(_ESCAPES[nxt])
                i += 2
                continue
            if nxt in ("u", "U"):
                width = 4 if nxt == "u" else 8
                digits = text[i + 2:i + 2 + width]
                if len(digits) == width and re.fullmatch(r"[0-9A-Fa-f]+", digits):
                    out.append(chr(int(digits, 16)))
                    i += 2 + width
                    continue
            raise TomlSubsetError("line %d: unsupported escape in a string" % line_no)
        out.append(c)
        i += 1
    raise TomlSubsetError("line %d: unterminated string" % line_no)


def _value(text, pos, line_no):
    """The value starting at text[pos]: (value, end)."""
    if text.startswith('"""', pos) or text.startswith("'''", pos):
        raise TomlSubsetError("line %d: multi-line strings are not supported" % line_no)
    c = text[pos:pos + 1]
    if c == '"':
        return _basic_string(text, pos, line_no)
    if c == "'":
        end = text.find("'", pos + 1)
        if end < 0:
            raise TomlSubsetError("line %d: unterminated string" % line_no)
        return text[pos + 1:end], end + 1
    if c == "[":
        items, i = [], pos + 1
        while True:
            while i < len(text) and text[i] in " \t":
                i += 1
            if text[i:i + 1] == "]":
                return items, i + 1
            item, i = _value(text, i, line_no)
            items.append(item)
            while i < len(text) and text[i] in " \t":
                i += 1
            if text[i:i + 1] == ",":
                i += 1
            elif text[i:i + 1] != "]":
                raise TomlSubsetError("line %d: arrays must be on one line" % line_no)
    if c == "{":
        table, i = {}, pos + 1
        while True:
            while i < len(text) and text[i] in " \t":
                i += 1
            if text[i:i + 1] == "}":
                return table, i + 1
            key = re.compile(r"(%s)\s*=\s*" % _KEY).match(text, i)
            if not key:
                raise TomlSubsetError("line %d: expected key = value in an inline table" % line_no)
            table[key.group(1)], i = _value(text, key.end(), line_no)
            while i < len(text) and text[i] in " \t":
                i += 1
            if text[i:i + 1] == ",":
                i += 1
            elif text[i:i + 1] != "}":
                raise TomlSubsetError("line %d: inline tables must be on one line" % line_no)
    match = re.compile(r"true|false|[+-]?[0-9]+").match(text, pos)
    if match:
        word = match.group(0)
        value = word == "true" if word in ("true", "false") else int(word)
        return value, match.end()
    raise TomlSubsetError("line %d: unsupported value" % line_no)


def loads_subset(text):
    """Parses text (in the subset described above) into a dict."""
    root = {}
    table = root
    for line_no, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        header = re.fullmatch(r"\[\s*(%s(?:\s*\.\s*%s)*)\s*\](\s*#.*)?" % (_KEY, _KEY), line)
        if header:
            table = root
            for part in header.group(1).split("."):
                table = table.setdefault(part.strip(), {})
                if not isinstance(table, dict):
                    raise TomlSubsetError("line %d: %s is not a table" % (line_no, part))
            continue
        key = re.match(r"(%s)\s*=\s*" % _KEY, line)
        if not key:
            raise TomlSubsetError("line %d: expected key = value or [table]" % line_no)
        value, end = _value(line, key.end(), line_no)
        rest = line[end:].strip()
        if rest and not rest.startswith("#"):
            raise TomlSubsetError("line %d: unexpected text after the value" % line_no)
        if key.group(1) in table:
            raise TomlSubsetError("line %d: %s given twice" % (line_no, key.group(1)))
        table[key.group(1)] = value
    return root


def load(path):
    """The TOML file at path as a dict."""
    with open(path, "rb") as f:
        data = f.read()
    if tomllib is not None:
        return tomllib.loads(data.decode("utf-8"))
    return loads_subset(data.decode("utf-8"))

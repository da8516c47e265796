// Strict, locale-independent parsing of the numbers the tool reads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vcli {

enum class FloatProblem { None, NotANumber, NotFinite, OutOfRange };

struct FloatParse {
    float value = 0;
    std::string error;  // empty when value holds a finite 32-bit float
    FloatProblem problem = FloatProblem::None;
};

// The whole of text must be one decimal floating-point
// number, optionally signed, whose value is finite as a 32-bit float.
FloatParse parseFloat(std::string_view text);

// text in quotes for a message, cut short when long.
std::string quoted(std::string_view text);

// The whole of text must be a non-negative decimal integer.
std::optional<std::uint64_t> parseUnsigned(std::string_view text);

}  // namespace vcli

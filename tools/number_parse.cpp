/*
 * Parses floats and unsigned integers with std::from_chars, which ignores the locale and skips no
 * blanks, and accepts a result only when the whole text was consumed. parseFloat handles the sign
 * itself and sorts failures into a FloatProblem with a message; parseUnsigned gives no reason.
 */
#include "number_parse.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace vcli {

namespace {

// Expects the sign to be removed already. Lower-casing the first three characters makes "INF" and
// "NaN" match too.
bool isSpelledNonFinite(std::string_view digits) {
    // from_chars accepts "inf", "infinity" and "nan(...)"; they are names,
    // not coordinates.
    if (digits.size() < 3) return false;
    std::string head;
    for (char c : digits.substr(0, 3)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head == "inf" || head == "nan";
}

}  // namespace

std::string quoted(std::string_view text) {
    // Long enough to recognise, short enough for one line of a message.
    constexpr std::size_t SHOWN = 40;
    if (text.size() <= SHOWN) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, SHOWN)) + "...'";
}

FloatParse parseFloat(std::string_view text) {
    FloatParse result;
    if (text.empty()) {
        result.error = "expected a number";
        result.problem = FloatProblem::NotANumber;
        return result;
    }
    std::string_view digits = text;
    bool negative = false;
    // from_chars takes a minus but no plus, so the sign is removed here and applied at the end.
    if (digits.front() == '+' || digits.front() == '-') {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A second sign is refused here, since from_chars would accept the minus left over from "+-5".
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') {
        result.error = quoted(text) + " is not a number";
        result.problem = FloatProblem::NotANumber;
        return result;
    }
    if (isSpelledNonFinite(digits)) {
        result.error = quoted(text) + " is not a finite number";
        result.problem = FloatProblem::NotFinite;
        return result;
    }
    float value = 0;
    const char *end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // Out of range only if the number ran to the end of the text: "1e99" is, while "1e99x" is not
    // a number.
    if (ec == std::errc::result_out_of_range && ptr == end) {
        result.error = quoted(text) + " is out of the range of a 32-bit float";
        result.problem = FloatProblem::OutOfRange;
        return result;
    }
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        result.error = quoted(text) + " is not a number";
        result.problem = FloatProblem::NotANumber;
        return result;
    }
    result.value = negative ? -value : value;
    return result;
}

std::optional<std::uint64_t> parseUnsigned(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    const char *end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // For an unsigned type from_chars reads no sign, so "-1" fails; "12x" fails because it stops
    // early.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace vcli

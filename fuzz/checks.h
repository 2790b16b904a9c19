// What the fuzz targets check with: stopping on a broken rule, the "0.00" pattern read back,
// and a reader of a text's leading number of their own.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_checks {

inline void print_text(const char* name, std::string_view text)
{
    std::fprintf(stderr, "  %s = \"", name);
    for (const char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02x", byte);
    }
    std::fprintf(stderr, "\"%s\n", text.size() > 200 ? " (cut)" : "");
}

// Called before a broken rule aborts, where no libFuzzer keeps the input (the WebAssembly run).
inline void (*before_abort)() = nullptr;

// Aborts with the broken rule and the texts involved; libFuzzer then keeps the input.
inline void check(bool ok, const char* rule, std::string_view seen, std::string_view from = {})
{
    if (ok)
        return;
    std::fprintf(stderr, "violated: %s\n", rule);
    print_text("result", seen);
    print_text("input", from);
    if (before_abort != nullptr)
        before_abort();
    std::abort();
}

inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The "0.00" pattern: an optional '-', at least one digit, '.', exactly two digits.
inline bool is_pattern(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || point == 0 || text.size() != point + 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i != point && !is_digit(text[i]))
            return false;
    }
    return true;
}

// The value of a text already known to be in the pattern (optionally after one
// sign). strtod is exact enough here: it is correctly rounded.
inline double value_of(std::string_view text)
{
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

// A text in the pattern stands for `value` rounded to two places.
inline bool is_close(std::string_view text, double value)
{
    const double back = value_of(text);
    return std::fabs(back - value) <= 0.005 + std::fabs(value) * 4 * std::numeric_limits<double>::epsilon();
}

// A number as the readings and the order's spheres show it: the "0.00" pattern after '+' for a
// value above 0 or '-' for one below, and no sign when it rounds to 0.00; `value` to two places.
inline void check_signed(std::string_view text, double value, std::string_view from)
{
    std::string_view digits = text;
    char sign = 0;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        sign = digits.front();
        digits.remove_prefix(1);
    }
    check(is_pattern(digits) && digits.front() != '-', "a signed number is one sign at most, then 0.00", text,
        from);
    const char expected_sign = digits == "0.00" ? 0 : value > 0 ? '+' : value < 0 ? '-' : 0;
    check(sign == expected_sign, "a signed number has '+' above 0, '-' below 0 and none at 0.00", text, from);
    check(is_close(digits, std::fabs(value)), "a signed number is its value to two places", text, from);
}

// A reading of an eye's sphere plus the ADD, `sum`: summed in double and held as a 32-bit
// float, then shown signed; beyond the float's range there is none.
inline void check_reading_of(std::string_view reading, double sum, std::string_view from)
{
    if (!(std::fabs(sum) <= std::numeric_limits<float>::max())) {
        check(reading.empty(), "a reading beyond the float range is empty", reading, from);
        return;
    }
    check(!reading.empty(), "a reading within the float range is shown", reading, from);
    check_signed(reading, static_cast<float>(sum), from);
}

// The leading-number rule, computed a second way: scan the number's extent
// here and let strtod convert it (the program never changes the C locale).
inline double expected_number(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    std::string number;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        number += text[pos++];
    bool point = false;
    bool digit = false;
    for (; pos < text.size(); ++pos) {
        if (is_digit(text[pos])) {
            digit = true;
        } else if (text[pos] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        number += text[pos];
    }
    if (!digit)
        return 0.0;
    const double value = std::strtod(number.c_str(), nullptr);
    constexpr double largest = std::numeric_limits<double>::max();
    if (std::isinf(value))
        return value > 0 ? largest : -largest;
    return value;
}

// The ADD key rule: the nearest hundredth of the leading number, ties to even,
// saturating at the 32-bit bounds.
inline std::int32_t expected_key(std::string_view text)
{
    const double hundredths = std::nearbyint(expected_number(text) * 100.0);
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (hundredths < lowest)
        return lowest;
    if (hundredths > highest)
        return highest;
    return static_cast<std::int32_t>(hundredths);
}

// A row's fields: the text split at every ','; the empty text has none.
inline std::vector<std::string> split_at_commas(std::string_view text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

} // namespace fuzz_checks

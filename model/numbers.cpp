// The number rules shared by every computation and list of the calculator.
#include "model/numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace brolvent {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

double read_number(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const std::size_t start = pos;
    bool seen_point = false;
    bool seen_digit = false;
    bool nonzero_before_point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (is_digit(c)) {
            seen_digit = true;
            nonzero_before_point = nonzero_before_point || (!seen_point && c != '0');
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (!seen_digit)
        return 0.0;

    double magnitude = 0.0;
    const auto [end, error]
        = std::from_chars(text.data() + start, text.data() + pos, magnitude, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Only a huge integer part overflows; anything else is a vanishing fraction.
        magnitude = nonzero_before_point ? std::numeric_limits<double>::max() : 0.0;
    } else if (error != std::errc{}) {
        magnitude = 0.0;
    }
    return negative ? -magnitude : magnitude;
}

std::string format_number(double value)
{
    if (!std::isfinite(value))
        return {};

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    // A binary double that ends exactly on a half hundredth is a multiple of
    // 1/8 (x.125, x.375, ...). to_chars would round those ties to even, so they
    // are rounded away from zero here; every other value has no tie and
    // to_chars' correct rounding is already the nearest.
    constexpr double exact_limit = 1e12;
    std::array<char, 400> buffer{};
    std::to_chars_result written{};
    if (magnitude < exact_limit && std::floor(magnitude * 8) == magnitude * 8
        && std::floor(magnitude * 4) != magnitude * 4) {
        const auto thousandths = static_cast<std::int64_t>(magnitude * 1000);
        const std::int64_t hundredths = (thousandths + 5) / 10;
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
            static_cast<double>(hundredths) / 100, std::chars_format::fixed, 2);
    } else {
        written = std::to_chars(
            buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 2);
    }
    std::string digits(buffer.data(), written.ptr);
    if (negative && digits != "0.00")
        digits.insert(digits.begin(), '-');
    return digits;
}

std::int32_t add_key(std::string_view add_text)
{
    // nearbyint rounds in the current mode, which is ties-to-even unless a
    // caller changed it; std::round and lround would round ties away from zero.
    const double hundredths = std::nearbyint(read_number(add_text) * 100.0);
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    if (!(hundredths >= lowest))
        return lowest;
    if (hundredths > highest)
        return highest;
    return static_cast<std::int32_t>(hundredths);
}

} // namespace brolvent

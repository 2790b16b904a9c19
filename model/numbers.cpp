// The number rules shared by every computation and list of the calculator.
#include "model/numbers.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace brolvent {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The magnitude of `digits` (see read_number), correctly rounded.
// BROLVENT_READ_WITH_STRTOD is set by model/CMakeLists.txt where the C++ library
// has no floating-point from_chars (wasm32's libc++ 19).
double read_digits(std::string_view digits, [[maybe_unused]] bool nonzero_before_point)
{
#if defined(BROLVENT_READ_WITH_STRTOD)
    return detail::read_digits_with_strtod(digits);
#else
    double magnitude = 0.0;
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Only a huge integer part overflows; anything else is a vanishing fraction.
        return nonzero_before_point ? std::numeric_limits<double>::max() : 0.0;
    }
    return error == std::errc{} ? magnitude : 0.0;
#endif
}

// `magnitude` (finite, not negative) with exactly two decimals, correctly rounded
// with ties to even. BROLVENT_FORMAT_WITH_PRINTF is set for WASI, where libc++'s
// fixed to_chars would pull about 130 KB of tables into the module and printf
// is safe: WASI has only the C locale. A desktop keeps to_chars, since its
// printf follows the user's locale.
std::string two_decimals(double magnitude)
{
#if defined(BROLVENT_FORMAT_WITH_PRINTF)
    return detail::two_decimals_with_printf(magnitude);
#else
    std::array<char, 400> buffer{};
    const auto written
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::fixed, 2);
    return std::string(buffer.data(), written.ptr);
#endif
}

} // namespace

namespace detail {

double read_digits_with_strtod(std::string_view digits)
{
    // strtod takes the current locale's decimal point, which a desktop locale
    // may make a comma (or a longer sequence): the text's '.' becomes that.
    const char* locale_point = std::localeconv()->decimal_point;
    const std::string_view point = locale_point != nullptr && *locale_point != '\0' ? locale_point : ".";
    std::string text;
    text.reserve(digits.size() + point.size());
    for (const char c : digits) {
        if (c == '.')
            text += point;
        else
            text += c;
    }
    const double magnitude = std::strtod(text.c_str(), nullptr);
    // An overflow gives HUGE_VAL; it saturates as from_chars' out-of-range
    // result does. An underflow (ERANGE too) already gives what from_chars
    // does: the correctly rounded subnormal, or 0 below that range.
    if (std::isinf(magnitude))
        return std::numeric_limits<double>::max();
    return magnitude;
}

std::string two_decimals_with_printf(double magnitude)
{
    std::array<char, 400> buffer{};
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.2f", magnitude);
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

} // namespace detail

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

    const double magnitude = read_digits(text.substr(start, pos - start), nonzero_before_point);
    return negative ? -magnitude : magnitude;
}

std::string format_number(double value)
{
    if (!std::isfinite(value))
        return {};

    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    // A binary double that ends exactly on a half hundredth is a multiple of
    // 1/8 (x.125, x.375, ...). to_chars and printf would round those ties to
    // even, so they are rounded away from zero here; every other value has no
    // tie and their correct rounding is already the nearest.
    constexpr double exact_limit = 1e12;
    std::string digits;
    if (magnitude < exact_limit && std::floor(magnitude * 8) == magnitude * 8
        && std::floor(magnitude * 4) != magnitude * 4) {
        const auto thousandths = static_cast<std::int64_t>(magnitude * 1000);
        const std::int64_t hundredths = (thousandths + 5) / 10;
        digits = two_decimals(static_cast<double>(hundredths) / 100);
    } else {
        digits = two_decimals(magnitude);
    }
    if (negative && digits != "0.00")
        digits.insert(digits.begin(), '-');
    return digits;
}

std::string format_signed(double value)
{
    std::string text = format_number(value);
    if (value > 0 && text != "0.00")
        text.insert(text.begin(), '+');
    return text;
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

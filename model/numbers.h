// The number rules: reading the leading number of a text, the "0.00" pattern, the ADD key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brolvent {

// The leading decimal number of `text`: blanks and tabs skipped, one optional
// sign, digits with at most one '.'; reading stops at the first character that
// cannot continue the number. No number (the empty text included) reads as 0.
// Too many digits saturate at the largest finite double, so the result is
// always finite.
double read_number(std::string_view text);

// `value` in the "0.00" pattern: at least one digit before the point, exactly
// two after it, a leading '-' for a negative value. Rounds half away from zero;
// a value that rounds to zero is "0.00" (never "-0.00"). A value that is not
// finite gives the empty text.
std::string format_number(double value);

// `value` as a prescription writes a power: the "0.00" pattern with a leading '+' when
// the value is positive and does not round to zero, so that 0.00 has no sign.
std::string format_signed(double value);

// The ADD in hundredths of a dioptre: the text's number times 100, rounded to
// the nearest integer with ties to even. A value beyond the 32-bit range
// saturates at its bound, which no table row uses.
std::int32_t add_key(std::string_view add_text);

// The conversions behind read_number and format_number where the C++ library
// lacks (or should not bring in) its own. Compiled on every system, so that the
// native tests check them against std::from_chars and std::to_chars.
namespace detail {

// The magnitude of `digits` (decimal digits with at most one '.', at least one
// digit) through the C library's strtod, with '.' as the point whatever the
// current locale's decimal point is. Correctly rounded; saturates at the largest
// finite double; a fraction below the subnormal range is 0.
double read_digits_with_strtod(std::string_view digits);

// `magnitude` (finite, not negative) with exactly two decimals through
// snprintf("%.2f"): correctly rounded with ties to even, as to_chars. The point
// is the C locale's, so only where that is the only locale (WASI).
std::string two_decimals_with_printf(double magnitude);

} // namespace detail

} // namespace brolvent

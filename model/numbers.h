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

// The ADD in hundredths of a dioptre: the text's number times 100, rounded to
// the nearest integer with ties to even. A value beyond the 32-bit range
// saturates at its bound, which no table row uses.
std::int32_t add_key(std::string_view add_text);

} // namespace brolvent

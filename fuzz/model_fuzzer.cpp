// libFuzzer target over the model's text entry points: reading a number, the
// ADD key, loading a shift row and composing the results of a press.
//
// An input is split at '\n' into up to six texts, as a user could have typed
// them into the window:
//   0 lens code, 1 ADD text, 2 right sphere, 3 left sphere,
//   4 pressed index (a decimal integer, any size), 5 a row text of its own.
// Missing lines are empty. Every line, and the whole input, also goes through
// read_number and add_key; the first eight bytes go through format_number as
// a raw double. Each result is checked against rules computed here
// independently; a violation prints what was seen and aborts.
#include "checks.h"
#include "model/numbers.h"
#include "model/range.h"
#include "model/tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

using namespace brolvent;
using namespace fuzz_checks;

namespace {

double checked_read(std::string_view text)
{
    const double value = read_number(text);
    check(std::isfinite(value), "read_number is finite", std::to_string(value), text);
    const double expected = expected_number(text);
    // Below the normal range both sides may flush a vanishing fraction differently.
    const bool both_tiny = std::fabs(value) < std::numeric_limits<double>::min()
        && std::fabs(expected) < std::numeric_limits<double>::min();
    check(value == expected || both_tiny, "read_number takes the leading decimal number",
        std::to_string(value) + " expected " + std::to_string(expected), text);
    return value;
}

void check_format(double value)
{
    const std::string text = format_number(value);
    if (!std::isfinite(value)) {
        check(text.empty(), "a value that is not finite has no text", text);
        return;
    }
    const std::string shown = std::to_string(value);
    check(is_pattern(text), "format_number writes the 0.00 pattern", text, shown);
    check(text != "-0.00", "format_number never writes -0.00", text, shown);
    check(text.front() != '-' || value < 0, "only a negative value gets a '-'", text, shown);
    check(is_close(text, value), "format_number rounds to two places", text, shown);
    // Exact half hundredths (odd multiples of 1/8) round away from zero.
    const double eighths = std::fabs(value) * 8;
    if (std::fabs(value) < 1e12 && eighths == std::floor(eighths) && std::fmod(eighths, 2) == 1)
        check(std::fabs(value_of(text)) > std::fabs(value), "a half hundredth rounds away from zero", text,
            shown);
}

void checked_key(std::string_view text)
{
    const std::int32_t key = add_key(text);
    const std::int32_t expected = expected_key(text);
    check(key == expected, "add_key is the nearest hundredth, ties to even, saturating at the 32-bit bounds",
        std::to_string(key) + " expected " + std::to_string(expected), text);
}

std::string join_with_commas(const std::vector<std::string>& fields)
{
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += ',';
        text += fields[i];
    }
    return text;
}

std::ptrdiff_t parse_index(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
        return !text.empty() && text.front() == '-' ? std::numeric_limits<std::ptrdiff_t>::min()
                                                    : std::numeric_limits<std::ptrdiff_t>::max();
    return error == std::errc{} ? static_cast<std::ptrdiff_t>(value) : 0;
}

void check_load(std::string_view code, std::string_view add_text, const ShiftRowLoad& load)
{
    checked_key(add_text);
    check(load.add_key == add_key(add_text), "load_shift_row uses the ADD key", std::to_string(load.add_key),
        add_text);
    const std::string_view row_text = shift_table(code, load.add_key);
    check(join_with_commas(load.row) == row_text, "the row is the table's row split at every ','",
        join_with_commas(load.row), row_text);
    check(load.row.empty() == row_text.empty(), "no row gives no fields", row_text);
    if (code != "T" && code != "H")
        check(load.row.empty(), "an unknown lens code has no row", join_with_commas(load.row), code);
    check(load.buttons.size() == load.row.size(), "one button state per field",
        std::to_string(load.buttons.size()), join_with_commas(load.row));
    for (std::size_t i = 0; i < load.row.size(); ++i) {
        check(load.buttons[i].enabled == (read_number(load.row[i]) > 0),
            "a button is enabled exactly when its field is above 0", load.row[i]);
        check(load.buttons[i].tag == load.row[i], "a button's tag is its field", load.buttons[i].tag,
            load.row[i]);
    }
}

void check_reading(std::string_view reading, std::string_view sphere_text, std::string_view add_text)
{
    check_reading_of(reading, checked_read(sphere_text) + checked_read(add_text), sphere_text);
}

void check_press(const std::vector<std::string>& row, std::ptrdiff_t index, std::string_view add_text,
    std::string_view right, std::string_view left)
{
    const RangeResult result = show_range_result(row, index, {add_text, right, left});
    const bool has_field = index >= 0 && static_cast<std::size_t>(index) < row.size();
    const std::string_view field = has_field ? std::string_view(row[static_cast<std::size_t>(index)]) : "";
    if (has_field && checked_read(field) > 0) {
        // An enabled button always shows its shift.
        check(result.shift.size() > 1 && result.shift.front() == '-',
            "the shift is '-' and the field in the 0.00 pattern", result.shift, field);
        const std::string_view number = std::string_view(result.shift).substr(1);
        check(number.front() != '-' && is_pattern(number), "the shift has exactly one leading '-'",
            result.shift, field);
        check(is_close(number, read_number(field)), "the shift is the field to two places", result.shift,
            field);
    } else {
        check(result.shift.empty(), "no field above 0 at the index gives no shift", result.shift, field);
    }
    check_reading(result.reading_r, right, add_text);
    check_reading(result.reading_l, left, add_text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::array<std::string_view, 6> line{};
    std::size_t count = 0;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        const std::string_view text = input.substr(start, end - start);
        checked_read(text);
        checked_key(text);
        if (count < line.size())
            line[count++] = text;
        start = end + 1;
    }
    checked_read(input);
    checked_key(input);

    double raw = 0;
    if (size >= sizeof raw) {
        std::memcpy(&raw, data, sizeof raw);
        check_format(raw);
    }
    check_format(read_number(input));
    for (const std::string_view text : line)
        check_format(read_number(text));

    const std::string_view code = line[0];
    const std::string_view add_text = line[1];
    const std::string_view right = line[2];
    const std::string_view left = line[3];
    const std::ptrdiff_t index = parse_index(line[4]);
    // Presses mostly land on the six buttons or just beside them.
    const std::ptrdiff_t button = static_cast<std::ptrdiff_t>(static_cast<std::size_t>(index) % 8) - 1;

    const ShiftRowLoad load = load_shift_row(code, add_text);
    check_load(code, add_text, load);
    check_press(load.row, index, add_text, right, left);
    check_press(load.row, button, add_text, right, left);

    const std::vector<std::string> own_row = split_at_commas(line[5]);
    check_press(own_row, index, add_text, right, left);
    check_press(own_row, button, add_text, right, left);
    return 0;
}

// The two range computations: loading the shift row for an ADD, and the results of a pressed range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brolvent {

// The texts of a list from `first` to `last` in steps of 0.25, each in the "0.00"
// pattern. The running value is a 32-bit float, as the lists have always been built.
std::vector<std::string> list_values(float first, float last);

// One range button's new state. The tag is the field's text.
struct RangeButtonState {
    bool enabled = false;
    std::string tag;
    friend bool operator==(const RangeButtonState&, const RangeButtonState&) = default;
};

struct ShiftRowLoad {
    std::int32_t add_key = 0;
    std::vector<std::string> row; // the split row; empty when there is no row
    std::vector<RangeButtonState> buttons; // one per field; buttons past the end keep their state
};

// The row for the lens type `lens_code` and the ADD list's text, split at every ","
// with a button state per field (enabled exactly when the field reads above 0).
ShiftRowLoad load_shift_row(std::string_view lens_code, std::string_view add_text);

struct RangeResult {
    friend bool operator==(const RangeResult&, const RangeResult&) = default;
    std::string shift; // "-" and the field in "0.00"; empty when the row has no usable field
    std::string reading_r; // sphere + ADD, "+" when positive
    std::string reading_l;
};

// The list texts a result is computed from, as they stand at the press.
struct RangeInputs {
    std::string_view add_text;
    std::string_view right_sphere_text;
    std::string_view left_sphere_text;
};

// The three result texts for the pressed range `index` of the stored `row`.
RangeResult show_range_result(
    const std::vector<std::string>& row, std::ptrdiff_t index, const RangeInputs& inputs);

// One eye's reading: sphere plus ADD, summed in double and held as a 32-bit float.
std::string reading_text(std::string_view sphere_text, std::string_view add_text);

} // namespace brolvent

// Range lookup and result texts, as pure functions of the list texts.
#include "model/range.h"

#include "model/numbers.h"
#include "model/tables.h"

#include <cmath>
#include <limits>

namespace brolvent {

namespace {

std::vector<std::string> split_fields(std::string_view text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

} // namespace

std::vector<std::string> list_values(float first, float last)
{
    std::vector<std::string> values;
    for (float v = first; v <= last; v += 0.25F)
        values.push_back(format_number(v));
    return values;
}

ShiftRowLoad load_shift_row(std::string_view lens_code, std::string_view add_text)
{
    ShiftRowLoad load;
    load.add_key = add_key(add_text);
    load.row = split_fields(shift_table(lens_code, load.add_key));
    load.buttons.reserve(load.row.size());
    for (const std::string& field : load.row)
        load.buttons.push_back({read_number(field) > 0, field});
    return load;
}

std::string reading_text(std::string_view sphere_text, std::string_view add_text)
{
    const double sum = read_number(sphere_text) + read_number(add_text);
    // Converting a double beyond the float range is undefined; such a sum can
    // only come from typed text and has no reading to show.
    if (!(std::fabs(sum) <= std::numeric_limits<float>::max()))
        return {};
    return format_signed(static_cast<float>(sum));
}

RangeResult show_range_result(
    const std::vector<std::string>& row, std::ptrdiff_t index, const RangeInputs& inputs)
{
    RangeResult result;
    // A press can outlive its row: the ADD may have changed to one without a
    // row while the earlier buttons stay enabled. Then there is no shift to
    // show, but the readings still follow the lists.
    if (index >= 0 && static_cast<std::size_t>(index) < row.size()) {
        const double shift = read_number(row[static_cast<std::size_t>(index)]);
        if (shift > 0)
            result.shift = "-" + format_number(shift);
    }
    result.reading_r = reading_text(inputs.right_sphere_text, inputs.add_text);
    result.reading_l = reading_text(inputs.left_sphere_text, inputs.add_text);
    return result;
}

} // namespace brolvent

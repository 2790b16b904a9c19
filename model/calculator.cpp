// The calculator's behaviour, shared by every view of it.
#include "model/calculator.h"

#include "model/numbers.h"

#include <algorithm>

namespace brolvent {

void Calculator::choose_lens_type(std::size_t index)
{
    if (index >= lens_types().size())
        return;
    const LensType& type = lens_types()[index];

    ListState& add = edit(ListId::add);
    add.items = list_values(type.first_add, type.last_add);
    add.current = -1;
    add.text.clear();

    const std::vector<std::string> spheres = list_values(type.first_sphere, type.last_sphere);
    const auto zero = std::find(spheres.begin(), spheres.end(), "0.00");
    for (const ListId id : {ListId::right_sphere, ListId::left_sphere}) {
        ListState& sphere = edit(id);
        sphere.items = spheres;
        sphere.current = zero == spheres.end() ? -1 : static_cast<int>(zero - spheres.begin());
        sphere.text = zero == spheres.end() ? std::string() : *zero;
    }
    ++m_fills;
    m_lens_type = &type;
}

void Calculator::pick(ListId id, int index)
{
    ListState& list = edit(id);
    if (index < 0 || static_cast<std::size_t>(index) >= list.items.size())
        return;
    list.current = index;
    list.text = list.items[static_cast<std::size_t>(index)];
    load_shift_row();
}

void Calculator::step(ListId id, int by)
{
    // Widened, so that no step overflows.
    const long long target = static_cast<long long>(list(id).current) + by;
    if (target >= 0 && target < static_cast<long long>(list(id).items.size()))
        pick(id, static_cast<int>(target));
}

void Calculator::type(ListId id, std::string_view text)
{
    edit(id).text = text;
    if (id == ListId::add)
        load_shift_row();
}

void Calculator::press_range(int index)
{
    // Only an enabled button can be pressed.
    if (index < 0 || index >= range_count || !m_ranges[static_cast<std::size_t>(index)].enabled)
        return;
    ++m_presses;
    const std::string& add = list(ListId::add).text;
    const std::string& right = list(ListId::right_sphere).text;
    const std::string& left = list(ListId::left_sphere).text;
    m_results.pressed = index;
    m_results.texts = show_range_result(m_shift_row, index, {add, right, left});

    // An order needs a whole result: a shift, both readings (a typed sphere can be too large
    // for one), and the shift from the row of the lens type and ADD it states. The row in use is
    // that row exactly when the pair has one: every ADD change loads the row again, and a
    // lens-type choice empties the ADD, which has none.
    const RangeResult& shown = m_results.texts;
    const std::int32_t key = add_key(add);
    const bool own_row = m_lens_type != nullptr && !shift_table(m_lens_type->code, key).empty();
    if (own_row && !shown.shift.empty() && !shown.reading_r.empty() && !shown.reading_l.empty()) {
        m_results.read = PressInputs{m_lens_type, key, read_number(right), read_number(left), index};
    } else {
        m_results.read.reset();
    }
}

void Calculator::clear()
{
    m_results = {};
}

std::optional<Order> Calculator::order() const
{
    if (!m_results.read)
        return std::nullopt;
    return Order(*m_results.read, m_results.texts);
}

void Calculator::load_shift_row()
{
    ShiftRowLoad load
        = brolvent::load_shift_row(m_lens_type ? m_lens_type->code : std::string(), list(ListId::add).text);
    m_shift_row = std::move(load.row);
    // Buttons past the row's last field keep their state; an empty row changes none.
    for (std::size_t i = 0; i < load.buttons.size() && i < m_ranges.size(); ++i)
        m_ranges[i] = std::move(load.buttons[i]);
}

} // namespace brolvent

// libFuzzer target over whole uses of the calculator: a stream of user actions drives one
// Calculator, and after every action what a user could see is checked against rules stated
// here rather than computed by the model's helpers: the lists show what was picked or typed,
// the range buttons follow the row the lens type and ADD load, a press shows that row's shift
// and each eye's sphere plus ADD, a disabled range changes nothing, Clear empties the results
// alone, and an order states what its press read and showed until the next press or Clear.
//
// An input is a stream of actions, each a byte and its arguments. The letters of
// calculator_actions.h name their action, so that inputs written by hand read as text; any
// other byte picks an action by its value modulo 7, in this order:
//   L n                        choose lens type n
//   K list n                   pick item n of the list
//   S list n                   step the list by n (the arrow keys)
//   T list text                type a text: its bytes up to '\n', at most 32 of them (the
//                              bytes 0x80 to 0xef make digits, '.', ',', '-', '+' and blanks)
//   W list length fill text    type a long text: the text, then `fill` up to
//                              (length % 16 + 1) * 128 bytes
//   P n                        press range n
//   C                          Clear
// list: 'r', 'l' or 'a' (right sphere, left sphere, ADD), any other byte modulo 3.
// n: the byte less '0' ('0' is 0, '/' is -1, 'A' is 17); '+' and '-' are the arrow keys' 1
// and -1, the bytes 0x00 and 0xff the int's lowest and highest. Past the input's end every
// byte reads as 0x00.
#include "calculator_actions.h"
#include "checks.h"
#include "model/calculator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace brolvent;
using namespace fuzz_checks;

namespace {

// What a user can see of the calculator.
struct ListView {
    std::vector<std::string> items;
    std::string text;
    int current = -1;
    friend bool operator==(const ListView&, const ListView&) = default;
};

struct View {
    const LensType* lens_type = nullptr;
    std::array<ListView, list_ids.size()> lists;
    unsigned fills = 0;
    std::vector<std::string> shift_row;
    std::array<RangeButtonState, range_count> ranges{};
    int pressed = -1;
    RangeResult shown;
    unsigned presses = 0;
    std::optional<std::vector<OrderItem>> order;
    friend bool operator==(const View&, const View&) = default;
};

View view_of(const Calculator& calculator)
{
    View view;
    view.lens_type = calculator.lens_type();
    for (std::size_t i = 0; i < list_ids.size(); ++i) {
        const ListState& list = calculator.list(list_ids[i]);
        view.lists[i] = {list.items, list.text, list.current};
    }
    view.fills = calculator.fills();
    view.shift_row = calculator.shift_row();
    view.ranges = calculator.ranges();
    view.pressed = calculator.results().pressed;
    view.shown = calculator.results().texts;
    view.presses = calculator.presses();
    if (const std::optional<Order> order = calculator.order())
        view.order = order->items();
    return view;
}

// What the user has done so far makes the calculator show: the view the rules expect, and
// what the row in use was loaded for.
struct Expected {
    View view;
    std::string_view row_code;
    std::int32_t row_key = 0;

    ListView& list(ListId id) { return view.lists[static_cast<std::size_t>(id)]; }
};

// The action being checked, for the message of a broken rule.
std::string action_text;

// A list's values from `first` to `last` in steps of 0.25, exact in a double, so that
// "%.2f" writes them without rounding.
std::vector<std::string> quarters(double first, double last)
{
    std::vector<std::string> items;
    const auto count = static_cast<int>((last - first) / 0.25) + 1;
    for (int k = 0; k < count; ++k) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", first + k * 0.25);
        items.emplace_back(text);
    }
    return items;
}

void choose(Expected& expected, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= lens_types().size())
        return;
    const LensType& type = lens_types()[static_cast<std::size_t>(index)];
    expected.view.lens_type = &type;
    expected.list(ListId::add) = {quarters(type.first_add, type.last_add), "", -1};
    // Both spheres on 0.00.
    const std::vector<std::string> spheres = quarters(type.first_sphere, type.last_sphere);
    const auto zero = std::find(spheres.begin(), spheres.end(), "0.00");
    for (const ListId id : {ListId::right_sphere, ListId::left_sphere}) {
        expected.list(id) = zero == spheres.end()
            ? ListView{spheres, "", -1}
            : ListView{spheres, "0.00", static_cast<int>(zero - spheres.begin())};
    }
    ++expected.view.fills;
}

// Every pick and every change of the ADD loads the table's row for the lens type and the ADD's
// key; a button takes the state of its field, enabled when the field reads above 0, and a button
// without a field keeps its state.
void load_row(Expected& expected)
{
    expected.row_code = expected.view.lens_type != nullptr ? expected.view.lens_type->code : "";
    expected.row_key = expected_key(expected.list(ListId::add).text);
    expected.view.shift_row = split_at_commas(shift_table(expected.row_code, expected.row_key));
    for (std::size_t i = 0; i < expected.view.shift_row.size() && i < range_count; ++i) {
        const std::string& field = expected.view.shift_row[i];
        expected.view.ranges[i] = {expected_number(field) > 0, field};
    }
}

void pick(Expected& expected, ListId id, long long index)
{
    ListView& list = expected.list(id);
    if (index < 0 || static_cast<unsigned long long>(index) >= list.items.size())
        return;
    list.current = static_cast<int>(index);
    list.text = list.items[static_cast<std::size_t>(index)];
    load_row(expected);
}

void type(Expected& expected, ListId id, std::string_view text)
{
    expected.list(id).text = text;
    if (id == ListId::add)
        load_row(expected);
}

// A reading is the eye's sphere plus the ADD as the lists read at the press.
void check_reading(std::string_view reading, std::string_view sphere, std::string_view add)
{
    check_reading_of(reading, expected_number(sphere) + expected_number(add),
        action_text + ": " + std::string(sphere) + " + " + std::string(add));
}

void check_shift(std::string_view shift, const std::vector<std::string>& row, int index)
{
    const std::string_view field = static_cast<std::size_t>(index) < row.size()
        ? std::string_view(row[static_cast<std::size_t>(index)])
        : "";
    if (!(expected_number(field) > 0)) {
        check(shift.empty(), "a range whose field is not above 0 shows no shift", shift, action_text);
        return;
    }
    check(shift.size() > 1 && shift.front() == '-' && shift[1] != '-' && is_pattern(shift.substr(1)),
        "a shift is '-' and the 0.00 pattern", shift, action_text);
    check(is_close(shift.substr(1), expected_number(field)), "a shift is its field to two places", shift,
        action_text + ": field " + std::string(field));
}

// "1.50" for 150: the ADD of a table row, from its key in hundredths.
std::string hundredths_text(std::int32_t key)
{
    const long long magnitude = std::llabs(key);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", key < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

void check_eye(std::string_view line, std::string_view sphere, std::string_view reading)
{
    constexpr std::string_view head = "sphere ";
    constexpr std::string_view middle = ", reading ";
    const std::size_t cut = line.find(middle);
    check(line.starts_with(head) && cut != std::string_view::npos,
        "an eye's order line is 'sphere S, reading R'", line, action_text);
    check(line.substr(cut + middle.size()) == reading, "an eye's order line states the reading shown", line,
        reading);
    check_signed(line.substr(head.size(), cut - head.size()), expected_number(sphere),
        action_text + ": the order's sphere of " + std::string(sphere));
}

// An order is offered for a press that showed a shift and both readings from the row of the
// lens type and ADD the lists state; it names them, the range, the shift and both eyes.
void check_order(const Calculator& calculator, const Expected& expected, int index)
{
    const RangeResult& shown = calculator.results().texts;
    const std::string& add = calculator.list(ListId::add).text;
    const LensType* type = expected.view.lens_type;
    const bool whole = !shown.shift.empty() && !shown.reading_r.empty() && !shown.reading_l.empty();
    const bool own_row = type != nullptr && !expected.view.shift_row.empty()
        && expected.row_code == type->code && expected.row_key == expected_key(add);
    const std::optional<Order> order = calculator.order();
    check(order.has_value() == (whole && own_row),
        "an order is offered exactly for a shift and both readings from the row of the lens type and ADD "
        "shown",
        order ? "an order" : "no order", action_text);
    if (!order)
        return;

    const std::vector<OrderItem>& items = order->items();
    constexpr std::array<std::string_view, 7> labels
        = {"Lens", "ADD", "Range", "Shift", "Right eye (RE)", "Left eye (LE)", "Calculated with"};
    std::string labels_seen;
    for (const OrderItem& item : items)
        labels_seen += item.label + ";";
    bool same_labels = items.size() == labels.size();
    for (std::size_t i = 0; same_labels && i < labels.size(); ++i)
        same_labels = items[i].label == labels[i];
    check(same_labels, "an order's lines are lens, ADD, range, shift, both eyes and the program", labels_seen,
        action_text);

    check(items[0].value == type->caption, "the order names the chosen lens type", items[0].value,
        type->caption);
    check(items[1].value == hundredths_text(expected.row_key),
        "the order states the ADD of the shift's table row", items[1].value, add);
    check(items[2].value == range_captions[static_cast<std::size_t>(index)],
        "the order names the pressed range", items[2].value, range_captions[static_cast<std::size_t>(index)]);
    check(items[3].value == shown.shift, "the order states the shift shown", items[3].value, shown.shift);
    check_eye(items[4].value, calculator.list(ListId::right_sphere).text, shown.reading_r);
    check_eye(items[5].value, calculator.list(ListId::left_sphere).text, shown.reading_l);
    check(
        items[6].value.starts_with("Brolvent "), "the order names the program", items[6].value, action_text);

    std::string lines;
    for (const OrderItem& item : items)
        lines += item.label + ": " + item.value + "\n";
    check(
        order->text() == lines, "the order's text is one 'label: value' line per item", order->text(), lines);
}

void press(Calculator& calculator, Expected& expected, int index)
{
    const View before = view_of(calculator);
    calculator.press_range(index);
    const bool enabled
        = index >= 0 && index < range_count && expected.view.ranges[static_cast<std::size_t>(index)].enabled;
    if (!enabled) {
        check(view_of(calculator) == before, "a disabled or missing range changes nothing", "changed",
            action_text);
        return;
    }
    const RangeResult& shown = calculator.results().texts;
    const std::string& add = calculator.list(ListId::add).text;
    check_shift(shown.shift, expected.view.shift_row, index);
    check_reading(shown.reading_r, calculator.list(ListId::right_sphere).text, add);
    check_reading(shown.reading_l, calculator.list(ListId::left_sphere).text, add);
    check_order(calculator, expected, index);
    // What the press showed stays until the next press or Clear.
    expected.view.pressed = index;
    expected.view.shown = shown;
    ++expected.view.presses;
    expected.view.order.reset();
    if (const std::optional<Order> order = calculator.order())
        expected.view.order = order->items();
}

void clear(Calculator& calculator, Expected& expected)
{
    View kept = view_of(calculator);
    calculator.clear();
    kept.pressed = -1;
    kept.shown = {};
    kept.order.reset();
    check(view_of(calculator) == kept, "Clear empties the results and the order and leaves the rest",
        "changed", action_text);
    expected.view = kept;
}

// The calculator against what the actions so far make it show, part by part.
void check_view(const Calculator& calculator, const View& expected)
{
    check(calculator.lens_type() == expected.lens_type, "the lens type is the one last chosen",
        calculator.lens_type() ? calculator.lens_type()->code : "none", action_text);
    for (std::size_t i = 0; i < list_ids.size(); ++i) {
        const ListState& list = calculator.list(list_ids[i]);
        const ListView& want = expected.lists[i];
        check(list.items == want.items, "a list offers its lens type's values in steps of 0.25",
            std::to_string(list.items.size()) + " items", action_text);
        check(
            list.text == want.text, "a list shows what was last picked or typed in it", list.text, want.text);
        check(list.current == want.current, "a list's current item is the one last picked",
            std::to_string(list.current), std::to_string(want.current));
    }
    check(calculator.fills() == expected.fills, "the lists are filled once per choice",
        std::to_string(calculator.fills()), action_text);
    check(calculator.shift_row() == expected.shift_row,
        "the row in use is the table's for the last loaded ADD",
        std::to_string(calculator.shift_row().size()) + " fields", action_text);
    for (std::size_t i = 0; i < range_count; ++i) {
        const RangeButtonState& button = calculator.ranges()[i];
        check(button == expected.ranges[i],
            "a range button is enabled exactly when its field of the loaded row is above 0, and kept without "
            "one",
            button.tag + (button.enabled ? " enabled" : " disabled"), action_text);
    }
    const Results& results = calculator.results();
    check(results.pressed == expected.pressed && results.texts == expected.shown
            && calculator.presses() == expected.presses,
        "the results change only on a press of an enabled range or on Clear",
        results.texts.shift + " " + results.texts.reading_r + " " + results.texts.reading_l, action_text);
    const std::optional<Order> order = calculator.order();
    check(order ? expected.order && order->items() == *expected.order : !expected.order,
        "the order is the one of the results on show", order ? order->text() : "no order", action_text);
}

class Stream {
public:
    explicit Stream(std::string_view bytes) : m_bytes(bytes) { }
    bool done() const { return m_pos >= m_bytes.size(); }
    unsigned char byte() { return done() ? 0 : static_cast<unsigned char>(m_bytes[m_pos++]); }
    // A typed text: the bytes up to '\n' (which goes too) or up to `most` of them, the bytes
    // 0x80 to 0xef make the characters of numbers (digits, '.', ',', '-', '+', blanks), so that
    // most random texts read as one; every other byte stands for itself.
    std::string text(std::size_t most)
    {
        constexpr std::string_view number_chars = "0123456789.,-+ \t";
        std::string text;
        while (!done() && text.size() < most) {
            const auto byte = static_cast<unsigned char>(m_bytes[m_pos++]);
            if (byte == '\n')
                break;
            text += byte >= 0x80 && byte <= 0xef ? number_chars[(byte - 0x80) % number_chars.size()]
                                                 : static_cast<char>(byte);
        }
        return text;
    }

private:
    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

ListId list_of(unsigned char byte)
{
    switch (byte) {
    case calculator_actions::right_sphere:
        return ListId::right_sphere;
    case calculator_actions::left_sphere:
        return ListId::left_sphere;
    case calculator_actions::add:
        return ListId::add;
    default:
        return list_ids[byte % list_ids.size()];
    }
}

int number_of(unsigned char byte)
{
    switch (byte) {
    case 0x00:
        return std::numeric_limits<int>::min();
    case 0xff:
        return std::numeric_limits<int>::max();
    case '+':
        return 1;
    case '-':
        return -1;
    default:
        return byte - '0';
    }
}

constexpr std::array<std::string_view, list_ids.size()> list_names = {"rsph", "lsph", "add"};

std::string_view name_of(ListId id)
{
    return list_names[static_cast<std::size_t>(id)];
}

// One action of the stream, done on the calculator and followed by the expectation.
void act(Stream& input, Calculator& calculator, Expected& expected, unsigned count)
{
    namespace letter = calculator_actions;
    constexpr std::array order = {letter::choose, letter::pick, letter::step, letter::type, letter::type_long,
        letter::press, letter::clear};
    char action = static_cast<char>(input.byte());
    if (std::find(order.begin(), order.end(), action) == order.end())
        action = order[static_cast<unsigned char>(action) % order.size()];
    action_text = "action " + std::to_string(count) + ": ";

    switch (action) {
    case letter::choose: {
        const int index = number_of(input.byte());
        action_text += "choose " + std::to_string(index);
        calculator.choose_lens_type(static_cast<std::size_t>(index));
        choose(expected, index);
        break;
    }
    case letter::pick:
    case letter::step: {
        const ListId id = list_of(input.byte());
        const int by = number_of(input.byte());
        action_text += std::string(action == letter::pick ? "pick " : "step ") + std::string(name_of(id))
            + " " + std::to_string(by);
        if (action == letter::pick) {
            calculator.pick(id, by);
            pick(expected, id, by);
        } else {
            calculator.step(id, by);
            pick(expected, id, static_cast<long long>(expected.list(id).current) + by);
        }
        break;
    }
    case letter::type:
    case letter::type_long: {
        const ListId id = list_of(input.byte());
        std::string text;
        if (action == letter::type_long) {
            const std::size_t length = (input.byte() % 16 + 1) * 128;
            const char fill = static_cast<char>(input.byte());
            text = input.text(letter::longest_short_text);
            text.resize(std::max(length, text.size()), fill);
        } else {
            text = input.text(letter::longest_short_text);
        }
        action_text += "type " + std::string(name_of(id)) + " " + text;
        calculator.type(id, text);
        type(expected, id, text);
        break;
    }
    case letter::press: {
        const int index = number_of(input.byte());
        action_text += "press " + std::to_string(index);
        press(calculator, expected, index);
        break;
    }
    default:
        action_text += "clear";
        clear(calculator, expected);
        break;
    }
    check_view(calculator, expected.view);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Stream input(std::string_view(reinterpret_cast<const char*>(data), size));
    Calculator calculator;
    Expected expected;
    action_text = "at the start";
    check_view(calculator, expected.view);
    for (unsigned count = 1; !input.done(); ++count)
        act(input, calculator, expected, count);
    return 0;
}

// The page's module: one Calculator behind small C functions, its state handed to the page as JSON.
#include "design/advert.h"
#include "model/calculator.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace {

using brolvent::Calculator;
using brolvent::ListId;

std::unique_ptr<Calculator> calculator;
// Text the page writes before a call that takes text (UTF-8, its length passed with the call).
std::string text_buffer;
// The state last handed out; it stays valid until the next call of brolvent_state.
std::string state;
// The advertisement panel's rotation: its picture and where it sits.
brolvent::AdRotation advert;

void start()
{
    calculator = std::make_unique<Calculator>();
    advert = {};
}

Calculator& model()
{
    if (!calculator)
        start();
    return *calculator;
}

bool to_list(int list, ListId& id)
{
    if (list < 0 || static_cast<std::size_t>(list) >= brolvent::list_ids.size())
        return false;
    id = brolvent::list_ids[static_cast<std::size_t>(list)];
    return true;
}

void append_string(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void append_int(std::string& out, int value)
{
    out += std::to_string(value);
}

} // namespace

extern "C" {

// A buffer of at least `size` bytes for the page to write text into.
__attribute__((export_name("brolvent_text"))) char* brolvent_text(int size)
{
    if (size > 0 && static_cast<std::size_t>(size) > text_buffer.size())
        text_buffer.resize(static_cast<std::size_t>(size));
    return text_buffer.data();
}

// A fresh calculator, as at the program's start.
__attribute__((export_name("brolvent_reset"))) void brolvent_reset()
{
    start();
}

__attribute__((export_name("brolvent_choose"))) void brolvent_choose(int index)
{
    if (index >= 0)
        model().choose_lens_type(static_cast<std::size_t>(index));
}

__attribute__((export_name("brolvent_pick"))) void brolvent_pick(int list, int index)
{
    ListId id{};
    if (to_list(list, id))
        model().pick(id, index);
}

__attribute__((export_name("brolvent_step"))) void brolvent_step(int list, int by)
{
    ListId id{};
    if (to_list(list, id))
        model().step(id, by);
}

// The list's text is now the first `length` bytes of the text buffer.
__attribute__((export_name("brolvent_type"))) void brolvent_type(int list, int length)
{
    ListId id{};
    if (!to_list(list, id) || length < 0 || static_cast<std::size_t>(length) > text_buffer.size())
        return;
    model().type(id, std::string_view(text_buffer.data(), static_cast<std::size_t>(length)));
}

__attribute__((export_name("brolvent_press"))) void brolvent_press(int index)
{
    model().press_range(index);
}

__attribute__((export_name("brolvent_clear"))) void brolvent_clear()
{
    model().clear();
}

// The advertisement panel's timer tick: the next picture, centred in the panel.
__attribute__((export_name("brolvent_ad_tick"))) void brolvent_ad_tick()
{
    model();
    advert.tick();
}

// The state the page shows, as JSON; its length is brolvent_state_length(). The lists'
// items change only with `fills`: they are left out while the page's `known_fills` is current.
__attribute__((export_name("brolvent_state"))) const char* brolvent_state(unsigned known_fills)
{
    const Calculator& calc = model();
    const bool with_items = calc.fills() != known_fills;
    state.clear();
    state += "{\"fills\":";
    append_int(state, static_cast<int>(calc.fills()));
    state += ",\"type\":";
    int type = -1;
    for (std::size_t i = 0; i < brolvent::lens_types().size(); ++i) {
        if (calc.lens_type() == &brolvent::lens_types()[i])
            type = static_cast<int>(i);
    }
    append_int(state, type);
    state += ",\"lists\":[";
    for (std::size_t i = 0; i < brolvent::list_ids.size(); ++i) {
        const brolvent::ListState& list = calc.list(brolvent::list_ids[i]);
        state += i == 0 ? "{\"text\":" : ",{\"text\":";
        append_string(state, list.text);
        state += ",\"current\":";
        append_int(state, list.current);
        if (with_items) {
            state += ",\"items\":[";
            for (std::size_t k = 0; k < list.items.size(); ++k) {
                if (k != 0)
                    state += ',';
                append_string(state, list.items[k]);
            }
            state += ']';
        }
        state += '}';
    }
    state += "],\"enabled\":[";
    for (std::size_t i = 0; i < calc.ranges().size(); ++i) {
        if (i != 0)
            state += ',';
        state += calc.ranges()[i].enabled ? "true" : "false";
    }
    const brolvent::Results& results = calc.results();
    state += "],\"pressed\":";
    append_int(state, results.pressed);
    state += ",\"shift\":";
    append_string(state, results.texts.shift);
    state += ",\"readingR\":";
    append_string(state, results.texts.reading_r);
    state += ",\"readingL\":";
    append_string(state, results.texts.reading_l);
    state += ",\"ad\":[";
    const char* separator = "";
    const brolvent::AdPlace& ad = advert.place();
    for (const int value : {ad.picture, ad.left, ad.top, ad.width, ad.height}) {
        state += separator;
        append_int(state, value);
        separator = ",";
    }
    state += "]}";
    return state.c_str();
}

__attribute__((export_name("brolvent_state_length"))) int brolvent_state_length()
{
    return static_cast<int>(state.size());
}

} // extern "C"

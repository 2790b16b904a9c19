// The page's module: one Calculator behind small C functions, its state handed to the page as JSON.
// Built natively too, where the differential run's driver calls the same functions.
#include "web/page_api.h"

#include "design/advert.h"
#include "design/language.h"
#include "design/texts.h"
#include "web/markup.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The functions the page calls are the WebAssembly module's exports; a native build has none.
#ifdef __wasi__
#define BROLVENT_EXPORT(name) __attribute__((export_name(#name)))
#else
#define BROLVENT_EXPORT(name)
#endif

namespace {

using brolvent::Calculator;
using brolvent::ListId;
using brolvent::page::append_json;

std::unique_ptr<Calculator> calculator;
// Text the page writes before a call that takes text (UTF-8, its length passed with the call).
std::string text_buffer;
// The state last handed out; it stays valid until the next call of brolvent_state.
std::string state;
// The advertisement panel's rotation: its picture and where it sits.
brolvent::AdRotation advert;
// The date the order slip prints, as the page's clock last read it.
struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
} today;
// The catalogue of the language in use, as the page handed it over: its texts, and the pairs into
// them sorted by source (tr() looks them up there).
std::string catalogue_text;
std::unique_ptr<brolvent::Translation[]> catalogue;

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

void append_int(std::string& out, long long value)
{
    out += std::to_string(value);
}

// A slip's items as [label, value] pairs, each label as printed ("Lens:").
void append_items(std::string& out, const std::vector<brolvent::OrderItem>& items)
{
    out += '[';
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += i == 0 ? "[" : ",[";
        append_json(out, brolvent::printed_label(items[i].label));
        out += ',';
        append_json(out, items[i].value);
        out += ']';
    }
    out += ']';
}

// The order on show, as the page copies it (its text and HTML table) and prints it (the slip's
// parts, which the page lays out as Slip::html does, and the slip's text); null for none.
void append_order(std::string& out, const std::optional<brolvent::Order>& order)
{
    if (!order) {
        out += "null";
        return;
    }
    out += "{\"text\":";
    append_json(out, order->text());
    out += ",\"html\":";
    append_json(out, order->html());
    const brolvent::Slip slip = order->slip(today.year, today.month, today.day);
    out += ",\"slip\":{\"heading\":";
    append_json(out, slip.heading);
    out += ",\"band\":";
    append_json(out, brolvent::hex_colour(slip.band));
    out += ",\"items\":";
    append_items(out, slip.items);
    out += ",\"rulesHeading\":";
    append_json(out, slip.rules_heading);
    out += ",\"rules\":";
    append_items(out, slip.rules);
    out += ",\"text\":";
    append_json(out, slip.text());
    out += "}}";
}

} // namespace

const brolvent::Calculator& brolvent::page::calculator()
{
    return model();
}

extern "C" {

// A buffer of at least `size` bytes for the page to write text into.
BROLVENT_EXPORT(brolvent_text) char* brolvent_text(int size)
{
    if (size > 0 && static_cast<std::size_t>(size) > text_buffer.size())
        text_buffer.resize(static_cast<std::size_t>(size));
    return text_buffer.data();
}

// A fresh calculator, as at the program's start.
BROLVENT_EXPORT(brolvent_reset) void brolvent_reset()
{
    start();
}

BROLVENT_EXPORT(brolvent_choose) void brolvent_choose(int index)
{
    if (index >= 0)
        model().choose_lens_type(static_cast<std::size_t>(index));
}

BROLVENT_EXPORT(brolvent_pick) void brolvent_pick(int list, int index)
{
    ListId id{};
    if (to_list(list, id))
        model().pick(id, index);
}

BROLVENT_EXPORT(brolvent_step) void brolvent_step(int list, int by)
{
    ListId id{};
    if (to_list(list, id))
        model().step(id, by);
}

// The list's text is now the first `length` bytes of the text buffer.
BROLVENT_EXPORT(brolvent_type) void brolvent_type(int list, int length)
{
    ListId id{};
    if (!to_list(list, id) || length < 0 || static_cast<std::size_t>(length) > text_buffer.size())
        return;
    model().type(id, std::string_view(text_buffer.data(), static_cast<std::size_t>(length)));
}

BROLVENT_EXPORT(brolvent_press) void brolvent_press(int index)
{
    model().press_range(index);
}

BROLVENT_EXPORT(brolvent_clear) void brolvent_clear()
{
    model().clear();
}

// The advertisement panel's timer tick: the next picture, centred in the panel.
BROLVENT_EXPORT(brolvent_ad_tick) void brolvent_ad_tick()
{
    model();
    advert.tick();
}

BROLVENT_EXPORT(brolvent_language) int brolvent_language(int length)
{
    if (length <= 0 || static_cast<std::size_t>(length) > text_buffer.size()
        || text_buffer[length - 1] != '\0')
        return 0;
    // Read twice: counted and checked in the buffer, then kept. Each field ends in a zero byte; the
    // pairs come sorted by source, as the texts file has them (the module does not sort them: less
    // code to send).
    const auto read = [](std::string_view text, brolvent::Translation* pairs) -> std::ptrdiff_t {
        std::size_t at = text.find('\0') + 1;
        std::ptrdiff_t count = 0;
        std::string_view last;
        while (at < text.size()) {
            const std::size_t source_end = text.find('\0', at);
            const std::size_t text_end = text.find('\0', source_end + 1);
            if (text_end == std::string_view::npos)
                return -1;
            const std::string_view source = text.substr(at, source_end - at);
            if (count != 0 && !(last < source))
                return -1;
            if (pairs != nullptr)
                pairs[count] = {source, text.substr(source_end + 1, text_end - source_end - 1)};
            last = source;
            ++count;
            at = text_end + 1;
        }
        return count;
    };
    const std::string_view given(text_buffer.data(), static_cast<std::size_t>(length));
    const std::string_view code = given.substr(0, given.find('\0'));
    const brolvent::texts::LanguageInfo* language = nullptr;
    for (const brolvent::texts::LanguageInfo& known : brolvent::texts::languages) {
        if (known.code == code)
            language = &known;
    }
    const std::ptrdiff_t count = read(given, nullptr);
    if (language == nullptr || count < 0)
        return 0;
    catalogue_text.assign(given);
    catalogue = std::make_unique<brolvent::Translation[]>(static_cast<std::size_t>(count));
    read(catalogue_text, catalogue.get());
    brolvent::texts::set_language(language->language, {catalogue.get(), static_cast<std::size_t>(count)});
    return 1;
}

BROLVENT_EXPORT(brolvent_date) void brolvent_date(int year, int month, int day)
{
    if (year < 0 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return;
    today = {year, month, day};
}

// The state the page shows, as JSON; its length is brolvent_state_length(). The lists'
// items change only with `fills`: they are left out while the page's `known_fills` is current.
// The one writer of the state: the differential run compares this text, natively and in
// WebAssembly, after every action.
BROLVENT_EXPORT(brolvent_state) const char* brolvent_state(unsigned known_fills)
{
    const Calculator& calc = model();
    const bool with_items = calc.fills() != known_fills;
    state.clear();
    state += "{\"fills\":";
    append_int(state, calc.fills());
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
        append_json(state, list.text);
        state += ",\"current\":";
        append_int(state, list.current);
        if (with_items) {
            state += ",\"items\":[";
            for (std::size_t k = 0; k < list.items.size(); ++k) {
                if (k != 0)
                    state += ',';
                append_json(state, list.items[k]);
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
    // Every press that showed results counts, the same numbers again too: the page announces
    // each one.
    state += ",\"presses\":";
    append_int(state, calc.presses());
    state += ",\"shift\":";
    append_json(state, results.texts.shift);
    state += ",\"readingR\":";
    append_json(state, results.texts.reading_r);
    state += ",\"readingL\":";
    append_json(state, results.texts.reading_l);
    // The results in words, as announced; empty with no press on show.
    const std::string summary = results.pressed >= 0 ? brolvent::texts::result_summary(results.texts) : "";
    state += ",\"summary\":";
    append_json(state, summary);
    // The range buttons' descriptions: the pressed one's is its results.
    state += ",\"descriptions\":[";
    for (int i = 0; i < brolvent::range_count; ++i) {
        if (i != 0)
            state += ',';
        append_json(state, i == results.pressed ? summary : brolvent::tr(brolvent::texts::range_description));
    }
    state += "],\"ad\":[";
    const char* separator = "";
    const brolvent::AdPlace& ad = advert.place();
    for (const int value : {ad.picture, ad.left, ad.top, ad.width, ad.height}) {
        state += separator;
        append_int(state, value);
        separator = ",";
    }
    state += "],\"order\":";
    append_order(state, calc.order());
    state += '}';
    return state.c_str();
}

BROLVENT_EXPORT(brolvent_state_length) int brolvent_state_length()
{
    return static_cast<int>(state.size());
}

} // extern "C"

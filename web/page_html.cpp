// Writes the page's HTML and its web manifest from the windows' tables and texts.
// Run at build time under WASI: `page_html <index.html> <brolvent.webmanifest>`, and for each other
// language `page_html --language <code> [--banners <sheet>] <index.html> <manifest>`: the same page
// in that language, which the build compares with the English one element by element to write the
// language's texts file (web/page-texts.py); the page itself is always sent in English. Every caption,
// accessible name, description, tool tip and maker's text comes from design/texts (and the lens
// types and ranges from model/tables.h); the focusable controls stand in the tab order and the
// others in the stacking order of design/layout.h; the splash's time and the keys that close it
// come from design/timings.h and design/keys.h. A control of the tables that the page has no
// markup for, or writes twice, stops the build. Each control is written by its kind and inside its
// container, as design/controls.h describes it.
#include "design/catalogue.h"
#include "design/controls.h"
#include "design/keys.h"
#include "design/language.h"
#include "design/layout.h"
#include "design/texts.h"
#include "design/timings.h"
#include "model/calculator.h"
#include "web/markup.h"

#include "design/advert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace layout = brolvent::layout;
namespace texts = brolvent::texts;
using brolvent::tr;
using brolvent::page::element_id;
using brolvent::page::html;
using layout::Control;
using layout::Kind;

// The sheet that holds the lens types' banners in the language written: the page's own sheet of
// pictures for English, a sheet of the language's banners for a language that has its own.
std::string banner_sheet = "pictures.svg";

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "page_html: %s\n", message.c_str());
    std::exit(1);
}

const texts::ControlText& text_of(std::span<const texts::ControlText> table, std::string_view name)
{
    const texts::ControlText* text = texts::find_text(table, name);
    if (text == nullptr)
        fail("no text in the texts table for " + std::string(name));
    return *text;
}

const Control& control_of(std::span<const Control> controls, std::string_view name)
{
    const Control* control = layout::find_control(controls, name);
    if (control == nullptr)
        fail("no control " + std::string(name) + " in the controls table");
    return *control;
}

// What a control shows, as the texts tables make it.
std::string shown(std::string_view name)
{
    return texts::caption_of(name);
}

bool contains(std::span<const std::string_view> names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// ` name="value"`, the value escaped.
std::string attr(std::string_view name, std::string_view value)
{
    return " " + std::string(name) + "=\"" + html(value) + "\"";
}

// The id and the table name every placed control carries.
std::string named(std::string_view name)
{
    return attr("id", element_id(name)) + attr("data-name", name);
}

std::string description_id(std::string_view name)
{
    return element_id(name) + "-description";
}

// A caption with its access key underlined: "E&xit" is "E<u>x</u>it".
std::string caption_html(std::string_view caption)
{
    const std::size_t at = caption.find('&');
    if (at == std::string_view::npos || at + 1 >= caption.size())
        return html(caption);
    return html(caption.substr(0, at)) + "<u>" + html(caption.substr(at + 1, 1)) + "</u>"
        + html(caption.substr(at + 2));
}

class CalculatorWriter {
public:
    std::string write()
    {
        m_out += "<div id=\"frmMain\" class=\"window\" role=\"group\""
            + attr("aria-label", tr(text("frmMain").accessible)) + " hidden>\n";
        // Reading order: what cannot take the focus as it is stacked, then the controls in tab
        // order, which is also the order the page's Tab goes by.
        for (const std::string_view name : layout::main_stacking) {
            if (!contains(layout::main_tab_order, name))
                control(name);
        }
        for (const std::string_view name : layout::main_tab_order)
            control(name);
        // The descriptions, heard with their controls and never seen.
        for (const auto& [name, description] : m_descriptions)
            m_out += "<div" + attr("id", description_id(name)) + " hidden>" + html(description) + "</div>\n";
        m_out += "<div id=\"announce\" class=\"announce\" role=\"status\" "
                 "aria-live=\"polite\"></div>\n</div>\n";
        check_every_control_written();
        return m_out;
    }

private:
    static const texts::ControlText& text(std::string_view name) { return text_of(texts::main_texts, name); }

    // ` hidden` (and the mark the script shows them by) for the controls the first lens-type
    // choice reveals.
    static std::string shown_with_calculator(std::string_view name)
    {
        return contains(layout::main_calculator_controls, name) ? " data-calculator hidden" : "";
    }

    std::string described(std::string_view name, std::string description)
    {
        m_descriptions.emplace_back(std::string(name), std::move(description));
        return attr("aria-describedby", description_id(name));
    }

    void written(std::string_view name)
    {
        if (!m_written.insert(std::string(name)).second)
            fail(std::string(name) + " is written twice");
    }

    void control(std::string_view name)
    {
        const Control& c = control_of(layout::main_controls, name);
        switch (c.kind) {
        case Kind::selector:
            // The selectors stand together, as one group of radio buttons.
            if (c.index == 0)
                selectors();
            return;
        case Kind::banner:
            banner(c);
            return;
        case Kind::list:
            list(c);
            return;
        case Kind::range:
            range_button(c);
            return;
        case Kind::shape:
            shape(name);
            return;
        case Kind::title:
            heading(name, "label", 1);
            return;
        case Kind::caption:
        case Kind::note:
            caption_label(c);
            return;
        case Kind::footer:
            footer(name);
            return;
        case Kind::prompt:
            prompt(name);
            return;
        case Kind::advert:
            advert(name);
            return;
        case Kind::results:
            results(name);
            return;
        case Kind::button:
            button(name);
            return;
        default:
            // The rest lie in the containers above, which write them.
            fail("no markup for the control " + std::string(name) + " outside its container");
        }
    }

    // The controls that lie in `container`, in the table's (reading) order.
    static std::vector<const Control*> held_by(std::string_view container)
    {
        std::vector<const Control*> held;
        for (const Control& c : layout::main_controls) {
            if (c.container == container)
                held.push_back(&c);
        }
        return held;
    }

    void shape(std::string_view name)
    {
        written(name);
        m_out += "<div" + named(name) + " class=\"shape\"" + shown_with_calculator(name) + "></div>\n";
    }

    void heading(std::string_view name, std::string_view classes, int level)
    {
        written(name);
        m_out += "<div" + named(name) + attr("class", classes) + " role=\"heading\" aria-level=\""
            + std::to_string(level) + "\"" + attr("aria-label", tr(text(name).accessible)) + ">"
            + html(shown(name)) + "</div>\n";
    }

    void selectors()
    {
        const auto& types = brolvent::lens_types();
        m_out += "<div id=\"lensTypes\" role=\"radiogroup\""
            + attr("aria-label", tr(text_of(texts::page_texts, "lensTypes").accessible)) + ">\n";
        for (const Control& c : layout::main_controls) {
            if (c.kind != Kind::selector)
                continue;
            const brolvent::LensType& type = types[static_cast<std::size_t>(c.index)];
            const char key = texts::selector_keys[static_cast<std::size_t>(c.index)];
            written(c.name);
            // No focus of their own, as on the desktop: their keys choose them from anywhere.
            m_out += "<button type=\"button\"" + named(c.name)
                + " class=\"selector\" role=\"radio\" aria-checked=\"false\" tabindex=\"-1\""
                + attr("aria-keyshortcuts", texts::key_name(key))
                + described(c.name, texts::selector_description(key))
                + attr("title", texts::selector_tip(type, key)) + attr("data-type", std::to_string(c.index))
                + ">" + html(shown(c.name)) + "</button>\n";
        }
        m_out += "</div>\n";
    }

    void banner(const Control& c)
    {
        const brolvent::LensType& type = brolvent::lens_types()[static_cast<std::size_t>(c.index)];
        written(c.name);
        // Each lens type's picture in the site's sheet: pictures.svg#banner_t, pictures.svg#banner_h.
        std::string picture = "banner_" + std::string(type.code);
        for (char& c : picture)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_out += "<img" + named(c.name) + attr("src", banner_sheet + "#" + picture)
            + attr("alt", texts::banner_name(type)) + described(c.name, texts::banner_description(type))
            + attr("data-type", std::to_string(c.index)) + " loading=\"lazy\" hidden>\n";
    }

    // A list's caption labels its list; the instructions are a note.
    void caption_label(const Control& c)
    {
        const std::string_view name = c.name;
        written(name);
        if (c.kind == Kind::caption) {
            const Control* list = layout::find_control(layout::main_controls, Kind::list, c.index);
            m_out += "<label" + named(name) + " class=\"label caption\""
                + attr("for", element_id(list->name) + "-text") + shown_with_calculator(name) + ">"
                + html(shown(name)) + "</label>\n";
            return;
        }
        m_out += "<div" + named(name) + " class=\"label caption\" role=\"note\""
            + attr("aria-label", tr(text(name).accessible)) + shown_with_calculator(name) + ">"
            + html(shown(name)) + "</div>\n";
    }

    void footer(std::string_view name)
    {
        written(name);
        m_out += "<div" + named(name) + " class=\"label footer\" role=\"note\""
            + attr("aria-label", tr(text(name).accessible)) + attr("title", texts::web_address()) + ">"
            + html(shown(name)) + "</div>\n";
    }

    void prompt(std::string_view name)
    {
        written(name);
        m_out += "<div" + named(name) + " tabindex=\"0\" role=\"group\""
            + attr("aria-label", tr(text(name).accessible)) + described(name, texts::prompt_description())
            + ">";
        for (const Control* held : held_by(name)) {
            if (held->kind != Kind::label)
                fail("no markup for " + std::string(held->name) + " in the prompt");
            written(held->name);
            m_out += "<div" + named(held->name) + " class=\"label\">" + html(shown(held->name)) + "</div>";
        }
        m_out += "</div>\n";
    }

    void advert(std::string_view name)
    {
        written(name);
        m_out += "<div" + named(name) + " role=\"link\" tabindex=\"0\""
            + attr("aria-label", tr(text(name).accessible))
            + described(name, std::string(tr(text(name).description)))
            + attr("data-href", texts::software_page()) + attr("title", texts::software_page())
            + attr("data-interval-ms", std::to_string(brolvent::timings::ad_interval_ms)) + ">";
        // The picture is the panel's: the link's name says where it goes. It starts with the
        // rotation's first picture (the program's logo); the script shows each next one.
        const std::string picture
            = "pictures.svg#ad" + std::to_string(brolvent::AdRotation().place().picture);
        for (const Control* held : held_by(name)) {
            if (held->kind != Kind::picture)
                fail("no markup for " + std::string(held->name) + " in the advertisement panel");
            written(held->name);
            m_out += "<img" + named(held->name) + attr("src", picture) + " alt=\"\" loading=\"lazy\">";
        }
        m_out += "</div>\n";
    }

    void results(std::string_view name)
    {
        written(name);
        // Its tool tip names the keys that copy and print the order the results make.
        m_out += "<div" + named(name) + " role=\"group\"" + attr("aria-label", tr(text(name).accessible))
            + attr("title", texts::order_keys_tip()) + shown_with_calculator(name)
            + ">\n<div class=\"frame\"></div>\n<div" + attr("id", element_id(name) + "-title")
            + " class=\"title\" aria-hidden=\"true\">" + html(tr(text(name).caption)) + "</div>\n";
        for (const Control* held : held_by(name)) {
            const std::string_view child = held->name;
            if (held->kind == Kind::heading)
                heading(child, "label heading", 2);
            else if (held->kind == Kind::subheading)
                heading(child, "label heading", 3);
            else if (held->kind == Kind::result) {
                written(child);
                m_out += "<output" + named(child) + " class=\"result\""
                    + attr("aria-label", tr(text(child).accessible)) + " aria-live=\"off\"></output>\n";
            } else {
                fail("no markup for " + std::string(child) + " in the results");
            }
        }
        m_out += "</div>\n";
    }

    void button(std::string_view name)
    {
        written(name);
        const texts::ControlText& t = text(name);
        // The access key is the language's: the letter its caption marks.
        const char key = texts::access_key(tr(t.caption));
        m_out += "<button type=\"button\"" + named(name) + " class=\"button\""
            + attr("aria-label", tr(t.accessible));
        if (key != 0) {
            m_out += attr("aria-keyshortcuts", texts::key_name(key))
                + attr("title", texts::access_key_tip(t.accessible, key));
        }
        m_out += ">" + caption_html(shown(name)) + "</button>\n";
    }

    void range_button(const Control& c)
    {
        const std::string_view name = c.name;
        written(name);
        m_out += "<button type=\"button\"" + named(name) + " class=\"button range\""
            + attr("aria-label", texts::range_name(c.index))
            + described(name, std::string(tr(texts::range_description)))
            + attr("data-range", std::to_string(c.index)) + " disabled" + shown_with_calculator(name) + ">"
            + html(shown(name)) + "</button>\n";
    }

    void list(const Control& list)
    {
        written(list.name);
        const std::string id = element_id(list.name);
        const std::string_view accessible = tr(text(list.name).accessible);
        const std::string drop = std::string(list.name) + "-drop";
        m_out += "<div" + named(list.name) + " class=\"list\"" + attr("data-list", std::to_string(list.index))
            + shown_with_calculator(list.name) + "><input" + attr("id", id + "-text")
            + " type=\"text\" role=\"combobox\"" + attr("aria-label", accessible) + " aria-expanded=\"false\""
            + attr("aria-controls", id + "-items")
            + " aria-autocomplete=\"none\" autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">"
            + "<button type=\"button\"" + attr("id", drop) + " class=\"drop\" tabindex=\"-1\""
            + attr("aria-label", tr(text_of(texts::page_texts, drop).accessible))
            + attr("aria-controls", id + "-items") + " aria-expanded=\"false\"></button><ul"
            + attr("id", id + "-items") + " role=\"listbox\"" + attr("aria-label", accessible)
            + " hidden></ul></div>\n";
    }

    void check_every_control_written()
    {
        for (const Control& c : layout::main_controls) {
            // The stored advertisement pictures lie beyond the window's edge: the page has them in its
            // sheet of pictures.
            if (c.kind != Kind::stored_picture && m_written.count(std::string(c.name)) == 0)
                fail("the page has no markup for " + std::string(c.name));
        }
    }

    std::string m_out;
    std::set<std::string> m_written;
    std::vector<std::pair<std::string, std::string>> m_descriptions;
};

std::string splash()
{
    const auto text = [](std::string_view name) -> const texts::ControlText& {
        return text_of(texts::splash_texts, name);
    };
    const auto starts = [](std::string_view name) {
        return contains(layout::splash_click_targets, name) ? " data-starts" : "";
    };
    // The kinds of key that close it (design/keys.h), by name: the script sorts each key into a kind.
    std::string closing_keys;
    for (const brolvent::keys::KeyRule& rule : brolvent::keys::key_rules) {
        if (rule.closes_splash)
            closing_keys += (closing_keys.empty() ? "" : " ") + std::string(rule.name);
    }
    std::string out = "<div id=\"frmSplash\" class=\"window\" tabindex=\"-1\" role=\"dialog\""
        + attr("aria-label", tr(text("frmSplash").accessible)) + " aria-describedby=\"lblWarning\""
        + attr("data-timeout-ms", std::to_string(brolvent::timings::splash_ms))
        + attr("data-closing-keys", closing_keys) + ">\n";
    // Every other control of the splash lies in its frame, in the table's order.
    const Control& frame = layout::splash_controls.front();
    if (frame.kind != Kind::frame)
        fail("the splash's first control is not its frame");
    out += "<div" + named(frame.name) + starts(frame.name) + ">\n";
    for (const Control& c : layout::splash_controls) {
        const std::string_view name = c.name;
        if (c.container != frame.name) {
            if (&c != &frame)
                fail("no markup for " + std::string(name) + " outside the splash's frame");
            continue;
        }
        const layout::Place* place = layout::find_place(layout::splash_places, name);
        if (c.kind == Kind::picture) {
            // Lazy, so that the sheet of pictures is fetched and read once the splash is on the
            // screen, not ahead of its first paint: the text is painted first either way.
            out += "<img" + named(name) + " src=\"pictures.svg#logo\""
                + attr("alt", tr(text(name).accessible)) + starts(name) + " loading=\"lazy\">\n";
        } else if (c.kind != Kind::label) {
            fail("no markup for " + std::string(name) + " in the splash's frame");
        } else if (place != nullptr && place->width == 0 && place->height == 0) {
            // Sized by its text: the design caption, kept unseen (and in English, as designed), sets
            // where the text ends (see page.css).
            out += "<div" + named(name) + starts(name) + "><span class=\"measure\" aria-hidden=\"true\">"
                + html(text(name).caption) + "</span><span" + attr("id", element_id(name) + "-text")
                + " class=\"text\">" + html(shown(name)) + "</span></div>\n";
        } else {
            out += "<div" + named(name) + starts(name) + ">" + html(shown(name)) + "</div>\n";
        }
    }
    return out + "</div>\n</div>\n";
}

// The languages the page offers: English, and each language with a built-in catalogue.
std::vector<const texts::LanguageInfo*> offered_languages()
{
    std::vector<const texts::LanguageInfo*> offered;
    for (const texts::LanguageInfo& language : texts::languages) {
        if (language.language == texts::Language::en || !texts::built_in_catalogue(language.language).empty())
            offered.push_back(&language);
    }
    return offered;
}

// A language's texts file, as the build names it before naming it after its contents.
std::string texts_file(std::string_view code)
{
    return "texts-" + std::string(code) + ".json";
}

// The manifest of the language in use: the English one keeps the name it always had.
std::string manifest_file()
{
    const texts::Language language = texts::current_language();
    return language == texts::Language::en
        ? "brolvent.webmanifest"
        : "brolvent-" + std::string(texts::info(language).code) + ".webmanifest";
}

// The language chooser, beside the order's actions: each language in its own name and language,
// with the file of its texts (none for English, the page's own). Which one shows is the script's.
std::string language_chooser()
{
    std::string out = "<span id=\"languageChooser\"><label id=\"languageCaption\" for=\"language\">"
        + html(tr(texts::language_caption)) + "</label><select id=\"language\">";
    for (const texts::LanguageInfo* language : offered_languages()) {
        out += "<option" + attr("value", language->code) + attr("lang", language->code);
        if (language->language != texts::Language::en)
            out += attr("data-texts", texts_file(language->code));
        out += ">" + html(language->own_name) + "</option>";
    }
    return out + "</select></span>";
}

// The actions that hand the order on, outside the window (whose look and tab order stay the
// desktop's): "Copy order" and "Print order slip...", touch-sized, disabled while there is no
// order; the language chooser; the words said when a copy is done or refused; the window's keys,
// told; and the slip that replaces the window on paper, filled by the script from the module's state.
std::string order_actions()
{
    // ARIA names the Ctrl key "Control".
    const auto shortcut = [](std::string_view key) {
        return key.starts_with("Ctrl+") ? "Control+" + std::string(key.substr(5)) : std::string(key);
    };
    // The key attribute is read by machines: it stays "Control+C" in every language; the tool tip
    // names the key as the language's keyboards do.
    const auto action = [&](std::string_view id, std::string_view caption, std::string_view key) {
        return "<button type=\"button\"" + attr("id", id) + " class=\"action\""
            + attr("aria-keyshortcuts", shortcut(key))
            + attr("title", texts::action_name(tr(caption)) + " (" + texts::shown_key(key) + ")")
            + " disabled>" + html(texts::shown_caption(tr(caption))) + "</button>";
    };
    return "<div id=\"orderActions\" hidden>"
        + action("copyOrder", texts::copy_order_caption, texts::copy_order_key)
        + action("printSlip", texts::print_slip_caption, texts::print_slip_key) + language_chooser()
        + "<p id=\"orderMessage\"" + attr("data-copied", tr(texts::order_copied))
        + attr("data-refused", tr(texts::order_not_copied))
        + " hidden></p>"
        // The window's keys, seen without hovering for its tool tips, and read in its place.
        + "<p id=\"keysHint\" role=\"note\"" + attr("aria-label", tr(texts::keys_hint_name)) + ">"
        + html(texts::keys_hint()) + "</p></div>\n";
}

// Below the splash, what the page says when the calculator cannot start: an alert, empty (and
// not shown) until a script fills it with its words, so that screen readers announce it.
std::string cannot_start()
{
    return "<p id=\"loadError\" role=\"alert\"" + attr("data-text", tr(texts::cannot_start)) + "></p>\n";
}

std::string page()
{
    const layout::Look* window = layout::find_look(layout::main_looks, "frmMain");
    if (window == nullptr || !window->background)
        fail("frmMain has no background colour in its look");
    const std::string theme = brolvent::hex_colour(*window->background);
    // The languages offered, for start.js, which picks one before the first paint.
    std::string codes;
    for (const texts::LanguageInfo* language : offered_languages())
        codes += (codes.empty() ? "" : " ") + std::string(language->code);
    std::string out = "<!DOCTYPE html>\n<html" + attr("lang", texts::info(texts::current_language()).code)
        + attr("data-languages", codes)
        + ">\n<head>\n<meta charset=\"utf-8\">\n"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Only the site's own files; no string reaches the DOM as markup or script (Trusted Types),
    // and the one policy the page makes hands the service worker's address over.
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'self' "
           "'wasm-unsafe-eval'; style-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
           "require-trusted-types-for 'script'; trusted-types brolvent\">\n";
    out += "<meta name=\"description\"" + attr("content", texts::description()) + " id=\"description\">\n";
    out += "<meta name=\"theme-color\"" + attr("content", theme) + ">\n";
    out += "<title>" + html(texts::window_title()) + "</title>\n";
    out += "<link rel=\"stylesheet\" href=\"brolvent.css\">\n<link rel=\"manifest\""
        + attr("href", manifest_file())
        + " id=\"manifest\">\n"
          "<link rel=\"icon\" href=\"icon.svg\" type=\"image/svg+xml\">\n"
          "<link rel=\"apple-touch-icon\" href=\"apple-touch-icon.png\">\n"
          // Says so in plain words when the module cannot start: put into the page (web/inline-style.py)
          // ahead of the module, so that a page whose other files are missing still says it.
          "<script src=\"start.js\"></script>\n"
          "<script type=\"module\" src=\"brolvent.js\"></script>\n</head>\n<body>\n"
          "<div id=\"slip\"></div>\n<div id=\"stage\">\n";
    out += splash();
    out += CalculatorWriter().write();
    out += order_actions() + cannot_start() + "</div>\n</body>\n</html>\n";
    return out;
}

std::string json(std::string_view text)
{
    std::string out;
    brolvent::page::append_json(out, text);
    return out;
}

std::string manifest()
{
    const layout::Look* window = layout::find_look(layout::main_looks, "frmMain");
    const std::string theme = json(brolvent::hex_colour(*window->background));
    const std::string name = json(texts::program_name());
    // English, the source, is the manifest's language unsaid; another says which it is.
    const texts::Language language = texts::current_language();
    const std::string lang
        = language == texts::Language::en ? "" : ",\n  \"lang\": " + json(texts::info(language).code);
    return "{\n  \"name\": " + name + ",\n  \"short_name\": " + name
        + ",\n  \"description\": " + json(texts::description_by_maker()) + lang
        + ",\n  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
          "  \"background_color\": "
        + theme + ",\n  \"theme_color\": " + theme
        + ",\n  \"icons\": [\n    { \"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\", "
          "\"purpose\": \"any\" },\n"
          // For the launchers that take only bitmaps: drawn from icon.svg at build time.
          "    { \"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": "
          "\"any\" },\n"
          "    { \"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": "
          "\"any\" }\n"
          "  ]\n}\n";
}

bool write_file(const char* path, const std::string& text)
{
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) {
        std::fprintf(stderr, "page_html: cannot write %s\n", path);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string_view> args(argv + 1, argv + argc);
    while (args.size() > 2 && args[0].starts_with("--")) {
        if (args[0] == "--language") {
            const auto language = texts::language_of(args[1]);
            if (!language || texts::info(*language).code != args[1])
                fail("no language " + std::string(args[1]));
            if (*language != texts::Language::en && texts::built_in_catalogue(*language).empty())
                fail("no catalogue for " + std::string(args[1]) + ": design/po has no PO file for it");
            texts::use_language(*language);
        } else if (args[0] == "--banners") {
            banner_sheet = args[1];
        } else {
            break;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 2 || args[0].starts_with("--")) {
        std::fputs(
            "usage: page_html [--language <code>] [--banners <sheet>] <index.html> <manifest>\n", stderr);
        return 2;
    }
    return write_file(args[0].data(), page()) && write_file(args[1].data(), manifest()) ? 0 : 1;
}

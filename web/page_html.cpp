// Writes the page's HTML and its web manifest from the windows' tables and texts.
// Run at build time under WASI: `page_html <index.html> <brolvent.webmanifest>`. Every caption,
// accessible name, description, tool tip and maker's text comes from design/texts (and the lens
// types and ranges from model/tables.h); the focusable controls stand in the tab order and the
// others in the stacking order of design/layout.h. A control of the tables that the page has no
// markup for, or writes twice, stops the build.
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
using brolvent::page::element_id;
using brolvent::page::html;

// The controls inside the results' frame, in reading order.
constexpr std::array<std::string_view, 7> results_children
    = {"Label5(0)", "Label5(1)", "Label7(0)", "Label7(1)", "lblReadingR", "lblReadingL", "lblShift"};

// The editable lists, each with the list of the calculator it shows and the caption that labels it.
struct ListControl {
    std::string_view name;
    brolvent::ListId list;
    std::string_view caption;
};
constexpr std::array list_controls = {
    ListControl{"cboRSph", brolvent::ListId::right_sphere, "Label2(1)"},
    ListControl{"cboLSph", brolvent::ListId::left_sphere, "Label2(2)"},
    ListControl{"cboAdd", brolvent::ListId::add, "Label2(3)"},
};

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
            + attr("aria-label", text("frmMain").accessible) + " hidden>\n";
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
        const auto& types = brolvent::lens_types();
        for (std::size_t k = 0; k < types.size(); ++k) {
            if (name == types[k].selector) {
                // The selectors stand together, as one group of radio buttons.
                if (k == 0)
                    selectors();
                return;
            }
            if (name == types[k].banner) {
                banner(types[k]);
                return;
            }
        }
        for (std::size_t k = 0; k < list_controls.size(); ++k) {
            if (name == list_controls[k].name) {
                list(list_controls[k]);
                return;
            }
        }
        for (int i = 0; i < brolvent::range_count; ++i) {
            if (name == "Command1(" + std::to_string(i) + ")") {
                range_button(name, i);
                return;
            }
        }
        if (name == "boxCalc" || name == "box1")
            shape(name);
        else if (name == "Label1")
            heading(name, "label", 1);
        else if (name.starts_with("Label2("))
            caption_label(name);
        else if (name.starts_with("Label4("))
            footer(name);
        else if (name == "Picture1")
            prompt(name);
        else if (name == "picAD")
            advert(name);
        else if (name == "frameResults")
            results(name);
        else if (name == "cmdClear" || name == "cmdExit")
            button(name);
        else
            fail("no markup for the control " + std::string(name));
    }

    void shape(std::string_view name)
    {
        written(name);
        m_out += "<div" + named(name) + " class=\"shape\"" + shown_with_calculator(name) + "></div>\n";
    }

    void heading(std::string_view name, std::string_view classes, int level)
    {
        written(name);
        const texts::ControlText& t = text(name);
        m_out += "<div" + named(name) + attr("class", classes) + " role=\"heading\" aria-level=\""
            + std::to_string(level) + "\"" + attr("aria-label", t.accessible) + ">" + html(t.caption)
            + "</div>\n";
    }

    void selectors()
    {
        const auto& types = brolvent::lens_types();
        m_out += "<div role=\"radiogroup\""
            + attr("aria-label", text_of(texts::page_texts, "lensTypes").accessible) + ">\n";
        for (std::size_t k = 0; k < types.size(); ++k) {
            const brolvent::LensType& type = types[k];
            const char key = texts::selector_keys[k];
            written(type.selector);
            // No focus of their own, as on the desktop: their keys choose them from anywhere.
            m_out += "<button type=\"button\"" + named(type.selector)
                + " class=\"selector\" role=\"radio\" aria-checked=\"false\" tabindex=\"-1\""
                + attr("aria-keyshortcuts", texts::key_name(key))
                + described(type.selector, texts::selector_description(key))
                + attr("title", texts::selector_tip(type, key)) + attr("data-type", std::to_string(k)) + ">"
                + html(type.caption) + "</button>\n";
        }
        m_out += "</div>\n";
    }

    void banner(const brolvent::LensType& type)
    {
        written(type.banner);
        // Each lens type's picture in the site's sheet: pictures.svg#banner_t, pictures.svg#banner_h.
        std::string picture = "banner_" + std::string(type.code);
        for (char& c : picture)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_out += "<img" + named(type.banner) + attr("src", "pictures.svg#" + picture)
            + attr("alt", texts::banner_name(type))
            + described(type.banner, texts::banner_description(type)) + attr("data-type", std::to_string(&type - brolvent::lens_types().data()))
            + " loading=\"lazy\" hidden>\n";
    }

    void caption_label(std::string_view name)
    {
        written(name);
        const texts::ControlText& t = text(name);
        for (const ListControl& list : list_controls) {
            if (list.caption == name) {
                m_out += "<label" + named(name) + " class=\"label caption\""
                    + attr("for", element_id(list.name) + "-text") + shown_with_calculator(name) + ">"
                    + html(t.caption) + "</label>\n";
                return;
            }
        }
        m_out += "<div" + named(name) + " class=\"label caption\" role=\"note\""
            + attr("aria-label", t.accessible) + shown_with_calculator(name) + ">" + html(t.caption)
            + "</div>\n";
    }

    void footer(std::string_view name)
    {
        written(name);
        const std::string words = name == "Label4(0)" ? texts::legal_notice() : texts::phone_line();
        m_out += "<div" + named(name) + " class=\"label footer\" role=\"note\""
            + attr("aria-label", text(name).accessible) + attr("title", texts::web_address()) + ">"
            + html(words) + "</div>\n";
    }

    void prompt(std::string_view name)
    {
        written(name);
        written("Label3");
        m_out += "<div" + named(name) + " tabindex=\"0\" role=\"group\""
            + attr("aria-label", text(name).accessible) + described(name, texts::prompt_description())
            + "><div" + named("Label3") + " class=\"label\">" + html(text("Label3").caption)
            + "</div></div>\n";
    }

    void advert(std::string_view name)
    {
        written(name);
        written("Image1");
        // The picture is the panel's: the link's name says where it goes. It starts with the
        // rotation's first picture (the program's logo); the script shows each next one.
        const std::string picture
            = "pictures.svg#ad" + std::to_string(brolvent::AdRotation().place().picture);
        m_out += "<div" + named(name) + " role=\"link\" tabindex=\"0\""
            + attr("aria-label", text(name).accessible) + described(name, std::string(text(name).description))
            + attr("data-href", texts::software_page()) + attr("title", texts::software_page())
            + attr("data-interval-ms", std::to_string(brolvent::timings::ad_interval_ms)) + "><img"
            + named("Image1") + attr("src", picture) + " alt=\"\" loading=\"lazy\"></div>\n";
    }

    void results(std::string_view name)
    {
        written(name);
        // Its tool tip names the keys that copy and print the order the results make.
        m_out += "<div" + named(name) + " role=\"group\"" + attr("aria-label", text(name).accessible)
            + attr("title", texts::order_keys_tip()) + shown_with_calculator(name)
            + ">\n<div class=\"frame\"></div>\n<div class=\"title\" aria-hidden=\"true\">"
            + html(text(name).caption) + "</div>\n";
        for (const std::string_view child : results_children) {
            if (child.starts_with("Label5("))
                heading(child, "label heading", 2);
            else if (child.starts_with("Label7("))
                heading(child, "label heading", 3);
            else {
                written(child);
                m_out += "<output" + named(child) + " class=\"result\""
                    + attr("aria-label", text(child).accessible) + " aria-live=\"off\"></output>\n";
            }
        }
        m_out += "</div>\n";
    }

    void button(std::string_view name)
    {
        written(name);
        const texts::ControlText& t = text(name);
        const char key = texts::access_key(t.caption);
        m_out += "<button type=\"button\"" + named(name) + " class=\"button\""
            + attr("aria-label", t.accessible);
        if (key != 0) {
            m_out += attr("aria-keyshortcuts", texts::key_name(key))
                + attr("title", texts::access_key_tip(t.accessible, key));
        }
        m_out += ">" + caption_html(t.caption) + "</button>\n";
    }

    void range_button(std::string_view name, int index)
    {
        written(name);
        m_out += "<button type=\"button\"" + named(name) + " class=\"button range\""
            + attr("aria-label", texts::range_name(index))
            + described(name, std::string(texts::range_description))
            + attr("data-range", std::to_string(index)) + " disabled" + shown_with_calculator(name) + ">"
            + html(brolvent::range_captions[static_cast<std::size_t>(index)]) + "</button>\n";
    }

    void list(const ListControl& list)
    {
        written(list.name);
        const auto index = std::find(brolvent::list_ids.begin(), brolvent::list_ids.end(), list.list)
            - brolvent::list_ids.begin();
        const std::string id = element_id(list.name);
        const std::string_view accessible = text(list.name).accessible;
        const std::string drop = std::string(list.name) + "-drop";
        m_out += "<div" + named(list.name) + " class=\"list\"" + attr("data-list", std::to_string(index))
            + shown_with_calculator(list.name) + "><input" + attr("id", id + "-text")
            + " type=\"text\" role=\"combobox\"" + attr("aria-label", accessible) + " aria-expanded=\"false\""
            + attr("aria-controls", id + "-items")
            + " aria-autocomplete=\"none\" autocomplete=\"off\" autocapitalize=\"off\" spellcheck=\"false\">"
            + "<button type=\"button\" class=\"drop\" tabindex=\"-1\""
            + attr("aria-label", text_of(texts::page_texts, drop).accessible)
            + attr("aria-controls", id + "-items") + " aria-expanded=\"false\"></button><ul"
            + attr("id", id + "-items") + " role=\"listbox\"" + attr("aria-label", accessible)
            + " hidden></ul></div>\n";
    }

    void check_every_control_written()
    {
        for (const layout::Place& place : layout::main_places) {
            // The stored advertisement pictures lie beyond the window's edge: the page has them in its
            // sheet of pictures.
            if (!place.name.starts_with("imgAD(") && m_written.count(std::string(place.name)) == 0)
                fail("the page has no markup for " + std::string(place.name));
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
    std::string out = "<div id=\"frmSplash\" class=\"window\" tabindex=\"-1\" role=\"dialog\""
        + attr("aria-label", text("frmSplash").accessible) + " aria-describedby=\"lblWarning\""
        + attr("data-timeout-ms", std::to_string(brolvent::timings::splash_ms)) + ">\n";
    // Every other control of the splash lies in its frame, in the table's order.
    out += "<div" + named("Frame1") + starts("Frame1") + ">\n";
    for (const layout::Place& place : layout::splash_places) {
        const std::string_view name = place.name;
        if (name == "Frame1")
            continue;
        if (name == "imgLogo") {
            // Lazy, so that the sheet of pictures is fetched and read once the splash is on the
            // screen, not ahead of its first paint: the text is painted first either way.
            out += "<img" + named(name) + " src=\"pictures.svg#logo\"" + attr("alt", text(name).accessible)
                + starts(name) + " loading=\"lazy\">\n";
        } else if (name == "lblVersion") {
            // The design caption, kept unseen, sets where the version ends (see page.css).
            out += "<div" + named(name) + starts(name) + "><span class=\"measure\" aria-hidden=\"true\">"
                + html(text(name).caption) + "</span><span class=\"text\">" + html(texts::version_text())
                + "</span></div>\n";
        } else {
            const std::string words
                = name == "lblCompany" ? texts::company() : std::string(text(name).caption);
            out += "<div" + named(name) + starts(name) + ">" + html(words) + "</div>\n";
        }
    }
    return out + "</div>\n</div>\n";
}

// The actions that hand the order on, outside the window (whose look and tab order stay the
// desktop's): "Copy order" and "Print order slip...", touch-sized, disabled while there is no
// order; the words said when a copy is done or refused; the window's keys, told; and the slip
// that replaces the window on paper, filled by the script from the module's state.
std::string order_actions()
{
    // A tool tip names the action, not the dialog it opens: no ellipsis (texts::order_keys_tip).
    const auto tip_name = [](std::string_view caption) {
        std::string name = texts::shown_caption(caption);
        const std::string_view ellipsis = "\u2026";
        if (name.ends_with(ellipsis))
            name.erase(name.size() - ellipsis.size());
        return name;
    };
    // ARIA names the Ctrl key "Control".
    const auto shortcut = [](std::string_view key) {
        return key.starts_with("Ctrl+") ? "Control+" + std::string(key.substr(5)) : std::string(key);
    };
    const auto action = [&](std::string_view id, std::string_view caption, std::string_view key) {
        return "<button type=\"button\"" + attr("id", id) + " class=\"action\""
            + attr("aria-keyshortcuts", shortcut(key))
            + attr("title", tip_name(caption) + " (" + std::string(key) + ")") + " disabled>"
            + html(texts::shown_caption(caption)) + "</button>";
    };
    return "<div id=\"orderActions\" hidden>"
        + action("copyOrder", texts::copy_order_caption, texts::copy_order_key)
        + action("printSlip", texts::print_slip_caption, texts::print_slip_key) + "<p id=\"orderMessage\""
        + attr("data-copied", texts::order_copied) + attr("data-refused", texts::order_not_copied)
        + " hidden></p>"
        // The window's keys, seen without hovering for its tool tips, and read in its place.
        + "<p id=\"keysHint\" role=\"note\"" + attr("aria-label", texts::keys_hint_name) + ">"
        + html(texts::keys_hint()) + "</p></div>\n";
}

// Below the splash, what the page says when the calculator cannot start: an alert, empty (and
// not shown) until a script fills it with its words, so that screen readers announce it.
std::string cannot_start()
{
    return "<p id=\"loadError\" role=\"alert\"" + attr("data-text", texts::cannot_start) + "></p>\n";
}

std::string page()
{
    const layout::Look* window = layout::find_look(layout::main_looks, "frmMain");
    if (window == nullptr || !window->background)
        fail("frmMain has no background colour in its look");
    const std::string theme = brolvent::page::css_colour(*window->background);
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Only the site's own files; no string reaches the DOM as markup or script (Trusted Types),
    // and the one policy the page makes hands the service worker's address over.
    out += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; script-src 'self' "
           "'wasm-unsafe-eval'; style-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; "
           "require-trusted-types-for 'script'; trusted-types brolvent\">\n";
    out += "<meta name=\"description\"" + attr("content", texts::description()) + ">\n";
    out += "<meta name=\"theme-color\"" + attr("content", theme) + ">\n";
    out += "<title>" + html(texts::window_title()) + "</title>\n";
    out += "<link rel=\"stylesheet\" href=\"brolvent.css\">\n<link rel=\"manifest\" "
           "href=\"brolvent.webmanifest\">\n"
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
    const std::string theme = json(brolvent::page::css_colour(*window->background));
    const std::string name = json(texts::program_name());
    return "{\n  \"name\": " + name + ",\n  \"short_name\": " + name
        + ",\n  \"description\": " + json(texts::description_by_maker())
        + ",\n  \"start_url\": \"./\",\n  \"scope\": \"./\",\n  \"display\": \"standalone\",\n"
          "  \"background_color\": "
        + theme + ",\n  \"theme_color\": " + theme
        + ",\n  \"icons\": [\n    { \"src\": \"icon.svg\", \"sizes\": \"any\", \"type\": \"image/svg+xml\", "
          "\"purpose\": \"any\" },\n"
          // For the launchers that take only bitmaps: drawn from icon.svg at build time.
          "    { \"src\": \"icon-192.png\", \"sizes\": \"192x192\", \"type\": \"image/png\", \"purpose\": \"any\" },\n"
          "    { \"src\": \"icon-512.png\", \"sizes\": \"512x512\", \"type\": \"image/png\", \"purpose\": \"any\" }\n"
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
    if (argc != 3) {
        std::fputs("usage: page_html <index.html> <brolvent.webmanifest>\n", stderr);
        return 2;
    }
    return write_file(argv[1], page()) && write_file(argv[2], manifest()) ? 0 : 1;
}

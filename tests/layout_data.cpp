// Writes what the test scripts look for on the screen, from the windows' tables: each window's
// title and client size, and every control's box in logical pixels of the window's client area
// (a contained control's place added to its container's), its fixed text as shown and its colours;
// and each lens type's selector, banner and colours once chosen. The scripts read it with jq
// (tests/lib/steps.sh).
//
// Usage: layout_data <layout.json>
#include "design/layout.h"
#include "design/texts.h"
#include "model/tables.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace {

namespace layout = brolvent::layout;
namespace texts = brolvent::texts;
using layout::Place;
using layout::px;

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// As ImageMagick names a colour, which the scripts hand to it.
std::string colour(const brolvent::Colour& c)
{
    return quoted(
        "rgb(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) + ")");
}

// The container a control of the calculator window is placed in, or "" for the window itself;
// the windows build these the same way (ui/frm_main.cpp).
std::string_view main_container(std::string_view name)
{
    if (name == "Label3")
        return "Picture1";
    if (name.starts_with("Label5(") || name.starts_with("Label7(") || name.starts_with("lblReading")
        || name == "lblShift")
        return "frameResults";
    if (name == "Image1" || name.starts_with("imgAD("))
        return "picAD";
    return "";
}

// On the splash every control but its frame lies in the frame (ui/frm_splash.cpp).
std::string_view splash_container(std::string_view name)
{
    return name == "Frame1" ? "" : "Frame1";
}

// A control's caption in a texts table, as it shows; empty for none.
std::string caption_in(std::span<const texts::ControlText> table, std::string_view name)
{
    const texts::ControlText* text = texts::find_text(table, name);
    return text != nullptr ? texts::shown_caption(text->caption) : std::string();
}

// The fixed text a control shows, as it shows it; empty for none.
std::string main_text(std::string_view name)
{
    for (const brolvent::LensType& type : brolvent::lens_types()) {
        if (type.selector == name)
            return std::string(type.caption);
    }
    for (int i = 0; i < brolvent::range_count; ++i) {
        if (name == "Command1(" + std::to_string(i) + ")")
            return std::string(brolvent::range_captions[static_cast<std::size_t>(i)]);
    }
    if (name == "Label4(0)")
        return texts::legal_notice();
    if (name == "Label4(1)")
        return texts::phone_line();
    return caption_in(texts::main_texts, name);
}

std::string splash_text(std::string_view name)
{
    // The version and the company are set at load, over the design captions.
    if (name == "lblVersion")
        return texts::version_text();
    if (name == "lblCompany")
        return texts::company();
    return caption_in(texts::splash_texts, name);
}

struct Window {
    const char* key;
    std::string title;
    int width, height;
    std::span<const Place> places;
    std::span<const layout::Look> looks;
    std::string_view (*container)(std::string_view);
    std::string (*text)(std::string_view);
};

void write_window(std::FILE* json, const Window& window)
{
    std::fprintf(json, "  \"%s\": {\n    \"title\": %s, \"width\": %d, \"height\": %d,\n    \"controls\": {",
        window.key, quoted(window.title).c_str(), px(window.width), px(window.height));
    const char* separator = "";
    for (const Place& place : window.places) {
        int left = px(place.left);
        int top = px(place.top);
        if (const std::string_view in = window.container(place.name); !in.empty()) {
            const Place* container = layout::find_place(window.places, in);
            left += px(container->left);
            top += px(container->top);
        }
        std::fprintf(json, "%s\n      %s: {\"left\": %d, \"top\": %d, \"width\": %d, \"height\": %d",
            separator, quoted(place.name).c_str(), left, top, px(place.width), px(place.height));
        if (const std::string text = window.text(place.name); !text.empty())
            std::fprintf(json, ", \"text\": %s", quoted(text).c_str());
        if (const layout::Look* look = layout::find_look(window.looks, place.name)) {
            if (look->background)
                std::fprintf(json, ", \"background\": %s", colour(*look->background).c_str());
            if (look->text)
                std::fprintf(json, ", \"colour\": %s", colour(*look->text).c_str());
        }
        std::fputs("}", json);
        separator = ",";
    }
    std::fputs("\n    }\n  }", json);
}

void write_json(std::FILE* json)
{
    std::fputs("{\n", json);
    write_window(json,
        {"splash", texts::program_name(), layout::splash_width, layout::splash_height, layout::splash_places,
            layout::splash_looks, splash_container, splash_text});
    std::fputs(",\n", json);
    write_window(json,
        {"calculator", texts::window_title(), layout::main_width, layout::main_height, layout::main_places,
            layout::main_looks, main_container, main_text});
    std::fputs(",\n  \"lens_types\": [", json);
    const char* separator = "";
    for (const brolvent::LensType& type : brolvent::lens_types()) {
        std::fprintf(json,
            "%s\n    {\"code\": %s, \"name\": %s, \"selector\": %s, \"banner\": %s, \"chosen\": %s, \"box\": "
            "%s}",
            separator, quoted(type.code).c_str(), quoted(type.caption).c_str(), quoted(type.selector).c_str(),
            quoted(type.banner).c_str(), colour(type.selected_label).c_str(), colour(type.box).c_str());
        separator = ",";
    }
    std::fputs("\n  ]\n}\n", json);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: layout_data <layout.json>\n", stderr);
        return 2;
    }
    std::FILE* json = std::fopen(argv[1], "w");
    if (json == nullptr) {
        std::fprintf(stderr, "layout_data: cannot write %s\n", argv[1]);
        return 1;
    }
    write_json(json);
    const bool written = std::ferror(json) == 0;
    return std::fclose(json) == 0 && written ? 0 : 1;
}

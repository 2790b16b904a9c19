// Writes the layout data every display and browser test reads, from the windows' tables: each
// window's title and client size, and every control's kind, container and box in logical pixels
// relative to that container (as the tables give it), its fixed text as shown, its colours and its
// alignment; the touch layout's boxes and its smallest target; and each lens type's selector,
// banner and colours once chosen. The shell scripts read it with jq (tests/lib/steps.sh), the
// browser tests with Python and Node.
//
// Usage: layout_data <layout.json>
#include "design/controls.h"
#include "design/layout.h"
#include "design/texts.h"
#include "model/tables.h"
#include "web/markup.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace {

namespace layout = brolvent::layout;
namespace texts = brolvent::texts;
using layout::Kind;

// Builds a JSON string value by letting page::append_json write the text into an empty string;
// every key and string value in the output goes through it.
std::string quoted(std::string_view text)
{
    std::string out;
    brolvent::page::append_json(out, text);
    return out;
}

// Gives each Kind its enumerator's own spelling; a value outside the listed cases falls past the
// switch and yields an empty string.
std::string_view kind_name(Kind kind)
{
    switch (kind) {
    case Kind::frame:
        return "frame";
    case Kind::shape:
        return "shape";
    case Kind::title:
        return "title";
    case Kind::label:
        return "label";
    case Kind::caption:
        return "caption";
    case Kind::note:
        return "note";
    case Kind::footer:
        return "footer";
    case Kind::selector:
        return "selector";
    case Kind::banner:
        return "banner";
    case Kind::prompt:
        return "prompt";
    case Kind::list:
        return "list";
    case Kind::range:
        return "range";
    case Kind::button:
        return "button";
    case Kind::advert:
        return "advert";
    case Kind::picture:
        return "picture";
    case Kind::stored_picture:
        return "stored_picture";
    case Kind::results:
        return "results";
    case Kind::heading:
        return "heading";
    case Kind::subheading:
        return "subheading";
    case Kind::result:
        return "result";
    }
    return "";
}

// Both Align::left and any value the switch does not list give "left", which is why the left case
// only breaks.
std::string_view align_name(layout::Align align)
{
    switch (align) {
    case layout::Align::centre:
        return "centre";
    case layout::Align::right:
        return "right";
    case layout::Align::left:
        break;
    }
    return "left";
}

// Writes the four box members as bare JSON fields with no braces, so callers can wrap or extend
// them; a box of 10, 20, 30, 40 gives "left": 10, "top": 20, "width": 30, "height": 40.
std::string box_fields(const layout::Box& box)
{
    return "\"left\": " + std::to_string(box.left) + ", \"top\": " + std::to_string(box.top)
        + ", \"width\": " + std::to_string(box.width) + ", \"height\": " + std::to_string(box.height);
}

// One window's tables gathered so that both windows go through the same writer; controls, places
// and looks are matched to each other by control name.
struct Window {
    std::string_view name;
    std::string title;
    int width, height; // in twips
    std::span<const layout::Control> controls;
    std::span<const layout::Place> places;
    std::span<const layout::Look> looks;
};

// Writes one "name": {...} member and no trailing comma; write_json puts the commas between
// windows.
void write_window(std::FILE* json, const Window& window)
{
    std::fprintf(json, "  %s: {\n    \"title\": %s, \"width\": %d, \"height\": %d,\n    \"controls\": {",
        quoted(window.name).c_str(), quoted(window.title).c_str(), layout::px(window.width),
        layout::px(window.height));
    // Empty for the first control so that no comma leads the list, then "," before each later one,
    // since JSON allows no trailing comma.
    const char* separator = "";
    for (const layout::Control& control : window.controls) {
        std::string fields = "\"kind\": " + quoted(kind_name(control.kind));
        if (!control.container.empty())
            fields += ", \"in\": " + quoted(control.container);
        // The place is used without a check, so every control in the table must have a place of
        // the same name in the window's places.
        fields += ", " + box_fields(layout::find_place(window.places, control.name)->pixels());
        // Controls whose shown caption is empty get no "text" key at all, rather than an empty
        // one.
        if (const std::string text = texts::shown_caption(texts::caption_of(control.name)); !text.empty())
            fields += ", \"text\": " + quoted(text);
        // A control may have no look; when it has one, background, colour and align are each
        // written only when that look sets them.
        if (const layout::Look* look = layout::find_look(window.looks, control.name)) {
            if (look->background)
                fields += ", \"background\": " + quoted(brolvent::hex_colour(*look->background));
            if (look->text)
                fields += ", \"colour\": " + quoted(brolvent::hex_colour(*look->text));
            if (look->align)
                fields += ", \"align\": " + quoted(align_name(*look->align));
        }
        std::fprintf(json, "%s\n      %s: {%s}", separator, quoted(control.name).c_str(), fields.c_str());
        separator = ",";
    }
    std::fputs("\n    }\n  }", json);
}

// The touch layout of one window: its size in CSS pixels and its controls' boxes.
void write_touch_window(
    std::FILE* json, std::string_view name, int height, std::span<const layout::TouchPlace> places)
{
    // Every touch window takes the one shared touch width; only its height differs.
    std::fprintf(json, "    %s: {\n      \"width\": %d, \"height\": %d,\n      \"controls\": {",
        quoted(name).c_str(), layout::touch_width, height);
    const char* separator = "";
    for (const layout::TouchPlace& place : places) {
        std::fprintf(json, "%s\n        %s: {%s}", separator, quoted(place.name).c_str(),
            box_fields(place.pixels()).c_str());
        separator = ",";
    }
    std::fputs("\n      }\n    }", json);
}

// Writes the whole document in a fixed order: the splash window, the main window, the touch object
// with its target and both windows' boxes, then the lens types array.
void write_json(std::FILE* json)
{
    std::fputs("{\n", json);
    write_window(json,
        {"frmSplash", texts::program_name(), layout::splash_width, layout::splash_height,
            layout::splash_controls, layout::splash_places, layout::splash_looks});
    std::fputs(",\n", json);
    write_window(json,
        {"frmMain", texts::window_title(), layout::main_width, layout::main_height, layout::main_controls,
            layout::main_places, layout::main_looks});
    // The comma closes the main window's member before the touch object opens.
    std::fprintf(json, ",\n  \"touch\": {\n    \"target\": %d,\n", layout::touch_target);
    write_touch_window(json, "frmSplash", layout::touch_splash_height, layout::touch_splash_places);
    std::fputs(",\n", json);
    write_touch_window(json, "frmMain", layout::touch_main_height, layout::touch_main_places);
    std::fputs("\n  },\n  \"lens_types\": [", json);
    const char* separator = "";
    // Each lens type's caption is written as "name", and its selected label colour as "chosen".
    for (const brolvent::LensType& type : brolvent::lens_types()) {
        std::fprintf(json,
            "%s\n    {\"code\": %s, \"name\": %s, \"selector\": %s, \"banner\": %s, \"chosen\": %s, \"box\": "
            "%s}",
            separator, quoted(type.code).c_str(), quoted(type.caption).c_str(), quoted(type.selector).c_str(),
            quoted(type.banner).c_str(), quoted(brolvent::hex_colour(type.selected_label)).c_str(),
            quoted(brolvent::hex_colour(type.box)).c_str());
        separator = ",";
    }
    std::fputs("\n  ]\n}\n", json);
}

} // namespace

int main(int argc, char** argv)
{
    // The exit status is 2 for wrong usage, 1 when the file cannot be opened or written, and 0
    // otherwise.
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
    // The error flag is read before fclose, after which the stream can no longer be asked; fclose
    // can still fail while flushing buffered output, so both must succeed for 0.
    const bool written = std::ferror(json) == 0;
    return std::fclose(json) == 0 && written ? 0 : 1;
}

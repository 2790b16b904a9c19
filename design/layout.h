// Where every control of the two windows sits and how it looks, for the desktop windows and the
// page alike: per window, one table of places (in twips), one of fonts and colours, the
// calculator window's stacking and tab order, and which controls show with the calculator.
#pragma once

#include "model/tables.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace brolvent::layout {

// Places and sizes are in twips; the faces work in logical pixels (96 dpi: 15 twips a pixel).
constexpr int px(int twips)
{
    return twips / 15;
}

// A font's size in logical pixels, as the faces set it: points at 96 dpi, rounded half up.
constexpr int font_pixels(double points)
{
    return static_cast<int>(points * 96.0 / 72.0 + 0.5);
}

// A box in logical pixels (CSS pixels on the page).
struct Box {
    int left, top, width, height;
};

// A control's place in the windows' tables, in twips, relative to the window's client area or to
// its container (design/controls.h).
struct Place {
    std::string_view name;
    int left, top, width, height;
    constexpr Box pixels() const { return {px(left), px(top), px(width), px(height)}; }
};

// A control's place in the page's touch tables, in CSS pixels, relative as in the windows' tables.
struct TouchPlace {
    std::string_view name;
    int left, top, width, height;
    constexpr Box pixels() const { return {left, top, width, height}; }
};

// The calculator window.
inline constexpr int main_width = 9210;
inline constexpr int main_height = 8310;
inline constexpr std::array main_places = {
    Place{"Label1", 150, 45, 8925, 465},
    Place{"lblTOffice", 855, 645, 3030, 585},
    Place{"lblHO", 5070, 630, 3030, 585},
    Place{"box1", 120, 1305, 9000, 3840},
    Place{"imgt", 375, 1380, 8565, 1380},
    Place{"imgho", 405, 1395, 8325, 1395},
    Place{"Picture1", 2610, 2055, 4215, 1740},
    Place{"Label3", 540, 360, 3045, 1080},
    Place{"boxCalc", 285, 2835, 8715, 2145},
    Place{"Label2(1)", 435, 3030, 1320, 360},
    Place{"cboRSph", 1845, 2970, 1335, 405},
    Place{"Label2(2)", 3345, 3030, 1275, 285},
    Place{"cboLSph", 4860, 2970, 1335, 405},
    Place{"Label2(3)", 6585, 3075, 675, 285},
    Place{"cboAdd", 7425, 3015, 1335, 405},
    Place{"Label2(0)", 645, 3555, 8070, 450},
    Place{"Command1(0)", 585, 4185, 1140, 495},
    Place{"Command1(1)", 1995, 4185, 1140, 495},
    Place{"Command1(2)", 3405, 4185, 1140, 495},
    Place{"Command1(3)", 4815, 4185, 1140, 495},
    Place{"Command1(4)", 6225, 4170, 1140, 495},
    Place{"Command1(5)", 7635, 4185, 1140, 495},
    Place{"picAD", 90, 5355, 2580, 2100},
    Place{"Image1", 90, 210, 2400, 1710},
    Place{"imgAD(0)", 9510, 75, 2040, 1860},
    Place{"imgAD(1)", 9615, 2070, 2400, 1545},
    Place{"imgAD(2)", 9705, 3780, 2040, 1860},
    Place{"imgAD(3)", 9705, 5760, 2400, 1710},
    Place{"frameResults", 2775, 5340, 6330, 1485},
    Place{"Label5(0)", 1095, 210, 1965, 465},
    Place{"Label5(1)", 4170, 210, 1965, 465},
    Place{"Label7(0)", 285, 495, 645, 300},
    Place{"Label7(1)", 3315, 495, 645, 300},
    Place{"lblReadingR", 225, 735, 1815, 450},
    Place{"lblReadingL", 2175, 720, 1815, 450},
    Place{"lblShift", 4335, 720, 1890, 450},
    Place{"cmdClear", 2805, 6945, 2220, 540},
    Place{"cmdExit", 6900, 6960, 2220, 540},
    Place{"Label4(0)", 90, 7710, 9030, 270},
    Place{"Label4(1)", -45, 7965, 9150, 240},
};

// The splash window. lblVersion sizes itself to its text and keeps its right edge, where the
// design caption "Version" ended: only its left and top are used.
inline constexpr int splash_width = 7500;
inline constexpr int splash_height = 4200;
inline constexpr std::array splash_places = {
    Place{"Frame1", 165, 60, 7230, 4050},
    Place{"imgLogo", 345, 330, 6330, 3180},
    Place{"lblWarning", 255, 3660, 6855, 195},
    Place{"lblCopyright", -120, 3705, 1110, 255},
    Place{"lblCompany", 1095, 3705, 2070, 255},
    Place{"lblVersion", 6510, 3675, 0, 0},
};

// How a control's text lies across its box; it always starts at the box's top.
enum class Align { left, centre, right };

// A control's Arial font, colours and alignment; an unset field keeps its parent's (the
// alignment: left).
struct Look {
    std::string_view name; // as in the places table; the window itself is "frmMain" / "frmSplash"
    double points = 0; // 0: the parent's size
    bool bold = false; // bold and underline come with a size: without one the parent's font stays
    bool underline = false;
    std::optional<Colour> background = std::nullopt;
    std::optional<Colour> text
        = std::nullopt; // a list's edit text and drop-down; any other control's own text
    std::optional<Align> align = std::nullopt;
};

inline constexpr Colour black{0, 0, 0};
inline constexpr Colour white{255, 255, 255};
inline constexpr Colour window_grey{240, 240, 240};
inline constexpr Colour prompt_yellow{255, 255, 0};
inline constexpr Colour list_blue{0, 0, 255};
inline constexpr Colour result_blue{0, 0, 255};
inline constexpr Colour footer_blue{0, 0, 192};

// The calculator window. The selectors' colours belong to the lens types (model/tables.h).
inline constexpr std::array main_looks = {
    Look{.name = "frmMain", .points = 9, .background = window_grey, .text = black},
    Look{.name = "Label1", .points = 18, .underline = true, .align = Align::centre},
    Look{.name = "lblTOffice", .points = 18, .bold = true, .align = Align::centre},
    Look{.name = "lblHO", .points = 18, .bold = true, .align = Align::centre},
    Look{.name = "Picture1", .background = prompt_yellow, .text = black},
    Look{.name = "Label3", .points = 18, .bold = true, .align = Align::centre},
    Look{.name = "Label2(1)", .align = Align::right},
    Look{.name = "Label2(2)", .align = Align::right},
    Look{.name = "Label2(3)", .align = Align::right},
    Look{.name = "cboRSph", .points = 12, .bold = true, .text = list_blue},
    Look{.name = "cboLSph", .points = 12, .bold = true, .text = list_blue},
    Look{.name = "cboAdd", .points = 12, .bold = true, .text = list_blue},
    Look{.name = "Command1(0)", .points = 12, .bold = true},
    Look{.name = "Command1(1)", .points = 12, .bold = true},
    Look{.name = "Command1(2)", .points = 12, .bold = true},
    Look{.name = "Command1(3)", .points = 12, .bold = true},
    Look{.name = "Command1(4)", .points = 12, .bold = true},
    Look{.name = "Command1(5)", .points = 12, .bold = true},
    Look{.name = "frameResults", .background = window_grey, .text = black},
    Look{.name = "Label5(0)", .points = 11.25, .align = Align::centre},
    Look{.name = "Label5(1)", .points = 11.25, .align = Align::centre},
    Look{.name = "Label7(1)", .align = Align::right},
    Look{.name = "lblReadingR",
        .points = 15.75,
        .bold = true,
        .background = result_blue,
        .text = white,
        .align = Align::centre},
    Look{.name = "lblReadingL",
        .points = 15.75,
        .bold = true,
        .background = result_blue,
        .text = white,
        .align = Align::centre},
    Look{.name = "lblShift",
        .points = 15.75,
        .bold = true,
        .background = result_blue,
        .text = white,
        .align = Align::centre},
    Look{.name = "Label4(0)", .background = window_grey, .text = footer_blue, .align = Align::centre},
    Look{.name = "Label4(1)", .background = window_grey, .text = footer_blue, .align = Align::centre},
};

// The calculator window's stacking, bottom to top: each later control is drawn over the
// earlier ones where they overlap (the prompt covers a caption until a lens type is chosen).
// The stored advertisement pictures lie beyond the window's edge and are not stacked.
inline constexpr std::array<std::string_view, 27> main_stacking = {"boxCalc", "Label1", "lblTOffice", "lblHO",
    "box1", "imgt", "imgho", "Label2(1)", "Label2(2)", "Label2(3)", "Label2(0)", "Label4(0)", "Label4(1)",
    "Picture1", "cboRSph", "cboLSph", "cboAdd", "Command1(0)", "Command1(1)", "Command1(2)", "Command1(3)",
    "Command1(4)", "Command1(5)", "picAD", "frameResults", "cmdClear", "cmdExit"};

// The calculator window's tab order; Tab goes round from the last back to the first. The
// selectors take no focus: their keys choose them.
inline constexpr std::array<std::string_view, 13> main_tab_order
    = {"cmdExit", "picAD", "Command1(0)", "Command1(1)", "Command1(2)", "Command1(3)", "Command1(4)",
        "Command1(5)", "cboAdd", "Picture1", "cboRSph", "cboLSph", "cmdClear"};

// What the first lens-type choice reveals, in the order it shows them; the prompt (Picture1)
// hides after them, so that with the focus it hands it on to the next control shown.
inline constexpr std::array<std::string_view, 15> main_calculator_controls = {"boxCalc", "Label2(1)",
    "Label2(2)", "Label2(3)", "Label2(0)", "cboAdd", "cboLSph", "cboRSph", "Command1(0)", "Command1(1)",
    "Command1(2)", "Command1(3)", "Command1(4)", "Command1(5)", "frameResults"};

// The splash's controls whose click starts the program; the version and the copyright take their
// own clicks, and the margin around the frame is not the frame.
inline constexpr std::array<std::string_view, 4> splash_click_targets
    = {"Frame1", "lblWarning", "lblCompany", "imgLogo"};

// The splash window.
inline constexpr std::array splash_looks = {
    Look{.name = "frmSplash", .background = white},
    Look{.name = "lblWarning", .points = 8.25, .align = Align::centre},
    Look{.name = "lblCopyright", .points = 8.25, .align = Align::right},
    Look{.name = "lblCompany", .points = 8.25},
    Look{.name = "lblVersion", .points = 9.75, .align = Align::right},
};

// The page's touch layout, for touch screens and for screens narrower than the calculator window:
// the same controls in one column as narrow as the smallest phone, each tappable control at least
// touch_target pixels square (a list two pixels taller, for its arrow sits within its border), the
// lists' text at 16 px and no text under 12 px. The stacking and tab order stay the window's.
inline constexpr int touch_target = 44;
inline constexpr int touch_width = 320;
inline constexpr int touch_main_height = 876;
inline constexpr std::array touch_main_places = {
    TouchPlace{"Label1", 8, 8, 304, 30},
    TouchPlace{"lblTOffice", 8, 46, 148, 48},
    TouchPlace{"lblHO", 164, 46, 148, 48},
    TouchPlace{"box1", 4, 102, 312, 384},
    TouchPlace{"imgt", 12, 110, 296, 48},
    TouchPlace{"imgho", 12, 110, 296, 48},
    TouchPlace{"Picture1", 20, 172, 280, 88},
    TouchPlace{"Label3", 8, 8, 264, 72},
    TouchPlace{"boxCalc", 8, 166, 304, 312},
    TouchPlace{"Label2(1)", 16, 186, 116, 20},
    TouchPlace{"cboRSph", 140, 173, 164, 46},
    TouchPlace{"Label2(2)", 16, 238, 116, 20},
    TouchPlace{"cboLSph", 140, 225, 164, 46},
    TouchPlace{"Label2(3)", 16, 290, 116, 20},
    TouchPlace{"cboAdd", 140, 277, 164, 46},
    TouchPlace{"Label2(0)", 16, 330, 288, 34},
    TouchPlace{"Command1(0)", 16, 370, 92, 44},
    TouchPlace{"Command1(1)", 114, 370, 92, 44},
    TouchPlace{"Command1(2)", 212, 370, 92, 44},
    TouchPlace{"Command1(3)", 16, 422, 92, 44},
    TouchPlace{"Command1(4)", 114, 422, 92, 44},
    TouchPlace{"Command1(5)", 212, 422, 92, 44},
    TouchPlace{"frameResults", 8, 494, 304, 108},
    TouchPlace{"Label5(0)", 8, 22, 188, 18},
    TouchPlace{"Label5(1)", 204, 22, 92, 18},
    TouchPlace{"Label7(0)", 8, 42, 90, 16},
    TouchPlace{"Label7(1)", 106, 42, 90, 16},
    TouchPlace{"lblReadingR", 8, 60, 90, 38},
    TouchPlace{"lblReadingL", 106, 60, 90, 38},
    TouchPlace{"lblShift", 204, 60, 92, 38},
    TouchPlace{"cmdClear", 8, 612, 148, 44},
    TouchPlace{"cmdExit", 164, 612, 148, 44},
    TouchPlace{"picAD", 74, 668, 172, 140},
    TouchPlace{"Label4(0)", 8, 818, 304, 32},
    TouchPlace{"Label4(1)", 8, 852, 304, 16},
};

inline constexpr int touch_splash_height = 300;
inline constexpr std::array touch_splash_places = {
    TouchPlace{"Frame1", 8, 8, 304, 284},
    TouchPlace{"imgLogo", 8, 12, 288, 145},
    TouchPlace{"lblWarning", 8, 168, 288, 18},
    TouchPlace{"lblCopyright", 8, 200, 288, 18},
    TouchPlace{"lblCompany", 8, 222, 288, 18},
    TouchPlace{"lblVersion", 8, 250, 288, 18},
};

// The touch layout's fonts, where the window's are too small for a finger's screen.
inline constexpr std::array touch_looks = {
    Look{.name = "frmMain", .points = 10.5},
    Look{.name = "Label1", .points = 18, .underline = true},
    Look{.name = "lblTOffice", .points = 12, .bold = true},
    Look{.name = "lblHO", .points = 12, .bold = true},
    Look{.name = "Label3", .points = 15, .bold = true},
    Look{.name = "Label2(0)", .points = 9},
    Look{.name = "cmdClear", .points = 12},
    Look{.name = "cmdExit", .points = 12},
    Look{.name = "Label4(0)", .points = 9},
    Look{.name = "Label4(1)", .points = 9},
    Look{.name = "frmSplash", .points = 9},
    Look{.name = "lblWarning", .points = 9},
    Look{.name = "lblCopyright", .points = 9, .align = Align::left},
    Look{.name = "lblCompany", .points = 9},
    Look{.name = "lblVersion", .points = 10.5},
};

// The entry called `name` in a table of places, looks or controls, or nullptr when it has none.
template <typename T> constexpr const T* find_named(std::span<const T> table, std::string_view name)
{
    for (const T& entry : table) {
        if (entry.name == name)
            return &entry;
    }
    return nullptr;
}

// The place called `name` in a window's or a touch table, or nullptr when the table has none.
constexpr const Place* find_place(std::span<const Place> places, std::string_view name)
{
    return find_named(places, name);
}
constexpr const TouchPlace* find_place(std::span<const TouchPlace> places, std::string_view name)
{
    return find_named(places, name);
}

// The look called `name` in `looks`, or nullptr when the control keeps its parent's.
constexpr const Look* find_look(std::span<const Look> looks, std::string_view name)
{
    return find_named(looks, name);
}

} // namespace brolvent::layout

// What every control of the two windows is: its kind, the control that holds it and which lens
// type, list, range or picture it stands for. Each face builds a control by its kind, inside its
// container; the generators and the tests read the same tables.
#pragma once

#include "design/layout.h"

#include <array>
#include <span>
#include <string_view>

namespace brolvent::layout {

// What a control is, and so what each face builds for it.
enum class Kind {
    frame, // a sunken frame that holds the splash's texts and logo
    shape, // a rectangle with an outline, filled once a lens type is chosen
    title, // the window's own heading
    label, // a fixed text
    caption, // a list's caption: it names the list of its index
    note, // a text that tells the user something: the instructions
    footer, // a line of the maker's data at the window's foot; its tool tip, the maker's web address
    selector, // a lens-type choice (index: the lens type)
    banner, // a lens type's fitting rules as a picture (index: the lens type)
    prompt, // the focusable panel that asks for a lens type, its text inside it
    list, // an editable drop-down list (index: the Calculator's list, list_ids)
    range, // a range button (index: the range)
    button, // a push button with an access key in its caption
    advert, // the advertisement panel: a link to the maker's software page
    picture, // a picture: the splash's logo, the advertisement shown
    stored_picture, // an advertisement picture kept beyond the window's edge (index: the picture)
    results, // the titled group that holds the results
    heading, // a heading over the results' columns
    subheading, // a heading over one eye's result
    result, // one result's value
};

// The kinds whose captions, accessible names and descriptions are rows of the texts tables; the
// others take theirs from the lens types, the ranges or the pictures, or (the splash's frame) say
// nothing.
constexpr bool has_texts_row(Kind kind)
{
    return kind != Kind::selector && kind != Kind::banner && kind != Kind::range
        && kind != Kind::stored_picture && kind != Kind::frame;
}

struct Control {
    std::string_view name; // as in the places table
    Kind kind;
    std::string_view container = {}; // the control it lies in; empty for the window itself
    int index = -1; // which lens type, list, range or picture it stands for (see Kind)
};

// The calculator window, in the places table's order (a container before what it holds, which
// lie in reading order).
inline constexpr std::array main_controls = {
    Control{"Label1", Kind::title},
    Control{"lblTOffice", Kind::selector, {}, 0},
    Control{"lblHO", Kind::selector, {}, 1},
    Control{"box1", Kind::shape},
    Control{"imgt", Kind::banner, {}, 0},
    Control{"imgho", Kind::banner, {}, 1},
    Control{"Picture1", Kind::prompt},
    Control{"Label3", Kind::label, "Picture1"},
    Control{"boxCalc", Kind::shape},
    Control{"Label2(1)", Kind::caption, {}, 0},
    Control{"cboRSph", Kind::list, {}, 0},
    Control{"Label2(2)", Kind::caption, {}, 1},
    Control{"cboLSph", Kind::list, {}, 1},
    Control{"Label2(3)", Kind::caption, {}, 2},
    Control{"cboAdd", Kind::list, {}, 2},
    Control{"Label2(0)", Kind::note},
    Control{"Command1(0)", Kind::range, {}, 0},
    Control{"Command1(1)", Kind::range, {}, 1},
    Control{"Command1(2)", Kind::range, {}, 2},
    Control{"Command1(3)", Kind::range, {}, 3},
    Control{"Command1(4)", Kind::range, {}, 4},
    Control{"Command1(5)", Kind::range, {}, 5},
    Control{"picAD", Kind::advert},
    Control{"Image1", Kind::picture, "picAD"},
    // Beyond the window's right edge, never seen: they only hold the pictures and their sizes.
    Control{"imgAD(0)", Kind::stored_picture, {}, 0},
    Control{"imgAD(1)", Kind::stored_picture, {}, 1},
    Control{"imgAD(2)", Kind::stored_picture, {}, 2},
    Control{"imgAD(3)", Kind::stored_picture, {}, 3},
    Control{"frameResults", Kind::results},
    Control{"Label5(0)", Kind::heading, "frameResults"},
    Control{"Label5(1)", Kind::heading, "frameResults"},
    Control{"Label7(0)", Kind::subheading, "frameResults"},
    Control{"Label7(1)", Kind::subheading, "frameResults"},
    Control{"lblReadingR", Kind::result, "frameResults"},
    Control{"lblReadingL", Kind::result, "frameResults"},
    Control{"lblShift", Kind::result, "frameResults"},
    Control{"cmdClear", Kind::button},
    Control{"cmdExit", Kind::button},
    Control{"Label4(0)", Kind::footer},
    Control{"Label4(1)", Kind::footer},
};

// The splash window: everything but its frame lies in the frame.
inline constexpr std::array splash_controls = {
    Control{"Frame1", Kind::frame},
    Control{"imgLogo", Kind::picture, "Frame1"},
    Control{"lblWarning", Kind::label, "Frame1"},
    Control{"lblCopyright", Kind::label, "Frame1"},
    Control{"lblCompany", Kind::label, "Frame1"},
    Control{"lblVersion", Kind::label, "Frame1"},
};

// The control called `name` in `controls`, or nullptr when the table has none.
constexpr const Control* find_control(std::span<const Control> controls, std::string_view name)
{
    return find_named(controls, name);
}

// The control of `kind` that stands for `index` (the list a caption names), or nullptr.
constexpr const Control* find_control(std::span<const Control> controls, Kind kind, int index)
{
    for (const Control& control : controls) {
        if (control.kind == kind && control.index == index)
            return &control;
    }
    return nullptr;
}

} // namespace brolvent::layout

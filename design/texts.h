// What the two windows say, for the desktop windows and the page alike: captions, accessible
// names, descriptions and tool tips, and the texts made from the maker's data and the results.
#pragma once

#include "model/catalogue.h"
#include "model/range.h"
#include "model/tables.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace brolvent::texts {

// The maker's data, from the version information.
std::string company();
std::string web_address(); // host only, as shown in captions and tool tips
std::string software_page(); // the page the advertisement panel opens
std::string legal_notice(); // the footer's notice with the maker's name and web address
std::string phone_line();
std::string build_text(); // " Build  20 Mar 2017", as the caption and the splash show it
std::string version_text(); // "Version 2.0 Build  20 Mar 2017", the splash's version
std::string window_title(); // the calculator window's caption
std::string program_name(); // "Brolvent", the splash window's caption
// What the program is for, in a line: the package's and the page's description, whose English is
// the build's (brolvent/version.h; a test holds the two alike).
inline constexpr std::string_view description_source
    = N_("Shift and reading-power calculator for office spectacle lenses");
std::string description();
// The description with the maker: "... spectacle lenses, by Quillmark Optical Ltd", as an
// installed page names itself.
std::string description_by_maker();

// What one control says, in English: the source texts of the catalogue, which the views show
// through tr() in the language in use. The caption is its visible text, with "&" before the
// letter of its access key; the accessible name is what assistive tools give it. An empty field
// is not set.
struct ControlText {
    std::string_view name; // as in the places table; a window by its own name
    std::string_view caption = {};
    std::string_view accessible = {};
    std::string_view description = {};
    // The maker's data a control shows in place of its caption, made at run time (a caption
    // then is only what the control is sized by).
    std::string (*shows)() = nullptr;
};

// The calculator window's fixed texts. The selectors, banners and range buttons take theirs
// from the lens types and the ranges (below); the footer and the caption from the maker's data.
inline constexpr std::array main_texts = {
    ControlText{.name = "frmMain", .accessible = N_("Brolvent calculator")},
    ControlText{.name = "boxCalc", .accessible = N_("Calculator area")},
    ControlText{.name = "Label1", .caption = N_("BROLVENT"), .accessible = N_("Brolvent")},
    ControlText{.name = "box1", .accessible = N_("Calculator frame")},
    // The lists' names begin with the captions beside them, so that a user who says or sees
    // "RE Dist SPH" finds the list by that name; the words follow for those who hear it.
    ControlText{.name = "Label2(1)",
        .caption = N_("RE Dist SPH:"),
        .accessible = N_("RE Dist SPH (right eye distance sphere)")},
    ControlText{.name = "Label2(2)",
        .caption = N_("LE Dist SPH:"),
        .accessible = N_("LE Dist SPH (left eye distance sphere)")},
    ControlText{.name = "Label2(3)", .caption = N_("ADD:"), .accessible = N_("ADD (reading addition)")},
    ControlText{.name = "Label2(0)",
        .caption = N_("Click the Range required for the Patient to obtain shift needed for that Range."),
        .accessible = N_("Instructions")},
    ControlText{.name = "Label4(0)", .accessible = N_("Legal notice"), .shows = legal_notice},
    ControlText{.name = "Label4(1)", .accessible = N_("Telephone"), .shows = phone_line},
    ControlText{.name = "Picture1", .accessible = N_("Please choose a lens type above.")},
    ControlText{
        .name = "Label3", .caption = N_("Please choose a lens type above."), .accessible = N_("Prompt")},
    ControlText{.name = "cboRSph", .accessible = N_("RE Dist SPH (right eye distance sphere)")},
    ControlText{.name = "cboLSph", .accessible = N_("LE Dist SPH (left eye distance sphere)")},
    ControlText{.name = "cboAdd", .accessible = N_("ADD (reading addition)")},
    ControlText{.name = "picAD",
        .accessible = N_("Advertisements"),
        .description = N_("Opens the maker's software page; press Enter or Space while it has the focus")},
    ControlText{.name = "Image1", .accessible = N_("Advertisement: open the maker's software page")},
    ControlText{.name = "frameResults", .caption = N_("RESULTS"), .accessible = N_("Results")},
    ControlText{.name = "Label5(0)", .caption = N_("Reading "), .accessible = N_("Reading")},
    ControlText{.name = "Label5(1)", .caption = N_("Shift"), .accessible = N_("Shift")},
    ControlText{.name = "Label7(0)", .caption = N_("RE"), .accessible = N_("Right eye")},
    ControlText{.name = "Label7(1)", .caption = N_("LE"), .accessible = N_("Left eye")},
    ControlText{.name = "lblReadingR", .accessible = N_("Right eye reading")},
    ControlText{.name = "lblReadingL", .accessible = N_("Left eye reading")},
    ControlText{.name = "lblShift", .accessible = N_("Shift")},
    ControlText{.name = "cmdClear", .caption = N_("&Clear"), .accessible = N_("Clear results")},
    ControlText{.name = "cmdExit", .caption = N_("E&xit"), .accessible = N_("Exit")},
};

// The splash window's texts; the company and the version come from the maker's data.
inline constexpr std::array splash_texts = {
    ControlText{.name = "frmSplash", .caption = N_("Brolvent"), .accessible = N_("Brolvent")},
    ControlText{.name = "imgLogo", .accessible = N_("Brolvent")},
    ControlText{.name = "lblWarning", .caption = N_("Click to start")},
    ControlText{.name = "lblCopyright", .caption = N_("Copyright")},
    ControlText{.name = "lblCompany", .shows = company},
    // The design caption, replaced by the version at load: it sets where the version ends.
    ControlText{.name = "lblVersion", .caption = N_("Version"), .shows = version_text},
};

// What only the page says, where the desktop window has no control of its own: the lists'
// drop-down buttons (a desktop list's arrow is part of the list) and the group that holds the
// lens-type selectors as one set of radio buttons.
inline constexpr std::array page_texts = {
    ControlText{.name = "cboRSph-drop", .accessible = N_("Show the right eye spheres")},
    ControlText{.name = "cboLSph-drop", .accessible = N_("Show the left eye spheres")},
    ControlText{.name = "cboAdd-drop", .accessible = N_("Show the reading additions")},
    ControlText{.name = "lensTypes", .accessible = N_("Lens type")},
};

// The text of the control `name` in `table`, or nullptr where the table has none (a frame or
// a picture may have none). A view stops where a control it builds needs a text the table
// lacks: the windows as they open, the page's generator at build time.
const ControlText* find_text(std::span<const ControlText> table, std::string_view name);

// What the control `name` of either window shows, with "&" before its access key: the lens
// type's, the range's or the maker's text it stands for, else its caption; empty for none.
std::string caption_of(std::string_view name);

// The range buttons' description while they show no result.
inline constexpr std::string_view range_description = N_("Shows the shift and both readings for this range");

// The keys that choose the lens types, in lens-type order: Alt and the letter.
inline constexpr std::array<char, 2> selector_keys = {'T', 'H'};

// "Alt+T": a key as the window's tool tips and descriptions name it.
std::string key_name(char letter);
// A key such as copy_order_key as the language's keyboards name it ("Strg+C" in German); the
// constant itself is what the toolkits and the page's key attributes read.
std::string shown_key(std::string_view key);
// The letter after "&" in a caption, upper case; 0 when the caption has no access key.
char access_key(std::string_view caption);
// The caption as it shows, without its "&".
std::string shown_caption(std::string_view caption);
// An action's name, its caption as shown without the ellipsis that says it opens a dialog: a
// tool tip or a list of keys names the action, not the dialog.
std::string action_name(std::string_view caption);
// "Clear results (Alt+C)": a control with an access key names it in its tool tip.
std::string access_key_tip(std::string_view accessible, char letter);

// The lens-type selectors and banners.
std::string selector_tip(const LensType& type, char key); // "Choose Tarnwick Office (Alt+T)"
std::string selector_description(char key); // "Choose this lens type (Alt+T)"
std::string banner_name(const LensType& type); // "Fitting rules for Tarnwick Office"
// The lines of the banner's picture, as its artwork sets them; "{mm}" is the lens type's
// minimum height or depth ("16 mm", in bold).
inline constexpr std::array<std::string_view, 4> banner_lines = {
    N_("Mark up the distance pupil centre to obtain the mono distance PD and the fitting height."),
    N_("Minimum fitting height for the full reading area to work: {mm}"),
    N_("Minimum frame depth for the full shift to work: {mm}"),
    N_("Only the reading prescription can be verified in the reading area."),
};
// What the banner's picture says, its millimetres from the lens type: its text alternative.
std::string banner_description(const LensType& type);
// The line under the program's name in the splash logo, as its artwork sets it (logo.svg).
inline constexpr std::string_view logo_tagline = N_("Office lens shift & reading power calculator");
// The accessible name of stored advertisement picture `{number}` (0 to 3), never shown itself.
inline constexpr std::string_view ad_picture_name = N_("Advertisement picture {number}");
// The prompt's description: which keys choose which lens type.
std::string prompt_description();

// "Range 4.00 m", the accessible name of range button `index`.
std::string range_name(int index);
// The results in words, for the pressed range button and the page's announcement:
// "shift -0.75, right eye reading +1.00, left eye reading no ..." .
std::string result_summary(const RangeResult& result);

// Handing the order on: the actions' captions and keys, as the desktop menu and the page's
// controls give them, the results' tool tip that names the keys, and what is announced.
inline constexpr std::string_view copy_order_caption = N_("Copy order");
inline constexpr std::string_view print_slip_caption = N_("Print order slip\u2026");
inline constexpr std::string_view copy_order_key = N_("Ctrl+C");
inline constexpr std::string_view print_slip_key = N_("Ctrl+P");
inline constexpr std::string_view order_copied = N_("Order copied");
// What the page says when the browser refuses it the clipboard.
inline constexpr std::string_view order_not_copied
    = N_("The browser did not allow copying: select the results and copy them by hand");
// "Copy order (Ctrl+C), Print order slip (Ctrl+P)": the results' tool tip.
std::string order_keys_tip();
// The page's visible list of the window's keys, outside the window, for those who cannot hover
// for a tool tip: "Keys: Alt+T Tarnwick Office, ..., Ctrl+P Print order slip.", and its name.
inline constexpr std::string_view keys_hint_name = N_("Keys");
std::string keys_hint();

// What the page says, shown and announced, when the calculator cannot start in the browser: its
// script or module did not arrive whole (missing, or sent as another kind of file), or the
// browser runs no WebAssembly.
inline constexpr std::string_view cannot_start
    = N_("The calculator cannot start: this browser could not load or run its files. Reload the page. "
         "If this message stays, use an up-to-date browser, or tell whoever runs this site.");

} // namespace brolvent::texts

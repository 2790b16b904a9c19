// What the two windows say, composed from the lens types, the ranges and the maker's data.
#include "design/texts.h"
#include "design/controls.h"
#include "model/order.h"

#include <brolvent/version.h>

#include <cctype>

namespace brolvent::texts {

namespace {

// "2.0"
std::string version_number()
{
    // Only the major and minor numbers, joined with a dot: 2 and 0 give "2.0".
    return std::to_string(version::major) + "." + std::to_string(version::minor);
}

} // namespace

const ControlText* find_text(std::span<const ControlText> table, std::string_view name)
{
    // A linear search that returns the first entry with that name.
    for (const ControlText& text : table) {
        if (text.name == name)
            return &text;
    }
    return nullptr;
}

std::string caption_of(std::string_view name)
{
    using layout::Kind;
    // The control tables are searched first, the main window before the splash, so a selector or
    // range button takes its text from the lens types or ranges even where a texts table also
    // names it.
    const layout::Control* control = layout::find_control(layout::main_controls, name);
    if (control == nullptr)
        control = layout::find_control(layout::splash_controls, name);
    if (control != nullptr && control->kind == Kind::selector)
        return std::string(lens_types()[static_cast<std::size_t>(control->index)].caption);
    if (control != nullptr && control->kind == Kind::range)
        return range_caption(control->index);
    // Then the fixed texts, main window first; a name found in neither table gives an empty
    // string.
    const ControlText* text = find_text(main_texts, name);
    if (text == nullptr)
        text = find_text(splash_texts, name);
    if (text == nullptr)
        return {};
    // A run-time text from the maker's data wins over the caption and is not passed through tr
    // here; the caption is translated.
    return text->shows != nullptr ? text->shows() : std::string(tr(text->caption));
}

std::string key_name(char letter)
{
    return std::string("Alt+") + letter;
}

char access_key(std::string_view caption)
{
    // Only the first "&" counts: "E&xit" gives 'X'; a caption ending in "&" or without one gives
    // 0.
    const std::size_t at = caption.find('&');
    if (at == std::string_view::npos || at + 1 >= caption.size())
        return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[at + 1])));
}

std::string shown_caption(std::string_view caption)
{
    std::string shown(caption);
    if (const std::size_t at = shown.find('&'); at != std::string::npos)
        shown.erase(at, 1);
    return shown;
}

std::string action_name(std::string_view caption)
{
    std::string name = shown_caption(caption);
    // The ellipsis is one character of three UTF-8 bytes, so size() removes all three: "Print
    // order slip…" becomes "Print order slip".
    const std::string_view ellipsis = "\u2026";
    if (name.ends_with(ellipsis))
        name.erase(name.size() - ellipsis.size());
    return name;
}

std::string access_key_tip(std::string_view accessible, char letter)
{
    // The accessible name is translated, then the key appended: "Clear results (Alt+C)".
    return std::string(tr(accessible)) + " (" + key_name(letter) + ")";
}

std::string shown_key(std::string_view key)
{
    return std::string(tr(key));
}

std::string selector_tip(const LensType& type, char key)
{
    return fill(tr("Choose {type} ({key})"), {{"type", type.caption}, {"key", key_name(key)}});
}

std::string selector_description(char key)
{
    return fill(tr("Choose this lens type ({key})"), {{"key", key_name(key)}});
}

std::string order_keys_tip()
{
    return action_name(tr(copy_order_caption)) + " (" + shown_key(copy_order_key) + "), "
        + action_name(tr(print_slip_caption)) + " (" + shown_key(print_slip_key) + ")";
}

std::string keys_hint()
{
    const auto& types = lens_types();
    std::string hint = printed_label(tr(keys_hint_name));
    // Stops at the shorter of the two tables, so each key stays paired with the lens type at its
    // own index.
    for (std::size_t i = 0; i < selector_keys.size() && i < types.size(); ++i)
        hint += " " + key_name(selector_keys[i]) + " " + std::string(types[i].caption) + ",";
    for (const layout::Control& control : layout::main_controls) {
        if (control.kind != layout::Kind::button)
            continue;
        const ControlText* text = find_text(main_texts, control.name);
        // Every button in main_controls needs a main_texts entry with a caption; the letter comes
        // from the translated caption, so a translation that moves its "&" changes the key listed.
        hint += " " + key_name(access_key(tr(text->caption))) + " " + std::string(tr(text->accessible)) + ",";
    }
    return hint + " " + shown_key(copy_order_key) + " " + action_name(tr(copy_order_caption)) + ", "
        + shown_key(print_slip_key) + " " + action_name(tr(print_slip_caption)) + ".";
}

std::string banner_name(const LensType& type)
{
    return fitting_rules_heading(type);
}

std::string banner_description(const LensType& type)
{
    // The banner's lines, as its picture shows them, read as one text.
    const std::string height = std::to_string(type.min_fitting_height_mm) + " mm";
    const std::string depth = std::to_string(type.min_frame_depth_mm) + " mm";
    return std::string(tr(banner_lines[0])) + " " + fill(tr(banner_lines[1]), {{"mm", height}}) + ". "
        + fill(tr(banner_lines[2]), {{"mm", depth}}) + ". " + std::string(tr(banner_lines[3]));
}

std::string prompt_description()
{
    const auto& types = lens_types();
    // Uses the first two selector keys and the first two lens types, so at least two lens types
    // must exist.
    return fill(tr("Press {key1} for {type1} or {key2} for {type2}."),
        {{"key1", key_name(selector_keys[0])}, {"type1", types[0].caption},
            {"key2", key_name(selector_keys[1])}, {"type2", types[1].caption}});
}

std::string range_name(int index)
{
    // An index outside 0 to range_count - 1 gives an empty name rather than reading the ranges.
    if (index < 0 || index >= range_count)
        return {};
    return fill(tr("Range {range}"), {{"range", range_caption(index)}});
}

std::string result_summary(const RangeResult& result)
{
    // Each part in its own words, "no shift" or "shift -0.75", so that each language has its own.
    const auto part = [](std::string_view some, std::string_view none, const std::string& value) {
        // An empty value takes the "none" wording: a shift of "" gives "no shift", "-0.75" gives
        // "shift -0.75".
        return value.empty() ? std::string(tr(none)) : fill(tr(some), {{"value", value}});
    };
    return part(N_("shift {value}"), N_("no shift"), result.shift) + ", "
        + part(N_("right eye reading {value}"), N_("no right eye reading"), result.reading_r) + ", "
        + part(N_("left eye reading {value}"), N_("no left eye reading"), result.reading_l);
}

std::string company()
{
    return version::company;
}

std::string web_address()
{
    return version::maker_web;
}

std::string software_page()
{
    return "https://" + web_address() + "/software";
}

std::string legal_notice()
{
    return fill(tr("Copyright \u00a9 {year} {company}. All rights reserved.   {web}"),
        {{"year", version::copyright_year}, {"company", company()}, {"web", web_address()}});
}

std::string phone_line()
{
    return version::maker_phone;
}

std::string build_text()
{
    // The template starts with a space so that it can follow the version number directly: "Version
    // 2.0" then " Build  ...".
    return fill(tr(" Build  {date}"), {{"date", version::build_date}});
}

std::string version_text()
{
    return fill(tr("Version {version}{build}"), {{"version", version_number()}, {"build", build_text()}});
}

std::string window_title()
{
    return fill(tr("Brolvent  V{version}{build}   By {company}   {web}"),
        {{"version", version_number()}, {"build", build_text()}, {"company", company()},
            {"web", web_address()}});
}

std::string program_name()
{
    // Reads the splash window's own caption, so the program's name is the one splash_texts gives
    // frmSplash, translated.
    return std::string(tr(find_text(splash_texts, "frmSplash")->caption));
}

std::string description()
{
    return std::string(tr(description_source));
}

std::string description_by_maker()
{
    return fill(tr("{description}, by {company}"), {{"description", description()}, {"company", company()}});
}

} // namespace brolvent::texts

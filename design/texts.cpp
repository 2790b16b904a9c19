// What the two windows say, composed from the lens types, the ranges and the maker's data.
#include "design/texts.h"
#include "design/controls.h"
#include "model/order.h"

#include <brolvent/version.h>

#include <cctype>

namespace brolvent::texts {

const ControlText* find_text(std::span<const ControlText> table, std::string_view name)
{
    for (const ControlText& text : table) {
        if (text.name == name)
            return &text;
    }
    return nullptr;
}

std::string caption_of(std::string_view name)
{
    using layout::Kind;
    const layout::Control* control = layout::find_control(layout::main_controls, name);
    if (control == nullptr)
        control = layout::find_control(layout::splash_controls, name);
    if (control != nullptr && control->kind == Kind::selector)
        return std::string(lens_types()[static_cast<std::size_t>(control->index)].caption);
    if (control != nullptr && control->kind == Kind::range)
        return std::string(range_captions[static_cast<std::size_t>(control->index)]);
    const ControlText* text = find_text(main_texts, name);
    if (text == nullptr)
        text = find_text(splash_texts, name);
    if (text == nullptr)
        return {};
    return text->shows != nullptr ? text->shows() : std::string(text->caption);
}

std::string key_name(char letter)
{
    return std::string("Alt+") + letter;
}

char access_key(std::string_view caption)
{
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
    const std::string_view ellipsis = "\u2026";
    if (name.ends_with(ellipsis))
        name.erase(name.size() - ellipsis.size());
    return name;
}

std::string access_key_tip(std::string_view accessible, char letter)
{
    return std::string(accessible) + " (" + key_name(letter) + ")";
}

std::string selector_tip(const LensType& type, char key)
{
    return "Choose " + std::string(type.caption) + " (" + key_name(key) + ")";
}

std::string selector_description(char key)
{
    return "Choose this lens type (" + key_name(key) + ")";
}

std::string order_keys_tip()
{
    return action_name(copy_order_caption) + " (" + std::string(copy_order_key) + "), "
        + action_name(print_slip_caption) + " (" + std::string(print_slip_key) + ")";
}

std::string keys_hint()
{
    const auto& types = lens_types();
    std::string hint = std::string(keys_hint_name) + ":";
    for (std::size_t i = 0; i < selector_keys.size() && i < types.size(); ++i)
        hint += " " + key_name(selector_keys[i]) + " " + std::string(types[i].caption) + ",";
    for (const layout::Control& control : layout::main_controls) {
        if (control.kind != layout::Kind::button)
            continue;
        const ControlText* text = find_text(main_texts, control.name);
        hint += " " + key_name(access_key(text->caption)) + " " + std::string(text->accessible) + ",";
    }
    return hint + " " + std::string(copy_order_key) + " " + action_name(copy_order_caption) + ", "
        + std::string(print_slip_key) + " " + action_name(print_slip_caption) + ".";
}

std::string banner_name(const LensType& type)
{
    return fitting_rules_heading(type);
}

std::string banner_description(const LensType& type)
{
    return "Mark up the distance pupil centre to obtain the mono distance PD and the fitting height. "
           "Minimum fitting height for the full reading area to work: "
        + std::to_string(type.min_fitting_height_mm)
        + " mm. Minimum frame depth for the full shift to work: " + std::to_string(type.min_frame_depth_mm)
        + " mm. Only the reading prescription can be verified in the reading area.";
}

std::string prompt_description()
{
    const auto& types = lens_types();
    return "Press " + key_name(selector_keys[0]) + " for " + std::string(types[0].caption) + " or "
        + key_name(selector_keys[1]) + " for " + std::string(types[1].caption) + ".";
}

std::string range_name(int index)
{
    if (index < 0 || index >= range_count)
        return {};
    return "Range " + std::string(range_captions[static_cast<std::size_t>(index)]);
}

std::string result_summary(const RangeResult& result)
{
    const auto part = [](std::string_view what, const std::string& value) {
        return value.empty() ? "no " + std::string(what) : std::string(what) + " " + value;
    };
    return part("shift", result.shift) + ", " + part("right eye reading", result.reading_r) + ", "
        + part("left eye reading", result.reading_l);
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
    return "Copyright \u00a9 " + std::string(version::copyright_year) + " " + company()
        + ". All rights reserved.   " + web_address();
}

std::string phone_line()
{
    return version::maker_phone;
}

std::string build_text()
{
    return std::string(" Build  ") + version::build_date;
}

std::string version_text()
{
    return "Version " + std::to_string(version::major) + "." + std::to_string(version::minor) + build_text();
}

std::string window_title()
{
    return "Brolvent  V" + std::to_string(version::major) + "." + std::to_string(version::minor)
        + build_text() + "   By " + company() + "   " + web_address();
}

std::string program_name()
{
    return std::string(find_text(splash_texts, "frmSplash")->caption);
}

std::string description()
{
    return version::description;
}

std::string description_by_maker()
{
    return description() + ", by " + company();
}

} // namespace brolvent::texts

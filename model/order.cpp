// The lens order's items and its two written forms.
#include "model/order.h"

#include "model/catalogue.h"
#include "model/numbers.h"

#include <brolvent/version.h>

#include <cstdio>

namespace brolvent {

namespace {

std::string eye(double sphere, const std::string& reading)
{
    return fill(
        tr("sphere {sphere}, reading {reading}"), {{"sphere", format_signed(sphere)}, {"reading", reading}});
}

} // namespace

// Every character with a meaning in HTML, in element content and in attribute values alike.
std::string html_escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

Order::Order(const PressInputs& read, const RangeResult& shown) : m_read(read), m_shown(shown)
{
}

std::vector<OrderItem> Order::items() const
{
    const std::string version = std::to_string(version::major) + "." + std::to_string(version::minor);
    return {
        {std::string(tr("Lens")),
            m_read.lens_type != nullptr ? std::string(m_read.lens_type->caption) : std::string()},
        {std::string(tr("ADD")), format_number(m_read.add_key / 100.0)},
        // The Calculator always gives a range; an index out of range gives no text.
        {std::string(tr("Range")), range_caption(m_read.range)},
        {std::string(tr("Shift")), m_shown.shift},
        {std::string(tr("Right eye (RE)")), eye(m_read.right_sphere, m_shown.reading_r)},
        {std::string(tr("Left eye (LE)")), eye(m_read.left_sphere, m_shown.reading_l)},
        {std::string(tr("Calculated with")), "Brolvent " + version},
    };
}

std::string range_caption(int index)
{
    if (index < 0 || index >= range_count)
        return {};
    return std::string(tr(range_captions[static_cast<std::size_t>(index)]));
}

std::string Order::text() const
{
    return order_text(items());
}

std::string Order::html() const
{
    return order_html(items());
}

std::string fitting_rules_heading(const LensType& type)
{
    return fill(tr("Fitting rules for {type}"), {{"type", type.caption}});
}

Slip Order::slip(int year, int month, int day) const
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    Slip slip;
    slip.heading = tr("Lens order");
    slip.items.push_back({std::string(tr("Date")), date});
    const std::vector<OrderItem> order = items();
    slip.items.insert(slip.items.end(), order.begin(), order.end());
    if (const LensType* type = m_read.lens_type; type != nullptr) {
        slip.band = type->selected_label;
        slip.rules_heading = fitting_rules_heading(*type);
        slip.rules = {
            {std::string(tr("Minimum fitting height")), std::to_string(type->min_fitting_height_mm) + " mm"},
            {std::string(tr("Minimum frame depth")), std::to_string(type->min_frame_depth_mm) + " mm"},
        };
    }
    return slip;
}

std::string Slip::text() const
{
    return heading + "\n" + order_text(items) + rules_heading + "\n" + order_text(rules);
}

namespace {

// A two-column table (label, value), every text escaped; `label` gives each label as it shows.
std::string items_table(const std::vector<OrderItem>& items, std::string (*label)(std::string_view))
{
    // Row headers aligned left as in the text, where a mail program would centre them.
    std::string html = "<table>\n";
    for (const OrderItem& item : items) {
        html += "<tr><th scope=\"row\" style=\"text-align:left\">" + html_escaped(label(item.label))
            + "</th><td>" + html_escaped(item.value) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

std::string as_it_is(std::string_view label)
{
    return std::string(label);
}

} // namespace

std::string printed_label(std::string_view label)
{
    // Where the colon goes is the language's: French sets a space before it.
    return fill(tr("{label}:"), {{"label", label}});
}

std::string Slip::html() const
{
    const std::string colour = hex_colour(band);
    // A filled table cell, as print engines and rich-text views alike draw a cell's background.
    return "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\"><tr><td height=\"16\" bgcolor=\""
        + colour + "\" style=\"background-color:" + colour + "\">&nbsp;</td></tr></table>\n<h1>"
        + html_escaped(heading) + "</h1>\n" + items_table(items, printed_label) + "<h2>"
        + html_escaped(rules_heading) + "</h2>\n" + items_table(rules, printed_label);
}

std::string order_text(const std::vector<OrderItem>& items)
{
    std::string text;
    for (const OrderItem& item : items)
        text += printed_label(item.label) + " " + item.value + "\n";
    return text;
}

std::string order_html(const std::vector<OrderItem>& items)
{
    return items_table(items, as_it_is);
}

} // namespace brolvent

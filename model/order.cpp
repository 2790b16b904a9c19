// The lens order's items and its two written forms.
#include "model/order.h"

#include "model/numbers.h"

#include <brolvent/version.h>

#include <cstdio>

namespace brolvent {

namespace {

std::string eye(double sphere, const std::string& reading)
{
    return "sphere " + format_signed(sphere) + ", reading " + reading;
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

Order::Order(const PressInputs& read, const RangeResult& shown) : m_lens_type(read.lens_type)
{
    // The Calculator always gives a lens type and a range; the guards keep any other caller
    // from reading past them.
    const bool known_range = read.range >= 0 && read.range < range_count;
    m_items = {
        {"Lens", read.lens_type != nullptr ? std::string(read.lens_type->caption) : std::string()},
        {"ADD", format_number(read.add_key / 100.0)},
        {"Range",
            known_range ? std::string(range_captions[static_cast<std::size_t>(read.range)]) : std::string()},
        {"Shift", shown.shift},
        {"Right eye (RE)", eye(read.right_sphere, shown.reading_r)},
        {"Left eye (LE)", eye(read.left_sphere, shown.reading_l)},
        {"Calculated with",
            "Brolvent " + std::to_string(version::major) + "." + std::to_string(version::minor)},
    };
}

std::string Order::text() const
{
    return order_text(m_items);
}

std::string Order::html() const
{
    return order_html(m_items);
}

std::string fitting_rules_heading(const LensType& type)
{
    return "Fitting rules for " + std::string(type.caption);
}

Slip Order::slip(int year, int month, int day) const
{
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
    Slip slip;
    slip.heading = "Lens order";
    slip.items.push_back({"Date", date});
    slip.items.insert(slip.items.end(), m_items.begin(), m_items.end());
    if (m_lens_type != nullptr) {
        slip.band = m_lens_type->selected_label;
        slip.rules_heading = fitting_rules_heading(*m_lens_type);
        slip.rules = {
            {"Minimum fitting height", std::to_string(m_lens_type->min_fitting_height_mm) + " mm"},
            {"Minimum frame depth", std::to_string(m_lens_type->min_frame_depth_mm) + " mm"},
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
    return std::string(label) + ":";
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

// The lens order's items and its two written forms.
#include "model/order.h"

#include "model/numbers.h"

#include <brolvent/version.h>

namespace brolvent {

namespace {

std::string eye(double sphere, const std::string& reading)
{
    return "sphere " + format_number(sphere) + ", reading " + reading;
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

Order::Order(const PressInputs& read, const RangeResult& shown)
{
    // The Calculator always gives a lens type and a range; the guards keep any other caller
    // from reading past them.
    const bool known_range = read.range >= 0 && read.range < range_count;
    m_items = {
        {"Lens", read.lens_type != nullptr ? std::string(read.lens_type->caption) : std::string()},
        {"ADD", format_number(read.add)},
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

std::string order_text(const std::vector<OrderItem>& items)
{
    std::string text;
    for (const OrderItem& item : items)
        text += item.label + ": " + item.value + "\n";
    return text;
}

std::string order_html(const std::vector<OrderItem>& items)
{
    // Row headers aligned left as in the text, where a mail program would centre them.
    std::string html = "<table>\n";
    for (const OrderItem& item : items) {
        html += "<tr><th scope=\"row\" style=\"text-align:left\">" + html_escaped(item.label) + "</th><td>"
            + html_escaped(item.value) + "</td></tr>\n";
    }
    html += "</table>\n";
    return html;
}

} // namespace brolvent

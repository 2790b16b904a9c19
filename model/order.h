// The lens order of a range press: the items, plain text and HTML table every view copies or prints.
#pragma once

#include "model/range.h"
#include "model/tables.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brolvent {

// What a range press read from the lists, kept with the results it showed: the numbers as
// the results were computed from them, whatever the lists hold later.
struct PressInputs {
    const LensType* lens_type = nullptr;
    std::int32_t add_key = 0; // the ADD of the row the shift came from, in hundredths
    double right_sphere = 0;
    double left_sphere = 0;
    int range = -1; // the pressed range, 0..5
};

// One line of an order: a label a lab understands and its value.
struct OrderItem {
    std::string label;
    std::string value;
    friend bool operator==(const OrderItem&, const OrderItem&) = default;
};

// The printed order slip: a heading, the lens type's colour band, the date, the order and
// the lens type's fitting rules, on one page.
struct Slip {
    std::string heading; // "Lens order"
    Colour band; // the lens type's chosen-selector colour
    std::vector<OrderItem> items; // the date, then the order's items
    std::string rules_heading; // "Fitting rules for <lens type>"
    std::vector<OrderItem> rules; // minimum fitting height and frame depth
    // Every line as printed: the headings, then one "label: value" line per item.
    std::string text() const;
    // The slip as one HTML fragment, every text escaped: a band, the headings and two tables whose
    // labels read as printed_label() gives them.
    std::string html() const;
};

// The order of one press, in the order a lab reads it: lens type, ADD, range, shift, right
// eye, left eye, and the program that made it. The ADD is the one of the table row the shift
// came from, whatever digits past the hundredths were typed, so that the lab makes the lens
// the shift was computed for; the spheres are signed as on a prescription ("+1.50", "0.00");
// the shift and readings as the results show them.
class Order {
public:
    // The order of a press that read `read` and showed `shown`. The Calculator makes one
    // only for a press whose results show a shift and both readings.
    Order(const PressInputs& read, const RangeResult& shown);

    // The items in the language in use, composed as they are read.
    std::vector<OrderItem> items() const;
    // One "label: value" line per item, each ending in '\n'.
    std::string text() const;
    // A two-column table (label, value), every text escaped, for a paste into a mail or a document.
    std::string html() const;
    // The slip for paper, dated year-month-day (ISO 8601, as the view's clock reads today).
    Slip slip(int year, int month, int day) const;

private:
    PressInputs m_read;
    RangeResult m_shown;
};

// A viewing range as its button and the order name it: "4.00 m", or "Infinity" in the language
// in use; empty for an index out of range.
std::string range_caption(int index);

// "Fitting rules for <caption>": the heading of a lens type's rules, on its banner and its slip.
std::string fitting_rules_heading(const LensType& type);

// `text` escaped for HTML: as element content and inside a quoted attribute alike.
std::string html_escaped(std::string_view text);

// A label as the order's text and the slip print it, its value after it: "Lens:".
std::string printed_label(std::string_view label);

// The plain text and the HTML table of any items, as Order::text() and Order::html() write them.
std::string order_text(const std::vector<OrderItem>& items);
std::string order_html(const std::vector<OrderItem>& items);

} // namespace brolvent

// Handing an order on from the desktop: what the clipboard takes, and the printed slip.
#pragma once

class QMimeData;
class QPrinter;

namespace brolvent {

class Order;
struct Slip;

// The order as the clipboard takes it: the plain text, and the HTML table for a paste into
// a mail or a document.
QMimeData* order_mime_data(const Order& order);

// Prints the slip on `printer`, whatever it is set to: a printer chosen in the print
// dialog, or a PDF file.
void print_slip(const Slip& slip, QPrinter& printer);

} // namespace brolvent

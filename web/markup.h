// How the page's module, its build-time writers and the layout data name controls and put texts into
// HTML and JSON.
#pragma once

#include "model/order.h"

#include <string>
#include <string_view>

namespace brolvent::page {

// The element id of a control: "Command1(0)" is "Command1_0".
inline std::string element_id(std::string_view name)
{
    std::string id;
    for (const char c : name) {
        if (c == '(')
            id += '_';
        else if (c != ')')
            id += c;
    }
    return id;
}

// `text` as a JSON string, quotes included. Bytes from 0x80 up pass as they are: the model's
// texts are UTF-8, and a typed text is whatever bytes the page wrote.
inline void append_json(std::string& out, std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

// `text` as HTML text or as the inside of a double-quoted attribute.
inline std::string html(std::string_view text)
{
    return html_escaped(text);
}

} // namespace brolvent::page

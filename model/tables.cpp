// The shift table and its look-up.
#include "model/tables.h"

#include <cstdio>

namespace brolvent {

std::string hex_colour(const Colour& colour)
{
    // Eight bytes hold '#', six hex digits and the NUL, at two digits per component: red 255,
    // green 128, blue 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

namespace {

// One table row: the lens code ('H' or 'T'), the ADD in hundredths (125 for 1.25) and six
// comma-separated shift fields, one per range button.
struct ShiftRow {
    char code;
    std::int32_t add_key;
    std::string_view fields;
};

// The rows are data, not a formula: they are kept exactly as written,
// including "2" beside "2.00" and the empty fourth field of T 175.
constexpr std::array shift_rows = {
    ShiftRow{'H', 50, "0.5,0,0,0,0,0"},
    ShiftRow{'H', 75, "0.75,0.5,0,0,0,0"},
    ShiftRow{'H', 100, "1,0.75,0.5,0,0,0"},
    ShiftRow{'H', 125, "1.25,1,0.75,0.5,0,0"},
    ShiftRow{'H', 150, "1.5,1.25,1,0.75,0.5,0"},
    ShiftRow{'H', 175, "1.75,1.5,1.25,1,0.75,0.5"},
    ShiftRow{'H', 200, "2,1.75,1.5,1.25,1,0.75"},
    ShiftRow{'H', 225, "2.25,2.00,1.75,1.5,1.25,1"},
    ShiftRow{'H', 250, "2.50,2.25,2,1.75,1.5,1.25"},
    ShiftRow{'H', 275, "0.00,2.50,2.25,2,1.75,1.5"},
    ShiftRow{'H', 300, "0.00,0.00,2.50,2.25,2,1.75"},
    ShiftRow{'H', 325, "0.00,0.00,0.00,0.00,2.25,2"},
    ShiftRow{'H', 350, "0.00,0.00,0.00,0.00,0.00,2.25"},
    ShiftRow{'T', 75, "0.75,0,0,0,0,0"},
    ShiftRow{'T', 100, "0,0.75,0,0,0,0"},
    ShiftRow{'T', 125, "1.25,0,0.75,0,0,0"},
    ShiftRow{'T', 150, "0,1.25,0,0.75,0,0"},
    ShiftRow{'T', 175, "1.75,0,1.25,,0.75,0"},
    ShiftRow{'T', 200, "0,1.75,0,1.25,0,0.75"},
    ShiftRow{'T', 225, "2.25,0,1.75,0,1.25,0"},
    ShiftRow{'T', 250, "0,2.25,0,1.75,0,1.25"},
    ShiftRow{'T', 275, "0,0,2.25,0,1.75,0"},
};

} // namespace

std::string_view shift_table(std::string_view code, std::int32_t add_key)
{
    // Any other code, the empty one included, has no rows; rejecting it here also keeps
    // code.front() from reading an empty view.
    if (code != "T" && code != "H")
        return {};
    // Each (code, ADD) pair occurs once, so the first match is the only one: ("H", 125) gives
    // "1.25,1,0.75,0.5,0,0".
    for (const ShiftRow& row : shift_rows) {
        if (row.code == code.front() && row.add_key == add_key)
            return row.fields;
    }
    // An ADD with no row, such as T 50 or H 375, gives the empty view, which splits into no
    // fields.
    return {};
}

} // namespace brolvent

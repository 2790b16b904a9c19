// The fixed data of the calculator: lens types, selector colours, viewing ranges and the shift table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace brolvent {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The settings of one lens type. Exactly two exist, "T" and "H".
struct LensType {
    std::string code;
    std::string caption; // caption of its selector label
    std::string selector; // name of its selector label
    std::string banner; // name of its banner picture
    Colour selected_label; // selector background once chosen
    Colour selected_text; // selector text once chosen
    Colour box; // calculator box fill once chosen
    float first_add = 0;
    float last_add = 0;
    float first_sphere = 0;
    float last_sphere = 0;
};

// RangeIndex 0..5: the viewing ranges in button and shift-row order.
inline constexpr int range_count = 6;
inline constexpr std::array<std::string_view, range_count> range_captions
    = {"Infinity", "4.00 m", "2.00 m", "1.35 m", "1.00 m", "0.80 m"};

// Written by init_tables() once at start-up, read-only afterwards.
extern Colour colour_idle;
extern Colour colour_t_label;
extern Colour colour_h_label;
extern Colour colour_t_box;
extern Colour colour_h_box;

// Fills the colours, the two lens types and the 22 shift rows on its first call; later calls do nothing.
void init_tables();

// The two lens types, first ("T") then second ("H").
const std::array<LensType, 2>& lens_types();

// The settings of the lens type with `code`, or nullptr for any other code.
const LensType* find_lens_type(std::string_view code);

// The shift row text for (code, add_key), or the empty text when the pair has no row.
std::string_view shift_table(std::string_view code, std::int32_t add_key);

} // namespace brolvent

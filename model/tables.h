// The fixed data of the calculator: lens types, selector colours, viewing ranges and the shift table.
#pragma once

#include "model/catalogue.h"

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

// "#f0f0f0": a colour as HTML, CSS, the manifest and the test scripts write it.
std::string hex_colour(const Colour& colour);

// The settings of one lens type. Exactly two exist, "T" and "H".
struct LensType {
    std::string_view code;
    std::string_view caption; // caption of its selector label
    std::string_view selector; // name of its selector label
    std::string_view banner; // name of its banner picture
    Colour selected_label; // selector background once chosen
    Colour selected_text; // selector text once chosen
    Colour box; // calculator box fill once chosen
    float first_add = 0;
    float last_add = 0;
    float first_sphere = 0;
    float last_sphere = 0;
    int min_fitting_height_mm = 0; // for the whole reading area
    int min_frame_depth_mm = 0; // for the whole shift
};

// RangeIndex 0..5: the viewing ranges in button and shift-row order.
inline constexpr int range_count = 6;
// The English captions; range_caption() (model/order.h) gives them in the language in use.
inline constexpr std::array<std::string_view, range_count> range_captions
    = {N_("Infinity"), "4.00 m", "2.00 m", "1.35 m", "1.00 m", "0.80 m"};

inline constexpr Colour colour_idle{224, 224, 224};
inline constexpr Colour colour_t_label{0, 0, 255};
inline constexpr Colour colour_h_label{0, 192, 0};
inline constexpr Colour colour_t_box{145, 194, 255};
inline constexpr Colour colour_h_box{145, 255, 194};

// The lens types' settings, in selector order.
inline constexpr std::array<LensType, 2> lens_type_table = {
    LensType{"T", "Tarnwick Office", "lblTOffice", "imgt", colour_t_label, {255, 255, 255}, colour_t_box,
        0.75F, 2.25F, -10.0F, 10.0F, 16, 29},
    LensType{"H", "Halvex Office", "lblHO", "imgho", colour_h_label, {255, 255, 255}, colour_h_box, 0.5F,
        2.5F, -10.0F, 10.0F, 12, 24},
};

// The two lens types, first ("T") then second ("H").
constexpr const std::array<LensType, 2>& lens_types()
{
    return lens_type_table;
}

// The shift row text for (code, add_key), or the empty text when the pair has no row.
std::string_view shift_table(std::string_view code, std::int32_t add_key);

} // namespace brolvent

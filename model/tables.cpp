// The lens tables as the program builds them at start-up.
#include "model/tables.h"

#include <map>
#include <utility>

namespace brolvent {

Colour colour_idle;
Colour colour_t_label;
Colour colour_h_label;
Colour colour_t_box;
Colour colour_h_box;

namespace {

std::array<LensType, 2> lens_type_records;
std::map<std::pair<char, std::int32_t>, std::string> rows;

void fill_tables()
{
    colour_idle = {224, 224, 224};
    colour_t_label = {0, 0, 255};
    colour_h_label = {0, 192, 0};
    colour_t_box = {145, 194, 255};
    colour_h_box = {145, 255, 194};

    constexpr Colour white{255, 255, 255};
    lens_type_records = {
        LensType{"T", "Tarnwick Office", "lblTOffice", "imgt", colour_t_label, white, colour_t_box, 0.75F,
            2.25F, -10.0F, 10.0F},
        LensType{"H", "Halvex Office", "lblHO", "imgho", colour_h_label, white, colour_h_box, 0.5F, 2.5F,
            -10.0F, 10.0F},
    };

    // The rows are data, not a formula: they are kept exactly as written,
    // including "2" beside "2.00" and the empty fourth field of T 175.
    rows = {
        {{'H', 50}, "0.5,0,0,0,0,0"},
        {{'H', 75}, "0.75,0.5,0,0,0,0"},
        {{'H', 100}, "1,0.75,0.5,0,0,0"},
        {{'H', 125}, "1.25,1,0.75,0.5,0,0"},
        {{'H', 150}, "1.5,1.25,1,0.75,0.5,0"},
        {{'H', 175}, "1.75,1.5,1.25,1,0.75,0.5"},
        {{'H', 200}, "2,1.75,1.5,1.25,1,0.75"},
        {{'H', 225}, "2.25,2.00,1.75,1.5,1.25,1"},
        {{'H', 250}, "2.50,2.25,2,1.75,1.5,1.25"},
        {{'H', 275}, "0.00,2.50,2.25,2,1.75,1.5"},
        {{'H', 300}, "0.00,0.00,2.50,2.25,2,1.75"},
        {{'H', 325}, "0.00,0.00,0.00,0.00,2.25,2"},
        {{'H', 350}, "0.00,0.00,0.00,0.00,0.00,2.25"},
        {{'T', 75}, "0.75,0,0,0,0,0"},
        {{'T', 100}, "0,0.75,0,0,0,0"},
        {{'T', 125}, "1.25,0,0.75,0,0,0"},
        {{'T', 150}, "0,1.25,0,0.75,0,0"},
        {{'T', 175}, "1.75,0,1.25,,0.75,0"},
        {{'T', 200}, "0,1.75,0,1.25,0,0.75"},
        {{'T', 225}, "2.25,0,1.75,0,1.25,0"},
        {{'T', 250}, "0,2.25,0,1.75,0,1.25"},
        {{'T', 275}, "0,0,2.25,0,1.75,0"},
    };
}

} // namespace

void init_tables()
{
    // Filled on the first call only: every Calculator asks for the tables, and they stay
    // read-only once any view reads them.
    [[maybe_unused]] static const bool filled = (fill_tables(), true);
}

const std::array<LensType, 2>& lens_types()
{
    return lens_type_records;
}

const LensType* find_lens_type(std::string_view code)
{
    for (const LensType& type : lens_type_records) {
        if (!type.code.empty() && type.code == code)
            return &type;
    }
    return nullptr;
}

std::string_view shift_table(std::string_view code, std::int32_t add_key)
{
    if (code != "T" && code != "H")
        return {};
    const auto found = rows.find({code.front(), add_key});
    return found == rows.end() ? std::string_view{} : std::string_view{found->second};
}

} // namespace brolvent

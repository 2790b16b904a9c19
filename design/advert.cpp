// The advertisement panel's rotation rule.
#include "design/advert.h"

#include "design/layout.h"
#include "model/numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace brolvent {

namespace {

const layout::Place& main_place(std::string_view name)
{
    // Every name asked for here is in the table (test_layout holds it to that): a missing
    // one is a fault of this file, not something to show wrong.
    const layout::Place* place = layout::find_place(layout::main_places, name);
    if (place == nullptr)
        std::abort();
    return *place;
}

const layout::Place& stored_picture(int picture)
{
    return main_place("imgAD(" + std::to_string(picture) + ")");
}

} // namespace

int next_ad_picture(std::string_view tag)
{
    // The tag rounds to a whole number (ties to even). The panel writes only
    // 0..2 there; any other tag restarts the turn at 0 rather than name a
    // picture that does not exist.
    const double next = std::nearbyint(read_number(tag)) + 1;
    return next >= 0 && next <= 2 ? static_cast<int>(next) : 0;
}

AdPosition centre_in_panel(int panel_width, int panel_height, int picture_width, int picture_height)
{
    const double left = (static_cast<double>(panel_width) - picture_width) / 2;
    const double top = (static_cast<double>(panel_height) - picture_height) / 2;
    return {static_cast<float>(left), static_cast<float>(top)};
}

AdRotation::AdRotation()
{
    const int logo = ad_picture_count - 1;
    const layout::Place& image = main_place("Image1");
    const layout::Place& stored = stored_picture(logo);
    m_place = {logo, layout::px(image.left), layout::px(image.top), layout::px(stored.width),
        layout::px(stored.height)};
}

void AdRotation::tick()
{
    const int next = next_ad_picture(m_tag);
    const layout::Place& panel = main_place("picAD");
    const layout::Place& stored = stored_picture(next);
    const int width = layout::px(stored.width);
    const int height = layout::px(stored.height);
    const AdPosition at = centre_in_panel(layout::px(panel.width), layout::px(panel.height), width, height);
    m_place = {
        next, static_cast<int>(std::lround(at.left)), static_cast<int>(std::lround(at.top)), width, height};
    m_tag = std::to_string(next);
}

} // namespace brolvent

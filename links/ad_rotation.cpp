// The advertisement panel's rotation rule.
#include "links/ad_rotation.h"

#include "model/numbers.h"

#include <cmath>

namespace brolvent {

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

} // namespace brolvent

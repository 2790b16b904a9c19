// The advertisement panel's rotation rule: which picture comes next and where it sits.
#pragma once

#include <string_view>

namespace brolvent {

// Pictures 0..2 take turns; picture 3, the program's logo, shows only until the first tick.
inline constexpr int ad_picture_count = 4;
inline constexpr int ad_interval_ms = 5000;

// The picture after the one whose index `tag` holds (an empty tag reads as 0):
// 1, 2, 0, 1, 2, 0, ...
int next_ad_picture(std::string_view tag);

struct AdPosition {
    float left = 0;
    float top = 0;
};

// Centres a picture in the panel by the panel's outer size; a picture larger
// than the panel gets negative edges and is clipped by it.
AdPosition centre_in_panel(int panel_width, int panel_height, int picture_width, int picture_height);

} // namespace brolvent

// The advertisement panel's rotation: which picture shows, and where it sits in whole pixels.
#pragma once

#include <string>
#include <string_view>

namespace brolvent {

// Pictures 0..2 take turns; picture 3, the program's logo, shows only until the first tick.
inline constexpr int ad_picture_count = 4;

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

// The picture on show and its place in the panel's client area, in pixels.
struct AdPlace {
    int picture = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const AdPlace&, const AdPlace&) = default;
};

// The panel's rotation, as the calculator window's layout table places the panel and sizes
// the pictures. It starts with the logo at Image1's place; each tick takes the next picture
// and centres it, its edges rounded to whole pixels half away from zero.
class AdRotation {
public:
    AdRotation();
    void tick();
    const AdPlace& place() const { return m_place; }

private:
    AdPlace m_place;
    // The index of the picture on show as text, empty before the first tick: the next
    // tick's picture follows from it.
    std::string m_tag;
};

} // namespace brolvent

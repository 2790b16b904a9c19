// The windows' timings, for the desktop windows and the page alike.
#pragma once

namespace brolvent::timings {

// The splash gives way to the calculator after this long, unless a click or a key comes first.
inline constexpr int splash_ms = 3000;
// The advertisement panel shows its next picture this often while the calculator is open.
inline constexpr int ad_interval_ms = 5000;

} // namespace brolvent::timings

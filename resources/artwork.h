// Resource paths of the program's compiled-in artwork (SVG files in resources/).
#pragma once

#include <QString>

namespace brolvent::artwork {

inline constexpr char icon[] = ":/brolvent/icon.svg";
inline constexpr char logo[] = ":/brolvent/logo.svg";
inline constexpr char banner_t[] = ":/brolvent/banner_t.svg";
inline constexpr char banner_h[] = ":/brolvent/banner_h.svg";

// Number of banners, one a lens type: banner_t.svg, then banner_h.svg.
inline constexpr int banner_count = 2;

// Path of the banner of lens type `index` for the language `code` ("de"): its copy with the
// language's words (banner_t.de.svg, made at build time from the PO file) where the build made
// one, else the English picture; an empty string outside 0..banner_count - 1.
QString banner_path(int index, const QString& code);

// Number of advertisement pictures, ad0.svg to ad3.svg.
inline constexpr int ad_count = 4;

// Path of advertisement picture `index`, or an empty string outside 0..ad_count - 1.
QString ad_path(int index);

} // namespace brolvent::artwork

// The maker's texts shown by the windows, composed from the version information.
#pragma once

#include <QString>

namespace brolvent::maker {

QString company();
QString web_address(); // host only, as shown in captions and tool tips
QString software_page(); // the page the advertisement panel opens
QString legal_notice(); // the footer's notice with the maker's name and web address
QString phone_line();
QString build_text(); // "Build " and the build date, as the caption and the splash show it

} // namespace brolvent::maker

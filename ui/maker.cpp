// The maker's texts shown by the windows.
#include "ui/maker.h"

#include <brolvent/version.h>

namespace brolvent::maker {

QString company()
{
    return QString::fromUtf8(version::company);
}

QString web_address()
{
    return QString::fromUtf8(version::maker_web);
}

QString software_page()
{
    // Prefixes the web scheme and appends a path to web_address(), which holds a bare host.
    return QStringLiteral("https://") + web_address() + QStringLiteral("/software");
}

QString legal_notice()
{
    // %1 takes the company and %2 the web address, in that order; the run of spaces sets the
    // address apart on the same line.
    return QStringLiteral("Copyright \u00a9 2017 %1. All rights reserved.   %2")
        .arg(company(), web_address());
}

QString phone_line()
{
    return QString::fromUtf8(version::maker_phone);
}

QString build_text()
{
    return QStringLiteral(" Build  20 Mar 2017");
}

} // namespace brolvent::maker

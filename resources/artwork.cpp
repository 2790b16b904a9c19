// Resource paths of the advertisement pictures, and of the banners and the splash logo in each
// language.
#include "artwork.h"

#include <QFile>
#include <QRegularExpression>

namespace brolvent::artwork {

QString ad_path(int index)
{
    if (index < 0 || index >= ad_count)
        return {};
    return QStringLiteral(":/brolvent/ad%1.svg").arg(index);
}

namespace {

// The language's copy of the English picture ("banner_t.de.svg") where the build made one.
QString localised(const char* picture, const QString& code)
{
    const QString english = QString::fromLatin1(picture);
    // A code is a few lower-case letters; anything else (a stored setting gone bad) is English.
    static const QRegularExpression language(QStringLiteral("^[a-z]{2,3}$"));
    if (!language.match(code).hasMatch())
        return english;
    QString copy = english;
    copy.replace(QLatin1String(".svg"), QLatin1Char('.') + code + QLatin1String(".svg"));
    return QFile::exists(copy) ? copy : english;
}

} // namespace

QString banner_path(int index, const QString& code)
{
    if (index < 0 || index >= banner_count)
        return {};
    return localised(index == 0 ? banner_t : banner_h, code);
}

QString logo_path(const QString& code)
{
    return localised(logo, code);
}

} // namespace brolvent::artwork

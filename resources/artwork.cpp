// Resource paths of the advertisement pictures and of the banners in each language.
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

QString banner_path(int index, const QString& code)
{
    if (index < 0 || index >= banner_count)
        return {};
    const QString english = QString::fromLatin1(index == 0 ? banner_t : banner_h);
    // A code is a few lower-case letters; anything else (a stored setting gone bad) is English.
    static const QRegularExpression language(QStringLiteral("^[a-z]{2,3}$"));
    if (!language.match(code).hasMatch())
        return english;
    QString localised = english;
    localised.replace(QLatin1String(".svg"), QLatin1Char('.') + code + QLatin1String(".svg"));
    return QFile::exists(localised) ? localised : english;
}

} // namespace brolvent::artwork

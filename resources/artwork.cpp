// Resource paths of the advertisement pictures.
#include "artwork.h"

namespace brolvent::artwork {

QString ad_path(int index)
{
    if (index < 0 || index >= ad_count)
        return {};
    return QStringLiteral(":/brolvent/ad%1.svg").arg(index);
}

} // namespace brolvent::artwork

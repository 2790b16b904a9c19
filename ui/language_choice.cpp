// The language at start, the switch of the open windows, and the stored choice.
#include "ui/language_choice.h"

#include "design/catalogue.h"

#include <brolvent/version.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSettings>
#include <QVariant>
#include <QWidget>

#include <string>
#include <vector>

namespace brolvent {

namespace {

const QString language_key = QStringLiteral("language");

// The longest tag worth reading (RFC 5646 asks no more of a reader): the program writes a bare
// code, so a longer value was written by something else.
constexpr qsizetype longest_tag = 35;

} // namespace

void name_application()
{
    QCoreApplication::setApplicationName(QStringLiteral("Brolvent"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(version::major).arg(version::minor));
    QCoreApplication::setOrganizationName(QString::fromUtf8(version::company));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(version::app_id));
}

std::optional<texts::Language> stored_language()
{
    const QVariant value = QSettings().value(language_key);
    // Only a text is a tag; a number, a list or a binary value in its place is damage.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString tag = value.toString();
    if (tag.size() > longest_tag)
        return std::nullopt;
    const QByteArray utf8 = tag.toUtf8();
    return texts::language_of(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

texts::Language start_language(const QStringList& system)
{
    if (const std::optional<texts::Language> stored = stored_language())
        return *stored;
    std::vector<std::string> tags;
    tags.reserve(static_cast<std::size_t>(system.size()));
    for (const QString& tag : system)
        tags.push_back(tag.toStdString());
    return texts::preferred_language(tags);
}

void switch_language(texts::Language language)
{
    texts::use_language(language);
    // The event Qt sends when its own translations change: each window applies its texts again.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void choose_language(texts::Language language)
{
    switch_language(language);
    QSettings settings;
    settings.setValue(language_key, QString::fromUtf8(texts::info(language).code));
    // Written now rather than at exit; a home that cannot be written leaves the choice for this
    // run alone.
    settings.sync();
}

} // namespace brolvent

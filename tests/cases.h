// The case files of tests/cases/ as the Qt tests read them: the typical uses and range-button states
// of typical-use.json, and the keys pressed on the splash of splash-keys.json.
#pragma once

#include "model/calculator.h"
#include "model/order.h"

#include <brolvent/version.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace brolvent::testing {

// A lens type chosen, the ADD and both spheres picked and one range pressed, with what then shows.
struct TypicalUse {
    QString name;
    QString lens_type; // "T" or "H"
    QString add;
    QString right_sphere;
    QString left_sphere;
    int range = -1; // the button's index: 0 (Infinity) to 5 (0.80 m)
    QString enabled; // the range buttons the ADD leaves enabled, "101010" style
    QStringList results; // shift, right reading, left reading
    QString order; // the order a copy gives, one "label: value" line each, with this build's version
};

// The range buttons a lens type and an ADD leave enabled.
struct RangeButtons {
    QString name;
    QString lens_type;
    QString add; // empty: none picked yet
    QString enabled;
};

// A key pressed on the splash, and whether the splash gives way to it.
struct SplashKey {
    QString name;
    QString key; // as a browser names it (KeyboardEvent.key): "a", " ", "Enter", "ArrowLeft", "F1"
    QStringList modifiers; // held with it: "Shift", "Control", "Alt", "AltGraph"
    bool closes = false;
};

// What the windows and the page say in one language for the typical use languages.json names: by
// control name, accessible names, descriptions and visible captions; the order a copy gives.
struct LanguageCase {
    QString code;
    QMap<QString, QString> names;
    QMap<QString, QString> descriptions;
    QMap<QString, QString> captions;
    QString order; // with this build's version; empty where the file gives none
};

} // namespace brolvent::testing

// A typical use is one column of a test's data rows.
Q_DECLARE_METATYPE(brolvent::testing::TypicalUse)

namespace brolvent::testing {

namespace cases_detail {

// The Qt tests embed the files (tests/CMakeLists.txt), so that the Windows build's tests under
// Wine read them as the Linux ones do.
inline QJsonObject read_file(const QString& name)
{
    QFile source(QStringLiteral(":/cases/") + name);
    if (!source.open(QIODevice::ReadOnly))
        qFatal("cannot read the case file %s", qPrintable(source.fileName()));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(source.readAll(), &error);
    if (!document.isObject())
        qFatal("the case file %s is not a JSON object: %s at offset %d", qPrintable(name),
            qPrintable(error.errorString()), error.offset);
    return document.object();
}

inline const QJsonObject& file()
{
    static const QJsonObject object = read_file(QStringLiteral("typical-use.json"));
    return object;
}

// A list of cases, of typical-use.json unless another file is given. A missing or empty one stops
// the program rather than leave a test without rows, which would pass; so do a missing field and
// a name given twice, which Qt Test would run twice.
inline QList<QJsonObject> cases(const char* list, const QJsonObject& from = file())
{
    const QJsonArray array = from.value(QLatin1String(list)).toArray();
    if (array.isEmpty())
        qFatal("the case file has no list \"%s\"", list);
    QList<QJsonObject> objects;
    QSet<QString> names;
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QString name = object.value(QLatin1String("name")).toString();
        if (name.isEmpty() || names.contains(name))
            qFatal("a case of \"%s\" has no name, or one used before: \"%s\"", list, qPrintable(name));
        names.insert(name);
        objects << object;
    }
    return objects;
}

inline QString text(const QJsonObject& item, const char* key)
{
    const QJsonValue value = item.value(QLatin1String(key));
    if (!value.isString())
        qFatal("case \"%s\": no text \"%s\"", qPrintable(item.value(QLatin1String("name")).toString()), key);
    return value.toString();
}

// A list of texts, each line of a text block: every line ends in '\n'. "{version}" stands for
// this build's version, so that the case file names no version of its own.
inline QString lines(const QJsonObject& item, const char* key)
{
    const QJsonArray array = item.value(QLatin1String(key)).toArray();
    if (array.isEmpty())
        qFatal("case \"%s\": no lines \"%s\"", qPrintable(item.value(QLatin1String("name")).toString()), key);
    QString text;
    for (const QJsonValue& line : array)
        text += line.toString() + u'\n';
    return text.replace(
        QLatin1String("{version}"), QStringLiteral("%1.%2").arg(version::major).arg(version::minor));
}

inline int number(const QJsonObject& item, const char* key)
{
    const QJsonValue value = item.value(QLatin1String(key));
    if (!value.isDouble())
        qFatal(
            "case \"%s\": no number \"%s\"", qPrintable(item.value(QLatin1String("name")).toString()), key);
    return value.toInt();
}

// The lens type's code: the tests map it to a selector or a key with "H" as the other one, so
// anything but the two codes is refused here.
inline QString lens_type(const QJsonObject& item)
{
    const QString code = text(item, "lens_type");
    if (code != QLatin1String("T") && code != QLatin1String("H"))
        qFatal("case \"%s\": lens type \"%s\" is neither T nor H",
            qPrintable(item.value(QLatin1String("name")).toString()), qPrintable(code));
    return code;
}

} // namespace cases_detail

inline QList<TypicalUse> typical_uses()
{
    using namespace cases_detail;
    QList<TypicalUse> uses;
    for (const QJsonObject& item : cases("typical_use"))
        uses << TypicalUse{text(item, "name"), lens_type(item), text(item, "add"), text(item, "right_sphere"),
            text(item, "left_sphere"), number(item, "range"), text(item, "enabled_ranges"),
            {text(item, "shift"), text(item, "right_reading"), text(item, "left_reading")},
            lines(item, "order")};
    return uses;
}

inline QList<RangeButtons> range_buttons()
{
    using namespace cases_detail;
    QList<RangeButtons> states;
    for (const QJsonObject& item : cases("range_buttons"))
        states << RangeButtons{
            text(item, "name"), lens_type(item), text(item, "add"), text(item, "enabled_ranges")};
    return states;
}

// The ADD list's items lens type `code` ("T" or "H") fills.
inline QStringList add_list(const QString& code)
{
    const QJsonArray array
        = cases_detail::file().value(QLatin1String("add_lists")).toObject().value(code).toArray();
    if (array.isEmpty())
        qFatal("the case file has no ADD list of lens type \"%s\"", qPrintable(code));
    QStringList items;
    for (const QJsonValue& item : array)
        items << item.toString();
    return items;
}

inline QList<SplashKey> splash_keys()
{
    using namespace cases_detail;
    static const QJsonObject from = read_file(QStringLiteral("splash-keys.json"));
    QList<SplashKey> keys;
    for (const QJsonObject& item : cases("splash_keys", from)) {
        const QJsonValue closes = item.value(QLatin1String("closes"));
        if (!closes.isBool())
            qFatal("case \"%s\": no true or false \"closes\"", qPrintable(text(item, "name")));
        QStringList modifiers;
        for (const QJsonValue& modifier : item.value(QLatin1String("modifiers")).toArray())
            modifiers << modifier.toString();
        keys << SplashKey{text(item, "name"), text(item, "key"), modifiers, closes.toBool()};
    }
    return keys;
}

namespace cases_detail {

inline const QJsonObject& languages_file()
{
    static const QJsonObject object = read_file(QStringLiteral("languages.json"));
    return object;
}

// A JSON object of texts by control name; a missing or empty one, or a value that is no text,
// stops the program.
inline QMap<QString, QString> texts_by_control(const QJsonObject& item, const char* key)
{
    const QJsonObject object = item.value(QLatin1String(key)).toObject();
    if (object.isEmpty())
        qFatal("case \"%s\": no texts \"%s\"", qPrintable(text(item, "name")), key);
    QMap<QString, QString> texts;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            qFatal("case \"%s\": \"%s\" of \"%s\" is no text", qPrintable(text(item, "name")),
                qPrintable(it.key()), key);
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

} // namespace cases_detail

// The name of the typical use whose texts languages.json gives.
inline QString language_cases_use()
{
    return cases_detail::text(cases_detail::languages_file(), "typical_use");
}

inline QList<LanguageCase> language_cases()
{
    using namespace cases_detail;
    QList<LanguageCase> cases_;
    for (const QJsonObject& item : cases("languages", languages_file())) {
        LanguageCase language{text(item, "name"), texts_by_control(item, "names"),
            texts_by_control(item, "descriptions"), texts_by_control(item, "captions"), {}};
        if (item.contains(QLatin1String("order")))
            language.order = lines(item, "order");
        cases_ << language;
    }
    return cases_;
}

// The data rows of a test over the typical uses: one row per case, named by it, in a column "use".
inline void add_typical_use_rows()
{
    QTest::addColumn<TypicalUse>("use");
    for (const TypicalUse& use : typical_uses())
        QTest::newRow(use.name.toUtf8().constData()) << use;
}

// The data rows of a test of presses on disabled range buttons: one row per button that a
// lens type and ADD of range_buttons leave disabled, in the columns "lens_type", "add" and "range".
inline void add_disabled_range_rows()
{
    QTest::addColumn<QString>("lens_type");
    QTest::addColumn<QString>("add");
    QTest::addColumn<int>("range");
    for (const RangeButtons& state : range_buttons()) {
        for (qsizetype i = 0; i < state.enabled.size(); ++i) {
            if (state.enabled[i] == u'0')
                QTest::addRow("%s, range %d", qPrintable(state.name), int(i))
                    << state.lens_type << state.add << int(i);
        }
    }
}

// The order a press of `use` makes, its numbers typed into the lists as a user may type them.
inline std::optional<Order> typed_order(const TypicalUse& use)
{
    Calculator calc;
    calc.choose_lens_type(use.lens_type == QLatin1String("T") ? 0 : 1);
    calc.type(ListId::add, use.add.toStdString());
    calc.type(ListId::right_sphere, use.right_sphere.toStdString());
    calc.type(ListId::left_sphere, use.left_sphere.toStdString());
    calc.press_range(use.range);
    return calc.order();
}

} // namespace brolvent::testing

// The two windows' layout tables agree: every look belongs to a placed control or to its window,
// no control is placed or given a look twice, and every look sets something it can set.
#include "ui/layout.h"

#include <QtTest>

#include <set>

using namespace brolvent::layout;

namespace {

struct WindowTables {
    std::string_view window;
    std::span<const Place> places;
    std::span<const Look> looks;
};

const std::array<WindowTables, 2> windows = {
    WindowTables{"frmMain", main_places, main_looks},
    WindowTables{"frmSplash", splash_places, splash_looks},
};

QString text(std::string_view name)
{
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tables_agree_data();
    void tables_agree();
};

void TestLayout::tables_agree_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("calculator") << 0;
    QTest::newRow("splash") << 1;
}

void TestLayout::tables_agree()
{
    QFETCH(int, index);
    const WindowTables& tables = windows.at(static_cast<std::size_t>(index));

    std::set<std::string_view> placed;
    for (const Place& place : tables.places)
        QVERIFY2(placed.insert(place.name).second, qPrintable(text(place.name) + " is placed twice"));

    std::set<std::string_view> looked;
    for (const Look& look : tables.looks) {
        const QString name = text(look.name);
        QVERIFY2(looked.insert(look.name).second, qPrintable(name + " has two looks"));
        QVERIFY2(look.name == tables.window || placed.count(look.name) == 1,
            qPrintable(name + " has a look but no place"));
        QVERIFY2(find_look(tables.looks, look.name) == &look, qPrintable(name + " is not found as itself"));
        QVERIFY2(look.points >= 0, qPrintable(name + " has a negative size"));
        // Bold and underline are set with a size; without one the parent's font stays whole.
        QVERIFY2(look.points > 0 || (!look.bold && !look.underline),
            qPrintable(name + " is bold or underlined without a size"));
        QVERIFY2(look.points > 0 || look.background || look.text, qPrintable(name + " sets nothing"));
    }
    QVERIFY2(looked.count(tables.window) == 1, qPrintable(text(tables.window) + " has no look of its own"));
    QVERIFY(find_look(tables.looks, "no such control") == nullptr);
}

QTEST_APPLESS_MAIN(TestLayout)
#include "test_layout.moc"

// The two windows' layout and texts tables agree: every look and text belongs to a placed control
// or to its window, no control is placed, given a look or a text twice, every look sets something
// it can set, and the stacking and tab orders and the other lists of controls name placed controls
// once each.
#include "design/layout.h"
#include "design/texts.h"

#include <QtTest>

#include <cctype>

#include <set>
#include <utility>

using namespace brolvent::layout;
using brolvent::texts::ControlText;

namespace {

struct WindowTables {
    std::string_view window;
    std::span<const Place> places;
    std::span<const Look> looks;
    std::span<const ControlText> texts;
};

const std::array<WindowTables, 2> windows = {
    WindowTables{"frmMain", main_places, main_looks, brolvent::texts::main_texts},
    WindowTables{"frmSplash", splash_places, splash_looks, brolvent::texts::splash_texts},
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
    void orders_name_placed_controls_data();
    void orders_name_placed_controls();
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

    std::set<std::string_view> texted;
    for (const ControlText& entry : tables.texts) {
        const QString name = text(entry.name);
        QVERIFY2(texted.insert(entry.name).second, qPrintable(name + " has two texts"));
        QVERIFY2(entry.name == tables.window || placed.count(entry.name) == 1,
            qPrintable(name + " has a text but no place"));
        QVERIFY2(!entry.caption.empty() || !entry.accessible.empty(), qPrintable(name + " says nothing"));
        // An access key is a letter after a single "&".
        const std::size_t amp = entry.caption.find('&');
        QVERIFY2(amp == std::string_view::npos
                || (amp + 1 < entry.caption.size() && std::isalpha(static_cast<unsigned char>(entry.caption[amp + 1]))
                    && entry.caption.find('&', amp + 1) == std::string_view::npos),
            qPrintable(name + " has a broken access key"));
    }
}

void TestLayout::orders_name_placed_controls_data()
{
    // Each list of names with the places table of its window.
    QTest::addColumn<int>("which");
    QTest::newRow("stacking") << 0;
    QTest::newRow("tab order") << 1;
    QTest::newRow("shown with the calculator") << 2;
    QTest::newRow("splash click targets") << 3;
}

void TestLayout::orders_name_placed_controls()
{
    QFETCH(int, which);
    const std::array<std::pair<std::span<const std::string_view>, std::span<const Place>>, 4> lists = {{
        {main_stacking, main_places},
        {main_tab_order, main_places},
        {main_calculator_controls, main_places},
        {splash_click_targets, splash_places},
    }};
    const auto [order, places] = lists.at(static_cast<std::size_t>(which));
    std::set<std::string_view> seen;
    for (const std::string_view name : order) {
        QVERIFY2(find_place(places, name) != nullptr, qPrintable(text(name) + " has no place"));
        QVERIFY2(seen.insert(name).second, qPrintable(text(name) + " comes twice"));
    }
}

QTEST_APPLESS_MAIN(TestLayout)
#include "test_layout.moc"

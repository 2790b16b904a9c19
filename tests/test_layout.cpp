// The two windows' layout, controls and texts tables agree: every look and text belongs to a placed
// control or to its window, no control is placed, given a look or a text twice, every look sets
// something it can set, every placed control is described once, in a container that holds it,
// with the texts its kind needs and the lens type, list or range it stands for, and the stacking
// and tab orders and the other lists of controls name placed controls once each.
#include "design/advert.h"
#include "design/controls.h"
#include "design/layout.h"
#include "design/texts.h"
#include "model/calculator.h"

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
    std::span<const Control> controls;
    std::span<const TouchPlace> touch_places;
};

const std::array<WindowTables, 2> windows = {
    WindowTables{
        "frmMain", main_places, main_looks, brolvent::texts::main_texts, main_controls, touch_main_places},
    WindowTables{"frmSplash", splash_places, splash_looks, brolvent::texts::splash_texts, splash_controls,
        touch_splash_places},
};

// The kinds that hold other controls.
bool holds_controls(Kind kind)
{
    return kind == Kind::frame || kind == Kind::prompt || kind == Kind::advert || kind == Kind::results;
}

// How many things of its kind a control's index may stand for; 0 for a kind that stands for none.
int index_count(Kind kind)
{
    switch (kind) {
    case Kind::selector:
    case Kind::banner:
        return static_cast<int>(brolvent::lens_types().size());
    case Kind::caption:
    case Kind::list:
        return static_cast<int>(brolvent::list_ids.size());
    case Kind::range:
        return brolvent::range_count;
    case Kind::stored_picture:
        return brolvent::ad_picture_count;
    default:
        return 0;
    }
}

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
    void controls_describe_every_placed_control_data() { tables_agree_data(); }
    void controls_describe_every_placed_control();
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
        QVERIFY2(look.points > 0 || look.background || look.text || look.align,
            qPrintable(name + " sets nothing"));
    }
    QVERIFY2(looked.count(tables.window) == 1, qPrintable(text(tables.window) + " has no look of its own"));
    QVERIFY(find_look(tables.looks, "no such control") == nullptr);

    std::set<std::string_view> texted;
    for (const ControlText& entry : tables.texts) {
        const QString name = text(entry.name);
        QVERIFY2(texted.insert(entry.name).second, qPrintable(name + " has two texts"));
        QVERIFY2(entry.name == tables.window || placed.count(entry.name) == 1,
            qPrintable(name + " has a text but no place"));
        QVERIFY2(!entry.caption.empty() || !entry.accessible.empty() || entry.shows != nullptr,
            qPrintable(name + " says nothing"));
        // An access key is a letter after a single "&".
        const std::size_t amp = entry.caption.find('&');
        QVERIFY2(amp == std::string_view::npos
                || (amp + 1 < entry.caption.size()
                    && std::isalpha(static_cast<unsigned char>(entry.caption[amp + 1]))
                    && entry.caption.find('&', amp + 1) == std::string_view::npos),
            qPrintable(name + " has a broken access key"));
    }
}

void TestLayout::controls_describe_every_placed_control()
{
    QFETCH(int, index);
    const WindowTables& tables = windows.at(static_cast<std::size_t>(index));

    // One control a place, in the places table's order: containers come before what they hold.
    QCOMPARE(tables.controls.size(), tables.places.size());
    std::set<std::string_view> earlier;
    std::set<std::pair<Kind, int>> stands_for;
    for (std::size_t i = 0; i < tables.controls.size(); ++i) {
        const Control& control = tables.controls[i];
        const QString name = text(control.name);
        QCOMPARE(name, text(tables.places[i].name));
        QVERIFY2(find_control(tables.controls, control.name) == &control,
            qPrintable(name + " is described twice"));
        if (!control.container.empty()) {
            const Control* container = find_control(tables.controls, control.container);
            QVERIFY2(container != nullptr && earlier.count(control.container) == 1,
                qPrintable(name + " lies in a control not described before it"));
            QVERIFY2(
                holds_controls(container->kind), qPrintable(name + " lies in a control that holds none"));
        }
        earlier.insert(control.name);
        // Its texts, where the texts tables give them.
        if (has_texts_row(control.kind))
            QVERIFY2(brolvent::texts::find_text(tables.texts, control.name) != nullptr,
                qPrintable(name + " has no row in the texts table"));
        // What it stands for, once each.
        const int count = index_count(control.kind);
        if (count == 0) {
            QVERIFY2(control.index == -1, qPrintable(name + " stands for something its kind has none of"));
            continue;
        }
        QVERIFY2(control.index >= 0 && control.index < count, qPrintable(name + " stands for nothing"));
        QVERIFY2(stands_for.emplace(control.kind, control.index).second,
            qPrintable(name + " stands for what another control does"));
    }
    // The lens types name their selectors and banners as the controls table does, and every list
    // has its caption.
    for (const Control& control : tables.controls) {
        const auto at = static_cast<std::size_t>(control.index);
        if (control.kind == Kind::selector)
            QCOMPARE(text(brolvent::lens_types()[at].selector), text(control.name));
        if (control.kind == Kind::banner)
            QCOMPARE(text(brolvent::lens_types()[at].banner), text(control.name));
        if (control.kind == Kind::list)
            QVERIFY2(find_control(tables.controls, Kind::caption, control.index) != nullptr,
                qPrintable(text(control.name) + " has no caption"));
    }
    // The touch layout places the same controls, and only those.
    for (const TouchPlace& place : tables.touch_places)
        QVERIFY2(find_control(tables.controls, place.name) != nullptr,
            qPrintable(text(place.name) + " has a touch place but is no control of the window"));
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

// The Calculator as every view drives it: lens-type choices, picks, steps and typing in the lists,
// range presses and Clear, checked against the state a view shows.
#include "cases.h"
#include "model/calculator.h"

#include <QtTest>

#include <algorithm>

using namespace brolvent;
using namespace brolvent::testing;

Q_DECLARE_METATYPE(brolvent::ListId)

namespace {

// The index of the item `text` in a list, or -1.
int item_index(const Calculator& calc, ListId id, const QString& text)
{
    const std::vector<std::string>& items = calc.list(id).items;
    const auto found = std::find(items.begin(), items.end(), text.toStdString());
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Picks the item `text`, as from the list's popup.
void pick_text(Calculator& calc, ListId id, const QString& text)
{
    const int index = item_index(calc, id, text);
    QVERIFY2(index >= 0, qPrintable(QStringLiteral("no item %1").arg(text)));
    calc.pick(id, index);
}

// "101000" style: one character per range button, '1' where it is enabled.
QString enabled_ranges(const Calculator& calc)
{
    QString enabled;
    for (const RangeButtonState& range : calc.ranges())
        enabled += range.enabled ? u'1' : u'0';
    return enabled;
}

// Each range button's state and tag, one line each, so that a difference names the button.
QStringList range_states(const Calculator& calc)
{
    QStringList states;
    for (const RangeButtonState& range : calc.ranges())
        states << QStringLiteral("%1, tag \"%2\"")
                      .arg(range.enabled ? QStringLiteral("on") : QStringLiteral("off"),
                          QString::fromStdString(range.tag));
    return states;
}

QString row_text(const Calculator& calc)
{
    QStringList fields;
    for (const std::string& field : calc.shift_row())
        fields << QString::fromStdString(field);
    return fields.join(u',');
}

QStringList result_texts(const Calculator& calc)
{
    const RangeResult& texts = calc.results().texts;
    return {QString::fromStdString(texts.shift), QString::fromStdString(texts.reading_r),
        QString::fromStdString(texts.reading_l)};
}

QStringList items(const ListState& list)
{
    QStringList texts;
    for (const std::string& item : list.items)
        texts << QString::fromStdString(item);
    return texts;
}

QStringList list_texts(const Calculator& calc)
{
    QStringList texts;
    for (const ListId id : list_ids)
        texts << QString::fromStdString(calc.list(id).text);
    return texts;
}

QString lens_code(const Calculator& calc)
{
    return calc.lens_type() != nullptr ? QString::fromUtf8(calc.lens_type()->code) : QString();
}

// The lens types by code, in the order the calculator numbers them.
std::size_t lens_index(const QString& code)
{
    return code == QLatin1String("T") ? 0 : 1;
}

} // namespace

class TestCalculator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void starts_with_nothing_chosen();
    void typical_use_shows_shift_and_readings_data();
    void typical_use_shows_shift_and_readings();
    void first_choice_reveals_and_later_choices_keep_results_data();
    void first_choice_reveals_and_later_choices_keep_results();
    void add_without_a_row_keeps_every_button_data();
    void add_without_a_row_keeps_every_button();
    void typed_sphere_changes_nothing_until_a_press_data();
    void typed_sphere_changes_nothing_until_a_press();
    void typed_add_reloads_at_each_keystroke_data();
    void typed_add_reloads_at_each_keystroke();
    void step_moves_within_the_list_data();
    void step_moves_within_the_list();
    void pick_outside_the_list_does_nothing_data();
    void pick_outside_the_list_does_nothing();
    void disabled_range_press_does_nothing_data();
    void disabled_range_press_does_nothing();
    void clear_empties_only_the_results();
};

void TestCalculator::starts_with_nothing_chosen()
{
    const Calculator calc;
    QVERIFY(!calc.calculator_shown());
    QVERIFY(calc.lens_type() == nullptr);
    for (const ListId id : list_ids) {
        QVERIFY(calc.list(id).items.empty());
        QVERIFY(calc.list(id).text.empty());
        QCOMPARE(calc.list(id).current, -1);
    }
    QCOMPARE(calc.fills(), 0U);
    QCOMPARE(enabled_ranges(calc), QStringLiteral("000000"));
    QCOMPARE(calc.results().pressed, -1);
    QCOMPARE(result_texts(calc), (QStringList{"", "", ""}));
    QCOMPARE(calc.presses(), 0U);
}

void TestCalculator::typical_use_shows_shift_and_readings_data()
{
    add_typical_use_rows();
}

// Spheres first, then the ADD, as the lists sit from left to right.
void TestCalculator::typical_use_shows_shift_and_readings()
{
    QFETCH(TypicalUse, use);

    Calculator calc;
    calc.choose_lens_type(lens_index(use.lens_type));
    QCOMPARE(lens_code(calc), use.lens_type);
    pick_text(calc, ListId::right_sphere, use.right_sphere);
    pick_text(calc, ListId::left_sphere, use.left_sphere);
    pick_text(calc, ListId::add, use.add);
    QCOMPARE(enabled_ranges(calc), use.enabled);
    QCOMPARE(calc.shift_row().size(), std::size_t{6});
    QCOMPARE(list_texts(calc), (QStringList{use.right_sphere, use.left_sphere, use.add}));

    calc.press_range(use.range);
    QCOMPARE(result_texts(calc), use.results);
    QCOMPARE(calc.results().pressed, use.range);
    QCOMPARE(calc.presses(), 1U);
    // Only the choice filled the lists.
    QCOMPARE(calc.fills(), 1U);

    // The same press again shows the same numbers and counts as a press of its own.
    calc.press_range(use.range);
    QCOMPARE(result_texts(calc), use.results);
    QCOMPARE(calc.presses(), 2U);
}

void TestCalculator::first_choice_reveals_and_later_choices_keep_results_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("adds"); // of the second choice

    const QStringList t_adds = add_list(QStringLiteral("T"));
    const QStringList h_adds = add_list(QStringLiteral("H"));
    QTest::newRow("T, then H") << "T"
                               << "H" << h_adds;
    QTest::newRow("H, then T") << "H"
                               << "T" << t_adds;
    QTest::newRow("T, then T again") << "T"
                                     << "T" << t_adds;
}

void TestCalculator::first_choice_reveals_and_later_choices_keep_results()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    QFETCH(QStringList, adds);

    Calculator calc;
    calc.choose_lens_type(lens_index(first));
    QVERIFY(calc.calculator_shown());
    QCOMPARE(calc.fills(), 1U);
    // Nothing to press before an ADD is picked.
    QCOMPARE(enabled_ranges(calc), QStringLiteral("000000"));
    QVERIFY(calc.shift_row().empty());

    pick_text(calc, ListId::add, QStringLiteral("1.25"));
    pick_text(calc, ListId::right_sphere, QStringLiteral("2.50"));
    calc.type(ListId::left_sphere, "abc");
    calc.press_range(0);
    const QStringList results = result_texts(calc);
    const QStringList states = range_states(calc);
    const QString row = row_text(calc);
    QVERIFY(!row.isEmpty());

    calc.choose_lens_type(lens_index(then));
    QVERIFY(calc.calculator_shown());
    QCOMPARE(lens_code(calc), then);
    QCOMPARE(calc.fills(), 2U);
    // The lists are filled anew: ADD empty with no item current, both spheres on 0.00.
    const ListState& add = calc.list(ListId::add);
    QCOMPARE(items(add), adds);
    QCOMPARE(add.current, -1);
    QVERIFY(add.text.empty());
    for (const ListId id : {ListId::right_sphere, ListId::left_sphere}) {
        const ListState& sphere = calc.list(id);
        QCOMPARE(sphere.items.size(), std::size_t{81});
        QCOMPARE(sphere.items.front(), std::string("-10.00"));
        QCOMPARE(sphere.items.back(), std::string("10.00"));
        QCOMPARE(sphere.current, 40);
        QCOMPARE(sphere.text, std::string("0.00"));
    }
    // The results, the row and the buttons stay until the next press or ADD.
    QCOMPARE(result_texts(calc), results);
    QCOMPARE(calc.results().pressed, 0);
    QCOMPARE(row_text(calc), row);
    QCOMPARE(range_states(calc), states);
    QCOMPARE(calc.presses(), 1U);

    // A press before the next ADD uses the kept row with the ADD list's empty text.
    calc.press_range(0);
    QCOMPARE(result_texts(calc), (QStringList{"-1.25", "0.00", "0.00"}));
}

void TestCalculator::add_without_a_row_keeps_every_button_data()
{
    QTest::addColumn<QString>("how"); // "type" into the ADD, or "pick" a sphere after a new lens type
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("results"); // of a press of 4.00 m afterwards

    QTest::newRow("typed 0.60, between rows") << "type"
                                              << "0.60" << QStringList{"", "+0.60", "+0.60"};
    QTest::newRow("typed letters") << "type"
                                   << "abc" << QStringList{"", "0.00", "0.00"};
    QTest::newRow("typed ADD emptied") << "type"
                                       << "" << QStringList{"", "0.00", "0.00"};
    QTest::newRow("typed 3.75, past the table") << "type"
                                                << "3.75" << QStringList{"", "+3.75", "+3.75"};
    QTest::newRow("sphere picked after choosing T, ADD still empty")
        << "pick"
        << "1.50" << QStringList{"", "+1.50", "0.00"};
}

// The row of H 1.00 enables the first three buttons; an ADD without a row then loads an empty
// row and leaves every button, tag included, as it was.
void TestCalculator::add_without_a_row_keeps_every_button()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QStringList, results);

    Calculator calc;
    calc.choose_lens_type(1);
    pick_text(calc, ListId::add, QStringLiteral("1.00"));
    const QStringList states = range_states(calc);
    QCOMPARE(enabled_ranges(calc), QStringLiteral("111000"));

    if (how == QLatin1String("type")) {
        calc.type(ListId::add, text.toStdString());
    } else {
        calc.choose_lens_type(0);
        QCOMPARE(calc.shift_row().size(), std::size_t{6});
        pick_text(calc, ListId::right_sphere, text);
    }
    QVERIFY(calc.shift_row().empty());
    QCOMPARE(range_states(calc), states);

    calc.press_range(1);
    QCOMPARE(result_texts(calc), results);
}

void TestCalculator::typed_sphere_changes_nothing_until_a_press_data()
{
    QTest::addColumn<ListId>("sphere");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("results"); // of a press of 4.00 m afterwards

    QTest::newRow("right, an item's text")
        << ListId::right_sphere << "-2.00" << QStringList{"-0.75", "-2.00", "0.00"};
    QTest::newRow("left, a number with a unit")
        << ListId::left_sphere << "1.5 D" << QStringList{"-0.75", "0.00", "+1.50"};
    QTest::newRow("right, letters") << ListId::right_sphere << "abc" << QStringList{"-0.75", "0.00", "0.00"};
}

// After H 1.00 and a switch to T, the row of H 1.00 is kept: a sphere reload would empty it.
void TestCalculator::typed_sphere_changes_nothing_until_a_press()
{
    QFETCH(ListId, sphere);
    QFETCH(QString, text);
    QFETCH(QStringList, results);

    Calculator calc;
    calc.choose_lens_type(1);
    pick_text(calc, ListId::add, QStringLiteral("1.00"));
    calc.press_range(2);
    calc.choose_lens_type(0);
    const QStringList before = result_texts(calc);
    const QStringList states = range_states(calc);

    calc.type(sphere, text.toStdString());
    QCOMPARE(calc.list(sphere).text, text.toStdString());
    // Typing is not a pick: the current item stays 0.00.
    QCOMPARE(calc.list(sphere).current, 40);
    QCOMPARE(calc.shift_row().size(), std::size_t{6});
    QCOMPARE(range_states(calc), states);
    QCOMPARE(result_texts(calc), before);
    QCOMPARE(calc.presses(), 1U);

    calc.press_range(1);
    QCOMPARE(result_texts(calc), results);
}

void TestCalculator::typed_add_reloads_at_each_keystroke_data()
{
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QStringList>("texts"); // the ADD's text after each keystroke
    QTest::addColumn<QStringList>("enabled"); // the buttons after each keystroke
    QTest::addColumn<QList<int>>("fields"); // the row's size after each keystroke

    // "3" is key 300 and "3." still is; "3.2" is key 320, which has no row, so the
    // buttons of 300 stay on.
    QTest::newRow("H 3.25") << "H" << QStringList{"3", "3.", "3.2", "3.25"}
                            << QStringList{"001111", "001111", "001111", "000011"} << QList<int>{6, 6, 0, 6};
    QTest::newRow("T 1.25") << "T" << QStringList{"1", "1.", "1.2", "1.25"}
                            << QStringList{"010000", "010000", "010000", "101000"} << QList<int>{6, 6, 0, 6};
    QTest::newRow("T 2.00 erased back to 2")
        << "T" << QStringList{"2.00", "2.0", "2.", "2", ""}
        << QStringList{"010101", "010101", "010101", "010101", "010101"} << QList<int>{6, 6, 6, 6, 0};
}

void TestCalculator::typed_add_reloads_at_each_keystroke()
{
    QFETCH(QString, lens);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, enabled);
    QFETCH(QList<int>, fields);

    Calculator calc;
    calc.choose_lens_type(lens_index(lens));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        calc.type(ListId::add, texts[i].toStdString());
        QCOMPARE(QString::fromStdString(calc.list(ListId::add).text), texts[i]);
        QCOMPARE(enabled_ranges(calc), enabled[i]);
        QCOMPARE(static_cast<int>(calc.shift_row().size()), fields[i]);
        QCOMPARE(calc.list(ListId::add).current, -1);
    }
    QCOMPARE(calc.fills(), 1U);
}

void TestCalculator::step_moves_within_the_list_data()
{
    QTest::addColumn<QString>("lens");
    QTest::addColumn<ListId>("list");
    QTest::addColumn<QString>("start"); // the item picked first; empty for the list as filled
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row"); // the shift row afterwards

    QTest::newRow("ADD down from none picks the first") << "T" << ListId::add << "" << 1 << 0 << "0.75"
                                                        << "0.75,0,0,0,0,0";
    QTest::newRow("ADD up from none does nothing") << "T" << ListId::add << "" << -1 << -1 << ""
                                                   << "";
    QTest::newRow("ADD up from 1.50") << "H" << ListId::add << "1.50" << -1 << 3 << "1.25"
                                      << "1.25,1,0.75,0.5,0,0";
    QTest::newRow("ADD down at the last does nothing") << "T" << ListId::add << "2.25" << 1 << 6 << "2.25"
                                                       << "2.25,0,1.75,0,1.25,0";
    QTest::newRow("ADD up at the first does nothing") << "H" << ListId::add << "0.50" << -1 << 0 << "0.50"
                                                      << "0.5,0,0,0,0,0";
    QTest::newRow("right sphere down from 0.00") << "H" << ListId::right_sphere << "" << 1 << 41 << "0.25"
                                                 << "";
    QTest::newRow("left sphere up from 0.00") << "T" << ListId::left_sphere << "" << -1 << 39 << "-0.25"
                                              << "";
    QTest::newRow("right sphere up at -10.00 does nothing")
        << "H" << ListId::right_sphere << "-10.00" << -1 << 0 << "-10.00"
        << "";
    QTest::newRow("left sphere down at 10.00 does nothing")
        << "T" << ListId::left_sphere << "10.00" << 1 << 80 << "10.00"
        << "";
}

void TestCalculator::step_moves_within_the_list()
{
    QFETCH(QString, lens);
    QFETCH(ListId, list);
    QFETCH(QString, start);
    QFETCH(int, by);
    QFETCH(int, current);
    QFETCH(QString, text);
    QFETCH(QString, row);

    Calculator calc;
    calc.choose_lens_type(lens_index(lens));
    if (!start.isEmpty())
        pick_text(calc, list, start);
    calc.step(list, by);
    QCOMPARE(calc.list(list).current, current);
    QCOMPARE(QString::fromStdString(calc.list(list).text), text);
    QCOMPARE(row_text(calc), row);
}

void TestCalculator::pick_outside_the_list_does_nothing_data()
{
    QTest::addColumn<ListId>("list");
    QTest::addColumn<int>("index");

    QTest::newRow("ADD, -1") << ListId::add << -1;
    QTest::newRow("ADD, one past the last") << ListId::add << 7;
    QTest::newRow("right sphere, one past the last") << ListId::right_sphere << 81;
    QTest::newRow("left sphere, -1") << ListId::left_sphere << -1;
}

// After H 1.00 and a switch to T, any reload would empty the kept row.
void TestCalculator::pick_outside_the_list_does_nothing()
{
    QFETCH(ListId, list);
    QFETCH(int, index);

    Calculator calc;
    calc.choose_lens_type(1);
    pick_text(calc, ListId::add, QStringLiteral("1.00"));
    calc.choose_lens_type(0);
    const QStringList texts = list_texts(calc);
    const int current = calc.list(list).current;

    calc.pick(list, index);
    QCOMPARE(list_texts(calc), texts);
    QCOMPARE(calc.list(list).current, current);
    QCOMPARE(calc.shift_row().size(), std::size_t{6});
}

void TestCalculator::disabled_range_press_does_nothing_data()
{
    // Every button the shared cases leave disabled (lens type, ADD picked or empty for none, range),
    // then what only the calculator can be asked: no lens type, and buttons that do not exist.
    add_disabled_range_rows();
    QTest::newRow("before any lens type") << ""
                                          << "" << 0;
    QTest::newRow("no such range, -1") << "H"
                                       << "2.50" << -1;
    QTest::newRow("no such range, 6") << "H"
                                      << "2.50" << 6;
}

void TestCalculator::disabled_range_press_does_nothing()
{
    QFETCH(QString, lens_type);
    QFETCH(QString, add);
    QFETCH(int, range);

    Calculator calc;
    if (!lens_type.isEmpty())
        calc.choose_lens_type(lens_index(lens_type));
    if (!add.isEmpty()) {
        pick_text(calc, ListId::add, add);
        // A shown result from the first enabled button, so that a press over it would be seen.
        const int enabled = static_cast<int>(enabled_ranges(calc).indexOf(u'1'));
        QVERIFY(enabled >= 0);
        calc.press_range(enabled);
        QVERIFY(!calc.results().texts.reading_r.empty());
    }
    const QStringList results = result_texts(calc);
    const int pressed = calc.results().pressed;
    const unsigned presses = calc.presses();

    calc.press_range(range);
    QCOMPARE(result_texts(calc), results);
    QCOMPARE(calc.results().pressed, pressed);
    QCOMPARE(calc.presses(), presses);
}

void TestCalculator::clear_empties_only_the_results()
{
    Calculator calc;
    calc.choose_lens_type(1);
    pick_text(calc, ListId::add, QStringLiteral("2.00"));
    pick_text(calc, ListId::right_sphere, QStringLiteral("-1.50"));
    calc.type(ListId::left_sphere, "1.5 D");
    calc.press_range(3);
    QCOMPARE(result_texts(calc), (QStringList{"-1.25", "+0.50", "+3.50"}));
    const QString row = row_text(calc);
    const QStringList states = range_states(calc);

    calc.clear();
    QCOMPARE(result_texts(calc), (QStringList{"", "", ""}));
    QCOMPARE(calc.results().pressed, -1);
    QCOMPARE(list_texts(calc), (QStringList{"-1.50", "1.5 D", "2.00"}));
    QCOMPARE(row_text(calc), row);
    QCOMPARE(range_states(calc), states);
    QCOMPARE(lens_code(calc), QStringLiteral("H"));

    // The buttons still work after Clear.
    calc.press_range(3);
    QCOMPARE(result_texts(calc), (QStringList{"-1.25", "+0.50", "+3.50"}));
}

QTEST_APPLESS_MAIN(TestCalculator)
#include "test_calculator.moc"

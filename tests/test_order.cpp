// The lens order the Calculator gives for the results on show: its text, its items and its HTML
// table, kept as pressed while the lists change, and absent whenever no whole result is on show.
#include "model/calculator.h"
#include "model/order.h"

#include <brolvent/version.h>

#include <QtTest>

#include <algorithm>

using namespace brolvent;

namespace {

// The list an action names: "right", "left" or "add".
ListId list_named(const QString& name)
{
    // Any name other than "right" or "left" selects the ADD list, so a misspelt list name in a
    // script acts on the ADD list.
    if (name == QLatin1String("right"))
        return ListId::right_sphere;
    if (name == QLatin1String("left"))
        return ListId::left_sphere;
    return ListId::add;
}

// The index of the item `text` in a list, or -1.
int item_index(const Calculator& calc, ListId id, const QString& text)
{
    // Matching is on the whole item text, so a pick must name it as the list holds it, such as
    // "-2.00" rather than "-2".
    const std::vector<std::string>& items = calc.list(id).items;
    const auto found = std::find(items.begin(), items.end(), text.toStdString());
    // The iterator distance is the item's position in the list, which is the index that
    // Calculator::pick expects.
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

// Does what each action of `script` says, in turn; actions are separated by "; ": "lens T",
// "lens H", "pick <list> <item>", "type <list> <text>" (the text may hold blanks, or be empty),
// "step <list> <by>", "press <index>", "clear".
void run(Calculator& calc, const QString& script)
{
    // Splitting on "; " with empty parts skipped means "type add ; press 0" yields "type add " and
    // "press 0". The first then types an empty text, because field 2 of "type add " is empty.
    for (const QString& action : script.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        // Verb and list name are single blank-separated fields, so neither may hold a blank.
        const QString verb = action.section(u' ', 0, 0);
        const QString what = action.section(u' ', 1, 1);
        // Field 2 to the end keeps any inner and leading blanks. For example, "type right  1.5 D"
        // gives the text " 1.5 D", and "type left \t-2" gives "\t-2".
        const QString text = action.section(u' ', 2);
        if (verb == QLatin1String("lens")) {
            // Only "T" maps to lens type 0, and every other code chooses 1, so "lens H" and any
            // typo both give type 1.
            calc.choose_lens_type(what == QLatin1String("T") ? 0 : 1);
        } else if (verb == QLatin1String("pick")) {
            const int index = item_index(calc, list_named(what), text);
            // A missing item fails the check and returns from run without the pick, so the actions
            // after it in the script are not done.
            QVERIFY2(index >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(text, what)));
            calc.pick(list_named(what), index);
        } else if (verb == QLatin1String("type")) {
            calc.type(list_named(what), text.toStdString());
        } else if (verb == QLatin1String("step")) {
            // A step amount that is not a number converts to 0.
            calc.step(list_named(what), text.toInt());
        } else if (verb == QLatin1String("press")) {
            // The index goes to the calculator unchecked. The test data also presses -1 and 6,
            // which show nothing and make no order.
            calc.press_range(what.toInt());
        } else if (verb == QLatin1String("clear")) {
            calc.clear();
        } else {
            // An unrecognised verb fails the test instead of being skipped, so a misspelt action
            // cannot pass unnoticed.
            QFAIL(qPrintable(QStringLiteral("unknown action: %1").arg(action)));
        }
    }
}

// The order's last line: the version comes from the build, so a new version changes no row here.
QString made_with()
{
    // Major fills %1 and minor fills %2, giving the trailing "Calculated with" line with its
    // newline, which every expected order text lacks and has appended.
    return QStringLiteral("Calculated with: Brolvent %1.%2\n").arg(version::major).arg(version::minor);
}

// The order's text, or "(no order)".
QString order_of(const Calculator& calc)
{
    // order() yields nothing unless a whole result is on show, and the placeholder text lets that
    // case be compared like any order.
    const std::optional<Order> order = calc.order();
    return order ? QString::fromStdString(order->text()) : QStringLiteral("(no order)");
}

// Gives the shift, right reading and left reading on show, in that order, which is the order of
// the "results" column in the no-order data.
QStringList result_texts(const Calculator& calc)
{
    // A result that is not on show has an empty text here, so a list of three empty strings means
    // nothing is shown.
    const RangeResult& texts = calc.results().texts;
    return {QString::fromStdString(texts.shift), QString::fromStdString(texts.reading_r),
        QString::fromStdString(texts.reading_l)};
}

// The order of the usual press of these tests: H, RE -2.00, LE 0.00, ADD 1.00 at 4.00 m.
const QString usual_press
    = QStringLiteral("lens H; pick right -2.00; pick left 0.00; pick add 1.00; press 1");
const QString usual_order = QStringLiteral("Lens: Halvex Office\n"
                                           "ADD: 1.00\n"
                                           "Range: 4.00 m\n"
                                           "Shift: -0.75\n"
                                           "Right eye (RE): sphere -2.00, reading -1.00\n"
                                           "Left eye (LE): sphere 0.00, reading +1.00\n");

} // namespace

// QtTest runs these slots in declaration order. Each *_data slot fills the rows for the slot of
// the same name without the suffix. Every test builds its own Calculator, so no calculator state
// carries over between tests.
class TestOrder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Fixed presses, picked or typed, each checked line by line against the order text.
    void order_states_what_the_results_show_data();
    void order_states_what_the_results_show();
    // A typed ADD is rounded to hundredths to choose a shift-table row, and the order then names
    // that row's ADD.
    void order_states_the_add_of_the_row_in_use_data();
    void order_states_the_add_of_the_row_in_use();
    // A change to the lists after a press must not alter the order until the next press.
    void order_keeps_the_pressed_state_data();
    void order_keeps_the_pressed_state();
    // Every way of ending with no whole result on show must give no order.
    void no_order_without_a_whole_result_data();
    void no_order_without_a_whole_result();
    // Checks that the order survives disabled presses and is replaced or removed only by clear or
    // a new press.
    void order_lasts_until_clear_or_the_next_press();
    void items_and_table_of_an_order();
    // Uses order_html and order_text directly on hand-made items instead of going through a
    // Calculator.
    void table_escapes_every_text_data();
    void table_escapes_every_text();
    // Checks the printable slip of each lens type, both as text and as HTML.
    void slip_of_each_lens_type_data();
    void slip_of_each_lens_type();
};

// Rows run in order through the same press path. Range indexes are 0 Infinity, 1 4.00 m, 2 2.00 m,
// 3 1.35 m, 4 1.00 m, 5 0.80 m.
void TestOrder::order_states_what_the_results_show_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QString>("order"); // without its last line, the program's name and version

    // Press 1 is the 4.00 m button.
    QTest::newRow("H 1.00 at 4.00 m") << usual_press << usual_order;
    // The readings are -1.25 + 1.75 = +0.50 and -0.50 + 1.75 = +1.25.
    QTest::newRow("T 1.75 at Infinity, negative spheres")
        << "lens T; pick right -1.25; pick left -0.50; pick add 1.75; press 0"
        << QStringLiteral("Lens: Tarnwick Office\n"
                          "ADD: 1.75\n"
                          "Range: Infinity\n"
                          "Shift: -1.75\n"
                          "Right eye (RE): sphere -1.25, reading +0.50\n"
                          "Left eye (LE): sphere -0.50, reading +1.25\n");
    // -1.75 + 1.75 gives a reading of exactly 0.00, printed with no sign, while the +10.00 sphere
    // gets its "+".
    QTest::newRow("T 1.75 at 1.00 m, positive sphere, zero reading")
        << "lens T; pick right -1.75; pick left 10.00; pick add 1.75; press 4"
        << QStringLiteral("Lens: Tarnwick Office\n"
                          "ADD: 1.75\n"
                          "Range: 1.00 m\n"
                          "Shift: -0.75\n"
                          "Right eye (RE): sphere -1.75, reading 0.00\n"
                          "Left eye (LE): sphere +10.00, reading +11.75\n");
    // -10.00 is the lowest picked sphere here, and -10.00 + 2.25 = -7.75.
    QTest::newRow("T 2.25 at 2.00 m, lowest sphere")
        << "lens T; pick right -10.00; pick left -0.25; pick add 2.25; press 2"
        << QStringLiteral("Lens: Tarnwick Office\n"
                          "ADD: 2.25\n"
                          "Range: 2.00 m\n"
                          "Shift: -1.75\n"
                          "Right eye (RE): sphere -10.00, reading -7.75\n"
                          "Left eye (LE): sphere -0.25, reading +2.00\n");
    // The readings are 1.25 + 2.50 = +3.75 and -3.50 + 2.50 = -1.00, a negative reading.
    QTest::newRow("H 2.50 at 0.80 m, negative reading")
        << "lens H; pick right 1.25; pick left -3.50; pick add 2.50; press 5"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 2.50\n"
                          "Range: 0.80 m\n"
                          "Shift: -1.25\n"
                          "Right eye (RE): sphere +1.25, reading +3.75\n"
                          "Left eye (LE): sphere -3.50, reading -1.00\n");
    // Parsing stops at the comma, so "1,75" is 1.00 and uses the H 1.00 row. The right sphere was
    // never picked and counts as 0.00.
    QTest::newRow("typed ADD 1,75 reads as 1.00")
        << "lens H; pick left -0.50; type add 1,75; press 2"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 1.00\n"
                          "Range: 2.00 m\n"
                          "Shift: -0.50\n"
                          "Right eye (RE): sphere 0.00, reading +1.00\n"
                          "Left eye (LE): sphere -0.50, reading +0.50\n");
    // With no sphere picked, both readings equal the typed ADD, 2 written as 2.00.
    QTest::newRow("typed ADD 2 for T") << "lens T; type add 2; press 5"
                                       << QStringLiteral("Lens: Tarnwick Office\n"
                                                         "ADD: 2.00\n"
                                                         "Range: 0.80 m\n"
                                                         "Shift: -0.75\n"
                                                         "Right eye (RE): sphere 0.00, reading +2.00\n"
                                                         "Left eye (LE): sphere 0.00, reading +2.00\n");
    // "1,75" typed as a sphere reads as 1.00, so the right reading is 1.00 + 1.00 = +2.00.
    QTest::newRow("typed sphere 1,75 reads as 1.00")
        << "lens H; pick add 1.00; type right 1,75; press 0"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 1.00\n"
                          "Range: Infinity\n"
                          "Shift: -1.00\n"
                          "Right eye (RE): sphere +1.00, reading +2.00\n"
                          "Left eye (LE): sphere 0.00, reading +1.00\n");
    // A text with no number reads as sphere 0.00, so the reading is the ADD alone, +2.00.
    QTest::newRow("typed letters read as 0.00")
        << "lens T; pick left -1.25; pick add 2.00; type right abc; press 1"
        << QStringLiteral("Lens: Tarnwick Office\n"
                          "ADD: 2.00\n"
                          "Range: 4.00 m\n"
                          "Shift: -1.75\n"
                          "Right eye (RE): sphere 0.00, reading +2.00\n"
                          "Left eye (LE): sphere -1.25, reading +0.75\n");
    // Leading blanks and a tab are skipped, and a trailing unit is ignored, giving +1.50 and
    // -2.00, with readings +3.00 and -0.50.
    QTest::newRow("typed blanks, a unit and no decimals")
        << "lens H; pick add 1.50; type right  1.5 D; type left \t-2; press 3"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 1.50\n"
                          "Range: 1.35 m\n"
                          "Shift: -0.75\n"
                          "Right eye (RE): sphere +1.50, reading +3.00\n"
                          "Left eye (LE): sphere -2.00, reading -0.50\n");
    // -0.001 rounds to zero, and the row checks that the sign is dropped there too.
    QTest::newRow("typed spheres near zero are 0.00, never -0.00")
        << "lens H; pick add 1.00; type right -0.001; type left 0.004; press 0"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 1.00\n"
                          "Range: Infinity\n"
                          "Shift: -1.00\n"
                          "Right eye (RE): sphere 0.00, reading +1.00\n"
                          "Left eye (LE): sphere 0.00, reading +1.00\n");
    // The sphere is rounded on its own; the reading is the results' rounding of the whole sum,
    // held as a 32-bit float (2.005 is just above, 1.005 just below, the half).
    QTest::newRow("typed three decimals: sphere and reading each rounded")
        << "lens H; pick add 1.00; type right 1.005; type left -0.125; press 0"
        << QStringLiteral("Lens: Halvex Office\n"
                          "ADD: 1.00\n"
                          "Range: Infinity\n"
                          "Shift: -1.00\n"
                          "Right eye (RE): sphere +1.00, reading +2.01\n"
                          "Left eye (LE): sphere -0.13, reading +0.88\n");
}

// The expected text in each row has made_with() appended here, so no row depends on the version.
void TestOrder::order_states_what_the_results_show()
{
    QFETCH(QString, actions);
    QFETCH(QString, order);

    Calculator calc;
    run(calc, actions);
    QCOMPARE(order_of(calc), order + made_with());
}

// Each row first picks ADD 1.00 and then types the ADD, so a range button is still on when the
// typed value has no row.
void TestOrder::order_states_the_add_of_the_row_in_use_data()
{
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QString>("typed"); // the ADD as typed, after an ADD of the list was picked
    QTest::addColumn<QString>("add"); // the row the shift comes from; empty: no row, so no order
    QTest::addColumn<QString>("reading"); // both readings (spheres 0.00): the typed ADD itself

    // Hundredths rounded half to even: the typed digits past them choose the row, and the order
    // names that row, never the typed value cut to two decimals.
    QTest::newRow("H 0.995, a tie, to 1.00") << "H"
                                             << "0.995"
                                             << "1.00"
                                             << "+1.00";
    // 0.9949 rounds to 0.99, which H has no row for, so no order is made although the readings
    // show +0.99.
    QTest::newRow("H 0.9949 to 0.99, no row") << "H"
                                              << "0.9949"
                                              << ""
                                              << "+0.99";
    QTest::newRow("H 0.9951 to 1.00") << "H"
                                      << "0.9951"
                                      << "1.00"
                                      << "+1.00";
    QTest::newRow("H 1.0049 to 1.00") << "H"
                                      << "1.0049"
                                      << "1.00"
                                      << "+1.00";
    QTest::newRow("H 1.0051 to 1.01, no row") << "H"
                                              << "1.0051"
                                              << ""
                                              << "+1.01";
    QTest::newRow("H 0.495, a tie, to 0.50") << "H"
                                             << "0.495"
                                             << "0.50"
                                             << "+0.50";
    // The row choice rounds the decimal tie 0.745 down to the even 0.74, which has no row. The
    // reading, taken from the float, rounds up to +0.75, so the two roundings differ here.
    QTest::newRow("H 0.745, a tie, to 0.74, no row") << "H"
                                                     << "0.745"
                                                     << ""
                                                     << "+0.75";
    QTest::newRow("H 0.7451 to 0.75") << "H"
                                      << "0.7451"
                                      << "0.75"
                                      << "+0.75";
    QTest::newRow("H 0.7549 to 0.75") << "H"
                                      << "0.7549"
                                      << "0.75"
                                      << "+0.75";
    // The opposite split from 0.745: the decimal tie goes up to the even 0.76, which has no row,
    // while the float reading rounds down to +0.75.
    QTest::newRow("H 0.755, a tie, to 0.76, no row") << "H"
                                                     << "0.755"
                                                     << ""
                                                     << "+0.75";
    // The row is the 2.00 one, yet the reading is +2.01, so the order's ADD and the shown reading
    // can differ by a hundredth.
    QTest::newRow("H 2.005 to 2.00, reading +2.01") << "H"
                                                    << "2.005"
                                                    << "2.00"
                                                    << "+2.01";
    // The reading is the typed ADD held as a 32-bit float: 3.495 is just below the half there.
    QTest::newRow("H 3.495, a tie, to 3.50, reading +3.49") << "H"
                                                            << "3.495"
                                                            << "3.50"
                                                            << "+3.49";
    QTest::newRow("H blanks and a unit around 0.995") << "H"
                                                      << "  0.995 D"
                                                      << "1.00"
                                                      << "+1.00";
    QTest::newRow("H tab and junk after 1.7549") << "H"
                                                 << "\t1.7549x"
                                                 << "1.75"
                                                 << "+1.75";
    // The comma ends the number at 1, so the row is 1.00 and no later digits count.
    QTest::newRow("H 1,755 reads as 1") << "H"
                                        << "1,755"
                                        << "1.00"
                                        << "+1.00";
    QTest::newRow("T 1.745, a tie, to 1.74, no row") << "T"
                                                     << "1.745"
                                                     << ""
                                                     << "+1.75";
    QTest::newRow("T 1.7451 to 1.75") << "T"
                                      << "1.7451"
                                      << "1.75"
                                      << "+1.75";
    QTest::newRow("T 1.7549 and a blank to 1.75") << "T"
                                                  << "1.7549 "
                                                  << "1.75"
                                                  << "+1.75";
    QTest::newRow("T 1.755, a tie, to 1.76, no row") << "T"
                                                     << "1.755"
                                                     << ""
                                                     << "+1.75";
    QTest::newRow("T 0.7451 to 0.75") << "T"
                                      << "0.7451"
                                      << "0.75"
                                      << "+0.75";
    // H has a 0.50 row and T does not, so the same typed value gives an order for one lens type
    // only.
    QTest::newRow("T 0.495 to 0.50, no row of T") << "T"
                                                  << "0.495"
                                                  << ""
                                                  << "+0.50";
    QTest::newRow("T 2.7549 to 2.75") << "T"
                                      << "2.7549"
                                      << "2.75"
                                      << "+2.75";
    // Here both roundings go up, so there is no row and the reading shows +2.76.
    QTest::newRow("T 2.755, a tie, to 2.76, no row") << "T"
                                                     << "2.755"
                                                     << ""
                                                     << "+2.76";
    QTest::newRow("T blank and mm after 2.2549") << "T"
                                                 << " 2.2549mm"
                                                 << "2.25"
                                                 << "+2.25";
}

// The first enabled range is pressed, whichever it is, so the test does not depend on which
// distances a row allows.
void TestOrder::order_states_the_add_of_the_row_in_use()
{
    QFETCH(QString, lens);
    QFETCH(QString, typed);
    QFETCH(QString, add);
    QFETCH(QString, reading);

    // A picked ADD first leaves buttons on, so that a typed ADD without a row can still be pressed.
    Calculator calc;
    run(calc, QStringLiteral("lens %1; pick add 1.00").arg(lens));
    calc.type(ListId::add, typed.toStdString());
    // The scan needs at least one enabled button, and the check below fails the row otherwise.
    const auto& ranges = calc.ranges();
    const auto on
        = std::find_if(ranges.begin(), ranges.end(), [](const RangeButtonState& r) { return r.enabled; });
    QVERIFY(on != ranges.end());
    const int range = static_cast<int>(on - ranges.begin());
    calc.press_range(range);

    const RangeResult& shown = calc.results().texts;
    QCOMPARE(QString::fromStdString(shown.reading_r), reading);
    QCOMPARE(QString::fromStdString(shown.reading_l), reading);
    const std::optional<Order> order = calc.order();
    // An order must exist exactly when the row names an ADD, and rows with an empty ADD stop after
    // this check.
    QCOMPARE(order.has_value(), !add.isEmpty());
    if (!order)
        return;

    // The row in use is the table's row of the ADD the order states, and the shift is its field.
    const std::string code = lens.toStdString();
    // remove() changes add in place: "1.75" becomes "175", the ADD in hundredths that shift_table
    // takes with the lens code.
    const std::string row(shift_table(code, add.remove(u'.').toInt()));
    std::string joined;
    // The fields of the row in use are joined with commas, with none before the first, so that
    // they can be compared with the table's text for that ADD.
    for (const std::string& field : calc.shift_row())
        joined += (joined.empty() ? "" : ",") + field;
    QCOMPARE(QString::fromStdString(joined), QString::fromStdString(row));
    // Puts the dot back two digits from the end, so "175" becomes "1.75" again. The checks below
    // need this, because the earlier remove() changed add.
    add.insert(add.size() - 2, u'.');

    // Items are indexed by their fixed order: 0 Lens, 1 ADD, 2 Range, 3 Shift, 4 right eye, 5 left
    // eye.
    const std::vector<OrderItem>& items = order->items();
    QCOMPARE(QString::fromStdString(items[1].value), add);
    // The shift and readings in the order must be the texts on show, not values worked out again.
    QCOMPARE(items[3].value, shown.shift);
    QCOMPARE(items[4].value, "sphere 0.00, reading " + shown.reading_r);
    QCOMPARE(items[5].value, "sphere 0.00, reading " + shown.reading_l);
    // The text form must carry the same ADD as the items, on a line of its own.
    QVERIFY(order->text().find("ADD: " + add.toStdString() + "\n") != std::string::npos);
}

// Each change is made after the usual press. Then range 1 (4.00 m) is pressed again, and the order
// that follows must reflect the change.
void TestOrder::order_keeps_the_pressed_state_data()
{
    QTest::addColumn<QString>("change"); // after the usual press
    QTest::addColumn<QString>("next"); // the order after pressing 4.00 m again, without its last line

    // The readings are -2.00 + 2.00 = 0.00 and 0.00 + 2.00 = +2.00, with the H 2.00 shift at 4.00
    // m.
    QTest::newRow("ADD picked") << "pick add 2.00"
                                << QStringLiteral("Lens: Halvex Office\n"
                                                  "ADD: 2.00\n"
                                                  "Range: 4.00 m\n"
                                                  "Shift: -1.75\n"
                                                  "Right eye (RE): sphere -2.00, reading 0.00\n"
                                                  "Left eye (LE): sphere 0.00, reading +2.00\n");
    // Typed "1.5" shows as 1.50 and takes the H 1.50 row's shift at 4.00 m.
    QTest::newRow("ADD typed") << "type add 1.5"
                               << QStringLiteral("Lens: Halvex Office\n"
                                                 "ADD: 1.50\n"
                                                 "Range: 4.00 m\n"
                                                 "Shift: -1.25\n"
                                                 "Right eye (RE): sphere -2.00, reading -0.50\n"
                                                 "Left eye (LE): sphere 0.00, reading +1.50\n");
    // From the picked 1.00, a step of -1 here gives an ADD of 0.75, with its own shift.
    QTest::newRow("ADD stepped up") << "step add -1"
                                    << QStringLiteral("Lens: Halvex Office\n"
                                                      "ADD: 0.75\n"
                                                      "Range: 4.00 m\n"
                                                      "Shift: -0.50\n"
                                                      "Right eye (RE): sphere -2.00, reading -1.25\n"
                                                      "Left eye (LE): sphere 0.00, reading +0.75\n");
    // Only the right eye changes: 5.00 + 1.00 = +6.00.
    QTest::newRow("right sphere picked") << "pick right 5.00"
                                         << QStringLiteral("Lens: Halvex Office\n"
                                                           "ADD: 1.00\n"
                                                           "Range: 4.00 m\n"
                                                           "Shift: -0.75\n"
                                                           "Right eye (RE): sphere +5.00, reading +6.00\n"
                                                           "Left eye (LE): sphere 0.00, reading +1.00\n");
    // The comma ends the number, so "-1,5" is -1.00 and its reading is -1.00 + 1.00 = 0.00.
    QTest::newRow("left sphere typed -1,5") << "type left -1,5"
                                            << QStringLiteral("Lens: Halvex Office\n"
                                                              "ADD: 1.00\n"
                                                              "Range: 4.00 m\n"
                                                              "Shift: -0.75\n"
                                                              "Right eye (RE): sphere -2.00, reading -1.00\n"
                                                              "Left eye (LE): sphere -1.00, reading 0.00\n");
    // A lens-type choice empties the ADD but keeps the row and buttons of H 1.00: the next
    // press shows that row's shift with readings for no ADD, which is no order.
    QTest::newRow("lens type T chosen") << "lens T" << QString();
    // Choosing the lens type already in use still empties the ADD, so it too leaves no order after
    // the press.
    QTest::newRow("lens type H chosen again") << "lens H" << QString();
    // Both spheres show 0.00 after the lens-type choice, where the right eye was -2.00 before, and
    // the T 2.00 row is used once its ADD is picked.
    QTest::newRow("lens type T chosen, then its ADD")
        << "lens T; pick add 2.00"
        << QStringLiteral("Lens: Tarnwick Office\n"
                          "ADD: 2.00\n"
                          "Range: 4.00 m\n"
                          "Shift: -1.75\n"
                          "Right eye (RE): sphere 0.00, reading +2.00\n"
                          "Left eye (LE): sphere 0.00, reading +2.00\n");
}

// Checks three points in turn: right after the press, after the change with no press, and after
// pressing again.
void TestOrder::order_keeps_the_pressed_state()
{
    QFETCH(QString, change);
    QFETCH(QString, next);

    Calculator calc;
    run(calc, usual_press);
    // Captured so the results on show after the change can be compared with those shown before it.
    const QStringList results = result_texts(calc);
    QCOMPARE(order_of(calc), usual_order + made_with());

    // The results stay as pressed, and the order with them: never the new lists with the old results.
    run(calc, change);
    QCOMPARE(result_texts(calc), results);
    QCOMPARE(order_of(calc), usual_order + made_with());

    // Press 1 is 4.00 m, the same range as the usual press.
    calc.press_range(1);
    QCOMPARE(order_of(calc), next.isEmpty() ? QStringLiteral("(no order)") : next + made_with());
}

// Each row ends with no whole result on show. The results column shows which parts, if any, are on
// show.
void TestOrder::no_order_without_a_whole_result_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<QStringList>("results"); // on show at the end: shift, right reading, left reading

    // Three empty texts mean no shift and no readings are on show.
    const QStringList none{"", "", ""};
    QTest::newRow("nothing chosen") << QString() << none;
    QTest::newRow("lens type chosen") << "lens H" << none;
    QTest::newRow("ADD picked, nothing pressed") << "lens T; pick add 1.75" << none;
    // 4.00 m is off for T 1.75, so the press changes nothing.
    QTest::newRow("disabled range pressed") << "lens T; pick add 1.75; press 1" << none;
    // Range 3 is a range the T 1.75 row has no value for, so pressing it shows nothing.
    QTest::newRow("range of an empty field pressed") << "lens T; pick add 1.75; press 3" << none;
    // Indexes outside 0 to 5 show nothing, whether below or above.
    QTest::newRow("no such range, -1") << "lens H; pick add 2.50; press -1" << none;
    QTest::newRow("no such range, 6") << "lens H; pick add 2.50; press 6" << none;
    // A press followed by clear leaves nothing on show.
    QTest::newRow("cleared") << "lens H; pick add 1.00; press 0; clear" << none;
    // A shift is shown but the readings are for no ADD and spheres of 0.00, so the result is not
    // whole.
    QTest::newRow("pressed after a lens-type choice")
        << "lens H; pick add 1.00; pick right -2.00; lens T; press 0" << QStringList{"-1.00", "0.00", "0.00"};
    // 0.60 has no row, so range 1 gives readings but no shift.
    QTest::newRow("ADD without a row, an earlier button pressed")
        << "lens H; pick add 1.00; type add 0.60; press 1" << QStringList{"", "+0.60", "+0.60"};
    // The emptied ADD reads as zero for the readings, and there is no row for a shift.
    QTest::newRow("ADD emptied, an earlier button pressed")
        << "lens H; pick add 1.00; press 0; type add ; press 0" << QStringList{"", "0.00", "0.00"};
    // 1e39 is past the 32-bit float range the readings are held in: that reading is empty.
    QTest::newRow("sphere too large for a reading")
        << "lens H; pick add 1.00; type left 1000000000000000000000000000000000000000; press 0"
        << QStringList{"-1.00", "+1.00", ""};
}

// The shown results are checked before the order, so a failure shows which part was missing.
void TestOrder::no_order_without_a_whole_result()
{
    QFETCH(QString, actions);
    QFETCH(QStringList, results);

    Calculator calc;
    run(calc, actions);
    QCOMPARE(result_texts(calc), results);
    QCOMPARE(order_of(calc), QStringLiteral("(no order)"));
}

// One calculator is used through the whole sequence, so each step depends on the state that the
// steps before it left.
void TestOrder::order_lasts_until_clear_or_the_next_press()
{
    // H 1.00 gives -1.00 at Infinity, and the readings are the same as at 4.00 m.
    const QString at_infinity = QStringLiteral("Lens: Halvex Office\n"
                                               "ADD: 1.00\n"
                                               "Range: Infinity\n"
                                               "Shift: -1.00\n"
                                               "Right eye (RE): sphere -2.00, reading -1.00\n"
                                               "Left eye (LE): sphere 0.00, reading +1.00\n")
        + made_with();
    Calculator calc;
    run(calc, usual_press);
    QCOMPARE(order_of(calc), usual_order + made_with());

    // 0.80 m is off for H 1.00: the press does nothing, the order stays.
    calc.press_range(5);
    QCOMPARE(order_of(calc), usual_order + made_with());

    // A press of an enabled range replaces the order with the new range's order.
    calc.press_range(0);
    QCOMPARE(order_of(calc), at_infinity);

    // After clear no order exists, and range 5 remains off because the H 1.00 row was kept.
    calc.clear();
    QCOMPARE(order_of(calc), QStringLiteral("(no order)"));
    calc.press_range(5);
    QCOMPARE(order_of(calc), QStringLiteral("(no order)"));

    // The lists kept their texts over Clear: the same press gives the same order.
    calc.press_range(1);
    QCOMPARE(order_of(calc), usual_order + made_with());

    // A press without a whole result takes the earlier order away with the earlier results.
    run(calc, QStringLiteral("type add 0.60; press 0"));
    QCOMPARE(order_of(calc), QStringLiteral("(no order)"));
}

// Checks the order's items and HTML table for one press: T, sphere +1.25, typed -0.75, ADD 1.25,
// 2.00 m.
void TestOrder::items_and_table_of_an_order()
{
    // The program item has no trailing newline or label, unlike made_with().
    const QString program = QStringLiteral("Brolvent %1.%2").arg(version::major).arg(version::minor);
    Calculator calc;
    // The readings are 1.25 + 1.25 = +2.50 and -0.75 + 1.25 = +0.50.
    run(calc, QStringLiteral("lens T; pick right 1.25; type left -0.75; pick add 1.25; press 2"));
    const std::optional<Order> order = calc.order();
    QVERIFY(order.has_value());

    // There are seven items in this fixed order, with the program item last under the label
    // "Calculated with".
    const std::vector<OrderItem> items{
        {"Lens", "Tarnwick Office"},
        {"ADD", "1.25"},
        {"Range", "2.00 m"},
        {"Shift", "-0.75"},
        {"Right eye (RE)", "sphere +1.25, reading +2.50"},
        {"Left eye (LE)", "sphere -0.75, reading +0.50"},
        {"Calculated with", program.toStdString()},
    };
    // Compares label and value pairwise, in order, for the whole vector.
    QVERIFY(order->items() == items);

    // Each item becomes one table row with a left-aligned row header, and every row and the
    // closing tag end in a newline.
    QCOMPARE(QString::fromStdString(order->html()),
        QStringLiteral(
            "<table>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Lens</th><td>Tarnwick Office</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">ADD</th><td>1.25</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Range</th><td>2.00 m</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Shift</th><td>-0.75</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Right eye (RE)</th>"
            "<td>sphere +1.25, reading +2.50</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Left eye (LE)</th>"
            "<td>sphere -0.75, reading +0.50</td></tr>\n"
            "<tr><th scope=\"row\" style=\"text-align:left\">Calculated with</th><td>%1</td></tr>\n"
            "</table>\n")
            .arg(program));
}

// Each row is a single item, and its expected HTML row shows how label and value are escaped.
void TestOrder::table_escapes_every_text_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("row"); // the table's one row

    // A bare ampersand becomes "&amp;".
    QTest::newRow("ampersand") << "Lens"
                               << "Tarnwick & Sons Office"
                               << "<tr><th scope=\"row\" style=\"text-align:left\">Lens</th>"
                                  "<td>Tarnwick &amp; Sons Office</td></tr>\n";
    // Angle brackets are escaped in the header cell as well as the data cell.
    QTest::newRow("markup in label and value") << "<b>Lens</b>"
                                               << "<script>x()</script>"
                                               << "<tr><th scope=\"row\" style=\"text-align:left\">"
                                                  "&lt;b&gt;Lens&lt;/b&gt;</th>"
                                                  "<td>&lt;script&gt;x()&lt;/script&gt;</td></tr>\n";
    // A double quote becomes "&quot;" and an apostrophe becomes "&#39;".
    QTest::newRow("quotes") << "Say \"when\""
                            << "it's"
                            << "<tr><th scope=\"row\" style=\"text-align:left\">Say &quot;when&quot;</th>"
                               "<td>it&#39;s</td></tr>\n";
    // An existing entity is not recognised: its ampersand is escaped again, giving "&amp;amp;".
    QTest::newRow("an entity is escaped again") << "ADD"
                                                << "&amp;"
                                                << "<tr><th scope=\"row\" style=\"text-align:left\">ADD</th>"
                                                   "<td>&amp;amp;</td></tr>\n";
    // Non-ASCII letters pass unchanged through the UTF-8 conversion, and an empty value gives an
    // empty cell.
    QTest::newRow("non-ASCII as it is, empty value")
        << QString::fromUtf8("Gl\u00e4ser") << ""
        << QString::fromUtf8("<tr><th scope=\"row\" style=\"text-align:left\">"
                             "Gl\u00e4ser</th><td></td></tr>\n");
}

// Builds the one-item list and checks both the HTML and the plain text that come from it.
void TestOrder::table_escapes_every_text()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, row);

    const std::vector<OrderItem> items{{label.toStdString(), value.toStdString()}};
    // The table wraps the row in opening and closing tags, each on its own line.
    QCOMPARE(QString::fromStdString(order_html(items)), QStringLiteral("<table>\n") + row + "</table>\n");
    // The plain text is pasted where markup means nothing: it stays as written.
    QCOMPARE(QString::fromStdString(order_text(items)), label + ": " + value + "\n");
}

// Each row presses through to an order and expects the slip's text and band colour for that lens
// type.
void TestOrder::slip_of_each_lens_type_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("text"); // the slip's lines, the program's line left out
    QTest::addColumn<QString>("band");

    // The expected text begins with a heading and a date line, continues with the order lines, and
    // ends with the lens type's fitting rules. The date line shows the month and day that slip()
    // is given, zero-padded to two digits.
    QTest::newRow("Tarnwick Office, date zero-padded")
        << "lens T; pick right 1.25; type left -0.75; pick add 1.25; press 2"
        << "Lens order\nDate: 2027-01-05\nLens: Tarnwick Office\nADD: 1.25\nRange: 2.00 m\nShift: -0.75\n"
           "Right eye (RE): sphere +1.25, reading +2.50\nLeft eye (LE): sphere -0.75, reading +0.50\n"
           "Fitting rules for Tarnwick Office\nMinimum fitting height: 16 mm\nMinimum frame depth: 29 mm\n"
        << "#0000ff";
    // H has its own fitting-rule lines and band colour, distinct from T's.
    QTest::newRow("Halvex Office")
        << "lens H; pick add 1.00; pick right -2.00; pick left 0.00; press 1"
        << "Lens order\nDate: 2027-01-05\nLens: Halvex Office\nADD: 1.00\nRange: 4.00 m\nShift: -0.75\n"
           "Right eye (RE): sphere -2.00, reading -1.00\nLeft eye (LE): sphere 0.00, reading +1.00\n"
           "Fitting rules for Halvex Office\nMinimum fitting height: 12 mm\nMinimum frame depth: 24 mm\n"
        << "#00c000";
}

// The slip is made for a fixed year, month and day, so its text can be compared exactly.
void TestOrder::slip_of_each_lens_type()
{
    QFETCH(QString, script);
    QFETCH(QString, text);
    QFETCH(QString, band);

    Calculator calc;
    run(calc, script);
    const std::optional<Order> order = calc.order();
    QVERIFY(order.has_value());
    const Slip slip = order->slip(2027, 1, 5);

    QString printed = QString::fromStdString(slip.text());
    // The program line is removed wherever it appears, because its version changes with the build
    // and the expected text leaves it out.
    printed.remove(QRegularExpression(QStringLiteral("Calculated with: [^\n]*\n")));
    QCOMPARE(printed, text);
    // The HTML holds the band in the lens type's colour, then every line of the text.
    const QString html = QString::fromStdString(slip.html());
    // The whole HTML is printed on failure, so a missing table start or colour can be seen.
    QVERIFY2(html.startsWith(QStringLiteral("<table"))
            && html.contains(QStringLiteral("bgcolor=\"%1\"").arg(band)),
        qPrintable(html));
    // A line with no ": ", such as the heading, gives the whole line as its label and an empty
    // rest, so only the label is really checked for it.
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString label = line.section(QStringLiteral(": "), 0, 0);
        QVERIFY2(html.contains(label), qPrintable(label));
        QVERIFY2(html.contains(line.section(QStringLiteral(": "), 1)), qPrintable(line));
    }
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestOrder)
#include "test_order.moc"

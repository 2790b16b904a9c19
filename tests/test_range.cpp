// The range computations: which buttons a row enables, and the three result texts.
#include "model/range.h"
#include "model/tables.h"

#include <QtTest>

using namespace brolvent;

namespace {

// "101000" style: one character per field, '1' where the button is enabled.
QByteArray enabled_pattern(const ShiftRowLoad& load)
{
    QByteArray pattern;
    // One character per button, in row order, so a row with no buttons gives an empty pattern, as
    // the " 0.745" case expects.
    for (const RangeButtonState& button : load.buttons)
        pattern += button.enabled ? '1' : '0';
    return pattern;
}

} // namespace

class TestRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void row_enables_its_positive_fields_data();
    void row_enables_its_positive_fields();
    void tags_are_the_field_texts();
    void addless_lookups_change_no_button_data();
    void addless_lookups_change_no_button();
    void results_of_a_press_data();
    void results_of_a_press();
    void press_without_a_field_shows_readings_only_data();
    void press_without_a_field_shows_readings_only();
    void overflowing_reading_has_no_text();
};

void TestRange::row_enables_its_positive_fields_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("add");
    QTest::addColumn<QByteArray>("pattern");

    // The row name joins code and ADD text, such as "H 1.75"; the pattern lists the six buttons
    // from left to right.
    const auto add = [](const char* code, const char* add_text, const char* pattern) {
        QTest::addRow("%s %s", code, add_text)
            << QByteArray(code) << QByteArray(add_text) << QByteArray(pattern);
    };
    // H rows switch buttons on from the left up to 1.75 and off from the left again past 2.50, and
    // the whole pattern is compared, so a button that stays off is checked as firmly as one that
    // turns on.
    add("H", "0.50", "100000");
    add("H", "0.75", "110000");
    add("H", "1.00", "111000");
    add("H", "1.25", "111100");
    add("H", "1.50", "111110");
    add("H", "1.75", "111111");
    add("H", "2.00", "111111");
    add("H", "2.25", "111111");
    add("H", "2.50", "111111");
    add("H", "2.75", "011111");
    add("H", "3.00", "001111"); // typed: "0.00" fields stay off
    add("H", "3.25", "000011");
    add("H", "3.50", "000001");
    // In the T rows each 0.25 step moves which fields hold a positive value, so neighbouring rows
    // light complementary buttons, such as 101000 then 010100.
    add("T", "0.75", "100000");
    add("T", "1.00", "010000");
    add("T", "1.25", "101000");
    add("T", "1.50", "010100");
    add("T", "1.75", "101010"); // the empty fourth field is off, like "0"
    add("T", "2.00", "010101");
    add("T", "2.25", "101010");
    add("T", "2.50", "010101");
    add("T", "2.75", "001010");
    // "1" and "1.00" both give key 100, so the typed form of the ADD does not matter once it is
    // parsed.
    add("H", "1", "111000"); // typed without decimals
    add("H", " 0.745", ""); // key 74: no row
    // 0.495 and 0.745 both sit halfway between hundredths, yet one lands on 50 and the other on
    // 74, so these two rows pin the rounding the key uses.
    add("H", "0.495", "100000"); // key 50
}

void TestRange::row_enables_its_positive_fields()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, add);
    QFETCH(QByteArray, pattern);

    const ShiftRowLoad load = load_shift_row(code.toStdString(), add.toStdString());
    QCOMPARE(enabled_pattern(load), pattern);
    // This also holds for an empty row: no row means no buttons at all, not six disabled ones.
    QCOMPARE(load.row.size(), load.buttons.size());
}

void TestRange::tags_are_the_field_texts()
{
    const ShiftRowLoad load = load_shift_row("T", "1.75");
    // The key is the ADD in hundredths: 1.75 gives 175.
    QCOMPARE(load.add_key, 175);
    // Fields stay as typed text, "0" and "" included, and each button's tag is that same text; the
    // enabled pattern 101010 follows from which of these read as positive.
    const std::vector<std::string> fields = {"1.75", "0", "1.25", "", "0.75", "0"};
    QCOMPARE(load.row, fields);
    for (std::size_t i = 0; i < fields.size(); ++i)
        QCOMPARE(load.buttons[i].tag, fields[i]);
}

void TestRange::addless_lookups_change_no_button_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("add");
    QTest::addColumn<int>("key");

    // Every case here ends with no row and no buttons, while the key still reports what the ADD
    // parsed to, and 0 when it is no number at all.
    QTest::newRow("letters") << QByteArray("H") << QByteArray("abc") << 0;
    QTest::newRow("empty ADD") << QByteArray("H") << QByteArray("") << 0;
    // 0.60 parses cleanly, to 60, but no table has a row there.
    QTest::newRow("ADD between rows") << QByteArray("H") << QByteArray("0.60") << 60;
    QTest::newRow("0.745 ties to 74, not 75") << QByteArray("T") << QByteArray("0.745") << 74;
    QTest::newRow("T has no 0.50") << QByteArray("T") << QByteArray("0.50") << 50;
    QTest::newRow("3.75 is past both tables") << QByteArray("H") << QByteArray("3.75") << 375;
    // Without a known lens code no table is searched, even for a valid ADD.
    QTest::newRow("no lens type chosen") << QByteArray("") << QByteArray("1.00") << 100;
    QTest::newRow("unknown lens code") << QByteArray("Q") << QByteArray("1.00") << 100;
    // A thousand nines overflow an int, and the key stops at its largest value, 2147483647,
    // instead of wrapping.
    QTest::newRow("huge ADD") << QByteArray("H") << QByteArray(1000, '9') << 2147483647;
}

void TestRange::addless_lookups_change_no_button()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, add);
    QFETCH(int, key);

    const ShiftRowLoad load = load_shift_row(code.toStdString(), add.toStdString());
    QCOMPARE(load.add_key, key);
    QVERIFY(load.row.empty());
    QVERIFY(load.buttons.empty());
}

void TestRange::results_of_a_press_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("add");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("right");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("shift");
    QTest::addColumn<QByteArray>("reading_r");
    QTest::addColumn<QByteArray>("reading_l");

    // The shift is the pressed field negated, and each reading is its sphere plus the ADD: button
    // 1 of H 1.00 holds 0.75, so the shift is -0.75, right -2.00 + 1.00 = -1.00, and left 0.00 +
    // 1.00 = +1.00.
    QTest::newRow("H 1.00 at 4.00 m, R -2.00, L 0.00")
        << QByteArray("H") << QByteArray("1.00") << 1 << QByteArray("-2.00") << QByteArray("0.00")
        << QByteArray("-0.75") << QByteArray("-1.00") << QByteArray("+1.00");
    QTest::newRow("field \"2\" shows as -2.00")
        << QByteArray("H") << QByteArray("2.00") << 0 << QByteArray("0.00") << QByteArray("0.00")
        << QByteArray("-2.00") << QByteArray("+2.00") << QByteArray("+2.00");
    // -1.75 + 1.75 is exactly 0, printed as 0.00 with no sign; positive readings get a "+" and
    // negative ones keep their "-".
    QTest::newRow("reading of exactly zero has no sign")
        << QByteArray("T") << QByteArray("1.75") << 0 << QByteArray("-1.75") << QByteArray("1.00")
        << QByteArray("-1.75") << QByteArray("0.00") << QByteArray("+2.75");
    QTest::newRow("negative reading keeps its minus")
        << QByteArray("T") << QByteArray("0.75") << 0 << QByteArray("-10.00") << QByteArray("-2.25")
        << QByteArray("-0.75") << QByteArray("-9.25") << QByteArray("-1.50");
    // The unparsable "abc" reads as 0, so the left reading is the ADD alone, +3.00; on the right,
    // 10.00 + 3.00 gives +13.00.
    QTest::newRow("typed ADD 3.00 at 0.80 m")
        << QByteArray("H") << QByteArray("3.00") << 5 << QByteArray("10.00") << QByteArray("abc")
        << QByteArray("-1.75") << QByteArray("+13.00") << QByteArray("+3.00");
    // " -1.5dpt" reads as -1.5 and "+.25" as 0.25, so -1.5 + 2.50 = +1.00 and 0.25 + 2.50 = +2.75.
    QTest::newRow("typed spheres read their leading number")
        << QByteArray("H") << QByteArray("2.50") << 2 << QByteArray(" -1.5dpt") << QByteArray("+.25")
        << QByteArray("-2.00") << QByteArray("+1.00") << QByteArray("+2.75");
    // -0.499 + 0.50 = 0.001, which rounds to 0.00 and, being zero at two places, loses its sign;
    // -0.5 + 0.50 is 0 outright.
    QTest::newRow("tiny positive reading is plain zero")
        << QByteArray("H") << QByteArray("0.50") << 0 << QByteArray("-0.499") << QByteArray("-0.5")
        << QByteArray("-0.50") << QByteArray("0.00") << QByteArray("0.00");
}

void TestRange::results_of_a_press()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, add);
    QFETCH(int, index);
    QFETCH(QByteArray, right);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, shift);
    QFETCH(QByteArray, reading_r);
    QFETCH(QByteArray, reading_l);

    const ShiftRowLoad load = load_shift_row(code.toStdString(), add.toStdString());
    // at() throws on an index outside the row, and the enabled check confirms the row really
    // offers this button, so each case presses something a user could press.
    QVERIFY(load.buttons.at(static_cast<std::size_t>(index)).enabled);
    const std::string add_text = add.toStdString();
    const std::string right_text = right.toStdString();
    const std::string left_text = left.toStdString();
    // The texts go in as ADD, right sphere and left sphere, the same order as the data columns.
    const RangeResult result = show_range_result(load.row, index, {add_text, right_text, left_text});
    QCOMPARE(QByteArray::fromStdString(result.shift), shift);
    QCOMPARE(QByteArray::fromStdString(result.reading_r), reading_r);
    QCOMPARE(QByteArray::fromStdString(result.reading_l), reading_l);
}

void TestRange::press_without_a_field_shows_readings_only_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("empty row, first button") << 0;
    QTest::newRow("empty row, last button") << 5;
    QTest::newRow("index past any row") << 6;
    QTest::newRow("negative index") << -1;
}

void TestRange::press_without_a_field_shows_readings_only()
{
    // The ADD changed to one without a row while earlier buttons stayed on.
    QFETCH(int, index);
    // An empty row gives no shift whatever the index, even -1 or 6, yet both readings are still
    // worked out: -2.00 + 0.60 = -1.40 and 1.00 + 0.60 = +1.60.
    const RangeResult result = show_range_result({}, index, {"0.60", "-2.00", "1.00"});
    QVERIFY(result.shift.empty());
    QCOMPARE(result.reading_r, std::string("-1.40"));
    QCOMPARE(result.reading_l, std::string("+1.60"));
}

void TestRange::overflowing_reading_has_no_text()
{
    const std::string huge(1000, '9');
    // Row {"1"} at index 0 gives shift -1.00, while spheres of a thousand nines are past what a
    // float holds, and each such reading comes back empty instead of as a number.
    const RangeResult result = show_range_result({"1"}, 0, {"1.00", huge, "-" + huge});
    QCOMPARE(result.shift, std::string("-1.00"));
    QVERIFY(result.reading_r.empty());
    QVERIFY(result.reading_l.empty());
    // Still within the float range: written out in full.
    QCOMPARE(reading_text("100000", "0.25"), std::string("+100000.25"));
}

QTEST_GUILESS_MAIN(TestRange)
#include "test_range.moc"

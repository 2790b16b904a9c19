// The number rules: leading-number reading, the "0.00" pattern and the ADD key.
#include "model/numbers.h"

#include <QtTest>

#include <limits>
#include <string>

using namespace brolvent;

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_the_leading_number_data();
    void reads_the_leading_number();
    void huge_digit_strings_stay_finite();
    void writes_the_two_decimal_pattern_data();
    void writes_the_two_decimal_pattern();
    void add_key_rounds_half_to_even_data();
    void add_key_rounds_half_to_even();
};

void TestNumbers::reads_the_leading_number_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("list value") << QByteArray("1.75") << 1.75;
    QTest::newRow("negative list value") << QByteArray("-10.00") << -10.0;
    QTest::newRow("plus sign") << QByteArray("+2.5") << 2.5;
    QTest::newRow("leading blanks and tab") << QByteArray("  \t0.75") << 0.75;
    QTest::newRow("stops at trailing text") << QByteArray("1.5x") << 1.5;
    QTest::newRow("stops at a second point") << QByteArray("1.2.3") << 1.2;
    QTest::newRow("stops at a blank between digits") << QByteArray("1 2") << 1.0;
    QTest::newRow("stops at a comma") << QByteArray("1,75") << 1.0;
    QTest::newRow("no exponent") << QByteArray("1e999") << 1.0;
    QTest::newRow("no hexadecimal") << QByteArray("0x1A") << 0.0;
    QTest::newRow("bare point then digits") << QByteArray(".5") << 0.5;
    QTest::newRow("trailing point") << QByteArray("5.") << 5.0;
    QTest::newRow("empty text") << QByteArray("") << 0.0;
    QTest::newRow("letters") << QByteArray("abc") << 0.0;
    QTest::newRow("sign alone") << QByteArray("-") << 0.0;
    QTest::newRow("sign and point") << QByteArray("+.") << 0.0;
    QTest::newRow("double sign") << QByteArray("--1") << 0.0;
    QTest::newRow("blank after sign") << QByteArray("- 1") << 0.0;
    QTest::newRow("non-ASCII text") << QByteArray("\xc2\xbd") << 0.0;
    QTest::newRow("tiny fraction reads as zero") << (QByteArray("0.") + QByteArray(400, '0') + "1") << 0.0;
}

void TestNumbers::reads_the_leading_number()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    QCOMPARE(read_number(text.toStdString()), expected);
}

void TestNumbers::huge_digit_strings_stay_finite()
{
    const std::string thousand_nines(1000, '9');
    QCOMPARE(read_number(thousand_nines), std::numeric_limits<double>::max());
    QCOMPARE(read_number("-" + thousand_nines + ".5"), -std::numeric_limits<double>::max());
    // Long but representable: read correctly, not saturated.
    QCOMPARE(read_number("1" + std::string(300, '0')), 1e300);
}

void TestNumbers::writes_the_two_decimal_pattern_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("zero") << 0.0 << QByteArray("0.00");
    QTest::newRow("negative zero") << -0.0 << QByteArray("0.00");
    QTest::newRow("integer gets two decimals") << 2.0 << QByteArray("2.00");
    QTest::newRow("quarter") << 0.75 << QByteArray("0.75");
    QTest::newRow("no plus from the pattern") << 1.5 << QByteArray("1.50");
    QTest::newRow("negative") << -1.5 << QByteArray("-1.50");
    QTest::newRow("leading zero below one") << -0.25 << QByteArray("-0.25");
    QTest::newRow("two digits before the point") << -10.0 << QByteArray("-10.00");
    QTest::newRow("half way rounds away from zero") << 0.125 << QByteArray("0.13");
    QTest::newRow("negative half way rounds away from zero") << -2.375 << QByteArray("-2.38");
    QTest::newRow("just below half way rounds down") << 1.004999 << QByteArray("1.00");
    QTest::newRow("binary 1.005 lies below the tie") << 1.005 << QByteArray("1.00");
    QTest::newRow("rounds up across the point") << 9.999 << QByteArray("10.00");
    QTest::newRow("tiny negative is plain zero") << -0.001 << QByteArray("0.00");
    QTest::newRow("large value in full") << 1e20 << QByteArray("100000000000000000000.00");
    QTest::newRow("infinity has no text") << std::numeric_limits<double>::infinity() << QByteArray();
    QTest::newRow("NaN has no text") << std::numeric_limits<double>::quiet_NaN() << QByteArray();
}

void TestNumbers::writes_the_two_decimal_pattern()
{
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(format_number(value)), expected);
}

void TestNumbers::add_key_rounds_half_to_even_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("list value 1.75") << QByteArray("1.75") << 175;
    QTest::newRow("list value 0.50") << QByteArray("0.50") << 50;
    QTest::newRow("0.745 ties to the even 74") << QByteArray("0.745") << 74;
    QTest::newRow("0.495 ties to the even 50") << QByteArray("0.495") << 50;
    QTest::newRow("0.6 is key 60") << QByteArray("0.60") << 60;
    QTest::newRow("empty text is key 0") << QByteArray("") << 0;
    QTest::newRow("letters are key 0") << QByteArray("abc") << 0;
    QTest::newRow("typed 3 is key 300") << QByteArray("3") << 300;
    QTest::newRow("negative ADD") << QByteArray("-1.25") << -125;
    QTest::newRow("largest key that fits") << QByteArray("21474836.47") << 2147483647;
    QTest::newRow("too large saturates") << QByteArray("99999999999") << 2147483647;
    QTest::newRow("too small saturates") << QByteArray("-99999999999") << -2147483647 - 1;
    QTest::newRow("thousand digits saturate") << QByteArray(1000, '9') << 2147483647;
}

void TestNumbers::add_key_rounds_half_to_even()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(add_key(text.toStdString()), expected);
}

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"

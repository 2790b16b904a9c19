// The number rules: leading-number reading, the "0.00" pattern and the ADD key.
#include "model/numbers.h"

#include <QtTest>

#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace brolvent;

namespace {

// A number text and the double it must read as.
struct ReadCase {
    std::string name;
    std::string text;
    double expected = 0;
};

// `mantissa` x 2^`exponent` written out in full, in the digits-and-point form
// read_number takes: the exact value, so that ties are real ties.
std::string exact_decimal(std::uint64_t mantissa, int exponent)
{
    std::vector<int> digits; // least significant first
    for (; mantissa != 0; mantissa /= 10)
        digits.push_back(static_cast<int>(mantissa % 10));
    const auto multiply = [&digits](int factor, int times) {
        for (int i = 0; i < times; ++i) {
            int carry = 0;
            for (int& digit : digits) {
                const int value = digit * factor + carry;
                digit = value % 10;
                carry = value / 10;
            }
            for (; carry != 0; carry /= 10)
                digits.push_back(carry % 10);
        }
    };
    // m x 2^-k is m x 5^k / 10^k: k digits after the point.
    const std::size_t fraction_digits = exponent < 0 ? static_cast<std::size_t>(-exponent) : 0;
    multiply(exponent < 0 ? 5 : 2, exponent < 0 ? -exponent : exponent);
    while (digits.size() <= fraction_digits)
        digits.push_back(0);
    std::string text;
    for (std::size_t i = digits.size(); i-- > 0;) {
        text += static_cast<char>('0' + digits[i]);
        if (i == fraction_digits && fraction_digits > 0)
            text += '.';
    }
    return text;
}

// The text one unit of its last digit lower, continued with nines: just below it.
std::string just_below(std::string text)
{
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == '.')
            continue;
        if (text[i] != '0') {
            --text[i];
            break;
        }
        text[i] = '9';
    }
    return text + (text.find('.') == std::string::npos ? "." : "") + "9999999999";
}

std::string just_above(const std::string& text)
{
    return text + (text.find('.') == std::string::npos ? "." : "") + "0000000001";
}

// Texts around the halfway point between `lower` and the next double up: the
// quarter and a hair below it read as `lower`, a hair above and the three
// quarters as the next one, and the exact half as the one with the even
// significand. Past the largest double every text saturates there.
void add_halfway_cases(std::vector<ReadCase>& cases, const std::string& name, double lower)
{
    const auto bits = std::bit_cast<std::uint64_t>(lower);
    const std::uint64_t biased_exponent = bits >> 52;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // lower = m x 2^e, with 2^e the gap to the next double.
    const std::uint64_t m = biased_exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int e = biased_exponent == 0 ? -1074 : static_cast<int>(biased_exponent) - 1075;

    constexpr double largest = std::numeric_limits<double>::max();
    const double upper = lower == largest ? largest : std::nextafter(lower, largest * 2);
    const double even = (std::bit_cast<std::uint64_t>(lower) % 2 == 0) ? lower : upper;
    const std::string half = exact_decimal(2 * m + 1, e - 1);
    cases.push_back({name + ": a quarter of the gap", exact_decimal(4 * m + 1, e - 2), lower});
    cases.push_back({name + ": just below half", just_below(half), lower});
    cases.push_back({name + ": exactly half, ties to even", half, even});
    cases.push_back({name + ": just above half", just_above(half), upper});
    cases.push_back({name + ": three quarters of the gap", exact_decimal(4 * m + 3, e - 2), upper});
}

// Digit texts (what read_number hands to its converter) whose correct double
// is known: written here, or built around exact halfway points.
std::vector<ReadCase> hard_read_cases()
{
    constexpr double largest = std::numeric_limits<double>::max();
    std::vector<ReadCase> cases = {
        {"list value", "1.75", 1.75},
        {"zeros only", "000.000", 0.0},
        {"trailing point", "5.", 5.0},
        {"leading point", ".5", 0.5},
        {"one tenth cut after 34 digits", "0.1000000000000000055511151231257827", 0x1.999999999999ap-4},
        {"2^53 + 1 ties to even", "9007199254740993", 0x1p+53},
        {"2^53 + 1 and a trailing fraction", "9007199254740993.0000000000000000001", 0x1.0000000000001p+53},
        {"long digits either side of the point",
            "123456789012345678901234567890.123456789012345678901234567890", 0x1.8ee90ff6c373ep+96},
        {"1000 nines saturate", std::string(1000, '9'), largest},
        {"10^400 saturates", "1" + std::string(400, '0'), largest},
        {"10^400 with a fraction saturates", "1" + std::string(400, '0') + ".5", largest},
        {"10^-401 vanishes", "0." + std::string(400, '0') + "1", 0.0},
        {"the smallest subnormal written short", "0." + std::string(323, '0') + "5", 0x0.0000000000001p-1022},
        {"a subnormal", "0." + std::string(309, '0') + "1", 0x0.012688b70e62bp-1022},
    };
    add_halfway_cases(cases, "zero", 0.0);
    add_halfway_cases(cases, "smallest subnormal", 0x0.0000000000001p-1022);
    add_halfway_cases(cases, "largest subnormal", 0x0.fffffffffffffp-1022);
    add_halfway_cases(cases, "smallest normal", 0x1p-1022);
    add_halfway_cases(cases, "one hundredth", 0.01);
    add_halfway_cases(cases, "one tenth", 0.1);
    add_halfway_cases(cases, "0.3", 0.3);
    add_halfway_cases(cases, "one", 1.0);
    add_halfway_cases(cases, "just below two", 0x1.fffffffffffffp+0);
    add_halfway_cases(cases, "ADD 3.75 region", 3.75);
    add_halfway_cases(cases, "2^53", 0x1p+53);
    add_halfway_cases(cases, "10^22", 1e22);
    add_halfway_cases(cases, "largest double", largest);
    return cases;
}

// Sets LC_NUMERIC for one scope and puts the previous one back.
class NumericLocale {
public:
    explicit NumericLocale(const char* name)
        : m_previous(std::setlocale(LC_NUMERIC, nullptr)), m_set(std::setlocale(LC_NUMERIC, name) != nullptr)
    {
    }
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    NumericLocale(const NumericLocale&) = delete;
    NumericLocale& operator=(const NumericLocale&) = delete;
    bool set() const { return m_set; }

private:
    std::string m_previous;
    bool m_set;
};

QString hex_of(double value)
{
    return QString::number(std::bit_cast<std::uint64_t>(value), 16);
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reads_the_leading_number_data();
    void reads_the_leading_number();
    void huge_digit_strings_stay_finite();
    void strtod_reader_matches_from_chars_data();
    void strtod_reader_matches_from_chars();
    void strtod_reader_takes_the_point_under_a_decimal_comma_locale();
    void printf_two_decimals_match_to_chars_data();
    void printf_two_decimals_match_to_chars();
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

// The strtod reader stands in for from_chars where the C++ library has none
// (WebAssembly); both must give the correctly rounded double, bit for bit.
void TestNumbers::strtod_reader_matches_from_chars_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("expected");
    for (const ReadCase& c : hard_read_cases())
        QTest::newRow(c.name.c_str()) << QByteArray::fromStdString(c.text) << c.expected;
}

void TestNumbers::strtod_reader_matches_from_chars()
{
    QFETCH(QByteArray, text);
    QFETCH(double, expected);
    const std::string digits = text.toStdString();
    // read_number here reads through from_chars (the native library has it).
    QCOMPARE(hex_of(read_number(digits)), hex_of(expected));
#ifndef _WIN32
    // The strtod reader serves only libraries without from_chars, never Windows, whose
    // C runtime's strtod rounds subnormal halfway points the other way.
    QCOMPARE(hex_of(detail::read_digits_with_strtod(digits)), hex_of(expected));
#endif
}

// A desktop locale may make the C library's decimal point a comma; the text's
// point must still be the point. Every such locale installed is tried.
void TestNumbers::strtod_reader_takes_the_point_under_a_decimal_comma_locale()
{
    const std::vector<ReadCase> cases = hard_read_cases();
    // What the reader gives under the C locale: the test above holds it to from_chars.
    std::vector<double> in_c_locale;
    for (const ReadCase& c : cases)
        in_c_locale.push_back(detail::read_digits_with_strtod(c.text));
    int tried = 0;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8",
             "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8", "pt_BR.UTF-8", "ps_AF.UTF-8"}) {
        const NumericLocale locale(name);
        if (!locale.set() || std::string_view(std::localeconv()->decimal_point) == ".")
            continue;
        ++tried;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const ReadCase& c = cases[i];
            const double value = detail::read_digits_with_strtod(c.text);
            QVERIFY2(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(in_c_locale[i]),
                qPrintable(QStringLiteral("%1 under %2: %3, under C %4")
                               .arg(QString::fromStdString(c.name), QString::fromLatin1(name), hex_of(value),
                                   hex_of(in_c_locale[i]))));
            QCOMPARE(read_number(c.text), c.expected);
        }
        QCOMPARE(QByteArray::fromStdString(format_number(1.75)), QByteArray("1.75"));
    }
#ifdef Q_OS_LINUX
    // CTest makes de_DE.UTF-8 in the build folder (decimal_comma_locale) and sets LOCPATH.
    QVERIFY2(tried > 0,
        "no locale with a decimal comma: run it through ctest, which makes de_DE.UTF-8 (Debian: locales), "
        "or set LOCPATH to a folder holding one");
#else
    if (tried == 0)
        QSKIP("no locale with a decimal comma is installed");
#endif
}

// WebAssembly formats through printf instead of to_chars; both round
// correctly, ties to even, so they must agree digit for digit.
void TestNumbers::printf_two_decimals_match_to_chars_data()
{
    QTest::addColumn<double>("value");

    QTest::newRow("zero") << 0.0;
    QTest::newRow("tie 0.125 to even") << 0.125;
    QTest::newRow("tie 0.375 to even") << 0.375;
    QTest::newRow("binary 2.675 lies below the tie") << 2.675;
    QTest::newRow("binary 1.005 lies below the tie") << 1.005;
    QTest::newRow("binary 0.015 lies above the tie") << 0.015;
    QTest::newRow("rounds up across the point") << 9.995;
    QTest::newRow("one third") << 1.0 / 3;
    QTest::newRow("tie beyond the exact range") << 1e12 + 0.125;
    QTest::newRow("2^53 + 2") << 0x1.0000000000001p+53;
    QTest::newRow("large value in full") << 1e20;
    QTest::newRow("largest float") << static_cast<double>(std::numeric_limits<float>::max());
    QTest::newRow("largest double") << std::numeric_limits<double>::max();
    QTest::newRow("smallest subnormal") << 0x0.0000000000001p-1022;
}

void TestNumbers::printf_two_decimals_match_to_chars()
{
    QFETCH(double, value);
    // printf follows LC_NUMERIC; WebAssembly has only the C locale.
    const NumericLocale c_locale("C");
    QVERIFY(c_locale.set());
    std::array<char, 400> buffer{};
    const auto written
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    QCOMPARE(QByteArray::fromStdString(detail::two_decimals_with_printf(value)),
        QByteArray(buffer.data(), written.ptr - buffer.data()));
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

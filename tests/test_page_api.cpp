// The page's functions (web/page_api.h) as the page calls them: the JSON state they leave reads
// back as written, carries the announcement and the buttons' descriptions, and calls the page
// could get wrong change nothing.
#include "cases.h"
#include "design/texts.h"
#include "web/page_api.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The largest unsigned is passed by default; as items_come_only_with_a_new_fill shows, a call
// without a fill count gets every list's items in the state.
constexpr unsigned no_fills = std::numeric_limits<unsigned>::max();

// The state is copied by the length the module reports, not up to a terminating zero, so the
// string holds exactly the bytes the page would read.
std::string raw_state(unsigned known_fills = no_fills)
{
    const char* state = brolvent_state(known_fills);
    return {state, static_cast<std::size_t>(brolvent_state_length())};
}

// Any text that does not parse as a JSON object stops the whole run with qFatal, printing the
// parser's error and the raw text, rather than failing one case.
QJsonObject state(unsigned known_fills = no_fills)
{
    const std::string raw = raw_state(known_fills);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(raw), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("not a JSON object (%s): %s", qPrintable(error.errorString()), raw.c_str());
    return document.object();
}

// As page.js types: the bytes into the module's buffer, then their count.
void type(int list, std::string_view text)
{
    // One byte more than the text is asked for, so even empty text gets a buffer. The bytes are
    // copied without a terminator, and brolvent_type is told their count.
    std::memcpy(brolvent_text(static_cast<int>(text.size()) + 1), text.data(), text.size());
    brolvent_type(list, static_cast<int>(text.size()));
}

// As page.js hands a language over: its code and catalogue into the module's buffer, then their count.
int language(std::string_view bytes)
{
    // Same handover as type(); the test below reads a result of 1 as the catalogue being taken.
    std::memcpy(brolvent_text(static_cast<int>(bytes.size()) + 1), bytes.data(), bytes.size());
    return brolvent_language(static_cast<int>(bytes.size()));
}

QString qtext(std::string_view text)
{
    // The explicit length keeps embedded zeros and needs no terminator. Comparing QStrings rather
    // than std::strings makes a failing QCOMPARE print readable text.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList strings(const QJsonValue& array)
{
    // A value that is not an array gives an empty list, so a missing "items" or "descriptions" key
    // compares as empty.
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list << value.toString();
    return list;
}

// The list indices the page uses: the calculator's list order.
constexpr int right_sphere = 0;
constexpr int left_sphere = 1;
// Index 3 is past the last list, which the rows of calls_outside_the_calculator_change_nothing use
// as an index outside the calculator.
constexpr int add = 2;

} // namespace

// Runs without a QApplication. Every case calls the module's free functions, so they all share its
// one state, which init() resets.
class TestPageApi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void typed_text_reads_back_as_typed_data();
    void typed_text_reads_back_as_typed();
    void items_come_only_with_a_new_fill();
    void every_press_is_counted_summarised_and_described();
    void calls_outside_the_calculator_change_nothing_data();
    void calls_outside_the_calculator_change_nothing();
    void reset_starts_afresh();
    void order_is_the_calculators_with_a_dated_slip_data();
    void order_is_the_calculators_with_a_dated_slip();
    void a_language_is_taken_whole_or_not_at_all_data();
    void a_language_is_taken_whole_or_not_at_all();
};

void TestPageApi::init()
{
    // Each case and each data row starts from the state reset_starts_afresh compares against.
    brolvent_reset();
}

void TestPageApi::typed_text_reads_back_as_typed_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("quote and backslash") << QByteArray("1\"2\\3");
    QTest::newRow("control bytes") << QByteArray("\x01\t\n\x1f-0.5");
    // The explicit size 3 keeps the zero and the "2" after it; without it the array would stop at
    // the zero.
    QTest::newRow("NUL inside") << QByteArray("1\0"
                                              "2",
        3);
    // Multi-byte UTF-8 sequences, so the read-back compares decoded text, not single bytes.
    QTest::newRow("UTF-8 letters") << QByteArray("\xc2\xbd \xef\xbc\x91.50");
    QTest::newRow("empty") << QByteArray();
}

void TestPageApi::typed_text_reads_back_as_typed()
{
    QFETCH(QByteArray, text);
    brolvent_choose(0);
    type(right_sphere, text.toStdString());
    const QJsonArray lists = state()["lists"].toArray();
    // The state must escape whatever was typed so that JSON parsing gives back exactly the typed
    // bytes, decoded as UTF-8.
    QCOMPARE(lists.at(right_sphere)["text"].toString(), QString::fromUtf8(text));
    // The other lists keep theirs.
    QCOMPARE(lists.at(left_sphere)["text"].toString(), QStringLiteral("0.00"));
}

void TestPageApi::items_come_only_with_a_new_fill()
{
    const QJsonObject before = state();
    // Passing this count back says the caller already holds these lists, so the add list's items
    // are left out.
    const auto fills = static_cast<unsigned>(before["fills"].toInteger());
    QVERIFY(before["lists"].toArray().at(add).toObject().contains("items"));
    QVERIFY(!state(fills)["lists"].toArray().at(add).toObject().contains("items"));

    // Choosing a lens type refills the lists: the count changes, and the items return even though
    // the old count was passed.
    brolvent_choose(1);
    const QJsonObject chosen = state(fills);
    QVERIFY(static_cast<unsigned>(chosen["fills"].toInteger()) != fills);
    const QJsonArray lists = chosen["lists"].toArray();
    QCOMPARE(strings(lists.at(add)["items"]), brolvent::testing::add_list(QStringLiteral("H")));
    QCOMPARE(lists.at(right_sphere)["items"].toArray().size(), 81);
    // A pick is no fill.
    brolvent_pick(add, 2);
    QVERIFY(!state(static_cast<unsigned>(chosen["fills"].toInteger()))["lists"]
                 .toArray()
                 .at(add)
                 .toObject()
                 .contains("items"));
}

void TestPageApi::every_press_is_counted_summarised_and_described()
{
    const QString idle = qtext(brolvent::texts::range_description);
    // H, ADD 1.00, right -2.00, left 0.00: ranges 0..2 on.
    brolvent_choose(1);
    brolvent_pick(add, 2);
    brolvent_pick(right_sphere, 32);
    // Before any press, all six range buttons carry the idle description and the summary is empty.
    QCOMPARE(state()["descriptions"].toVariant().toStringList(), QStringList(6, idle));
    QCOMPARE(state()["summary"].toString(), QString());

    const QString summary = QStringLiteral("shift -0.75, right eye reading -1.00, left eye reading +1.00");
    for (const int presses : {1, 2}) {
        // Each press adds to "presses", and "pressed" stays at index 1. The pressed button's
        // description becomes the summary while the other five stay idle.
        brolvent_press(1);
        const QJsonObject now = state();
        QCOMPARE(now["presses"].toInt(), presses);
        QCOMPARE(now["pressed"].toInt(), 1);
        QCOMPARE(now["summary"].toString(), summary);
        QCOMPARE(strings(now["descriptions"]), QStringList({idle, summary, idle, idle, idle, idle}));
    }

    // A range that is off shows nothing and is no press.
    brolvent_press(5);
    QCOMPARE(state()["presses"].toInt(), 2);
    QCOMPARE(state()["summary"].toString(), summary);

    // A missing reading is said as missing.
    type(add, "0.60");
    // In both summaries each reading is the sphere plus the ADD. With ADD 1.00 that is right
    // -2.00+1.00 = -1.00 and left 0.00+1.00 = +1.00; with ADD 0.60 it is -1.40 and +0.60.
    brolvent_press(1);
    QCOMPARE(state()["summary"].toString(),
        QStringLiteral("no shift, right eye reading -1.40, left eye reading +0.60"));

    // Clear empties "pressed" (-1), the summary and the descriptions, but keeps the press count at
    // 3.
    brolvent_clear();
    const QJsonObject cleared = state();
    QCOMPARE(cleared["pressed"].toInt(), -1);
    QCOMPARE(cleared["presses"].toInt(), 3);
    QCOMPARE(cleared["summary"].toString(), QString());
    QCOMPARE(strings(cleared["descriptions"]), QStringList(6, idle));
}

void TestPageApi::calls_outside_the_calculator_change_nothing_data()
{
    QTest::addColumn<int>("call");
    // Each row's number selects a case of the switch below, so rows and cases must stay in step.
    QTest::newRow("choose -1") << 0;
    QTest::newRow("choose 2") << 1;
    QTest::newRow("pick from list 3") << 2;
    QTest::newRow("pick from list -1") << 3;
    QTest::newRow("step list 3") << 4;
    QTest::newRow("type into list 3") << 5;
    QTest::newRow("type more than the buffer holds") << 6;
    QTest::newRow("type a negative length") << 7;
}

void TestPageApi::calls_outside_the_calculator_change_nothing()
{
    QFETCH(int, call);
    brolvent_choose(0);
    brolvent_pick(add, 1);
    // A chosen lens type and a pick first, so an ignored call shows as an unchanged state,
    // compared byte for byte.
    const std::string before = raw_state();
    switch (call) {
    case 0:
        brolvent_choose(-1);
        break;
    case 1:
        brolvent_choose(2);
        break;
    case 2:
        brolvent_pick(3, 0);
        break;
    case 3:
        brolvent_pick(-1, 0);
        break;
    case 4:
        brolvent_step(3, 1);
        break;
    case 5:
        type(3, "1.00");
        break;
    case 6: {
        // A buffer of 8 bytes is asked for, then a typed length far beyond it is claimed.
        brolvent_text(8);
        brolvent_type(add, 1 << 20);
        break;
    }
    case 7:
        brolvent_type(add, -1);
        break;
    default:
        QFAIL("no such call");
    }
    QCOMPARE(qtext(raw_state()), qtext(before));
}

void TestPageApi::reset_starts_afresh()
{
    // Taken right after init's reset. The choice, pick, press and ad tick each alter the state,
    // which reset must return byte for byte.
    const std::string fresh = raw_state();
    brolvent_choose(1);
    brolvent_pick(add, 3);
    brolvent_press(0);
    brolvent_ad_tick();
    QVERIFY(raw_state() != fresh);
    brolvent_reset();
    QCOMPARE(qtext(raw_state()), qtext(fresh));
}

void TestPageApi::order_is_the_calculators_with_a_dated_slip_data()
{
    // The page's clock: a date, then what the slip is dated with after it.
    QTest::addColumn<QList<int>>("date");
    QTest::addColumn<QString>("dated");
    QTest::newRow("a day") << QList<int>{2027, 3, 9} << "2027-03-09";
    QTest::newRow("the last of December") << QList<int>{2026, 12, 31} << "2026-12-31";
    // The dates from here on are invalid, so the slip keeps the date set first in the test.
    QTest::newRow("month 13 keeps the last date") << QList<int>{2026, 13, 1} << "2026-12-14";
    QTest::newRow("month 0") << QList<int>{2026, 0, 1} << "2026-12-14";
    QTest::newRow("day 0") << QList<int>{2026, 2, 0} << "2026-12-14";
    QTest::newRow("day 32") << QList<int>{2026, 1, 32} << "2026-12-14";
    QTest::newRow("year 10000") << QList<int>{10000, 1, 1} << "2026-12-14";
    QTest::newRow("year -1") << QList<int>{-1, 1, 1} << "2026-12-14";
}

void TestPageApi::order_is_the_calculators_with_a_dated_slip()
{
    QFETCH(QList<int>, date);
    QFETCH(QString, dated);
    // A valid date is set first, so the invalid rows have a date to keep.
    brolvent_date(2026, 12, 14);
    // H, ADD 1.00, right -2.00, left 0.00: no order before the press.
    brolvent_choose(1);
    brolvent_pick(add, 2);
    brolvent_pick(right_sphere, 32);
    QVERIFY(state()["order"].isNull());
    brolvent_press(1);
    // The date changes after the press, yet the slip carries it: the slip is dated when the state
    // is read.
    brolvent_date(date.at(0), date.at(1), date.at(2));

    const QJsonObject order = state()["order"].toObject();
    // The page's order is checked against the calculator's own order, taken directly from the
    // module.
    const std::optional<brolvent::Order> shown = brolvent::page::calculator().order();
    QVERIFY(shown.has_value());
    // Read back through JSON as the page reads it: line ends, quotes and all.
    QCOMPARE(order["text"].toString(), QString::fromStdString(shown->text()));
    QCOMPARE(order["html"].toString(), QString::fromStdString(shown->html()));
    QVERIFY(order["text"].toString().startsWith(QStringLiteral("Lens: Halvex Office\nADD: 1.00\n")));

    const QJsonObject slip = order["slip"].toObject();
    QCOMPARE(slip["heading"].toString(), QStringLiteral("Lens order"));
    QCOMPARE(slip["band"].toString(), QStringLiteral("#00c000"));
    QCOMPARE(strings(slip["items"].toArray().at(0)), QStringList({"Date:", dated}));
    // The slip's items are the date line followed by each of the order's items, so there is one
    // more of them.
    QCOMPARE(slip["items"].toArray().size(), 1 + static_cast<qsizetype>(shown->items().size()));
    QCOMPARE(slip["rulesHeading"].toString(), QStringLiteral("Fitting rules for Halvex Office"));
    QCOMPARE(strings(slip["rules"].toArray().at(0)), QStringList({"Minimum fitting height:", "12 mm"}));
    // The expected date is cut from "YYYY-MM-DD": "2027-03-09" gives 2027, 3 and 9.
    const brolvent::Slip paper
        = shown->slip(dated.left(4).toInt(), dated.mid(5, 2).toInt(), dated.right(2).toInt());
    QCOMPARE(slip["text"].toString(), QString::fromStdString(paper.text()));

    // A fresh start keeps the device's date and has no order; Clear leaves none either.
    brolvent_reset();
    QVERIFY(state()["order"].isNull());
    brolvent_choose(1);
    brolvent_pick(add, 2);
    brolvent_press(1);
    const QJsonObject again = state()["order"].toObject()["slip"].toObject();
    // After reset the slip still carries the date set before it, while "order" is null until the
    // next press.
    QCOMPARE(strings(again["items"].toArray().at(0)), QStringList({"Date:", dated}));
    brolvent_clear();
    QVERIFY(state()["order"].isNull());
}

void TestPageApi::a_language_is_taken_whole_or_not_at_all_data()
{
    using namespace std::string_view_literals;
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("summary");
    // The explicit size keeps the zeros that separate the code from its texts and each text from
    // the next.
    const auto row = [](const char* name, std::string_view bytes, bool taken, const char* summary) {
        QTest::newRow(name) << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())) << taken
                            << QString::fromUtf8(summary);
    };
    const char* const english = "shift -0.75, right eye reading -1.00, left eye reading +1.00";
    const char* const german = "D -0.75, right eye reading -1.00, N links +1.00";
    // The sv literal keeps its embedded zeros; a plain char pointer would end at the first. Each
    // source text is followed by its translation, with the sources in the order the German row
    // gives them.
    const std::string_view pairs = "left eye reading {value}\0N links {value}\0shift {value}\0D {value}\0"sv;
    row("German", std::string("de\0"sv) + std::string(pairs), true, german);
    row("English, no pairs", "en\0"sv, true, english);
    row("a code it does not speak", std::string("xx\0"sv) + std::string(pairs), false, english);
    row("a code in capitals", std::string("DE\0"sv) + std::string(pairs), false, english);
    row("nothing", ""sv, false, english);
    // The refused rows lack the final zero, leave a source without its translation, put the same
    // sources in the opposite order, repeat a source, or use a code not taken.
    row("no zero after the last text", "de\0shift {value}\0D {value}"sv, false, english);
    row("a source without its text", "de\0shift {value}\0"sv, false, english);
    row("pairs out of order", "de\0shift {value}\0D {value}\0left eye reading {value}\0N links {value}\0"sv,
        false, english);
    row("a source twice", "de\0shift {value}\0D {value}\0shift {value}\0E {value}\0"sv, false, english);
}

void TestPageApi::a_language_is_taken_whole_or_not_at_all()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, taken);
    QFETCH(QString, summary);
    brolvent_choose(1);
    brolvent_pick(add, 2);
    brolvent_pick(right_sphere, 32);
    brolvent_press(1);
    const std::string before = raw_state();
    // Taking a language returns 1; any other result means it was refused.
    QCOMPARE(language({bytes.constData(), static_cast<std::size_t>(bytes.size())}) == 1, taken);
    // The numbers stay; only the words change, and only with a catalogue taken whole.
    QCOMPARE(state()["summary"].toString(), summary);
    // Only words change with a language; the shift value stays "-0.75" either way.
    QCOMPARE(state()["shift"].toString(), QStringLiteral("-0.75"));
    if (!taken)
        QCOMPARE(raw_state(), before);
    // English again: the state as it was, byte for byte.
    QCOMPARE(language(std::string_view("en\0", 3)), 1);
    QCOMPARE(raw_state(), before);
}

// No QApplication is created: these cases call only the module's functions and parse JSON.
QTEST_APPLESS_MAIN(TestPageApi)
#include "test_page_api.moc"

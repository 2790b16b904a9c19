// A long seeded run of random user actions on the calculator window, each checked against a small reference
// model.
//
// The reference below is written from the window's rules, not from the
// program's functions: its own leading-number reader, its own "0.00" writer
// (exact, in hundredths), its own ADD key and row split. Only the shift
// table's data is taken from the program.
//
// Every action is real input: mouse clicks on the selectors, the range
// buttons (disabled ones included) and Clear; picks by clicking an item in the
// list's popup or by the arrow keys; texts typed key by key (characters beyond
// a US keyboard as key events carrying their text, as an input method sends
// them), pasted with Ctrl+V, rubbed out with Backspace, and Enter. A typed text
// is never a pick, even when it matches an item and the field loses the focus
// or takes Enter: only the ADD list's text changes reload the row.
//
// BROLVENT_STRESS_SEED picks the sequence (default 20261213) and
// BROLVENT_STRESS_STEPS its length (default 10,000). A failure names the seed,
// the step and the last actions, so `BROLVENT_STRESS_SEED=<seed> test_stress`
// replays it exactly.
#include "gui_fixture.h"

#include "model/tables.h"
#include "ui/frm_main.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

constexpr std::uint64_t default_seed = 20261213;
constexpr int default_steps = 10000;
constexpr std::size_t actions_shown = 20;

// ---------------------------------------------------------------------------
// Reference number rules.

// The leading number of a text: blanks (space, tab), one sign, ASCII digits
// with at most one point. Anything else ends it.
struct LeadingNumber {
    bool found = false; // at least one digit
    bool negative = false;
    std::string whole; // integer digits without leading zeros
    std::string fraction;
};

LeadingNumber leading_number(QStringView text)
{
    LeadingNumber number;
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            number.found = true;
            (point ? number.fraction : number.whole) += static_cast<char>(c);
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const std::size_t first_nonzero = number.whole.find_first_not_of('0');
    number.whole.erase(0, first_nonzero == std::string::npos ? number.whole.size() : first_nonzero);
    return number;
}

// The number as a double; nothing when it is beyond the double range.
std::optional<double> value_of(const LeadingNumber& number)
{
    if (!number.found)
        return 0.0;
    if (number.whole.size() > 308)
        return std::nullopt;
    const std::string digits = (number.whole.empty() ? "0" : number.whole) + "." + number.fraction + "0";
    double value = 0;
    const auto [end, error]
        = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range)
        value = 0; // a fraction too small for a double
    else if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return number.negative ? -value : value;
}

// The number in whole hundredths, when it has at most two decimals and a modest size.
std::optional<std::int64_t> hundredths_of(const LeadingNumber& number)
{
    if (!number.found)
        return 0;
    if (number.fraction.size() > 2 || number.whole.size() > 12)
        return std::nullopt;
    std::int64_t h = 0;
    for (const char c : number.whole)
        h = h * 10 + (c - '0');
    std::string fraction = number.fraction;
    fraction.resize(2, '0');
    h = h * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0');
    return number.negative ? -h : h;
}

// "0.00" for a whole number of hundredths.
QString pattern(std::int64_t hundredths)
{
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    return QStringLiteral("%1%2.%3")
        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The ADD key, or nothing when the value is far beyond every row's key.
std::optional<std::int32_t> add_key_of(QStringView add_text)
{
    const std::optional<double> value = value_of(leading_number(add_text));
    if (!value || std::fabs(*value) > 1e7)
        return std::nullopt;
    return static_cast<std::int32_t>(std::nearbyint(*value * 100.0));
}

std::vector<std::string> split_row(std::string_view text)
{
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
    std::string field;
    for (const char c : text) {
        if (c == ',') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    return fields;
}

const QRegularExpression& shift_shape()
{
    static const QRegularExpression shape(QStringLiteral("^-(0|[1-9][0-9]*)\\.[0-9]{2}$"));
    return shape;
}

const QRegularExpression& reading_shape()
{
    static const QRegularExpression shape(QStringLiteral("^[+-]?(0|[1-9][0-9]*)\\.[0-9]{2}$"));
    return shape;
}

// A reading in the "0.00" pattern with its sign rule: "+" exactly when it shows
// a positive value, "-" exactly when negative; never "+0.00" or "-0.00".
bool well_formed_reading(const QString& text)
{
    if (!reading_shape().match(text).hasMatch())
        return false;
    const bool zero = text.endsWith(QLatin1String("0.00")) && text.size() <= 5;
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        return !zero;
    return zero;
}

// What a reading label must show.
struct Reading {
    enum Kind { exact, near, any_or_empty } kind = exact;
    QString text; // exact
    double value = 0; // near: the sum held as a 32-bit float
};

Reading expected_reading(const QString& sphere_text, const QString& add_text)
{
    const LeadingNumber sphere = leading_number(sphere_text);
    const LeadingNumber add = leading_number(add_text);
    const std::optional<std::int64_t> hs = hundredths_of(sphere);
    const std::optional<std::int64_t> ha = hundredths_of(add);
    // A float holds whole hundredths below 65,536 within 0.004, so these round back exactly.
    if (hs && ha && std::llabs(*hs + *ha) < 6'000'000) {
        const std::int64_t h = *hs + *ha;
        return {Reading::exact, (h > 0 ? QStringLiteral("+") : QString()) + pattern(h), 0};
    }
    const std::optional<double> vs = value_of(sphere);
    const std::optional<double> va = value_of(add);
    if (!vs || !va)
        return {Reading::any_or_empty, {}, 0};
    const double sum = *vs + *va;
    if (!(std::fabs(sum) < static_cast<double>(std::numeric_limits<float>::max()) * (1 - 1e-6)))
        return {Reading::any_or_empty, {}, 0};
    return {Reading::near, {}, static_cast<double>(static_cast<float>(sum))};
}

// The list values of a range, 0.25 apart, in the "0.00" pattern.
QStringList list_items(float first, float last)
{
    QStringList items;
    for (float v = first; v <= last; v += 0.25F)
        items << pattern(std::lround(v * 100.0F));
    return items;
}

// Printable form of a text for the failure report.
QString shown(const QString& text)
{
    QString out = QStringLiteral("\"");
    const qsizetype limit = 24;
    for (qsizetype i = 0; i < text.size() && i < limit; ++i) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    out += u'"';
    if (text.size() > limit)
        out += QStringLiteral("...(%1 chars)").arg(text.size());
    return out;
}

// The code points of a text, one string each (a surrogate pair stays whole).
QStringList code_points(const QString& text)
{
    QStringList points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points << text.mid(i, 2);
            ++i;
        } else {
            points << QString(text[i]);
        }
    }
    return points;
}

// ---------------------------------------------------------------------------
// The reference model of the window.

enum ListId { list_add, list_right, list_left };
constexpr std::array<const char*, 3> list_names = {"cboAdd", "cboRSph", "cboLSph"};

struct Expected {
    bool shown = false; // calculator controls visible (after the first lens-type choice)
    std::string lens;
    std::vector<std::string> row;
    std::array<bool, range_count> enabled{};
    std::array<QString, 3> text; // list texts
    QStringList add_items;
    QStringList sphere_items;
    QString shift;
    Reading reading_r;
    Reading reading_l;

    // A pick in any list, or a change of the ADD list's text.
    void load()
    {
        const std::optional<std::int32_t> key = add_key_of(text[list_add]);
        row = split_row(key ? shift_table(lens, *key) : std::string_view{});
        for (std::size_t i = 0; i < row.size() && i < enabled.size(); ++i) {
            const std::optional<double> field = value_of(leading_number(QString::fromStdString(row[i])));
            enabled[i] = field && *field > 0;
        }
    }

    // Sets a list's text as the user's edit does; the ADD list reloads on every change.
    void edit(ListId list, const QString& new_text)
    {
        if (text[list] == new_text)
            return;
        text[list] = new_text;
        if (list == list_add)
            load();
    }

    void press(int i)
    {
        const auto index = static_cast<std::size_t>(i);
        if (!shown || !enabled[index])
            return;
        // An enabled button past the stored row (the ADD changed to one without a
        // row) shows no shift: the window's documented choice.
        shift.clear();
        if (index < row.size()) {
            const std::optional<std::int64_t> h
                = hundredths_of(leading_number(QString::fromStdString(row[index])));
            shift = h ? QStringLiteral("-") + pattern(*h) : QStringLiteral("?");
        }
        reading_r = expected_reading(text[list_right], text[list_add]);
        reading_l = expected_reading(text[list_left], text[list_add]);
    }

    void clear()
    {
        shift.clear();
        reading_r = {};
        reading_l = {};
    }

    void choose(const LensType& type)
    {
        shown = true;
        add_items = list_items(type.first_add, type.last_add);
        sphere_items = list_items(type.first_sphere, type.last_sphere);
        text = {QString(), QStringLiteral("0.00"), QStringLiteral("0.00")};
        lens = type.code;
    }

    const QStringList& items(ListId list) const { return list == list_add ? add_items : sphere_items; }
};

// ---------------------------------------------------------------------------
// Random texts a dispenser might type or paste.

class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) { }
    // mt19937_64 is fully specified, so a seed gives the same run everywhere.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(m_engine() % n); }
    bool chance(std::size_t percent) { return below(100) < percent; }
    template <typename T> const T& one_of(const std::vector<T>& values)
    {
        return values[below(values.size())];
    }

private:
    std::mt19937_64 m_engine;
};

QString digits(Random& random, std::size_t count, bool nonzero_first)
{
    QString out;
    for (std::size_t i = 0; i < count; ++i)
        out += QChar(
            u'0' + static_cast<char16_t>(nonzero_first && i == 0 ? 1 + random.below(9) : random.below(10)));
    return out;
}

QString random_text(Random& random, const QStringList& items, bool for_paste)
{
    static const std::vector<QString> signs_and_blanks = {QString(), QStringLiteral("-"), QStringLiteral("+"),
        QStringLiteral("+."), QStringLiteral("-."), QStringLiteral("."), QStringLiteral(" "),
        QStringLiteral("   "), QStringLiteral("+-1"), QStringLiteral("--1"), QStringLiteral("- 1"),
        QStringLiteral("1 .5"), QStringLiteral("1. 5"), QStringLiteral(" -0"), QStringLiteral("-0.00"),
        QStringLiteral("+0"), QStringLiteral("..5"), QStringLiteral(".5"), QStringLiteral("-.25")};
    static const std::vector<QString> foreign = {QStringLiteral("½"), QStringLiteral("١٢٣"),
        QStringLiteral("😀"), QStringLiteral("1😀"), QStringLiteral("😀1"), QStringLiteral("−1.00"),
        QStringLiteral("１２"), QStringLiteral("é"), QStringLiteral("\u00a01.5"), QStringLiteral("٣.٥"),
        QStringLiteral("1½"), QStringLiteral("2.5€"), QStringLiteral("١.٠٠"), QStringLiteral("0.75😀")};
    static const std::vector<QString> exotic = {QStringLiteral("1e999"), QStringLiteral("1e-5"),
        QStringLiteral("1E2"), QStringLiteral("0x1A"), QStringLiteral("017"), QStringLiteral("1,5"),
        QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral("-inf"), QStringLiteral("1.2.3"),
        QStringLiteral("3.00"), QStringLiteral("3.25"), QStringLiteral("3.50"), QStringLiteral("2.75"),
        QStringLiteral("0.60"), QStringLiteral("0.745"), QStringLiteral("0.495"), QStringLiteral("1.005"),
        QStringLiteral("2.675"), QStringLiteral("0.125"), QStringLiteral("1.999"),
        QStringLiteral("99999999999"), QStringLiteral("-2147483648"), QStringLiteral("21474836.48"),
        QStringLiteral("4294967296"), QStringLiteral("340282346638528859811704183484516925440"),
        QStringLiteral("1.00 D"), QStringLiteral("2.25abc")};
    static const std::vector<QString> tabbed = {
        QStringLiteral("\t1.25"), QStringLiteral("1\t2"), QStringLiteral(" \t-0.50"), QStringLiteral("\t")};

    switch (random.below(for_paste ? 11 : 10)) {
    case 0:
    case 1:
        return items[static_cast<qsizetype>(random.below(static_cast<std::size_t>(items.size())))];
    case 2:
    case 3: { // a short decimal, perhaps with blanks, a sign and trailing junk
        QString text = QString(static_cast<qsizetype>(random.below(3)), u' ');
        if (random.chance(40))
            text += random.chance(50) ? u'-' : u'+';
        text += QString::number(random.below(26));
        if (random.chance(70))
            text += u'.' + digits(random, random.below(3), false);
        if (random.chance(15))
            text += random.chance(50) ? QStringLiteral("x") : QStringLiteral(" 1");
        return text;
    }
    case 4: // more decimals than the pattern shows
        return QString::number(random.below(12)) + u'.' + digits(random, 3 + random.below(4), false);
    case 5: { // hundreds of digits
        QString text = random.chance(30) ? QStringLiteral("-") : QString();
        if (random.chance(25))
            return text + QStringLiteral("0.")
                + QString(static_cast<qsizetype>(100 + random.below(300)), u'0') + u'1';
        text += digits(random, 100 + random.below(300), true);
        if (random.chance(30))
            text += u'.' + digits(random, 1 + random.below(20), false);
        return text;
    }
    case 6:
        return random.one_of(signs_and_blanks);
    case 7:
        return random.one_of(foreign);
    case 8:
        return random.one_of(exotic);
    case 9: // two pieces run together
        return random_text(random, items, false) + random_text(random, items, false);
    default:
        return random.one_of(tabbed);
    }
}

// ---------------------------------------------------------------------------

// The offscreen platform warns on every popup that it cannot grab the keyboard; thousands of picks
// would bury any real message.
QtMessageHandler previous_handler = nullptr;

void quiet_platform_warnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previous_handler(type, context, message);
}

} // namespace

class TestStress : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void random_actions_keep_the_window_consistent();

private:
    QString step(int action);
    QString mismatches() const;
    void type_keys(QComboBox* list, ListId id, const QString& text);

    Random m_random{default_seed};
    Expected m_expected;
    QPointer<FrmMain> m_window;
    std::array<QComboBox*, 3> m_lists{};
    std::array<QPushButton*, range_count> m_ranges{};
    QLabel* m_shift = nullptr;
    QLabel* m_reading_r = nullptr;
    QLabel* m_reading_l = nullptr;
    QPushButton* m_clear = nullptr;
    bool m_lists_refilled = false;
    int m_disabled_presses = 0;
    std::array<int, 3> m_readings_by_kind{}; // exact, near, any_or_empty, over the enabled presses
};

void TestStress::initTestCase()
{
    previous_handler = qInstallMessageHandler(quiet_platform_warnings);
}

void TestStress::cleanupTestCase()
{
    qInstallMessageHandler(previous_handler);
    delete m_window;
}

// Types `text` key by key into a list's edit field; the reference follows every keystroke.
void TestStress::type_keys(QComboBox* list, ListId id, const QString& text)
{
    for (const QString& point : code_points(text)) {
        const char16_t c = point[0].unicode();
        if (point.size() == 1 && c >= 0x20 && c < 0x7f)
            QTest::keyClick(list->lineEdit(), static_cast<char>(c));
        else // a key whose text is not on a US keyboard, as an input method delivers it
            QTest::sendKeyEvent(QTest::Click, list->lineEdit(), Qt::Key_unknown, point, Qt::NoModifier);
        m_expected.edit(id, m_expected.text[id] + point);
    }
}

// Performs one random action on the window and on the reference; returns what it did.
QString TestStress::step(int action)
{
    const auto& types = lens_types();
    const auto lens_click = [&] {
        const std::size_t which = m_random.below(2);
        choose_lens_type(m_window, std::string(types[which].selector).c_str());
        m_expected.choose(types[which]);
        m_lists_refilled = true;
        return QStringLiteral("choose %1").arg(QString::fromUtf8(types[which].code));
    };
    const auto range_press = [&] {
        const int i = static_cast<int>(m_random.below(range_count));
        QPushButton* button = m_ranges[static_cast<std::size_t>(i)];
        if (!m_expected.enabled[static_cast<std::size_t>(i)])
            ++m_disabled_presses;
        // A hidden button cannot be reached by the pointer; click() is the nearest a user could come.
        if (button->isVisible())
            press_range(m_window, i);
        else
            button->click();
        m_expected.press(i);
        if (m_expected.shown && m_expected.enabled[static_cast<std::size_t>(i)]) {
            ++m_readings_by_kind[m_expected.reading_r.kind];
            ++m_readings_by_kind[m_expected.reading_l.kind];
        }
        return QStringLiteral("press Command1(%1)%2")
            .arg(i)
            .arg(m_expected.enabled[static_cast<std::size_t>(i)] ? "" : " (disabled)");
    };
    const auto clear = [&] {
        QTest::mouseClick(m_clear, Qt::LeftButton);
        m_expected.clear();
        return QStringLiteral("Clear");
    };

    if (!m_expected.shown) {
        // Before the first lens-type choice only the selectors, Clear and the (hidden) ranges exist.
        switch (action % 3) {
        case 0:
            return lens_click();
        case 1:
            return clear();
        default:
            return range_press();
        }
    }

    const auto id = static_cast<ListId>(m_random.chance(50) ? 0 : 1 + m_random.below(2));
    QComboBox* list = m_lists[id];
    QLineEdit* edit = list->lineEdit();
    const QString name = QString::fromLatin1(list_names[id]);
    const QString before = m_expected.text[id];

    if (action < 5)
        return lens_click();
    if (action < 29) { // a pick in the list's popup, as the user clicks an item
        const QStringList& items = m_expected.items(id);
        const QString item
            = items[static_cast<qsizetype>(m_random.below(static_cast<std::size_t>(items.size())))];
        pick(list, item);
        m_expected.edit(id, item);
        m_expected.load();
        return QStringLiteral("pick %1 in %2").arg(item, name);
    }
    if (action < 35) { // arrow keys step through the items and count as a pick
        const bool down = m_random.chance(50);
        const int from = list->currentIndex();
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, down ? Qt::Key_Down : Qt::Key_Up);
        const int to = from + (down ? 1 : -1);
        if (to >= 0 && to < m_expected.items(id).size()) {
            m_expected.edit(id, m_expected.items(id)[to]);
            m_expected.load();
        }
        return QStringLiteral("%1 in %2 from item %3").arg(down ? "Down" : "Up", name).arg(from);
    }
    if (action < 63) { // replace the text by typing
        const QString text = random_text(m_random, m_expected.items(id), false);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        m_expected.edit(id, QString());
        type_keys(list, id, text);
        return QStringLiteral("type %1 into %2").arg(shown(text), name);
    }
    if (action < 68) { // type more at the end
        const QString text = random_text(m_random, m_expected.items(id), false).left(8);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_End);
        type_keys(list, id, text);
        return QStringLiteral("append %1 to %2").arg(shown(text), name);
    }
    if (action < 72) { // rub out the last character
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QStringList points = code_points(before);
        if (!points.isEmpty())
            points.removeLast();
        m_expected.edit(id, points.join(QString()));
        return QStringLiteral("Backspace in %1").arg(name);
    }
    if (action < 77) { // paste over the whole text (the only way a tab gets in)
        const QString text = random_text(m_random, m_expected.items(id), true);
        QGuiApplication::clipboard()->setText(text);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        m_expected.edit(id, text);
        return QStringLiteral("paste %1 into %2").arg(shown(text), name);
    }
    if (action < 80) { // Enter in a list: a typed text is no pick, even one that matches an item
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
        return QStringLiteral("Enter in %1").arg(name);
    }
    if (action < 97)
        return range_press();
    return clear();
}

// Every difference between the window and the reference, or the empty text.
QString TestStress::mismatches() const
{
    QStringList found;
    const auto expect = [&found](bool ok, const QString& what) {
        if (!ok)
            found << what;
    };
    expect(m_window->lens_type() == m_expected.lens,
        QStringLiteral("lens type %1, expected %2")
            .arg(QString::fromUtf8(m_window->lens_type()), QString::fromStdString(m_expected.lens)));
    if (m_window->shift_row() != m_expected.row) {
        QStringList seen;
        QStringList wanted;
        for (const std::string& field : m_window->shift_row())
            seen << QString::fromStdString(field);
        for (const std::string& field : m_expected.row)
            wanted << QString::fromStdString(field);
        found << QStringLiteral("shift row [%1], expected [%2]").arg(seen.join(u','), wanted.join(u','));
    }
    for (std::size_t i = 0; i < m_ranges.size(); ++i) {
        const QPushButton* button = m_ranges[i];
        expect(button->isEnabled() == m_expected.enabled[i],
            QStringLiteral("Command1(%1) %2").arg(i).arg(button->isEnabled() ? "enabled" : "disabled"));
        expect(button->isVisible() == m_expected.shown, QStringLiteral("Command1(%1) visibility").arg(i));
    }
    for (std::size_t id = 0; id < m_lists.size(); ++id) {
        expect(m_lists[id]->currentText() == m_expected.text[id],
            QStringLiteral("%1 text %2, expected %3")
                .arg(QString::fromLatin1(list_names[id]), shown(m_lists[id]->currentText()),
                    shown(m_expected.text[id])));
        expect(m_lists[id]->isVisible() == m_expected.shown,
            QStringLiteral("%1 visibility").arg(QString::fromLatin1(list_names[id])));
    }

    if (m_lists_refilled) {
        for (std::size_t id = 0; id < m_lists.size(); ++id) {
            QStringList items;
            for (int i = 0; i < m_lists[id]->count(); ++i)
                items << m_lists[id]->itemText(i);
            expect(items == m_expected.items(static_cast<ListId>(id)),
                QStringLiteral("%1 items %2, expected %3")
                    .arg(QString::fromLatin1(list_names[id]), items.join(u' '),
                        m_expected.items(static_cast<ListId>(id)).join(u' ')));
        }
    }

    const QString shift = m_shift->text();
    expect(shift.isEmpty() || shift_shape().match(shift).hasMatch(), QStringLiteral("lblShift malformed"));
    expect(shift == m_expected.shift,
        QStringLiteral("lblShift %1, expected %2").arg(shown(shift), shown(m_expected.shift)));

    for (const auto& [label, reading, which] : {std::tuple{m_reading_r, &m_expected.reading_r, "lblReadingR"},
             std::tuple{m_reading_l, &m_expected.reading_l, "lblReadingL"}}) {
        const QString text = label->text();
        const QString name = QString::fromLatin1(which);
        switch (reading->kind) {
        case Reading::exact:
            expect(text == reading->text,
                QStringLiteral("%1 %2, expected %3").arg(name, shown(text), shown(reading->text)));
            break;
        case Reading::near:
            expect(well_formed_reading(text), QStringLiteral("%1 %2 malformed").arg(name, shown(text)));
            expect(std::fabs(text.toDouble() - reading->value) <= 0.0051 + 1e-6 * std::fabs(reading->value),
                QStringLiteral("%1 %2, expected about %3")
                    .arg(name, shown(text))
                    .arg(reading->value, 0, 'f', 4));
            break;
        case Reading::any_or_empty:
            expect(text.isEmpty() || well_formed_reading(text),
                QStringLiteral("%1 %2 malformed").arg(name, shown(text)));
            break;
        }
    }
    return found.join(QStringLiteral("; "));
}

void TestStress::random_actions_keep_the_window_consistent()
{
    bool ok = false;
    const qulonglong env_seed = qEnvironmentVariable("BROLVENT_STRESS_SEED").toULongLong(&ok);
    const std::uint64_t seed = ok ? env_seed : default_seed;
    const int env_steps = qEnvironmentVariableIntValue("BROLVENT_STRESS_STEPS", &ok);
    const int steps = ok && env_steps > 0 ? env_steps : default_steps;
    qInfo("seed %llu, %d actions (BROLVENT_STRESS_SEED, BROLVENT_STRESS_STEPS)",
        static_cast<unsigned long long>(seed), steps);
    m_random = Random(seed);

    m_window = new FrmMain;
    QVERIFY(shown_and_active(m_window));
    for (std::size_t id = 0; id < m_lists.size(); ++id)
        m_lists[id] = child<QComboBox>(m_window, list_names[id]);
    for (std::size_t i = 0; i < m_ranges.size(); ++i)
        m_ranges[i] = range_button(m_window, static_cast<int>(i));
    m_shift = child<QLabel>(m_window, "lblShift");
    m_reading_r = child<QLabel>(m_window, "lblReadingR");
    m_reading_l = child<QLabel>(m_window, "lblReadingL");
    m_clear = child<QPushButton>(m_window, "cmdClear");

    std::deque<QString> recent;
    for (int n = 1; n <= steps; ++n) {
        const QString done = step(static_cast<int>(m_random.below(100)));
        recent.push_back(QStringLiteral("#%1 %2").arg(n).arg(done));
        if (recent.size() > actions_shown)
            recent.pop_front();

        QString problem = mismatches();
        m_lists_refilled = false;
        if (QTest::currentTestFailed())
            problem += QStringLiteral(" (the action itself failed)");
        if (!problem.isEmpty()) {
            QStringList report;
            report << QStringLiteral("seed %1, step %2 of %3 (replay: BROLVENT_STRESS_SEED=%1)")
                          .arg(seed)
                          .arg(n)
                          .arg(steps);
            report << problem << QStringLiteral("last actions:");
            for (const QString& line : recent)
                report << QStringLiteral("  ") + line;
            QFAIL(qPrintable(report.join(u'\n')));
        }
    }
    qInfo("%d actions checked; %d presses of disabled buttons; readings shown: %d exact, %d near, %d "
          "beyond range",
        steps, m_disabled_presses, m_readings_by_kind[Reading::exact], m_readings_by_kind[Reading::near],
        m_readings_by_kind[Reading::any_or_empty]);
}

QTEST_MAIN(TestStress)
#include "test_stress.moc"

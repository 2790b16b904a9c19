// Every language in the windows: each visible text fits its control's box in the window's own
// font, the access keys stay apart in each window, every accessible name still begins with (or
// holds) the caption a user sees, and what tests/cases/languages.json says each language shows
// is what the program says.
#include "cases.h"
#include "design/catalogue.h"
#include "design/controls.h"
#include "design/language.h"
#include "design/layout.h"
#include "design/texts.h"
#include "model/calculator.h"
#include "model/order.h"
#include "offscreen.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include <algorithm>
#include <cctype>
#include <climits>
#include <set>

using namespace brolvent;
using namespace brolvent::testing;
using brolvent::texts::Language;

namespace {

struct WindowTables {
    std::string_view name;
    std::span<const layout::Place> places;
    std::span<const layout::Look> looks;
    std::span<const layout::Control> controls;
    std::span<const texts::ControlText> texts;
};

const std::array<WindowTables, 2> windows = {
    WindowTables{
        "frmMain", layout::main_places, layout::main_looks, layout::main_controls, texts::main_texts},
    WindowTables{"frmSplash", layout::splash_places, layout::splash_looks, layout::splash_controls,
        texts::splash_texts},
};

QString code_of(Language language)
{
    return qtext(texts::info(language).code);
}

// The font the window gives the control: its own look's, else its container's, else the window's.
QFont control_font(const WindowTables& window, std::string_view name)
{
    for (std::string_view at = name;;) {
        const layout::Look* look = layout::find_look(window.looks, at);
        if (look != nullptr && look->points > 0)
            return arial(look->points, look->bold, look->underline);
        if (at == window.name)
            return QApplication::font();
        const layout::Control* control = layout::find_control(window.controls, at);
        at = control != nullptr && !control->container.empty() ? control->container : window.name;
    }
}

// What the control shows in the language in use, without the access key's "&".
QString shown_text(std::string_view name)
{
    return qtext(texts::shown_caption(texts::caption_of(name)));
}

// The widgets' style options, which Qt keeps protected: what the style draws the text within.
class Button : public QPushButton {
public:
    using QPushButton::initStyleOption;
};
class GroupBox : public QGroupBox {
public:
    using QGroupBox::initStyleOption;
};

// How a text takes up its control's room: the width it needs and has, and for a text that wraps
// the height too (height 0: one line).
struct Fit {
    QString control;
    QString text;
    int width = 0;
    int room = 0;
    int height = 0;
    int room_height = 0;
    bool fits() const { return width <= room && height <= room_height; }
    // How much of its room the text takes up, the larger of its two ways.
    double share() const
    {
        const double across = room > 0 ? double(width) / room : 2.0;
        const double down = room_height > 0 ? double(height) / room_height : 0.0;
        return std::max(across, down);
    }
    QString described() const
    {
        QString line
            = QStringLiteral("%1 \"%2\": %3 px of %4 px wide").arg(control, text).arg(width).arg(room);
        if (room_height > 0)
            line += QStringLiteral(", %1 px of %2 px high").arg(height).arg(room_height);
        return line;
    }
};

// Where a label's text lies in its container, as its alignment sets it within its box: the one
// line it takes, or the lines it wraps to. The splash's version has no box of its own: it grows to
// the left from where its design caption ended.
QRect text_extent(const WindowTables& window, const layout::Control& control)
{
    const QFontMetrics metrics(control_font(window, control.name));
    const layout::Box box = layout::find_place(window.places, control.name)->pixels();
    const int width = metrics.horizontalAdvance(shown_text(control.name));
    if (box.width == 0) {
        const texts::ControlText* design = texts::find_text(window.texts, control.name);
        const int right = box.left + metrics.horizontalAdvance(qtext(design->caption));
        return {right - width, box.top, width, metrics.height()};
    }
    const layout::Look* look = layout::find_look(window.looks, control.name);
    const layout::Align align = look != nullptr && look->align ? *look->align : layout::Align::left;
    const int left = align == layout::Align::centre ? box.left + (box.width - width) / 2
        : align == layout::Align::right             ? box.left + box.width - width
                                                    : box.left;
    return {left, box.top, width, metrics.height()};
}

// The kinds a label shows, whose text may run beside another label's on one line; the others
// draw their texts inside borders of their own.
bool is_label(layout::Kind kind)
{
    using layout::Kind;
    return kind == Kind::title || kind == Kind::label || kind == Kind::caption || kind == Kind::note
        || kind == Kind::footer || kind == Kind::heading || kind == Kind::subheading;
}

// Two texts on one line stay a blank apart, so that they do not read as one.
int blank(const WindowTables& window, const layout::Control& control)
{
    return QFontMetrics(control_font(window, control.name)).horizontalAdvance(u' ');
}

// The labels whose texts share a line with `control`'s, in the language in use.
QList<const layout::Control*> same_line(const WindowTables& window, const layout::Control& control)
{
    QList<const layout::Control*> others;
    const QRect extent = text_extent(window, control);
    for (const layout::Control& other : window.controls) {
        if (other.name == control.name || other.container != control.container || !is_label(other.kind)
            || shown_text(other.name).isEmpty())
            continue;
        const QRect beside = text_extent(window, other);
        if (beside.top() <= extent.bottom() && extent.top() <= beside.bottom())
            others << &other;
    }
    return others;
}

// The room the splash's version has: from its right edge back to the nearest text before it on
// its line, and a blank.
int version_room(const WindowTables& window, const layout::Control& control)
{
    const QRect extent = text_extent(window, control);
    int left = 0;
    for (const layout::Control* other : same_line(window, control)) {
        const QRect beside = text_extent(window, *other);
        if (beside.center().x() < extent.right())
            left = std::max(left, beside.right() + 1 + blank(window, control));
    }
    return extent.right() + 1 - left;
}

// The text of `control` in the language in use, measured against its room as the window draws it:
// a button's text within the style's contents, a group's title between its indents, a framed
// label's within its frame, the prompt's text wrapped to its box's height, any other label's
// along its box.
Fit measure(const WindowTables& window, const layout::Control& control)
{
    using layout::Kind;
    const QString text = shown_text(control.name);
    const QFont font = control_font(window, control.name);
    const QFontMetrics metrics(font);
    const layout::Box box = layout::find_place(window.places, control.name)->pixels();
    Fit fit{qtext(control.name), text, metrics.horizontalAdvance(text), box.width};
    switch (control.kind) {
    case Kind::range:
    case Kind::button: {
        Button button;
        button.setFont(font);
        button.setText(text);
        button.setGeometry(0, 0, box.width, box.height);
        QStyleOptionButton option;
        button.initStyleOption(&option);
        fit.room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
        break;
    }
    case Kind::results: {
        GroupBox group;
        group.setFont(font);
        group.setTitle(text);
        group.setGeometry(0, 0, box.width, box.height);
        QStyleOptionGroupBox option;
        group.initStyleOption(&option);
        const QRect title
            = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        fit.room = box.width - 2 * title.left();
        break;
    }
    case Kind::selector: {
        QLabel label;
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label.setLineWidth(1);
        label.setGeometry(0, 0, box.width, box.height);
        fit.room = label.contentsRect().width();
        break;
    }
    default:
        if (box.width == 0) {
            fit.room = version_room(window, control);
        } else if (layout::find_control(window.controls, control.container) != nullptr
            && layout::find_control(window.controls, control.container)->kind == Kind::prompt) {
            // The one label the window wraps (ui/frm_main.cpp): the prompt's text.
            const QRect wrapped = metrics.boundingRect(QRect(0, 0, box.width, INT_MAX / 2),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
            fit.width = wrapped.width();
            fit.height = wrapped.height();
            fit.room_height = box.height;
        }
    }
    return fit;
}

// Every control of either window that shows a text, in the language in use.
QList<Fit> every_fit()
{
    QList<Fit> fits;
    for (const WindowTables& window : windows) {
        for (const layout::Control& control : window.controls) {
            if (!shown_text(control.name).isEmpty())
                fits << measure(window, control);
        }
    }
    return fits;
}

// A caption as a name holds it: without the colon after it, and the French blank before that.
QString label_of(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(u':'))
        caption.chop(1);
    while (!caption.isEmpty() && caption.back().isSpace())
        caption.chop(1);
    return caption;
}

enum class Holds { none, start, word };

Holds how_name_holds(const QString& name, const QString& label)
{
    if (label.isEmpty())
        return Holds::none;
    // As a word: "LE" is not the start of "Left eye".
    const auto options
        = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;
    const QString escaped = QRegularExpression::escape(label);
    if (name.contains(QRegularExpression(QStringLiteral("^%1($|\\W)").arg(escaped), options)))
        return Holds::start;
    return name.contains(QRegularExpression(QStringLiteral("(^|\\W)%1($|\\W)").arg(escaped), options))
        ? Holds::word
        : Holds::none;
}

// A control's accessible name, as the windows set it from the texts tables, in the language in use.
QString accessible_name(const WindowTables& window, const layout::Control& control)
{
    if (control.kind == layout::Kind::range)
        return qtext(texts::range_name(control.index));
    const texts::ControlText* text = texts::find_text(window.texts, control.name);
    return text != nullptr ? qtext(tr(text->accessible)) : QString();
}

// A control and the one whose caption a user knows it by: its own, a list's caption beside it, or
// the heading over a result.
struct Labelled {
    std::string_view control;
    std::string_view caption;
};

std::vector<Labelled> labelled_controls(const WindowTables& window)
{
    std::vector<Labelled> pairs;
    for (const layout::Control& control : window.controls) {
        if (control.kind == layout::Kind::list) {
            pairs.push_back({control.name,
                layout::find_control(window.controls, layout::Kind::caption, control.index)->name});
        } else if (control.kind != layout::Kind::selector) {
            // A selector's name is set from its caption: nothing a language can change.
            pairs.push_back({control.name, control.name});
        }
    }
    if (window.name == "frmMain") {
        pairs.push_back({"lblShift", "Label5(1)"});
        pairs.push_back({"lblReadingR", "Label5(0)"});
        pairs.push_back({"lblReadingL", "Label5(0)"});
    }
    return pairs;
}

// Presses the case file's typical use on a calculator of its own.
void press(Calculator& calc, const TypicalUse& use)
{
    const auto pick = [&calc](ListId id, const QString& text) {
        const std::vector<std::string>& items = calc.list(id).items;
        const auto found = std::find(items.begin(), items.end(), text.toStdString());
        QVERIFY2(found != items.end(), qPrintable(QStringLiteral("no item %1").arg(text)));
        calc.pick(id, static_cast<int>(found - items.begin()));
    };
    calc.choose_lens_type(use.lens_type == QLatin1String("T") ? 0 : 1);
    pick(ListId::right_sphere, use.right_sphere);
    pick(ListId::left_sphere, use.left_sphere);
    pick(ListId::add, use.add);
    calc.press_range(use.range);
}

} // namespace

Q_DECLARE_METATYPE(brolvent::texts::Language)
Q_DECLARE_METATYPE(brolvent::testing::LanguageCase)

class TestLanguages : public QObject {
    Q_OBJECT

public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void texts_fit_their_controls_data();
    void texts_fit_their_controls();
    void tightest_fit_per_language_data();
    void tightest_fit_per_language();
    void texts_on_one_line_keep_apart_data() { tightest_fit_per_language_data(); }
    void texts_on_one_line_keep_apart();
    void access_keys_stay_apart_data() { tightest_fit_per_language_data(); }
    void access_keys_stay_apart();
    void names_hold_the_visible_captions_data();
    void names_hold_the_visible_captions();
    void case_file_names_every_language();
    void case_file_texts_are_the_programs_data();
    void case_file_texts_are_the_programs();
};

void TestLanguages::initTestCase()
{
    // The measures are the windows' only in their own font: Arial, or Liberation Sans, which has
    // its metrics, as the Linux desktop has it.
    const QString family = QFontInfo(arial(9)).family();
    QVERIFY2(
        family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans"), qPrintable(family));
}

void TestLanguages::cleanup()
{
    texts::use_language(Language::en);
}

void TestLanguages::texts_fit_their_controls_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    for (const texts::LanguageInfo& language : texts::languages) {
        for (std::size_t w = 0; w < windows.size(); ++w) {
            for (const layout::Control& control : windows[w].controls) {
                if (!texts::caption_of(control.name).empty())
                    QTest::addRow(
                        "%s %s", std::string(language.code).c_str(), std::string(control.name).c_str())
                        << language.language << int(w) << qtext(control.name);
            }
        }
    }
}

// No smaller font, no clipped or shortened text, no moved control: a text that does not fit is
// worded shorter in its PO file.
void TestLanguages::texts_fit_their_controls()
{
    QFETCH(Language, language);
    QFETCH(int, window);
    QFETCH(QString, control);

    texts::use_language(language);
    const WindowTables& tables = windows[static_cast<std::size_t>(window)];
    const Fit fit = measure(tables, table_control(tables.controls, control.toStdString()));
    QVERIFY(!fit.text.isEmpty());
    QVERIFY2(fit.fits(), qPrintable(fit.described()));
}

void TestLanguages::tightest_fit_per_language_data()
{
    QTest::addColumn<Language>("language");
    for (const texts::LanguageInfo& language : texts::languages)
        QTest::addRow("%s", std::string(language.code).c_str()) << language.language;
}

// The text that comes nearest its control's edge in each language, for docs/languages.md.
void TestLanguages::tightest_fit_per_language()
{
    QFETCH(Language, language);

    texts::use_language(language);
    const QList<Fit> fits = every_fit();
    QVERIFY(!fits.isEmpty());
    const Fit tightest = *std::max_element(
        fits.begin(), fits.end(), [](const Fit& a, const Fit& b) { return a.share() < b.share(); });
    qInfo("%s: tightest fit %s (%.0f %%)", qPrintable(code_of(language)), qPrintable(tightest.described()),
        tightest.share() * 100);
    QVERIFY2(tightest.fits(), qPrintable(tightest.described()));
}

// Labels whose boxes share a line (the splash's copyright, company, "Click to start" and version)
// keep their texts a blank apart, in whatever length each language gives them.
void TestLanguages::texts_on_one_line_keep_apart()
{
    QFETCH(Language, language);

    texts::use_language(language);
    int pairs = 0;
    for (const WindowTables& window : windows) {
        for (const layout::Control& control : window.controls) {
            if (!is_label(control.kind) || shown_text(control.name).isEmpty())
                continue;
            const QRect extent = text_extent(window, control);
            const int gap = blank(window, control);
            for (const layout::Control* other : same_line(window, control)) {
                ++pairs;
                const QRect beside = text_extent(window, *other);
                QVERIFY2(!extent.adjusted(-gap, 0, gap, 0).intersects(beside),
                    qPrintable(QStringLiteral("%1 \"%2\" (%3 to %4 px) runs into %5 \"%6\" (%7 to %8 px)")
                                   .arg(qtext(control.name), shown_text(control.name))
                                   .arg(extent.left())
                                   .arg(extent.right())
                                   .arg(qtext(other->name), shown_text(other->name))
                                   .arg(beside.left())
                                   .arg(beside.right())));
            }
        }
    }
    // The splash's foot holds four texts on one line, the results' headings two pairs.
    QVERIFY(pairs > 0);
}

// Alt and a letter reach one control of the window: the lens types keep Alt+T and Alt+H in every
// language, and each caption's access key is a letter of its own.
void TestLanguages::access_keys_stay_apart()
{
    QFETCH(Language, language);

    texts::use_language(language);
    for (const WindowTables& window : windows) {
        QStringList keys;
        if (window.name == "frmMain") {
            for (const char key : texts::selector_keys)
                keys << QStringLiteral("Alt+%1 lens type").arg(QLatin1Char(key));
        }
        std::set<QChar> letters;
        for (const QString& key : std::as_const(keys))
            letters.insert(key.at(4));
        for (const layout::Control& control : window.controls) {
            const std::string caption = texts::caption_of(control.name);
            const char key = texts::access_key(caption);
            if (key == 0)
                continue;
            const QString named = QStringLiteral("Alt+%1 %2").arg(QString(QLatin1Char(key)), qtext(caption));
            QVERIFY2(std::isalpha(static_cast<unsigned char>(key)), qPrintable(named));
            QVERIFY2(letters.insert(QLatin1Char(key)).second,
                qPrintable(QStringLiteral("%1 in %2 is taken: %3")
                               .arg(named, qtext(window.name), keys.join(QLatin1String(", ")))));
            keys << named;
        }
        // The calculator window's two buttons have theirs in every language.
        if (window.name == "frmMain")
            QCOMPARE(keys.size(), 4);
    }
}

void TestLanguages::names_hold_the_visible_captions_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("at_start");
    // Where the English name holds its caption, so must every language's, in the same place.
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (const Labelled& pair : labelled_controls(windows[w])) {
            const layout::Control& control = table_control(windows[w].controls, pair.control);
            const Holds english
                = how_name_holds(accessible_name(windows[w], control), label_of(shown_text(pair.caption)));
            if (english == Holds::none)
                continue;
            for (const texts::LanguageInfo& language : texts::languages) {
                QTest::addRow("%s %s", std::string(language.code).c_str(), std::string(pair.control).c_str())
                    << language.language << int(w) << qtext(pair.control) << qtext(pair.caption)
                    << (english == Holds::start);
            }
        }
    }
}

// Label in name: a user who says or sees the caption finds the control by it, its name beginning
// with the caption, or holding it as a word where the English does (a range button's "Range ...").
void TestLanguages::names_hold_the_visible_captions()
{
    QFETCH(Language, language);
    QFETCH(int, window);
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(bool, at_start);

    texts::use_language(language);
    const WindowTables& tables = windows[static_cast<std::size_t>(window)];
    const QString name = accessible_name(tables, table_control(tables.controls, control.toStdString()));
    const QString label = label_of(shown_text(caption.toStdString()));
    const Holds holds = how_name_holds(name, label);
    const QString message
        = QStringLiteral("'%1' does not %2 '%3'")
              .arg(name, at_start ? QLatin1String("begin with") : QLatin1String("hold"), label);
    QVERIFY2(at_start ? holds == Holds::start : holds != Holds::none, qPrintable(message));
}

void TestLanguages::case_file_names_every_language()
{
    QStringList named;
    for (const LanguageCase& language : language_cases())
        named << language.code;
    QStringList spoken;
    for (const texts::LanguageInfo& language : texts::languages)
        spoken << qtext(language.code);
    QCOMPARE(named, spoken);
    // The texts are those of the first typical use, which every suite presses first.
    QCOMPARE(language_cases_use(), typical_uses().first().name);
}

void TestLanguages::case_file_texts_are_the_programs_data()
{
    QTest::addColumn<LanguageCase>("texts");
    for (const LanguageCase& language : language_cases())
        QTest::newRow(qPrintable(language.code)) << language;
}

// The file is written by hand, as a reader of the language expects the texts; the program must
// say just that.
void TestLanguages::case_file_texts_are_the_programs()
{
    QFETCH(LanguageCase, texts);

    const std::optional<Language> language = texts::language_of(texts.code.toStdString());
    QVERIFY(language.has_value());
    texts::use_language(*language);
    const TypicalUse use = typical_uses().first();
    Calculator calc;
    press(calc, use);
    const WindowTables& main = windows[0];

    for (auto it = texts.names.cbegin(); it != texts.names.cend(); ++it) {
        const layout::Control& control = table_control(main.controls, it.key().toStdString());
        if (control.kind == layout::Kind::range)
            QCOMPARE(control.index, use.range);
        QCOMPARE(accessible_name(main, control), it.value());
    }
    for (auto it = texts.descriptions.cbegin(); it != texts.descriptions.cend(); ++it) {
        // The pressed range button's description: the results in words.
        QCOMPARE(table_control(main.controls, it.key().toStdString()).index, use.range);
        QCOMPARE(qtext(texts::result_summary(calc.results().texts)), it.value());
    }
    for (auto it = texts.captions.cbegin(); it != texts.captions.cend(); ++it)
        QCOMPARE(shown_text(it.key().toStdString()), it.value());
    if (!texts.order.isEmpty()) {
        const std::optional<Order> order = calc.order();
        QVERIFY(order.has_value());
        QCOMPARE(qtext(order->text()), texts.order);
    }
}

QTEST_MAIN(TestLanguages)
#include "test_languages.moc"

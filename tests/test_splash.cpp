// Start-up: the splash and every way out of it, to the calculator window.
#include "cases.h"
#include "gui_fixture.h"

#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"

#include <brolvent/version.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>
#include <utility>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

// One key event as the platform delivers it, stamped with its time in milliseconds.
struct Stroke {
    QEvent::Type type = QEvent::KeyPress;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    bool repeat = false;
    quint64 at = 0;
};
using Strokes = QList<Stroke>;

QString text_of(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return QString(QChar(static_cast<char16_t>(key)).toLower());
    }
}

// How a platform reports a held key's repeats. X11 and Windows send a release and a press
// stamped alike, both marked as a repeat; on X11 Qt leaves a pair unmarked when it reads
// the release before the press has arrived. Other keyboards send marked presses alone.
enum class Repeats { marked_pairs, first_pair_unmarked, marked_presses };

// A key pressed, held through `repeats` auto-repeats (after the usual 660 ms delay, then
// every 40 ms) and let go.
Strokes held(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats, Repeats how = Repeats::marked_pairs)
{
    quint64 at = 1000;
    Strokes strokes{{QEvent::KeyPress, key, modifiers, false, at}};
    at += 660;
    for (int i = 0; i < repeats; ++i, at += 40) {
        const bool marked = how != Repeats::first_pair_unmarked || i > 0;
        if (how != Repeats::marked_presses)
            strokes << Stroke{QEvent::KeyRelease, key, modifiers, marked, at};
        strokes << Stroke{QEvent::KeyPress, key, modifiers, marked, at};
    }
    strokes << Stroke{QEvent::KeyRelease, key, modifiers, false, at + 100};
    return strokes;
}

// Delivers a stroke as QTest does, with its own time stamp: a press first as a shortcut
// override, then, unless a shortcut took it, to the control that has the focus.
void deliver(const Stroke& stroke)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target != nullptr, "no control has the focus: the calculator closed");
    const QString text = text_of(stroke.key);
    if (stroke.type == QEvent::KeyPress
        && qt_sendShortcutOverrideEvent(
            target, stroke.at, stroke.key, stroke.modifiers, text, stroke.repeat)) {
        QCoreApplication::processEvents();
        return;
    }
    QKeyEvent event(stroke.type, stroke.key, stroke.modifiers, text, stroke.repeat);
    event.setTimestamp(stroke.at);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
    // A window that opened on this key takes the keyboard before the next one arrives.
    QCoreApplication::processEvents();
}

// A key of the splash's case file as X11 and Windows deliver it: its Qt key, its modifiers and its
// text, which for Enter, Escape, Backspace, Delete, Tab and Ctrl+letter is a control character.
struct KeyPress {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

std::optional<KeyPress> key_press(const QString& key, const QStringList& modifiers)
{
    static const QHash<QString, std::pair<int, QString>> named = {
        {QStringLiteral("Enter"), {Qt::Key_Return, QStringLiteral("\r")}},
        {QStringLiteral("Escape"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {QStringLiteral("Backspace"), {Qt::Key_Backspace, QStringLiteral("\b")}},
        {QStringLiteral("Delete"), {Qt::Key_Delete, QStringLiteral("\x7f")}},
        {QStringLiteral("Tab"), {Qt::Key_Tab, QStringLiteral("\t")}},
        {QStringLiteral("Shift"), {Qt::Key_Shift, QString()}},
        {QStringLiteral("Control"), {Qt::Key_Control, QString()}},
        {QStringLiteral("Alt"), {Qt::Key_Alt, QString()}},
        {QStringLiteral("ArrowLeft"), {Qt::Key_Left, QString()}},
        {QStringLiteral("ArrowRight"), {Qt::Key_Right, QString()}},
        {QStringLiteral("ArrowUp"), {Qt::Key_Up, QString()}},
        {QStringLiteral("ArrowDown"), {Qt::Key_Down, QString()}},
        {QStringLiteral("F1"), {Qt::Key_F1, QString()}},
    };
    KeyPress press;
    if (const auto found = named.constFind(key); found != named.cend()) {
        press.key = found->first;
        press.text = found->second;
    } else if (key.size() == 1) {
        // A printable ASCII key's code is its upper-case character's.
        press.key = key.front().toUpper().unicode();
        press.text = key;
    } else {
        return std::nullopt;
    }
    for (const QString& modifier : modifiers) {
        if (modifier == QLatin1String("Shift")) {
            press.modifiers |= Qt::ShiftModifier;
        } else if (modifier == QLatin1String("Control")) {
            press.modifiers |= Qt::ControlModifier;
            // Ctrl+C types ETX, Ctrl+A SOH.
            if (press.text.size() == 1 && press.text.front().isLetter())
                press.text = QChar(press.text.front().toUpper().unicode() & 0x1f);
        } else if (modifier == QLatin1String("Alt")) {
            press.modifiers |= Qt::AltModifier;
        } else if (modifier == QLatin1String("AltGraph")) {
            // As Windows reports AltGr, the character it types as the text.
            press.modifiers |= Qt::ControlModifier | Qt::AltModifier;
        } else {
            return std::nullopt;
        }
    }
    return press;
}

QList<QWidget*> windows_named(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            found << widget;
    }
    return found;
}

} // namespace

Q_DECLARE_METATYPE(Strokes)

class TestSplash : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void shows_version_and_company_centred();
    void every_look_reaches_its_control_data();
    void every_look_reaches_its_control();
    void gives_way_after_three_seconds();
    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void only_one_way_out_runs();
    void key_held_from_the_splash_does_nothing_else_data();
    void key_held_from_the_splash_does_nothing_else();
    void calculator_is_centred_with_its_frame();

private:
    QPointer<QWidget> m_splash;
    // The splash's timer, held from the start (init), and how the splash had set it.
    QPointer<QTimer> m_timer;
    TimerSetting m_timer_set;
};

void TestSplash::init()
{
    Main();
    const QList<QWidget*> splashes = windows_named(QStringLiteral("frmSplash"));
    QCOMPARE(splashes.size(), 1);
    m_splash = splashes.first();
    // Held before any event is handled, so the splash cannot give way by itself while a
    // test waits for it or looks at it, however slow the machine.
    m_timer = child<QTimer>(m_splash, "Timer1");
    m_timer_set = hold_timer(m_splash);
    QVERIFY(QTest::qWaitForWindowExposed(m_splash, state_timeout_ms));
    QVERIFY(QTest::qWaitForWindowActive(m_splash, state_timeout_ms));
    QVERIFY(windows_named(QStringLiteral("frmMain")).isEmpty());
}

void TestSplash::cleanup()
{
    // Deleting one window may take others it owns with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows << widget;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void TestSplash::shows_version_and_company_centred()
{
    QCOMPARE(m_splash->size(), QSize(500, 280));
    // The version and its date as the build sets them (brolvent/version.h).
    QCOMPARE(child<QLabel>(m_splash, "lblVersion")->text(),
        QStringLiteral("Version %1.%2 Build  %3")
            .arg(version::major)
            .arg(version::minor)
            .arg(QString::fromUtf8(version::build_date)));
    QCOMPARE(child<QLabel>(m_splash, "lblCompany")->text(), QStringLiteral("Quillmark Optical Ltd"));
    QCOMPARE(child<QLabel>(m_splash, "lblWarning")->text(), QStringLiteral("Click to start"));
    QVERIFY(m_splash->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = m_splash->screen()->availableGeometry();
    QVERIFY(qAbs(m_splash->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(m_splash->geometry().center().y() - screen.center().y()) <= 1);
    // The version text stays inside the frame.
    const QWidget* frame = child(m_splash, "Frame1");
    const QRect version = child(m_splash, "lblVersion")->geometry();
    QVERIFY2(frame->rect().contains(version),
        qPrintable(QStringLiteral("lblVersion at %1,%2 %3x%4 leaves the frame's %5x%6")
                       .arg(version.x())
                       .arg(version.y())
                       .arg(version.width())
                       .arg(version.height())
                       .arg(frame->width())
                       .arg(frame->height())));
}

void TestSplash::every_look_reaches_its_control_data()
{
    add_look_rows(layout::splash_looks);
}

void TestSplash::every_look_reaches_its_control()
{
    QFETCH(int, index);
    const QStringList differences
        = look_mismatches(m_splash, layout::splash_looks.at(static_cast<std::size_t>(index)));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

void TestSplash::gives_way_after_three_seconds()
{
    // Read off the splash's own clock, its timer as the splash set it at the start, with the
    // bounds a user sees: still there 2.5 s after it shows, gone within 2 s more.
    QVERIFY(m_timer_set.active);
    QVERIFY2(m_timer_set.interval_ms >= 2500 && m_timer_set.interval_ms <= 4500,
        qPrintable(QStringLiteral("the splash gives way after %1 ms").arg(m_timer_set.interval_ms)));
    QVERIFY(windows_named(QStringLiteral("frmMain")).isEmpty());
    // Its moment comes: the calculator takes its place, with nothing else done.
    run_out(m_timer);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(windows_named(QStringLiteral("frmMain")).size(), 1, state_timeout_ms);
    QTRY_VERIFY_WITH_TIMEOUT(m_splash.isNull(), state_timeout_ms);
}

void TestSplash::clicks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at"); // in the target; (-1, -1) for its centre
    QTest::addColumn<bool>("dismisses");

    QTest::newRow("frame") << "Frame1" << QPoint(4, 4) << true;
    QTest::newRow("Click to start") << "lblWarning" << QPoint(-1, -1) << true;
    QTest::newRow("company") << "lblCompany" << QPoint(-1, -1) << true;
    QTest::newRow("logo") << "imgLogo" << QPoint(-1, -1) << true;
    QTest::newRow("version does nothing") << "lblVersion" << QPoint(-1, -1) << false;
    QTest::newRow("notice does nothing") << "lblCopyright" << QPoint(-1, -1) << false;
    QTest::newRow("margin does nothing") << "frmSplash" << QPoint(3, 3) << false;
}

void TestSplash::clicks()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, dismisses);

    QWidget* widget = target == "frmSplash" ? m_splash.data() : child(m_splash, qPrintable(target));
    QTest::mouseClick(widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget->rect().center() : at);
    QCoreApplication::processEvents();
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), dismisses ? 1 : 0);
    if (dismisses)
        QTRY_VERIFY_WITH_TIMEOUT(m_splash.isNull(), state_timeout_ms);
    else
        QVERIFY(m_splash->isVisible());
}

void TestSplash::keys_data()
{
    // The page's splash tests press the same keys (tests/cases/splash-keys.json).
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("modifiers");
    QTest::addColumn<bool>("closes");
    for (const SplashKey& key : splash_keys())
        QTest::newRow(qPrintable(key.name)) << key.key << key.modifiers << key.closes;
}

void TestSplash::keys()
{
    QFETCH(QString, key);
    QFETCH(QStringList, modifiers);
    QFETCH(bool, closes);

    const std::optional<KeyPress> made = key_press(key, modifiers);
    QVERIFY2(made, qPrintable(QStringLiteral("no key event for %1 with %2").arg(key, modifiers.join(u'+'))));
    QKeyEvent press(QEvent::KeyPress, made->key, made->modifiers, made->text);
    QKeyEvent release(QEvent::KeyRelease, made->key, made->modifiers, made->text);
    QApplication::sendEvent(m_splash, &press);
    if (!m_splash.isNull())
        QApplication::sendEvent(m_splash, &release);
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), closes ? 1 : 0);
    QCOMPARE(m_splash.isNull() || !m_splash->isVisible(), closes);
}

void TestSplash::only_one_way_out_runs()
{
    // A key, then a click before the splash is gone, then the timer's moment comes while the
    // splash is still there to hear it.
    QTest::keyClick(m_splash, Qt::Key_Space);
    if (!m_splash.isNull())
        QTest::mouseClick(child(m_splash, "lblWarning"), Qt::LeftButton);
    if (!m_timer.isNull())
        run_out(m_timer);
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(m_splash.isNull(), state_timeout_ms);
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), 1);
}

void TestSplash::key_held_from_the_splash_does_nothing_else_data()
{
    QTest::addColumn<Strokes>("strokes"); // the first press lands on the splash
    // The stroke after which the splash's time runs out, for a key that leaves the splash be
    // (a combination); -1 for one that closes it.
    QTest::addColumn<int>("runs_out_after");

    QTest::newRow("Space held") << held(Qt::Key_Space, Qt::NoModifier, 5) << -1;
    QTest::newRow("Space held, a repeat read as a release and a press")
        << held(Qt::Key_Space, Qt::NoModifier, 5, Repeats::first_pair_unmarked) << -1;
    QTest::newRow("Space held, repeats as presses alone")
        << held(Qt::Key_Space, Qt::NoModifier, 5, Repeats::marked_presses) << -1;
    QTest::newRow("Space tapped, its release on the calculator")
        << held(Qt::Key_Space, Qt::NoModifier, 0) << -1;
    QTest::newRow("a letter held") << held(Qt::Key_X, Qt::NoModifier, 5) << -1;
    // Return closes the splash too; its repeats would press the calculator's focused Exit.
    QTest::newRow("Return held") << held(Qt::Key_Return, Qt::NoModifier, 5) << -1;
    QTest::newRow("Return held, a repeat read as a release and a press")
        << held(Qt::Key_Return, Qt::NoModifier, 5, Repeats::first_pair_unmarked) << -1;
    QTest::newRow("Return held, repeats as presses alone")
        << held(Qt::Key_Return, Qt::NoModifier, 5, Repeats::marked_presses) << -1;
    QTest::newRow("Return tapped, its release on the calculator")
        << held(Qt::Key_Return, Qt::NoModifier, 0) << -1;
    // Alt+X is Exit's access key.
    QTest::newRow("Alt+X held as the splash runs out") << held(Qt::Key_X, Qt::AltModifier, 3) << 2;
}

void TestSplash::key_held_from_the_splash_does_nothing_else()
{
    QFETCH(Strokes, strokes);
    QFETCH(int, runs_out_after);

    for (qsizetype i = 0; i < strokes.size(); ++i) {
        deliver(strokes.at(i));
        if (QTest::currentTestFailed())
            return;
        if (i != runs_out_after)
            continue;
        QVERIFY2(!m_splash.isNull() && m_splash->isVisible(), "the key closed the splash");
        run_out(m_timer);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(focused_name(), QStringLiteral("cmdExit"), state_timeout_ms);
    }
    const QList<QWidget*> calculators = windows_named(QStringLiteral("frmMain"));
    QCOMPARE(calculators.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_splash.isNull(), state_timeout_ms);
    const QPointer<FrmMain> calculator = qobject_cast<FrmMain*>(calculators.first());
    QVERIFY(calculator->lens_type().empty());
    QCOMPARE(focused_name(), QStringLiteral("cmdExit"));
    // An access key presses its button as an animated click: down now, released later.
    QVERIFY(!child<QPushButton>(calculator, "cmdExit")->isDown());

    // Keys pressed afresh are heard: a shortcut, then Return on the focused Exit.
    const quint64 later = strokes.last().at + 2000;
    deliver({QEvent::KeyPress, Qt::Key_T, Qt::AltModifier, false, later});
    deliver({QEvent::KeyRelease, Qt::Key_T, Qt::AltModifier, false, later + 100});
    QCOMPARE(calculator->lens_type(), lens_types()[0].code);
    deliver({QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, false, later + 1000});
    QTRY_VERIFY_WITH_TIMEOUT(calculator.isNull(), state_timeout_ms);
}

void TestSplash::calculator_is_centred_with_its_frame()
{
    // The offscreen platform gives a framed window a 2-pixel border all round.
    QTest::mouseClick(child(m_splash, "lblWarning"), Qt::LeftButton);
    const QList<QWidget*> calculators = windows_named(QStringLiteral("frmMain"));
    QCOMPARE(calculators.size(), 1);
    QWidget* calculator = calculators.first();
    QVERIFY(QTest::qWaitForWindowExposed(calculator, state_timeout_ms));
    const QRect frame = calculator->frameGeometry();
    QVERIFY2(frame.size() != calculator->size(), "the platform reports no frame");
    const QRect screen = calculator->screen()->availableGeometry();
    QVERIFY2(qAbs(frame.center().x() - screen.center().x()) <= 1
            && qAbs(frame.center().y() - screen.center().y()) <= 1,
        qPrintable(QStringLiteral("frame at %1,%2 %3x%4 on a %5x%6 screen")
                       .arg(frame.x())
                       .arg(frame.y())
                       .arg(frame.width())
                       .arg(frame.height())
                       .arg(screen.width())
                       .arg(screen.height())));
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"

// The calculator window without a mouse: the typical use by keys alone, the selectors' shortcuts and the
// advertisement panel's keys, each against what a click does, and the presses assistive tools perform.
#include "cases.h"
#include "gui_fixture.h"

#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdlib>
#include <memory>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

const QByteArray software_page = "https://www.quillmark.example/software";

QString yes_no(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Everything a user can see or reach after a lens-type choice, one line each, so
// that two windows compare line by line.
QStringList snapshot(const FrmMain* window)
{
    QStringList lines;
    lines << QStringLiteral("lens type %1").arg(QString::fromUtf8(window->lens_type()));
    for (const char* name : {"lblTOffice", "lblHO"}) {
        const auto* selector = child<Selector>(window, name);
        lines << QStringLiteral("%1 %2 on %3, chosen %4")
                     .arg(QLatin1String(name), selector->palette().color(QPalette::WindowText).name(),
                         selector->palette().color(QPalette::Window).name(), yes_no(selector->chosen()));
    }
    lines << QStringLiteral("box %1").arg(child<Shape>(window, "boxCalc")->fill().name());
    for (const char* name : {"Picture1", "imgt", "imgho", "cboAdd", "frameResults"})
        lines << QStringLiteral("%1 visible %2")
                     .arg(QLatin1String(name), yes_no(child(window, name)->isVisible()));
    for (const char* name : {"cboAdd", "cboRSph", "cboLSph"}) {
        const auto* list = child<QComboBox>(window, name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        lines << QStringLiteral("%1 \"%2\" of %3")
                     .arg(QLatin1String(name), list->currentText(), items.join(u' '));
    }
    lines << QStringLiteral("ranges %1, row of %2 fields")
                 .arg(enabled_ranges(window))
                 .arg(window->shift_row().size());
    for (const char* name : {"lblShift", "lblReadingR", "lblReadingL"})
        lines << QStringLiteral("%1 \"%2\"").arg(QLatin1String(name), child<QLabel>(window, name)->text());
    const QWidget* focus = window->focusWidget();
    lines
        << QStringLiteral("focus %1").arg(focus != nullptr ? focus->objectName() : QStringLiteral("(none)"));
    return lines;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup() { delete m_window; }

    void typical_use_by_keys_alone_data();
    void typical_use_by_keys_alone();
    void selector_keys_and_press_do_what_a_click_does_data();
    void selector_keys_and_press_do_what_a_click_does();
    void advert_panel_opens_the_page_on_its_keys_data();
    void advert_panel_opens_the_page_on_its_keys();
    void tool_tips_name_keys_that_work_data();
    void tool_tips_name_keys_that_work();

private:
    // Keys go to the control that has the focus, as a keyboard's do.
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void tab_to(const QString& name, bool backwards = false);
    QPointer<FrmMain> m_window;
};

void TestKeyboard::init()
{
    m_window = new FrmMain;
    // The advertisement keeps its first picture, however slow the machine (test_advert tests its turns).
    hold_timer(m_window);
    QVERIFY(shown_and_active(m_window));
}

void TestKeyboard::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY2(target != nullptr, "no control has the focus");
    QTest::keyClick(target, key, modifiers);
}

// Presses Tab (or Shift+Tab) until `name` has the focus, and fails with the
// controls passed on the way when it never does.
void TestKeyboard::tab_to(const QString& name, bool backwards)
{
    QStringList passed{focused_name()};
    for (int i = 0; i < 16 && focused_name() != name; ++i) {
        key(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        passed << focused_name();
    }
    QVERIFY2(focused_name() == name,
        qPrintable(QStringLiteral("%1 never took the focus; Tab went %2")
                       .arg(name, passed.join(QStringLiteral(" > ")))));
}

void TestKeyboard::typical_use_by_keys_alone_data()
{
    // Each shared case twice: its values typed into the lists and the range pressed with Space,
    // then picked with the arrow keys and the range pressed with Enter. The selector's Alt key
    // is its lens type's letter.
    QTest::addColumn<TypicalUse>("use");
    QTest::addColumn<bool>("arrows"); // the values picked with the arrow keys, not typed
    QTest::addColumn<Qt::Key>("press"); // the key that presses the range and opens the page

    for (const TypicalUse& use : typical_uses()) {
        QTest::addRow("%s, typed, Space presses", qPrintable(use.name)) << use << false << Qt::Key_Space;
        QTest::addRow("%s, arrow keys, Enter presses", qPrintable(use.name)) << use << true << Qt::Key_Return;
    }
}

void TestKeyboard::typical_use_by_keys_alone()
{
    QFETCH(TypicalUse, use);
    QFETCH(bool, arrows);
    QFETCH(Qt::Key, press);

    // Enters a value into the focused list. Down from no current item (the ADD's) lands on the
    // first; each press moves one item.
    const auto enter = [arrows](const QString& value) {
        auto* list = qobject_cast<QComboBox*>(focused_control());
        QVERIFY2(list != nullptr, qPrintable(focused_name()));
        if (arrows) {
            const int target = list->findText(value);
            QVERIFY2(
                target >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(value, list->objectName())));
            const int steps = target - list->currentIndex();
            for (int i = 0; i < std::abs(steps); ++i)
                key(steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        } else {
            key(Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), value);
        }
        QCOMPARE(list->currentText(), value);
    };

    QCOMPARE(focused_name(), QStringLiteral("cmdExit"));
    key(use.lens_type == QLatin1String("T") ? Qt::Key_T : Qt::Key_H, Qt::AltModifier);
    QCOMPARE(QString::fromUtf8(m_window->lens_type()), use.lens_type);
    QVERIFY(child(m_window, "cboAdd")->isVisible());
    QCOMPARE(focused_name(), QStringLiteral("cmdExit"));

    // No range is on before an ADD: Tab passes the advertisement panel, then reaches the ADD.
    key(Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("picAD"));
    key(Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("cboAdd"));
    enter(use.add);
    QCOMPARE(enabled_ranges(m_window), use.enabled);
    QCOMPARE(focused_name(), QStringLiteral("cboAdd"));

    key(Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("cboRSph"));
    enter(use.right_sphere);
    key(Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("cboLSph"));
    enter(use.left_sphere);

    const QString button = QStringLiteral("Command1(%1)").arg(use.range);
    tab_to(button, true);
    key(press);
    QCOMPARE(result_texts(m_window), use.results);
    QCOMPARE(focused_name(), button);

    // Clear's access key presses it as a short animated click; the focus stays.
    key(Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(result_texts(m_window), (QStringList{"", "", ""}), state_timeout_ms);
    QCOMPARE(focused_name(), button);

    {
        PageOpener opener;
        tab_to(QStringLiteral("picAD"));
        key(press);
        QTRY_COMPARE_WITH_TIMEOUT(opener.opened(), QList<QByteArray>{software_page}, state_timeout_ms);
        QCOMPARE(focused_name(), QStringLiteral("picAD"));
    }

    key(Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), state_timeout_ms);
}

void TestKeyboard::selector_keys_and_press_do_what_a_click_does_data()
{
    QTest::addColumn<QString>("before"); // a selector clicked first, or none
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("how"); // "key" or "press" (an assistive tool's)

    QTest::newRow("Alt+T first") << ""
                                 << "lblTOffice"
                                 << "key";
    QTest::newRow("Alt+H first") << ""
                                 << "lblHO"
                                 << "key";
    QTest::newRow("Alt+H after Tarnwick Office") << "lblTOffice"
                                                 << "lblHO"
                                                 << "key";
    QTest::newRow("Alt+T again refills the lists") << "lblTOffice"
                                                   << "lblTOffice"
                                                   << "key";
    QTest::newRow("press on Tarnwick Office first") << ""
                                                    << "lblTOffice"
                                                    << "press";
    QTest::newRow("press on Halvex Office after Tarnwick Office") << "lblTOffice"
                                                                  << "lblHO"
                                                                  << "press";
}

void TestKeyboard::selector_keys_and_press_do_what_a_click_does()
{
    QFETCH(QString, before);
    QFETCH(QString, selector);
    QFETCH(QString, how);

    // The same steps in two windows; only the last choice differs in how it is made.
    const auto steps_before = [&before](FrmMain* window) {
        if (before.isEmpty())
            return;
        choose_lens_type(window, qPrintable(before), QStringLiteral("1.25"));
        press_range(window, 1);
        // The focus is left in the right sphere's list, typing: the shortcut is taken there too.
        auto* right = child<QComboBox>(window, "cboRSph");
        QTest::mouseClick(right->lineEdit(), Qt::LeftButton);
        type_into(right, QStringLiteral("-3.50"));
        QCOMPARE(focused_name(), QStringLiteral("cboRSph"));
    };

    steps_before(m_window);
    auto* chosen = child<Selector>(m_window, qPrintable(selector));
    if (how == QLatin1String("key")) {
        key(chosen == child(m_window, "lblTOffice") ? Qt::Key_T : Qt::Key_H, Qt::AltModifier);
    } else {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(chosen);
        QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
        QCOMPARE(accessible->actionInterface()->actionNames(),
            QStringList{QAccessibleActionInterface::pressAction()});
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    const QStringList by_other_means = snapshot(m_window);
    delete m_window;

    const std::unique_ptr<FrmMain> reference(new FrmMain);
    QVERIFY(shown_and_active(reference.get()));
    steps_before(reference.get());
    choose_lens_type(reference.get(), qPrintable(selector));
    QCOMPARE(by_other_means, snapshot(reference.get()));
}

void TestKeyboard::advert_panel_opens_the_page_on_its_keys_data()
{
    // Key presses on the focused panel, "held" marking an auto-repeated press, and
    // the pages they open in all.
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("held");
    QTest::addColumn<int>("pages");

    QTest::newRow("Return") << QList<Qt::Key>{Qt::Key_Return} << false << 1;
    QTest::newRow("keypad Enter") << QList<Qt::Key>{Qt::Key_Enter} << false << 1;
    QTest::newRow("Space") << QList<Qt::Key>{Qt::Key_Space} << false << 1;
    QTest::newRow("a letter and Escape open nothing, Space then does")
        << QList<Qt::Key>{Qt::Key_A, Qt::Key_Escape, Qt::Key_Space} << false << 1;
    QTest::newRow("Return and Space, one page each")
        << QList<Qt::Key>{Qt::Key_Return, Qt::Key_Space} << false << 2;
    QTest::newRow("Space held down opens one page") << QList<Qt::Key>{Qt::Key_Space} << true << 1;
}

void TestKeyboard::advert_panel_opens_the_page_on_its_keys()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, held);
    QFETCH(int, pages);

    PageOpener opener;
    // Enter on Exit would end the window: the page opens from the panel alone.
    key(Qt::Key_Tab);
    QCOMPARE(focused_name(), QStringLiteral("picAD"));
    auto* panel = child<LinkPanel>(m_window, "picAD");
    // The panel's own count is exact at once; the opener's log only fills as its starts finish.
    QSignalSpy activations(panel, &LinkPanel::activated);
    for (Qt::Key pressed : keys) {
        if (held) {
            QTest::keyPress(panel, pressed);
            for (int i = 0; i < 3; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, pressed, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(panel, &repeat);
            }
            QTest::keyRelease(panel, pressed);
        } else {
            key(pressed);
        }
    }
    QCOMPARE(activations.count(), pages);
    QTRY_COMPARE_WITH_TIMEOUT(opener.opened(), QList<QByteArray>(pages, software_page), state_timeout_ms);
    // The window goes on as it was, the focus where it was.
    QVERIFY(!m_window.isNull() && m_window->isVisible());
    QCOMPARE(focused_name(), QStringLiteral("picAD"));
}

void TestKeyboard::tool_tips_name_keys_that_work_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("effect");

    QTest::newRow("Tarnwick Office") << "lblTOffice"
                                     << "Alt+T"
                                     << "chooses T";
    QTest::newRow("Halvex Office") << "lblHO"
                                   << "Alt+H"
                                   << "chooses H";
    QTest::newRow("Clear") << "cmdClear"
                           << "Alt+C"
                           << "clears";
    QTest::newRow("Exit") << "cmdExit"
                          << "Alt+X"
                          << "closes";
}

// The key is read from the tool tip and pressed as written there, so a tip that
// names a key the window does not take fails.
void TestKeyboard::tool_tips_name_keys_that_work()
{
    QFETCH(QString, control);
    QFETCH(QString, named);
    QFETCH(QString, effect);

    // A result to clear, and the focus in a list, away from the controls themselves.
    if (effect == QLatin1String("clears")) {
        key(Qt::Key_H, Qt::AltModifier);
        pick(child<QComboBox>(m_window, "cboAdd"), QStringLiteral("1.00"));
        press_range(m_window, 0);
        QVERIFY(!child<QLabel>(m_window, "lblShift")->text().isEmpty());
        QTest::mouseClick(child<QComboBox>(m_window, "cboLSph")->lineEdit(), Qt::LeftButton);
        QCOMPARE(focused_name(), QStringLiteral("cboLSph"));
    }

    const QString tip = child(m_window, qPrintable(control))->toolTip();
    const qsizetype open = tip.lastIndexOf(u'(');
    QVERIFY2(open >= 0 && tip.endsWith(u')'), qPrintable(tip));
    const QString in_tip = tip.mid(open + 1, tip.size() - open - 2);
    QCOMPARE(in_tip, named);
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(in_tip, QKeySequence::PortableText));

    if (effect == QLatin1String("chooses T") || effect == QLatin1String("chooses H"))
        QCOMPARE(QString::fromUtf8(m_window->lens_type()), effect.right(1));
    else if (effect == QLatin1String("clears"))
        QTRY_COMPARE_WITH_TIMEOUT(result_texts(m_window), (QStringList{"", "", ""}), state_timeout_ms);
    else
        QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), state_timeout_ms);
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"

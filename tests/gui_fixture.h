// Shared helpers for the tests that drive the real windows offscreen.
#pragma once

#include "design/layout.h"
#include "model/tables.h"
#include "offscreen.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <span>
#include <string>

namespace brolvent::testing {

// The longest a test waits for a state the program reaches by itself (a window exposed, a
// deferred delete, an animated click's release, an opener's record): generous, as a busy
// machine may be slow; a state reached sooner ends the wait at once.
inline constexpr int state_timeout_ms = 60000;

template <typename W = QWidget> W* child(const QWidget* window, const char* name)
{
    auto* widget = window->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no control named %s", name);
    return widget;
}

// Shows `window` and waits until it is on screen and active, as a user finds it after
// start-up; false when it never gets there.
[[nodiscard]] inline bool shown_and_active(QWidget* window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window, state_timeout_ms))
        return false;
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, state_timeout_ms);
}

// How a window's timer was set when a test took hold of it.
struct TimerSetting {
    bool active = false;
    bool single_shot = false;
    int interval_ms = 0;
};

// Stops a window's own timer, found by its objectName, so that what it does (the splash
// giving way, the advertisement's next picture) cannot happen while a test waits or looks,
// however slow the machine; returns how it was set, for the tests of that timer.
inline TimerSetting hold_timer(const QWidget* window, const char* name = "Timer1")
{
    auto* timer = child<QTimer>(window, name);
    const TimerSetting setting{timer->isActive(), timer->isSingleShot(), timer->interval()};
    timer->stop();
    return setting;
}

// Lets a held timer run out once, now, as if its interval had passed, and waits until its
// handler has run; it is left stopped (or gone, with a window its handler closed).
inline void run_out(const QPointer<QTimer>& timer)
{
    QVERIFY(!timer.isNull());
    timer->setSingleShot(true);
    timer->start(0);
    QTRY_VERIFY_WITH_TIMEOUT(timer.isNull() || !timer->isActive(), state_timeout_ms);
}

inline QPushButton* range_button(const QWidget* window, int index)
{
    return child<QPushButton>(window, qPrintable(QStringLiteral("Command1(%1)").arg(index)));
}

// Presses a range button with the mouse; a disabled one takes no click, as for a user.
inline void press_range(const QWidget* window, int index)
{
    QTest::mouseClick(range_button(window, index), Qt::LeftButton);
}

// "101000" style: one character per range button, '1' where it is enabled.
inline QString enabled_ranges(const QWidget* window)
{
    QString enabled;
    for (int i = 0; i < range_count; ++i)
        enabled += range_button(window, i)->isEnabled() ? u'1' : u'0';
    return enabled;
}

// The three results as shown: shift, right eye reading, left eye reading.
inline QStringList result_texts(const QWidget* window)
{
    return {child<QLabel>(window, "lblShift")->text(), child<QLabel>(window, "lblReadingR")->text(),
        child<QLabel>(window, "lblReadingL")->text()};
}

// Picks the item with `text` the way a user does: open the list, click the item.
inline void pick(QComboBox* list, const QString& text)
{
    const int row = list->findText(text);
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(text, list->objectName())));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window(), state_timeout_ms));
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    // The popup selects on release after a press inside it.
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), state_timeout_ms);
}

// Clicks a lens type's selector (`lblTOffice`, `lblHO`), then picks `add` in the ADD list
// unless it is empty.
inline void choose_lens_type(const QWidget* window, const char* selector, const QString& add = {})
{
    auto* label = child<QLabel>(window, selector);
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    if (!add.isEmpty())
        pick(child<QComboBox>(window, "cboAdd"), add);
}

// The control that has the focus; a list's edit field stands for its list.
inline QWidget* focused_control()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && qobject_cast<QComboBox*>(focus->parentWidget()) != nullptr)
        return focus->parentWidget();
    return focus;
}

inline QString focused_name()
{
    const QWidget* focus = focused_control();
    return focus != nullptr ? focus->objectName() : QStringLiteral("(none)");
}

// Records the addresses the program asks the desktop to open, one line each,
// while it lives. On Linux a stand-in xdg-open, alone on PATH, writes them; on
// Windows ShellExecuteA reaches the desktop's browser, under Wine a stand-in
// (tests/wine/wine-env.sh) that writes them to BROLVENT_BROWSER_RECORD.
class PageOpener {
public:
    PageOpener()
    {
#ifdef Q_OS_WIN
        m_record = qEnvironmentVariable("BROLVENT_BROWSER_RECORD");
        QVERIFY2(!m_record.isEmpty(),
            "BROLVENT_BROWSER_RECORD is not set: run the test through tests/wine/wine-run");
        QFile::remove(m_record);
#else
        QVERIFY(m_dir.isValid());
        m_record = m_dir.filePath(QStringLiteral("opened"));
        QFile opener(m_dir.filePath(QStringLiteral("xdg-open")));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + QFile::encodeName(m_record) + "'\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_saved_path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(m_dir.path()));
#endif
    }
    ~PageOpener()
    {
#ifndef Q_OS_WIN
        qputenv("PATH", m_saved_path);
#endif
    }
    PageOpener(const PageOpener&) = delete;
    PageOpener& operator=(const PageOpener&) = delete;

    QList<QByteArray> opened() const
    {
        QFile record(m_record);
        if (!record.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = record.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

private:
    QString m_record;
#ifndef Q_OS_WIN
    QTemporaryDir m_dir;
    QByteArray m_saved_path;
#endif
};

// The data rows of a test over a window's looks table: one row per look, named by its
// control, holding the look's index.
inline void add_look_rows(std::span<const layout::Look> looks)
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < looks.size(); ++i)
        QTest::addRow("%s", std::string(looks[i].name).c_str()) << static_cast<int>(i);
}

// What differs between a look of a window's table and the control (or the window) it names, one
// line each; empty when the control shows it. A list's text colour is read where it is drawn,
// in its edit field.
inline QStringList look_mismatches(const QWidget* window, const layout::Look& look)
{
    const QString name = QString::fromUtf8(look.name.data(), static_cast<qsizetype>(look.name.size()));
    const QWidget* control = name == window->objectName() ? window : child(window, qPrintable(name));
    QStringList differences;
    const auto expect = [&differences](const char* what, const auto& shown, const auto& wanted) {
        if (shown != wanted)
            differences << QStringLiteral("%1: %2, not %3")
                               .arg(QLatin1String(what), QVariant(shown).toString(),
                                   QVariant(wanted).toString());
    };
    if (look.points > 0) {
        const QFont font = control->font();
        expect("font", font.family(), QStringLiteral("Arial"));
        expect("pixel size", font.pixelSize(), qRound(look.points * 96.0 / 72.0));
        expect("bold", font.bold(), look.bold);
        expect("underline", font.underline(), look.underline);
    }
    const auto colour = [](const Colour& rgb) { return QColor(rgb.red, rgb.green, rgb.blue).name(); };
    if (look.background)
        expect("background", control->palette().color(QPalette::Window).name(), colour(*look.background));
    if (look.text) {
        const auto* list = qobject_cast<const QComboBox*>(control);
        const QColor shown = list != nullptr ? list->lineEdit()->palette().color(QPalette::Text)
                                             : control->palette().color(QPalette::WindowText);
        expect("text", shown.name(), colour(*look.text));
    }
    return differences;
}

// Replaces a list's text by typing, one keystroke at a time.
inline void type_into(QComboBox* list, const QString& text)
{
    list->lineEdit()->selectAll();
    QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(list->lineEdit(), text);
}

// A typical use with the mouse: the lens type chosen (`T` or `H`), the ADD and both spheres picked
// from their lists and the range pressed; the pressed button keeps the focus.
inline void use_calculator(const QWidget* window, const QString& lens_type, const QString& add,
    const QString& right_sphere, const QString& left_sphere, int range)
{
    choose_lens_type(window, lens_type == QLatin1String("T") ? "lblTOffice" : "lblHO", add);
    pick(child<QComboBox>(window, "cboRSph"), right_sphere);
    pick(child<QComboBox>(window, "cboLSph"), left_sphere);
    press_range(window, range);
}

// The one control of `window` in `role` whose accessible name is `name`, as a screen reader
// finds it; nullptr when none or more than one has it.
template <typename W = QWidget> W* named(const QWidget* window, QAccessible::Role role, const QString& name)
{
    W* found = nullptr;
    for (W* widget : window->findChildren<W*>()) {
        const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(widget);
        if (widget->accessibleName() != name || heard == nullptr || heard->role() != role)
            continue;
        if (found != nullptr)
            return nullptr;
        found = widget;
    }
    return found;
}

// What the calculator holds, one line each: every list's text and items, the results and what
// they tell assistive tools, the range buttons that can be pressed, the lens type chosen. Texts
// in words are left out: they are the language's.
inline QStringList calculator_state(const QWidget* window)
{
    QStringList state;
    for (const char* name : {"cboRSph", "cboLSph", "cboAdd"}) {
        const auto* list = child<QComboBox>(window, name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        state << QStringLiteral("%1: '%2' [%3] at %4")
                     .arg(QLatin1String(name), list->currentText(), items.join(u' '))
                     .arg(list->currentIndex());
    }
    for (const char* name : {"lblShift", "lblReadingR", "lblReadingL"}) {
        const auto* result = child<QLabel>(window, name);
        state << QStringLiteral("%1: '%2' '%3'")
                     .arg(QLatin1String(name), result->text(), result->accessibleDescription());
    }
    state << QStringLiteral("ranges: ") + enabled_ranges(window);
    for (const char* name : {"lblTOffice", "lblHO"})
        state << QStringLiteral("%1: %2").arg(
            QLatin1String(name), child(window, name)->palette().color(QPalette::Window).name());
    return state;
}

// Every text a window shows or tells assistive tools, one line each: its title and name, each
// named control's caption, accessible name and description and tool tip, its actions' and menus'
// texts. Two windows that say the same in one language have the same lines.
inline QStringList window_texts(const QWidget* window)
{
    QStringList lines{QStringLiteral("title: ") + window->windowTitle(),
        QStringLiteral("name: ") + window->accessibleName()};
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // A label's or a button's caption, a group's title.
        const QVariant text = widget->property("text");
        const QString caption = text.isValid() ? text.toString() : widget->property("title").toString();
        QString line = QStringLiteral("%1: '%2' '%3' '%4' '%5'")
                           .arg(name, caption, widget->accessibleName(), widget->accessibleDescription(),
                               widget->toolTip());
        if (const auto* list = qobject_cast<const QComboBox*>(widget))
            line += QStringLiteral(" field '%1'").arg(list->lineEdit()->accessibleName());
        lines << line;
    }
    for (const QAction* action : window->findChildren<QAction*>()) {
        if (!action->objectName().isEmpty())
            lines << QStringLiteral("%1: '%2'%3")
                         .arg(action->objectName(), action->text(),
                             action->isChecked() ? QStringLiteral(" checked") : QString());
    }
    return lines;
}

} // namespace brolvent::testing

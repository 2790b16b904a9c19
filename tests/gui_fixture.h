// Shared helpers for the tests that drive the real windows offscreen.
#pragma once

#include "design/layout.h"
#include "model/tables.h"
#include "offscreen.h"

#include <QAbstractItemView>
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

} // namespace brolvent::testing

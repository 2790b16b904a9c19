// Shared helpers for the tests that drive the real windows offscreen.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace brolvent::testing {

// Runs before the application object exists: no display needed.
inline void use_offscreen_platform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

template <typename W = QWidget> W* child(const QWidget* window, const char* name)
{
    auto* widget = window->findChild<W*>(QString::fromLatin1(name));
    if (widget == nullptr)
        qFatal("no control named %s", name);
    return widget;
}

// Picks the item with `text` the way a user does: open the list, click the item.
inline void pick(QComboBox* list, const QString& text)
{
    const int row = list->findText(text);
    QVERIFY2(row >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(text, list->objectName())));
    list->showPopup();
    QAbstractItemView* view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    view->scrollTo(index);
    const QPoint centre = view->visualRect(index).center();
    // The popup selects on release after a press inside it.
    QTest::mouseMove(view->viewport(), centre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!view->isVisible());
}

// Replaces a list's text by typing, one keystroke at a time.
inline void type_into(QComboBox* list, const QString& text)
{
    list->lineEdit()->selectAll();
    QTest::keyClick(list->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(list->lineEdit(), text);
}

} // namespace brolvent::testing

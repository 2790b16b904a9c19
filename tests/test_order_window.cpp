// The order handed on from the calculator window: Ctrl+C to the clipboard in both flavours,
// the window's context menu, the tool tips that name the keys, and the slip printed to PDF.
#include "cases.h"
#include "gui_fixture.h"

#include "model/calculator.h"
#include "model/order.h"
#include "ui/frm_main.h"
#include "ui/order_slip.h"

#include <brolvent/version.h>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

const QString sentinel = QStringLiteral("what the clipboard held before");

// Chooses, picks and presses as the case says, with the mouse; the pressed button keeps the focus.
void use_window(const QWidget* window, const TypicalUse& use)
{
    use_calculator(window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    QCOMPARE(result_texts(window), use.results);
}

void press_ctrl_c()
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
}

QAction* action(const QWidget* window, const char* name)
{
    return child<QAction>(window, name);
}

// The texts of the menu that an event opens, read while it is open and then closed: the
// menu runs its own loop, which the event's sender only leaves once the menu is gone.
QStringList menu_opened_by(const std::function<void()>& open)
{
    QStringList seen;
    QTimer::singleShot(0, qApp, [&seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (const QAction* item : menu->actions()) {
            if (item->isSeparator())
                seen << QStringLiteral("---");
            else if (item->menu() != nullptr)
                seen << item->text() + QStringLiteral(" >");
            else
                seen << QStringLiteral("%1 [%2]%3")
                            .arg(item->text(), item->shortcut().toString(QKeySequence::PortableText),
                                item->isEnabled() ? QString() : QStringLiteral(" off"));
        }
        menu->close();
    });
    open();
    return seen;
}

} // namespace

class TestOrderWindow : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void ctrl_c_copies_the_order_in_both_flavours_data();
    void ctrl_c_copies_the_order_in_both_flavours();
    void no_order_leaves_the_clipboard_as_it_was_data();
    void no_order_leaves_the_clipboard_as_it_was();
    void ctrl_c_in_a_list_copies_its_selected_text_data();
    void ctrl_c_in_a_list_copies_its_selected_text();
    void context_menu_offers_copy_and_print_data();
    void context_menu_offers_copy_and_print();
    void results_name_both_keys();
    void copy_is_announced_until_the_next_result();
    void slip_prints_every_line_to_pdf_data();
    void slip_prints_every_line_to_pdf();

private:
    QPointer<FrmMain> m_window;
};

void TestOrderWindow::init()
{
    m_window = new FrmMain;
    hold_timer(m_window);
    QVERIFY(shown_and_active(m_window));
    QGuiApplication::clipboard()->setText(sentinel);
}

void TestOrderWindow::cleanup()
{
    delete m_window;
}

void TestOrderWindow::ctrl_c_copies_the_order_in_both_flavours_data()
{
    add_typical_use_rows();
}

void TestOrderWindow::ctrl_c_copies_the_order_in_both_flavours()
{
    QFETCH(TypicalUse, use);
    use_window(m_window, use);
    press_ctrl_c();

    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    const QString text = use.order;
    QCOMPARE(copied->text(), text);
    // The HTML flavour is a table of the same items, one row each.
    const QString html = copied->html();
    QVERIFY2(html.startsWith(QStringLiteral("<table>")), qPrintable(html));
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QString row
            = QStringLiteral("<th scope=\"row\" style=\"text-align:left\">%1</th><td>%2</td>")
                  .arg(line.section(QStringLiteral(": "), 0, 0), line.section(QStringLiteral(": "), 1));
        QVERIFY2(html.contains(row), qPrintable(row));
    }
}

void TestOrderWindow::no_order_leaves_the_clipboard_as_it_was_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("cleared");
    QTest::addColumn<bool>("switched"); // the other lens type chosen just before the press

    QTest::newRow("before the first press") << false << false << false;
    QTest::newRow("after Clear") << true << true << false;
    QTest::newRow("a press right after the lens type changed") << true << false << true;
}

void TestOrderWindow::no_order_leaves_the_clipboard_as_it_was()
{
    QFETCH(bool, pressed);
    QFETCH(bool, cleared);
    QFETCH(bool, switched);

    const TypicalUse use = typical_uses().first();
    choose_lens_type(m_window, use.lens_type == QLatin1String("T") ? "lblTOffice" : "lblHO", use.add);
    if (switched)
        choose_lens_type(m_window, use.lens_type == QLatin1String("T") ? "lblHO" : "lblTOffice");
    if (pressed)
        press_range(m_window, use.range);
    if (cleared)
        QTest::mouseClick(child<QPushButton>(m_window, "cmdClear"), Qt::LeftButton);

    QVERIFY(!action(m_window, "actCopyOrder")->isEnabled());
    QVERIFY(!action(m_window, "actPrintSlip")->isEnabled());
    press_ctrl_c();
    QCOMPARE(QGuiApplication::clipboard()->text(), sentinel);
}

void TestOrderWindow::ctrl_c_in_a_list_copies_its_selected_text_data()
{
    QTest::addColumn<bool>("selected");

    QTest::newRow("text selected: the field copies it") << true;
    QTest::newRow("nothing selected: the order") << false;
}

void TestOrderWindow::ctrl_c_in_a_list_copies_its_selected_text()
{
    QFETCH(bool, selected);

    const TypicalUse use = typical_uses().first();
    use_window(m_window, use);
    QLineEdit* field = child<QComboBox>(m_window, "cboAdd")->lineEdit();
    field->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), state_timeout_ms);
    if (selected)
        field->selectAll();
    else
        field->deselect();
    press_ctrl_c();

    QCOMPARE(QGuiApplication::clipboard()->text(), selected ? use.add : use.order);
}

void TestOrderWindow::context_menu_offers_copy_and_print_data()
{
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("by_key"); // the menu key on the focused control, or a right-click
    QTest::addColumn<QStringList>("menu");

    // The order's actions, then the languages' submenu, there whether or not an order is.
    const QStringList on{QStringLiteral("Copy order [Ctrl+C]"),
        QStringLiteral("Print order slip\u2026 [Ctrl+P]"), QStringLiteral("---"),
        QStringLiteral("Language >")};
    const QStringList off{on[0] + QStringLiteral(" off"), on[1] + QStringLiteral(" off"), on[2], on[3]};
    QTest::newRow("right-click, no order yet") << false << false << off;
    QTest::newRow("right-click after a press") << true << false << on;
    QTest::newRow("menu key on the pressed range button") << true << true << on;
}

void TestOrderWindow::context_menu_offers_copy_and_print()
{
    QFETCH(bool, pressed);
    QFETCH(bool, by_key);
    QFETCH(QStringList, menu);

    const TypicalUse use = typical_uses().first();
    if (pressed)
        use_window(m_window, use);
    // Through the window system, as a user's events come: it turns them into the context menu event.
    const QLabel* shift = child<QLabel>(m_window, "lblShift");
    const QPoint at = pressed ? shift->mapTo(m_window, shift->rect().center()) : QPoint(5, 5);
    const QStringList seen = menu_opened_by([&] {
        // The menu key reaches a window as a context menu event for the focused control: the
        // display's platform makes it (the real key is tried on an X display, tests/desktop/).
        if (by_key) {
            QWidget* focus = QApplication::focusWidget();
            QContextMenuEvent event(QContextMenuEvent::Keyboard, focus->rect().center(),
                focus->mapToGlobal(focus->rect().center()));
            QApplication::sendEvent(focus, &event);
        } else
            QTest::mouseClick(m_window->windowHandle(), Qt::RightButton, {}, at);
    });
    QCOMPARE(seen, menu);
}

void TestOrderWindow::results_name_both_keys()
{
    for (const char* name : {"lblShift", "lblReadingR", "lblReadingL"})
        QCOMPARE(child(m_window, name)->toolTip(),
            QStringLiteral("Copy order (Ctrl+C), Print order slip (Ctrl+P)"));
}

void TestOrderWindow::copy_is_announced_until_the_next_result()
{
    // Its name is what assistive tools are told when it changes (test_atspi hears it on a real bus).
    QWidget* status = child(m_window, "lblOrderStatus");
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(status);
    QVERIFY(heard != nullptr);
    QCOMPARE(heard->text(QAccessible::Name), QString());

    const TypicalUse use = typical_uses().first();
    use_window(m_window, use);
    press_ctrl_c();
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Order copied"));
    press_range(m_window, use.range);
    QCOMPARE(heard->text(QAccessible::Name), QString());
    press_ctrl_c();
    QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Order copied"));
    QTest::mouseClick(child<QPushButton>(m_window, "cmdClear"), Qt::LeftButton);
    QCOMPARE(heard->text(QAccessible::Name), QString());
}

void TestOrderWindow::slip_prints_every_line_to_pdf_data()
{
    add_typical_use_rows();
}

void TestOrderWindow::slip_prints_every_line_to_pdf()
{
    QFETCH(TypicalUse, use);

    const std::optional<Order> order = typed_order(use);
    QVERIFY(order.has_value());
    const Slip slip = order->slip(2026, 12, 14);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("slip.pdf")));
    print_slip(slip, printer);

#ifdef Q_OS_WIN
    // Under Wine no PDF reader runs beside the test (a Linux program started from it answers
    // before it has finished): the slip is checked as a PDF of one page; its text is read on Linux.
    QFile pdf(printer.outputFileName());
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QCOMPARE(bytes.count("/Type /Page\n"), 1);
#else
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: install poppler-utils (make test-deps)");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(state_timeout_ms));
    QCOMPARE(reader.exitCode(), 0);
    const QString printed = QString::fromUtf8(reader.readAllStandardOutput());
    QCOMPARE(printed.count(u'\f'), 1); // one page
    // Each line as its label and colon, then its value, on one printed line.
    for (const QString& line : QString::fromStdString(slip.text()).split(u'\n', Qt::SkipEmptyParts)) {
        QString pattern = QRegularExpression::escape(line.section(QStringLiteral(": "), 0, 0));
        if (line.contains(QStringLiteral(": ")))
            pattern
                += QStringLiteral(": +") + QRegularExpression::escape(line.section(QStringLiteral(": "), 1));
        const QRegularExpression printed_line(QStringLiteral("(^|\\n) *%1 *(\\n|$)").arg(pattern));
        QVERIFY2(
            printed.contains(printed_line), qPrintable(line + QStringLiteral("\n--- printed:\n") + printed));
    }
#endif
}

QTEST_MAIN(TestOrderWindow)
#include "test_order_window.moc"

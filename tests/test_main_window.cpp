// The calculator window driven as a dispenser uses it: layout, lens-type choice, lists, ranges, Clear, Exit,
// and what assistive tools are told of each control.
#include "cases.h"
#include "gui_fixture.h"

#include "design/texts.h"
#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/widgets.h"

#include <brolvent/version.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

// The selector a lens type of the shared cases is chosen with.
const char* selector_of(const QString& lens_type)
{
    // Only "T" maps to lblTOffice; every other lens type string, "H" included, falls through to
    // lblHO.
    return lens_type == QLatin1String("T") ? "lblTOffice" : "lblHO";
}

} // namespace

// Each test works on a fresh FrmMain built in init and deleted in cleanup, so no chosen type,
// typed text, row or result carries over from one test or data row to the next. Each *_data
// function builds rows that the test of the same name reads with QFETCH.
class TestMainWindow : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it constructs the application object, so the platform
    // chosen by use_offscreen_platform is in place before any widget exists.
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void layout_matches_the_table_data();
    void layout_matches_the_table();
    void every_look_reaches_its_control_data();
    void every_look_reaches_its_control();
    void opens_with_prompt_and_focus_on_exit();
    void caption_and_footer_name_the_maker();
    void choosing_a_lens_type_shows_the_calculator_data();
    void choosing_a_lens_type_shows_the_calculator();
    void typical_use_shows_shift_and_readings_data();
    void typical_use_shows_shift_and_readings();
    void range_buttons_follow_the_picked_add_data();
    void range_buttons_follow_the_picked_add();
    void typing_an_add_reevaluates_at_each_keystroke();
    void typed_add_without_row_keeps_buttons();
    void typing_a_sphere_changes_nothing_until_a_press();
    void typed_sphere_matching_an_item_is_no_pick_data();
    void typed_sphere_matching_an_item_is_no_pick();
    void switching_type_keeps_results_and_buttons();
    void clicking_a_selector_twice_refills_the_lists();
    void disabled_range_cannot_be_pressed_data();
    void disabled_range_cannot_be_pressed();
    void clear_empties_only_the_results();
    void exit_closes_the_window_data();
    void exit_closes_the_window();
    void tab_order_skips_hidden_and_disabled_controls();
    void choice_from_the_prompt_hands_the_focus_to_the_right_sphere();
    void every_control_has_an_accessible_name();
    void names_hold_the_visible_captions_data();
    void names_hold_the_visible_captions();
    void controls_announce_purpose_role_value_and_state_data();
    void controls_announce_purpose_role_value_and_state();
    void selectors_are_checked_as_chosen();
    void lists_take_text_and_open_through_assistive_tools();
    void pressed_range_carries_the_results();

private:
    // Collects the object names that Tab visits, starting from the current focus, until focus
    // returns to the first one.
    QStringList tab_cycle();
    // A QPointer turns null once the window deletes itself. The Exit tests wait for that, and it
    // lets cleanup delete a window that is already gone.
    QPointer<FrmMain> m_window;
};

void TestMainWindow::init()
{
    m_window = new FrmMain;
    // The advertisement keeps its first picture, however slow the machine (test_advert tests its turns).
    hold_timer(m_window);
    // A failure here fails the current test before its body runs. The focus and key tests depend
    // on the window being shown and active.
    QVERIFY(shown_and_active(m_window));
}

void TestMainWindow::cleanup()
{
    // After an Exit test the window has already unloaded itself, m_window is null, and deleting
    // null does nothing.
    delete m_window;
}

void TestMainWindow::layout_matches_the_table_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("visible");

    // Pixels relative to the window or to the named container, 15 twips a pixel.
    const auto row = [](const char* name, int x, int y, int w, int h, bool visible) {
        // The row tag and the object name looked up are the same string, so a failing row names
        // its control directly.
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h) << visible;
    };
    row("Label1", 10, 3, 595, 31, true);
    row("lblTOffice", 57, 43, 202, 39, true);
    row("lblHO", 338, 42, 202, 39, true);
    row("box1", 8, 87, 600, 256, true);
    row("imgt", 25, 92, 571, 92, false);
    row("imgho", 27, 93, 555, 93, false);
    row("Picture1", 174, 137, 281, 116, true);
    row("Label3", 36, 24, 203, 72, true);
    row("boxCalc", 19, 189, 581, 143, false);
    row("Label2(1)", 29, 202, 88, 24, false);
    row("cboRSph", 123, 198, 89, 27, false);
    row("Label2(2)", 223, 202, 85, 19, true);
    row("cboLSph", 324, 198, 89, 27, false);
    row("Label2(3)", 439, 205, 45, 19, false);
    row("cboAdd", 495, 201, 89, 27, false);
    row("Label2(0)", 43, 237, 538, 30, false);
    row("Command1(0)", 39, 279, 76, 33, false);
    row("Command1(1)", 133, 279, 76, 33, false);
    row("Command1(2)", 227, 279, 76, 33, false);
    row("Command1(3)", 321, 279, 76, 33, false);
    row("Command1(4)", 415, 278, 76, 33, false);
    row("Command1(5)", 509, 279, 76, 33, false);
    row("picAD", 6, 357, 172, 140, true);
    row("Image1", 6, 14, 160, 114, true);
    row("frameResults", 185, 356, 422, 99, false);
    row("Label5(0)", 73, 14, 131, 31, true);
    row("Label5(1)", 278, 14, 131, 31, true);
    row("Label7(0)", 19, 33, 43, 20, true);
    row("Label7(1)", 221, 33, 43, 20, true);
    row("lblReadingR", 15, 49, 121, 30, true);
    row("lblReadingL", 145, 48, 121, 30, true);
    row("lblShift", 289, 48, 126, 30, true);
    row("cmdClear", 187, 463, 148, 36, true);
    row("cmdExit", 460, 464, 148, 36, true);
    row("Label4(0)", 6, 514, 602, 18, true);
    // A negative x is kept as it is: this label starts three pixels left of its parent's edge, and
    // QRect stores that offset unchanged.
    row("Label4(1)", -3, 531, 610, 16, true);
}

void TestMainWindow::layout_matches_the_table()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, visible);

    // The window must be exactly 614 by 554, and a minimum size equal to the maximum size means
    // the user cannot resize it.
    QCOMPARE(m_window->size(), QSize(614, 554));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    auto* control = child(m_window, name.toLatin1().constData());
    QCOMPARE(control->geometry(), geometry);
    // isVisibleTo(parentWidget()) checks only the control's own shown or hidden state against its
    // parent. A control inside a hidden container can therefore still read true, and imgt or
    // boxCalc read false because they are hidden themselves.
    QCOMPARE(control->isVisibleTo(control->parentWidget()), visible);
}

void TestMainWindow::every_look_reaches_its_control_data()
{
    // The rows added here carry the int "index" column fetched below, one row for each entry of
    // main_looks.
    add_look_rows(layout::main_looks);
}

void TestMainWindow::every_look_reaches_its_control()
{
    QFETCH(int, index);
    // An empty list means the control matches its look. Otherwise the differences are joined with
    // "; " so every mismatch of the row appears in one failure message.
    const QStringList differences
        = look_mismatches(m_window, layout::main_looks.at(static_cast<std::size_t>(index)));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

void TestMainWindow::opens_with_prompt_and_focus_on_exit()
{
    // At start the focus rests on Exit, not on a selector or a list.
    QCOMPARE(QApplication::focusWidget(), child(m_window, "cmdExit"));
    // An empty lens_type() means no type has been chosen yet. The tests further down use "T" and
    // "H" for the two chosen states.
    QVERIFY(m_window->lens_type().empty());
    for (const char* name : {"lblTOffice", "lblHO"}) {
        const QPalette palette = child(m_window, name)->palette();
        // Both selectors start in the unchosen grey-on-black colours, the same pair the other
        // selector returns to after a choice.
        QCOMPARE(palette.color(QPalette::Window), QColor(224, 224, 224));
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::black));
    }
    for (const char* name : {"lblShift", "lblReadingR", "lblReadingL"})
        QVERIFY(child<QLabel>(m_window, name)->text().isEmpty());
    QCOMPARE(child<QLabel>(m_window, "Label3")->text(), QStringLiteral("Please choose a lens type above."));
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(240, 240, 240));
    // The title bar offers only the close box: neither minimize nor maximize is allowed, while
    // close is.
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(m_window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_window->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!m_window->windowIcon().isNull());
    // Nothing in the calculator can be reached before a lens type is chosen.
    QCOMPARE(enabled_ranges(m_window), QStringLiteral("000000"));
}

void TestMainWindow::caption_and_footer_name_the_maker()
{
    const QString caption = m_window->windowTitle();
    // The version and its date as the build sets them (brolvent/version.h).
    const QString start = QStringLiteral("Brolvent  V%1.%2 Build  %3   By ")
                              .arg(version::major)
                              .arg(version::minor)
                              .arg(QString::fromUtf8(version::build_date));
    QVERIFY2(caption.startsWith(start), qPrintable(caption));
    // Beyond the version prefix, the caption must still name the maker somewhere after "By ".
    QVERIFY(caption.contains(QStringLiteral("Quillmark")));
    // Each footer line carries its own text: a swapped or empty one fails here.
    QCOMPARE(child<QLabel>(m_window, "Label4(1)")->text(), QString::fromStdString(texts::phone_line()));
    QVERIFY(child<QLabel>(m_window, "Label4(0)")->text().contains(QStringLiteral("Quillmark")));
    // Both footer lines carry the same tooltip, the web address from the texts module.
    for (const char* name : {"Label4(0)", "Label4(1)"})
        QCOMPARE(child(m_window, name)->toolTip(), QString::fromStdString(texts::web_address()));
}

void TestMainWindow::choosing_a_lens_type_shows_the_calculator_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QColor>("selected");
    QTest::addColumn<QColor>("box");
    QTest::addColumn<QString>("banner");
    QTest::addColumn<QString>("hidden_banner");
    QTest::addColumn<QStringList>("adds");

    // Each row gives the selector to click and the one that must fall back to grey, their colours,
    // the calculator box fill, the banner that shows and the one that hides, and the expected ADD
    // items for that type.
    QTest::newRow("Tarnwick Office") << "lblTOffice"
                                     << "lblHO" << QColor(0, 0, 255) << QColor(145, 194, 255) << "imgt"
                                     << "imgho" << add_list(QStringLiteral("T"));
    QTest::newRow("Halvex Office") << "lblHO"
                                   << "lblTOffice" << QColor(0, 192, 0) << QColor(145, 255, 194) << "imgho"
                                   << "imgt" << add_list(QStringLiteral("H"));
}

void TestMainWindow::choosing_a_lens_type_shows_the_calculator()
{
    QFETCH(QString, selector);
    QFETCH(QString, other);
    QFETCH(QColor, selected);
    QFETCH(QColor, box);
    QFETCH(QString, banner);
    QFETCH(QString, hidden_banner);
    QFETCH(QStringList, adds);

    // The two-argument form only chooses the type. The other tests also pass an ADD to pick.
    choose_lens_type(m_window, qPrintable(selector));

    // The prompt disappears once a type is chosen.
    QVERIFY(!child(m_window, "Picture1")->isVisible());
    // Here isVisible checks the whole parent chain, so each of these controls and all its
    // containers must now be on screen.
    for (const char* name : {"box1", "boxCalc", "Label2(0)", "Label2(1)", "Label2(2)", "Label2(3)", "cboAdd",
             "cboRSph", "cboLSph", "Command1(0)", "Command1(5)", "frameResults"})
        QVERIFY2(child(m_window, name)->isVisible(), name);
    QCOMPARE(child(m_window, qPrintable(selector))->palette().color(QPalette::Window), selected);
    QCOMPARE(child(m_window, qPrintable(selector))->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(child(m_window, qPrintable(other))->palette().color(QPalette::Window), QColor(224, 224, 224));
    QCOMPARE(child(m_window, qPrintable(other))->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The calculator box takes a fill colour that depends on the chosen type, separate from the
    // selector's own palette.
    QCOMPARE(child<Shape>(m_window, "boxCalc")->fill(), box);
    QVERIFY(child(m_window, qPrintable(banner))->isVisible());
    QVERIFY(!child(m_window, qPrintable(hidden_banner))->isVisible());

    auto* add = child<QComboBox>(m_window, "cboAdd");
    QStringList items;
    for (int i = 0; i < add->count(); ++i)
        items << add->itemText(i);
    QCOMPARE(items, adds);
    // The ADD list is filled but left with no current text, so no row is loaded yet.
    QVERIFY(add->currentText().isEmpty());

    for (const char* name : {"cboRSph", "cboLSph"}) {
        auto* sphere = child<QComboBox>(m_window, name);
        // 81 items run from -10.00 to 10.00 in steps of 0.25: 20 / 0.25 + 1 = 81. Index 40 is
        // -10.00 + 40 × 0.25 = 0.00, and its neighbours 39 and 41 are -0.25 and 0.25.
        QCOMPARE(sphere->count(), 81);
        QCOMPARE(sphere->itemText(0), QStringLiteral("-10.00"));
        QCOMPARE(sphere->itemText(80), QStringLiteral("10.00"));
        QCOMPARE(sphere->itemText(39), QStringLiteral("-0.25"));
        QCOMPARE(sphere->itemText(40), QStringLiteral("0.00"));
        QCOMPARE(sphere->itemText(41), QStringLiteral("0.25"));
        // Both sphere lists start at 0.00, which later readings show as the sphere used when
        // nothing is typed.
        QCOMPARE(sphere->currentText(), QStringLiteral("0.00"));
    }
    QCOMPARE(QString::fromUtf8(m_window->lens_type()), selector == "lblTOffice" ? "T" : "H");
    // Shown, but nothing to press before an ADD is picked.
    QCOMPARE(enabled_ranges(m_window), QStringLiteral("000000"));
}

void TestMainWindow::typical_use_shows_shift_and_readings_data()
{
    add_typical_use_rows();
}

void TestMainWindow::typical_use_shows_shift_and_readings()
{
    QFETCH(TypicalUse, use);

    // Chooses the type and picks the row's ADD, then the spheres. The enabled buttons are checked
    // before the press, so a wrong enabling fails apart from a wrong result.
    choose_lens_type(m_window, selector_of(use.lens_type), use.add);
    pick(child<QComboBox>(m_window, "cboRSph"), use.right_sphere);
    pick(child<QComboBox>(m_window, "cboLSph"), use.left_sphere);
    QCOMPARE(enabled_ranges(m_window), use.enabled);
    press_range(m_window, use.range);

    QCOMPARE(result_texts(m_window), use.results);
    // The results run shift first, then the right and left readings, and the shift label also
    // carries its text as an accessible description.
    QCOMPARE(child(m_window, "lblShift")->accessibleDescription(), use.results.first());
}

void TestMainWindow::range_buttons_follow_the_picked_add_data()
{
    QTest::addColumn<QString>("lens_type");
    QTest::addColumn<QString>("add"); // empty: none picked
    QTest::addColumn<QString>("enabled");
    // Each RangeButtons entry becomes one row named after it. An empty add means no ADD is picked.
    for (const RangeButtons& state : range_buttons())
        QTest::newRow(state.name.toUtf8().constData()) << state.lens_type << state.add << state.enabled;
}

void TestMainWindow::range_buttons_follow_the_picked_add()
{
    QFETCH(QString, lens_type);
    QFETCH(QString, add);
    QFETCH(QString, enabled);

    choose_lens_type(m_window, selector_of(lens_type), add);
    QCOMPARE(enabled_ranges(m_window), enabled);
    // There is no row before an ADD.
    const std::vector<std::string> row = m_window->shift_row();
    // With no ADD there is no row at all. With one there are six fields.
    QCOMPARE(row.size(), add.isEmpty() ? std::size_t{0} : std::size_t{6});

    // Picking a sphere reloads the same row: the buttons stay as they are.
    pick(child<QComboBox>(m_window, "cboRSph"), QStringLiteral("-3.00"));
    QCOMPARE(m_window->shift_row(), row);
    QCOMPARE(enabled_ranges(m_window), enabled);
    pick(child<QComboBox>(m_window, "cboLSph"), QStringLiteral("2.25"));
    QCOMPARE(m_window->shift_row(), row);
    QCOMPARE(enabled_ranges(m_window), enabled);
}

void TestMainWindow::typing_an_add_reevaluates_at_each_keystroke()
{
    choose_lens_type(m_window, "lblHO");
    auto* add = child<QComboBox>(m_window, "cboAdd");

    // After each key: the text, the buttons and the row's size. "3" is key 300; "3." is
    // still 300; "3.2" is key 320, which has no row, so the buttons of 300 stay on.
    struct Keystroke {
        char key;
        const char* text;
        const char* enabled;
        std::size_t fields;
    };
    // The last step, "3.25", has a row of its own and enables only the last two buttons. The "3.2"
    // step shows that a key with no row leaves the earlier buttons in place while the row reads
    // empty.
    for (const Keystroke& step : {Keystroke{'3', "3", "001111", 6}, Keystroke{'.', "3.", "001111", 6},
             Keystroke{'2', "3.2", "001111", 0}, Keystroke{'5', "3.25", "000011", 6}}) {
        // Keys go to the combo box's line edit, where an editable QComboBox takes its typing.
        QTest::keyClick(add->lineEdit(), step.key);
        QCOMPARE(add->currentText(), QString::fromLatin1(step.text));
        QCOMPARE(enabled_ranges(m_window), QString::fromLatin1(step.enabled));
        QCOMPARE(m_window->shift_row().size(), step.fields);
    }
    // No completion rewrote the text, and Enter adds no item.
    const QString enabled = enabled_ranges(m_window);
    // Enter in an editable QComboBox could insert the text as a new item. The count staying at the
    // H list's 9 items shows it does not.
    QTest::keyClick(add->lineEdit(), Qt::Key_Return);
    QCOMPARE(add->count(), 9);
    QCOMPARE(add->currentText(), QStringLiteral("3.25"));
    QCOMPARE(enabled_ranges(m_window), enabled);
}

void TestMainWindow::typed_add_without_row_keeps_buttons()
{
    choose_lens_type(m_window, "lblHO", QStringLiteral("1.00"));
    auto* add = child<QComboBox>(m_window, "cboAdd");
    const QString enabled = enabled_ranges(m_window);
    type_into(add, QStringLiteral("0.60"));
    // 0.60 has no row, so the row empties, yet the buttons keep the state left by 1.00.
    QVERIFY(m_window->shift_row().empty());
    // Every button of 1.00 stays as it was; a press shows the readings, but no
    // shift exists for 0.60.
    QCOMPARE(enabled_ranges(m_window), enabled);
    QVERIFY(range_button(m_window, 1)->isEnabled());
    press_range(m_window, 1);
    QCOMPARE(child<QLabel>(m_window, "lblShift")->text(), QString());
    // Even without a shift, a press gives readings: sphere 0.00 plus the typed ADD 0.60 shows as
    // +0.60 for each eye.
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("+0.60"));
    QCOMPARE(child<QLabel>(m_window, "lblReadingL")->text(), QStringLiteral("+0.60"));
}

void TestMainWindow::typing_a_sphere_changes_nothing_until_a_press()
{
    choose_lens_type(m_window, "lblHO", QStringLiteral("1.50"));
    press_range(m_window, 0);
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("+1.50"));

    // Typing a sphere alone leaves the shown reading at its old +1.50.
    type_into(child<QComboBox>(m_window, "cboRSph"), QStringLiteral("-4.25"));
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("+1.50"));
    press_range(m_window, 0);
    // Only the press recomputes: -4.25 + 1.50 = -2.75 for the right eye. The shift, -1.50, comes
    // from the H 1.50 row for range 0.
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("-2.75"));
    QCOMPARE(child<QLabel>(m_window, "lblShift")->text(), QStringLiteral("-1.50"));
}

void TestMainWindow::typed_sphere_matching_an_item_is_no_pick_data()
{
    QTest::addColumn<QString>("commit");
    // The two ways of ending the typed sphere: moving on to press a range, or pressing Enter in
    // the list first.
    QTest::newRow("focus moves to a range button") << "press";
    QTest::newRow("Enter in the list") << "enter";
}

void TestMainWindow::typed_sphere_matching_an_item_is_no_pick()
{
    QFETCH(QString, commit);
    choose_lens_type(m_window, "lblHO", QStringLiteral("1.00"));
    // Switching types keeps the row of H 1.00 until the next ADD choice.
    choose_lens_type(m_window, "lblTOffice");
    auto* right = child<QComboBox>(m_window, "cboRSph");
    // The click puts focus in the right sphere's line edit before typing, as a user would.
    QTest::mouseClick(right->lineEdit(), Qt::LeftButton);
    // The text of an item, typed: a change, not a pick, so the row stays.
    type_into(right, QStringLiteral("-2.00"));
    if (commit == "enter")
        QTest::keyClick(right->lineEdit(), Qt::Key_Return);
    press_range(m_window, 1);
    // The row survives both ways of committing. -0.75 is the H 1.00 row's shift for range 1, the
    // same value pressed_range_carries_the_results expects.
    QCOMPARE(m_window->shift_row().size(), std::size_t{6});
    QCOMPARE(child<QLabel>(m_window, "lblShift")->text(), QStringLiteral("-0.75"));
    // The typed -2.00 plus an empty ADD text, which adds nothing here, gives a reading of -2.00.
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("-2.00"));
}

void TestMainWindow::switching_type_keeps_results_and_buttons()
{
    choose_lens_type(m_window, "lblHO", QStringLiteral("1.00"));
    // H 1.00 at range 2 gives shift -0.50 and readings of 0.00 + 1.00 = +1.00 for each eye. These
    // are the results that must survive the switch.
    press_range(m_window, 2);
    const std::vector<std::string> row = m_window->shift_row();
    const QString enabled = enabled_ranges(m_window);

    choose_lens_type(m_window, "lblTOffice");
    QCOMPARE(QString::fromUtf8(m_window->lens_type()), QStringLiteral("T"));
    QCOMPARE(m_window->shift_row(), row);
    QCOMPARE(result_texts(m_window), (QStringList{"-0.50", "+1.00", "+1.00"}));
    // Range 2 stays enabled and range 3 disabled, as the H 1.00 row left them, although T is now
    // the chosen type.
    QVERIFY(child(m_window, "Command1(2)")->isEnabled());
    QVERIFY(!child(m_window, "Command1(3)")->isEnabled());
    QCOMPARE(enabled_ranges(m_window), enabled);
    QVERIFY(child<QComboBox>(m_window, "cboAdd")->currentText().isEmpty());

    // A press before the next ADD uses the kept row with the ADD list's current (empty) text.
    press_range(m_window, 0);
    // The kept H 1.00 row gives range 0 a shift of -1.00. The right reading is sphere 0.00 plus
    // the empty ADD, shown as unsigned 0.00.
    QCOMPARE(child<QLabel>(m_window, "lblShift")->text(), QStringLiteral("-1.00"));
    QCOMPARE(child<QLabel>(m_window, "lblReadingR")->text(), QStringLiteral("0.00"));
}

void TestMainWindow::clicking_a_selector_twice_refills_the_lists()
{
    choose_lens_type(m_window, "lblTOffice");
    auto* add = child<QComboBox>(m_window, "cboAdd");
    auto* right = child<QComboBox>(m_window, "cboRSph");
    pick(add, QStringLiteral("1.25"));
    pick(right, QStringLiteral("2.50"));
    type_into(child<QComboBox>(m_window, "cboLSph"), QStringLiteral("abc"));

    // Clicking the already chosen selector again refills every list: ADD is emptied back to the T
    // type's 7 items, and both spheres return to 0.00, even the left one holding unparsable text.
    choose_lens_type(m_window, "lblTOffice");
    QVERIFY(add->currentText().isEmpty());
    QCOMPARE(add->count(), 7);
    QCOMPARE(right->currentText(), QStringLiteral("0.00"));
    QCOMPARE(child<QComboBox>(m_window, "cboLSph")->currentText(), QStringLiteral("0.00"));
    QCOMPARE(right->count(), 81);
}

void TestMainWindow::disabled_range_cannot_be_pressed_data()
{
    // The rows added here carry the lens_type, add and range columns fetched below.
    add_disabled_range_rows();
}

// A disabled button's field is never above 0, so its shift would be empty anyway: the
// readings, which any computed press shows, tell whether the press did anything.
void TestMainWindow::disabled_range_cannot_be_pressed()
{
    QFETCH(QString, lens_type);
    QFETCH(QString, add);
    QFETCH(int, range);

    choose_lens_type(m_window, selector_of(lens_type), add);
    auto* button = range_button(m_window, range);
    // This is the precondition: the row must name a button that is disabled for that type and ADD.
    QVERIFY(!button->isEnabled());
    // The description is kept so the check below can show the press changed nothing on the button
    // itself.
    const QString description = button->accessibleDescription();
    press_range(m_window, range);
    // No readings appear, so the press did nothing at all.
    QCOMPARE(result_texts(m_window), (QStringList{"", "", ""}));
    for (const char* name : {"lblShift", "lblReadingR", "lblReadingL"})
        QVERIFY(child(m_window, name)->accessibleDescription().isEmpty());
    QCOMPARE(button->accessibleDescription(), description);
}

void TestMainWindow::clear_empties_only_the_results()
{
    choose_lens_type(m_window, "lblHO", QStringLiteral("2.00"));
    pick(child<QComboBox>(m_window, "cboRSph"), QStringLiteral("-1.50"));
    type_into(child<QComboBox>(m_window, "cboLSph"), QStringLiteral("1.5 D"));
    press_range(m_window, 3);
    // Right reading -1.50 + 2.00 = +0.50. The typed "1.5 D" is read as 1.5, giving 1.5 + 2.00 =
    // +3.50. -1.25 is the H 2.00 row's shift for range 3.
    QCOMPARE(result_texts(m_window), (QStringList{"-1.25", "+0.50", "+3.50"}));
    const std::vector<std::string> row = m_window->shift_row();
    const QString enabled = enabled_ranges(m_window);
    const auto list_texts = [this] {
        QStringList texts;
        for (const char* name : {"cboAdd", "cboRSph", "cboLSph"})
            texts << child<QComboBox>(m_window, name)->currentText();
        return texts;
    };
    QCOMPARE(list_texts(), (QStringList{"2.00", "-1.50", "1.5 D"}));

    // Clear empties the three results and nothing else.
    QTest::mouseClick(child<QPushButton>(m_window, "cmdClear"), Qt::LeftButton);
    QCOMPARE(result_texts(m_window), (QStringList{"", "", ""}));
    // The lists, the row and the buttons are as they were.
    QCOMPARE(list_texts(), (QStringList{"2.00", "-1.50", "1.5 D"}));
    QCOMPARE(m_window->shift_row(), row);
    QCOMPARE(enabled_ranges(m_window), enabled);

    // Alt+C, the access key, does the same.
    press_range(m_window, 3);
    QVERIFY(!child<QLabel>(m_window, "lblShift")->text().isEmpty());
    QTest::keyClick(m_window, Qt::Key_C, Qt::AltModifier);
    // An access key presses the button as a short animated click.
    QTRY_COMPARE_WITH_TIMEOUT(result_texts(m_window), (QStringList{"", "", ""}), state_timeout_ms);
    QCOMPARE(list_texts(), (QStringList{"2.00", "-1.50", "1.5 D"}));
}

void TestMainWindow::exit_closes_the_window_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click") << "click";
    QTest::newRow("Alt+X") << "alt";
    QTest::newRow("Enter on the focused Exit") << "enter";
    QTest::newRow("Space on the focused Exit") << "space";
    QTest::newRow("close box") << "close";
}

void TestMainWindow::exit_closes_the_window()
{
    // Whichever way is taken, the window must end up deleted, and the QPointer turning null shows
    // that.
    QFETCH(QString, how);
    auto* exit = child<QPushButton>(m_window, "cmdExit");
    // "close" calls close() directly, and close() must return true, meaning the close was
    // accepted.
    if (how == "click")
        QTest::mouseClick(exit, Qt::LeftButton);
    else if (how == "alt")
        QTest::keyClick(m_window, Qt::Key_X, Qt::AltModifier);
    else if (how == "enter")
        QTest::keyClick(exit, Qt::Key_Return);
    else if (how == "space")
        QTest::keyClick(exit, Qt::Key_Space);
    else
        QVERIFY(m_window->close());
    // The window unloads itself.
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), state_timeout_ms);
}

QStringList TestMainWindow::tab_cycle()
{
    QStringList names;
    // The cap of 16 ends the loop if focus never comes back to where it started, so a broken tab
    // chain fails a comparison instead of hanging.
    for (int i = 0; i < 16; ++i) {
        const QString name = focused_name();
        // The cycle is complete when Tab lands on the first name again.
        if (!names.isEmpty() && name == names.first())
            break;
        names << name;
        // Tab goes to whatever widget holds the focus now, so the focus chain itself decides the
        // next stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

void TestMainWindow::tab_order_skips_hidden_and_disabled_controls()
{
    // Before a type is chosen the calculator is hidden, so only these four controls take focus.
    // The selectors are not in the chain.
    QCOMPARE(tab_cycle(), (QStringList{"cmdExit", "picAD", "Picture1", "cmdClear"}));

    choose_lens_type(m_window, "lblHO", QStringLiteral("1.25"));
    // Focus is put back on Exit so both cycles start from the same control.
    child(m_window, "cmdExit")->setFocus();
    // With H 1.25 the prompt Picture1 is hidden and leaves the chain. Command1(4) and Command1(5)
    // are absent from the expected cycle.
    QCOMPARE(tab_cycle(),
        (QStringList{"cmdExit", "picAD", "Command1(0)", "Command1(1)", "Command1(2)", "Command1(3)", "cboAdd",
            "cboRSph", "cboLSph", "cmdClear"}));
}

// The prompt hides as the calculator shows: the focus it had goes on to the next control in
// the tab order, the right sphere list, and not past the lists to Clear.
void TestMainWindow::choice_from_the_prompt_hands_the_focus_to_the_right_sphere()
{
    child(m_window, "Picture1")->setFocus();
    QCOMPARE(focused_name(), QStringLiteral("Picture1"));
    // Alt+H is sent while the prompt has the focus, so choosing the type hides the very control
    // that held it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(QString::fromUtf8(m_window->lens_type()), QStringLiteral("H"));
    QCOMPARE(focused_name(), QStringLiteral("cboRSph"));
}

void TestMainWindow::every_control_has_an_accessible_name()
{
    const QList<QWidget*> widgets = m_window->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Unnamed widgets and Qt's own inner widgets, whose names begin with "qt_", are not
        // controls of the design, so they are skipped.
        if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The order status is no control: it is named only to say "Order copied".
        if (widget->objectName() == QLatin1String("lblOrderStatus"))
            continue;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
}

void TestMainWindow::names_hold_the_visible_captions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption"); // the control whose text is the control's visible label

    QTest::newRow("right sphere list") << "cboRSph"
                                       << "Label2(1)";
    QTest::newRow("left sphere list") << "cboLSph"
                                      << "Label2(2)";
    QTest::newRow("ADD list") << "cboAdd"
                              << "Label2(3)";
    QTest::newRow("range button") << "Command1(2)"
                                  << "Command1(2)";
    QTest::newRow("Clear") << "cmdClear"
                           << "cmdClear";
    QTest::newRow("Exit") << "cmdExit"
                          << "cmdExit";
    QTest::newRow("selector") << "lblHO"
                              << "lblHO";
}

// A user who says or reads the label finds the control by it: its name begins with the label,
// or holds it as a word, without the access key's "&" and the trailing colon.
void TestMainWindow::names_hold_the_visible_captions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);

    const QWidget* labelled = child(m_window, qPrintable(caption));
    // The "text" property serves both QLabel and QPushButton, so one lookup covers the label
    // controls and the buttons that label themselves.
    QString label = labelled->property("text").toString();
    label.remove(u'&');
    if (label.endsWith(u':'))
        label.chop(1);
    // An empty label would make the pattern \b\b, which matches almost anywhere, so it is ruled
    // out first.
    QVERIFY(!label.isEmpty());
    const QString name = child(m_window, qPrintable(control))->accessibleName();
    // The label is escaped so that characters such as "." or "(" match literally. \b on each side
    // demands a whole word, case ignored: a label "ADD" would match the name "ADD (reading
    // addition)".
    QVERIFY2(
        name.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(label)),
            QRegularExpression::CaseInsensitiveOption)),
        qPrintable(QStringLiteral("'%1' does not hold '%2'").arg(name, label)));
}

namespace {

QAccessibleInterface* accessible(const FrmMain* window, const char* name)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(child(window, name));
    // qFatal stops the whole run here instead of handing a null interface to the checks that
    // follow.
    if (interface == nullptr)
        qFatal("no accessible interface for %s", name);
    return interface;
}

// The state flags that tell a user about a control, by name.
QStringList state_flags(const QAccessibleInterface* interface)
{
    // The flags are listed in a fixed order, checkable, checked, disabled, editable, focusable, so
    // the expected lists in the rows must follow that order.
    const QAccessible::State state = interface->state();
    QStringList flags;
    if (state.checkable)
        flags << "checkable";
    if (state.checked)
        flags << "checked";
    if (state.disabled)
        flags << "disabled";
    if (state.editable)
        flags << "editable";
    if (state.focusable)
        flags << "focusable";
    return flags;
}

} // namespace

void TestMainWindow::controls_announce_purpose_role_value_and_state_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("flags");

    // After Tarnwick Office, ADD 1.75 picked, right sphere typed -1.75, left at 0.00, and 1.00 m pressed.
    const QString range_hint = QStringLiteral("Shows the shift and both readings for this range");
    // Only the chosen selector reports checked. Both report checkable, as radio buttons do.
    QTest::newRow("chosen selector") << "lblTOffice" << QAccessible::RadioButton << "Tarnwick Office"
                                     << "Choose this lens type (Alt+T)"
                                     << "" << QStringList{"checkable", "checked"};
    QTest::newRow("other selector") << "lblHO" << QAccessible::RadioButton << "Halvex Office"
                                    << "Choose this lens type (Alt+H)"
                                    << "" << QStringList{"checkable"};
    // The prompt is hidden by now but still reports focusable, and its description names both
    // access keys.
    QTest::newRow("prompt, hidden now")
        << "Picture1" << QAccessible::Border << "Please choose a lens type above."
        << "Press Alt+T for Tarnwick Office or Alt+H for Halvex Office."
        << "" << QStringList{"focusable"};
    // For the lists, the Value is the current text and the Description is empty.
    QTest::newRow("ADD list, picked") << "cboAdd" << QAccessible::ComboBox << "ADD (reading addition)"
                                      << ""
                                      << "1.75" << QStringList{"editable", "focusable"};
    QTest::newRow("right sphere, typed")
        << "cboRSph" << QAccessible::ComboBox << "RE Dist SPH (right eye distance sphere)"
        << ""
        << "-1.75" << QStringList{"editable", "focusable"};
    QTest::newRow("left sphere, as filled")
        << "cboLSph" << QAccessible::ComboBox << "LE Dist SPH (left eye distance sphere)"
        << ""
        << "0.00" << QStringList{"editable", "focusable"};
    // The pressed button carries its results: right reading -1.75 + 1.75 = 0.00, left reading 0.00
    // + 1.75 = +1.75.
    QTest::newRow("pressed range") << "Command1(4)" << QAccessible::Button << "Range 1.00 m"
                                   << "shift -0.75, right eye reading 0.00, left eye reading +1.75"
                                   << "" << QStringList{"focusable"};
    QTest::newRow("available range") << "Command1(0)" << QAccessible::Button << "Range Infinity" << range_hint
                                     << "" << QStringList{"focusable"};
    // At T 1.75 this range is disabled. It keeps the general hint as its description and reports
    // both disabled and focusable.
    QTest::newRow("unavailable range") << "Command1(3)" << QAccessible::Button << "Range 1.35 m" << range_hint
                                       << "" << QStringList{"disabled", "focusable"};
    // A result label gives its text in the Description, not the Value.
    QTest::newRow("shift") << "lblShift" << QAccessible::StaticText << "Shift"
                           << "-0.75"
                           << "" << QStringList{};
    QTest::newRow("right reading") << "lblReadingR" << QAccessible::StaticText << "Right eye reading"
                                   << "0.00"
                                   << "" << QStringList{};
    QTest::newRow("left reading") << "lblReadingL" << QAccessible::StaticText << "Left eye reading"
                                  << "+1.75"
                                  << "" << QStringList{};
    QTest::newRow("shift heading") << "Label5(1)" << QAccessible::Heading << "Shift"
                                   << ""
                                   << "" << QStringList{};
    QTest::newRow("banner, with what it shows")
        << "imgt" << QAccessible::Graphic << "Fitting rules for Tarnwick Office"
        << "Mark up the distance pupil centre to obtain the mono distance PD and the fitting height. "
           "Minimum fitting height for the full reading area to work: 16 mm. Minimum frame depth for the "
           "full "
           "shift to work: 29 mm. Only the reading prescription can be verified in the reading area."
        << "" << QStringList{};
    QTest::newRow("advertisement panel")
        << "picAD" << QAccessible::Link << "Advertisements"
        << "Opens the maker's software page; press Enter or Space while it has the focus"
        << "" << QStringList{"focusable"};
}

void TestMainWindow::controls_announce_purpose_role_value_and_state()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, value);
    QFETCH(QStringList, flags);

    // Every row shares this one setup, so each control is checked in the same state.
    choose_lens_type(m_window, "lblTOffice", QStringLiteral("1.75"));
    type_into(child<QComboBox>(m_window, "cboRSph"), QStringLiteral("-1.75"));
    press_range(m_window, 4);

    const QAccessibleInterface* interface = accessible(m_window, qPrintable(control));
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QCOMPARE(interface->text(QAccessible::Description), description);
    QCOMPARE(interface->text(QAccessible::Value), value);
    QCOMPARE(state_flags(interface), flags);
}

void TestMainWindow::selectors_are_checked_as_chosen()
{
    QAccessibleInterface* first = accessible(m_window, "lblTOffice");
    QAccessibleInterface* second = accessible(m_window, "lblHO");
    const auto checked = [&] {
        // Builds a two-digit string, first selector then second, so that one comparison shows both
        // checked states.
        return QStringLiteral("%1%2").arg(int(first->state().checked)).arg(int(second->state().checked));
    };
    QCOMPARE(checked(), QStringLiteral("00"));
    choose_lens_type(m_window, "lblHO");
    QCOMPARE(checked(), QStringLiteral("01"));
    // Alt+T is sent to whichever widget has the focus after the H choice. The shortcut must work
    // from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(checked(), QStringLiteral("10"));
    // A selector offers its shortcut as the key of its one action.
    QCOMPARE(first->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
        QStringList{"Alt+T"});
    QCOMPARE(second->text(QAccessible::Accelerator), QStringLiteral("Alt+H"));
}

void TestMainWindow::lists_take_text_and_open_through_assistive_tools()
{
    choose_lens_type(m_window, "lblHO");
    auto* add = child<QComboBox>(m_window, "cboAdd");
    QAccessibleInterface* list = accessible(m_window, "cboAdd");
    // An editable combo box exposes two children: the popup list at index 0 and its line edit at
    // index 1.
    QCOMPARE(list->childCount(), 2);
    QCOMPARE(list->child(0)->role(), QAccessible::List);
    QAccessibleInterface* field = list->child(1);
    QCOMPARE(field->object(), add->lineEdit());
    QCOMPARE(list->indexOfChild(field), 1);
    QCOMPARE(list->indexOfChild(list->child(0)), 0);

    // Text set as a screen reader sets it passes the lists' validator, which takes no
    // text as finished, and reloads the row as typing does.
    QVERIFY(field->editableTextInterface() != nullptr);
    // Replaces the whole field, from 0 to characterCount, the same way a screen reader sets text,
    // not by key presses.
    field->editableTextInterface()->replaceText(
        0, field->textInterface()->characterCount(), QStringLiteral("2.50"));
    QCOMPARE(list->text(QAccessible::Value), QStringLiteral("2.50"));
    QCOMPARE(add->currentText(), QStringLiteral("2.50"));
    // 2.50 has an H row, so six fields load and the last range button becomes enabled.
    QCOMPARE(m_window->shift_row().size(), std::size_t{6});
    QVERIFY(child(m_window, "Command1(5)")->isEnabled());

    // Its first action opens the popup list, and again closes it.
    QAccessibleActionInterface* actions = list->actionInterface();
    // The show-menu action must come first, so a tool that runs the default action opens the list.
    QCOMPARE(actions->actionNames().first(), QAccessibleActionInterface::showMenuAction());
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    // The popup opens asynchronously, so its visibility is polled rather than checked at once.
    QTRY_VERIFY_WITH_TIMEOUT(add->view()->isVisible(), state_timeout_ms);
    QVERIFY(list->state().expanded);
    actions->doAction(QAccessibleActionInterface::showMenuAction());
    QTRY_VERIFY_WITH_TIMEOUT(!add->view()->isVisible(), state_timeout_ms);
    QVERIFY(list->state().collapsed);
}

void TestMainWindow::pressed_range_carries_the_results()
{
    const QString hint = QStringLiteral("Shows the shift and both readings for this range");
    choose_lens_type(m_window, "lblHO", QStringLiteral("1.00"));
    auto* near = range_button(m_window, 2);
    auto* far = range_button(m_window, 1);
    press_range(m_window, 1);
    // H 1.00 at range 1: shift -0.75 from the row, and each reading is 0.00 + 1.00 = +1.00.
    QCOMPARE(far->accessibleDescription(),
        QStringLiteral("shift -0.75, right eye reading +1.00, left eye reading +1.00"));

    // Only the button whose results are on show carries them.
    type_into(child<QComboBox>(m_window, "cboRSph"), QStringLiteral("abc"));
    press_range(m_window, 2);
    QCOMPARE(near->accessibleDescription(),
        QStringLiteral("shift -0.50, right eye reading +1.00, left eye reading +1.00"));
    // Pressing another range takes the results off the earlier button, which goes back to the
    // general hint.
    QCOMPARE(far->accessibleDescription(), hint);

    // An ADD without a row leaves no shift to tell.
    type_into(child<QComboBox>(m_window, "cboAdd"), QStringLiteral("0.60"));
    press_range(m_window, 2);
    // With 0.60 there is no row, so the description says "no shift", while the readings of 0.00 +
    // 0.60 are still given.
    QCOMPARE(near->accessibleDescription(),
        QStringLiteral("no shift, right eye reading +0.60, left eye reading +0.60"));

    // Clear resets the pressed button's description to the hint and empties the shift label's
    // description.
    QTest::mouseClick(child<QPushButton>(m_window, "cmdClear"), Qt::LeftButton);
    QCOMPARE(near->accessibleDescription(), hint);
    QVERIFY(child(m_window, "lblShift")->accessibleDescription().isEmpty());
}

// QTEST_MAIN calls initMain, then creates the application object that the widgets need, and runs
// every private slot in order.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"

// frmMain: the calculator window, a view over the Calculator.
#pragma once

#include "design/advert.h"

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QSvgRenderer;
class QTimer;

namespace brolvent {

class Calculator;
struct LensType;
class LinkPanel;
class Picture;
class Selector;
class Shape;

class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(QWidget* parent = nullptr);
    ~FrmMain() override;

    // The code of the chosen lens type, empty before the first choice.
    std::string_view lens_type() const;
    // The fields of the shift row last loaded.
    const std::vector<std::string>& shift_row() const;

protected:
    // Spends the keystroke still under way when the window opens.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A change of language: the texts again, in the language now in use.
    void changeEvent(QEvent* event) override;

private:
    void create_controls();
    void create_calculator();
    void create_results();
    void create_advert();
    // The actions that hand the order on: Ctrl+C, Ctrl+P and the window's context menu.
    void create_order_actions();
    // The context menu's Language submenu: every language in its own name, the one in use checked.
    void create_language_menu();
    // Opens the context menu of the focused control, as the menu key does.
    void open_context_menu();
    // Every text the window shows or tells assistive tools, in the language in use: captions,
    // access keys, accessible names and descriptions, tool tips, the title, the banners'
    // pictures and the menu. Run at construction and at each change of language; it writes no
    // value, list or result.
    void apply_texts();
    // Renders kept for the window's lifetime, one a file, shared by the pictures that show them.
    QSvgRenderer* load_artwork(const QString& path);
    // Stacks the window's controls and sets their tab order as the layout table gives them.
    void stack_controls();
    void set_tab_order();
    QWidget* child_control(std::string_view name) const;
    // The widget a control is made in: the window, or its container's (design/controls.h).
    QWidget* holder(std::string_view name);
    // Stops the program when a control of the controls table was not built in its container.
    void check_controls();
    void connect_handlers();
    void load();

    // The three lists in the Calculator's order of lists (list_ids).
    std::array<QComboBox*, 3> lists() const { return {m_right_sphere, m_left_sphere, m_add}; }

    // Shows the Calculator's state, after every user event: each step writes only what differs.
    void show_state();
    void show_lens_type();
    void show_lists();
    void show_ranges();
    void show_results();
    void show_order();

    void copy_order();
    void print_order();
    void exit_program();
    void advert_tick();
    void show_advert();
    void open_software_page();

    // The key last let go while keys are not yet live, and when.
    std::pair<int, quint64> m_last_release{Qt::Key_unknown, 0};
    // The calculator's state and behaviour; this window shows it and hands it every user event.
    std::unique_ptr<Calculator> m_calc;
    // The Calculator's counts as last shown: the lists are refilled, and the results
    // announced, only when they have moved on.
    unsigned m_shown_fills = 0;
    unsigned m_shown_presses = 0;
    // The lens type as last shown: its controls are written only when the choice changes.
    const LensType* m_shown_type = nullptr;

    // The controls that stand for each lens type, in lens-type order, named by its settings.
    std::array<Selector*, 2> m_selectors{};
    std::array<Picture*, 2> m_banners{};

    Shape* m_box_calc = nullptr;
    QFrame* m_prompt = nullptr;
    std::array<QLabel*, 4> m_captions{};
    QComboBox* m_right_sphere = nullptr;
    QComboBox* m_left_sphere = nullptr;
    QComboBox* m_add = nullptr;
    std::array<QPushButton*, 6> m_ranges{};
    QGroupBox* m_results = nullptr;
    QLabel* m_reading_r = nullptr;
    QLabel* m_reading_l = nullptr;
    QLabel* m_shift = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_exit = nullptr;
    std::array<QLabel*, 2> m_footer{};

    QAction* m_copy_order = nullptr;
    QAction* m_print_slip = nullptr;
    QMenu* m_language_menu = nullptr;
    // Says "Order copied" to assistive tools; it shows nothing.
    QLabel* m_order_status = nullptr;
    // The press whose order was last copied: the announcement holds until the next press.
    unsigned m_copied_press = 0;

    LinkPanel* m_ad_panel = nullptr;
    QWidget* m_ad_client = nullptr; // the panel's client area, inside its border
    Picture* m_ad_image = nullptr;
    std::array<Picture*, 4> m_ad_pictures{};
    QTimer* m_ad_timer = nullptr;
    AdRotation m_advert;
    std::vector<std::pair<QString, std::unique_ptr<QSvgRenderer>>> m_artwork;
};

} // namespace brolvent

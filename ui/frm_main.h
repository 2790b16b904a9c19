// frmMain: the calculator window.
#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSvgRenderer;
class QTimer;

namespace brolvent {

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
    const std::string& lens_type() const { return m_lens_type; }
    // The fields of the shift row last loaded.
    const std::vector<std::string>& shift_row() const { return m_shift_row; }

protected:
    // Spends the keystroke still under way when the window opens.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void create_controls();
    void create_calculator();
    void create_results();
    void create_advert();
    // Renders kept for the window's lifetime, shared by the pictures that show them.
    QSvgRenderer* load_artwork(const QString& path);
    void set_tab_order();
    void connect_handlers();
    void load();

    // Handlers and routines, in the order a user meets them.
    void select_lens_type(const LensType& type);
    void show_calculator(qint16 flag);
    void fill_add_list(float first, float last);
    void fill_sphere_lists(float first, float last);
    void load_shift_row();
    void show_range_result(int index);
    void clear_results();
    void exit_program();
    void advert_tick();
    void open_software_page();

    // The key last let go while keys are not yet live, and when.
    std::pair<int, quint64> m_last_release{Qt::Key_unknown, 0};
    std::string m_lens_type;
    std::vector<std::string> m_shift_row;
    qint16 m_calc_shown = 0;

    Selector* m_select_t = nullptr;
    Selector* m_select_h = nullptr;
    Shape* m_box1 = nullptr;
    Shape* m_box_calc = nullptr;
    Picture* m_banner_t = nullptr;
    Picture* m_banner_h = nullptr;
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

    LinkPanel* m_ad_panel = nullptr;
    Picture* m_ad_image = nullptr;
    std::array<Picture*, 4> m_ad_pictures{};
    QTimer* m_ad_timer = nullptr;
    std::vector<std::unique_ptr<QSvgRenderer>> m_artwork;
};

} // namespace brolvent

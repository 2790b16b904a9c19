// frmSplash: the start-up window that gives way to the calculator.
#pragma once

#include <QWidget>

#include <memory>

class QFrame;
class QLabel;
class QSvgRenderer;
class QTimer;

namespace brolvent {

class Picture;

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);
    ~FrmSplash() override;

    // Every way out: opens the calculator window and closes the splash. Runs once.
    void dismiss_splash();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A change of language: the texts again, in the language now in use.
    void changeEvent(QEvent* event) override;

private:
    void create_controls();
    void connect_handlers();
    // The window's texts in the language in use: its title, the logo and its name, the notice,
    // the copyright and the version. Run at construction and at each change of language.
    void apply_texts();
    void load();

    bool m_dismissed = false;
    QFrame* m_frame = nullptr;
    QLabel* m_version = nullptr;
    int m_version_right = 0; // where the version ends, whatever its length
    QTimer* m_timer = nullptr;
    Picture* m_logo = nullptr;
    std::unique_ptr<QSvgRenderer> m_logo_svg; // the logo in the language in use
};

// The start-up routine: shows the splash, which opens the calculator.
void Main();

} // namespace brolvent

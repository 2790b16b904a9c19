// The toolkit's floor for the start-up benchmark: a bare Qt Widgets program
// that shows one empty window of the splash's size (500 x 280) and, at the
// first key press, an empty window of the calculator's size in its place.
// Nothing else: no artwork, no fonts set, no tables. Built with
// BROLVENT_FLOOR_TEXT (brolvent_floor_text), the first window holds one label
// sized to its text, so the font system starts before the window shows: the
// splash's version line, from the version header alone.
#include <brolvent/version.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
public:
    // The same kinds of window as the program's: a frameless tool window first, as the
    // splash, then a fixed-size framed one, as the calculator. Under Wine a framed window
    // starts Direct3D before its first paint and the splash does not, so a floor of
    // another kind would not be the program's floor.
    FloorWindow(int width, int height, bool gives_way)
        : QWidget(nullptr,
            gives_way ? Qt::Tool | Qt::FramelessWindowHint
                      : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                    | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
          m_gives_way(gives_way)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(width, height);
        // A tool window takes the keyboard only when asked, as the splash asks.
        setFocusPolicy(Qt::StrongFocus);
        // Centred, as the program's windows are.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_gives_way || event->text().isEmpty()) {
            QWidget::keyPressEvent(event);
            return;
        }
        m_gives_way = false;
        // The calculator window's size: 9210 x 8310 twips.
        (new FloorWindow(614, 554, false))->show();
        close();
    }

private:
    bool m_gives_way;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    auto* window = new FloorWindow(500, 280, true);
#ifdef BROLVENT_FLOOR_TEXT
    const QString version = QStringLiteral("Version %1.%2 Build  %3")
                                .arg(brolvent::version::major)
                                .arg(brolvent::version::minor)
                                .arg(QString::fromUtf8(brolvent::version::build_date));
    (new QLabel(version, window))->adjustSize();
#endif
    window->show();
    window->activateWindow();
    window->setFocus();
    return QApplication::exec();
}

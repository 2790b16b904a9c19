// The toolkit's floor for the start-up benchmark: a bare Qt Widgets program
// that shows one empty window of the splash's size (500 x 280) and, at the
// first key press, an empty window of the calculator's size in its place.
// Nothing else: no artwork, no fonts set, no tables. Built with
// BROLVENT_FLOOR_TEXT (brolvent_floor_text), the first window holds one label
// sized to its text, so the font system starts before the window shows.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow(int width, int height, bool gives_way) : m_gives_way(gives_way)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedSize(width, height);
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
    (new QLabel(QStringLiteral("Version 2.0 Build  20 Mar 2017"), window))->adjustSize();
#endif
    window->show();
    return QApplication::exec();
}

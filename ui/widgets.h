// Small pieces the windows are built from: click watching, rectangle shapes, SVG pictures.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QWidget>

class QSvgRenderer;

namespace brolvent {

// Positions and sizes come in twips; Qt works in logical pixels (96 dpi: 15 twips a pixel).
constexpr int px(int twips)
{
    return twips / 15;
}
QRect twips_rect(int left, int top, int width, int height);

// Arial at a size in points, set in pixels so the layout holds whatever the screen's dpi.
QFont arial(double points, bool bold = false, bool underline = false);

// Places a window at the centre of the primary screen's available area; Qt
// leaves that to the window manager, and without one the window sits at (0, 0).
void centre_on_screen(QWidget* window);

// Turns a left-button press and release over a widget into a click. The
// widget keeps those mouse events to itself, so a click on a label never
// reaches the frame beneath it.
class Clicks : public QObject {
    Q_OBJECT
public:
    // The watcher of `widget`, made on first use; it lives as the widget's child.
    static Clicks* of(QWidget* widget);
Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Clicks(QWidget* widget);
    bool m_pressed = false;
};

// A rectangle with a 1-pixel outline and an optional fill; it never takes the mouse.
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);
    void set_fill(const QColor& colour); // an invalid colour leaves the inside transparent
    QColor fill() const { return m_fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
};

// A picture drawn from SVG at any scale, so it stays sharp on high-density screens.
// It takes the size of its picture; the renderer is shared, not owned.
class Picture : public QWidget {
    Q_OBJECT
public:
    explicit Picture(QWidget* parent = nullptr);
    void set_picture(QSvgRenderer* renderer);
    QSvgRenderer* picture() const { return m_renderer; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_renderer = nullptr;
};

} // namespace brolvent

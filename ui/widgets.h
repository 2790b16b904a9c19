// Small pieces the windows are built from: click watching, selectors, lists, a link panel,
// headings, rectangle shapes, SVG pictures.
#pragma once

#include "design/controls.h"
#include "design/layout.h"

#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>

#include <span>
#include <string_view>

class QShortcut;
class QSvgRenderer;

namespace brolvent {

using layout::px;

// Names the widget and puts it at its place in `places`. A name the table lacks
// is a fault of the program, not of its user: it stops at start-up with a
// message rather than leaving the control at (0, 0).
void place_widget(QWidget* widget, std::span<const layout::Place> places, std::string_view name);
// Gives the widget the font, colours and (a label) alignment of its look in `looks`; without one it
// keeps its parent's font and colours, and a label's text lies at its top left.
void apply_look(QWidget* widget, std::span<const layout::Look> looks, std::string_view name);
// Places the widget and gives it its look, as the control `name` of a window's two tables.
template <typename W>
W* placed(std::span<const layout::Place> places, std::span<const layout::Look> looks, W* widget,
    std::string_view name)
{
    place_widget(widget, places, name);
    apply_look(widget, looks, name);
    return widget;
}

// A text of the shared tables, the model or the maker's data (UTF-8) as Qt holds it.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The control `name` of a window's controls table; a name the table lacks is a fault of the
// program, which stops it.
inline const layout::Control& table_control(std::span<const layout::Control> table, std::string_view name)
{
    const layout::Control* control = layout::find_control(table, name);
    if (control == nullptr)
        qFatal("No control %s in the controls table", qPrintable(qtext(name)));
    return *control;
}

// Arial at a size in points, set in pixels so the layout holds whatever the screen's dpi.
QFont arial(double points, bool bold = false, bool underline = false);

// Places a window, title bar and border included where the platform knows them before
// showing, at the centre of the primary screen's available area; Qt leaves that to the
// window manager, and without one the window sits at (0, 0).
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

// A label that stands for a choice: a click on it, its shortcut and an assistive tool's
// press all activate it alike. It takes no focus, so the tab order is that of the other
// controls; assistive tools see a radio button, checked while it is the chosen one.
class Selector : public QLabel {
    Q_OBJECT
public:
    Selector(const QString& caption, const QKeySequence& shortcut, QWidget* parent = nullptr);
    QKeySequence shortcut() const;
    bool chosen() const { return m_chosen; }
    // Marks it chosen or not; assistive tools hear of a change.
    void set_chosen(bool chosen);
    // What a click does.
    void activate();
Q_SIGNALS:
    void activated();

private:
    QShortcut* m_shortcut = nullptr;
    bool m_chosen = false;
};

// A drop-down list whose accessible name is its purpose and whose accessible value is its
// text. Qt's own interface gives a list's text as its name on Linux, so a screen reader
// would announce "0.00" rather than what the list holds.
class List : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    // Ctrl+C copies the text field's selected text as usual; with nothing selected, the key
    // is left to the window's shortcut.
    bool event(QEvent* event) override;
};

// A focusable panel that stands for a link: while it has the focus, Enter, Return and Space
// activate it, as a click on its content does. Assistive tools see a link they can press.
class LinkPanel : public QFrame {
    Q_OBJECT
public:
    explicit LinkPanel(QWidget* parent = nullptr);
    void activate();
Q_SIGNALS:
    void activated();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A caption over other controls. Assistive tools see a heading, so it is not taken for the
// labels it stands over, which may carry the same name.
class Heading : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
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

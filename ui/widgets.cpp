// Small widgets the windows are built from.
#include "ui/widgets.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSvgRenderer>
#include <QWindow>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace brolvent {

bool List::event(QEvent* event)
{
    // The list holds the focus for its text field, and hands the field each shortcut
    // override; the field would claim Ctrl+C even with nothing to copy.
    if (event->type() == QEvent::ShortcutOverride && lineEdit() != nullptr
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !lineEdit()->hasSelectedText()) {
        event->ignore();
        return false;
    }
    return QComboBox::event(event);
}

void place_widget(QWidget* widget, std::span<const layout::Place> places, std::string_view name)
{
    const QString object_name = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    widget->setObjectName(object_name);
    const layout::Place* place = layout::find_place(places, name);
    if (place == nullptr)
        qFatal("No place in the layout table for the control %s", qPrintable(object_name));
    const layout::Box box = place->pixels();
    widget->setGeometry(box.left, box.top, box.width, box.height);
}

QFont arial(double points, bool bold, bool underline)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(layout::font_pixels(points));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void apply_look(QWidget* widget, std::span<const layout::Look> looks, std::string_view name)
{
    const layout::Look* look = layout::find_look(looks, name);
    // A label's text starts at its top, on the left unless its look says otherwise.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const layout::Align align = look != nullptr && look->align ? *look->align : layout::Align::left;
        const Qt::Alignment across = align == layout::Align::centre ? Qt::AlignHCenter
            : align == layout::Align::right                         ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
        label->setAlignment(across | Qt::AlignTop);
    }
    if (look == nullptr)
        return;
    if (look->points > 0)
        widget->setFont(arial(look->points, look->bold, look->underline));
    if (!look->background && !look->text)
        return;
    const auto colour = [](const Colour& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); };
    QPalette palette = widget->palette();
    if (look->background)
        palette.setColor(QPalette::Window, colour(*look->background));
    if (look->text) {
        // A list draws its text in its edit field and its drop-down; other controls in their own.
        if (qobject_cast<QComboBox*>(widget) != nullptr) {
            palette.setColor(QPalette::Text, colour(*look->text));
            palette.setColor(QPalette::ButtonText, colour(*look->text));
        } else {
            palette.setColor(QPalette::WindowText, colour(*look->text));
        }
    }
    widget->setPalette(palette);
}

namespace {

// A window's title bar and border, known once its native window exists. X11 learns them
// from the window manager only after mapping, so there none is known beforehand, which
// without a window manager is the truth. On Windows they are read from the window itself:
// Qt's own figure leaves out the resize border Windows 10 keeps invisible, and so misses
// the outer pixels of a fixed border, which Windows counts when it centres a window.
QMargins frame_before_showing(QWidget* window)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return {};
    window->winId();
#ifdef Q_OS_WIN
    if (platform == QLatin1String("windows")) {
        const auto hwnd = reinterpret_cast<HWND>(window->winId());
        RECT outer{};
        RECT client{};
        POINT origin{0, 0};
        if (GetWindowRect(hwnd, &outer) == FALSE || GetClientRect(hwnd, &client) == FALSE
            || ClientToScreen(hwnd, &origin) == FALSE)
            return {};
        // Windows counts device pixels; Qt places windows in logical ones.
        const qreal scale = window->devicePixelRatioF();
        return {qRound((origin.x - outer.left) / scale), qRound((origin.y - outer.top) / scale),
            qRound((outer.right - origin.x - client.right) / scale),
            qRound((outer.bottom - origin.y - client.bottom) / scale)};
    }
#endif
    return window->windowHandle()->frameMargins();
}

} // namespace

void centre_on_screen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // Windows centres a window as a whole, title bar and border included.
    const QMargins frame = frame_before_showing(window);
    const QSize outer = window->size().grownBy(frame);
    const QPoint corner = available.topLeft()
        + QPoint((available.width() - outer.width()) / 2, (available.height() - outer.height()) / 2);
    if (frame.isNull()) {
        // No frame known (X11 before mapping, or a frameless window): the corner is the window's.
        window->move(corner);
    } else {
        // The client area goes inside the frame as measured: Qt's own placing of a frame's
        // corner would use its own figure for the frame.
        window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
    }
}

Clicks::Clicks(QWidget* widget) : QObject(widget)
{
    setObjectName(QStringLiteral("clicks"));
    widget->installEventFilter(this);
}

Clicks* Clicks::of(QWidget* widget)
{
    auto* existing = widget->findChild<Clicks*>(QStringLiteral("clicks"), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? existing : new Clicks(widget);
}

bool Clicks::eventFilter(QObject* watched, QEvent* event)
{
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::MouseButtonDblClick:
        // A double-click arrives as a click, then a double-click event and a second
        // release: the first click has counted, so the rest of the gesture is spent.
        m_pressed = false;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool click = m_pressed && mouse->button() == Qt::LeftButton
            && widget->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        if (click)
            Q_EMIT clicked();
        return true;
    }
    default:
        return false;
    }
}

Selector::Selector(const QString& caption, const QKeySequence& shortcut, QWidget* parent)
    : QLabel(caption, parent), m_shortcut(new QShortcut(shortcut, this))
{
    // Anywhere in the window, whichever control has the focus.
    m_shortcut->setContext(Qt::WindowShortcut);
    // A held key is one choice, as a click is.
    m_shortcut->setAutoRepeat(false);
    connect(m_shortcut, &QShortcut::activated, this, &Selector::activate);
    connect(Clicks::of(this), &Clicks::clicked, this, &Selector::activate);
}

QKeySequence Selector::shortcut() const
{
    return m_shortcut->key();
}

void Selector::set_chosen(bool chosen)
{
    if (chosen == m_chosen)
        return;
    m_chosen = chosen;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Selector::activate()
{
    Q_EMIT activated();
}

LinkPanel::LinkPanel(QWidget* parent) : QFrame(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void LinkPanel::activate()
{
    Q_EMIT activated();
}

void LinkPanel::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // A held key opens the page once.
        if (!event->isAutoRepeat())
            activate();
        event->accept();
        return;
    }
    QFrame::keyPressEvent(event);
}

Shape::Shape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::set_fill(const QColor& colour)
{
    m_fill = colour;
    update();
}

void Shape::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();
    if (m_fill.isValid())
        painter.fillRect(rect(), m_fill);
    // Each side is filled one logical pixel wide rather than stroked with a
    // cosmetic pen: at 125 % or 150 % a widget edge falls between device
    // pixels, and a one-device-pixel line drawn there is clipped away.
    const QColor ink = palette().color(QPalette::WindowText);
    painter.fillRect(QRect(0, 0, width, 1), ink);
    painter.fillRect(QRect(0, height - 1, width, 1), ink);
    painter.fillRect(QRect(0, 0, 1, height), ink);
    painter.fillRect(QRect(width - 1, 0, 1, height), ink);
}

Picture::Picture(QWidget* parent) : QWidget(parent)
{
}

void Picture::set_picture(QSvgRenderer* renderer)
{
    m_renderer = renderer;
    if (m_renderer != nullptr)
        resize(m_renderer->defaultSize());
    update();
}

void Picture::paintEvent(QPaintEvent* /*event*/)
{
    if (m_renderer == nullptr)
        return;
    QPainter painter(this);
    m_renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(m_renderer->defaultSize())));
}

} // namespace brolvent

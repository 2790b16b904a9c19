// Small widgets the windows are built from.
#include "ui/widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

namespace brolvent {

QRect twips_rect(int left, int top, int width, int height)
{
    return {px(left), px(top), px(width), px(height)};
}

QFont arial(double points, bool bold, bool underline)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void centre_on_screen(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    window->move(available.topLeft()
        + QPoint((available.width() - window->width()) / 2, (available.height() - window->height()) / 2));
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
    case QEvent::MouseButtonDblClick:
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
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
    if (m_fill.isValid())
        painter.fillRect(rect(), m_fill);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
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

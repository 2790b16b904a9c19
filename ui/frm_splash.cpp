// frmSplash and the start-up routine.
#include "ui/frm_splash.h"

#include "artwork.h"
#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/maker.h"
#include "ui/widgets.h"

#include <brolvent/version.h>

#include <QKeyEvent>
#include <QLabel>
#include <QSvgRenderer>
#include <QTimer>

namespace brolvent {

namespace {

constexpr int client_width = 7500;
constexpr int client_height = 4200;
constexpr int splash_ms = 3000;

// lblVersion sizes itself to its text and keeps its right edge, where the
// design caption "Version" ended.
constexpr int version_left = 6510;
constexpr int version_top = 3675;

QLabel* make_label(QWidget* parent, const char* name, const QString& text, const QRect& place,
    Qt::Alignment alignment, double points)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setFont(arial(points));
    return label;
}

} // namespace

FrmSplash::FrmSplash(QWidget* parent)
    // A tool window shows no caption and no task-bar entry, yet takes the keyboard.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Brolvent"));
    setFixedSize(px(client_width), px(client_height));
    setFocusPolicy(Qt::StrongFocus);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    create_controls();
    connect_handlers();
    load();

    centre_on_screen(this);
}

FrmSplash::~FrmSplash() = default;

void FrmSplash::create_controls()
{
    // The window's own thin border, around the margin.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Box | QFrame::Plain);
    border->setGeometry(rect());
    border->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twips_rect(165, 60, 7230, 4050));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setFocusPolicy(Qt::NoFocus);

    m_logo = std::make_unique<QSvgRenderer>(QString::fromLatin1(artwork::logo));
    auto* logo = new Picture(frame);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setGeometry(twips_rect(345, 330, 6330, 3180));
    logo->set_picture(m_logo.get());
    logo->setAccessibleName(QStringLiteral("Brolvent"));

    make_label(frame, "lblWarning", QStringLiteral("Click to start"), twips_rect(255, 3660, 6855, 195),
        Qt::AlignHCenter, 8.25);
    make_label(frame, "lblCopyright", QStringLiteral("Copyright"), twips_rect(-120, 3705, 1110, 255),
        Qt::AlignRight, 8.25);
    m_company
        = make_label(frame, "lblCompany", QString(), twips_rect(1095, 3705, 2070, 255), Qt::AlignLeft, 8.25);
    m_version = make_label(frame, "lblVersion", QStringLiteral("Version"), QRect(), Qt::AlignRight, 9.75);
    m_version->adjustSize();
    m_version->move(px(version_left), px(version_top));

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(splash_ms);
}

void FrmSplash::connect_handlers()
{
    // Every label takes its own clicks, so a click on the version or the
    // notice does not fall through to the frame beneath.
    auto* frame = findChild<QFrame*>(QStringLiteral("Frame1"));
    for (QWidget* widget : frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        Clicks::of(widget);
    for (QWidget* target : {static_cast<QWidget*>(frame), findChild<QWidget*>(QStringLiteral("lblWarning")),
             static_cast<QWidget*>(m_company), findChild<QWidget*>(QStringLiteral("imgLogo"))})
        connect(Clicks::of(target), &Clicks::clicked, this, &FrmSplash::dismiss_splash);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        dismiss_splash();
    });
}

void FrmSplash::load()
{
    const int right = m_version->geometry().right();
    m_version->setText(
        QStringLiteral("Version %1.%2").arg(version::major).arg(version::minor) + maker::build_text());
    m_version->adjustSize();
    m_version->move(right - m_version->width() + 1, m_version->y());
    m_company->setText(maker::company());
    m_timer->start();
}

void FrmSplash::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    activateWindow();
    setFocus();
}

void FrmSplash::keyPressEvent(QKeyEvent* event)
{
    // Only keys that produce a character (Enter and Escape included) start
    // the program; arrows and modifiers alone do not.
    if (event->text().isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    dismiss_splash();
}

void FrmSplash::dismiss_splash()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    m_timer->stop();
    auto* calculator = new FrmMain;
    calculator->show();
    close();
}

void Main()
{
    init_tables();
    auto* splash = new FrmSplash;
    splash->show();
}

} // namespace brolvent

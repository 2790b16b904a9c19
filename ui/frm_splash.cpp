// frmSplash and the start-up routine.
#include "ui/frm_splash.h"

#include "artwork.h"
#include "design/controls.h"
#include "design/keys.h"
#include "design/language.h"
#include "design/texts.h"
#include "design/timings.h"
#include "ui/frm_main.h"
#include "ui/widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSvgRenderer>
#include <QTimer>

namespace brolvent {

namespace {

template <typename W> W* placed(W* widget, std::string_view name)
{
    return brolvent::placed(layout::splash_places, layout::splash_looks, widget, name);
}

// The texts of the control `name`; a name the texts table lacks stops the program at start.
const texts::ControlText& splash_text(std::string_view name)
{
    const texts::ControlText* text = texts::find_text(texts::splash_texts, name);
    if (text == nullptr)
        qFatal("No text in the texts table for the control %s", qPrintable(qtext(name)));
    return *text;
}

// The kind of key pressed, as the splash's rule knows kinds (design/keys.h).
keys::KeyKind key_kind(const QKeyEvent& event)
{
    using keys::KeyKind;
    const int key = event.key();
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        return KeyKind::modifier;
    default:
        break;
    }
    // X11 and Windows give Enter, Escape, Backspace, Delete, Tab and Ctrl+letter a control
    // character as their text: only a printable one is typed.
    const QList<uint> typed = event.text().toUcs4();
    const bool printable = typed.size() == 1 && QChar::isPrint(typed.first());
    const Qt::KeyboardModifiers held
        = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Windows reports AltGr as Ctrl+Alt (X11 as neither): what it types is a character.
    const bool alt_gr = held == (Qt::ControlModifier | Qt::AltModifier) && printable;
    if (held != Qt::NoModifier && !alt_gr)
        return KeyKind::combination;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return KeyKind::enter;
    case Qt::Key_Escape:
        return KeyKind::escape;
    case Qt::Key_Backspace:
        return KeyKind::backspace;
    case Qt::Key_Delete:
        return KeyKind::delete_key;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return KeyKind::tab;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return KeyKind::navigation;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return KeyKind::function_key;
    return printable ? KeyKind::character : KeyKind::other;
}

// The widget the control `name` is made in: the window, or its container in the controls table.
QWidget* holder(QWidget* window, std::string_view name)
{
    const layout::Control& control = table_control(layout::splash_controls, name);
    if (control.container.empty())
        return window;
    auto* container = window->findChild<QWidget*>(qtext(control.container));
    if (container == nullptr)
        qFatal("No container %s in the splash window", qPrintable(qtext(control.container)));
    return container;
}

// A label, which shows what the texts table says it shows once the texts are applied.
QLabel* make_label(QWidget* window, std::string_view name)
{
    return placed(new QLabel(holder(window, name)), name);
}

} // namespace

FrmSplash::FrmSplash(QWidget* parent)
    // A tool window shows no caption and no task-bar entry, yet takes the keyboard.
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(px(layout::splash_width), px(layout::splash_height));
    setFocusPolicy(Qt::StrongFocus);
    apply_look(this, layout::splash_looks, "frmSplash");
    setAutoFillBackground(true);

    create_controls();
    connect_handlers();
    apply_texts();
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

    m_frame = placed(new QFrame(holder(this, "Frame1")), "Frame1");
    m_frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frame->setFocusPolicy(Qt::NoFocus);

    m_logo = placed(new Picture(holder(this, "imgLogo")), "imgLogo");

    make_label(this, "lblWarning");
    make_label(this, "lblCopyright");
    make_label(this, "lblCompany");
    // Sized to its English design caption from its table place, whose size is unused: the
    // version it shows, in any language, keeps that caption's right edge (apply_texts).
    m_version = placed(
        new QLabel(qtext(splash_text("lblVersion").caption), holder(this, "lblVersion")), "lblVersion");
    m_version->adjustSize();
    m_version_right = m_version->geometry().right();
    for (const layout::Control& control : layout::splash_controls) {
        auto* widget = findChild<QWidget*>(qtext(control.name));
        if (widget == nullptr || widget->parentWidget() != holder(this, control.name))
            qFatal("The control %s is not built in its container", qPrintable(qtext(control.name)));
    }

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(timings::splash_ms);
}

void FrmSplash::connect_handlers()
{
    // Every label takes its own clicks, so a click on the version or the
    // notice does not fall through to the frame beneath.
    for (QWidget* widget : m_frame->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        Clicks::of(widget);
    for (const std::string_view name : layout::splash_click_targets) {
        auto* target = findChild<QWidget*>(qtext(name));
        if (target == nullptr)
            qFatal("No control %s in the splash window", qPrintable(qtext(name)));
        connect(Clicks::of(target), &Clicks::clicked, this, &FrmSplash::dismiss_splash);
    }
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_timer->stop();
        dismiss_splash();
    });
}

void FrmSplash::apply_texts()
{
    setWindowTitle(qtext(texts::program_name()));
    // The line under the name is the language's too.
    auto logo = std::make_unique<QSvgRenderer>(
        artwork::logo_path(qtext(texts::info(texts::current_language()).code)));
    m_logo->set_picture(logo.get());
    m_logo_svg = std::move(logo);
    m_logo->setAccessibleName(qtext(brolvent::tr(splash_text("imgLogo").accessible)));
    for (const char* name : {"lblWarning", "lblCopyright", "lblCompany"})
        findChild<QLabel*>(QString::fromLatin1(name))->setText(qtext(texts::caption_of(name)));
    m_version->setText(qtext(texts::caption_of("lblVersion")));
    m_version->adjustSize();
    m_version->move(m_version_right - m_version->width() + 1, m_version->y());
}

void FrmSplash::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        apply_texts();
    QWidget::changeEvent(event);
}

void FrmSplash::load()
{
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
    if (!keys::closes_splash(key_kind(*event))) {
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
    auto* splash = new FrmSplash;
    splash->show();
}

} // namespace brolvent

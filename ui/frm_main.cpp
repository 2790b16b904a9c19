// frmMain: the calculator window, its controls and its handlers.
#include "ui/frm_main.h"

#include "artwork.h"
#include "design/advert.h"
#include "design/controls.h"
#include "design/texts.h"
#include "design/timings.h"
#include "links/shell_open.h"
#include "model/calculator.h"
#include "model/range.h"
#include "model/tables.h"
#include "ui/accessible.h"
#include "ui/language_choice.h"
#include "ui/order_slip.h"
#include "ui/widgets.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSvgRenderer>
#include <QTimer>
#include <QValidator>

#include <string_view>

namespace brolvent {

namespace {

QColor to_qcolor(const Colour& colour)
{
    return {colour.red, colour.green, colour.blue};
}

// The texts of the control `name`; a name the texts table lacks is a fault of the program,
// so it stops at start with a message.
const texts::ControlText& main_text(std::string_view name)
{
    const texts::ControlText* text = texts::find_text(texts::main_texts, name);
    if (text == nullptr)
        qFatal("No text in the texts table for the control %s", qPrintable(qtext(name)));
    return *text;
}

// The control `name` as the calculator window's controls table describes it.
const layout::Control& main_control(std::string_view name)
{
    return table_control(layout::main_controls, name);
}

// Names the widget, puts it at its place in this window's layout table and gives it its look;
// its texts come with the others (FrmMain::apply_texts).
template <typename W> W* placed(W* widget, std::string_view name)
{
    return brolvent::placed(layout::main_places, layout::main_looks, widget, name);
}

// A text of the shared tables in the language in use.
QString translated(std::string_view source)
{
    return qtext(tr(source));
}

// What the control shows, in the language in use: its caption, or the text made for it
// (design/texts.h).
QString caption(std::string_view name)
{
    return qtext(texts::caption_of(name));
}

template <typename L = QLabel> L* make_label(QWidget* parent, std::string_view name)
{
    return placed(new L(parent), name);
}

void set_colours(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
}

Selector* make_selector(QWidget* parent, const LensType& type, char key)
{
    const QKeySequence shortcut(qtext(texts::key_name(key)), QKeySequence::PortableText);
    auto* label = placed(new Selector(caption(type.selector), shortcut, parent), type.selector);
    // A sunken single border, drawn in the frame's own shades so it stays
    // visible whatever the selector's colours.
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setLineWidth(1);
    label->setAutoFillBackground(true);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

void colour_selector(Selector* selector, const LensType& type, bool chosen)
{
    selector->set_chosen(chosen);
    if (chosen)
        set_colours(selector, to_qcolor(type.selected_label), to_qcolor(type.selected_text));
    else
        set_colours(selector, to_qcolor(colour_idle), Qt::black);
}

// Typed text is never "finished": the edit field then raises neither Enter nor
// focus-loss commits, so the list cannot turn a typed text that matches an item
// into a pick. Only the popup and the arrow keys pick.
class TypedTextStaysTyped : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& /*text*/, int& /*pos*/) const override { return Intermediate; }
};

QComboBox* make_list(QWidget* parent, std::string_view name)
{
    auto* list = placed(new List(parent), name);
    list->setEditable(true);
    // The lists take any typed text as it is: no completion rewriting it, no typed item added.
    list->setCompleter(nullptr);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setValidator(new TypedTextStaysTyped(list));
    list->hide();
    return list;
}

QLabel* make_result(QWidget* parent, std::string_view name)
{
    auto* label = make_label(parent, name);
    label->setAutoFillBackground(true);
    return label;
}

// Sets an accessible description; Qt announces a change. With `always`, an unchanged
// description is announced too, so every range press is heard.
void describe(QWidget* widget, const QString& description, bool always = false)
{
    if (widget->accessibleDescription() != description) {
        widget->setAccessibleDescription(description);
    } else if (always) {
        QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Result labels also carry their text in the accessible description, so a
// screen reader reads "Shift" and then the value.
void set_result(QLabel* label, const std::string& text, bool announce = false)
{
    const QString value = QString::fromStdString(text);
    label->setText(value);
    describe(label, value, announce);
}

QPushButton* make_button(QWidget* parent, std::string_view name)
{
    auto* button = placed(new QPushButton(parent), name);
    // Enter presses the focused button, as in any desktop dialog.
    button->setAutoDefault(true);
    return button;
}

// The menu's text of an action: its caption, and the key as the language names it where that
// differs from Qt's own name of the key ("Strg+C" in German), after the tab that sets it apart.
QString action_text(std::string_view caption, std::string_view key)
{
    const QString shown = qtext(texts::shown_key(key));
    const QString native
        = QKeySequence(qtext(key), QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return translated(caption) + (shown == native ? QString() : u'\t' + shown);
}

} // namespace

FrmMain::FrmMain(QWidget* parent)
    : QWidget(parent,
        // The fixed-size hint gives a thin, fixed border on Windows, where a fixed size alone
        // keeps the sizing border and its resize pointers; X11 ignores the hint.
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_calc(std::make_unique<Calculator>())
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The icon goes on this window alone: the splash shows none, and setting it
    // for the whole application at start held the splash back by about 10 ms
    // (the SVG icon engine loads, then X11 takes the icon drawn at four sizes).
    setWindowIcon(QIcon(QString::fromLatin1(artwork::icon)));
    // Before any control exists, so that none of them gets Qt's own interface first.
    install_accessible_interfaces();
    apply_look(this, layout::main_looks, "frmMain");
    setFixedSize(px(layout::main_width), px(layout::main_height));
    setAutoFillBackground(true);

    create_controls();
    set_tab_order();
    connect_handlers();
    apply_texts();
    load();
    centre_on_screen(this);
    // Sees key events before any control of this window does, until keys go live.
    QCoreApplication::instance()->installEventFilter(this);
}

FrmMain::~FrmMain() = default;

// The window takes no key until it has seen a fresh press, one that is not an auto-repeat.
// The key that brought it up (on the splash) may still be held: its auto-repeats and its
// release would reach the control that has the focus here, Exit at first, and press it.
// Waiting for that key's release instead would not do, since the release can go to another
// window or none, leaving this one deaf; whereas every keystroke a user makes from now on
// begins with a fresh press, so no key meant for this window is lost.
//
// X11 reports a repeat as a release and a press stamped with the same time, and Qt marks
// the pair as a repeat only when the press has already arrived as it reads the release;
// a pair split between two reads looks like a release and a fresh press. No hand lets go
// of a key and presses it again within one millisecond, so such a press is a repeat too.
bool FrmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
        m_last_release = {key->key(), key->timestamp()};
    } else if (!key->isAutoRepeat() && m_last_release != std::pair{key->key(), key->timestamp()}) {
        QCoreApplication::instance()->removeEventFilter(this);
        return false;
    }
    // Accepted, so that no shortcut or access key fires on it either.
    event->accept();
    return true;
}

void FrmMain::create_controls()
{
    // Creation order is stacking order: the calculator box lies beneath every
    // label, picture and shape; panels, lists, buttons and the frame come last
    // so they cover all of those.
    m_box_calc = placed(new Shape(holder("boxCalc")), "boxCalc");
    m_box_calc->hide();

    make_label(holder("Label1"), "Label1");

    const auto& types = lens_types();
    for (std::size_t k = 0; k < types.size(); ++k) {
        m_selectors[k] = make_selector(holder(types[k].selector), types[k], texts::selector_keys[k]);
        colour_selector(m_selectors[k], types[k], false);
    }

    placed(new Shape(holder("box1")), "box1");

    for (std::size_t k = 0; k < types.size(); ++k) {
        m_banners[k] = placed(new Picture(holder(types[k].banner)), types[k].banner);
        m_banners[k]->hide();
    }

    create_calculator();

    for (std::size_t k = 0; k < m_footer.size(); ++k) {
        const std::string name = "Label4(" + std::to_string(k) + ")";
        m_footer[k] = make_label(holder(name), name);
    }

    // The windowed controls, above every label, picture and shape.
    m_prompt = placed(new QFrame(holder("Picture1")), "Picture1");
    m_prompt->setAutoFillBackground(true);
    m_prompt->setFocusPolicy(Qt::StrongFocus);
    auto* prompt_text = make_label(holder("Label3"), "Label3");
    prompt_text->setWordWrap(true);

    m_right_sphere = make_list(holder("cboRSph"), "cboRSph");
    m_left_sphere = make_list(holder("cboLSph"), "cboLSph");
    m_add = make_list(holder("cboAdd"), "cboAdd");

    for (int i = 0; i < range_count; ++i) {
        const std::string name = "Command1(" + std::to_string(i) + ")";
        auto* button = make_button(holder(name), name);
        button->setEnabled(false);
        button->hide();
        m_ranges[static_cast<std::size_t>(i)] = button;
    }

    create_advert();
    create_results();

    m_clear = make_button(holder("cmdClear"), "cmdClear");
    m_exit = make_button(holder("cmdExit"), "cmdExit");
    check_controls();
    stack_controls();
    create_order_actions();
}

QWidget* FrmMain::holder(std::string_view name)
{
    const std::string_view container = main_control(name).container;
    if (container.empty())
        return this;
    // The advertisement panel holds its content in its client area, inside its border.
    QWidget* widget = child_control(container);
    return widget == m_ad_panel ? m_ad_client : widget;
}

void FrmMain::check_controls()
{
    // Every control the table describes is built, in the container the table gives it: one that
    // is not is a fault of the program, found at its start.
    for (const layout::Control& control : layout::main_controls) {
        if (holder(control.name) != child_control(control.name)->parentWidget())
            qFatal("The control %s is not in its container", qPrintable(qtext(control.name)));
    }
}

void FrmMain::create_order_actions()
{
    // Window-wide keys, and the menu a right-click or the menu key opens on any control that
    // has no menu of its own (the lists' text fields keep theirs).
    // The keys are the constants', whatever the language: only their shown names change.
    m_copy_order = new QAction(this);
    m_copy_order->setObjectName(QStringLiteral("actCopyOrder"));
    m_copy_order->setShortcut(QKeySequence(qtext(texts::copy_order_key), QKeySequence::PortableText));
    m_print_slip = new QAction(this);
    m_print_slip->setObjectName(QStringLiteral("actPrintSlip"));
    m_print_slip->setShortcut(QKeySequence(qtext(texts::print_slip_key), QKeySequence::PortableText));
    for (QAction* action : {m_copy_order, m_print_slip}) {
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        addAction(action);
    }
    create_language_menu();
    setContextMenuPolicy(Qt::ActionsContextMenu);
#ifndef Q_OS_WIN
    // Shift+F10 opens the menu as the menu key does. Windows makes the key a request for the
    // menu itself; X11 leaves it to the program.
    auto* menu_key = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    menu_key->setContext(Qt::WindowShortcut);
    connect(menu_key, &QShortcut::activated, this, &FrmMain::open_context_menu);
#endif

    // Beneath every control, a point in size, and blind to the mouse: it is there to be heard.
    m_order_status = new QLabel(this);
    m_order_status->setObjectName(QStringLiteral("lblOrderStatus"));
    m_order_status->setGeometry(0, 0, 1, 1);
    m_order_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_order_status->lower();
}

void FrmMain::create_language_menu()
{
    m_language_menu = new QMenu(this);
    m_language_menu->setObjectName(QStringLiteral("mnuLanguage"));
    auto* group = new QActionGroup(m_language_menu);
    group->setExclusive(true);
    for (const texts::LanguageInfo& language : texts::languages) {
        // Each language in its own name, whichever is in use, so that a user finds their own.
        auto* action = new QAction(qtext(language.own_name), group);
        action->setObjectName(QStringLiteral("actLanguage_") + qtext(language.code));
        action->setCheckable(true);
        m_language_menu->addAction(action);
        connect(action, &QAction::triggered, this, [code = language.language] { choose_language(code); });
    }
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    addAction(m_language_menu->menuAction());
}

void FrmMain::open_context_menu()
{
    // At the focused control, as the menu key opens it: a list's text field opens its own.
    QWidget* focus = focusWidget() != nullptr ? focusWidget() : this;
    const QPoint centre = focus->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, focus->mapToGlobal(centre));
    QCoreApplication::sendEvent(focus, &event);
}

void FrmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        apply_texts();
    QWidget::changeEvent(event);
}

void FrmMain::apply_texts()
{
    setWindowTitle(qtext(texts::window_title()));
    setAccessibleName(translated(main_text("frmMain").accessible));
    const auto& types = lens_types();
    for (const layout::Control& control : layout::main_controls) {
        QWidget* widget = child_control(control.name);
        if (layout::has_texts_row(control.kind)) {
            const texts::ControlText& text = main_text(control.name);
            if (!text.accessible.empty())
                widget->setAccessibleName(translated(text.accessible));
            if (!text.description.empty())
                widget->setAccessibleDescription(translated(text.description));
        }
        const std::size_t index = static_cast<std::size_t>(control.index);
        switch (control.kind) {
        case layout::Kind::title:
        case layout::Kind::label:
        case layout::Kind::caption:
        case layout::Kind::note:
        case layout::Kind::footer:
        case layout::Kind::heading:
        case layout::Kind::subheading:
            static_cast<QLabel*>(widget)->setText(caption(control.name));
            break;
        case layout::Kind::selector: {
            // The lens type's name stays as it is; its key is named in the tool tip only, with no
            // underlined letter in the caption.
            const char key = texts::selector_keys[index];
            static_cast<QLabel*>(widget)->setText(caption(control.name));
            widget->setAccessibleName(caption(control.name));
            widget->setToolTip(qtext(texts::selector_tip(types[index], key)));
            widget->setAccessibleDescription(qtext(texts::selector_description(key)));
            break;
        }
        case layout::Kind::banner:
            // The picture's words are the language's too.
            m_banners[index]->set_picture(load_artwork(
                artwork::banner_path(control.index, qtext(texts::info(texts::current_language()).code))));
            widget->setAccessibleName(qtext(texts::banner_name(types[index])));
            widget->setAccessibleDescription(qtext(texts::banner_description(types[index])));
            break;
        case layout::Kind::prompt:
            widget->setAccessibleDescription(qtext(texts::prompt_description()));
            break;
        case layout::Kind::list:
            // A screen reader in the text field hears the list's name.
            static_cast<QComboBox*>(widget)->lineEdit()->setAccessibleName(widget->accessibleName());
            break;
        case layout::Kind::range:
            // Its description is the results' or the range's (show_results).
            static_cast<QPushButton*>(widget)->setText(caption(control.name));
            widget->setAccessibleName(qtext(texts::range_name(control.index)));
            break;
        case layout::Kind::button: {
            // Its access key is the letter after "&" in the caption of the language in use, which
            // its tool tip names.
            const texts::ControlText& text = main_text(control.name);
            static_cast<QPushButton*>(widget)->setText(caption(control.name));
            const char key = texts::access_key(brolvent::tr(text.caption));
            widget->setToolTip(key != 0 ? qtext(texts::access_key_tip(text.accessible, key)) : QString());
            break;
        }
        case layout::Kind::results:
            static_cast<QGroupBox*>(widget)->setTitle(caption(control.name));
            break;
        default:
            break;
        }
    }
    for (QLabel* footer : m_footer)
        footer->setToolTip(qtext(texts::web_address()));
    m_ad_image->setToolTip(qtext(texts::software_page()));
    for (std::size_t k = 0; k < m_ad_pictures.size(); ++k)
        m_ad_pictures[k]->setAccessibleName(
            qtext(fill(brolvent::tr(texts::ad_picture_name), {{"number", std::to_string(k)}})));
    const QString tip = qtext(texts::order_keys_tip());
    for (QLabel* result : {m_shift, m_reading_r, m_reading_l})
        result->setToolTip(tip);

    m_copy_order->setText(action_text(texts::copy_order_caption, texts::copy_order_key));
    m_print_slip->setText(action_text(texts::print_slip_caption, texts::print_slip_key));
    m_language_menu->setTitle(translated(texts::language_caption));
    m_language_menu->setAccessibleName(m_language_menu->title());
    const QString in_use = qtext(texts::info(texts::current_language()).code);
    for (QAction* action : m_language_menu->actions())
        action->setChecked(action->objectName() == QStringLiteral("actLanguage_") + in_use);
    if (!m_order_status->accessibleName().isEmpty())
        m_order_status->setAccessibleName(translated(texts::order_copied));
    // The range buttons' descriptions: the pressed one's results in words, the others' purpose.
    show_results();
}

void FrmMain::stack_controls()
{
    // Raised bottom to top in the table's order, which is also their creation order: the
    // table is what the page stacks by too.
    for (const std::string_view name : layout::main_stacking)
        child_control(name)->raise();
}

QWidget* FrmMain::child_control(std::string_view name) const
{
    auto* control = findChild<QWidget*>(qtext(name));
    if (control == nullptr)
        qFatal("No control %s in the calculator window", qPrintable(qtext(name)));
    return control;
}

QSvgRenderer* FrmMain::load_artwork(const QString& path)
{
    // Each file once: a banner shown again after a change of language is the one loaded before.
    for (const auto& [loaded, renderer] : m_artwork) {
        if (loaded == path)
            return renderer.get();
    }
    m_artwork.emplace_back(path, std::make_unique<QSvgRenderer>(path));
    return m_artwork.back().second.get();
}

void FrmMain::create_calculator()
{
    for (const int k : {1, 2, 3, 0}) {
        const std::string name = "Label2(" + std::to_string(k) + ")";
        m_captions[static_cast<std::size_t>(k)] = make_label(holder(name), name);
    }
    for (QLabel* label : m_captions) {
        if (label != m_captions[2])
            label->hide();
    }
}

void FrmMain::create_results()
{
    m_results = placed(new QGroupBox(holder("frameResults")), "frameResults");
    m_results->setAutoFillBackground(true);
    m_results->hide();

    for (const std::string_view name : {"Label5(0)", "Label5(1)", "Label7(0)", "Label7(1)"})
        make_label<Heading>(holder(name), name);

    m_reading_r = make_result(holder("lblReadingR"), "lblReadingR");
    m_reading_l = make_result(holder("lblReadingL"), "lblReadingL");
    m_shift = make_result(holder("lblShift"), "lblShift");
}

void FrmMain::create_advert()
{
    m_ad_panel = placed(new LinkPanel(holder("picAD")), "picAD");
    m_ad_panel->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_ad_panel->setLineWidth(1);
    m_ad_panel->setAutoFillBackground(true);
    m_ad_panel->setBackgroundRole(QPalette::Base);
    m_ad_panel->setForegroundRole(QPalette::Text);

    // The panel's content is placed in its client area, inside the border.
    m_ad_client = new QWidget(m_ad_panel);
    m_ad_client->setGeometry(m_ad_panel->contentsRect());

    // The stored pictures lie beyond the window's right edge: never seen, they
    // only hold the pictures and their sizes.
    static_assert(ad_picture_count == artwork::ad_count);
    for (std::size_t k = 0; k < m_ad_pictures.size(); ++k) {
        const std::string name = "imgAD(" + std::to_string(k) + ")";
        m_ad_pictures[k] = placed(new Picture(holder(name)), name);
        m_ad_pictures[k]->set_picture(load_artwork(artwork::ad_path(static_cast<int>(k))));
    }

    m_ad_image = placed(new Picture(holder("Image1")), "Image1");
    m_ad_image->setCursor(Qt::PointingHandCursor);
    m_ad_image->setToolTip(qtext(texts::software_page()));
    show_advert();

    m_ad_timer = new QTimer(this);
    m_ad_timer->setObjectName(QStringLiteral("Timer1"));
    m_ad_timer->setInterval(timings::ad_interval_ms);
}

void FrmMain::set_tab_order()
{
    for (std::size_t i = 1; i < layout::main_tab_order.size(); ++i)
        setTabOrder(child_control(layout::main_tab_order[i - 1]), child_control(layout::main_tab_order[i]));
    child_control(layout::main_tab_order.front())->setFocus();
}

void FrmMain::connect_handlers()
{
    const auto& types = lens_types();
    // A click, the shortcut and an assistive tool's press all arrive as one signal.
    for (std::size_t k = 0; k < types.size(); ++k) {
        connect(m_selectors[k], &Selector::activated, this, [this, k] {
            m_calc->choose_lens_type(k);
            show_state();
        });
    }

    // A pick from a list raises editTextChanged with the item's text, then activated; typing
    // raises editTextChanged alone, and the arrow keys pick through activated.
    for (std::size_t k = 0; k < list_ids.size(); ++k) {
        const ListId id = list_ids[k];
        connect(lists()[k], &QComboBox::editTextChanged, this, [this, id](const QString& text) {
            m_calc->type(id, text.toStdString());
            show_state();
        });
        connect(lists()[k], &QComboBox::activated, this, [this, id](int index) {
            m_calc->pick(id, index);
            show_state();
        });
    }

    for (int i = 0; i < range_count; ++i)
        connect(m_ranges[static_cast<std::size_t>(i)], &QPushButton::clicked, this, [this, i] {
            m_calc->press_range(i);
            show_state();
        });

    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_calc->clear();
        show_state();
    });
    connect(m_exit, &QPushButton::clicked, this, &FrmMain::exit_program);
    connect(m_copy_order, &QAction::triggered, this, &FrmMain::copy_order);
    connect(m_print_slip, &QAction::triggered, this, &FrmMain::print_order);

    connect(m_ad_timer, &QTimer::timeout, this, &FrmMain::advert_tick);
    connect(Clicks::of(m_ad_image), &Clicks::clicked, this, &FrmMain::open_software_page);
    connect(m_ad_panel, &LinkPanel::activated, this, &FrmMain::open_software_page);
}

void FrmMain::load()
{
    show_state();
    m_ad_timer->start();
}

std::string_view FrmMain::lens_type() const
{
    return m_calc->lens_type() != nullptr ? m_calc->lens_type()->code : std::string_view{};
}

const std::vector<std::string>& FrmMain::shift_row() const
{
    return m_calc->shift_row();
}

void FrmMain::show_state()
{
    show_lens_type();
    show_lists();
    show_ranges();
    show_results();
    show_order();
}

void FrmMain::show_lens_type()
{
    const LensType* chosen = m_calc->lens_type();
    // Before the first choice the selectors keep the colours they were made with.
    if (chosen == m_shown_type)
        return;
    m_shown_type = chosen;
    if (chosen != nullptr) {
        // The calculator, once revealed, stays. Its controls show before the prompt hides, so
        // that a prompt with the focus hands it on to the right sphere list.
        for (const std::string_view name : layout::main_calculator_controls)
            child_control(name)->setVisible(true);
        m_prompt->hide();
    }
    const auto& types = lens_types();
    for (std::size_t k = 0; k < types.size(); ++k)
        colour_selector(m_selectors[k], types[k], &types[k] == chosen);
    if (chosen == nullptr)
        return;
    m_box_calc->set_fill(to_qcolor(chosen->box));
    for (std::size_t k = 0; k < types.size(); ++k)
        m_banners[k]->setVisible(&types[k] == chosen);
}

namespace {

// Refills a list without raising its events: a fill is not a pick or an edit.
void refill(QComboBox* box, const ListState& state)
{
    const QSignalBlocker quiet(box);
    box->clear();
    for (const std::string& item : state.items)
        box->addItem(QString::fromStdString(item));
    box->setCurrentIndex(state.current);
    const QString text = QString::fromStdString(state.text);
    if (box->currentText() != text)
        box->setEditText(text);
}

} // namespace

void FrmMain::show_lists()
{
    // Only a fill writes the lists: a list's text is never written back while the user types in it.
    if (m_calc->fills() == m_shown_fills)
        return;
    m_shown_fills = m_calc->fills();
    for (std::size_t k = 0; k < list_ids.size(); ++k)
        refill(lists()[k], m_calc->list(list_ids[k]));
}

void FrmMain::show_ranges()
{
    for (std::size_t i = 0; i < m_ranges.size(); ++i)
        m_ranges[i]->setEnabled(m_calc->ranges()[i].enabled);
}

void FrmMain::show_results()
{
    // Every press is announced, the same numbers again too, on the result labels and on
    // the pressed button: a screen reader speaks a change on the control that has the focus.
    const bool announce = m_calc->presses() != m_shown_presses;
    m_shown_presses = m_calc->presses();
    const Results& results = m_calc->results();
    set_result(m_shift, results.texts.shift, announce);
    set_result(m_reading_r, results.texts.reading_r, announce);
    set_result(m_reading_l, results.texts.reading_l, announce);
    for (int i = 0; i < range_count; ++i) {
        QPushButton* button = m_ranges[static_cast<std::size_t>(i)];
        if (i == results.pressed)
            describe(button, qtext(texts::result_summary(results.texts)), announce);
        else
            describe(button, translated(texts::range_description));
    }
}

void FrmMain::show_order()
{
    const bool ordered = m_calc->order().has_value();
    m_copy_order->setEnabled(ordered);
    m_print_slip->setEnabled(ordered);
    if (!ordered || m_calc->presses() != m_copied_press)
        m_order_status->setAccessibleName(QString());
}

void FrmMain::copy_order()
{
    const std::optional<Order> order = m_calc->order();
    if (!order)
        return;
    QGuiApplication::clipboard()->setMimeData(order_mime_data(*order));
    m_copied_press = m_calc->presses();
    // Each copy is heard, the same order again too.
    const QString copied = translated(texts::order_copied);
    if (m_order_status->accessibleName() != copied) {
        m_order_status->setAccessibleName(copied);
    } else {
        QAccessibleEvent event(m_order_status, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void FrmMain::print_order()
{
    const std::optional<Order> order = m_calc->order();
    if (!order)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(qtext(texts::shown_caption(brolvent::tr(texts::print_slip_caption))));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QDate today = QDate::currentDate();
    print_slip(order->slip(today.year(), today.month(), today.day()), printer);
}

void FrmMain::exit_program()
{
    close();
    QCoreApplication::exit(0);
}

void FrmMain::advert_tick()
{
    m_advert.tick();
    show_advert();
}

void FrmMain::show_advert()
{
    const AdPlace& place = m_advert.place();
    m_ad_image->set_picture(m_ad_pictures[static_cast<std::size_t>(place.picture)]->picture());
    // The picture sizes itself to its artwork, which is the size the table gives it.
    m_ad_image->move(place.left, place.top);
}

void FrmMain::open_software_page()
{
    // The outcome is not shown: a page that does not open leaves the calculator as it was.
    static_cast<void>(shell_open(texts::software_page(), 1));
}

} // namespace brolvent

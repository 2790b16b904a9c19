// The windows in each language: a typical use read by its accessible names, the order and the slip,
// the Language submenu that switches the open window at once and keeps what it holds, the choice
// kept in the settings for the next start, and a damaged stored choice that falls back to the
// system's language. The settings live in a folder of the test's own (Linux) or are cleared
// around each test (Windows, the test prefix's registry).
#include "cases.h"
#include "gui_fixture.h"

#include "design/catalogue.h"
#include "design/language.h"
#include "design/texts.h"
#include "model/calculator.h"
#include "model/order.h"
#include "ui/frm_main.h"
#include "ui/frm_splash.h"
#include "ui/language_choice.h"
#include "ui/order_slip.h"
#include "ui/widgets.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QSize>
#include <QStandardPaths>

#include <memory>
#include <optional>

using namespace brolvent;
using namespace brolvent::testing;
using brolvent::texts::Language;

Q_DECLARE_METATYPE(brolvent::texts::Language)
Q_DECLARE_METATYPE(brolvent::testing::LanguageCase)

namespace {

#ifndef Q_OS_WIN
// The home of the settings while the test runs: set before the application reads where it is.
QTemporaryDir* settings_home = nullptr;
#endif

Language language_named(const QString& code)
{
    const std::optional<Language> language = texts::language_of(code.toStdString());
    if (!language)
        qFatal("no language %s", qPrintable(code));
    return *language;
}

// The first typical use, whose texts languages.json gives in every language.
TypicalUse language_use()
{
    for (const TypicalUse& use : typical_uses()) {
        if (use.name == language_cases_use())
            return use;
    }
    qFatal("languages.json names no typical use of typical-use.json");
}

QAction* language_action(const QWidget* window, const QString& code)
{
    return child<QAction>(window, qPrintable(QStringLiteral("actLanguage_") + code));
}

// Forgets the stored choice and every file of the settings, as on a machine that never ran the
// program.
void forget_settings()
{
    {
        QSettings settings;
        settings.clear();
        settings.sync();
    }
#ifndef Q_OS_WIN
    QDir(settings_home->path()).removeRecursively();
    QDir().mkpath(settings_home->path());
#endif
}

// The files in the settings' home, or the values the registry holds for the program.
QStringList written_settings()
{
#ifdef Q_OS_WIN
    return QSettings().allKeys();
#else
    QStringList files;
    QDirIterator it(settings_home->path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
#endif
}

// Ctrl+C on the focused control; the clipboard's text and HTML.
std::pair<QString, QString> copy_with_keys()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr)
        return {};
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    if (copied == nullptr)
        return {};
    return {copied->text(), copied->html()};
}

// An order line's label and value: "Verre\u00a0: Tarnwick Office" is "Verre", "Tarnwick Office".
std::pair<QString, QString> label_and_value(const QString& line)
{
    const qsizetype colon = line.indexOf(QStringLiteral(": "));
    QString label = line.left(colon);
    while (label.endsWith(QChar(0x00a0)))
        label.chop(1);
    return {label, line.mid(colon + 2)};
}

// Runs `keys` on the context menu that the menu key, or Shift+F10, opens on the focused control,
// while it is open; the menu runs its own loop, which the key's sender leaves once it is gone.
void on_context_menu(bool shift_f10, const std::function<void()>& keys)
{
    QTimer::singleShot(0, qApp, keys);
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus != nullptr);
    if (shift_f10) {
        QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
        return;
    }
    // The menu key reaches a window as a context menu event: the display's platform makes it.
    QContextMenuEvent event(
        QContextMenuEvent::Keyboard, focus->rect().center(), focus->mapToGlobal(focus->rect().center()));
    QApplication::sendEvent(focus, &event);
}

// A key on the menu open at the moment: the submenu once it has opened.
void menu_key(Qt::Key key)
{
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu != nullptr);
    QTest::keyClick(menu, key);
}

} // namespace

class TestLanguageWindow : public QObject {
    Q_OBJECT
public:
    static void initMain()
    {
        use_offscreen_platform();
#ifndef Q_OS_WIN
        // Qt reads the settings' folder once, from XDG_CONFIG_HOME, at its first use.
        settings_home = new QTemporaryDir;
        if (!settings_home->isValid())
            qFatal("no temporary folder for the settings");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings_home->path()));
#endif
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void typical_use_in_each_language_data();
    void typical_use_in_each_language();
    void order_and_slip_in_the_language_data();
    void order_and_slip_in_the_language();
    void switching_keeps_what_the_calculator_holds();
    void switched_window_says_what_a_started_one_says_data();
    void switched_window_says_what_a_started_one_says();
    void access_keys_follow_the_language_data();
    void access_keys_follow_the_language();
    void menu_lists_every_language_in_its_own_name_data();
    void menu_lists_every_language_in_its_own_name();
    void submenu_is_reached_by_keys_data();
    void submenu_is_reached_by_keys();
    void splash_speaks_the_language_data();
    void splash_speaks_the_language();
    void choice_is_remembered_data();
    void choice_is_remembered();
    void nothing_is_written_without_a_pick();
    void damaged_choice_falls_back_data();
    void damaged_choice_falls_back();

private:
    // A calculator window opened in `language`, as the program opens it after the splash.
    FrmMain* open_window(Language language);
    QPointer<FrmMain> m_window;
    QPointer<FrmMain> m_other;
};

void TestLanguageWindow::initTestCase()
{
    name_application();
#ifndef Q_OS_WIN
    // Never the user's own settings.
    QVERIFY2(QSettings().fileName().startsWith(settings_home->path()), qPrintable(QSettings().fileName()));
#endif
}

void TestLanguageWindow::init()
{
    forget_settings();
    texts::use_language(Language::en);
}

void TestLanguageWindow::cleanup()
{
    delete m_window;
    delete m_other;
    texts::use_language(Language::en);
    forget_settings();
}

void TestLanguageWindow::cleanupTestCase()
{
#ifndef Q_OS_WIN
    delete settings_home;
    settings_home = nullptr;
#endif
}

FrmMain* TestLanguageWindow::open_window(Language language)
{
    texts::use_language(language);
    auto* window = new FrmMain;
    // The advertisement keeps its first picture (test_advert tests its turns).
    hold_timer(window);
    if (!shown_and_active(window))
        qWarning("the calculator window did not become active");
    return window;
}

void TestLanguageWindow::typical_use_in_each_language_data()
{
    QTest::addColumn<LanguageCase>("texts");
    for (const LanguageCase& language : language_cases())
        QTest::newRow(qPrintable(language.code)) << language;
}

// A program started in the language: the lists hold the same numbers, and the results are found
// and read by the names languages.json gives them.
void TestLanguageWindow::typical_use_in_each_language()
{
    QFETCH(LanguageCase, texts);
    const TypicalUse use = language_use();
    m_window = open_window(language_named(texts.code));

    choose_lens_type(m_window, use.lens_type == QLatin1String("T") ? "lblTOffice" : "lblHO");
    auto* add = child<QComboBox>(m_window, "cboAdd");
    QStringList items;
    for (int i = 0; i < add->count(); ++i)
        items << add->itemText(i);
    QCOMPARE(items, add_list(use.lens_type));
    for (const char* name : {"cboRSph", "cboLSph"}) {
        auto* sphere = child<QComboBox>(m_window, name);
        QCOMPARE(sphere->count(), 81);
        QCOMPARE(sphere->itemText(0), QStringLiteral("-10.00"));
        QCOMPARE(sphere->currentText(), QStringLiteral("0.00"));
    }
    use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    QCOMPARE(enabled_ranges(m_window), use.enabled);

    // Each result as a screen reader finds it, by its name: its value is its description.
    const QStringList results{"lblShift", "lblReadingR", "lblReadingL"};
    for (qsizetype i = 0; i < results.size(); ++i) {
        const QString name = texts.names.value(results[i]);
        QVERIFY2(!name.isEmpty(), qPrintable(results[i]));
        auto* result = named<QLabel>(m_window, QAccessible::StaticText, name);
        QVERIFY2(result != nullptr, qPrintable(QStringLiteral("no one label named '%1'").arg(name)));
        QCOMPARE(result->objectName(), results[i]);
        QCOMPARE(result->accessibleDescription(), use.results[i]);
        QCOMPARE(result->text(), use.results[i]);
    }
    const QString button_name = QStringLiteral("Command1(%1)").arg(use.range);
    auto* pressed = named<QPushButton>(m_window, QAccessible::Button, texts.names.value(button_name));
    QVERIFY2(pressed != nullptr, qPrintable(texts.names.value(button_name)));
    QCOMPARE(pressed->objectName(), button_name);
    QCOMPARE(pressed->accessibleDescription(), texts.descriptions.value(button_name));
    QCOMPARE(QApplication::focusWidget(), pressed);

    // The results' headings as they show.
    QCOMPARE(child<QGroupBox>(m_window, "frameResults")->title(), texts.captions.value("frameResults"));
    for (const char* name : {"Label5(0)", "Label5(1)", "Label7(0)", "Label7(1)"})
        QCOMPARE(child<QLabel>(m_window, name)->text(), texts.captions.value(QLatin1String(name)));
}

void TestLanguageWindow::order_and_slip_in_the_language_data()
{
    QTest::addColumn<LanguageCase>("texts");
    for (const LanguageCase& language : language_cases()) {
        if (!language.order.isEmpty())
            QTest::newRow(qPrintable(language.code)) << language;
    }
}

// The order a copy gives and the slip a print makes, in the language the window speaks: every
// line of languages.json, in the text, the HTML table and the printed page.
void TestLanguageWindow::order_and_slip_in_the_language()
{
    QFETCH(LanguageCase, texts);
    const TypicalUse use = language_use();
    m_window = open_window(language_named(texts.code));
    use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);

    const auto [text, html] = copy_with_keys();
    QCOMPARE(text, texts.order);
    const QStringList lines = texts.order.split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const auto [label, value] = label_and_value(line);
        const QString row = QStringLiteral("<th scope=\"row\" style=\"text-align:left\">%1</th><td>%2</td>")
                                .arg(label, value);
        QVERIFY2(html.contains(row), qPrintable(row + QStringLiteral("\n--- in:\n") + html));
    }

    // The slip as the window's print makes it: from the model, in the language in use.
    const std::optional<Order> order = typed_order(use);
    QVERIFY(order.has_value());
    const Slip slip = order->slip(2026, 12, 14);
    const QString slip_text = QString::fromStdString(slip.text());
    const QString slip_html = QString::fromStdString(slip.html());
    const QStringList slip_lines = slip_text.split(u'\n');
    for (const QString& line : lines) {
        QVERIFY2(slip_lines.contains(line), qPrintable(line + QStringLiteral("\n--- slip:\n") + slip_text));
        const auto [label, value] = label_and_value(line);
        const QString printed = line.left(line.size() - value.size() - 1); // "Verre\u00a0:"
        QVERIFY2(slip_html.contains(QStringLiteral(">%1</th><td>%2</td>").arg(printed, value)),
            qPrintable(line + QStringLiteral("\n--- slip:\n") + slip_html));
    }
    QVERIFY2(slip_text.startsWith(qtext(brolvent::tr("Lens order")) + u'\n'), qPrintable(slip_text));
    QVERIFY(qtext(brolvent::tr("Lens order")) != QStringLiteral("Lens order"));

#ifndef Q_OS_WIN
    // On paper, the language's letters (ä, é, œ) come out as they are.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("slip.pdf")));
    print_slip(slip, printer);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext is missing: install poppler-utils (make test-deps)");
    QProcess reader;
    reader.start(pdftotext, {QStringLiteral("-layout"), printer.outputFileName(), QStringLiteral("-")});
    QVERIFY(reader.waitForFinished(state_timeout_ms));
    QCOMPARE(reader.exitCode(), 0);
    // A no-break space prints as a space.
    const QString printed = QString::fromUtf8(reader.readAllStandardOutput()).replace(QChar(0x00a0), u' ');
    for (const QString& line : lines) {
        const auto [label, value] = label_and_value(line);
        const QRegularExpression printed_line(
            QStringLiteral("(^|\\n) *%1 ?: +%2 *(\\n|$)")
                .arg(QRegularExpression::escape(label), QRegularExpression::escape(value)));
        QVERIFY2(
            printed.contains(printed_line), qPrintable(line + QStringLiteral("\n--- printed:\n") + printed));
    }
#endif
}

// English to German to French and back, through the menu, with a use under way: the lists, the
// results, the range buttons and the order stay as they were; back in English every text is
// as it was, byte for byte.
void TestLanguageWindow::switching_keeps_what_the_calculator_holds()
{
    const TypicalUse use = language_use();
    m_window = open_window(Language::en);
    use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    // A typed text that is no number stays as typed.
    type_into(child<QComboBox>(m_window, "cboLSph"), QStringLiteral("1.5 D"));
    child(m_window, "cboLSph")->setFocus();
    const QString english_order = copy_with_keys().first;
    QCOMPARE(english_order, use.order);
    const QStringList state = calculator_state(m_window);
    const QStringList english = window_texts(m_window);

    for (const char* code : {"de", "fr", "en"}) {
        language_action(m_window, QLatin1String(code))->trigger();
        QCOMPARE(texts::info(texts::current_language()).code, std::string_view(code));
        QCOMPARE(calculator_state(m_window), state);
        QCOMPARE(focused_name(), QStringLiteral("cboLSph"));
        if (QLatin1String(code) != QLatin1String("en"))
            QVERIFY2(window_texts(m_window) != english, code);
    }
    QCOMPARE(window_texts(m_window), english);
    QCOMPARE(copy_with_keys().first.toUtf8(), english_order.toUtf8());
}

void TestLanguageWindow::switched_window_says_what_a_started_one_says_data()
{
    QTest::addColumn<Language>("language");
    for (const texts::LanguageInfo& language : texts::languages) {
        if (language.language != Language::en)
            QTest::newRow(std::string(language.code).c_str()) << language.language;
    }
}

// A window switched to a language says every text as one started in it does after the same use
// and copy: no text is left in the language it was built in.
void TestLanguageWindow::switched_window_says_what_a_started_one_says()
{
    QFETCH(Language, language);
    const TypicalUse use = language_use();
    const auto use_and_copy = [&use](const QWidget* window) {
        use_calculator(window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
        static_cast<void>(copy_with_keys());
    };

    // The banner shown, as drawn: its picture's words are the language's too.
    const auto banner = [&use](const QWidget* window) {
        return child(window, use.lens_type == QLatin1String("T") ? "imgt" : "imgho")->grab().toImage();
    };

    m_window = open_window(Language::en);
    use_and_copy(m_window);
    const QImage english_banner = banner(m_window);
    language_action(m_window, qtext(texts::info(language).code))->trigger();
    const QStringList switched = window_texts(m_window);
    const QImage switched_banner = banner(m_window);
    delete m_window;

    m_other = open_window(language);
    use_and_copy(m_other);
    QCOMPARE(switched, window_texts(m_other));
    QVERIFY(switched_banner != english_banner);
    QCOMPARE(switched_banner, banner(m_other));
    // The announcement of the copy, too, is the language's.
    QCOMPARE(child(m_other, "lblOrderStatus")->accessibleName(), qtext(brolvent::tr(texts::order_copied)));
    QVERIFY(qtext(brolvent::tr(texts::order_copied)) != qtext(texts::order_copied));
}

void TestLanguageWindow::access_keys_follow_the_language_data()
{
    switched_window_says_what_a_started_one_says_data();
}

// Clear's access key is the letter its caption marks in the language now in use, which its tool
// tip names; the English key no longer clears where the language marks another letter.
void TestLanguageWindow::access_keys_follow_the_language()
{
    QFETCH(Language, language);
    const TypicalUse use = language_use();
    m_window = open_window(Language::en);
    use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    language_action(m_window, qtext(texts::info(language).code))->trigger();

    auto* clear = child<QPushButton>(m_window, "cmdClear");
    const QString caption = clear->text();
    const qsizetype amp = caption.indexOf(u'&');
    QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable(caption));
    const QChar letter = caption.at(amp + 1).toUpper();
    QVERIFY2(clear->toolTip().endsWith(QStringLiteral("(Alt+%1)").arg(letter)), qPrintable(clear->toolTip()));
    if (letter != u'C') {
        QTest::keyClick(m_window, Qt::Key_C, Qt::AltModifier);
        QCoreApplication::processEvents();
        QCOMPARE(result_texts(m_window), use.results);
    }
    QTest::keyClick(m_window, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
    // An access key presses the button as a short animated click.
    QTRY_COMPARE_WITH_TIMEOUT(result_texts(m_window), (QStringList{"", "", ""}), state_timeout_ms);
}

void TestLanguageWindow::menu_lists_every_language_in_its_own_name_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    for (const texts::LanguageInfo& language : texts::languages) {
        texts::use_language(language.language);
        QTest::newRow(std::string(language.code).c_str())
            << language.language << qtext(brolvent::tr(texts::language_caption));
    }
    texts::use_language(Language::en);
}

void TestLanguageWindow::menu_lists_every_language_in_its_own_name()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    m_window = open_window(language);

    auto* menu = child<QMenu>(m_window, "mnuLanguage");
    QCOMPARE(menu->title(), title);
    QCOMPARE(menu->accessibleName(), title);
    QVERIFY(m_window->actions().contains(menu->menuAction()));
    QStringList names;
    QStringList checked;
    for (const QAction* action : menu->actions()) {
        names << action->text();
        QVERIFY(action->isCheckable());
        QVERIFY(action->actionGroup() != nullptr && action->actionGroup()->isExclusive());
        if (action->isChecked())
            checked << action->text();
    }
    QCOMPARE(names, (QStringList{"English", "Deutsch", "Fran\u00e7ais", "Espa\u00f1ol", "Italiano"}));
    QCOMPARE(checked, QStringList{qtext(texts::info(language).own_name)});
}

void TestLanguageWindow::submenu_is_reached_by_keys_data()
{
    QTest::addColumn<int>("downs"); // from the submenu's first item, English
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("ordered"); // a use done first, so that the order's items are enabled
    QTest::addColumn<bool>("shift_f10"); // else the menu key
    QTest::newRow("Deutsch, with an order") << 1 << "de" << true << false;
    QTest::newRow("Italiano, before any order") << 4 << "it" << false << false;
#ifndef Q_OS_WIN
    // Windows makes Shift+F10 a request for the menu itself, which no offscreen window gets.
    QTest::newRow("Français, by Shift+F10") << 2 << "fr" << true << true;
#endif
}

// The menu key or Shift+F10 opens the window's menu; Up reaches the Language item past the order's actions,
// Right opens the submenu, Down and Enter pick: the window speaks the language at once.
void TestLanguageWindow::submenu_is_reached_by_keys()
{
    QFETCH(int, downs);
    QFETCH(QString, code);
    QFETCH(bool, ordered);
    QFETCH(bool, shift_f10);
    m_window = open_window(Language::en);
    const TypicalUse use = language_use();
    if (ordered)
        use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    const QString title = m_window->windowTitle();

    QStringList seen;
    on_context_menu(shift_f10, [&seen, downs] {
        menu_key(Qt::Key_Up);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr && menu->activeAction() != nullptr);
        seen << menu->activeAction()->text();
        menu_key(Qt::Key_Right);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != menu, state_timeout_ms);
        auto* submenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(submenu != nullptr && submenu->activeAction() != nullptr);
        seen << submenu->activeAction()->text();
        for (int i = 0; i < downs; ++i)
            menu_key(Qt::Key_Down);
        seen << submenu->activeAction()->text();
        menu_key(Qt::Key_Return);
    });
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, state_timeout_ms);

    const Language picked = language_named(code);
    QCOMPARE(seen,
        (QStringList{
            QStringLiteral("Language"), QStringLiteral("English"), qtext(texts::info(picked).own_name)}));
    QCOMPARE(texts::current_language(), picked);
    QVERIFY(m_window->windowTitle() != title);
    QCOMPARE(m_window->windowTitle(), qtext(texts::window_title()));
    QVERIFY(language_action(m_window, code)->isChecked());
}

void TestLanguageWindow::splash_speaks_the_language_data()
{
    typical_use_in_each_language_data();
}

// The splash opened in a language, and one switched to it while open, say the same, their logos'
// line under the name too; the version ends where the English one does.
void TestLanguageWindow::splash_speaks_the_language()
{
    QFETCH(LanguageCase, texts);
    const Language language = language_named(texts.code);
    const auto open_splash = [] {
        auto* splash = new FrmSplash;
        hold_timer(splash);
        return std::unique_ptr<FrmSplash>(splash);
    };
    const auto version_right
        = [](const QWidget* splash) { return child(splash, "lblVersion")->geometry().right(); };

    // The logo as drawn. The process's first drawing of a picture's text can differ from every
    // later one (its glyphs are set up then): the second drawing is compared.
    const auto logo = [](const QWidget* splash) {
        QWidget* picture = child(splash, "imgLogo");
        static_cast<void>(picture->grab());
        return picture->grab().toImage();
    };

    texts::use_language(Language::en);
    const auto switched = open_splash();
    const int english_right = version_right(switched.get());
    const QImage english_logo = logo(switched.get());
    switch_language(language);
    const auto started = open_splash();

    QCOMPARE(window_texts(switched.get()), window_texts(started.get()));
    QCOMPARE(logo(switched.get()), logo(started.get()));
    QCOMPARE(logo(started.get()) == english_logo, language == Language::en);
    QCOMPARE(child<QLabel>(started.get(), "lblWarning")->text(), texts.captions.value("lblWarning"));
    QCOMPARE(version_right(switched.get()), english_right);
    QCOMPARE(version_right(started.get()), english_right);
    QCOMPARE(child<QLabel>(started.get(), "lblVersion")->text(), qtext(texts::version_text()));
    QVERIFY(child<QLabel>(started.get(), "lblVersion")->text().contains(QStringLiteral("2.0")));
}

void TestLanguageWindow::choice_is_remembered_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("system");
    QTest::newRow("Deutsch on an English system") << "de" << QStringList{"en-US"};
    QTest::newRow("Français on a German system") << "fr" << QStringList{"de-DE", "de"};
    QTest::newRow("Italiano") << "it" << QStringList{"en-GB"};
    // A user who picks English keeps it on a system in another language.
    QTest::newRow("English on a Spanish system") << "en" << QStringList{"es-ES"};
}

// A pick from the menu is stored; the next start, whatever the system's language, opens in it.
void TestLanguageWindow::choice_is_remembered()
{
    QFETCH(QString, code);
    QFETCH(QStringList, system);
    m_window = open_window(Language::en);
    language_action(m_window, code)->trigger();
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), code);
    QVERIFY(!written_settings().isEmpty());
    delete m_window;

    // A new start: the language of the program as it begins, then what main() puts in use.
    texts::use_language(Language::en);
    const Language picked = language_named(code);
    QCOMPARE(stored_language(), std::optional<Language>(picked));
    m_other = open_window(start_language(system));
    QCOMPARE(texts::current_language(), picked);
    QVERIFY(language_action(m_other, code)->isChecked());
    QCOMPARE(m_other->windowTitle(), qtext(texts::window_title()));
    for (const LanguageCase& language : language_cases()) {
        if (language.code == code)
            QCOMPARE(
                child<QGroupBox>(m_other, "frameResults")->title(), language.captions.value("frameResults"));
    }
}

// Using the program, in the system's language, writes nothing: no file, no registry value.
void TestLanguageWindow::nothing_is_written_without_a_pick()
{
    QCOMPARE(written_settings(), QStringList());
    m_window = open_window(start_language({QStringLiteral("de-DE")}));
    QCOMPARE(texts::current_language(), Language::de);
    const TypicalUse use = language_use();
    use_calculator(m_window, use.lens_type, use.add, use.right_sphere, use.left_sphere, use.range);
    static_cast<void>(copy_with_keys());
    // A switch that is no pick (the start's) stores nothing either.
    switch_language(Language::fr);
    QTest::mouseClick(child<QPushButton>(m_window, "cmdExit"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), state_timeout_ms);
    QCOMPARE(written_settings(), QStringList());
    QCOMPARE(stored_language(), std::nullopt);
}

void TestLanguageWindow::damaged_choice_falls_back_data()
{
    QTest::addColumn<QVariant>("stored"); // written through the settings; invalid: `raw` instead
    QTest::addColumn<QByteArray>("raw"); // the settings file's bytes (Linux)
    QTest::addColumn<QString>("expected"); // with the system's {"pt-BR", "fr-CA", "de"}

    const QVariant none;
    QTest::newRow("unknown code") << QVariant(QStringLiteral("xx")) << QByteArray() << "fr";
    QTest::newRow("empty") << QVariant(QString()) << QByteArray() << "fr";
    QTest::newRow("a code and garbage after a NUL")
        << QVariant(QString::fromUtf8("de\0garbage", 10)) << QByteArray() << "fr";
    QTest::newRow("a very long string")
        << QVariant(QStringLiteral("de-") + QString(100000, u'x')) << QByteArray() << "fr";
    QTest::newRow("a very long word") << QVariant(QString(100000, u'd')) << QByteArray() << "fr";
    QTest::newRow("a number") << QVariant(42) << QByteArray() << "fr";
    QTest::newRow("a list") << QVariant(QStringList{"de", "it"}) << QByteArray() << "fr";
    QTest::newRow("a size") << QVariant(QSize(2, 3)) << QByteArray() << "fr";
    QTest::newRow("bytes") << QVariant(QByteArray("de")) << QByteArray() << "fr";
    // A tag written by hand is read as the program reads the system's.
    QTest::newRow("a regional tag, accepted") << QVariant(QStringLiteral("de-AT")) << QByteArray() << "de";
#ifndef Q_OS_WIN
    QTest::newRow("file: as the program writes it") << none << QByteArray("[General]\nlanguage=it\n") << "it";
    QTest::newRow("file: value cut short") << none << QByteArray("[General]\nlanguage=d") << "fr";
    QTest::newRow("file: key cut short") << none << QByteArray("[General]\nlangu") << "fr";
    QTest::newRow("file: open quote") << none << QByteArray("[General]\nlanguage=\"de\n") << "fr";
    QTest::newRow("file: damaged variant")
        << none << QByteArray("[General]\nlanguage=@Variant(\\0\\0\\0\\x7f\\0)\n") << "fr";
    QTest::newRow("file: binary garbage")
        << none << QByteArray("\xff\xfe\x00\x01[Gen\x00ral]\nlan\xc3guage=\xff", 25) << "fr";
#endif
}

// A stored value the program did not write, or that was damaged, is no choice: the system's
// language is used, and the window opens with its texts.
void TestLanguageWindow::damaged_choice_falls_back()
{
    QFETCH(QVariant, stored);
    QFETCH(QByteArray, raw);
    QFETCH(QString, expected);

    if (stored.isValid()) {
        QSettings settings;
        settings.setValue(QStringLiteral("language"), stored);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    } else {
#ifndef Q_OS_WIN
        QFile file(QSettings().fileName());
        QVERIFY(QDir().mkpath(QFileInfo(file).path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(raw), raw.size());
        file.close();
#endif
    }

    const Language language
        = start_language({QStringLiteral("pt-BR"), QStringLiteral("fr-CA"), QStringLiteral("de")});
    QCOMPARE(language, language_named(expected));
    m_window = open_window(language);
    QCOMPARE(m_window->windowTitle(), qtext(texts::window_title()));
    QVERIFY(!child<QLabel>(m_window, "Label3")->text().isEmpty());
    QVERIFY(language_action(m_window, expected)->isChecked());
}

QTEST_MAIN(TestLanguageWindow)
#include "test_language_window.moc"

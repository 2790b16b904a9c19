// The advertisement panel: the rotation rule, the panel as the window shows it, and a click on it.
#include "gui_fixture.h"

#include "design/advert.h"
#include "model/tables.h"
#include "ui/frm_main.h"
#include "ui/widgets.h"

#include <QFrame>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <memory>

using namespace brolvent;
using namespace brolvent::testing;

class TestAdvert : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup() { delete m_window; }

    void next_picture_data();
    void next_picture();
    void centring_data();
    void centring();
    void shows_the_logo_until_the_first_tick();
    void ticks_rotate_and_centre_the_pictures();
    void click_opens_the_software_page();
    void clicks_open_one_page_each_data();
    void clicks_open_one_page_each();

private:
    void tick();
    Picture* stored(int k) const;
    QPointer<FrmMain> m_window;
    // How the window had set its advertisement timer, which init holds.
    TimerSetting m_timer_set;
};

void TestAdvert::init()
{
    m_window = new FrmMain;
    // Held before any event is handled: the pictures change only on the tests' own ticks,
    // however slow the machine.
    m_timer_set = hold_timer(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window, state_timeout_ms));
}

void TestAdvert::next_picture_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<int>("next");

    QTest::newRow("empty tag, the logo on show") << QByteArray() << 1;
    QTest::newRow("after 1") << QByteArray("1") << 2;
    QTest::newRow("after 2 the turn restarts") << QByteArray("2") << 0;
    QTest::newRow("after 0") << QByteArray("0") << 1;
    QTest::newRow("picture 3 is never taken") << QByteArray("3") << 0;
    QTest::newRow("half rounds to even") << QByteArray("0.5") << 1;
    QTest::newRow("foreign negative tag") << QByteArray("-7") << 0;
    QTest::newRow("foreign huge tag") << QByteArray(400, '9') << 0;
}

void TestAdvert::next_picture()
{
    QFETCH(QByteArray, tag);
    QFETCH(int, next);
    QCOMPARE(next_ad_picture(tag.toStdString()), next);
}

void TestAdvert::centring_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPointF>("at");

    // In the panel's outer size, 172 x 140.
    QTest::newRow("picture 0") << QSize(136, 124) << QPointF(18, 8);
    QTest::newRow("picture 1, half a pixel down") << QSize(160, 103) << QPointF(6, 18.5);
    QTest::newRow("the logo") << QSize(160, 114) << QPointF(6, 13);
    QTest::newRow("larger than the panel") << QSize(300, 161) << QPointF(-64, -10.5);
}

void TestAdvert::centring()
{
    QFETCH(QSize, picture);
    QFETCH(QPointF, at);
    const AdPosition position = centre_in_panel(172, 140, picture.width(), picture.height());
    QCOMPARE(position.left, float(at.x()));
    QCOMPARE(position.top, float(at.y()));
}

Picture* TestAdvert::stored(int k) const
{
    return child<Picture>(m_window, qPrintable(QStringLiteral("imgAD(%1)").arg(k)));
}

// One tick of the panel's own timer, without waiting its five seconds.
void TestAdvert::tick()
{
    auto* image = child<Picture>(m_window, "Image1");
    const QSvgRenderer* before = image->picture();
    run_out(child<QTimer>(m_window, "Timer1"));
    if (QTest::currentTestFailed())
        return;
    // No picture follows itself.
    QVERIFY(image->picture() != before);
}

void TestAdvert::shows_the_logo_until_the_first_tick()
{
    // The panel's own clock, as the window set it: every 5 s from the start.
    QVERIFY(m_timer_set.active);
    QVERIFY(!m_timer_set.single_shot);
    QCOMPARE(m_timer_set.interval_ms, 5000);

    auto* image = child<Picture>(m_window, "Image1");
    QCOMPARE(image->picture(), stored(3)->picture());
    QCOMPARE(image->size(), QSize(160, 114));
    QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
    // Beyond the window's right edge: stored, never seen.
    for (int k = 0; k < 4; ++k)
        QVERIFY(stored(k)->x() >= m_window->width());
}

void TestAdvert::ticks_rotate_and_centre_the_pictures()
{
    auto* image = child<Picture>(m_window, "Image1");
    auto* panel = child<QFrame>(m_window, "picAD");
    QCOMPARE(panel->size(), QSize(172, 140));

    struct Expected {
        int picture;
        QPoint at; // in the panel's client area
        QSize size;
    };
    const Expected expected[] = {
        {1, {6, 19}, {160, 103}},
        {2, {18, 8}, {136, 124}},
        {0, {18, 8}, {136, 124}},
        {1, {6, 19}, {160, 103}},
    };
    for (const Expected& step : expected) {
        tick();
        QCOMPARE(image->picture(), stored(step.picture)->picture());
        QCOMPARE(image->pos(), step.at);
        QCOMPARE(image->size(), step.size);
        // The panel's client area clips what it shows.
        QVERIFY(image->parentWidget()->geometry() == panel->contentsRect());
    }
}

void TestAdvert::click_opens_the_software_page()
{
    PageOpener opener;
    auto* image = child(m_window, "Image1");
    QTest::mouseClick(image, Qt::LeftButton, {}, image->rect().center());

    QTRY_COMPARE_WITH_TIMEOUT(
        opener.opened(), QList<QByteArray>{"https://www.quillmark.example/software"}, state_timeout_ms);
    // The window goes on as it was.
    QVERIFY(m_window->isVisible());
}

void TestAdvert::clicks_open_one_page_each_data()
{
    // Gestures at the picture, through the window as the platform reports them: Qt turns a
    // second press soon after a click into a double-click.
    QTest::addColumn<QStringList>("gestures"); // "click" or "double"
    QTest::addColumn<int>("pages");

    QTest::newRow("single click") << QStringList{"click"} << 1;
    QTest::newRow("double click") << QStringList{"double"} << 1;
    QTest::newRow("two separate clicks") << QStringList{"click", "click"} << 2;
    QTest::newRow("double click, then a click") << QStringList{"double", "click"} << 2;
}

void TestAdvert::clicks_open_one_page_each()
{
    QFETCH(QStringList, gestures);
    QFETCH(int, pages);

    PageOpener opener;
    auto* image = child(m_window, "Image1");
    QSignalSpy clicks(Clicks::of(image), &Clicks::clicked);
    const QPoint at = image->mapTo(m_window.data(), image->rect().center());
    for (const QString& gesture : gestures) {
        if (gesture == "double")
            QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, at);
    }
    // The click count is exact at once; the opener's log fills as its starts finish.
    QCOMPARE(clicks.count(), pages);
    QTRY_COMPARE_WITH_TIMEOUT(opener.opened(),
        QList<QByteArray>(pages, "https://www.quillmark.example/software"), state_timeout_ms);
}

QTEST_MAIN(TestAdvert)
#include "test_advert.moc"

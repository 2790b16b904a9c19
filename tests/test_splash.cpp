// Start-up: the splash and every way out of it, to the calculator window.
#include "gui_fixture.h"

#include "ui/frm_splash.h"

#include <QLabel>
#include <QPointer>

using namespace brolvent;
using namespace brolvent::testing;

namespace {

QList<QWidget*> windows_named(const QString& name)
{
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == name && widget->isVisible())
            found << widget;
    }
    return found;
}

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
public:
    static void initMain() { use_offscreen_platform(); }

private Q_SLOTS:
    void init();
    void cleanup();

    void shows_version_and_company_centred();
    void gives_way_after_three_seconds();
    void clicks_data();
    void clicks();
    void keys_data();
    void keys();
    void only_one_way_out_runs();

private:
    QPointer<QWidget> m_splash;
};

void TestSplash::init()
{
    Main();
    const QList<QWidget*> splashes = windows_named(QStringLiteral("frmSplash"));
    QCOMPARE(splashes.size(), 1);
    m_splash = splashes.first();
    QVERIFY(QTest::qWaitForWindowExposed(m_splash));
    QVERIFY(QTest::qWaitForWindowActive(m_splash));
    QVERIFY(windows_named(QStringLiteral("frmMain")).isEmpty());
}

void TestSplash::cleanup()
{
    // Deleting one window may take others it owns with it.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows << widget;
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

void TestSplash::shows_version_and_company_centred()
{
    QCOMPARE(m_splash->size(), QSize(500, 280));
    QCOMPARE(child<QLabel>(m_splash, "lblVersion")->text(), QStringLiteral("Version 2.0 Build  20 Mar 2017"));
    QCOMPARE(child<QLabel>(m_splash, "lblCompany")->text(), QStringLiteral("Quillmark Optical Ltd"));
    QCOMPARE(child<QLabel>(m_splash, "lblWarning")->text(), QStringLiteral("Click to start"));
    QVERIFY(m_splash->windowFlags() & Qt::FramelessWindowHint);
    const QRect screen = m_splash->screen()->availableGeometry();
    QVERIFY(qAbs(m_splash->geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(qAbs(m_splash->geometry().center().y() - screen.center().y()) <= 1);
    // The version text stays inside the frame.
    const QWidget* frame = child(m_splash, "Frame1");
    const QRect version = child(m_splash, "lblVersion")->geometry();
    QVERIFY2(frame->rect().contains(version),
        qPrintable(QStringLiteral("lblVersion at %1,%2 %3x%4 leaves the frame's %5x%6")
                       .arg(version.x())
                       .arg(version.y())
                       .arg(version.width())
                       .arg(version.height())
                       .arg(frame->width())
                       .arg(frame->height())));
}

void TestSplash::gives_way_after_three_seconds()
{
    QTest::qWait(2500);
    QVERIFY(windows_named(QStringLiteral("frmMain")).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(windows_named(QStringLiteral("frmMain")).size(), 1, 2000);
    QTRY_VERIFY(m_splash.isNull());
}

void TestSplash::clicks_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at"); // in the target; (-1, -1) for its centre
    QTest::addColumn<bool>("dismisses");

    QTest::newRow("frame") << "Frame1" << QPoint(4, 4) << true;
    QTest::newRow("Click to start") << "lblWarning" << QPoint(-1, -1) << true;
    QTest::newRow("company") << "lblCompany" << QPoint(-1, -1) << true;
    QTest::newRow("logo") << "imgLogo" << QPoint(-1, -1) << true;
    QTest::newRow("version does nothing") << "lblVersion" << QPoint(-1, -1) << false;
    QTest::newRow("notice does nothing") << "lblCopyright" << QPoint(-1, -1) << false;
    QTest::newRow("margin does nothing") << "frmSplash" << QPoint(3, 3) << false;
}

void TestSplash::clicks()
{
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, dismisses);

    QWidget* widget = target == "frmSplash" ? m_splash.data() : child(m_splash, qPrintable(target));
    QTest::mouseClick(widget, Qt::LeftButton, {}, at == QPoint(-1, -1) ? widget->rect().center() : at);
    QCoreApplication::processEvents();
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), dismisses ? 1 : 0);
    if (dismisses)
        QTRY_VERIFY(m_splash.isNull());
    else
        QVERIFY(m_splash->isVisible());
}

void TestSplash::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dismisses");

    QTest::newRow("Space") << int(Qt::Key_Space) << " " << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r" << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b" << true;
    QTest::newRow("a letter") << int(Qt::Key_A) << "a" << true;
    QTest::newRow("arrow") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << "" << false;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << "" << false;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << "" << false;
}

void TestSplash::keys()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(bool, dismisses);

    // A key event as the platform delivers it, with the text the key produces.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(m_splash, &press);
    QApplication::sendEvent(m_splash, &release);
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), dismisses ? 1 : 0);
    QCOMPARE(m_splash.isNull() || !m_splash->isVisible(), dismisses);
}

void TestSplash::only_one_way_out_runs()
{
    // A key, then a click before the splash is gone, then the timer's moment passes.
    QTest::keyClick(m_splash, Qt::Key_Space);
    if (!m_splash.isNull())
        QTest::mouseClick(child(m_splash, "lblWarning"), Qt::LeftButton);
    QTest::qWait(3500);
    QCOMPARE(windows_named(QStringLiteral("frmMain")).size(), 1);
    QVERIFY(m_splash.isNull());
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"

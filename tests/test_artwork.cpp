// Every compiled-in picture loads as a valid SVG with its exact pixel size.
#include "artwork.h"
#include "offscreen.h"

#include <QFile>
#include <QSvgRenderer>
#include <QTest>

class TestArtwork : public QObject {
    Q_OBJECT

public:
    static void initMain() { brolvent::testing::use_offscreen_platform(); }

private Q_SLOTS:
    void loads_at_its_size_data();
    void loads_at_its_size();
};

void TestArtwork::loads_at_its_size_data()
{
    using namespace brolvent::artwork;
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    QTest::newRow("icon") << QString::fromLatin1(icon) << QSize(256, 256);
    QTest::newRow("splash logo") << QString::fromLatin1(logo) << QSize(422, 212);
    QTest::newRow("banner, first type") << QString::fromLatin1(banner_t) << QSize(571, 92);
    QTest::newRow("banner, second type") << QString::fromLatin1(banner_h) << QSize(555, 93);
    QTest::newRow("ad 0, practice software") << ad_path(0) << QSize(136, 124);
    QTest::newRow("ad 1, thickness software") << ad_path(1) << QSize(160, 103);
    QTest::newRow("ad 2, ordering service") << ad_path(2) << QSize(136, 124);
    QTest::newRow("ad 3, program logo") << ad_path(3) << QSize(160, 114);
}

void TestArtwork::loads_at_its_size()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    // Missing here means the resources were not linked in or not registered.
    QVERIFY2(QFile::exists(path), qPrintable(path));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
    // A view box of another size would scale the drawing when it is shown at its pixel size.
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), QSizeF(size)));
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"

// Every compiled-in picture loads as a valid SVG with its exact pixel size, and each language's
// banners are the English pictures with the catalogue's lines in place of the English ones, each
// line within its picture.
#include "artwork.h"
#include "design/catalogue.h"
#include "design/language.h"
#include "design/texts.h"
#include "model/tables.h"
#include "offscreen.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>

using brolvent::texts::Language;

namespace {

// One <text> line of a picture: where it starts, what it says, and its bold part.
struct Line {
    double x = 0;
    QString text;
    QString bold;
};

struct Picture {
    double width = 0;
    double font_size = 0;
    QList<Line> lines;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The banner's width, its lines' font size (one for all, on their group) and its lines.
Picture read_picture(const QByteArray& svg)
{
    Picture picture;
    QXmlStreamReader reader(svg);
    bool in_line = false;
    int bold_depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == QLatin1String("svg"))
                picture.width = attributes.value(QLatin1String("width")).toDouble();
            if (attributes.hasAttribute(QLatin1String("font-size")))
                picture.font_size = attributes.value(QLatin1String("font-size")).toDouble();
            if (reader.name() == QLatin1String("text")) {
                picture.lines << Line{attributes.value(QLatin1String("x")).toDouble(), {}, {}};
                in_line = true;
            }
            if (reader.name() == QLatin1String("tspan")
                && attributes.value(QLatin1String("font-weight")) == QLatin1String("bold"))
                ++bold_depth;
        } else if (reader.isEndElement() && reader.name() == QLatin1String("tspan") && bold_depth > 0) {
            --bold_depth;
        } else if (reader.isEndElement() && reader.name() == QLatin1String("text")) {
            in_line = false;
        } else if (reader.isCharacters() && in_line) {
            picture.lines.back().text += reader.text();
            if (bold_depth > 0)
                picture.lines.back().bold += reader.text();
        }
    }
    if (reader.hasError())
        qWarning("%s", qPrintable(reader.errorString()));
    return picture;
}

// The picture with its lines' words taken out: what must be the same in every language.
QByteArray without_words(QByteArray svg)
{
    static const QRegularExpression line(
        QStringLiteral("(<text\\b[^>]*>).*?</text>"), QRegularExpression::DotMatchesEverythingOption);
    return QString::fromUtf8(svg).replace(line, QStringLiteral("\\1</text>")).toUtf8();
}

QFont arial(double pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(pixels));
    font.setBold(bold);
    return font;
}

} // namespace

Q_DECLARE_METATYPE(brolvent::texts::Language)

class TestArtwork : public QObject {
    Q_OBJECT

public:
    static void initMain() { brolvent::testing::use_offscreen_platform(); }

private Q_SLOTS:
    void loads_at_its_size_data();
    void loads_at_its_size();
    void banner_in_each_language_data();
    void banner_in_each_language();
    void banner_of_an_unknown_language_is_english_data();
    void banner_of_an_unknown_language_is_english();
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

void TestArtwork::banner_in_each_language_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("banner");
    QTest::addColumn<QString>("path");
    for (const brolvent::texts::LanguageInfo& language : brolvent::texts::languages) {
        const QString code = QString::fromLatin1(language.code.data(), language.code.size());
        for (const auto& [index, english] :
            {std::pair{0, brolvent::artwork::banner_t}, {1, brolvent::artwork::banner_h}}) {
            // English keeps the original pictures; each other language has its copies.
            QString path = QString::fromLatin1(english);
            if (language.language != Language::en)
                path.replace(QLatin1String(".svg"), QLatin1Char('.') + code + QLatin1String(".svg"));
            QTest::addRow("%s %s", qPrintable(code), english) << language.language << index << path;
        }
    }
}

void TestArtwork::banner_in_each_language()
{
    using namespace brolvent;
    QFETCH(Language, language);
    QFETCH(int, banner);
    QFETCH(QString, path);

    const std::string_view code = texts::info(language).code;
    QCOMPARE(artwork::banner_path(banner, QString::fromLatin1(code.data(), code.size())), path);
    const QByteArray english = contents(artwork::banner_path(banner, QStringLiteral("en")));
    const QByteArray localised = contents(path);
    QVERIFY2(!localised.isEmpty(), qPrintable(path));
    QVERIFY(QSvgRenderer(localised).isValid());

    // The same shapes, places and fonts: only the words of the lines differ.
    QCOMPARE(without_words(localised), without_words(english));

    // Each line is the catalogue's, with the lens type's millimetres in bold.
    texts::use_language(language);
    const LensType& type = lens_types()[static_cast<std::size_t>(banner)];
    const std::array<std::string, 4> millimetres = {"", std::to_string(type.min_fitting_height_mm) + " mm",
        std::to_string(type.min_frame_depth_mm) + " mm", ""};
    const Picture picture = read_picture(localised);
    QCOMPARE(picture.lines.size(), qsizetype(texts::banner_lines.size()));
    QVERIFY(picture.width > 0 && picture.font_size > 0);
    for (std::size_t i = 0; i < texts::banner_lines.size(); ++i) {
        const Line& line = picture.lines[qsizetype(i)];
        const std::string expected = fill(brolvent::tr(texts::banner_lines[i]), {{"mm", millimetres[i]}});
        QCOMPARE(line.text, QString::fromStdString(expected));
        QCOMPARE(line.bold, QString::fromStdString(millimetres[i]));

        // Within the picture as Qt draws it: from its x to a right margin as wide.
        QString regular = line.text;
        regular.remove(line.bold);
        const double width = QFontMetricsF(arial(picture.font_size, false)).horizontalAdvance(regular)
            + QFontMetricsF(arial(picture.font_size, true)).horizontalAdvance(line.bold);
        QVERIFY2(width <= picture.width - 2 * line.x,
            qPrintable(QStringLiteral("line %1, %2 px of %3 px: %4")
                           .arg(i + 1)
                           .arg(width)
                           .arg(picture.width - 2 * line.x)
                           .arg(line.text)));
    }
    texts::use_language(Language::en);
}

void TestArtwork::banner_of_an_unknown_language_is_english_data()
{
    QTest::addColumn<int>("banner");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("path");
    using namespace brolvent::artwork;
    QTest::newRow("English") << 0 << "en" << QString::fromLatin1(banner_t);
    QTest::newRow("a language without copies") << 1 << "pt" << QString::fromLatin1(banner_h);
    QTest::newRow("no language") << 0 << "" << QString::fromLatin1(banner_t);
    QTest::newRow("a path for a code") << 1 << "../de" << QString::fromLatin1(banner_h);
    QTest::newRow("upper case") << 0 << "DE" << QString::fromLatin1(banner_t);
    QTest::newRow("no such lens type") << 2 << "de" << QString();
    QTest::newRow("before the first lens type") << -1 << "de" << QString();
}

// A stored or asked-for language the build has no banners for shows the English ones.
void TestArtwork::banner_of_an_unknown_language_is_english()
{
    QFETCH(int, banner);
    QFETCH(QString, code);
    QFETCH(QString, path);

    QCOMPARE(brolvent::artwork::banner_path(banner, code), path);
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"

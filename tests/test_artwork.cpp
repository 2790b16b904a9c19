// Every compiled-in picture loads as a valid SVG with its exact pixel size, and each language's
// banners and splash logo are the English pictures with the catalogue's lines in place of the
// English ones, each line within its picture, the names kept.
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

#include <algorithm>

using brolvent::texts::Language;

namespace {

// One <text> line of a picture: where it stands, its font, what it says, and its bold part.
struct Line {
    double x = 0;
    bool centred = false;
    double font_size = 0;
    bool bold_line = false;
    bool italic = false;
    QString text;
    QString bold;
};

struct Picture {
    double width = 0;
    QList<Line> lines;
};

// What a line of a picture must say in the language in use: a catalogue text, which must fit, or a
// name, kept as it is.
struct Expected {
    QString text;
    QString bold;
    bool catalogue = true;
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture's width and its lines, each with the font its groups give it.
Picture read_picture(const QByteArray& svg)
{
    Picture picture;
    QXmlStreamReader reader(svg);
    bool in_line = false;
    int bold_depth = 0;
    // The font attributes in force, one level an element.
    QList<QHash<QString, QString>> styles{{}};
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            QHash<QString, QString> style = styles.back();
            for (const char* name : {"font-size", "font-weight", "font-style", "text-anchor"}) {
                if (attributes.hasAttribute(QLatin1String(name)))
                    style[QLatin1String(name)] = attributes.value(QLatin1String(name)).toString();
            }
            styles << style;
            if (reader.name() == QLatin1String("svg"))
                picture.width = attributes.value(QLatin1String("width")).toDouble();
            if (reader.name() == QLatin1String("text")) {
                picture.lines << Line{attributes.value(QLatin1String("x")).toDouble(),
                    style.value(QStringLiteral("text-anchor")) == QLatin1String("middle"),
                    style.value(QStringLiteral("font-size")).toDouble(),
                    style.value(QStringLiteral("font-weight")) == QLatin1String("bold"),
                    style.value(QStringLiteral("font-style")) == QLatin1String("italic"), {}, {}};
                in_line = true;
            }
            if (reader.name() == QLatin1String("tspan")
                && attributes.value(QLatin1String("font-weight")) == QLatin1String("bold"))
                ++bold_depth;
        } else if (reader.isEndElement()) {
            styles.removeLast();
            if (reader.name() == QLatin1String("tspan") && bold_depth > 0)
                --bold_depth;
            if (reader.name() == QLatin1String("text"))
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

QFont arial(double pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(qRound(pixels));
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QString text_of(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The language's copy of the picture (banner_t, banner_h or logo).
QString path_of(const QString& picture, const QString& code)
{
    using namespace brolvent::artwork;
    return picture == QLatin1String("logo") ? logo_path(code)
                                            : banner_path(picture == QLatin1String("banner_t") ? 0 : 1, code);
}

// The lines the picture must say in the language in use.
QList<Expected> expected_lines(const QString& picture)
{
    using namespace brolvent;
    if (picture == QLatin1String("logo")) {
        return {{QStringLiteral("BROLVENT"), {}, false},
            {text_of(brolvent::tr(texts::logo_tagline)), {}, true}, {QStringLiteral("Quillmark"), {}, false},
            {QStringLiteral("O P T I C A L"), {}, false}};
    }
    const LensType& type = lens_types()[picture == QLatin1String("banner_t") ? 0 : 1];
    const std::array<std::string, 4> millimetres = {"", std::to_string(type.min_fitting_height_mm) + " mm",
        std::to_string(type.min_frame_depth_mm) + " mm", ""};
    static_assert(millimetres.size() == texts::banner_lines.size());
    QList<Expected> lines;
    for (std::size_t i = 0; i < texts::banner_lines.size(); ++i) {
        lines << Expected{text_of(fill(brolvent::tr(texts::banner_lines[i]), {{"mm", millimetres[i]}})),
            text_of(millimetres[i]), true};
    }
    return lines;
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
    void picture_in_each_language_data();
    void picture_in_each_language();
    void banner_of_an_unknown_language_is_english_data();
    void banner_of_an_unknown_language_is_english();
    void logo_of_an_unknown_language_is_english_data();
    void logo_of_an_unknown_language_is_english();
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

void TestArtwork::picture_in_each_language_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("path");
    for (const brolvent::texts::LanguageInfo& language : brolvent::texts::languages) {
        const QString code = QString::fromLatin1(language.code.data(), language.code.size());
        for (const char* picture : {"banner_t", "banner_h", "logo"}) {
            // English keeps the original pictures; each other language has its copies.
            QString path = QStringLiteral(":/brolvent/%1.svg").arg(QLatin1String(picture));
            if (language.language != Language::en)
                path.replace(QLatin1String(".svg"), QLatin1Char('.') + code + QLatin1String(".svg"));
            QTest::addRow("%s %s", qPrintable(code), picture) << language.language << picture << path;
        }
    }
}

void TestArtwork::picture_in_each_language()
{
    using namespace brolvent;
    QFETCH(Language, language);
    QFETCH(QString, picture);
    QFETCH(QString, path);

    QCOMPARE(path_of(picture, text_of(texts::info(language).code)), path);
    const QByteArray english = contents(path_of(picture, QStringLiteral("en")));
    const QByteArray localised = contents(path);
    QVERIFY2(!localised.isEmpty(), qPrintable(path));
    QVERIFY(QSvgRenderer(localised).isValid());

    // The same shapes, places and fonts: only the words of the lines differ.
    QCOMPARE(without_words(localised), without_words(english));

    // Each line is the catalogue's, a banner's with the lens type's millimetres in bold, or a name.
    texts::use_language(language);
    const QList<Expected> expected = expected_lines(picture);
    const Picture read = read_picture(localised);
    QCOMPARE(read.lines.size(), expected.size());
    QVERIFY(read.width > 0);
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Line& line = read.lines[i];
        QCOMPARE(line.text, expected[i].text);
        QCOMPARE(line.bold, expected[i].bold);
        if (!expected[i].catalogue)
            continue;

        // Within the picture as Qt draws it: from its x to a right margin as wide, or centred on
        // its x with a margin of the font size on either side.
        QVERIFY(line.font_size > 0);
        QString regular = line.text;
        regular.remove(line.bold);
        const double width
            = QFontMetricsF(arial(line.font_size, line.bold_line, line.italic)).horizontalAdvance(regular)
            + QFontMetricsF(arial(line.font_size, true, line.italic)).horizontalAdvance(line.bold);
        const double room = line.centred ? 2 * std::min(line.x, read.width - line.x) - 2 * line.font_size
                                         : read.width - 2 * line.x;
        QVERIFY2(width <= room,
            qPrintable(QStringLiteral("line %1, %2 px of %3 px: %4")
                           .arg(i + 1)
                           .arg(width)
                           .arg(room)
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

void TestArtwork::logo_of_an_unknown_language_is_english_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << "en";
    QTest::newRow("a language without copies") << "pt";
    QTest::newRow("no language") << "";
    QTest::newRow("a path for a code") << "../de";
    QTest::newRow("upper case") << "DE";
}

// A language the build has no logo for shows the English one; German has its own.
void TestArtwork::logo_of_an_unknown_language_is_english()
{
    QFETCH(QString, code);

    QCOMPARE(brolvent::artwork::logo_path(code), QString::fromLatin1(brolvent::artwork::logo));
    QVERIFY(
        brolvent::artwork::logo_path(QStringLiteral("de")) != QString::fromLatin1(brolvent::artwork::logo));
}

QTEST_MAIN(TestArtwork)
#include "test_artwork.moc"

// Which language a tag names, and which one a user's list of preferred languages picks: the rule
// the desktop applies to the system's languages and a stored choice, and the page to the browser's.
#include "design/language.h"

#include <QtTest>

#include <optional>
#include <string>
#include <vector>

using namespace brolvent::texts;

// Q_DECLARE_METATYPE lets QTest columns and QFETCH carry std::optional<Language> and Language
// values; addColumn and QFETCH need these types registered.
Q_DECLARE_METATYPE(std::optional<brolvent::texts::Language>)
Q_DECLARE_METATYPE(brolvent::texts::Language)

class TestLanguageTags : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void language_of_a_tag_data();
    void language_of_a_tag();
    void preferred_language_data();
    void preferred_language();
};

// Each row pairs a raw tag with the language language_of must return; none marks a tag that names
// no language the program speaks.
void TestLanguageTags::language_of_a_tag_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<std::optional<Language>>("language");

    const std::optional<Language> none;
    QTest::newRow("a bare code") << QByteArray("de") << std::optional(Language::de);
    QTest::newRow("with a region") << QByteArray("de-AT") << std::optional(Language::de);
    // A POSIX locale's region after '_' and codeset after '.' are expected to be ignored, as a '-'
    // region is.
    QTest::newRow("a POSIX locale") << QByteArray("de_AT.UTF-8") << std::optional(Language::de);
    QTest::newRow("a POSIX locale with a modifier")
        << QByteArray("fr_BE@euro") << std::optional(Language::fr);
    QTest::newRow("upper case") << QByteArray("IT") << std::optional(Language::it);
    QTest::newRow("a numeric region") << QByteArray("es-419") << std::optional(Language::es);
    QTest::newRow("English, any region") << QByteArray("en-GB") << std::optional(Language::en);
    QTest::newRow("a script and a region") << QByteArray("fr-Latn-CA") << std::optional(Language::fr);
    QTest::newRow("a language not spoken") << QByteArray("pt-BR") << none;
    QTest::newRow("Japanese") << QByteArray("ja") << none;
    // "deu" names German in three letters, yet the expected none shows a three-letter code is not
    // accepted.
    QTest::newRow("a three-letter code") << QByteArray("deu") << none;
    QTest::newRow("the C locale") << QByteArray("C") << none;
    QTest::newRow("POSIX") << QByteArray("POSIX") << none;
    QTest::newRow("empty") << QByteArray() << none;
    QTest::newRow("a region alone") << QByteArray("-AT") << none;
    QTest::newRow("a private tag") << QByteArray("x-de") << none;
    QTest::newRow("digits") << QByteArray("42") << none;
    // The length 10 keeps the NUL and the bytes after it inside the tag, so the row checks that
    // the NUL makes the tag unreadable rather than ending it at "de".
    QTest::newRow("a code and a NUL") << QByteArray("de\0garbage", 10) << none;
    QTest::newRow("letters beyond ASCII") << QByteArray("d\xc3\xa9") << none;
    // A 100000-letter run of 'd' must give none, so a long word that starts like "de" is not taken
    // as a code.
    QTest::newRow("a very long word") << QByteArray(100000, 'd') << none;
}

void TestLanguageTags::language_of_a_tag()
{
    QFETCH(QByteArray, tag);
    QFETCH(std::optional<Language>, language);
    // The string_view is built from constData and size, so embedded NULs count and no terminator
    // is needed; a QByteArray's size is never negative, so the cast keeps its value.
    QCOMPARE(language_of(std::string_view(tag.constData(), static_cast<std::size_t>(tag.size()))), language);
}

// Each row lists tags in order of preference: the first tag language_of accepts wins, and English
// is the result when none is accepted.
void TestLanguageTags::preferred_language_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<Language>("language");

    QTest::newRow("the first one spoken") << QStringList{"pt-BR", "fr-CA", "de"} << Language::fr;
    QTest::newRow("none spoken: English") << QStringList{"ja"} << Language::en;
    QTest::newRow("a POSIX locale") << QStringList{"de_AT.UTF-8"} << Language::de;
    // en-US is accepted first, so the later German tag never decides.
    QTest::newRow("English first wins over a later one") << QStringList{"en-US", "de-DE"} << Language::en;
    QTest::newRow("none at all: English") << QStringList{} << Language::en;
    QTest::newRow("the C locale: English") << QStringList{"C"} << Language::en;
    // Empty and unreadable entries are skipped rather than ending the search, so "it-IT" in third
    // place still picks Italian.
    QTest::newRow("garbage before a tag") << QStringList{"", "??", "it-IT"} << Language::it;
    QTest::newRow("Spanish of Latin America") << QStringList{"es-419", "en"} << Language::es;
}

void TestLanguageTags::preferred_language()
{
    QFETCH(QStringList, tags);
    QFETCH(Language, language);
    // preferred_language takes std::strings; toStdString converts each QString to UTF-8.
    std::vector<std::string> list;
    for (const QString& tag : tags)
        list.push_back(tag.toStdString());
    // The qualified name is needed because this member function is also named preferred_language,
    // and unqualified lookup would find the member.
    QCOMPARE(brolvent::texts::preferred_language(list), language);
}

// QTEST_APPLESS_MAIN runs the tests without an application object, since these checks use no
// widgets or event loop.
QTEST_APPLESS_MAIN(TestLanguageTags)
#include "test_language_tags.moc"

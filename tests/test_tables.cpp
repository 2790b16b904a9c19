// The lens tables: lens-type settings, colours, range captions and every shift row.
#include "model/tables.h"

#include <QtTest>

using namespace brolvent;

// Checks the lens tables against literal values: the two lens types' captions, widget names,
// colours and ADD and sphere limits, the six range captions, and the shift table's rows. Qt Test
// runs each private slot. Each slot ending in "_data" fills a table whose rows its namesake slot
// then runs once each, reading code, key and the expected row with QFETCH. The shift table is
// looked up by a lens-type code and an integer key. Pairs that are listed must give their row as
// exact text. Any other pair must give an empty result.
class TestTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lens_types_carry_their_settings();
    void colours_are_set();
    void range_captions_in_order();
    void rows_are_stored_as_written_data();
    void rows_are_stored_as_written();
    void unlisted_pairs_have_no_row_data();
    void unlisted_pairs_have_no_row();
};

void TestTables::lens_types_carry_their_settings()
{
    // In selector order, as every view takes them.
    const LensType* t = &lens_types()[0];
    const LensType* h = &lens_types()[1];
    QCOMPARE(t->code, std::string_view("T"));
    QCOMPARE(h->code, std::string_view("H"));
    QCOMPARE(t->caption, std::string("Tarnwick Office"));
    QCOMPARE(t->selector, std::string("lblTOffice"));
    QCOMPARE(t->banner, std::string("imgt"));
    // The exact float comparisons hold because 0.75, 2.25, 0.5 and 2.5 are exactly representable
    // in binary floating point.
    QCOMPARE(t->first_add, 0.75F);
    QCOMPARE(t->last_add, 2.25F);
    QCOMPARE(h->caption, std::string("Halvex Office"));
    QCOMPARE(h->selector, std::string("lblHO"));
    QCOMPARE(h->banner, std::string("imgho"));
    QCOMPARE(h->first_add, 0.5F);
    QCOMPARE(h->last_add, 2.5F);
    for (const LensType* type : {t, h}) {
        QCOMPARE(type->first_sphere, -10.0F);
        QCOMPARE(type->last_sphere, 10.0F);
        QVERIFY(type->selected_text == (Colour{255, 255, 255}));
    }
    QVERIFY(t->selected_label == colour_t_label);
    QVERIFY(t->box == colour_t_box);
    QVERIFY(h->selected_label == colour_h_label);
    QVERIFY(h->box == colour_h_box);
}

void TestTables::colours_are_set()
{
    QVERIFY(colour_idle == (Colour{224, 224, 224}));
    QVERIFY(colour_t_label == (Colour{0, 0, 255}));
    QVERIFY(colour_h_label == (Colour{0, 192, 0}));
    QVERIFY(colour_t_box == (Colour{145, 194, 255}));
    QVERIFY(colour_h_box == (Colour{145, 255, 194}));
}

void TestTables::range_captions_in_order()
{
    // The array's size is range_count, so if it were below six the six initializers would not
    // compile.
    const std::array<std::string_view, range_count> expected
        = {"Infinity", "4.00 m", "2.00 m", "1.35 m", "1.00 m", "0.80 m"};
    QVERIFY(range_captions == expected);
}

void TestTables::rows_are_stored_as_written_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("row");

    const auto add = [](const char* code, int key, const char* row) {
        // Each row is named "code key", for example "H 175", so that a failing row is reported by
        // that pair.
        QTest::addRow("%s %d", code, key) << QByteArray(code) << key << QByteArray(row);
    };
    // The rows are compared as text, so "2.00" and "2" differ. Each row holds six comma-separated
    // entries, one per range caption. For H, the key steps by 25, and key 50 starts with 0.5.
    add("H", 50, "0.5,0,0,0,0,0");
    add("H", 75, "0.75,0.5,0,0,0,0");
    add("H", 100, "1,0.75,0.5,0,0,0");
    add("H", 125, "1.25,1,0.75,0.5,0,0");
    add("H", 150, "1.5,1.25,1,0.75,0.5,0");
    add("H", 175, "1.75,1.5,1.25,1,0.75,0.5");
    add("H", 200, "2,1.75,1.5,1.25,1,0.75");
    add("H", 225, "2.25,2.00,1.75,1.5,1.25,1");
    add("H", 250, "2.50,2.25,2,1.75,1.5,1.25");
    add("H", 275, "0.00,2.50,2.25,2,1.75,1.5");
    add("H", 300, "0.00,0.00,2.50,2.25,2,1.75");
    add("H", 325, "0.00,0.00,0.00,0.00,2.25,2");
    add("H", 350, "0.00,0.00,0.00,0.00,0.00,2.25");
    add("T", 75, "0.75,0,0,0,0,0");
    add("T", 100, "0,0.75,0,0,0,0");
    add("T", 125, "1.25,0,0.75,0,0,0");
    add("T", 150, "0,1.25,0,0.75,0,0");
    add("T", 175, "1.75,0,1.25,,0.75,0");
    add("T", 200, "0,1.75,0,1.25,0,0.75");
    add("T", 225, "2.25,0,1.75,0,1.25,0");
    add("T", 250, "0,2.25,0,1.75,0,1.25");
    add("T", 275, "0,0,2.25,0,1.75,0");
}

void TestTables::rows_are_stored_as_written()
{
    QFETCH(QByteArray, code);
    QFETCH(int, key);
    QFETCH(QByteArray, row);
    // The result is copied into a std::string and compared byte for byte with the expected row.
    QCOMPARE(QByteArray::fromStdString(std::string(shift_table(code.toStdString(), key))), row);
}

void TestTables::unlisted_pairs_have_no_row_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("key");

    // These cover keys past the last row, a key between rows (60), zero, and codes that are empty,
    // lower-case, unknown or two letters long.
    QTest::newRow("H 375") << QByteArray("H") << 375;
    QTest::newRow("T 375") << QByteArray("T") << 375;
    QTest::newRow("T 50") << QByteArray("T") << 50;
    QTest::newRow("T 300") << QByteArray("T") << 300;
    QTest::newRow("T 325") << QByteArray("T") << 325;
    QTest::newRow("T 350") << QByteArray("T") << 350;
    QTest::newRow("H 60, between rows") << QByteArray("H") << 60;
    QTest::newRow("H 0") << QByteArray("H") << 0;
    QTest::newRow("no lens type chosen") << QByteArray("") << 175;
    QTest::newRow("lower-case code") << QByteArray("h") << 175;
    QTest::newRow("unknown code") << QByteArray("X") << 100;
    QTest::newRow("code longer than one letter") << QByteArray("HT") << 100;
}

void TestTables::unlisted_pairs_have_no_row()
{
    QFETCH(QByteArray, code);
    QFETCH(int, key);
    // An empty result is the only way an unlisted pair shows, so empty() is the whole check.
    QVERIFY(shift_table(code.toStdString(), key).empty());
}

QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"

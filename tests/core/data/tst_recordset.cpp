/*
 * Checks RecordSet, the value holding a query's field names and rows. The tests cover walking the
 * rows in order, reading fields in each kind by a name in any case, and reading the first row from
 * the set itself. They also cover the AppError messages for unknown fields and empty sets, how
 * stored values read as booleans, and that copies and moves keep their rows. Every set is built by
 * hand from a field list and rows of QVariant, with no database.
 */
#include "core/base/AppError.h"
#include "core/data/RecordSet.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace smpos;

// The rows of a query as a value: walked with a range-for, read by field name
// row by row, or from the first row for the one-row queries.
class TestRecordSet : public QObject
{
    Q_OBJECT

private:
    // The field names are in mixed case, so lookups in other cases are tested; G3 holds a null
    // price and 0 for stopped.
    static RecordSet goods()
    {
        return RecordSet(
            {u"GoodsId"_s, u"price"_s, u"qty"_s, u"stopped"_s},
            {{u"G1"_s, 2.5, 4, false}, {u"G2"_s, 3.75, 1, true}, {u"G3"_s, QVariant(), 0, 0}});
    }

    // Runs read and returns the message of the AppError it throws, or a marker text, so a missing
    // throw shows up as a mismatch in the comparison.
    static QString message(const std::function<void()> &read)
    {
        try {
            read();
        } catch (const AppError &e) {
            return e.message();
        }
        return u"(nothing raised)"_s;
    }

private slots:
    void defaultSetIsEmpty()
    {
        const RecordSet none;
        QVERIFY(none.isEmpty());
        QCOMPARE(none.count(), 0);
        QVERIFY(none.fields().isEmpty());
        // An unknown name gives −1 from fieldIndex instead of a throw.
        QCOMPARE(none.fieldIndex(u"goodsid"_s), -1);
        QVERIFY(none.begin() == none.end());
        int walked = 0;
        for (const auto &row : none) {
            Q_UNUSED(row);
            ++walked;
        }
        QCOMPARE(walked, 0);
    }

    void rangeForWalksTheRowsInOrder()
    {
        const RecordSet rows = goods();
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.count(), 3);
        QStringList seen;
        QList<int> places;
        for (const auto &row : rows) {
            seen << row.text(u"goodsid"_s);
            // Row indexes count from 0, in the order the rows were given.
            places << row.index();
        }
        QCOMPARE(seen, (QStringList{u"G1"_s, u"G2"_s, u"G3"_s}));
        QCOMPARE(places, (QList<int>{0, 1, 2}));
    }

    void rowsReadEachKind()
    {
        const RecordSet rows = goods();
        const RecordSet::Row second = rows.row(1);
        QCOMPARE(second.index(), 1);
        QCOMPARE(second.value(u"qty"_s), QVariant(1));
        QCOMPARE(second.text(u"goodsid"_s), u"G2"_s);
        QCOMPARE(second.number(u"price"_s), 3.75);
        QCOMPARE(second.integer(u"qty"_s), 1);
        QCOMPARE(second.boolean(u"stopped"_s), true);
        // A row's at takes a column position, and the set's at takes a row, then a column.
        QCOMPARE(second.at(0), QVariant(u"G2"_s));
        QCOMPARE(rows.at(1, 0), QVariant(u"G2"_s));
        // A null reads as nothing of its kind.
        QVERIFY(rows.row(2).value(u"price"_s).isNull());
        // A null reads as 0.0 through number and as an empty QString through text.
        QCOMPARE(rows.row(2).number(u"price"_s), 0.0);
        QCOMPARE(rows.row(2).text(u"price"_s), QString());
    }

    void fieldNamesIgnoreCase()
    {
        const RecordSet rows = goods();
        // The field was declared as "GoodsId", and every spelling of it finds column 0.
        QCOMPARE(rows.fieldIndex(u"goodsid"_s), 0);
        QCOMPARE(rows.fieldIndex(u"GOODSID"_s), 0);
        QCOMPARE(rows.fieldIndex(u"Price"_s), 1);
        QCOMPARE(rows.fieldIndex(u"STOPPED"_s), 3);
        QCOMPARE(rows.fieldIndex(u"cost"_s), -1);
        QCOMPARE(rows.row(0).text(u"GOODSID"_s), u"G1"_s);
        QCOMPARE(rows.text(u"gOoDsId"_s), u"G1"_s);
    }

    void unknownFieldRaises()
    {
        const RecordSet rows = goods();
        // The value read is thrown away; only the message of the throw is compared.
        QCOMPARE(message([&rows] { rows.row(1).value(u"cost"_s); }),
                 u"查询结果中没有字段“cost”！"_s);
        QCOMPARE(message([&rows] { rows.text(u"cost"_s); }), u"查询结果中没有字段“cost”！"_s);
    }

    void setReadsItsFirstRow()
    {
        const RecordSet rows = goods();
        // Reads from the set itself take the first row, G1.
        QCOMPARE(rows.value(u"goodsid"_s), QVariant(u"G1"_s));
        QCOMPARE(rows.text(u"goodsid"_s), u"G1"_s);
        QCOMPARE(rows.number(u"price"_s), 2.5);
        QCOMPARE(rows.integer(u"qty"_s), 4);
        QCOMPARE(rows.boolean(u"stopped"_s), false);
    }

    void readingAFieldOfAnEmptySetRaises()
    {
        const RecordSet none;
        QVERIFY_THROWS_EXCEPTION(AppError, none.value(u"n"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, none.text(u"n"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, none.number(u"n"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, none.integer(u"n"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, none.boolean(u"n"_s));
        QCOMPARE(message([&none] { none.integer(u"n"_s); }),
                 u"查询结果中没有记录，无法读取字段“n”！"_s);
        // Fields without rows are no row either.
        const RecordSet noRows({u"n"_s}, {});
        QVERIFY(noRows.isEmpty());
        QVERIFY_THROWS_EXCEPTION(AppError, noRows.integer(u"n"_s));
    }

    void booleansFromText_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QVariant(u"true"_s) << true;
        QTest::newRow("TRUE") << QVariant(u"TRUE"_s) << true;
        QTest::newRow("1") << QVariant(u"1"_s) << true;
        QTest::newRow("false") << QVariant(u"false"_s) << false;
        QTest::newRow("0") << QVariant(u"0"_s) << false;
        // As text, only "true" in any case and "1" count as true; "yes" does not.
        QTest::newRow("yes") << QVariant(u"yes"_s) << false;
        QTest::newRow("empty text") << QVariant(u""_s) << false;
        QTest::newRow("number 1") << QVariant(1) << true;
        QTest::newRow("number 0") << QVariant(0) << false;
        QTest::newRow("bool") << QVariant(true) << true;
        // A null reads as false, just as it reads as 0 for numbers.
        QTest::newRow("null") << QVariant() << false;
    }

    void booleansFromText()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        const RecordSet rows({u"flag"_s}, {{stored}});
        QCOMPARE(rows.boolean(u"flag"_s), expected);
        // The read through the row, by the name in another case, agrees with the read through the
        // set.
        for (const auto &row : rows)
            QCOMPARE(row.boolean(u"FLAG"_s), expected);
    }

    void copiesKeepTheirRows()
    {
        RecordSet original = goods();
        const RecordSet copy = original;
        // Emptying the original leaves all three rows of the copy in place.
        original = RecordSet();
        QVERIFY(original.isEmpty());
        QCOMPARE(copy.count(), 3);
        QCOMPARE(copy.row(2).text(u"goodsid"_s), u"G3"_s);

        RecordSet source = copy;
        // The set moved into keeps the rows and fields of its source.
        const RecordSet moved = std::move(source);
        QCOMPARE(moved.count(), 3);
        QCOMPARE(moved.fields(), copy.fields());
        QCOMPARE(moved.text(u"goodsid"_s), u"G1"_s);
    }
};

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_recordset.moc"

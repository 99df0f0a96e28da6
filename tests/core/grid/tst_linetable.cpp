/*
 * Tests LineTable, an item model that keeps a bill window's lines as rows of named fields fixed at
 * construction. Rows stay in the order they were appended, and the helpers fill three lines in a
 * known unsorted order and read back their goods ids. The checks cover partial appends, grouped
 * edits raising one dataChanged, sums that skip non-numbers, and locate lookups. They also cover
 * refusal of unknown fields through AppError with nothing changed, and edits through the model
 * interface.
 */
#include "core/base/AppError.h"
#include "core/grid/LineTable.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The in-memory lines of a bill window.
class TestLineTable : public QObject
{
    Q_OBJECT

private:
    static QStringList billFields()
    {
        return {u"goodsid"_s, u"goodsname"_s, u"saleprice"_s, u"salecount"_s, u"totalmoney"_s};
    }

    // Three lines in entry order: 003, 001, 002.
    static void fill(LineTable &lines)
    {
        // The totals used below are 5.0 + 4.2 + 9.0 = 18.2 for totalmoney and 2 + 1 + 3 = 6 for
        // salecount.
        lines.append({{u"goodsid"_s, u"003"_s},
                      {u"goodsname"_s, u"可乐"_s},
                      {u"saleprice"_s, 2.5},
                      {u"salecount"_s, 2},
                      {u"totalmoney"_s, 5.0}});
        lines.append({{u"goodsid"_s, u"001"_s},
                      {u"goodsname"_s, u"面包"_s},
                      {u"saleprice"_s, 4.2},
                      {u"salecount"_s, 1},
                      {u"totalmoney"_s, 4.2}});
        lines.append({{u"goodsid"_s, u"002"_s},
                      {u"goodsname"_s, u"牛奶"_s},
                      {u"saleprice"_s, 3.0},
                      {u"salecount"_s, 3},
                      {u"totalmoney"_s, 9.0}});
    }

    static QStringList ids(const LineTable &lines)
    {
        QStringList out;
        for (int row = 0; row < lines.count(); ++row)
            out << lines.text(row, u"goodsid"_s);
        return out;
    }

private slots:
    void appendEditDeleteKeepEntryOrder()
    {
        LineTable lines(billFields());
        QAbstractItemModelTester tester(&lines,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(lines.isEmpty());
        fill(lines);
        QCOMPARE(lines.count(), 3);
        QCOMPARE(ids(lines), (QStringList{u"003"_s, u"001"_s, u"002"_s}));

        // A field left out of an append is null.
        const int row = lines.append({{u"goodsid"_s, u"004"_s}});
        QCOMPARE(row, 3);
        QVERIFY(lines.value(row, u"totalmoney"_s).isNull());

        QSignalSpy changed(&lines, &QAbstractItemModel::dataChanged);
        // Two fields changed in one call raise exactly one dataChanged.
        lines.setValues(1, {{u"salecount"_s, 4}, {u"totalmoney"_s, 16.8}});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(lines.number(1, u"salecount"_s), 4.0);
        // Model columns follow the field order given to the constructor, so column 4 is
        // totalmoney.
        QCOMPARE(lines.index(1, 4).data().toDouble(), 16.8);

        lines.remove(0);
        QCOMPARE(ids(lines), (QStringList{u"001"_s, u"002"_s, u"004"_s}));
        QCOMPARE(lines.record(0).value(u"goodsname"_s).toString(), u"面包"_s);

        lines.clear();
        QCOMPARE(lines.count(), 0);
    }

    void sumIgnoresNullsAndTexts()
    {
        LineTable lines(billFields());
        fill(lines);
        QCOMPARE(lines.sum(u"totalmoney"_s), 18.2);
        QCOMPARE(lines.sum(u"salecount"_s), 6.0);
        // The text abc and the missing field add nothing. The goods ids are texts like 003, so
        // their sum is 0.0 even though they are made of digits.
        lines.append({{u"goodsid"_s, u"009"_s}, {u"totalmoney"_s, u"abc"_s}});
        lines.append({{u"goodsid"_s, u"010"_s}});
        QCOMPARE(lines.sum(u"totalmoney"_s), 18.2);
        QCOMPARE(lines.sum(u"goodsid"_s), 0.0);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("row");
        QTest::newRow("text") << u"goodsid"_s << QVariant(u"001"_s) << 1;
        // The field name is matched regardless of case.
        QTest::newRow("field name in capitals") << u"GOODSID"_s << QVariant(u"002"_s) << 2;
        // Text values compare exactly, so 01 does not match 001.
        QTest::newRow("text compares exactly") << u"goodsid"_s << QVariant(u"01"_s) << -1;
        QTest::newRow("number by value") << u"saleprice"_s << QVariant(3) << 2;
        QTest::newRow("first in entry order") << u"salecount"_s << QVariant(3.0) << 2;
        QTest::newRow("no such value") << u"goodsname"_s << QVariant(u"鸡蛋"_s) << -1;
    }

    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, row);
        LineTable lines(billFields());
        fill(lines);
        lines.append({{u"goodsid"_s, u"005"_s}, {u"salecount"_s, 3}});
        QCOMPARE(lines.locate(field, value), row);
    }

    void unknownFieldIsRefusedWithoutChange()
    {
        LineTable lines(billFields());
        fill(lines);
        // An append naming an unknown field throws and adds no line.
        QVERIFY_THROWS_EXCEPTION(AppError, lines.append({{u"nosuch"_s, 1}}));
        QCOMPARE(lines.count(), 3);
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 lines.setValues(0, {{u"salecount"_s, 99}, {u"nosuch"_s, 1}}));
        QCOMPARE(lines.number(0, u"salecount"_s), 2.0);
        QVERIFY_THROWS_EXCEPTION(AppError, lines.value(0, u"nosuch"_s));
        // With three lines, index 3 is out of range and throws.
        QVERIFY_THROWS_EXCEPTION(AppError, lines.remove(3));
    }

    void modelShowsFieldsAndTakesEdits()
    {
        LineTable lines(billFields());
        QAbstractItemModelTester tester(&lines,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        fill(lines);
        QCOMPARE(lines.columnCount(), 5);
        // The horizontal header shows the field name itself.
        QCOMPARE(lines.headerData(3, Qt::Horizontal).toString(), u"salecount"_s);
        QCOMPARE(lines.index(2, 1).data().toString(), u"牛奶"_s);
        QVERIFY(lines.flags(lines.index(0, 3)) & Qt::ItemIsEditable);
        // An edit through setData lands in the same store that number reads.
        QVERIFY(lines.setData(lines.index(0, 3), 7));
        QCOMPARE(lines.number(0, u"salecount"_s), 7.0);
    }
};

QTEST_APPLESS_MAIN(TestLineTable)
#include "tst_linetable.moc"

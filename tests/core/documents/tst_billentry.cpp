#include "core/documents/BillEntry.h"
#include "core/grid/LineTable.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// The wholesale bill's table: the common fields in its own order, with the
// cost price, barcode and 规格 it keeps besides.
const QStringList WholesaleFields{u"goodsid"_s,   u"goodsname"_s, u"unit"_s,       u"saleprice"_s,
                                  u"rebate"_s,    u"salecount"_s, u"totalmoney"_s, u"ckprice"_s,
                                  u"costprice"_s, u"barcode"_s,   u"spec"_s};

BillEntry::Line line(const QString &goods, double quantity, double price, const QString &spec)
{
    BillEntry::Line l;
    l.goodsId = u" "_s + goods + u" "_s;
    l.goodsName = u" 商品"_s + goods + u" "_s;
    l.unit = u"瓶 "_s;
    l.referencePrice = price;
    l.rebate = 1;
    l.unitPrice = price;
    l.quantity = quantity;
    l.amount = quantity * price;
    l.costPrice = 6;
    l.barcode = u" 690"_s + goods;
    l.spec = spec;
    return l;
}

// Each line as "goodsid|goodsname|unit|salecount|totalmoney", followed by
// "|spec|barcode|costprice" where the table keeps those.
QStringList rowsOf(const LineTable &table)
{
    QStringList rows;
    for (int row = 0; row < table.count(); ++row) {
        QStringList values{table.text(row, u"goodsid"_s), table.text(row, u"goodsname"_s),
                           table.text(row, u"unit"_s),
                           QString::number(table.number(row, u"salecount"_s)),
                           QString::number(table.number(row, u"totalmoney"_s))};
        if (table.fieldIndex(u"spec"_s) >= 0)
            values << table.text(row, u"spec"_s) << table.text(row, u"barcode"_s)
                   << QString::number(table.number(row, u"costprice"_s));
        rows << values.join(u'|');
    }
    return rows;
}
} // namespace

// The line tables of the bill windows: lines added and merged, and the lines
// as the posting takes them and as a stored document gives them back.
class TestBillEntry : public QObject
{
    Q_OBJECT

private slots:
    // The same goods adds to its line only with merging on, its amount the
    // new quantity at the line's own price; what only wholesale lines keep
    // goes onto new lines, trimmed, and into no table without the field.
    void addAndMerge_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("merged") << false << true << QList<int>{0, 1, 0}
                                << QStringList{u"G1|商品G1|瓶|5|50"_s, u"G2|商品G2|瓶|1|3"_s};
        QTest::newRow("kept apart")
            << false << false << QList<int>{0, 1, 2}
            << QStringList{u"G1|商品G1|瓶|2|20"_s, u"G2|商品G2|瓶|1|3"_s, u"G1|商品G1|瓶|3|36"_s};
        QTest::newRow("wholesale merged")
            << true << true << QList<int>{0, 1, 0}
            << QStringList{u"G1|商品G1|瓶|5|50|500ml|690G1|6"_s, u"G2|商品G2|瓶|1|3||690G2|6"_s};
        QTest::newRow("wholesale kept apart")
            << true << false << QList<int>{0, 1, 2}
            << QStringList{u"G1|商品G1|瓶|2|20|500ml|690G1|6"_s, u"G2|商品G2|瓶|1|3||690G2|6"_s,
                           u"G1|商品G1|瓶|3|36|1L|690G1|6"_s};
    }

    void addAndMerge()
    {
        QFETCH(bool, wholesale);
        QFETCH(bool, merge);
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, lines);
        LineTable table(wholesale ? WholesaleFields : BillEntry::fields());
        QAbstractItemModelTester tester(&table);
        QList<int> written;
        written << BillEntry::add(table, line(u"G1"_s, 2, 10, u" 500ml "_s), merge);
        written << BillEntry::add(table, line(u"G2"_s, 1, 3, QString()), merge);
        // Another price and 规格: a merged line keeps its own.
        written << BillEntry::add(table, line(u"G1"_s, 3, 12, u"1L"_s), merge);
        QCOMPARE(written, rows);
        QCOMPARE(rowsOf(table), lines);
    }

    // A line's amount is kept to the fen, added or merged, as the document
    // stores it: the grid's total is then the document's.
    void amountsToTheFen_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QList<double>>("amounts");
        // 0.335 × 12.99 is 4.35165; merged, 3.335 × 12.99 is 43.32165.
        QTest::newRow("added") << false << QList<double>{4.35, 38.97};
        QTest::newRow("merged") << true << QList<double>{43.32};
    }

    void amountsToTheFen()
    {
        QFETCH(bool, merge);
        QFETCH(QList<double>, amounts);
        LineTable table(BillEntry::fields());
        BillEntry::add(table, line(u"G1"_s, 0.335, 12.99, QString()), merge);
        BillEntry::add(table, line(u"G1"_s, 3, 12.99, QString()), merge);
        QStringList got, expected;
        for (int row = 0; row < table.count(); ++row)
            got << QString::number(table.number(row, u"totalmoney"_s), 'g', 17);
        for (const double amount : amounts)
            expected << QString::number(amount, 'g', 17);
        QCOMPARE(got, expected);
        QCOMPARE(QString::number(BillEntry::amountOf(1.15, 3), 'g', 17),
                 QString::number(3.45, 'g', 17));
    }

    // What the posting takes, and a stored document's lines back again.
    void documentLines_data()
    {
        QTest::addColumn<bool>("wholesale");
        QTest::addColumn<double>("costPrice"); // of the document lines
        QTest::newRow("a table without cost") << false << 0.0;
        QTest::newRow("the wholesale table") << true << 6.0;
    }

    void documentLines()
    {
        QFETCH(bool, wholesale);
        QFETCH(double, costPrice);
        LineTable table(wholesale ? WholesaleFields : BillEntry::fields());
        BillEntry::Line first = line(u"G1"_s, 2, 10, QString());
        first.referencePrice = 12.5;
        first.rebate = 0.8;
        BillEntry::add(table, first, false);
        BillEntry::add(table, line(u"G2"_s, 1, 3, QString()), false);

        const QList<Document::Line> posted = BillEntry::documentLines(table);
        QCOMPARE(posted.size(), 2);
        const Document::Line &l = posted.first();
        QCOMPARE(l.goodsId, u"G1"_s);
        QCOMPARE(l.goodsName, u"商品G1"_s);
        QCOMPARE(l.unit, u"瓶"_s);
        QCOMPARE(l.referencePrice, 12.5);
        QCOMPARE(l.rebate, 0.8);
        QCOMPARE(l.unitPrice, 10.0);
        QCOMPARE(l.quantity, 2.0);
        QCOMPARE(l.amount, 20.0);
        QCOMPARE(l.costPrice, costPrice);

        LineTable again(table.fields());
        BillEntry::fill(again, posted);
        QCOMPARE(again.count(), table.count());
        for (int row = 0; row < again.count(); ++row) {
            for (const QString &field : BillEntry::fields())
                QCOMPARE(again.value(row, field).toString(), table.value(row, field).toString());
        }
        if (wholesale)
            QCOMPARE(again.number(0, u"costprice"_s), 6.0);
    }

    // The head goods of a split or an assembly goes as it was entered, under
    // its trimmed number.
    void headLine()
    {
        BillEntry::Line head = line(u"CARTON"_s, 1, 100, QString());
        head.rebate = 0.9;
        const Document::Line l = BillEntry::documentLine(head);
        QCOMPARE(l.goodsId, u"CARTON"_s);
        QCOMPARE(l.quantity, 1.0);
        QCOMPARE(l.unitPrice, 100.0);
        QCOMPARE(l.referencePrice, 100.0);
        QCOMPARE(l.rebate, 0.9);
        QCOMPARE(l.amount, 100.0);
    }
};

QTEST_GUILESS_MAIN(TestBillEntry)
#include "tst_billentry.moc"

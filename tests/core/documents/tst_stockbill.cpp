/*
 * Exercises posting of split and assembly bills through DocumentPosting against a TestShop
 * database. Helpers seed goodsinfo and purchase rows straight into transinfo and transdetail,
 * BillEntry builds the grid lines, and billOf wraps them with an optional head goods line into a
 * Document for post to write and number. Each test reads the detail rows back in insertion order
 * and compares signs, money and header totals. The tests also check which prices a posting
 * changes, which bills refusal and post turn down, and how proposeNumber continues a day's
 * sequence.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/BillEntry.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Seeds one goods row where costprice and priorprice both take cost but inprice is cost + 1, so a
// test can tell which price a posting touched.
void addGoods(Database &db, const QString &id, const QString &name, const QString &barcode,
              double cost, bool stopped = false)
{
    db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,inprice,costprice,"
               "priorprice,isspec,isstop,NoIntegral) values(:id,'1',:n,:bc,'个',:ip,:c,:pp,false,"
               ":st,false)"_s,
               {id, name, barcode, cost + 1, cost, cost, stopped});
}

void addStock(Database &db, const QString &goods, double num)
{
    // The counter lives for the whole test run, so every purchase gets its own transcode even
    // across tests; width 4 with '0' fill turns the third call into CG202401010003.
    static int n = 0;
    const QString code = u"CG20240101%1"_s.arg(++n, 4, 10, QChar(u'0'));
    db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
               "factmoney,yhmoney,remark,inoutflag) values(:tc,'采购入库','2024-01-01 08:00:00',"
               "'S1','000',0,0,0,'',1)"_s,
               {code});
    // Only num matters here: it is the quantity later treated as stock on hand, while cost, price
    // and money are placeholders no assertion reads.
    db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
               "num,nmoney) values(:tc,:g,1,0,1,1,:n,0)"_s,
               {code, goods, num});
}

// Amount is passed separately from price and quantity, so a test chooses line money directly
// instead of having it computed.
BillEntry::Line entry(const QString &goods, const QString &name, double price, double quantity,
                      double amount)
{
    BillEntry::Line line;
    line.goodsId = goods;
    line.goodsName = name;
    line.unit = u"个"_s;
    line.referencePrice = price;
    line.unitPrice = price;
    line.quantity = quantity;
    line.amount = amount;
    return line;
}

// A plain BillEntry::Line passed as head always engages the optional, so a default-constructed
// Line is posted as an empty head, not as no head.
Document billOf(Document::Kind kind, const LineTable &lines,
                std::optional<BillEntry::Line> head = std::nullopt)
{
    Document doc;
    doc.kind = kind;
    doc.date = QDateTime::currentDateTime();
    doc.operatorId = u"001"_s;
    doc.lines = BillEntry::documentLines(lines);
    if (head)
        doc.head = BillEntry::documentLine(*head);
    return doc;
}

struct Row
{
    QString goods;
    double num;
    double nmoney;
};

// Ordering by id gives the rows in the order post inserted them, which the head-after-lines
// assertions rely on.
QList<Row> rowsOf(Database &db, const QString &number)
{
    QList<Row> rows;
    const auto rs = db.query(
        u"select goodsid,num,nmoney from transdetail where transcode=:tc order by id"_s, {number});
    for (const auto &row : rs)
        rows.append({row.text(u"goodsid"_s), row.number(u"num"_s), row.number(u"nmoney"_s)});
    return rows;
}

double headerMoney(Database &db, const QString &number)
{
    return db.query(u"select transmoney from transinfo where transcode=:tc"_s, {number})
        .number(u"transmoney"_s);
}

} // namespace

class TestStockBill : public QObject
{
    Q_OBJECT

private slots:
    // A split turns the head into its lines: the carton leaves with num -1 and money +100, while
    // the pieces enter with num +12 and money negated to -108.
    void splitSetsTheResultsCost()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"CARTON"_s, u"整箱"_s, u"1"_s, 100);
        addGoods(db, u"PIECE"_s, u"单瓶"_s, u"2"_s, 8);
        addStock(db, u"CARTON"_s, 2);
        addStock(db, u"PIECE"_s, 12);

        LineTable lines(BillEntry::fields());
        BillEntry::add(lines, entry(u"PIECE"_s, u"单瓶"_s, 9, 12, 108), false);
        const QString number = DocumentPosting::post(
            db, billOf(Document::Kind::Split, lines, entry(u"CARTON"_s, u"整箱"_s, 100, 1, 100)));

        const QList<Row> rows = rowsOf(db, number);
        QCOMPARE(rows.size(), 2);
        // The head goes after the lines.
        QCOMPARE(rows[0].goods, u"PIECE"_s);
        QCOMPARE(rows[0].num, 12.0);
        QCOMPARE(rows[0].nmoney, -108.0);
        QCOMPARE(rows[1].goods, u"CARTON"_s);
        QCOMPARE(rows[1].num, -1.0);
        QCOMPARE(rows[1].nmoney, 100.0);
        // Header money is the negated line total, -108, not the head's 100.
        QCOMPARE(headerMoney(db, number), -108.0);
        const auto piece = db.query(u"select priorprice,costprice from goodsinfo "
                                    "where goodsid='PIECE'"_s);
        // Priorprice takes the line's unit price 9, and costprice becomes the average 204 / 24 =
        // 8.5.
        QCOMPARE(piece.number(u"priorprice"_s), 9.0);
        // 12 at 8 on hand, 12 more for 108.
        QCOMPARE(piece.number(u"costprice"_s), (12 * 8 + 108) / 24.0);
        QVERIFY(number.startsWith(u"CZ"_s));
    }

    // An assembly reverses the directions: parts leave with num -1 and positive money, the set
    // enters with +1 and -50, and header money is the set's +50.
    void assemblyChangesNoPrice()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"P1"_s, u"零件一"_s, u"1"_s, 30);
        addGoods(db, u"P2"_s, u"零件二"_s, u"2"_s, 20);
        addGoods(db, u"SET"_s, u"套装"_s, u"3"_s, 45);
        addStock(db, u"P1"_s, 1);
        addStock(db, u"P2"_s, 1);

        LineTable lines(BillEntry::fields());
        BillEntry::add(lines, entry(u"P1"_s, u"零件一"_s, 30, 1, 30), false);
        BillEntry::add(lines, entry(u"P2"_s, u"零件二"_s, 20, 1, 20), false);
        const QString number = DocumentPosting::post(
            db, billOf(Document::Kind::Assembly, lines, entry(u"SET"_s, u"套装"_s, 50, 1, 50)));

        const QList<Row> rows = rowsOf(db, number);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].num, -1.0);
        QCOMPARE(rows[0].nmoney, 30.0);
        QCOMPARE(rows[1].nmoney, 20.0);
        QCOMPARE(rows[2].goods, u"SET"_s);
        QCOMPARE(rows[2].num, 1.0);
        QCOMPARE(rows[2].nmoney, -50.0);
        QCOMPARE(headerMoney(db, number), 50.0);
        // Both sums stay at 30 + 20 + 45 = 95 although the set was priced at 50, so an assembly
        // changes no goods price.
        const auto costs =
            db.query(u"select sum(costprice) as c, sum(priorprice) as p from goodsinfo"_s);
        QCOMPARE(costs.number(u"c"_s), 95.0);
        QCOMPARE(costs.number(u"p"_s), 95.0);
    }

    // Stock is P1 2, P2 1, NONE and SET 0. Each part asks for 2 and each head for 1, except P1x3,
    // which asks for 3 of P1. A refused split names its head goods in brackets, so an empty head
    // gives empty brackets. A refused assembly part names that part: P2 wants 2 of 1.
    void refusals_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("head"); // empty: no head goods entered
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::newRow("split of goods without stock")
            << true << u"NONE"_s << QStringList{u"P1"_s} << u"【无货】库存不足，不能继续！"_s;
        QTest::newRow("split beyond stock")
            << true << u"P1x3"_s << QStringList{u"P2"_s} << u"【有货】库存不足，不能继续！"_s;
        QTest::newRow("split without head goods")
            << true << QString() << QStringList{u"P2"_s} << u"【】库存不足，不能继续！"_s;
        QTest::newRow("assembly without head goods")
            << false << QString() << QStringList{u"P1"_s} << u"请选择商品！"_s;
        QTest::newRow("assembly part beyond stock")
            << false << u"SET"_s << QStringList{u"P1"_s, u"P2"_s}
            << u"【零件】库存不足，不能继续！"_s;
        // Each line on its own: 2 and 2 of a stock of 2 pass together.
        QTest::newRow("assembly, the same part twice")
            << false << u"SET"_s << QStringList{u"P1"_s, u"P1"_s} << QString();
        QTest::newRow("no lines") << true << u"P1"_s << QStringList{}
                                  << u"没有要保存的业务数据！"_s;
    }

    void refusals()
    {
        QFETCH(bool, split);
        QFETCH(QString, head);
        QFETCH(QStringList, parts);
        QFETCH(QString, refusal);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"P1"_s, u"有货"_s, u"1"_s, 1);
        addGoods(db, u"P2"_s, u"零件"_s, u"2"_s, 1);
        addGoods(db, u"NONE"_s, u"无货"_s, u"3"_s, 1);
        addGoods(db, u"SET"_s, u"套装"_s, u"4"_s, 1);
        addStock(db, u"P1"_s, 2);
        addStock(db, u"P2"_s, 1);

        LineTable lines(BillEntry::fields());
        for (const QString &part : parts) {
            // The refusal messages quote goods names, so each part gets the name seeded for it.
            const QString name = part == u"P1"_s ? u"有货"_s : u"零件"_s;
            BillEntry::add(lines, entry(part, name, 1, 2, 2), false);
        }
        BillEntry::Line upper;
        if (head == u"P1x3"_s)
            upper = entry(u"P1"_s, u"有货"_s, 1, 3, 3);
        else if (!head.isEmpty())
            upper = entry(head, head == u"NONE"_s ? u"无货"_s : u"套装"_s, 1, 1, 1);
        const Document doc =
            billOf(split ? Document::Kind::Split : Document::Kind::Assembly, lines, upper);

        // refusal only inspects the bill. post must agree with it: it returns a number when
        // refusal found nothing and throws AppError otherwise.
        const auto looked = DocumentPosting::refusal(db, doc);
        QCOMPARE(looked ? looked->message : QString(), refusal);
        if (refusal.isEmpty())
            QVERIFY(!DocumentPosting::post(db, doc).isEmpty());
        else
            QVERIFY_THROWS_EXCEPTION(AppError, DocumentPosting::post(db, doc));
        // A refused bill leaves no CZ header behind; split and assembly numbers both start with
        // CZ.
        QCOMPARE(db.exists(u"select * from transinfo where transcode like 'CZ%'"_s),
                 refusal.isEmpty());
    }

    // Numbers are the prefix, the yyyyMMdd of the given time and a four-digit sequence, which
    // starts at 0001 when the day has no bills.
    void numbersFollowTheHighestOfTheDay()
    {
        TestShop shop;
        Database &db = shop.db();
        const QDateTime now = QDateTime::currentDateTime();
        const QString stem = u"CZ"_s + now.toString(u"yyyyMMdd"_s);
        QCOMPARE(DocumentPosting::proposeNumber(db, Document::Kind::Split, now), stem + u"0001"_s);
        // 0002 deleted: the gap stays.
        for (const QString &n : {u"0001"_s, u"0003"_s}) {
            db.execute(u"insert into transinfo(transcode,transtype,transdate,operid,transmoney,"
                       "inoutflag) values(:tc,'商品拆分','2024-01-01 08:00:00','000',0,1)"_s,
                       {stem + n});
        }
        // The seeded rows are dated 2024-01-01 but carry today's stem, and they still count, so
        // the sequence follows the stored numbers rather than transdate. The next number is one
        // past the highest, 0004, and Assembly continues the sequence Split uses.
        QCOMPARE(DocumentPosting::proposeNumber(db, Document::Kind::Assembly, now),
                 stem + u"0004"_s);
        // StockIn uses the QT prefix, and the CZ rows leave its sequence at 0001.
        QCOMPARE(DocumentPosting::proposeNumber(db, Document::Kind::StockIn, now),
                 u"QT"_s + now.toString(u"yyyyMMdd"_s) + u"0001"_s);
    }
};

QTEST_GUILESS_MAIN(TestStockBill)
#include "tst_stockbill.moc"

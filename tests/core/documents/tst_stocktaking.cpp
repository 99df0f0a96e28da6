/*
 * Tests stocktaking against a TestShop database. Stocktaking::byId and find look goods up together
 * with their book stock, and StocktakingLines collects counted lines as an item model checked by
 * QAbstractItemModelTester. Stocktaking::save then writes a PD-numbered header plus difference
 * rows. Book stock is the sum of transdetail num, so after a save stockOf is expected to equal
 * what was counted.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/Stocktaking.h"

#include <QAbstractItemModelTester>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

const QString Operator = u"001"_s;

// The short code is JM + id and the barcode 69 + id, giving find separate columns to match.
void addGoods(Database &db, const QString &id, const QString &name, double cost,
              bool stopped = false)
{
    db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,costprice,"
               "inprice,isspec,isstop,NoIntegral) values(:id,'1',:n,:jm,:bc,'瓶',:c,:c2,false,"
               ":st,false)"_s,
               {id, name, u"JM"_s + id, u"69"_s + id, cost, cost, stopped});
}

// Stock brought in by a purchase line.
void addStock(Database &db, const QString &goods, double num)
{
    static int n = 0;
    const QString code = u"CG20240101%1"_s.arg(++n, 4, 10, QChar(u'0'));
    db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
               "factmoney,yhmoney,remark,inoutflag) values(:tc,'采购入库','2024-01-01 08:00:00',"
               "'S1','000',0,0,0,'',1)"_s,
               {code});
    db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
               "num,nmoney) values(:tc,:g,1,0,1,1,:n,0)"_s,
               {code, goods, num});
}

// coalesce turns a sum over no rows into 0, so goods that never moved read as stock 0.
double stockOf(Database &db, const QString &goods)
{
    return db
        .query(u"select coalesce(sum(num),0) as n from transdetail where goodsid=:g"_s, {goods})
        .number(u"n"_s);
}

// Going through byId fills in the book stock the count is compared with; an unknown id throws, so
// the test stops at the lookup.
StocktakingLines::Line counted(Database &db, const QString &goods, double count)
{
    auto line = Stocktaking::byId(db, goods);
    if (!line)
        throw AppError(u"no goods "_s + goods);
    line->counted = count;
    return *line;
}

QString today()
{
    return QDate::currentDate().toString(u"yyyyMMdd"_s);
}

} // namespace

class TestStocktaking : public QObject
{
    Q_OBJECT

private slots:
    // Every row has a stock of 10 at cost 2, so counting 8 gives num -2 and money -2 × 2 = -4. A
    // count of exactly 10 gives a zero difference: the line is kept when onlyDifferences is false
    // and dropped when it is true.
    void countLineStoresDifferenceAtCost_data()
    {
        QTest::addColumn<double>("count");
        QTest::addColumn<bool>("onlyDifferences");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("num");
        QTest::addColumn<double>("nmoney");
        QTest::newRow("loss") << 8.0 << false << 1 << -2.0 << -4.0;
        // A gain is worth as much as a loss of the same size.
        QTest::newRow("gain") << 12.0 << false << 1 << 2.0 << -4.0;
        QTest::newRow("partial count keeps a matching line") << 10.0 << false << 1 << 0.0 << 0.0;
        QTest::newRow("full count leaves it out") << 10.0 << true << 0 << 0.0 << 0.0;
    }

    void countLineStoresDifferenceAtCost()
    {
        QFETCH(double, count);
        QFETCH(bool, onlyDifferences);
        QFETCH(int, lines);
        QFETCH(double, num);
        QFETCH(double, nmoney);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, u"可乐"_s, 2);
        addStock(db, u"G1"_s, 10);

        StocktakingLines table;
        table.add(counted(db, u"G1"_s, count));
        const QString number = Stocktaking::save(db, table, Operator, onlyDifferences);
        QCOMPARE(number, u"PD"_s + today() + u"0001"_s);

        // The header carries no customer, worker or money, and has inoutflag 1; the value lives
        // only in the detail rows.
        const auto head = db.query(u"select * from transinfo where transcode=:tc"_s, {number});
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.text(u"transtype"_s), u"库存盘点"_s);
        QCOMPARE(head.text(u"operid"_s), Operator);
        QCOMPARE(head.text(u"csid"_s), QString());
        QCOMPARE(head.text(u"workerid"_s), QString());
        QCOMPARE(head.number(u"transmoney"_s), 0.0);
        QCOMPARE(head.number(u"factmoney"_s), 0.0);
        QCOMPARE(head.number(u"yhmoney"_s), 0.0);
        QCOMPARE(head.integer(u"inoutflag"_s), 1);

        const auto rows = db.query(u"select * from transdetail where transcode=:tc"_s, {number});
        QCOMPARE(rows.count(), lines);
        if (lines) {
            QCOMPARE(rows.number(u"num"_s), num);
            QCOMPARE(rows.number(u"nmoney"_s), nmoney);
            // goodscost and reprice hold the cost price 2 that the difference is valued at.
            QCOMPARE(rows.number(u"goodscost"_s), 2.0);
            QCOMPARE(rows.number(u"reprice"_s), 2.0);
            QCOMPARE(rows.number(u"goodsprice"_s), 0.0);
            QCOMPARE(rows.number(u"rebate"_s), 1.0);
        }
        // The book now says what was counted.
        QCOMPARE(stockOf(db, u"G1"_s), count);
    }

    // Adding goods already in the table returns its existing row and adds to its count, and the
    // padded id still finds G1. The count 5 + 3 = 8 against a book of 10 gives -2, worth -2 × 1.5
    // = -3 both in the column and in the total.
    void sameGoodsTwiceCountsOnTop()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, u"可乐"_s, 1.5);
        addStock(db, u"G1"_s, 10);
        StocktakingLines table;
        QAbstractItemModelTester tester(&table);
        QCOMPARE(table.add(counted(db, u"G1"_s, 5)), 0);
        QCOMPARE(table.add(counted(db, u" G1 "_s, 3)), 0);
        QCOMPARE(table.count(), 1);
        QCOMPARE(table.line(0).counted, 8.0);
        QCOMPARE(table.line(0).difference(), -2.0);
        QCOMPARE(table.data(table.index(0, StocktakingLines::DifferenceMoney)).toDouble(), -3.0);
        QCOMPARE(table.differenceMoney(), -3.0);
    }

    // Goods with no transdetail rows start at book 0; saving a count of 6 brings both the summed
    // transdetail and goods_stock to 6.
    void neverMovedGoodsGetTheirFirstStock()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G9"_s, u"新品"_s, 4);
        const auto line = Stocktaking::byId(db, u"G9"_s);
        QVERIFY(line);
        QCOMPARE(line->book, 0.0);
        StocktakingLines table;
        table.add(counted(db, u"G9"_s, 6));
        Stocktaking::save(db, table, Operator, false);
        QCOMPARE(stockOf(db, u"G9"_s), 6.0);
        QCOMPARE(db.query(u"select num from goods_stock where goodsid='G9'"_s).number(u"num"_s),
                 6.0);
    }

    // G3 is stopped yet found by name, and short codes match in any case. "G" matches all three
    // goods, with G1 reported first.
    void findCountsMatchesStoppedGoodsIncluded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("matches");
        QTest::addColumn<QString>("first");
        QTest::newRow("stopped goods by name") << u"停用"_s << 1 << u"G3"_s;
        QTest::newRow("short code, any case") << u"jmg2"_s << 1 << u"G2"_s;
        QTest::newRow("barcode") << u"69G1"_s << 1 << u"G1"_s;
        QTest::newRow("several") << u"G"_s << 3 << u"G1"_s;
        QTest::newRow("two letters, any case") << u"g2"_s << 1 << u"G2"_s;
        QTest::newRow("name part of three") << u"停用饮"_s << 1 << u"G3"_s;
        // Each column on its own: the end of the name and the short code
        // after it hold nothing together.
        QTest::newRow("not across two columns") << u"乐JM"_s << 0 << QString();
        QTest::newRow("none") << u"XYZ"_s << 0 << QString();
        // A pattern character is data, not a wildcard.
        QTest::newRow("quote is plain text") << u"'"_s << 0 << QString();
    }

    void findCountsMatchesStoppedGoodsIncluded()
    {
        QFETCH(QString, text);
        QFETCH(int, matches);
        QFETCH(QString, first);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, u"可乐"_s, 2);
        addGoods(db, u"G2"_s, u"雪碧"_s, 2);
        addGoods(db, u"G3"_s, u"停用饮料"_s, 2, true);
        addStock(db, u"G1"_s, 7);
        // matches counts every hit, while line holds only the first one with its book stock; with
        // no hit, goodsId is empty.
        const Stocktaking::Found found = Stocktaking::find(db, text);
        QCOMPARE(found.matches, matches);
        QCOMPARE(found.line.goodsId, first);
        if (first == u"G1"_s)
            QCOMPARE(found.line.book, 7.0);
    }

    // Goods are seeded as G2, G1, G3, yet loadAll lists G1, then G2 with no stock, then the
    // stopped G3 at -2. Each count starts at its book value, so the total difference is 0 until
    // something is edited.
    void fullCountStartsAtTheBook()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G2"_s, u"雪碧"_s, 3);
        addGoods(db, u"G1"_s, u"可乐"_s, 2);
        addGoods(db, u"G3"_s, u"停用饮料"_s, 5, true);
        addStock(db, u"G1"_s, 10);
        addStock(db, u"G3"_s, -2);

        StocktakingLines table;
        QAbstractItemModelTester tester(&table);
        table.setCountEditable(true);
        table.loadAll(db);
        QCOMPARE(table.count(), 3);
        QCOMPARE(table.line(0).goodsId, u"G1"_s);
        QCOMPARE(table.line(0).counted, 10.0);
        QCOMPARE(table.line(1).book, 0.0);
        QCOMPARE(table.line(2).book, -2.0);
        QCOMPARE(table.differenceMoney(), 0.0);
        // After setCountEditable(true), Counted is the only column that accepts edits.
        for (int column = 0; column < StocktakingLines::ColumnCount; ++column) {
            const bool editable = table.flags(table.index(0, column)) & Qt::ItemIsEditable;
            QCOMPARE(editable, column == StocktakingLines::Counted);
        }

        // Typed into the grid: text that is no number counts as 0.
        QVERIFY(table.setData(table.index(0, StocktakingLines::Counted), u"7"_s));
        QVERIFY(table.setData(table.index(2, StocktakingLines::Counted), u"abc"_s));
        QVERIFY(!table.setData(table.index(1, StocktakingLines::Book), u"9"_s));
        // G1 is 7 - 10 = -3 at cost 2, so -6; G3 is 0 - (-2) = +2 at cost 5, so +10; the total is
        // 4.
        QCOMPARE(table.line(0).difference(), -3.0);
        QCOMPARE(table.line(2).difference(), 2.0);
        QCOMPARE(table.differenceMoney(), -6.0 + 10.0);

        // The unchanged G2 is left out, so two detail rows remain, and G1 and G3 end at their
        // counts of 7 and 0.
        const QString number = Stocktaking::save(db, table, Operator, true);
        QCOMPARE(db.query(u"select count(*) as n from transdetail where transcode=:tc"_s, {number})
                     .integer(u"n"_s),
                 2);
        QCOMPARE(stockOf(db, u"G1"_s), 7.0);
        QCOMPARE(stockOf(db, u"G3"_s), 0.0);
    }

    // Even with no difference the save writes a header, so the count is still recorded under its
    // number.
    void fullCountWithoutChangeWritesAHeaderOnly()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, u"可乐"_s, 2);
        addStock(db, u"G1"_s, 10);
        StocktakingLines table;
        table.loadAll(db);
        const QString number = Stocktaking::save(db, table, Operator, true);
        QVERIFY(db.exists(u"select * from transinfo where transcode=:tc"_s, {number}));
        QVERIFY(!db.exists(u"select * from transdetail where transcode=:tc"_s, {number}));
    }

    // An empty table is refused with AppError before anything is written, not even a header.
    void nothingToSaveIsRefused()
    {
        TestShop shop;
        StocktakingLines table;
        try {
            Stocktaking::save(shop.db(), table, Operator, false);
            QFAIL("saved an empty count");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), u"没有要保存的数据！"_s);
        }
        QVERIFY(!shop.db().exists(u"select * from transinfo"_s));
    }

    // Saving the same table twice gives two bills numbered 0001 and 0002, because the number is
    // taken at save time.
    void countsOfOneDayAreNumberedOnSaving()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, u"可乐"_s, 2);
        StocktakingLines table;
        table.add(counted(db, u"G1"_s, 1));
        QCOMPARE(Stocktaking::save(db, table, Operator, false), u"PD"_s + today() + u"0001"_s);
        QCOMPARE(Stocktaking::save(db, table, Operator, false), u"PD"_s + today() + u"0002"_s);
    }
};

QTEST_GUILESS_MAIN(TestStocktaking)
#include "tst_stocktaking.moc"

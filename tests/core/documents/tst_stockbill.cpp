#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/documents/StockBill.h"
#include "core/grid/LineTable.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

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

StockBill::Entry entry(const QString &goods, const QString &name, double price, double quantity,
                       double amount)
{
    return {goods, name, u"个"_s, price, 1, price, quantity, amount};
}

Document billOf(Document::Kind kind, const LineTable &lines,
                std::optional<StockBill::Entry> head = std::nullopt)
{
    Document doc;
    doc.kind = kind;
    doc.date = QDateTime::currentDateTime();
    doc.operatorId = u"001"_s;
    doc.lines = StockBill::documentLines(lines);
    if (head)
        doc.head = StockBill::documentLine(*head);
    return doc;
}

struct Row
{
    QString goods;
    double num;
    double nmoney;
};

QList<Row> rowsOf(Database &db, const QString &number)
{
    QList<Row> rows;
    const auto rs = db.query(
        u"select goodsid,num,nmoney from transdetail where transcode=:tc order by id"_s, {number});
    for (; rs && !rs->eof(); rs->next())
        rows.append({rs->text(u"goodsid"_s), rs->number(u"num"_s), rs->number(u"nmoney"_s)});
    return rows;
}

double headerMoney(Database &db, const QString &number)
{
    return db.query(u"select transmoney from transinfo where transcode=:tc"_s, {number})
        ->number(u"transmoney"_s);
}

} // namespace

class TestStockBill : public QObject
{
    Q_OBJECT

private slots:
    void goodsFoundByNumberOrBarcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::newRow("number") << u"A1"_s << u"A1"_s;
        QTest::newRow("barcode gives the number") << u" 6901 "_s << u"A1"_s;
        QTest::newRow("stopped goods too") << u"S1"_s << u"S1"_s;
        QTest::newRow("a number wins over a barcode") << u"B2"_s << u"B2"_s;
        QTest::newRow("part of a number is no match") << u"A"_s << QString();
        QTest::newRow("empty") << u"  "_s << QString();
    }

    void goodsFoundByNumberOrBarcode()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"A1"_s, u"纸箱"_s, u"6901"_s, 10);
        addGoods(db, u"S1"_s, u"停用品"_s, u"6902"_s, 10, true);
        // Its barcode is the number of the goods below.
        addGoods(db, u"A0"_s, u"别的"_s, u"B2"_s, 1);
        addGoods(db, u"B2"_s, u"盒装"_s, u"6903"_s, 5);
        const auto goods = StockBill::findGoods(db, code);
        QCOMPARE(goods.has_value(), !found.isEmpty());
        if (goods) {
            QCOMPARE(goods->id, found);
            QCOMPARE(goods->unit, u"个"_s);
        }
        if (found == u"A1"_s) {
            QCOMPARE(goods->name, u"纸箱"_s);
            QCOMPARE(goods->inPrice, 11.0);
        }
    }

    void sameGoodsMergesOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("firstQuantity");
        QTest::addColumn<double>("firstAmount");
        // The line keeps its unit price: 5 more at its 4 each.
        QTest::newRow("merged") << true << 1 << 7.0 << 28.0;
        QTest::newRow("separate") << false << 2 << 2.0 << 8.0;
    }

    void sameGoodsMergesOnlyWhenAsked()
    {
        QFETCH(bool, merge);
        QFETCH(int, lines);
        QFETCH(double, firstQuantity);
        QFETCH(double, firstAmount);
        LineTable table(StockBill::fields());
        StockBill::add(table, entry(u" A1 "_s, u"纸箱 "_s, 4, 2, 8), merge);
        StockBill::add(table, entry(u"A1"_s, u"纸箱"_s, 5, 5, 25), merge);
        QCOMPARE(table.count(), lines);
        QCOMPARE(table.text(0, u"goodsid"_s), u"A1"_s);
        QCOMPARE(table.text(0, u"goodsname"_s), u"纸箱"_s);
        QCOMPARE(table.number(0, u"salecount"_s), firstQuantity);
        QCOMPARE(table.number(0, u"totalmoney"_s), firstAmount);
        QCOMPARE(table.number(0, u"saleprice"_s), 4.0);
    }

    void goodsByNumberIgnoresBarcodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("found"); // empty: none
        QTest::newRow("number") << u"A1"_s << u"A1"_s;
        QTest::newRow("number in another case") << u" a1 "_s << u"A1"_s;
        QTest::newRow("barcode") << u"6901"_s << QString();
        QTest::newRow("unknown") << u"ZZ"_s << QString();
    }

    void goodsByNumberIgnoresBarcodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, found);
        TestShop shop;
        addGoods(shop.db(), u"A1"_s, u"纸箱"_s, u"6901"_s, 10);
        const auto goods = StockBill::goodsByNumber(shop.db(), code);
        QCOMPARE(goods ? goods->id : QString(), found);
    }

    // The entry panel of the other stock changes: quantity, discount,
    // reference price, unit price and amount, in that order.
    void otherChangePricesFollow_data()
    {
        using C = StockBill::Changed;
        QTest::addColumn<int>("changed");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("quantity") << int(C::Quantity) << QList<double>{5, 10, 0.8, 8, 8}
                                  << QList<double>{5, 10, 0.8, 8, 40};
        QTest::newRow("discount") << int(C::Rebate) << QList<double>{2, 10, 0.5, 8, 16}
                                  << QList<double>{2, 10, 0.5, 5, 10};
        QTest::newRow("reference price")
            << int(C::ReferencePrice) << QList<double>{2, 20, 0.5, 5, 10}
            << QList<double>{2, 20, 0.5, 10, 20};
        QTest::newRow("unit price gives the discount")
            << int(C::UnitPrice) << QList<double>{3, 10, 1, 7, 30}
            << QList<double>{3, 10, 0.7, 7, 21};
        QTest::newRow("unit price above the reference keeps the discount at 1")
            << int(C::UnitPrice) << QList<double>{1, 10, 0.5, 12, 5}
            << QList<double>{1, 10, 1, 12, 12};
        QTest::newRow("unit price without a reference price")
            << int(C::UnitPrice) << QList<double>{2, 0, 1, 7, 0} << QList<double>{2, 0, 1, 7, 0};
        QTest::newRow("amount gives unit price and discount")
            << int(C::Amount) << QList<double>{4, 10, 1, 10, 32}
            << QList<double>{4, 10, 0.8, 8, 32};
        QTest::newRow("amount of no quantity")
            << int(C::Amount) << QList<double>{0, 10, 1, 10, 32} << QList<double>{0, 10, 1, 10, 32};
    }

    void otherChangePricesFollow()
    {
        QFETCH(int, changed);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        const StockBill::Prices p = StockBill::followChange(
            {before[0], before[1], before[2], before[3], before[4]}, StockBill::Changed(changed));
        QCOMPARE((QList<double>{p.quantity, p.referencePrice, p.rebate, p.unitPrice, p.amount}),
                 after);
    }

    void referenceWorkedBackOnEnter_data()
    {
        using C = StockBill::Changed;
        QTest::addColumn<int>("entered");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("unit price") << int(C::UnitPrice) << QList<double>{3, 0, 0.5, 4, 0}
                                    << QList<double>{3, 8, 0.5, 4, 12};
        QTest::newRow("amount") << int(C::Amount) << QList<double>{4, 0, 0.5, 0, 20}
                                << QList<double>{4, 10, 0.5, 5, 20};
        QTest::newRow("a reference price stays")
            << int(C::UnitPrice) << QList<double>{3, 6, 0.5, 4, 0}
            << QList<double>{3, 6, 0.5, 4, 0};
        // Nothing divides by a discount or a quantity of 0.
        QTest::newRow("discount 0")
            << int(C::UnitPrice) << QList<double>{3, 0, 0, 4, 0} << QList<double>{3, 0, 0, 4, 0};
        QTest::newRow("amount of no quantity")
            << int(C::Amount) << QList<double>{0, 0, 1, 0, 20} << QList<double>{0, 0, 1, 0, 20};
    }

    void referenceWorkedBackOnEnter()
    {
        QFETCH(int, entered);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        const StockBill::Prices p = StockBill::completeReference(
            {before[0], before[1], before[2], before[3], before[4]}, StockBill::Changed(entered));
        QCOMPARE((QList<double>{p.quantity, p.referencePrice, p.rebate, p.unitPrice, p.amount}),
                 after);
    }

    void splitPricesFollow_data()
    {
        using C = StockBill::Changed;
        QTest::addColumn<int>("changed");
        QTest::addColumn<QList<double>>("before");
        QTest::addColumn<QList<double>>("after");
        QTest::newRow("quantity") << int(C::Quantity) << QList<double>{12, 8, 1, 9, 9}
                                  << QList<double>{12, 8, 1, 9, 108};
        QTest::newRow("unit price") << int(C::UnitPrice) << QList<double>{2, 10, 1, 6, 20}
                                    << QList<double>{2, 10, 0.6, 6, 12};
        QTest::newRow("no reference price keeps the discount at 1")
            << int(C::UnitPrice) << QList<double>{2, 0, 1, 6, 0} << QList<double>{2, 0, 1, 6, 12};
        QTest::newRow("amount") << int(C::Amount) << QList<double>{12, 10, 1, 10, 108}
                                << QList<double>{12, 10, 0.9, 9, 108};
        QTest::newRow("amount of no quantity counts one")
            << int(C::Amount) << QList<double>{0, 0, 1, 0, 100} << QList<double>{1, 0, 1, 100, 100};
    }

    void splitPricesFollow()
    {
        QFETCH(int, changed);
        QFETCH(QList<double>, before);
        QFETCH(QList<double>, after);
        const StockBill::Prices p = StockBill::followSplitChange(
            {before[0], before[1], before[2], before[3], before[4]}, StockBill::Changed(changed));
        QCOMPARE((QList<double>{p.quantity, p.referencePrice, p.rebate, p.unitPrice, p.amount}),
                 after);
    }

    void splitSetsTheResultsCost()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"CARTON"_s, u"整箱"_s, u"1"_s, 100);
        addGoods(db, u"PIECE"_s, u"单瓶"_s, u"2"_s, 8);
        addStock(db, u"CARTON"_s, 2);
        addStock(db, u"PIECE"_s, 12);

        LineTable lines(StockBill::fields());
        StockBill::add(lines, entry(u"PIECE"_s, u"单瓶"_s, 9, 12, 108), false);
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
        QCOMPARE(headerMoney(db, number), -108.0);
        const auto piece = db.query(u"select priorprice,costprice from goodsinfo "
                                    "where goodsid='PIECE'"_s);
        QCOMPARE(piece->number(u"priorprice"_s), 9.0);
        // 12 at 8 on hand, 12 more for 108.
        QCOMPARE(piece->number(u"costprice"_s), (12 * 8 + 108) / 24.0);
        QVERIFY(number.startsWith(u"CZ"_s));
    }

    void assemblyChangesNoPrice()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"P1"_s, u"零件一"_s, u"1"_s, 30);
        addGoods(db, u"P2"_s, u"零件二"_s, u"2"_s, 20);
        addGoods(db, u"SET"_s, u"套装"_s, u"3"_s, 45);
        addStock(db, u"P1"_s, 1);
        addStock(db, u"P2"_s, 1);

        LineTable lines(StockBill::fields());
        StockBill::add(lines, entry(u"P1"_s, u"零件一"_s, 30, 1, 30), false);
        StockBill::add(lines, entry(u"P2"_s, u"零件二"_s, 20, 1, 20), false);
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
        const auto costs =
            db.query(u"select sum(costprice) as c, sum(priorprice) as p from goodsinfo"_s);
        QCOMPARE(costs->number(u"c"_s), 95.0);
        QCOMPARE(costs->number(u"p"_s), 95.0);
    }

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

        LineTable lines(StockBill::fields());
        for (const QString &part : parts) {
            const QString name = part == u"P1"_s ? u"有货"_s : u"零件"_s;
            StockBill::add(lines, entry(part, name, 1, 2, 2), false);
        }
        StockBill::Entry upper;
        if (head == u"P1x3"_s)
            upper = entry(u"P1"_s, u"有货"_s, 1, 3, 3);
        else if (!head.isEmpty())
            upper = entry(head, head == u"NONE"_s ? u"无货"_s : u"套装"_s, 1, 1, 1);
        const Document doc =
            billOf(split ? Document::Kind::Split : Document::Kind::Assembly, lines, upper);

        const auto looked = DocumentPosting::refusal(db, doc);
        QCOMPARE(looked ? looked->message : QString(), refusal);
        if (refusal.isEmpty())
            QVERIFY(!DocumentPosting::post(db, doc).isEmpty());
        else
            QVERIFY_THROWS_EXCEPTION(AppError, DocumentPosting::post(db, doc));
        QCOMPARE(bool(db.query(u"select * from transinfo where transcode like 'CZ%'"_s)),
                 refusal.isEmpty());
    }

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
        QCOMPARE(DocumentPosting::proposeNumber(db, Document::Kind::Assembly, now),
                 stem + u"0004"_s);
        QCOMPARE(DocumentPosting::proposeNumber(db, Document::Kind::StockIn, now),
                 u"QT"_s + now.toString(u"yyyyMMdd"_s) + u"0001"_s);
    }
};

QTEST_GUILESS_MAIN(TestStockBill)
#include "tst_stockbill.moc"

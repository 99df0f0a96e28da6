#include "TestShop.h"

#include "app/Session.h"
#include "data/DataRoutines.h"
#include "data/DocumentNumber.h"
#include "data/SysLog.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Stock, cost, balance and numbering lookups, on the engine ctest names.
class TestDataRoutines : public QObject
{
    Q_OBJECT

private:
    static void addDocument(Database &db, const QString &code,
                            const QList<std::pair<QString, double>> &lines)
    {
        db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                   "values(:tc,'采购入库','2026-12-12 09:00:00','000')"_s,
                   {code});
        for (const auto &[goods, num] : lines) {
            db.execute(
                u"insert into transdetail(transcode,goodsid,num,nmoney) values(:tc,:g,:n,0)"_s,
                {code, goods, num});
        }
    }

    static void addGoods(Database &db, const QString &id, double costPrice)
    {
        db.execute(u"insert into goodsinfo(goodsid,goodsname,costprice) values(:id,:n,:c)"_s,
                   {id, u"商品"_s + id, costPrice});
    }

private slots:
    void stockSuffices_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("expected");
        QTest::newRow("never moved, nothing asked") << u"none"_s << 0.0 << false;
        QTest::newRow("lines sum to 0, nothing asked") << u"zero"_s << 0.0 << true;
        QTest::newRow("lines sum to 0, one asked") << u"zero"_s << 1.0 << false;
        QTest::newRow("exactly the stock") << u"five"_s << 5.0 << true;
        QTest::newRow("more than the stock") << u"five"_s << 5.5 << false;
        QTest::newRow("line of a missing document") << u"orphan"_s << 0.0 << false;
    }

    void stockSuffices()
    {
        QFETCH(QString, goods);
        QFETCH(double, quantity);
        QFETCH(bool, expected);
        TestShop shop;
        Database &db = shop.db();
        addDocument(db, u"CG202612120001"_s, {{u"zero"_s, 3}, {u"five"_s, 8}});
        addDocument(db, u"XS202612120001"_s, {{u"zero"_s, -3}, {u"five"_s, -3}});
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('gone','orphan',4)"_s);
        QCOMPARE(DataRoutines::stockSuffices(db, goods, quantity), expected);
    }

    void weightedCostPrice_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected");
        QTest::newRow("purchase 5 at 12 onto 5 at 10") << 10.0 << 5.0 << 60.0 << 5.0 << 11.0;
        QTest::newRow("no cost price yet") << 0.0 << 5.0 << 60.0 << 5.0 << 12.0;
        QTest::newRow("return 2 for 30 onto 10 at 11") << 11.0 << 10.0 << -30.0 << -2.0 << 10.0;
        QTest::newRow("stock would be zero") << 11.0 << 2.0 << -30.0 << -2.0 << 15.0;
        QTest::newRow("unit price to 5 places") << 0.0 << 0.0 << 10.0 << 3.0 << 3.33333;
        QTest::newRow("result to 6 places") << 1.0 << 1.0 << 1.0 << 2.0 << 0.666667;
    }

    void weightedCostPrice()
    {
        QFETCH(double, cost);
        QFETCH(double, stock);
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, expected);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"g1"_s, cost);
        if (stock != 0)
            addDocument(db, u"CG202612120001"_s, {{u"g1"_s, stock}});
        QCOMPARE(DataRoutines::weightedCostPrice(db, u"g1"_s, amount, quantity), expected);
    }

    void weightedCostPriceOfUnknownGoodsIsTheUnitPrice()
    {
        TestShop shop;
        QCOMPARE(DataRoutines::weightedCostPrice(shop.db(), u"nothing"_s, -50, -4), 12.5);
    }

    void documentExists()
    {
        TestShop shop;
        addDocument(shop.db(), u"XS261212103001"_s, {});
        QVERIFY(DataRoutines::documentExists(shop.db(), u"XS261212103001"_s));
        QVERIFY(!DataRoutines::documentExists(shop.db(), u"XS261212103002"_s));
    }

    void storedValueBalance()
    {
        TestShop shop;
        Database &db = shop.db();
        QCOMPARE(DataRoutines::storedValueBalance(db, u"m1"_s), 0.0);
        for (double money : {100.0, -30.5, 20.0}) {
            db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype) "
                       "values('m1',:m,'充值')"_s,
                       {money});
        }
        db.execute(u"insert into client_fill_money(clientid,eventmoney) values('m2',7)"_s);
        QCOMPARE(DataRoutines::storedValueBalance(db, u"m1"_s), 89.5);
    }

    void documentNumbers_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first of the day")
            << QStringList{u"CG202612110007"_s} << 0 << u"CG202612120001"_s;
        QTest::newRow("count-based")
            << QStringList{u"CG202612120001"_s, u"CG202612120002"_s} << 0 << u"CG202612120003"_s;
        QTest::newRow("count-based after a gap fills nothing in")
            << QStringList{u"CG202612120001"_s, u"CG202612120005"_s} << 0 << u"CG202612120003"_s;
        QTest::newRow("highest-based after a gap")
            << QStringList{u"QT202612120001"_s, u"QT202612120005"_s} << 1 << u"QT202612120006"_s;
        QTest::newRow("highest-based, first of the day")
            << QStringList{} << 1 << u"QT202612120001"_s;
        QTest::newRow("front desk, minute stamp")
            << QStringList{u"XS261212103001"_s, u"XS202612120001"_s} << 2 << u"XS261212103002"_s;
    }

    void documentNumbers()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        TestShop shop;
        for (const QString &code : existing)
            addDocument(shop.db(), code, {});
        const DocumentNumber::Kind kinds[] = {DocumentNumber::purchase(),
                                              DocumentNumber::otherStockChange(),
                                              DocumentNumber::frontDeskSale()};
        const QDateTime when(QDate(2026, 12, 12), QTime(10, 30, 45));
        QCOMPARE(DocumentNumber::next(shop.db(), kinds[kind], when), expected);
    }

    void heldBillsAreNumberedInTheirOwnTable()
    {
        TestShop shop;
        const QDateTime when(QDate(2026, 12, 12), QTime(10, 30, 45));
        shop.db().execute(u"insert into transsubinfo(transcode) values('GD202612121030450001')"_s);
        QCOMPARE(DocumentNumber::next(shop.db(), DocumentNumber::heldBill(), when),
                 u"GD202612121030450002"_s);
    }

    void sysLogCarriesOperatorAndTime()
    {
        TestShop shop;
        SysLog::write(shop.db(), u"007"_s, u"操作员登录"_s, u"【收银员】登录！"_s);
        const auto rs = shop.db().query(u"select * from syslog"_s);
        QVERIFY(rs);
        QCOMPARE(rs->text(u"eventtype"_s), u"操作员登录"_s);
        QCOMPARE(rs->text(u"eventcontent"_s), u"【收银员】登录！"_s);
        QCOMPARE(rs->text(u"operid"_s), u"007"_s);
        QVERIFY(
            QDateTime::fromString(rs->text(u"eventdate"_s), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    }
};

QTEST_GUILESS_MAIN(TestDataRoutines)
#include "tst_dataroutines.moc"

/*
 * Checks the lookups of DataRoutines, DocumentNumber and SysLog against a real shop database:
 * whether stock covers a quantity, the weighted cost price after a purchase or return, whether a
 * document exists, a member's stored-value balance, the next free document number of every kind,
 * and the fields of a log row. The data-driven tests share one shop from m_shops and clear or seed
 * the tables they read. Tests that need a database of their own build a TestShop. Each expectation
 * is a worked case, so a changed rule shows up as a named failing row.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/data/DataRoutines.h"
#include "core/data/DocumentNumber.h"
#include "core/data/SysLog.h"

#include <QtTest>

#include <map>

using namespace Qt::StringLiterals;
using namespace smpos;

// Stock, cost, balance and numbering lookups, on the engine ctest names.
class TestDataRoutines : public QObject
{
    Q_OBJECT

private:
    // One shop shared by the data-driven tests across all their rows; cleanupTestCase releases it
    // after the last test.
    FunctionShop m_shops;

    // Writes a header with a fixed type, time and operator '000', then one line per goods and
    // quantity pair with money 0. An empty list writes the header alone, which is what
    // documentExists needs.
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

    // The goods name is built from the id; only the cost price matters to the tests.
    static void addGoods(Database &db, const QString &id, double costPrice)
    {
        db.execute(u"insert into goodsinfo(goodsid,goodsname,costprice) values(:id,:n,:c)"_s,
                   {id, u"商品"_s + id, costPrice});
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void stockSuffices_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("expected");
        // Goods with no line at all do not suffice even for nothing, while "zero", whose lines sum
        // to 0, does.
        QTest::newRow("never moved, nothing asked") << u"none"_s << 0.0 << false;
        QTest::newRow("lines sum to 0, nothing asked") << u"zero"_s << 0.0 << true;
        QTest::newRow("lines sum to 0, one asked") << u"zero"_s << 1.0 << false;
        // The stock of "five" is 8 bought less 3 sold, so 5 is enough and 5.5 is not.
        QTest::newRow("exactly the stock") << u"five"_s << 5.0 << true;
        QTest::newRow("more than the stock") << u"five"_s << 5.5 << false;
        // Every line counts, as in the stock lists, whether its header is there or not.
        QTest::newRow("line of a missing document, its quantity") << u"orphan"_s << 4.0 << true;
        QTest::newRow("line of a missing document, more") << u"orphan"_s << 4.5 << false;
        // Its document deleted, the goods have not moved at all.
        QTest::newRow("every line deleted, nothing asked") << u"gone"_s << 0.0 << false;
    }

    void stockSuffices()
    {
        QFETCH(QString, goods);
        QFETCH(double, quantity);
        QFETCH(bool, expected);
        // The documents are inserted only when get() reports through made that it built the shop,
        // so later rows read the same data instead of inserting it again.
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made) {
            // With the next document these leave "zero" at 3 − 3 = 0 and "five" at 8 − 3 = 5.
            addDocument(db, u"CG202612120001"_s, {{u"zero"_s, 3}, {u"five"_s, 8}});
            addDocument(db, u"XS202612120001"_s, {{u"zero"_s, -3}, {u"five"_s, -3}});
            // A line whose number 'gone' has no header, giving "orphan" 4 without any document.
            db.execute(
                u"insert into transdetail(transcode,goodsid,num) values('gone','orphan',4)"_s);
            // Goods "gone" get a line of 6 and then lose the line and its header, so nothing of
            // them is left.
            addDocument(db, u"CG202612120002"_s, {{u"gone"_s, 6}});
            db.execute(u"delete from transdetail where transcode='CG202612120002'"_s);
            db.execute(u"delete from transinfo where transcode='CG202612120002'"_s);
        }
        // The rows of the data table are all checked against this one data set.
        QCOMPARE(DataRoutines::stockSuffices(db, goods, quantity), expected);
    }

    // The rows follow (cost × stock + amount) / (stock + quantity), and fall back to the unit
    // price amount / quantity when there is no cost price or the new stock would be zero.
    void weightedCostPrice_data()
    {
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("expected");
        // (10 × 5 + 60) / (5 + 5) = 110 / 10 = 11.
        QTest::newRow("purchase 5 at 12 onto 5 at 10") << 10.0 << 5.0 << 60.0 << 5.0 << 11.0;
        // With a cost price of 0 the result is the unit price 60 / 5 = 12, not (0 + 60) / 10 = 6.
        QTest::newRow("no cost price yet") << 0.0 << 5.0 << 60.0 << 5.0 << 12.0;
        // (11 × 10 − 30) / (10 − 2) = 80 / 8 = 10.
        QTest::newRow("return 2 for 30 onto 10 at 11") << 11.0 << 10.0 << -30.0 << -2.0 << 10.0;
        // A stock of 2 plus −2 leaves 0, so the result is the unit price −30 / −2 = 15.
        QTest::newRow("stock would be zero") << 11.0 << 2.0 << -30.0 << -2.0 << 15.0;
        // No stock and no cost, so the result is the unit price 10 / 3, rounded to 5 places.
        QTest::newRow("unit price to 5 places") << 0.0 << 0.0 << 10.0 << 3.0 << 3.33333;
        // (1 × 1 + 1) / (1 + 2) = 2 / 3, rounded to 6 places.
        QTest::newRow("result to 6 places") << 1.0 << 1.0 << 1.0 << 2.0 << 0.666667;
    }

    void weightedCostPrice()
    {
        QFETCH(double, cost);
        QFETCH(double, stock);
        QFETCH(double, amount);
        QFETCH(double, quantity);
        QFETCH(double, expected);
        // The shared shop keeps the rows of the previous data row, so all three tables are emptied
        // before g1 is written again.
        Database &db = m_shops.get().db();
        for (const QString &table : {u"goodsinfo"_s, u"transinfo"_s, u"transdetail"_s})
            db.execute(u"delete from %1"_s.arg(table));
        addGoods(db, u"g1"_s, cost);
        // A stock of 0 writes no line at all, so in those rows g1 has never moved.
        if (stock != 0)
            addDocument(db, u"CG202612120001"_s, {{u"g1"_s, stock}});
        QCOMPARE(DataRoutines::weightedCostPrice(db, u"g1"_s, amount, quantity), expected);
    }

    void weightedCostPriceOfUnknownGoodsIsTheUnitPrice()
    {
        TestShop shop;
        // Goods without a goods row get the unit price: −50 / −4 = 12.5.
        QCOMPARE(DataRoutines::weightedCostPrice(shop.db(), u"nothing"_s, -50, -4), 12.5);
    }

    void documentExists()
    {
        TestShop shop;
        // A header with no lines is enough for its number to exist; the neighbouring number does
        // not.
        addDocument(shop.db(), u"XS261212103001"_s, {});
        QVERIFY(DataRoutines::documentExists(shop.db(), u"XS261212103001"_s));
        QVERIFY(!DataRoutines::documentExists(shop.db(), u"XS261212103002"_s));
    }

    void storedValueBalance()
    {
        TestShop shop;
        Database &db = shop.db();
        // A member with no rows has a balance of 0, not a failure.
        QCOMPARE(DataRoutines::storedValueBalance(db, u"m1"_s), 0.0);
        // The three events of m1 sum to 100 − 30.5 + 20 = 89.5.
        for (double money : {100.0, -30.5, 20.0}) {
            db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype) "
                       "values('m1',:m,'充值')"_s,
                       {money});
        }
        // This row of another member, without an event type, must not reach m1's sum.
        db.execute(u"insert into client_fill_money(clientid,eventmoney) values('m2',7)"_s);
        QCOMPARE(DataRoutines::storedValueBalance(db, u"m1"_s), 89.5);
    }

    void documentNumbers_data()
    {
        // Every kind with its prefix, time stamp, width, rule and the table of
        // its numbers. The numbers 1 and 5 of the stem are stored: the count rule
        // proposes 3, the highest rule 6. "elsewhere" goes to the other table.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("elsewhere");
        QTest::addColumn<QString>("expected");
        // Adds a row whose stored numbers are the stem plus 1 and plus 5, zero-padded to the
        // width, with nothing in the other table.
        const auto row = [](const char *name, const QString &kind, const QString &table,
                            const QString &stem, int width, const QString &expected) {
            // For the stem "CG20261212" and width 4, code(5) is "CG202612120005".
            const auto code = [&](int n) { return stem + u"%1"_s.arg(n, width, 10, QChar(u'0')); };
            QTest::newRow(name) << kind << table << QStringList{code(1), code(5)} << QStringList{}
                                << expected;
        };
        const QString documents = u"transinfo"_s;
        row("purchase", u"purchase"_s, documents, u"CG20261212"_s, 4, u"CG202612120003"_s);
        row("purchase return", u"purchaseReturn"_s, documents, u"CT20261212"_s, 4,
            u"CT202612120003"_s);
        row("wholesale", u"wholesale"_s, documents, u"XS20261212"_s, 4, u"XS202612120003"_s);
        row("wholesale return", u"wholesaleReturn"_s, documents, u"XT20261212"_s, 4,
            u"XT202612120003"_s);
        // The front desk stamp runs from the two-digit year to the minute, so its serial has only
        // 2 digits.
        row("front desk sale", u"frontDeskSale"_s, documents, u"XS2612121030"_s, 2,
            u"XS261212103003"_s);
        row("front desk return", u"frontDeskReturn"_s, documents, u"XT2612121030"_s, 2,
            u"XT261212103003"_s);
        row("other stock change", u"otherStockChange"_s, documents, u"QT20261212"_s, 4,
            u"QT202612120006"_s);
        row("stocktaking", u"stocktaking"_s, documents, u"PD20261212"_s, 4, u"PD202612120003"_s);
        row("split and assembly", u"splitAssembly"_s, documents, u"CZ20261212"_s, 4,
            u"CZ202612120006"_s);
        // Held bills stamp the time to the second, keep 4 digits and are stored in transsubinfo.
        row("held bill", u"heldBill"_s, u"transsubinfo"_s, u"GD20261212103045"_s, 4,
            u"GD202612121030450003"_s);

        // The previous day's number does not count toward today's, so the serial starts again at
        // 0001.
        QTest::newRow("first of the day")
            << u"purchase"_s << documents << QStringList{u"CG202612110007"_s} << QStringList{}
            << u"CG202612120001"_s;
        QTest::newRow("highest rule, first of the day")
            << u"splitAssembly"_s << documents << QStringList{} << QStringList{}
            << u"CZ202612120001"_s;
        // 0001 to 0003 saved, 0002 deleted: the count gives 0003 again.
        QTest::newRow("count rule, the count is taken after a deletion")
            << u"purchase"_s << documents << QStringList{u"CG202612120001"_s, u"CG202612120003"_s}
            << QStringList{} << u"CG202612120004"_s;
        // Three stored numbers make the count propose 0004, which is taken, so 0005 follows.
        QTest::newRow("count rule, several taken after deletions")
            << u"stocktaking"_s << documents
            << QStringList{u"PD202612120002"_s, u"PD202612120003"_s, u"PD202612120004"_s}
            << QStringList{} << u"PD202612120005"_s;
        // XS202612120001 shares the prefix but not the stamp, so only XS261212103001 counts and 02
        // follows.
        QTest::newRow("front desk, the other stamp of the prefix is not counted")
            << u"frontDeskSale"_s << documents
            << QStringList{u"XS261212103001"_s, u"XS202612120001"_s} << QStringList{}
            << u"XS261212103002"_s;
        // A held bill's number in transsubinfo does not take up a purchase number in transinfo.
        QTest::newRow("held bills are not counted as documents")
            << u"purchase"_s << documents << QStringList{} << QStringList{u"CG202612120001"_s}
            << u"CG202612120001"_s;
        QTest::newRow("documents are not counted as held bills")
            << u"heldBill"_s << u"transsubinfo"_s << QStringList{}
            << QStringList{u"GD202612121030450001"_s} << u"GD202612121030450001"_s;
    }

    void documentNumbers()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, elsewhere);
        QFETCH(QString, expected);
        // Maps each kind name of the data rows to the DocumentNumber factory that builds its Kind.
        const std::map<QString, DocumentNumber::Kind (*)()> kinds{
            {u"purchase"_s, &DocumentNumber::purchase},
            {u"purchaseReturn"_s, &DocumentNumber::purchaseReturn},
            {u"wholesale"_s, &DocumentNumber::wholesale},
            {u"wholesaleReturn"_s, &DocumentNumber::wholesaleReturn},
            {u"frontDeskSale"_s, &DocumentNumber::frontDeskSale},
            {u"frontDeskReturn"_s, &DocumentNumber::frontDeskReturn},
            {u"otherStockChange"_s, &DocumentNumber::otherStockChange},
            {u"stocktaking"_s, &DocumentNumber::stocktaking},
            {u"splitAssembly"_s, &DocumentNumber::splitAssembly},
            {u"heldBill"_s, &DocumentNumber::heldBill},
        };
        // A kind name with no factory fails here and names itself, instead of throwing from
        // kinds.at below.
        QVERIFY2(kinds.contains(kind), qPrintable(kind));

        Database &db = m_shops.get().db();
        // Both tables are emptied, since the shared shop keeps the numbers of the previous row.
        db.execute(u"delete from transinfo"_s);
        db.execute(u"delete from transsubinfo"_s);
        // The "elsewhere" numbers go to whichever of the two tables the kind does not use.
        const QString other = table == u"transinfo"_s ? u"transsubinfo"_s : u"transinfo"_s;
        for (const QString &code : existing)
            db.execute(u"insert into %1(transcode) values(:tc)"_s.arg(table), {code});
        for (const QString &code : elsewhere)
            db.execute(u"insert into %1(transcode) values(:tc)"_s.arg(other), {code});

        // The fixed time from which every stamp in the data rows is taken.
        const QDateTime when(QDate(2026, 12, 12), QTime(10, 30, 45));
        const QString number = DocumentNumber::next(db, kinds.at(kind)(), when);
        QCOMPARE(number, expected);
        // The number is free: storing it is not refused as a duplicate.
        db.execute(u"insert into %1(transcode) values(:tc)"_s.arg(table), {number});
    }

    void sysLogCarriesOperatorAndTime()
    {
        TestShop shop;
        SysLog::write(shop.db(), u"007"_s, u"操作员登录"_s, u"【收银员】登录！"_s);
        const auto rs = shop.db().query(u"select * from syslog"_s);
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"eventtype"_s), u"操作员登录"_s);
        QCOMPARE(rs.text(u"eventcontent"_s), u"【收银员】登录！"_s);
        QCOMPARE(rs.text(u"operid"_s), u"007"_s);
        // The write time must be stored as text in exactly this format.
        QVERIFY(QDateTime::fromString(rs.text(u"eventdate"_s), u"yyyy-MM-dd HH:mm:ss"_s).isValid());
    }
};

// Runs the tests without a GUI application; the moc include builds the Q_OBJECT class declared in
// this file.
QTEST_GUILESS_MAIN(TestDataRoutines)
#include "tst_dataroutines.moc"

/*
 * Checks the pick-list searches for goods, clients and suppliers against one shop, filled once
 * with three goods, two clients with documents and two suppliers. Each data row carries a search
 * as a callable that runs on that database, and the result is reduced to its key column in row
 * order. The rows show that a typed text is matched inside single columns and that lower case
 * finds upper-case short codes. They also show that stopped goods are left out and that quote
 * characters are matched as plain text. Two further tests check the stock computed per goods and
 * the spending computed per client.
 */
#include "FunctionShop.h"

#include "core/data/Database.h"
#include "core/masterdata/SelectionQueries.h"

#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace smpos;

using Search = std::function<RecordSet(Database &)>;
// Registers the callable type so it can be a column of test data.
Q_DECLARE_METATYPE(Search)

namespace {
// Goods, clients and suppliers every row of a test function looks through.
void fill(Database &db)
{
    // All goods share category '1' and one unit. The stopped flag is what the searches below
    // filter on.
    const auto goods = [&](const QString &id, const QString &name, const QString &code,
                           const QString &barcode, bool stopped) {
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,"
                   "spec,remark,isspec,isstop) values(:id,'1',:n,:jm,:bc,'瓶','','',false,:st)"_s,
                   {id, name, code, barcode, stopped});
    };
    goods(u"G001"_s, u"可口可乐 500ml"_s, u"KKKL500ML"_s, u"6901234567890"_s, false);
    goods(u"G002"_s, u"雪碧"_s, u"XB"_s, u"6909999000011"_s, false);
    goods(u"G003"_s, u"停用饮料"_s, u"TYYL"_s, u"6900000000033"_s, true);
    // Stock moves: G001 nets 10 - 3 = 7, G003 gets 5 but is stopped, and G002 never moves.
    for (const auto &[goodsid, num] :
         {std::pair{u"G001"_s, 10.0}, std::pair{u"G001"_s, -3.0}, std::pair{u"G003"_s, 5.0}}) {
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('X',:g,:n)"_s,
                   {goodsid, num});
    }

    const auto client = [&](const QString &id, const QString &type, const QString &name,
                            const QString &tel) {
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,linker,tel) "
                   "values(:id,:t,:n,'','',:tel)"_s,
                   {id, type, name, tel});
    };
    client(u"C001"_s, u"1"_s, u"张三"_s, u"13800001111"_s);
    client(u"C002"_s, u"2"_s, u"李四"_s, u"13900002222"_s);
    // `n` numbers the documents T1, T2 and T3 so that each transcode is distinct.
    int n = 0;
    // All three documents name C001: a sale of 100, a return of -30 and a purchase of 55. The
    // spending test expects 100 - 30 = 70, with the purchase left out.
    for (const auto &[type, money] :
         {std::pair{u"前台销售"_s, 100.0}, std::pair{u"销售退货"_s, -30.0},
          std::pair{u"采购入库"_s, 55.0}}) {
        db.execute(u"insert into transinfo(transcode,transtype,csid,transmoney) "
                   "values(:tc,:tt,'C001',:m)"_s,
                   {u"T%1"_s.arg(++n), type, money});
    }

    db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma,linker,tel) "
               "values('S01','东方食品','DFSP','王五','0755-1234')"_s);
    db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma,linker,tel) "
               "values('S02','南方饮料','NFYL','赵六','0755-9876')"_s);
}

// Collects one field's text from every row in result order, so each expected list also checks the
// ordering.
QStringList column(const RecordSet &rs, const QString &field)
{
    QStringList values;
    for (const auto &row : rs)
        values << row.text(field);
    return values;
}
} // namespace

class TestSelectionQueries : public QObject
{
    Q_OBJECT

    FunctionShop m_shop;

    // `fill` runs only when `get` reports that it made a new shop, so the shared shop is filled
    // once and later calls reuse its rows.
    Database &db()
    {
        bool made = false;
        TestShop &shop = m_shop.get(&made);
        if (made)
            fill(shop.db());
        return shop.db();
    }

private slots:
    // Frees the shop shared by every test of this class.
    void cleanupTestCase() { m_shop.release(); }

    void finds_data()
    {
        QTest::addColumn<Search>("search");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found");
        const QString g = u"goodsid"_s, c = u"clientid"_s, s = u"Supplierid"_s;
        const auto goods = [](const QString &text) {
            return Search([text](Database &db) { return SelectionQueries::goods(db, text); });
        };
        // Lower-case kkkl finds the upper-case short code KKKL500ML.
        QTest::newRow("short code in lower case")
            << goods(u"kkkl"_s) << g << QStringList{u"G001"_s};
        // 45678 sits inside the barcode 6901234567890, so a match anywhere in the column counts.
        QTest::newRow("part of a barcode") << goods(u"45678"_s) << g << QStringList{u"G001"_s};
        QTest::newRow("part of a name") << goods(u"可乐"_s) << g << QStringList{u"G001"_s};
        // Empty text lists every goods in use, ordered G001 then G002; G003 is left out because it
        // is stopped.
        QTest::newRow("every goods in use, stopped left out")
            << goods(QString()) << g << QStringList{u"G001"_s, u"G002"_s};
        QTest::newRow("a stopped goods by its name") << goods(u"停用"_s) << g << QStringList{};
        // A text that spans two columns finds nothing, so each column is matched on its own rather
        // than joined to the next.
        QTest::newRow("number running into name") << goods(u"G002雪"_s) << g << QStringList{};
        QTest::newRow("short code running into barcode") << goods(u"xb69"_s) << g << QStringList{};
        // A typed % still works only within one column, so G%雪 matches neither the number nor the
        // name alone. The _ in k_kl stands for one character and finds KKKL500ML.
        QTest::newRow("wildcard across columns") << goods(u"G%雪"_s) << g << QStringList{};
        QTest::newRow("wildcard within a short code")
            << goods(u"k_kl"_s) << g << QStringList{u"G001"_s};
        QTest::newRow("a category, stopped left out")
            << Search([](Database &db) { return SelectionQueries::goodsOfCategory(db, u"1"_s); })
            << g << QStringList{u"G001"_s, u"G002"_s};
        // 0000222 lies inside C002's number 13900002222.
        QTest::newRow("client by part of the phone")
            << Search([](Database &db) { return SelectionQueries::clients(db, u"0000222"_s); }) << c
            << QStringList{u"C002"_s};
        QTest::newRow("client type")
            << Search([](Database &db) { return SelectionQueries::clientsOfType(db, u"2"_s); }) << c
            << QStringList{u"C002"_s};
        QTest::newRow("supplier by contact")
            << Search([](Database &db) { return SelectionQueries::suppliers(db, u"赵六"_s); }) << s
            << QStringList{u"S02"_s};
        QTest::newRow("supplier by short code in lower case")
            << Search([](Database &db) { return SelectionQueries::suppliers(db, u"dfsp"_s); }) << s
            << QStringList{u"S01"_s};
        // Quote characters are matched as plain text, so this row expects no supplier rather than
        // every one.
        QTest::newRow("a wildcard typed stays a search") << Search([](Database &db) {
            return SelectionQueries::suppliers(db, u"x' or '1'='1"_s);
        }) << s << QStringList{};
    }

    void finds()
    {
        QFETCH(Search, search);
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        QCOMPARE(column(search(db()), key), found);
    }

    void goodsCarryTheirStock()
    {
        // Empty text returns goods in key order, so the first row is G001, with stock 10 + (-3) =
        // 7.
        const RecordSet rs = SelectionQueries::goods(db(), QString());
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"goodsid"_s), u"G001"_s);
        QCOMPARE(rs.number(u"sumnum"_s), 7.0);
        QCOMPARE(rs.text(u"goodsname"_s), u"可口可乐 500ml"_s);
        QCOMPARE(rs.row(1).number(u"sumnum"_s), 0.0); // never moved
    }

    void clientSpendingCountsSalesLessReturns()
    {
        // 张三 has a sale of 100 and a return of -30, giving 70; the purchase of 55 is not counted.
        const RecordSet rs = SelectionQueries::clients(db(), u"张三"_s);
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.number(u"summoney"_s), 70.0);
        // 李四 has no documents, yet summoney reads 0 rather than an empty value.
        const RecordSet none = SelectionQueries::clients(db(), u"李四"_s);
        QCOMPARE(none.number(u"summoney"_s), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSelectionQueries)
#include "tst_selectionqueries.moc"

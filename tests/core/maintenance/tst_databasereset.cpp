/*
 * Tests DatabaseReset::run over a shop that fill() has given a row in every group. state() takes a
 * snapshot of row counts per table, the stock total and the points of client '000', as
 * "name=value" strings. changed() lays the expected values over the snapshot taken before the
 * reset. So each data row lists only what changes, and every figure it does not list must stay as
 * it was. A last test makes one statement fail and checks that nothing changes.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/maintenance/DatabaseReset.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Lets Choice serve as a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(DatabaseReset::Choice)

// The data reset over a shop with a row in every group: what each choice
// empties and what it must keep.
class TestDatabaseReset : public QObject
{
    Q_OBJECT

    static void fill(Database &db)
    {
        // Three documents with different code prefixes each have one detail line; when only the ZZ
        // line is left, the expected stock is its 3. Client '000' already exists in a fresh shop,
        // so only its points are set.
        const QStringList statements{
            u"insert into transinfo(transcode,transtype) values('XS202405150001','销售'),"
            "('CG202405150001','采购'),('ZZ202405150001','外来')"_s,
            u"insert into transdetail(transcode,goodsid,num) values('XS202405150001','G1',-2),"
            "('CG202405150001','G1',10),('ZZ202405150001','G1',3)"_s,
            u"insert into trans_money_list(transcode,paymode,paymoney) "
            "values('XS202405150001','PM001',5),('ZZ202405150001','PM001',1)"_s,
            u"insert into dueinfo(duetype,transcode,csid,arrear) values('应收','XS202405150001',"
            "'C1',3)"_s,
            u"insert into transsubinfo(transcode,csid) values('GD0001','000')"_s,
            u"insert into transsubdetail(transcode,goodsid,num) values('GD0001','G1',1)"_s,
            u"insert into client_fill_money(clientid,eventmoney,eventtype) values('C1',100,'充值')"_s,
            u"insert into costinfo(cid,inmoney,operid) values('T1',50,'000')"_s,
            u"insert into client_category(categoryid,category) values('2','会员')"_s,
            u"insert into clientinfo(clientid,categoryid,clientname,integral,isdef) "
            "values('C1','2','王小明',80,false)"_s,
            u"update clientinfo set integral=30 where clientid='000'"_s,
            u"insert into paymodeinfo(pmid,paymode,issys) values('PM900','购物券',false)"_s,
            u"insert into goods_category(categoryid,category) values('1','饮料')"_s,
            u"insert into goodsinfo(goodsid,goodsname) values('G1','矿泉水')"_s,
            u"insert into changegoodsinfo(goodsid,goodsname) values('L1','雨伞')"_s,
            u"insert into changegoodslog(memid,goodsid,cgnum) values('C1','L1',1)"_s,
            u"insert into inout_category(categoryid,category) values('T1','房租')"_s,
            u"insert into storage_change_type(categoryid,category) values('S1','报损')"_s,
            u"insert into supplierinfo(supplierid,supplier) values('S1','供货商')"_s,
            u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
            "values('2024-05-15 10:00:00','登录','x','000')"_s,
            u"insert into workerinfo(workerid,workername,isoper) values('001','收银员',true)"_s,
            u"insert into remind(content,category,month_day,operid) values('付房租','每月','1',"
            "'000')"_s,
        };
        // Statements run one by one; any refusal throws and fails the test.
        for (const QString &sql : statements)
            db.execute(sql);
    }

    // Rows per table, and the figures that must survive, as one list.
    static QStringList state(Database &db)
    {
        QStringList figures;
        for (const QString &table : {u"transinfo"_s,
                                     u"transdetail"_s,
                                     u"trans_money_list"_s,
                                     u"dueinfo"_s,
                                     u"transsubinfo"_s,
                                     u"transsubdetail"_s,
                                     u"client_fill_money"_s,
                                     u"costinfo"_s,
                                     u"client_category"_s,
                                     u"clientinfo"_s,
                                     u"paymodeinfo"_s,
                                     u"goods_category"_s,
                                     u"goodsinfo"_s,
                                     u"changegoodsinfo"_s,
                                     u"changegoodslog"_s,
                                     u"inout_category"_s,
                                     u"storage_change_type"_s,
                                     u"supplierinfo"_s,
                                     u"syslog"_s,
                                     u"workerinfo"_s,
                                     u"remind"_s,
                                     u"mem_level_info"_s}) {
            // Absent tables are skipped, so the snapshot still works after a table is dropped, and
            // mem_level_info counts only where it exists.
            if (!db.tables().contains(table))
                continue;
            figures << u"%1=%2"_s.arg(table).arg(
                db.query(u"select count(*) as n from "_s + table).integer(u"n"_s));
        }
        // coalesce gives 0 instead of null when goods_stock has no rows.
        const RecordSet stock = db.query(u"select coalesce(sum(num),0) as n from goods_stock"_s);
        figures << u"stock=%1"_s.arg(stock.number(u"n"_s));
        figures << u"points000=%1"_s.arg(
            db.query(u"select integral as n from clientinfo where clientid='000'"_s)
                .number(u"n"_s));
        return figures;
    }

    static QStringList changed(QStringList figures, const QStringList &changes)
    {
        for (const QString &change : changes) {
            // The name includes '=', so "stock=" replaces "stock=11" with "stock=0" but cannot
            // match a longer name that starts the same way. A change that names no figure alters
            // nothing.
            const QString name = change.section(u'=', 0, 0) + u"="_s;
            for (QString &f : figures) {
                if (f.startsWith(name))
                    f = change;
            }
        }
        return figures;
    }

private slots:
    void keepsWhatItMust_data()
    {
        QTest::addColumn<DatabaseReset::Choice>("choice");
        QTest::addColumn<QStringList>("changes");

        // Each row copies the previous choice and adds one group, so the expected changes grow
        // from row to row.
        DatabaseReset::Choice sales;
        sales.salesRecords = true;
        // The ZZ document matches no prefix and stays, with its line.
        QTest::newRow("sales records") << sales
                                       << QStringList{u"transinfo=1"_s, u"transdetail=1"_s,
                                                      u"trans_money_list=0"_s, u"stock=3"_s};
        // The ZZ document and its line still stay; top-ups and other charges are emptied as well.
        DatabaseReset::Choice business = sales;
        business.topUps = business.otherCharges = true;
        QTest::newRow("business records")
            << business
            << QStringList{u"transinfo=1"_s,         u"transdetail=1"_s, u"trans_money_list=0"_s,
                           u"client_fill_money=0"_s, u"costinfo=0"_s,    u"stock=3"_s};
        DatabaseReset::Choice stock = business;
        // All documents go now, including the ZZ one, along with debts, and the stock total drops
        // to 0.
        stock.stockAndDebts = true;
        const QStringList stockChanges{
            u"transinfo=0"_s, u"transdetail=0"_s,       u"trans_money_list=0"_s,
            u"dueinfo=0"_s,   u"client_fill_money=0"_s, u"costinfo=0"_s,
            u"stock=0"_s};
        QTest::newRow("stock and debts") << stock << stockChanges;
        DatabaseReset::Choice everything = stock;
        everything.masterData = true;
        // The master-data reset keeps one client and category, one worker and five payment modes,
        // and it resets the points of '000'. transsubinfo, transsubdetail and remind are never
        // listed, so every row requires them unchanged.
        QTest::newRow("master data")
            << everything
            << stockChanges +
                   QStringList{
                       u"client_category=1"_s, u"clientinfo=1"_s,     u"paymodeinfo=5"_s,
                       u"goods_category=0"_s,  u"goodsinfo=0"_s,      u"changegoodsinfo=0"_s,
                       u"changegoodslog=0"_s,  u"inout_category=0"_s, u"storage_change_type=0"_s,
                       u"supplierinfo=0"_s,    u"syslog=0"_s,         u"workerinfo=1"_s,
                       u"points000=0"_s};
        // An empty choice must leave every figure as it was.
        QTest::newRow("nothing chosen") << DatabaseReset::Choice{} << QStringList{};
    }

    void keepsWhatItMust()
    {
        QFETCH(DatabaseReset::Choice, choice);
        QFETCH(QStringList, changes);
        TestShop shop;
        fill(shop.db());
        const QStringList before = state(shop.db());
        DatabaseReset::run(shop.db(), choice);
        QCOMPARE(state(shop.db()), changed(before, changes));
        if (choice.masterData) {
            // The rows that survive must be the defaults: the named walk-in client and category,
            // and worker "000". The payment mode added by fill() must be gone.
            QCOMPARE(shop.db().query(u"select clientname from clientinfo"_s).text(u"clientname"_s),
                     u"零散客户"_s);
            QCOMPARE(shop.db().query(u"select category from client_category"_s).text(u"category"_s),
                     u"零散客户"_s);
            QCOMPARE(shop.db().query(u"select workerid from workerinfo"_s).text(u"workerid"_s),
                     u"000"_s);
            QVERIFY(!shop.db().exists(u"select pmid from paymodeinfo where pmid='PM900'"_s));
        }
    }

    // A statement the database refuses halfway leaves every table as it was.
    void refusedStatementKeepsEverything()
    {
        TestShop shop;
        fill(shop.db());
        // Dropping changegoodslog makes the all-groups reset fail partway through. state() skips
        // the missing table, so before and after compare the same figures.
        shop.db().execute(u"drop table changegoodslog"_s);
        const QStringList before = state(shop.db());
        DatabaseReset::Choice all;
        all.salesRecords = all.topUps = all.otherCharges = all.stockAndDebts = all.masterData =
            true;
        QVERIFY_THROWS_EXCEPTION(DbError, DatabaseReset::run(shop.db(), all));
        // run must also end its transaction on failure, not leave it open on the connection.
        QVERIFY(!shop.db().inTransaction());
        QCOMPARE(state(shop.db()), before);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseReset)
#include "tst_databasereset.moc"

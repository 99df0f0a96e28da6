#include "TestShop.h"

#include "base/AppError.h"
#include "base/Password.h"
#include "data/Rights.h"
#include "data/SchemaBuilder.h"
#include "data/SchemaUpgrade.h"
#include "data/ShopDatabase.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// A fresh database and the upgrade of older ones, on the engine ctest names.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    static QStringList adminRights(Database &db)
    {
        const auto rs = db.query(u"select rights from workerinfo where workerid='000'"_s);
        return Rights::parse(rs->text(u"rights"_s));
    }

    static QString adminRightsText(Database &db)
    {
        return db.query(u"select rights from workerinfo where workerid='000'"_s)->text(u"rights"_s);
    }

    static bool hasRight(Database &db, int id)
    {
        return db.query(u"select rightid from rightsinfo where rightid=:id"_s, {id}) != nullptr;
    }

private slots:
    void freshDatabaseHasTheBuiltInRows()
    {
        TestShop shop;
        Database &db = shop.db();
        QCOMPARE(SchemaUpgrade::version(db), 6);
        QVERIFY(SchemaBuilder::missingParts(db, 6).isEmpty());
        QCOMPARE(db.query(u"select count(*) as n from baseinfo"_s)->integer(u"n"_s), 1);

        const auto admin = db.query(u"select * from workerinfo where workerid='000'"_s);
        QVERIFY(admin);
        QCOMPARE(admin->text(u"workername"_s), u"系统管理员"_s);
        QVERIFY(admin->boolean(u"isoper"_s));
        QVERIFY(Password::verify(admin->text(u"psw"_s), QString()));
        QVERIFY(!admin->text(u"psw"_s).isEmpty()); // a hash, not the empty text

        // The administrator holds every right of the tree, in tree order.
        const QList<RightRow> rows = Rights::load(db);
        QCOMPARE(adminRights(db), Rights::treeOrder(rows));
        QCOMPARE(rows.size(), SchemaBuilder::rights().size());
        QVERIFY(!adminRightsText(db).endsWith(u'\n'));

        const auto cash = db.query(u"select * from paymodeinfo where pmid='PM001'"_s);
        QCOMPARE(cash->text(u"paymode"_s), u"现金"_s);
        QVERIFY(cash->boolean(u"issys"_s));
        QVERIFY(db.query(u"select pmid from paymodeinfo where paymode=:n and issys=true"_s,
                         {u"会员卡"_s}));
        QVERIFY(!db.query(u"select pmid from paymodeinfo where issys=false"_s));

        QVERIFY(db.query(u"select * from client_category where category='零散客户'"_s));
        const auto level = db.query(u"select * from mem_level_info where levelname='普通会员'"_s);
        QCOMPARE(level->number(u"mrebate"_s), 1.0);
        QCOMPARE(level->number(u"integral"_s), 0.0);

        const auto walkIn = db.query(u"select * from clientinfo where clientid='000'"_s);
        QCOMPARE(walkIn->text(u"clientname"_s), u"零散客户"_s);
        QVERIFY(walkIn->boolean(u"isdef"_s));
        QCOMPARE(walkIn->number(u"rebate"_s), 1.0);
        QCOMPARE(walkIn->integer(u"buyprice"_s), 0);
        QCOMPARE(walkIn->text(u"memmode"_s), u"折扣模式"_s);
    }

    void everyGuardedRightIsInTheTree()
    {
        TestShop shop;
        QList<int> ids;
        for (int id = 101; id <= 119; ++id)
            ids << id;
        for (int id = 201; id <= 217; ++id)
            ids << id;
        ids << 219 << 220 << 221 << 222;
        for (int id = 301; id <= 308; ++id)
            ids << id;
        ids << 310 << 311 << 312 << 313 << 314;
        for (int id = 401; id <= 407; ++id)
            ids << id;
        const QStringList tree = Rights::treeOrder(Rights::load(shop.db()));
        for (int id : ids)
            QVERIFY2(tree.contains(QString::number(id)), qPrintable(QString::number(id)));
    }

    void documentNumbersAreUnique()
    {
        TestShop shop;
        shop.db().execute(
            u"insert into transinfo(transcode,transtype) values('CG202612120001','采购入库')"_s);
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 shop.db().execute(u"insert into transinfo(transcode,transtype) "
                                                   "values('CG202612120001','采购入库')"_s));
    }

    void upgradeFromEachVersion_data()
    {
        QTest::addColumn<int>("from");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 3") << 3;
        QTest::newRow("version 5") << 5;
    }

    void upgradeFromEachVersion()
    {
        QFETCH(int, from);
        TestShop shop(from);
        Database &db = shop.db();
        QCOMPARE(SchemaUpgrade::version(db), from);
        QVERIFY(!SchemaBuilder::missingParts(db, 6).isEmpty());

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.fromVersion, from);
        QCOMPARE(result.toVersion, 6);
        QCOMPARE(SchemaUpgrade::version(db), 6);
        QVERIFY(!db.inTransaction());

        const QStringList missing = SchemaBuilder::missingParts(db, 6);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"; "_s)));
        QVERIFY(db.columns(u"goodsinfo"_s).contains(u"spec"_s));
        QVERIFY(db.columns(u"goodsinfo"_s).contains(u"nointegral"_s));
        for (int id : {117, 118, 119})
            QVERIFY(hasRight(db, id));
        // The new tables take rows with their defaults.
        db.execute(u"insert into changegoodslog(memid,goodsid,changedate,operid) "
                   "values('m1','g1','2026-12-12 10:00:00','000')"_s);
        const auto log = db.query(u"select id,cgnum from changegoodslog"_s);
        QCOMPARE(log->integer(u"cgnum"_s), 0);
        QVERIFY(!log->value(u"id"_s).isNull());
        db.execute(u"insert into goodsinfo(goodsid,goodsname) values('g1','x')"_s);
        QCOMPARE(db.query(u"select NoIntegral from goodsinfo"_s)->boolean(u"NoIntegral"_s), false);
    }

    void upgradeGrantsRight119ToTheAdministratorAlone()
    {
        TestShop shop(1);
        Database &db = shop.db();
        db.execute(u"insert into workerinfo(workerid,workername,isoper,rights) "
                   "values('001','收银员',true,'101')"_s);
        const QString before = adminRightsText(db);
        QVERIFY(SchemaUpgrade::run(db).ok());
        QCOMPARE(adminRightsText(db), before + u"\r\n119"_s);
        QVERIFY(adminRightsText(db).endsWith(u"\r\n119"_s));
        QCOMPARE(
            db.query(u"select rights from workerinfo where workerid='001'"_s)->text(u"rights"_s),
            u"101"_s);
    }

    void currentVersionIsLeftAlone()
    {
        TestShop shop;
        const SchemaUpgrade::Result result = SchemaUpgrade::run(shop.db());
        QVERIFY(result.ok());
        QCOMPARE(result.fromVersion, 6);
        QCOMPARE(result.toVersion, 6);
    }

    void failingStepLeavesNothingBehind()
    {
        // A version-3 file where the second table of step 3 already exists: the
        // step creates its first table, then fails on the second.
        TestShop shop(3);
        Database &db = shop.db();
        db.execute(u"create table changegoodsinfo (goodsid text)"_s);

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains(u"changegoodsinfo"_s));
        QCOMPARE(result.fromVersion, 3);
        QCOMPARE(result.toVersion, 3);
        QCOMPARE(SchemaUpgrade::version(db), 3);
        QVERIFY(!db.tables().contains(u"changegoodslog"_s));
        QVERIFY(!db.inTransaction());
        // The connection goes on working for the rest of the start.
        QVERIFY(db.query(u"select ver from dbverinfo"_s));
    }

    void openingCreatesOnceThenReuses()
    {
        TestShop empty(6, TestShop::Tables::None);
        {
            const ShopDatabase::Opened first = ShopDatabase::open(empty.settings());
            QVERIFY(first.created);
            QCOMPARE(first.upgrade.toVersion, 6);
            first.db->execute(
                u"insert into goods_category(categoryid,category) values('1','烟酒')"_s);
        }
        const ShopDatabase::Opened second =
            ShopDatabase::open(empty.settings(), ShopDatabase::Create::Never);
        QVERIFY(!second.created);
        QVERIFY(second.db->query(u"select * from goods_category where category='烟酒'"_s));
    }

    void openingAnOldFileUpgradesIt()
    {
        TestShop shop(2);
        const ShopDatabase::Opened opened = ShopDatabase::open(shop.settings());
        QVERIFY(!opened.created);
        QCOMPARE(opened.upgrade.fromVersion, 2);
        QCOMPARE(opened.upgrade.toVersion, 6);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

/*
 * Checks the shop schema on either engine. It covers the built-in rows of a new database,
 * four-decimal money and unique document numbers, and the upgrade from every frozen older version.
 * It also covers the trigger-kept goods_stock and trans_day_total tables and their rebuild or
 * repair, index use by the sale lookups, a failing upgrade step, and ShopDatabase::open from one
 * or many threads. Helpers render tables, structure and plans as sorted text lines, so
 * expectations read alike on SQLite and PostgreSQL. Data-driven tests reuse one shop from m_shops
 * and clear what they write; the others build their own TestShop, of a given version where needed.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/base/Password.h"
#include "core/data/DayTotals.h"
#include "core/data/DbTransaction.h"
#include "core/data/Rights.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/ShopDatabase.h"
#include "core/data/StockTotals.h"

#include <QtTest>

#include <latch>
#include <optional>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using namespace smpos;

// A fresh database and the upgrade of older ones, on the engine ctest names.
class TestSchema : public QObject
{
    Q_OBJECT

private:
    // Shared by the data-driven tests across their rows, so each row clears the tables it relies
    // on; released after the last test.
    FunctionShop m_shops;

    // The rights tree as it must be, written out here rather than read from the
    // schema code: "id parent name", in tree order.
    static QStringList expectedRightsTree()
    {
        // The ids have gaps, such as 218 and 309, so the list cannot be rebuilt by counting.
        return {
            u"100 0 日常业务"_s,           u"101 100 前台POS销售"_s,
            u"102 100 采购入库"_s,         u"103 100 采购退货"_s,
            u"104 100 库存盘点"_s,         u"105 100 其它库存变动"_s,
            u"106 100 商品拆分与组装"_s,   u"107 100 应收应付款管理"_s,
            u"108 100 销售单查询"_s,       u"109 100 其它收入/支出"_s,
            u"110 100 收入支出管理"_s,     u"111 100 日常提醒"_s,
            u"112 111 添加提醒"_s,         u"113 111 修改提醒"_s,
            u"114 111 删除提醒"_s,         u"115 100 销售开单"_s,
            u"116 100 销售退货"_s,         u"117 100 采购单查询"_s,
            u"118 100 删除单据"_s,         u"119 100 商品促销活动管理"_s,
            u"200 0 报表中心"_s,           u"201 200 商品分类销售报表"_s,
            u"202 200 商品销售报表"_s,     u"203 200 销售流水报表"_s,
            u"204 200 客户分类报表"_s,     u"205 200 客户消费报表"_s,
            u"206 200 付款分类报表"_s,     u"207 200 充值流水帐报表"_s,
            u"208 200 采购流水报表"_s,     u"209 200 供应商采购报表"_s,
            u"210 200 商品分类采购报表"_s, u"211 200 商品采购报表"_s,
            u"212 200 万能库存报表"_s,     u"213 200 其它库存变动报表"_s,
            u"214 200 当前库存报表"_s,     u"215 200 营业统计分析"_s,
            u"216 200 销售毛利率报表"_s,   u"217 200 营业员销售报表"_s,
            u"219 200 报表导出数据"_s,     u"220 200 报表打印单据"_s,
            u"221 200 报表修改单据"_s,     u"222 200 报表删除单据"_s,
            u"300 0 基础资料"_s,           u"301 300 商品类别"_s,
            u"302 300 商品资料"_s,         u"303 300 客户类型"_s,
            u"304 300 客户资料"_s,         u"305 300 付款方式"_s,
            u"306 300 供应商资料"_s,       u"307 300 收支类型"_s,
            u"308 300 库存变动类型"_s,     u"310 300 资料添加"_s,
            u"311 300 资料修改"_s,         u"312 300 资料删除"_s,
            u"313 300 资料打印"_s,         u"314 300 资料导出"_s,
            u"400 0 系统维护"_s,           u"401 400 系统设置"_s,
            u"402 400 操作员设置"_s,       u"403 400 报表设计"_s,
            u"404 400 系统日志"_s,         u"405 400 数据库备份"_s,
            u"406 400 数据库恢复"_s,       u"407 400 数据库清理"_s,
        };
    }

    static QStringList rightIds(const QStringList &tree)
    {
        // The first space-separated field of each line is the right id, so the ids come out in
        // tree order.
        QStringList ids;
        for (const QString &line : tree)
            ids << line.section(u' ', 0, 0);
        return ids;
    }

    static QStringList storedRightsTree(Database &db)
    {
        QStringList tree;
        // Lines in the order Rights::load returns its rows, in the same "id parent name" form as
        // the expected tree.
        for (const RightRow &row : Rights::load(db))
            tree << u"%1 %2 %3"_s.arg(row.rightId, row.parentId, row.rightName);
        return tree;
    }

    // Tables, columns with type and default, and indexes, as the engine
    // reports them; columns sorted, since an upgrade appends its columns.
    static QStringList structure(Database &db)
    {
        QStringList lines;
        // SQLite and PostgreSQL report columns, indexes and triggers through different catalogs,
        // so each query has one text per engine.
        const bool lite = db.engine() == Engine::SQLite;
        for (const QString &table : db.tables()) {
            // On PostgreSQL a numeric's precision and scale are appended to its type, so a money
            // column of another scale shows up as a difference.
            const auto columns = db.query(
                lite ? u"select name, type, coalesce(dflt_value,'') as dflt "
                       "from pragma_table_info(:t)"_s
                     : u"select column_name as name, udt_name || coalesce('(' || "
                       "numeric_precision || ',' || numeric_scale || ')','') as type, "
                       "coalesce(column_default,'') as dflt from information_schema.columns "
                       "where table_schema='public' and table_name=:t"_s,
                {table});
            for (const auto &row : columns) {
                // Column names are lowered, so a name that one catalog reports in capitals still
                // matches the same column from the other.
                lines << u"%1 %2 %3 %4"_s.arg(table, row.text(u"name"_s).toLower(),
                                              row.text(u"type"_s), row.text(u"dflt"_s));
            }
        }
        // The indexes the engines make by themselves for keys (sqlite_autoindex_*, *_pkey) are
        // left out, so only the declared ones remain.
        const auto indexes =
            db.query(lite ? u"select name from sqlite_master where type='index' "
                            "and name not like 'sqlite_autoindex%'"_s
                          : u"select indexname as name from pg_indexes where schemaname='public' "
                            "and indexname not like '%_pkey'"_s);
        QStringList names;
        for (const auto &row : indexes)
            names << u"index "_s + row.text(u"name"_s).toLower();
        // distinct, because PostgreSQL lists a trigger once for each event it fires on.
        const auto triggers =
            db.query(lite ? u"select name from sqlite_master where type='trigger'"_s
                          : u"select distinct trigger_name as name "
                            "from information_schema.triggers where trigger_schema='public'"_s);
        for (const auto &row : triggers)
            names << u"trigger "_s + row.text(u"name"_s).toLower();
        // Indexes and triggers are sorted apart from the columns and follow them, so neither part
        // depends on catalog order.
        names.sort();
        lines.sort();
        return lines + names;
    }

    // goods_stock as "GOODSID num" lines, sorted; the key ignores case, so
    // it is compared in capitals.
    static QStringList stockRows(Database &db)
    {
        QStringList rows;
        for (const auto &row : db.query(u"select goodsid,num from goods_stock"_s))
            rows << u"%1 %2"_s.arg(row.text(u"goodsid"_s).toUpper()).arg(row.number(u"num"_s));
        rows.sort();
        return rows;
    }

    // How wide PostgreSQL samples the document numbers of the lines (0 on SQLite).
    static int documentNumberStatistics(Database &db)
    {
        // SQLite has no such setting, and returning 0 lets two SQLite files compare equal.
        if (db.engine() == Engine::SQLite)
            return 0;
        return db
            .query(u"select attstattarget as n from pg_attribute "
                   "where attrelid='transdetail'::regclass and attname='transcode'"_s)
            .integer(u"n"_s);
    }

    // The statements of a table row; "begin" and "rollback" open and drop a
    // transaction around some of them.
    static void runScript(Database &db, const QStringList &statements)
    {
        // emplace opens a transaction, and reset destroys it without a commit; the rollback rows
        // rely on that to undo what was written inside it.
        std::optional<DbTransaction> work;
        for (const QString &sql : statements) {
            if (sql == u"begin"_s)
                work.emplace(db);
            else if (sql == u"rollback"_s)
                work.reset();
            else
                db.execute(sql);
        }
    }

    // Goods and quantity are variants, so a line can be written with a null in either.
    static void addLine(Database &db, const QString &code, const QVariant &goods,
                        const QVariant &num)
    {
        db.execute(u"insert into transdetail(transcode,goodsid,num,nmoney) values(:tc,:g,:n,0)"_s,
                   {code, goods, num});
    }

    static void addDocument(Database &db, const QString &code, const QString &date)
    {
        db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                   "values(:tc,'销售出库',:td,'000')"_s,
                   {code, date});
    }

    // trans_day_total as "day type documents money paid discount cost" lines, sorted.
    static QStringList dayRows(Database &db)
    {
        QStringList rows;
        for (const auto &row : db.query(u"select * from trans_day_total"_s)) {
            // The day and type fill %1 and %2, and the count and the four sums follow in order,
            // with numbers in shortest form, as in "1 30 25 5 -16".
            rows << u"%1 %2 %3 %4 %5 %6 %7"_s.arg(row.text(u"transday"_s), row.text(u"transtype"_s))
                        .arg(row.integer(u"doccount"_s))
                        .arg(row.number(u"transmoney"_s))
                        .arg(row.number(u"factmoney"_s))
                        .arg(row.number(u"yhmoney"_s))
                        .arg(row.number(u"costmoney"_s));
        }
        rows.sort();
        return rows;
    }

    static void addPricedDocument(Database &db, const QString &code, const QString &type,
                                  const QString &date, double money, double paid, double discount)
    {
        // The amount, paid amount and discount are stored as given; nothing here derives them from
        // the lines.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,operid,transmoney,"
                   "factmoney,yhmoney) values(:tc,:tt,:td,'000',:tm,:fm,:ym)"_s,
                   {code, type, date, money, paid, discount});
    }

    static void addCostedLine(Database &db, const QString &code, const QString &goods, double num,
                              double cost)
    {
        db.execute(u"insert into transdetail(transcode,goodsid,num,goodscost,nmoney) "
                   "values(:tc,:g,:n,:gc,0)"_s,
                   {code, goods, num, cost});
    }

    // CG0001 bought 10 at 6 on the 12th; XS0001 sold 2 at cost 6 and 1 at
    // cost 4 for 30 (25 paid, 5 off) on the 12th; XS0002 sold 1 at cost 4 for
    // 10 on the 13th.
    static void addDayFixture(Database &db)
    {
        // Day totals of this fixture: the 12th's purchase is 1 document with 100, 0, 0 and cost 10
        // × 6 = 60. The 12th's sale has 30, 25, 5 and cost −2 × 6 − 1 × 4 = −16. The 13th's sale
        // has 10, 10, 0 and cost −1 × 4 = −4.
        addPricedDocument(db, u"CG0001"_s, u"采购入库"_s, u"2026-12-12 09:00:00"_s, 100, 0, 0);
        addCostedLine(db, u"CG0001"_s, u"g1"_s, 10, 6);
        addPricedDocument(db, u"XS0001"_s, u"销售出库"_s, u"2026-12-12 10:00:00"_s, 30, 25, 5);
        addCostedLine(db, u"XS0001"_s, u"g1"_s, -2, 6);
        addCostedLine(db, u"XS0001"_s, u"g2"_s, -1, 4);
        addPricedDocument(db, u"XS0002"_s, u"销售出库"_s, u"2026-12-13 18:30:00"_s, 10, 10, 0);
        addCostedLine(db, u"XS0002"_s, u"g2"_s, -1, 4);
    }

    static QStringList planOf(Database &db, const QString &sql)
    {
        const bool lite = db.engine() == Engine::SQLite;
        QStringList lines;
        // Both SQLite's explain query plan and PostgreSQL's explain put the step text in the last
        // column, and only that column is kept for each row.
        const auto rs = db.query((lite ? u"explain query plan "_s : u"explain "_s) + sql);
        for (const auto &row : rs)
            lines << row.at(int(rs.fields().size()) - 1).toString();
        return lines;
    }

    static QStringList adminRights(Database &db)
    {
        // Parses the administrator's stored text; adminRightsText below returns it raw, for checks
        // on its separators.
        const auto rs = db.query(u"select rights from workerinfo where workerid='000'"_s);
        return Rights::parse(rs.text(u"rights"_s));
    }

    static QString adminRightsText(Database &db)
    {
        return db.query(u"select rights from workerinfo where workerid='000'"_s).text(u"rights"_s);
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void freshDatabaseHasTheBuiltInRows()
    {
        TestShop shop;
        Database &db = shop.db();
        // A new database is at the current version, with every defined table and column present.
        QCOMPARE(SchemaUpgrade::version(db), SchemaDefinition::CurrentVersion);
        QVERIFY(SchemaBuilder::missingParts(db, SchemaDefinition::CurrentVersion).isEmpty());
        QCOMPARE(db.query(u"select count(*) as n from baseinfo"_s).integer(u"n"_s), 1);
        // goods_stock and trans_day_total start empty, since there are no lines or documents yet.
        QVERIFY(!db.exists(u"select goodsid from goods_stock"_s));
        QVERIFY(!db.exists(u"select transday from trans_day_total"_s));
        // PostgreSQL samples transcode of the lines with a target of 1000; SQLite has no such
        // target.
        QCOMPARE(documentNumberStatistics(db), db.engine() == Engine::SQLite ? 0 : 1000);

        const auto admin = db.query(u"select * from workerinfo where workerid='000'"_s);
        QVERIFY(!admin.isEmpty());
        QCOMPARE(admin.text(u"workername"_s), u"系统管理员"_s);
        QVERIFY(admin.boolean(u"isoper"_s));
        // The administrator's password is the empty text, stored as a hash that verifies against
        // it.
        QVERIFY(Password::verify(admin.text(u"psw"_s), QString()));
        QVERIFY(!admin.text(u"psw"_s).isEmpty()); // a hash, not the empty text

        // Every right under its parent, and the administrator holds them all, in
        // tree order.
        QCOMPARE(storedRightsTree(db), expectedRightsTree());
        // The administrator's rights text lists every id in tree order.
        QCOMPARE(adminRights(db), rightIds(expectedRightsTree()));
        QVERIFY(!adminRightsText(db).endsWith(u'\n'));

        const auto cash = db.query(u"select * from paymodeinfo where pmid='PM001'"_s);
        QCOMPARE(cash.text(u"paymode"_s), u"现金"_s);
        QVERIFY(cash.boolean(u"issys"_s));
        QVERIFY(db.exists(u"select pmid from paymodeinfo where paymode=:n and issys=true"_s,
                          {u"会员卡"_s}));
        // Every built-in payment mode is a system one.
        QVERIFY(!db.exists(u"select pmid from paymodeinfo where issys=false"_s));

        QVERIFY(db.exists(u"select * from client_category where category='零散客户'"_s));
        const auto level = db.query(u"select * from mem_level_info where levelname='普通会员'"_s);
        QCOMPARE(level.number(u"mrebate"_s), 1.0);
        QCOMPARE(level.number(u"integral"_s), 0.0);

        const auto walkIn = db.query(u"select * from clientinfo where clientid='000'"_s);
        QCOMPARE(walkIn.text(u"clientname"_s), u"零散客户"_s);
        QVERIFY(walkIn.boolean(u"isdef"_s));
        QCOMPARE(walkIn.number(u"rebate"_s), 1.0);
        QCOMPARE(walkIn.integer(u"buyprice"_s), 0);
        QCOMPARE(walkIn.text(u"memmode"_s), u"折扣模式"_s);
    }

    void moneyKeepsFourDecimals_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        // One row for each Money column of every defined table, named "table.column".
        for (const TableDef &table : SchemaDefinition::tables()) {
            for (const ColumnDef &column : table.columns) {
                if (column.kind == ColumnKind::Money) {
                    QTest::addRow("%s.%s", qPrintable(table.name), qPrintable(column.name))
                        << table.name << column.name;
                }
            }
        }
    }

    void moneyKeepsFourDecimals()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        Database &db = m_shops.get().db();
        // Besides the money column, every primary key column is written, each with the text "k1",
        // so the row has a key.
        QStringList names{column};
        for (const ColumnDef &c : SchemaDefinition::table(table).columns) {
            if (c.primaryKey)
                names << c.name;
        }
        QStringList params;
        for (int i = 0; i < names.size(); ++i)
            params << u":p%1"_s.arg(i);
        // Each value needs all four decimal places, from a five-digit whole part down to 0.0001.
        for (const double amount : {1.2345, -98765.4321, 0.0001}) {
            // The table is emptied before each insert, so the single row read back is the one just
            // written.
            db.execute(u"delete from %1"_s.arg(table));
            QVariantList values{amount};
            while (values.size() < names.size())
                values << u"k1"_s;
            db.execute(
                u"insert into %1(%2) values(%3)"_s.arg(table, names.join(u','), params.join(u',')),
                values);
            const auto rs = db.query(u"select %1 from %2"_s.arg(column, table));
            QVERIFY(!rs.isEmpty());
            QCOMPARE(rs.number(column), amount);
        }
    }

    void documentNumbersAreUnique()
    {
        TestShop shop;
        shop.db().execute(
            u"insert into transinfo(transcode,transtype) values('CG202612120001','采购入库')"_s);
        // The second insert of the same number raises DbError from the unique index on transcode.
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 shop.db().execute(u"insert into transinfo(transcode,transtype) "
                                                   "values('CG202612120001','采购入库')"_s));
    }

    void upgradeFromEachVersion_data()
    {
        QTest::addColumn<int>("from");
        // One row for every version before the current one.
        for (int version = 1; version < SchemaDefinition::CurrentVersion; ++version)
            QTest::addRow("version %d", version) << version;
    }

    void upgradeFromEachVersion()
    {
        QFETCH(int, from);
        // The frozen file of that version, not today's schema code.
        TestShop shop(from);
        Database &db = shop.db();
        QCOMPARE(SchemaUpgrade::version(db), from);
        // A file lacks the tables and columns that later versions brought;
        // a version that only mends data brings none.
        bool laterParts = false;
        for (const TableDef &table : SchemaDefinition::tables()) {
            for (const ColumnDef &column : table.columns)
                laterParts = laterParts || table.sinceVersion > from || column.sinceVersion > from;
        }
        // The current definitions must find parts missing exactly when a later version added some.
        QCOMPARE(SchemaBuilder::missingParts(db, SchemaDefinition::CurrentVersion).isEmpty(),
                 !laterParts);
        // The history kept in the definitions matches the file of that time.
        const QStringList then = SchemaBuilder::missingParts(db, from);
        QVERIFY2(then.isEmpty(), qPrintable(then.join(u"; "_s)));

        // The upgrade reports the version it started from, the version it reached and any error.
        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.fromVersion, from);
        QCOMPARE(result.toVersion, SchemaDefinition::CurrentVersion);
        QCOMPARE(SchemaUpgrade::version(db), SchemaDefinition::CurrentVersion);
        // No transaction is left open after a successful run.
        QVERIFY(!db.inTransaction());

        const QStringList missing =
            SchemaBuilder::missingParts(db, SchemaDefinition::CurrentVersion);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u"; "_s)));
        // spec and nointegral are columns added by later versions, checked here by name as well.
        QVERIFY(db.columns(u"goodsinfo"_s).contains(u"spec"_s));
        QVERIFY(db.columns(u"goodsinfo"_s).contains(u"nointegral"_s));
        QCOMPARE(storedRightsTree(db), expectedRightsTree());
        // An upgraded file is built like a new one.
        TestShop fresh;
        // The upgraded file has the same tables, column types, defaults, indexes and triggers as
        // one built new.
        QCOMPARE(structure(db), structure(fresh.db()));
        QCOMPARE(documentNumberStatistics(db), documentNumberStatistics(fresh.db()));
        // The new tables take rows with their defaults.
        db.execute(u"insert into changegoodslog(memid,goodsid,changedate,operid) "
                   "values('m1','g1','2026-12-12 10:00:00','000')"_s);
        const auto log = db.query(u"select id,cgnum from changegoodslog"_s);
        // cgnum defaults to 0, and id is filled without being given.
        QCOMPARE(log.integer(u"cgnum"_s), 0);
        QVERIFY(!log.value(u"id"_s).isNull());
        db.execute(u"insert into goodsinfo(goodsid,goodsname) values('g1','x')"_s);
        // The column is read under the name NoIntegral, though it was checked as nointegral above,
        // and a new goods row gets false.
        QCOMPARE(db.query(u"select NoIntegral from goodsinfo"_s).boolean(u"NoIntegral"_s), false);
    }

    // Every line counts once, whatever its document header: a goods item in
    // two spellings is one item, a line without a goods id counts for nothing.
    void upgradeBuildsTheStockFromTheLines()
    {
        TestShop shop(6);
        Database &db = shop.db();
        // Two headers for the lines below; XS261212103009 has none.
        addDocument(db, u"CG202612120001"_s, u"2026-12-12 09:00:00"_s);
        addDocument(db, u"XS261212103001"_s, u"2026-12-12 10:30:00"_s);
        addLine(db, u"CG202612120001"_s, u"g1"_s, 10);
        addLine(db, u"CG202612120001"_s, u"g2"_s, 5.5);
        addLine(db, u"CG202612120001"_s, u"G1"_s, 2);
        addLine(db, u"CG202612120001"_s, u"g3"_s, 4);
        addLine(db, u"XS261212103001"_s, u"g1"_s, -3);
        addLine(db, u"XS261212103001"_s, u"g3"_s, -4);
        addLine(db, u"XS261212103009"_s, u"g4"_s, 7); // its header is gone
        addLine(db, u"XS261212103001"_s, QVariant(), 9);

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // g1 10 + G1 2 − 3 = 9 under one key; g3 4 − 4 keeps a row at 0; g4 gets 7 from the
        // headerless line; the null-goods line adds no row.
        QCOMPARE(stockRows(db), (QStringList{u"G1 9"_s, u"G2 5.5"_s, u"G3 0"_s, u"G4 7"_s}));
        // differences compares goods_stock with the sums of the lines and finds nothing.
        QVERIFY(StockTotals::differences(db).isEmpty());
        // From here on the triggers keep it.
        addLine(db, u"XS261212103001"_s, u"g2"_s, -0.5);
        // 5.5 − 0.5 = 5 for g2, the others untouched.
        QCOMPARE(stockRows(db), (QStringList{u"G1 9"_s, u"G2 5"_s, u"G3 0"_s, u"G4 7"_s}));
    }

    // Each write to transdetail moves the totals of the goods it touches, and
    // nothing else; the goods of CG0001 (g1 10, g2 5) and XS0001 (g1 -3).
    void linesKeepTheStockExact_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");
        // Builds a row of one statement; the rows with several statements build their lists
        // directly.
        const auto row = [](const char *name, const QString &sql, const QStringList &expected) {
            QTest::newRow(name) << QStringList{sql} << expected;
        };
        const QString insert = u"insert into transdetail(transcode,goodsid,num) values"_s;
        // The base of every row: g1 10 − 3 = 7, g2 5.
        row("nothing written", u"select 1"_s, {u"G1 7"_s, u"G2 5"_s});
        // g2 5 − 2 = 3.
        row("a line of goods that moved", insert + u"('XS0001','g2',-2)"_s, {u"G1 7"_s, u"G2 3"_s});
        row("the first line of goods", insert + u"('XS0001','g3',4)"_s,
            {u"G1 7"_s, u"G2 5"_s, u"G3 4"_s});
        // 'G2' lands on the same row as 'g2': 5 + 1.25 = 6.25.
        row("goods id in other letters", insert + u"('XS0001','G2',1.25)"_s,
            {u"G1 7"_s, u"G2 6.25"_s});
        // XS0001's line becomes −1, so g1 is 10 − 1 = 9.
        row("quantity changed", u"update transdetail set num=-1 where transcode='XS0001'"_s,
            {u"G1 9"_s, u"G2 5"_s});
        // XS0001's −3 leaves g1 and reaches g2: g1 10, g2 5 − 3 = 2.
        row("line moved to goods that moved",
            u"update transdetail set goodsid='g2' where transcode='XS0001'"_s,
            {u"G1 10"_s, u"G2 2"_s});
        // The line leaves g1 and starts a row for g9 with its new −4.
        row("line moved to goods that never moved",
            u"update transdetail set goodsid='g9',num=-4 where transcode='XS0001'"_s,
            {u"G1 10"_s, u"G2 5"_s, u"G9 -4"_s});
        row("other columns changed", u"update transdetail set nmoney=99,goodsprice=7"_s,
            {u"G1 7"_s, u"G2 5"_s});
        row("a line deleted", u"delete from transdetail where transcode='XS0001'"_s,
            {u"G1 10"_s, u"G2 5"_s});
        // The filter 'G2' matches the line written as 'g2', and the goods' row goes away instead
        // of staying at 0.
        row("the last line of goods deleted", u"delete from transdetail where goodsid='G2'"_s,
            {u"G1 7"_s});
        // Only XS0001's −3 remains, and g2's row goes.
        row("a whole document deleted", u"delete from transdetail where transcode='CG0001'"_s,
            {u"G1 -3"_s});
        row("every line deleted", u"delete from transdetail"_s, {});
        // A line without goods moves nothing.
        row("a line without goods", insert + u"('XS0001',null,5)"_s, {u"G1 7"_s, u"G2 5"_s});
        row("goods taken off a line",
            u"update transdetail set goodsid=null where transcode='XS0001'"_s,
            {u"G1 10"_s, u"G2 5"_s});
        // A line without a quantity still makes a row, at 0.
        row("a line without quantity", insert + u"('XS0001','g3',null)"_s,
            {u"G1 7"_s, u"G2 5"_s, u"G3 0"_s});
        // After the round trip g3 holds its 2 again, and no row for g4 is left.
        QTest::newRow("the only line moved away and back")
            << QStringList{insert + u"('XS0002','g3',2)"_s,
                           u"update transdetail set goodsid='g4' where goodsid='g3'"_s,
                           u"update transdetail set goodsid='g3' where goodsid='g4'"_s}
            << QStringList{u"G1 7"_s, u"G2 5"_s, u"G3 2"_s};
        // The insert inside the dropped transaction leaves no trace.
        QTest::newRow("rolled back with its transaction")
            << QStringList{u"begin"_s, insert + u"('XS0002','g1',-7)"_s, u"rollback"_s}
            << QStringList{u"G1 7"_s, u"G2 5"_s};
    }

    void linesKeepTheStockExact()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expected);
        Database &db = m_shops.get().db();
        // Deleting the lines of the row before goes through the triggers too.
        db.execute(u"delete from transdetail"_s);
        // The triggers emptied goods_stock along with the lines, before this row's base is
        // written.
        QCOMPARE(stockRows(db), QStringList());
        addLine(db, u"CG0001"_s, u"g1"_s, 10);
        addLine(db, u"CG0001"_s, u"g2"_s, 5);
        addLine(db, u"XS0001"_s, u"g1"_s, -3);

        runScript(db, statements);
        QCOMPARE(stockRows(db), expected);
        // After every script, the trigger-kept totals match the sums of the lines.
        QVERIFY(StockTotals::differences(db).isEmpty());
    }

    // The documents of a version 7 file, summed per day and type, with the
    // cost of their lines; lines without a header count for nothing.
    void upgradeBuildsTheDayTotalsFromTheDocuments()
    {
        TestShop shop(7);
        Database &db = shop.db();
        // The extra XS0003 header has no lines, and XS0009's line has no header.
        addDayFixture(db);
        addCostedLine(db, u"XS0009"_s, u"g1"_s, -5, 6); // its header is gone
        addPricedDocument(db, u"XS0003"_s, u"销售出库"_s, u"2026-12-12 11:00:00"_s, 8, 8, 0);

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        // The 12th's sale has two documents: 30 + 8 = 38, 25 + 8 = 33, 5 + 0 = 5, with cost −16
        // from XS0001 alone; XS0009's −30 counts nowhere.
        QCOMPARE(dayRows(db), (QStringList{u"2026-12-12 采购入库 1 100 0 0 60"_s,
                                           u"2026-12-12 销售出库 2 38 33 5 -16"_s,
                                           u"2026-12-13 销售出库 1 10 10 0 -4"_s}));
        QVERIFY(DayTotals::differences(db).isEmpty());
        // From here on the triggers keep it.
        addCostedLine(db, u"XS0003"_s, u"g1"_s, -1, 6);
        // XS0003's new line of −1 × 6 moves the cost to −16 − 6 = −22; the rows are sorted, so
        // at(1) is the 12th's sale.
        QCOMPARE(dayRows(db).at(1), u"2026-12-12 销售出库 2 38 33 5 -22"_s);
    }

    // Version 8 wrote other stock changes, splits and assemblies with a null
    // paid amount and discount: the upgrade gives them the columns' 0, so
    // their open amount is a number, and leaves what was written alone.
    void upgradeMendsUnwrittenMoney()
    {
        TestShop shop(8);
        Database &db = shop.db();
        addDayFixture(db);
        // Three documents with a null paid amount and discount.
        for (const auto &[code, type, money] : {std::tuple{u"QT0001"_s, u"报损"_s, -12.5},
                                                std::tuple{u"CZ0001"_s, u"商品拆分"_s, -30.0},
                                                std::tuple{u"CZ0002"_s, u"商品组装"_s, 18.0}}) {
            db.execute(u"insert into transinfo(transcode,transtype,transdate,operid,transmoney,"
                       "factmoney,yhmoney) values(:tc,:tt,'2026-12-12 12:00:00','000',:tm,"
                       "null,null)"_s,
                       {code, type, money});
        }
        // The day rows before the upgrade, kept for comparison afterwards.
        const QStringList before = dayRows(db);

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.toVersion, SchemaDefinition::CurrentVersion);
        QStringList documents;
        // qm is the open amount; with a null term the SQL subtraction would give null.
        for (const auto &row : db.query(u"select transcode,transmoney,factmoney,yhmoney,"
                                        "transmoney-factmoney-yhmoney as qm from transinfo "
                                        "order by transcode"_s)) {
            QStringList values{row.text(u"transcode"_s)};
            for (const QString &column : {u"transmoney"_s, u"factmoney"_s, u"yhmoney"_s, u"qm"_s}) {
                const QVariant value = row.value(column);
                // Nulls print as "null", so a value left null shows up in the comparison.
                values << (value.isNull() ? u"null"_s : QString::number(value.toDouble()));
            }
            documents << values.join(u' ');
        }
        QCOMPARE(documents, (QStringList{u"CG0001 100 0 0 100"_s, u"CZ0001 -30 0 0 -30"_s,
                                         u"CZ0002 18 0 0 18"_s, u"QT0001 -12.5 0 0 -12.5"_s,
                                         u"XS0001 30 25 5 0"_s, u"XS0002 10 10 0 0"_s}));
        // The mend writes to transinfo, whose writes move the day rows, yet no sum may change.
        QCOMPARE(dayRows(db), before);
        QVERIFY(DayTotals::differences(db).isEmpty());
    }

    // Each write to a document or a line moves the day rows it touches, in
    // whichever order header and lines come and go.
    void documentsKeepTheDayTotalsExact_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("expected");
        // The three day rows of addDayFixture.
        const QString purchase = u"2026-12-12 采购入库 1 100 0 0 60"_s;
        const QString sale12 = u"2026-12-12 销售出库 1 30 25 5 -16"_s;
        const QString sale13 = u"2026-12-13 销售出库 1 10 10 0 -4"_s;
        const QString header = u"insert into transinfo(transcode,transtype,transdate,"
                               "transmoney,factmoney,yhmoney) values"_s;
        const QString line = u"insert into transdetail(transcode,goodsid,num,goodscost) values"_s;
        const auto row = [](const char *name, const QStringList &sql, const QStringList &expected) {
            QTest::newRow(name) << sql << expected;
        };
        row("nothing written", {u"select 1"_s}, {purchase, sale12, sale13});
        // XS0003 adds a document of 8, 8, 0 and a cost of −1 × 6, giving 38, 33, 5 and −22.
        row("a sale, header first",
            {header + u"('XS0003','销售出库','2026-12-12 11:00:00',8,8,0)"_s,
             line + u"('XS0003','g1',-1,6)"_s},
            {purchase, u"2026-12-12 销售出库 2 38 33 5 -22"_s, sale13});
        // With the line written first, its cost still comes in when the header arrives.
        row("a sale, lines first",
            {line + u"('XS0003','g1',-1,6)"_s,
             header + u"('XS0003','销售出库','2026-12-12 11:00:00',8,8,0)"_s},
            {purchase, u"2026-12-12 销售出库 2 38 33 5 -22"_s, sale13});
        // XT0001 returns one g2 at cost 4, so a new row has cost +4.
        row("the first document of a day and type",
            {header + u"('XT0001','销售退货','2026-12-14 08:00:00',-5,-5,0)"_s,
             line + u"('XT0001','g2',1,4)"_s},
            {purchase, sale12, sale13, u"2026-12-14 销售退货 1 -5 -5 0 4"_s});
        // The line has no header, so no day row moves.
        row("a line without its header", {line + u"('XS0009','g1',-5,6)"_s},
            {purchase, sale12, sale13});
        // XS0002's line becomes −3 × 4 = −12.
        row("a quantity changed", {u"update transdetail set num=-3 where transcode='XS0002'"_s},
            {purchase, sale12, u"2026-12-13 销售出库 1 10 10 0 -12"_s});
        // g1's line in XS0001 now costs −2 × 5 = −10, plus −4, giving −14.
        row("a cost changed",
            {u"update transdetail set goodscost=5 where transcode='XS0001' and goodsid='g1'"_s},
            {purchase, u"2026-12-12 销售出库 1 30 25 5 -14"_s, sale13});
        // Without its g2 line, XS0001 costs −2 × 6 = −12.
        row("a line deleted",
            {u"delete from transdetail where transcode='XS0001' and goodsid='g2'"_s},
            {purchase, u"2026-12-12 销售出库 1 30 25 5 -12"_s, sale13});
        // The g2 line carries its −4 from the 12th to the 13th: −12 on the 12th, −4 − 4 = −8 on
        // the 13th.
        row("a line moved to another document",
            {u"update transdetail set transcode='XS0002' where transcode='XS0001' "
             "and goodsid='g2'"_s},
            {purchase, u"2026-12-12 销售出库 1 30 25 5 -12"_s,
             u"2026-12-13 销售出库 1 10 10 0 -8"_s});
        // Either order removes the 12th's sale row entirely.
        row("a document deleted, header first",
            {u"delete from transinfo where transcode='XS0001'"_s,
             u"delete from transdetail where transcode='XS0001'"_s},
            {purchase, sale13});
        row("a document deleted, lines first",
            {u"delete from transdetail where transcode='XS0001'"_s,
             u"delete from transinfo where transcode='XS0001'"_s},
            {purchase, sale13});
        // Lines of a removed header, old or new, count for nothing.
        row("a header deleted, its lines left",
            {u"delete from transinfo where transcode='XS0001'"_s, line + u"('XS0001','g1',-1,6)"_s},
            {purchase, sale13});
        // XS0001 joins XS0002 on the 13th: 2 documents, 40, 35, 5 and cost −16 − 4 = −20, and the
        // 12th's sale row goes.
        row("a document moved to another day",
            {u"update transinfo set transdate='2026-12-13 08:00:00' where transcode='XS0001'"_s},
            {purchase, u"2026-12-13 销售出库 2 40 35 5 -20"_s});
        // XS0002 takes its amounts and its lines' cost to a row of the other type.
        row("a document of another type",
            {u"update transinfo set transtype='销售退货' where transcode='XS0002'"_s},
            {purchase, sale12, u"2026-12-13 销售退货 1 10 10 0 -4"_s});
        // Only the sums change; the cost stays at −16.
        row("amounts changed",
            {u"update transinfo set transmoney=50,factmoney=40,yhmoney=10 "
             "where transcode='XS0001'"_s},
            {purchase, u"2026-12-12 销售出库 1 50 40 10 -16"_s, sale13});
        // Between the statements, header XS0005 has no lines and XS0001's lines have no header; at
        // the end the totals are as before.
        row("a document renumbered with its lines",
            {u"update transinfo set transcode='XS0005' where transcode='XS0001'"_s,
             u"update transdetail set transcode='XS0005' where transcode='XS0001'"_s},
            {purchase, sale12, sale13});
        // Columns outside the totals move nothing.
        row("other columns changed",
            {u"update transinfo set remark='x',csid='c1'"_s,
             u"update transdetail set nmoney=99,goodsprice=7"_s},
            {purchase, sale12, sale13});
        row("rolled back with its transaction",
            {u"begin"_s, u"delete from transinfo where transcode='XS0002'"_s, u"rollback"_s},
            {purchase, sale12, sale13});
        // Deleting only the headers removes every day row, though the lines stay.
        row("every document deleted", {u"delete from transinfo"_s}, {});
    }

    void documentsKeepTheDayTotalsExact()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, expected);
        Database &db = m_shops.get().db();
        // Deleting the documents of the row before goes through the triggers too.
        db.execute(u"delete from transinfo"_s);
        db.execute(u"delete from transdetail"_s);
        // The triggers emptied trans_day_total along with the documents, before the fixture is
        // written again.
        QCOMPARE(dayRows(db), QStringList());
        addDayFixture(db);

        runScript(db, statements);
        QCOMPARE(dayRows(db), expected);
        QVERIFY(DayTotals::differences(db).isEmpty());
    }

    // A sum set wrong by hand and a row without documents are found, and the
    // repair builds the table from the documents again.
    void dayTotalDifferencesAreFoundAndRepaired()
    {
        TestShop shop;
        Database &db = shop.db();
        addDayFixture(db);
        // The 13th's cost of −4 is set to 0 by hand.
        db.execute(u"update trans_day_total set costmoney=0 where transday='2026-12-13'"_s);
        // A row for a day that has no documents at all.
        db.execute(u"insert into trans_day_total(transday,transtype,doccount,transmoney,"
                   "factmoney,yhmoney,costmoney) values('2026-12-01','销售出库',1,5,5,0,0)"_s);
        const auto named = [](const QList<DayTotals::Difference> &found) {
            QStringList days;
            for (const DayTotals::Difference &d : found)
                days << d.day + u' ' + d.type;
            return days;
        };
        // Both wrong rows are listed in day order; the correct rows of the 12th are not.
        const QStringList wrong{u"2026-12-01 销售出库"_s, u"2026-12-13 销售出库"_s};
        QCOMPARE(named(DayTotals::differences(db)), wrong);
        // repair reports the rows it rebuilt, the same two, and afterwards no difference is left.
        QCOMPARE(named(DayTotals::repair(db)), wrong);
        QVERIFY(DayTotals::differences(db).isEmpty());
        QCOMPARE(dayRows(db), (QStringList{u"2026-12-12 采购入库 1 100 0 0 60"_s,
                                           u"2026-12-12 销售出库 1 30 25 5 -16"_s,
                                           u"2026-12-13 销售出库 1 10 10 0 -4"_s}));
    }

    // A file whose number index was lost holds one number on several
    // documents: the upgrade keeps every document, the earliest under the
    // number, and makes the number unique again.
    void upgradeRenumbersDuplicateDocuments()
    {
        TestShop shop(6);
        Database &db = shop.db();
        // Without the unique index, the same number can be stored several times.
        db.execute(u"drop index ix_transinfo_transcode"_s);
        // Three documents under one number in either case, at 10:30:40, 10:30:05 and, in lower
        // case, 10:30:20, plus one that already holds the suffix -2.
        addDocument(db, u"XS261212103001"_s, u"2026-12-12 10:30:40"_s);
        addDocument(db, u"XS261212103001"_s, u"2026-12-12 10:30:05"_s);
        addDocument(db, u"xs261212103001"_s, u"2026-12-12 10:30:20"_s);
        addDocument(db, u"XS261212103001-2"_s, u"2026-12-12 10:30:10"_s);
        addDocument(db, u"XS261212103002"_s, u"2026-12-12 10:31:00"_s);
        addLine(db, u"XS261212103001"_s, u"g1"_s, -1);

        const SchemaUpgrade::Result result = SchemaUpgrade::run(db);
        QVERIFY2(result.ok(), qPrintable(result.error));
        QStringList documents;
        for (const auto &row :
             db.query(u"select transcode,transdate from transinfo order by transdate"_s))
            documents << row.text(u"transdate"_s).mid(11) + u' ' +
                             row.text(u"transcode"_s).toUpper();
        // The earliest, 10:30:05, keeps the number; -2 is taken, so the others get -3 and -4 in
        // time order, 10:30:20 before 10:30:40.
        QCOMPARE(documents, (QStringList{
                                u"10:30:05 XS261212103001"_s,
                                u"10:30:10 XS261212103001-2"_s,
                                u"10:30:20 XS261212103001-3"_s,
                                u"10:30:40 XS261212103001-4"_s,
                                u"10:31:00 XS261212103002"_s,
                            }));
        QStringList logged;
        for (const auto &row : db.query(u"select eventcontent from syslog order by eventcontent"_s))
            logged << row.text(u"eventcontent"_s).toUpper();
        // One log entry for each renumbered document, naming the old and the new number.
        QCOMPARE(logged,
                 (QStringList{u"单号 XS261212103001 重复，其中一张单据改为 XS261212103001-3"_s,
                              u"单号 XS261212103001 重复，其中一张单据改为 XS261212103001-4"_s}));
        // The line keeps its number and is counted once.
        QCOMPARE(
            db.query(u"select count(*) as n from transdetail where transcode='XS261212103001'"_s)
                .integer(u"n"_s),
            1);
        // The unique index is back, so a second XS261212103002 is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, addDocument(db, u"XS261212103002"_s, QString()));
    }

    // The lookups of every sale reach their rows through a key or an index,
    // not by reading the table: on PostgreSQL with table scans priced out, so
    // that the plan shows whether an index could serve at all.
    void lookupsUseAnIndex_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("goods by number")
            << u"select goodsname from goodsinfo where goodsid='G000001'"_s;
        QTest::newRow("goods by barcode")
            << u"select goodsname from goodsinfo where barcode='6900000000011'"_s;
        QTest::newRow("member with his level")
            << u"select T1.clientname,T2.levelname from clientinfo T1,mem_level_info T2 "
               "where T1.levelid=T2.levelid and T1.clientid='M00001'"_s;
        QTest::newRow("running promotion of goods")
            << u"select actionprice1 from goodsactionlog where goodsid='G000001' "
               "and substr(actionbegin,1,10)<='2026-12-12' "
               "order by substr(actionbegin,1,10) desc, id desc limit 1"_s;
        QTest::newRow("stock now") << u"select num from goods_stock where goodsid='G000001'"_s;
        QTest::newRow("stock summed from lines")
            << u"select coalesce(sum(num),0) from transdetail where goodsid='G000001'"_s;
        QTest::newRow("document by number")
            << u"select transtype from transinfo where transcode='XS261212103001'"_s;
        QTest::newRow("lines of a document")
            << u"select goodsid,num from transdetail where transcode='XS261212103001'"_s;
    }

    void lookupsUseAnIndex()
    {
        QFETCH(QString, sql);
        Database &db = m_shops.get().db();
        const bool lite = db.engine() == Engine::SQLite;
        // With sequential scans turned off, PostgreSQL picks any index it can use, so a seq scan
        // left in the plan means no index could serve.
        if (!lite)
            db.execute(u"set enable_seqscan = off"_s);
        const QStringList plan = planOf(db, sql);
        // Turned back on before the checks, since a failing QVERIFY returns at once and the shared
        // connection would keep the setting.
        if (!lite)
            db.execute(u"set enable_seqscan = on"_s);
        QVERIFY(!plan.isEmpty());
        for (const QString &step : plan) {
            // SQLite plans say SCAN for reading a whole table and SEARCH for going through an
            // index; PostgreSQL says Seq Scan.
            QVERIFY2(lite ? !step.startsWith(u"SCAN"_s) : !step.contains(u"Seq Scan"_s),
                     qPrintable(plan.join(u" / "_s)));
        }
    }

    // Goods are searched by part of their number, name, short code or barcode.
    // On PostgreSQL that search reaches its rows through the trigram index, in
    // a new file and in one brought up from version 6; SQLite makes no such index.
    void goodsSearchUsesItsIndex_data()
    {
        QTest::addColumn<int>("madeAt");
        QTest::newRow("new file") << SchemaDefinition::CurrentVersion;
        QTest::newRow("upgraded from version 6") << 6;
    }

    void goodsSearchUsesItsIndex()
    {
        QFETCH(int, madeAt);
        TestShop shop(madeAt);
        Database &db = shop.db();
        // A new file is already current; the version 6 file is brought up to date here.
        QVERIFY(SchemaUpgrade::run(db).ok());
        const bool lite = db.engine() == Engine::SQLite;
        const auto index =
            db.query(lite ? u"select name from sqlite_master where name=:n"_s
                          : u"select indexname as name from pg_indexes where indexname=:n"_s,
                     {u"ix_goodsinfo_search"_s});
        // The search index exists on PostgreSQL only.
        QCOMPARE(!index.isEmpty(), !lite);
        if (lite)
            return;
        // Its statistics keep enough of the texts to tell rare patterns.
        QCOMPARE(db.query(u"select attstattarget as n from pg_attribute where "
                          "attrelid='ix_goodsinfo_search'::regclass and attnum=1"_s)
                     .integer(u"n"_s),
                 1000);

        // The plan of the search as it runs, its values written in (EXPLAIN
        // takes no parameters); a search that leaves the short code out
        // finds its candidates through the same index.
        for (const auto columns :
             {SqlDialect::GoodsColumns::All, SqlDialect::GoodsColumns::NoShortCode}) {
            const SqlCondition containing =
                db.dialect().goodsContaining(u"可口可"_s, u"T1"_s, columns);
            // The search over all columns binds only the text; leaving the short code out binds
            // :gcols as well.
            const QStringList parameters = columns == SqlDialect::GoodsColumns::All
                                               ? QStringList{u":gtext"_s}
                                               : QStringList{u":gtext"_s, u":gcols"_s};
            // The condition carries exactly one value per parameter name.
            QCOMPARE(containing.values.size(), parameters.size());
            QString sql = u"select T1.goodsid from goodsinfo T1 where "_s + containing.sql;
            for (qsizetype i = 0; i < parameters.size(); ++i)
                sql.replace(parameters[i], u"'%1'"_s.arg(containing.values[i].toString()));
            db.execute(u"set enable_seqscan = off"_s);
            const QStringList plan = planOf(db, sql);
            db.execute(u"set enable_seqscan = on"_s);
            // Both forms of the search name the search index in their plan.
            QVERIFY2(plan.join(u'\n').contains(u"ix_goodsinfo_search"_s),
                     qPrintable(plan.join(u" / "_s)));
        }
    }

    void upgradeGrantsRight119ToTheAdministratorAlone()
    {
        TestShop shop(1);
        Database &db = shop.db();
        // A cashier who holds only right 101.
        db.execute(u"insert into workerinfo(workerid,workername,isoper,rights) "
                   "values('001','收银员',true,'101')"_s);
        const QString before = adminRightsText(db);
        QVERIFY(SchemaUpgrade::run(db).ok());
        // The earlier text stays as it was, with 119 added last, so the existing ids keep their
        // order.
        QCOMPARE(adminRightsText(db), before + u"\r\n119"_s);
        QVERIFY(adminRightsText(db).endsWith(u"\r\n119"_s));
        QCOMPARE(
            db.query(u"select rights from workerinfo where workerid='001'"_s).text(u"rights"_s),
            u"101"_s);
    }

    void currentVersionIsLeftAlone()
    {
        TestShop shop;
        const SchemaUpgrade::Result result = SchemaUpgrade::run(shop.db());
        QVERIFY(result.ok());
        // There is nothing to do, so both ends are the current version.
        QCOMPARE(result.fromVersion, SchemaDefinition::CurrentVersion);
        QCOMPARE(result.toVersion, SchemaDefinition::CurrentVersion);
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
        // The error names the table that already existed.
        QVERIFY(result.error.contains(u"changegoodsinfo"_s));
        QCOMPARE(result.fromVersion, 3);
        // The result reports no progress: it both starts and ends at 3.
        QCOMPARE(result.toVersion, 3);
        QCOMPARE(SchemaUpgrade::version(db), 3);
        // The first table of the step, created before the failure, was undone along with it.
        QVERIFY(!db.tables().contains(u"changegoodslog"_s));
        QVERIFY(!db.inTransaction());
        // The connection goes on working for the rest of the start.
        QVERIFY(db.exists(u"select ver from dbverinfo"_s));
    }

    void openingCreatesOnceThenReuses()
    {
        // Settings for a shop with no tables, so open has to build it.
        TestShop empty(7, TestShop::Tables::None);
        {
            // Inside a block, so first and its connection are gone before the second open.
            const ShopDatabase::Opened first = ShopDatabase::open(empty.settings());
            QVERIFY(first.created);
            QCOMPARE(first.upgrade.toVersion, SchemaDefinition::CurrentVersion);
            first.db->execute(
                u"insert into goods_category(categoryid,category) values('1','烟酒')"_s);
        }
        // Create::Never still opens an existing shop database, and finds the row the first open
        // wrote.
        const ShopDatabase::Opened second =
            ShopDatabase::open(empty.settings(), ShopDatabase::Create::Never);
        QVERIFY(!second.created);
        QVERIFY(second.db->exists(u"select * from goods_category where category='烟酒'"_s));
    }

    void foreignDatabaseIsRefusedAndLeftAlone()
    {
        TestShop foreign(7, TestShop::Tables::None);
        foreign.db().execute(u"create table customers (name text)"_s);
        foreign.db().execute(u"insert into customers(name) values('张三')"_s);
        // Closed, so that only open's own connection is at work on the database.
        foreign.db().close();
        // Both modes refuse a database that has tables of its own; IfMissing does not take it for
        // a missing one either.
        for (const auto create : {ShopDatabase::Create::IfMissing, ShopDatabase::Create::Never}) {
            try {
                ShopDatabase::open(foreign.settings(), create);
                QFAIL("another program's database was taken for the shop's");
            } catch (const AppError &e) {
                QVERIFY2(e.message().contains(u"不是本系统的数据库"_s), qPrintable(e.message()));
            }
        }
        QCOMPARE(foreign.db().query(u"select name from customers"_s).text(u"name"_s), u"张三"_s);
        // Nothing was added: there are no shop tables beside customers.
        QCOMPARE(foreign.db().tables(), QStringList{u"customers"_s});
    }

    void openingAnOldFileUpgradesIt()
    {
        TestShop shop(2);
        const ShopDatabase::Opened opened = ShopDatabase::open(shop.settings());
        QVERIFY(!opened.created);
        // The open upgrades from 2 to the current version and reports it, and created stays false.
        QCOMPARE(opened.upgrade.fromVersion, 2);
        QCOMPARE(opened.upgrade.toVersion, SchemaDefinition::CurrentVersion);
    }

    // Tills started at the same moment, each with its own connection: one
    // creates or upgrades the shop, the others wait for it and find it done.
    void concurrentOpensQueueUp_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("tables");
        QTest::addColumn<QStringList>("outcomes");
        const QString current = QString::number(SchemaDefinition::CurrentVersion);
        // A till that finds the work done reports the current version at both ends, with no error.
        const QString reopened = u"opened %1-%1"_s.arg(current);
        // Exactly one till creates the shop, and the others reopen it.
        QTest::newRow("nothing stored yet")
            << SchemaDefinition::CurrentVersion << false
            << QStringList{u"created %1-%1"_s.arg(current), reopened, reopened, reopened};
        // Exactly one till upgrades from 2.
        QTest::newRow("old database")
            << 2 << true << QStringList{u"opened 2-"_s + current, reopened, reopened, reopened};
    }

    void concurrentOpensQueueUp()
    {
        QFETCH(int, version);
        QFETCH(bool, tables);
        QFETCH(QStringList, outcomes);
        TestShop shop(version, tables ? TestShop::Tables::Created : TestShop::Tables::None);
        const ConnectionSettings settings = shop.settings();

        const int tills = int(outcomes.size());
        // One slot per till, and each slot is written only by its own thread.
        std::vector<QString> seen(tills);
        // Every thread waits here and then opens at once, so the opens race.
        std::latch start(tills);
        std::vector<std::thread> threads;
        for (int i = 0; i < tills; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                try {
                    const ShopDatabase::Opened opened = ShopDatabase::open(settings);
                    // A successful open has an empty error, and trimmed removes the space left in
                    // front of it.
                    seen[i] = u"%1 %2-%3 %4"_s.arg(opened.created ? u"created"_s : u"opened"_s)
                                  .arg(opened.upgrade.fromVersion)
                                  .arg(opened.upgrade.toVersion)
                                  .arg(opened.upgrade.error)
                                  .trimmed();
                } catch (const AppError &e) {
                    // A failure is recorded as its message, so it shows up in the comparison
                    // instead of ending the thread.
                    seen[i] = e.message();
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QStringList all(seen.begin(), seen.end());
        // Sorted, since the order in which the tills finish is not fixed.
        all.sort();
        // Compared on the main thread after every join, where the QTest macros run.
        QCOMPARE(all, outcomes);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"

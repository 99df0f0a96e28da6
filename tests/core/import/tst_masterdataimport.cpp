/*
 * Tests MasterDataImport, which takes goods or clients from a sheet into the shop database.
 * Workbooks reach it through importFile, either from IMPORT_DATA_DIR or made by XlsBook and
 * makeXlsxPackage. Sheets built in memory from rows of texts, in the order of titles(), go through
 * importSheet. Each test checks Result.ok, imported and the exact message, whose trailing number
 * in parentheses counts the rows that had gone in. Failures are shown to write nothing by
 * comparing row counts of four tables before and after. Tests that need exact counts make a fresh
 * TestShop; the others share one from FunctionShop.
 */
#include "FunctionShop.h"
#include "TestShop.h"
#include "XlsBook.h"
#include "XlsxPackage.h"

#include "core/data/Database.h"
#include "core/import/ImportJob.h"
#include "core/import/MasterDataImport.h"

#include <QFutureWatcher>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = MasterDataImport::Kind;
using Result = MasterDataImport::Result;
using Step = MasterDataImport::Step;

namespace {
// IMPORT_DATA_DIR is a macro defined outside these files; every importFile call on a stored
// workbook joins its file name onto this path.
const QString DataDir = QStringLiteral(IMPORT_DATA_DIR);

// A sheet from rows of texts; an empty text is an empty cell.
Sheet sheetOf(const QList<QStringList> &rows)
{
    // The sheet is always named sheet1, the name the import looks for and names in its messages,
    // such as "工作表 sheet1 缺少列".
    Sheet sheet{u"sheet1"_s, {}};
    for (const QStringList &texts : rows) {
        QList<SheetCell> row;
        for (const QString &text : texts)
            row << (text.isEmpty() ? SheetCell() : SheetCell::fromText(text));
        sheet.rows << row;
    }
    return sheet;
}

// A goods row in the order of MasterDataImport::titles(Kind::Goods).
QStringList goods(const QString &id, const QString &category = u"饮料"_s,
                  const QString &price = u"3"_s)
{
    // Twelve texts: number, category, name, barcode (empty), unit, in price 2, then sale prices 1
    // to 4, remark (empty) and spec (empty). Only number, category and price 1 vary between calls.
    return {id,    category, u"商品"_s + id, QString(), u"瓶"_s,   u"2"_s,
            price, u"2.9"_s, u"2.8"_s,       u"2.7"_s,  QString(), QString()};
}

Sheet goodsSheet(const QList<QStringList> &rows)
{
    // The first row holds the titles, so data rows start at sheet row 2. The messages' "第3行" is
    // therefore the second data row.
    QList<QStringList> all{MasterDataImport::titles(Kind::Goods)};
    all << rows;
    return sheetOf(all);
}

// A client row in the order of MasterDataImport::titles(Kind::Clients).
QStringList client(const QString &id, const QString &type, const QString &level,
                   const QString &price)
{
    // Eighteen texts. Index 3 is the integral, 11 the joining date, 12 the rebate, 14 the member
    // mode, 15 the level name and 16 the price name. The rest are empty.
    return {id,        type,      u"客户"_s + id, u"10"_s,   QString(), QString(),
            QString(), QString(), QString(),      QString(), QString(), u"2024-01-02"_s,
            u"0.9"_s,  QString(), u"折扣模式"_s,  level,     price,     QString()};
}

Sheet clientSheet(const QList<QStringList> &rows)
{
    QList<QStringList> all{MasterDataImport::titles(Kind::Clients)};
    all << rows;
    return sheetOf(all);
}

int count(Database &db, const QString &table)
{
    // table is pasted into the SQL, not bound, so only the fixed table names used here should be
    // passed.
    return db.query(u"select count(*) as n from %1"_s.arg(table)).integer(u"n"_s);
}

// What an import may change, to show that a failed one changed nothing.
QList<int> counts(Database &db)
{
    // The order is goodsinfo, goods_category, clientinfo, client_category. A test on a shared shop
    // compares the whole list before and after, so rows that earlier tests left behind do not
    // matter.
    return {count(db, u"goodsinfo"_s), count(db, u"goods_category"_s), count(db, u"clientinfo"_s),
            count(db, u"client_category"_s)};
}

QString column(Database &db, const QString &sql, const QString &key, const QString &field)
{
    const auto rs = db.query(sql, {key});
    // When no row matches, "(no row)" is returned instead of an empty text, so an expected empty
    // value is not confused with a missing record.
    return rs.isEmpty() ? u"(no row)"_s : rs.text(field);
}

// The goodsinfo and clientinfo columns of the text columns of the sheets,
// by their place in titles().
QString goodsTextColumn(int column)
{
    // Empty entries are the numeric places 5 to 9 (in price and the four sale prices), which have
    // no text column. Only text places may be passed to the select.
    static const QStringList columns{
        u"goodsid"_s, u"categoryid"_s, u"goodsname"_s, u"barcode"_s, u"unit"_s, {}, {}, {}, {},
        {},           u"remark"_s,     u"spec"_s};
    return columns.at(column);
}

QString clientTextColumn(int column)
{
    // Empty entries are the integral (3), rebate (12), level (15) and price name (16). These are
    // stored as ids or numbers rather than as the sheet's text.
    static const QStringList columns{u"clientid"_s,
                                     u"categoryid"_s,
                                     u"clientname"_s,
                                     {},
                                     u"tel"_s,
                                     u"mobile"_s,
                                     u"fax"_s,
                                     u"address"_s,
                                     u"postcode"_s,
                                     u"email"_s,
                                     u"linker"_s,
                                     u"indate"_s,
                                     {},
                                     u"homepage"_s,
                                     u"memmode"_s,
                                     {},
                                     {},
                                     u"remark"_s};
    return columns.at(column);
}

QString goodsCategory(Database &db, const QString &goodsId)
{
    return column(db, u"select categoryid from goodsinfo where goodsid=:gid"_s, goodsId,
                  u"categoryid"_s);
}
} // namespace

// Lets QFETCH carry these types as test data columns.
Q_DECLARE_METATYPE(QList<QStringList>)
Q_DECLARE_METATYPE(SheetCell)

// Goods and clients taken over from a sheet, on the engine ctest names: the
// workbooks LibreOffice wrote in both formats, skipped numbers, numbers
// repeated inside the sheet, categories, types and levels by name, missing
// columns, unreadable workbooks and cells, and progress. A failed import
// leaves the database as it was.
class TestMasterDataImport : public QObject
{
    Q_OBJECT

private:
    // One shop shared by the tests that call m_shops.get(). Those tests only check that failures
    // change nothing, or use numbers no other test uses. It is released once, after the last test.
    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void goodsFromWorkbook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods.xls"_s;
        QTest::newRow("xlsx") << u"goods.xlsx"_s;
    }

    void goodsFromWorkbook()
    {
        QFETCH(QString, file);
        TestShop shop;
        Database &db = shop.db();
        // Runs the whole path from file to database, so the .xls and .xlsx rows check both readers
        // against the same expectations.
        const Result result = MasterDataImport(db, Kind::Goods).importFile(DataDir + u'/' + file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 3);
        QCOMPARE(result.message, u"导入成功!共导入3第记录"_s);

        const auto rs = db.query(u"select * from goodsinfo where goodsid=:gid"_s, {u"G001"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"goodsname"_s), u"可口可乐 500ml"_s);
        // The stored jianma is built from the name: "可口可乐 500ml" becomes KKKL500ML, with the space
        // gone and the Latin letters in upper case.
        QCOMPARE(rs.text(u"jianma"_s), u"KKKL500ML"_s);
        QCOMPARE(rs.text(u"barcode"_s), u"6901234500011"_s);
        QCOMPARE(rs.text(u"unit"_s), u"瓶"_s);
        QCOMPARE(rs.text(u"spec"_s), u"500ml"_s);
        QCOMPARE(rs.text(u"remark"_s), u""_s);
        QCOMPARE(rs.number(u"inprice"_s), 2.1);
        QCOMPARE(rs.number(u"saleprice1"_s), 3.0);
        QCOMPARE(rs.number(u"saleprice2"_s), 2.9);
        QCOMPARE(rs.number(u"saleprice3"_s), 2.8);
        QCOMPARE(rs.number(u"saleprice4"_s), 2.7);
        // Numeric fields the sheet has no column for are stored as 0.
        for (const QString &zero :
             {u"minsaleprice"_s, u"maxcount"_s, u"mincount"_s, u"priorprice"_s, u"costprice"_s})
            QCOMPARE(rs.number(zero), 0.0);
        QCOMPARE(rs.boolean(u"isspec"_s), false);
        QCOMPARE(rs.boolean(u"isstop"_s), false);

        // 饮料 stands in two rows and is made once; the new shop had none.
        QCOMPARE(count(db, u"goods_category"_s), 2);
        // The fresh shop has no goods categories, so 饮料 is made first as key 1 and is reused by
        // G002. 休闲食品 comes next as key 2.
        QCOMPARE(goodsCategory(db, u"G001"_s), u"1"_s);
        QCOMPARE(goodsCategory(db, u"G002"_s), u"1"_s);
        QCOMPARE(goodsCategory(db, u"G003"_s), u"2"_s);
        QCOMPARE(column(db, u"select category from goods_category where categoryid=:c"_s, u"2"_s,
                        u"category"_s),
                 u"休闲食品"_s);
        QCOMPARE(
            column(db, u"select remark from goodsinfo where goodsid=:g"_s, u"G002"_s, u"remark"_s),
            u"冷藏"_s);
    }

    void clientsFromWorkbook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"clients.xls"_s;
        QTest::newRow("xlsx") << u"clients.xlsx"_s;
    }

    // C001 names the shop's own type and level and 售价3; C002 a new type,
    // a level nobody has and a price name that is none of the four.
    void clientsFromWorkbook()
    {
        QFETCH(QString, file);
        TestShop shop;
        Database &db = shop.db();
        const Result result = MasterDataImport(db, Kind::Clients).importFile(DataDir + u'/' + file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.message, u"导入成功!共导入2第记录"_s);

        // C001's type and level match rows the shop already has (category 1, level MV01). 售价3 maps
        // to buyprice 2, the zero-based index from salePriceIndex.
        auto rs = db.query(u"select * from clientinfo where clientid=:cid"_s, {u"C001"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"clientname"_s), u"张三"_s);
        QCOMPARE(rs.text(u"jianma"_s), u"ZS"_s);
        QCOMPARE(rs.text(u"categoryid"_s), u"1"_s);
        QCOMPARE(rs.text(u"levelid"_s), u"MV01"_s);
        QCOMPARE(rs.integer(u"buyprice"_s), 2);
        QCOMPARE(rs.number(u"integral"_s), 120.0);
        QCOMPARE(rs.number(u"rebate"_s), 0.95);
        QCOMPARE(rs.text(u"indate"_s), u"2024-03-01"_s);
        QCOMPARE(rs.text(u"tel"_s), u"010-62345678"_s);
        QCOMPARE(rs.text(u"mobile"_s), u"13800138000"_s);
        QCOMPARE(rs.text(u"postcode"_s), u"100080"_s);
        QCOMPARE(rs.text(u"email"_s), u"zhangsan@example.com"_s);
        QCOMPARE(rs.text(u"memmode"_s), u"折扣模式"_s);
        QCOMPARE(rs.text(u"area"_s), u""_s);

        rs = db.query(u"select * from clientinfo where clientid=:cid"_s, {u"C002"_s});
        QVERIFY(!rs.isEmpty());
        // C002's unknown type is made as category 2. Its unknown level leaves levelid empty, and
        // its unknown price name stores -1.
        QCOMPARE(rs.text(u"categoryid"_s), u"2"_s);
        QCOMPARE(rs.text(u"levelid"_s), u""_s);
        QCOMPARE(rs.integer(u"buyprice"_s), -1);
        QCOMPARE(rs.text(u"fax"_s), u"021-55556667"_s);
        QCOMPARE(rs.text(u"remark"_s), u"每周二送货"_s);
        QCOMPARE(column(db, u"select category from client_category where categoryid=:c"_s, u"2"_s,
                        u"category"_s),
                 u"批发客户"_s);
        // Levels are found, never made.
        QCOMPARE(count(db, u"mem_level_info"_s), 1);
    }

    // A second run of the same sheet finds every number taken.
    void allNumbersTaken()
    {
        TestShop shop;
        Database &db = shop.db();
        const Sheet sheet = goodsSheet({goods(u"A1"_s), goods(u"A2"_s)});
        // The first run inserts both rows and makes the 饮料 category.
        QCOMPARE(MasterDataImport(db, Kind::Goods).importSheet(sheet).imported, 2);
        // The change to A1 lets the second run show that a taken number is skipped rather than
        // overwritten.
        db.execute(u"update goodsinfo set goodsname='改过' where goodsid='A1'"_s);

        // The second run is still ok: skipped rows are no error, just not counted.
        const Result again = MasterDataImport(db, Kind::Goods).importSheet(sheet);
        QVERIFY(again.ok);
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.message, u"导入成功!共导入0第记录"_s);
        // The shop's built-in client and type stay as they are.
        QCOMPARE(counts(db), (QList<int>{2, 1, 1, 1}));
        QCOMPARE(column(db, u"select goodsname from goodsinfo where goodsid=:g"_s, u"A1"_s,
                        u"goodsname"_s),
                 u"改过"_s);
    }

    // A number the sheet names twice fails the whole import, categories made
    // on the way included; the count tells the rows that had gone in.
    void repeatedNumber_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("ending");
        // "(1)" counts B1, which had gone in before its repeat; the message still fails the import
        // and is rolled back.
        QTest::newRow("second row repeats the first")
            << QList<QStringList>{goods(u"B1"_s), goods(u"B1"_s)} << u"在表中重复(1)"_s;
        // B2 brings the new category 零食. The count check in repeatedNumber shows that this
        // category is rolled back with the rows.
        QTest::newRow("after two new rows")
            << QList<QStringList>{goods(u"B1"_s), goods(u"B2"_s, u"零食"_s), goods(u"B1"_s)}
            << u"(2)"_s;
        // b1x and B1X count as the same number, so repeats are found without regard to case.
        QTest::newRow("differs only in case")
            << QList<QStringList>{goods(u"b1x"_s), goods(u"B1X"_s)} << u"(1)"_s;
        // OLD is taken by the import run before this one and is skipped. It is neither counted nor
        // a repeat, so only B1 is counted when its repeat fails.
        QTest::newRow("taken number skipped, then a repeat")
            << QList<QStringList>{goods(u"OLD"_s), goods(u"B1"_s), goods(u"B1"_s)} << u"(1)"_s;
    }

    void repeatedNumber()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, ending);
        TestShop shop;
        Database &db = shop.db();
        // Imports OLD first so that the last data row finds a number already in the database.
        QVERIFY(MasterDataImport(db, Kind::Goods).importSheet(goodsSheet({goods(u"OLD"_s)})).ok);
        const QList<int> before = counts(db);

        const Result result = MasterDataImport(db, Kind::Goods).importSheet(goodsSheet(rows));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.startsWith(u"错误："_s), qPrintable(result.message));
        QVERIFY2(result.message.endsWith(ending), qPrintable(result.message));
        QCOMPARE(counts(db), before);
    }

    // New categories continue from the highest key by number (10, not 9),
    // and a name found or made once is used by every later row.
    void categoriesByName()
    {
        TestShop shop;
        Database &db = shop.db();
        // Keys 9 and 10 exist. Compared as text, "9" would be the highest; the expected 11 for the
        // first new category shows the highest is taken by number.
        for (const auto &[id, name] : {std::pair{u"9"_s, u"饮料"_s}, {u"10"_s, u"日用品"_s}})
            db.execute(u"insert into goods_category(categoryid,category) values(:c,:n)"_s,
                       {id, name});
        const Result result =
            MasterDataImport(db, Kind::Goods)
                .importSheet(goodsSheet({goods(u"K1"_s, u"饮料"_s), goods(u"K2"_s, u"零食"_s),
                                         goods(u"K3"_s, u"粮油"_s), goods(u"K4"_s, u"零食"_s),
                                         goods(u"K5"_s, u"日用品"_s)}));
        QVERIFY2(result.ok, qPrintable(result.message));
        // Two categories found and two made: 零食 as 11 when K2 needs it and 粮油 as 12, with K4
        // reusing 11.
        QCOMPARE(count(db, u"goods_category"_s), 4);
        QCOMPARE(goodsCategory(db, u"K1"_s), u"9"_s);
        QCOMPARE(goodsCategory(db, u"K2"_s), u"11"_s);
        QCOMPARE(goodsCategory(db, u"K3"_s), u"12"_s);
        QCOMPARE(goodsCategory(db, u"K4"_s), u"11"_s);
        QCOMPARE(goodsCategory(db, u"K5"_s), u"10"_s);
        // A made category has only its key and name; its other columns are empty or 0.
        const auto made = db.query(
            u"select unit,maxcount,mincount,remark from goods_category where categoryid='11'"_s);
        QCOMPARE(made.text(u"unit"_s), u""_s);
        QCOMPARE(made.number(u"maxcount"_s), 0.0);
        QCOMPARE(made.text(u"remark"_s), u""_s);
    }

    // Client types are made like categories; levels are only looked up.
    void clientTypesAndLevels()
    {
        TestShop shop;
        Database &db = shop.db();
        // The shop has level MV01, 普通会员. MV02 is added so that a second existing level can be
        // matched by name.
        db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                   "values('MV02','金卡会员',0.9,1000)"_s);
        const Result result =
            MasterDataImport(db, Kind::Clients)
                .importSheet(clientSheet({client(u"P1"_s, u"零散客户"_s, u"普通会员"_s, u"售价1"_s),
                                          client(u"P2"_s, u"团购"_s, u"金卡会员"_s, u"售价4"_s),
                                          client(u"P3"_s, u"团购"_s, u"银卡"_s, u"售价"_s),
                                          client(u"P4"_s, u"散客"_s, QString(), QString())}));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 4);
        const auto clientField = [&db](const QString &id, const QString &field) {
            return column(db, u"select * from clientinfo where clientid=:c"_s, id, field);
        };
        QCOMPARE(clientField(u"P1"_s, u"categoryid"_s), u"1"_s);
        QCOMPARE(clientField(u"P2"_s, u"categoryid"_s), u"2"_s);
        QCOMPARE(clientField(u"P3"_s, u"categoryid"_s), u"2"_s);
        // 零散客户 is the shop's type 1. 团购 is made as 2 and reused by P3, and 散客 is made as 3.
        QCOMPARE(clientField(u"P4"_s, u"categoryid"_s), u"3"_s);
        QCOMPARE(clientField(u"P1"_s, u"levelid"_s), u"MV01"_s);
        QCOMPARE(clientField(u"P2"_s, u"levelid"_s), u"MV02"_s);
        // P3's level 银卡 matches no level, and P4 gives none; both leave levelid empty.
        QCOMPARE(clientField(u"P3"_s, u"levelid"_s), u""_s);
        QCOMPARE(clientField(u"P4"_s, u"levelid"_s), u""_s);
        // 售价1 stores 0 and 售价4 stores 3. The bare 售价 and the empty text match no price and store
        // -1.
        QCOMPARE(clientField(u"P1"_s, u"buyprice"_s), u"0"_s);
        QCOMPARE(clientField(u"P2"_s, u"buyprice"_s), u"3"_s);
        QCOMPARE(clientField(u"P3"_s, u"buyprice"_s), u"-1"_s);
        QCOMPARE(clientField(u"P4"_s, u"buyprice"_s), u"-1"_s);
        QCOMPARE(clientField(u"P1"_s, u"indate"_s), u"2024-01-02"_s);
        QCOMPARE(count(db, u"client_category"_s), 3);
        // The import adds no level; the two are MV01 and the MV02 inserted above.
        QCOMPARE(count(db, u"mem_level_info"_s), 2);
    }

    void salePriceIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Only the four names 售价1 to 售价4 map to an index (0 to 3); any other text, including an
        // empty one, gives -1.
        QTest::newRow("售价1") << u"售价1"_s << 0;
        QTest::newRow("售价2") << u"售价2"_s << 1;
        QTest::newRow("售价3") << u"售价3"_s << 2;
        QTest::newRow("售价4") << u"售价4"_s << 3;
        QTest::newRow("售价5") << u"售价5"_s << -1;
        QTest::newRow("a shop's own price name") << u"会员价"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void salePriceIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(MasterDataImport::salePriceIndex(name), index);
    }

    // A missing title fails before anything is written, naming every
    // missing title.
    void missingColumn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QString>("message");
        QTest::newRow("goods without 规格") << int(Kind::Goods) << QStringList{u"规格"_s}
                                            << u"错误：工作表 sheet1 缺少列：规格(0)"_s;
        QTest::newRow("clients without two")
            << int(Kind::Clients) << QStringList{u"积分"_s, u"使用售价"_s}
            << u"错误：工作表 sheet1 缺少列：积分、使用售价(0)"_s;
    }

    void missingColumn()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, dropped);
        QFETCH(QString, message);
        // Uses the shared shop, since the check is only that the counts do not move.
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        const Kind k = Kind(kind);
        QStringList titles = MasterDataImport::titles(k);
        QStringList row = k == Kind::Goods
                              ? goods(u"M1"_s)
                              : client(u"M1"_s, u"零散客户"_s, u"普通会员"_s, u"售价1"_s);
        // The cell at the dropped title's place is removed with it, so the remaining cells stay
        // under their titles. The index must be taken before the title is removed.
        for (const QString &title : dropped) {
            row.removeAt(titles.indexOf(title));
            titles.removeOne(title);
        }
        const Result result = MasterDataImport(db, k).importSheet(sheetOf({titles, row}));
        QVERIFY(!result.ok);
        // Missing titles are joined with "、" in titles() order, and the import fails before any
        // row, hence (0).
        QCOMPARE(result.message, message);
        QCOMPARE(counts(db), before);
    }

    // A workbook that cannot be read fails with its reason and writes nothing.
    void unreadableWorkbook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << u"nothing-here.xls"_s << u"找不到文件"_s;
        QTest::newRow("truncated") << u"(truncated)"_s << u"工作簿已损坏"_s;
        QTest::newRow("no sheet1") << u"other-sheet.xlsx"_s << u"没有名为 sheet1 的工作表"_s;
        QTest::newRow("a CSV") << u"goods.csv"_s << u"不是 Excel 工作簿"_s;
    }

    void unreadableWorkbook()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        QTemporaryDir dir;
        QString path = DataDir + u'/' + file;
        // "(truncated)" names no file. It makes this case write the first half of goods.xls under
        // the same name in a temporary directory.
        if (file == u"(truncated)"_s) {
            QFile whole(DataDir + u"/goods.xls"_s);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            path = dir.filePath(u"goods.xls"_s);
            QFile part(path);
            QVERIFY(part.open(QIODevice::WriteOnly));
            part.write(whole.read(whole.size() / 2));
        }
        const Result result = MasterDataImport(db, Kind::Goods).importFile(path);
        QVERIFY(!result.ok);
        QCOMPARE(result.imported, 0);
        QVERIFY2(result.message.startsWith(u"错误："_s), qPrintable(result.message));
        QVERIFY2(result.message.contains(reason), qPrintable(result.message));
        // A workbook that cannot be read fails before any row, so the count is always (0).
        QVERIFY2(result.message.endsWith(u"(0)"_s), qPrintable(result.message));
        QCOMPARE(counts(db), before);
    }

    // A price that is no number, and a record without its number, fail with
    // the sheet row named; rows before them are rolled back.
    void badCells_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        // Built outside the list so it can stand as the third data row, sheet row 4, after two
        // good rows.
        QStringList noNumber = goods(QString());
        QTest::newRow("price is no number")
            << QList<QStringList>{goods(u"N1"_s), goods(u"N2"_s, u"饮料"_s, u"三元"_s)}
            << u"错误：第3行“售价1”列的“三元”不是数字(1)"_s;
        QTest::newRow("no goods number")
            << QList<QStringList>{goods(u"N1"_s), goods(u"N2"_s), noNumber}
            << u"错误：第4行没有商品编号(2)"_s;
    }

    void badCells()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        const Result result = MasterDataImport(db, Kind::Goods).importSheet(goodsSheet(rows));
        QCOMPARE(result.message, message);
        // Every case here fails, so only the unchanged counts are checked, not result.ok.
        QCOMPARE(counts(db), before);
    }

    // A text longer than the column it goes into fails the import with its
    // row and column named, and nothing is kept; texts up to the width go
    // in, a character beyond the BMP counting once. A long text that is no
    // number is quoted by its start.
    void textWidths_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString imported = u"导入成功!共导入2第记录"_s;
        // U+20000 takes two UTF-16 units. One hundred of them make 200 units but count as 100
        // characters, which fits the 100-character name column.
        const QString ext = QString::fromUcs4(U"\U00020000");
        QTest::newRow("goods name as wide as its column")
            << u"goods"_s << 2 << QString(100, u'名') << imported;
        QTest::newRow("goods name one character too long")
            << u"goods"_s << 2 << QString(101, u'名')
            << u"错误：第3行“商品品名”列的内容超过 100 个字符(1)"_s;
        QTest::newRow("goods name of characters beyond the BMP")
            << u"goods"_s << 2 << ext.repeated(100) << imported;
        QTest::newRow("goods number") << u"goods"_s << 0 << QString(51, u'9')
                                      << u"错误：第3行“商品编号”列的内容超过 50 个字符(1)"_s;
        QTest::newRow("goods category") << u"goods"_s << 1 << QString(51, u'类')
                                        << u"错误：第3行“商品类别”列的内容超过 50 个字符(1)"_s;
        QTest::newRow("barcode") << u"goods"_s << 3 << QString(51, u'6')
                                 << u"错误：第3行“商品条码”列的内容超过 50 个字符(1)"_s;
        QTest::newRow("unit") << u"goods"_s << 4 << QString(11, u'箱')
                              << u"错误：第3行“单位”列的内容超过 10 个字符(1)"_s;
        QTest::newRow("specification") << u"goods"_s << 11 << QString(51, u'g')
                                       << u"错误：第3行“规格”列的内容超过 50 个字符(1)"_s;
        // 32767 characters is the limit the import allows for a remark, one more fails.
        QTest::newRow("goods remark as long as a cell can be")
            << u"goods"_s << 10 << QString(32767, u'注') << imported;
        QTest::newRow("goods remark longer")
            << u"goods"_s << 10 << QString(32768, u'注')
            << u"错误：第3行“备注信息”列的内容超过 32767 个字符(1)"_s;
        // A 60,000-character price is quoted by its first 20 characters and "…" rather than whole.
        QTest::newRow("long price text")
            << u"goods"_s << 6 << QString(60000, u'价')
            << u"错误：第3行“售价1”列的“%1…”不是数字(1)"_s.arg(QString(20, u'价'));
        QTest::newRow("client name") << u"clients"_s << 2 << QString(101, u'客')
                                     << u"错误：第3行“客户名称”列的内容超过 100 个字符(1)"_s;
        QTest::newRow("client type") << u"clients"_s << 1 << QString(51, u'类')
                                     << u"错误：第3行“类别名称”列的内容超过 50 个字符(1)"_s;
        QTest::newRow("postcode") << u"clients"_s << 8 << QString(21, u'1')
                                  << u"错误：第3行“邮编”列的内容超过 20 个字符(1)"_s;
        // The joining date column is text limited to 30 characters, so a non-date text of that
        // width is accepted.
        QTest::newRow("joining date") << u"clients"_s << 11 << QString(31, u'日')
                                      << u"错误：第3行“加入日期”列的内容超过 30 个字符(1)"_s;
        QTest::newRow("client remark as long as a cell can be")
            << u"clients"_s << 17 << QString(32767, u'注') << imported;
    }

    void textWidths()
    {
        QFETCH(QString, kind);
        QFETCH(int, place);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        const bool goodsSheet = kind == u"goods"_s;
        // run goes on across data rows. Successful rows stay in the shared shop, and each row's
        // numbers (W1-1, W1-2, W2-1, …) differ from every earlier row's, so none is skipped as
        // taken.
        static int run = 0;
        const QString id = u"W%1-"_s.arg(++run);
        QList<QStringList> rows{
            goodsSheet ? goods(id + u'1') : client(id + u'1', u"零售"_s, QString(), u"售价1"_s),
            goodsSheet ? goods(id + u'2') : client(id + u'2', u"零售"_s, QString(), u"售价1"_s)};
        // The tested text goes into the second data row, sheet row 3, as the messages say.
        rows[1][place] = text;
        QList<QStringList> all{MasterDataImport::titles(goodsSheet ? Kind::Goods : Kind::Clients)};
        all << rows;
        const Result result = MasterDataImport(db, goodsSheet ? Kind::Goods : Kind::Clients)
                                  .importSheet(sheetOf(all));
        QCOMPARE(result.message, message);
        if (!result.ok) {
            QCOMPARE(counts(db), before);
            return;
        }
        // The wide text is read back from the record of the second row to show it was stored
        // whole.
        const QString stored = goodsSheet
                                   ? column(db, u"select * from goodsinfo where goodsid=:g"_s,
                                            id + u'2', goodsTextColumn(place))
                                   : column(db, u"select * from clientinfo where clientid=:g"_s,
                                            id + u'2', clientTextColumn(place));
        QVERIFY(stored == text);
    }

    // Cells as long as the workbook formats let them be, in the goods name:
    // 32,767 characters of an .xls, 60 million of an .xlsx of a few dozen
    // kilobytes. Both fail with the row and column named and the shop as
    // it was; the .xls text goes in whole as a remark.
    void hugeCells_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("place");
        QTest::addColumn<QString>("message");
        QTest::newRow("xls name") << u"xls"_s << 2
                                  << u"错误：第3行“商品品名”列的内容超过 100 个字符(1)"_s;
        QTest::newRow("xls remark") << u"xls"_s << 10 << u"导入成功!共导入2第记录"_s;
        QTest::newRow("xlsx name of 60 million characters")
            << u"xlsx"_s << 2 << u"错误：第3行“商品品名”列的内容超过 100 个字符(1)"_s;
    }

    void hugeCells()
    {
        QFETCH(QString, format);
        QFETCH(int, place);
        QFETCH(QString, message);
        TestShop shop;
        Database &db = shop.db();
        const QList<int> before = counts(db);
        const QStringList titles = MasterDataImport::titles(Kind::Goods);
        QTemporaryDir dir;
        QString path;
        if (format == u"xls"_s) {
            XlsBook book;
            // Row 0 holds the titles. Data rows 1 and 2 set only number and name, and every other
            // field is left empty.
            for (int c = 0; c < titles.size(); ++c)
                book.text(0, c, titles.at(c));
            for (int r = 1; r <= 2; ++r) {
                book.text(r, 0, u"H%1"_s.arg(r));
                book.text(r, 2, u"商品%1"_s.arg(r));
            }
            // 32767 characters is the longest text a BIFF8 cell holds. As the name it is over the
            // 100-character limit; as the remark it fits exactly.
            book.text(2, place, QString(32767, u'长'));
            path = book.save(dir);
        } else {
            // Titles and cells as inline texts; the name of the second row
            // is the one shared text.
            const auto inlineCell = [](const QString &text) {
                return "<c t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
            };
            QByteArray rows = "<row r=\"1\">";
            for (const QString &title : titles)
                rows += inlineCell(title);
            // The cells have no r reference, so their columns come from their order: number,
            // category, then name. Row 3's name is shared text 0.
            rows += "</row><row r=\"2\">" + inlineCell(u"H1"_s) + inlineCell(u"饮料"_s) +
                    inlineCell(u"商品1"_s) + "</row><row r=\"3\">" + inlineCell(u"H2"_s) +
                    inlineCell(u"饮料"_s) + "<c t=\"s\"><v>0</v></c></row>";
            // The shared-text part is replaced by one text of 60 × 1 MiB of 'A' (62,914,560
            // characters), deflated by repeatedPart.
            path = makeXlsxPackage(dir, rows, "sheet1", false, {},
                                   {{u"xl/sharedStrings.xml"_s,
                                     repeatedPart("<sst><si><t>", QByteArray(1024 * 1024, 'A'), 60,
                                                  "</t></si></sst>")}});
            // Shows that the 60-million-character text costs well under 100 KiB on disk.
            QVERIFY(QFileInfo(path).size() < 100 * 1024);
        }
        const Result result = MasterDataImport(db, Kind::Goods).importFile(path);
        QCOMPARE(result.message, message);
        if (!result.ok) {
            QCOMPARE(counts(db), before);
            return;
        }
        // Only the "xls remark" case reaches here. It shows that 32767 characters are stored whole
        // as H2's remark.
        QVERIFY(column(db, u"select remark from goodsinfo where goodsid=:g"_s, u"H2"_s,
                       u"remark"_s) == QString(32767, u'长'));
    }

    // Cells made by formulas go in as the results the workbook saved; long
    // texts go in whole and empty texts as empty, from .xls as from .xlsx.
    void formulasAndLongTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods-formulas.xls"_s;
        QTest::newRow("xlsx") << u"goods-formulas.xlsx"_s;
    }

    void formulasAndLongTexts()
    {
        QFETCH(QString, file);
        TestShop shop;
        Database &db = shop.db();
        const Result result = MasterDataImport(db, Kind::Goods).importFile(DataDir + u'/' + file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 3);

        auto rs = db.query(u"select * from goodsinfo where goodsid=:gid"_s, {u"F1"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"goodsname"_s), u"ABCD"_s);
        QCOMPARE(rs.number(u"saleprice1"_s), 3.0);
        QCOMPARE(rs.number(u"saleprice2"_s), 3.0);
        // A true result is stored as the text TRUE when it lands in a text column.
        QCOMPARE(rs.text(u"remark"_s), u"TRUE"_s);
        QCOMPARE(rs.text(u"barcode"_s), u""_s);
        QCOMPARE(rs.text(u"spec"_s), u""_s);

        rs = db.query(u"select * from goodsinfo where goodsid=:gid"_s, {u"F2"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"goodsname"_s), u"长备注的商品"_s);
        // The .xls text of 16000 characters is longer than the 8224-byte record limit, so it
        // reaches the import only after its parts are joined.
        QVERIFY(rs.text(u"remark"_s) == QString(16000, u'长'));
        QCOMPARE(rs.number(u"saleprice4"_s), 3.7);
        rs = db.query(u"select * from goodsinfo where goodsid=:gid"_s, {u"F3"_s});
        QVERIFY(!rs.isEmpty());
        QVERIFY(rs.text(u"remark"_s) == QString(20000, u'x'));
        QCOMPARE(rs.number(u"saleprice4"_s), 3.6);
    }

    // A sheet of many goods with an empty text in one column throughout,
    // as a shop's sheet has when nobody filled the remarks in.
    void emptyTextColumn()
    {
        XlsBook book;
        const QStringList titles = MasterDataImport::titles(Kind::Goods);
        for (int c = 0; c < titles.size(); ++c)
            book.text(0, c, titles.at(c));
        // Four hundred rows, each with an explicitly empty remark text. The sheet is written only
        // as an .xls.
        const int rows = 400;
        for (int r = 1; r <= rows; ++r) {
            book.text(r, 0, u"T%1"_s.arg(r));
            book.text(r, 2, u"商品%1"_s.arg(r));
            // Price 1 comes as a NUMBER record; the other prices are missing cells and store 0.
            book.number(r, 6, 2.5);
            book.text(r, 10, QString());
        }
        QTemporaryDir dir;
        TestShop shop;
        Database &db = shop.db();
        const Result result = MasterDataImport(db, Kind::Goods).importFile(book.save(dir));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, rows);
        QCOMPARE(
            column(db, u"select remark from goodsinfo where goodsid=:g"_s, u"T400"_s, u"remark"_s),
            u""_s);
        QCOMPARE(column(db, u"select goodsname from goodsinfo where goodsid=:g"_s, u"T400"_s,
                        u"goodsname"_s),
                 u"商品400"_s);
    }

    // A formula whose result is an error, in a workbook of either format,
    // fails the import naming its row and column; nothing is kept.
    void formulaError_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("xls") << u"goods-formula-error.xls"_s;
        QTest::newRow("xlsx") << u"goods-formula-error.xlsx"_s;
    }

    void formulaError()
    {
        QFETCH(QString, file);
        // Shared shop, since a failing import is only checked to change nothing.
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        const Result result = MasterDataImport(db, Kind::Goods).importFile(DataDir + u'/' + file);
        QVERIFY(!result.ok);
        // The error code is named in the message; (1) counts the first data row, which had gone in
        // and is rolled back.
        QCOMPARE(result.message, u"错误：第3行“售价1”列的单元格是错误值 #DIV/0!(1)"_s);
        QCOMPARE(counts(db), before);
    }

    // Error values and true or false wherever the import takes a value:
    // an error is no value at all, and true is no price.
    void errorsAndBooleans_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("column");
        QTest::addColumn<SheetCell>("cell");
        QTest::addColumn<QString>("message");
        QTest::newRow("error as the goods number")
            << u"EA"_s << 0 << SheetCell::fromError(u"#N/A"_s)
            << u"错误：第3行“商品编号”列的单元格是错误值 #N/A(1)"_s;
        QTest::newRow("error as the name") << u"EB"_s << 2 << SheetCell::fromError(u"#REF!"_s)
                                           << u"错误：第3行“商品品名”列的单元格是错误值 #REF!(1)"_s;
        QTest::newRow("error as a price") << u"EC"_s << 7 << SheetCell::fromError(u"#VALUE!"_s)
                                          << u"错误：第3行“售价2”列的单元格是错误值 #VALUE!(1)"_s;
        QTest::newRow("true as a price") << u"ED"_s << 6 << SheetCell::fromBoolean(true)
                                         << u"错误：第3行“售价1”列的“TRUE”不是数字(1)"_s;
        QTest::newRow("formula without its result")
            << u"EF"_s << 2 << SheetCell::withoutResult()
            << u"错误：第3行“商品品名”列的公式没有保存计算结果，请用 Excel 或 WPS "
               "打开工作簿并保存后再导入(1)"_s;
        // Column 12 lies beyond the twelve known titles. Its error is never read, so both rows go
        // in.
        QTest::newRow("error beside the sheet's columns")
            << u"EE"_s << 12 << SheetCell::fromError(u"#DIV/0!"_s) << u"导入成功!共导入2第记录"_s;
    }

    void errorsAndBooleans()
    {
        QFETCH(QString, id);
        QFETCH(int, column);
        QFETCH(SheetCell, cell);
        QFETCH(QString, message);
        TestShop &shop = m_shops.get();
        Database &db = shop.db();
        const QList<int> before = counts(db);
        Sheet sheet = goodsSheet({goods(id + u'1'), goods(id + u'2')});
        // The extra title 说明 makes column 12 part of the sheet. resize then gives the second data
        // row a thirteenth cell to overwrite.
        sheet.rows[0] << SheetCell::fromText(u"说明"_s);
        sheet.rows[2].resize(13);
        sheet.rows[2][column] = cell;
        const Result result = MasterDataImport(db, Kind::Goods).importSheet(sheet);
        QCOMPARE(result.message, message);
        if (!result.ok)
            QCOMPARE(counts(db), before);
    }

    // Empty rows between records are passed over; numbers and prices may
    // come as number cells, a blank price is 0 and the number is trimmed.
    void cellsAndBlankRows()
    {
        TestShop shop;
        Database &db = shop.db();
        // Data rows are E1, a row of twelve empty texts that is passed over, then " E2 ".
        Sheet sheet = goodsSheet({goods(u"E1"_s), QStringList(12), goods(u" E2 "_s)});
        // The number cell 1002 replaces the text " E2 ", so the goods number is stored as the text
        // "1002".
        sheet.rows[3][0] = SheetCell::fromNumber(1002);
        // An empty price cell stores 0.
        sheet.rows[3][7] = SheetCell();
        // rows[1] is E1's row; its price 1 comes as a number cell instead of text.
        sheet.rows[1][6] = SheetCell::fromNumber(4.5);
        const Result result = MasterDataImport(db, Kind::Goods).importSheet(sheet);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 2);
        QCOMPARE(column(db, u"select saleprice1 from goodsinfo where goodsid=:g"_s, u"E1"_s,
                        u"saleprice1"_s)
                     .toDouble(),
                 4.5);
        QCOMPARE(column(db, u"select saleprice2 from goodsinfo where goodsid=:g"_s, u"1002"_s,
                        u"saleprice2"_s)
                     .toDouble(),
                 0.0);
    }

    // Every data row reports once, in order; only rows that went in say so.
    void progress()
    {
        TestShop shop;
        Database &db = shop.db();
        // S2 is taken beforehand, so the run below meets one skipped row between two that go in.
        QVERIFY(MasterDataImport(db, Kind::Goods).importSheet(goodsSheet({goods(u"S2"_s)})).ok);
        QList<Step> steps;
        const Result result =
            MasterDataImport(db, Kind::Goods)
                .importSheet(goodsSheet({goods(u"S1"_s), goods(u"S2"_s), goods(u"S3"_s)}),
                             [&steps](const Step &step) { steps << step; });
        QVERIFY(result.ok);
        QCOMPARE(steps.size(), 4);
        // Each step is (rowCount, rowNumber, imported, inserted). A first step with row 0 comes
        // before any row. S2's step has inserted false and leaves imported at 1.
        const QList<std::tuple<int, int, int, bool>> expected{
            {3, 0, 0, false}, {3, 1, 1, true}, {3, 2, 1, false}, {3, 3, 2, true}};
        for (qsizetype i = 0; i < steps.size(); ++i)
            QCOMPARE(std::tuple(steps[i].rowCount, steps[i].rowNumber, steps[i].imported,
                                steps[i].inserted),
                     expected[i]);
        // The text counts rows from 1: row 2 of 3.
        QCOMPARE(MasterDataImport::progressText(3, 2), u"共3条记录，正在导入第2条记录..."_s);
    }

    // Off the calling thread, on a connection of its own: the future's
    // progress covers the sheet and its result is the import's.
    void job()
    {
        TestShop shop;
        QFutureWatcher<Result> watcher;
        QList<int> values;
        int maximum = -1;
        // The future's range maximum is the number of data rows, 3 in goods.xlsx.
        connect(&watcher, &QFutureWatcherBase::progressRangeChanged, this,
                [&maximum](int, int max) { maximum = max; });
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, this,
                [&values](int value) { values << value; });
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        // The job gets the shop's settings rather than its Database and opens its own connection.
        // Its rows are then seen from this thread's connection below.
        watcher.setFuture(
            ImportJob::start(shop.settings(), Kind::Goods, DataDir + u"/goods.xlsx"_s));
        // The wait runs the event loop, so the progress signals connected above are delivered
        // while the job runs.
        QVERIFY(finished.wait(60000));
        const Result result = watcher.result();
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(result.imported, 3);
        QCOMPARE(maximum, 3);
        QVERIFY(!values.isEmpty());
        QCOMPARE(values.last(), 3);
        // The last progress text is the one for the last row, 3 of 3.
        QCOMPARE(watcher.progressText(), MasterDataImport::progressText(3, 3));
        QCOMPARE(count(shop.db(), u"goodsinfo"_s), 3);
    }
};

QTEST_GUILESS_MAIN(TestMasterDataImport)
#include "tst_masterdataimport.moc"

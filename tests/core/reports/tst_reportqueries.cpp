/*
 * Checks the report queries (goods sales, business summary, stock, money and lookup reports) by
 * running them on a shop database that fill loads once in initTestCase with the documents listed
 * above the class. Each data-driven test builds a ReportFilter and runs a ReportDescription's
 * query through run. digest then flattens the chosen fields into "a:b|c:d" text whose numbers
 * shown normalises, so expected rows are written as plain strings. Tests that need other data or
 * delete rows build their own TestShop, so the shared one stays as fill left it.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/reports/BusinessSummary.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/reports/MoneyReports.h"
#include "core/reports/ReportLookups.h"
#include "core/reports/SalesAnalysis.h"
#include "core/reports/StockReports.h"

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

// Needed so QTest::addColumn and QFETCH can carry these types in data tables.
Q_DECLARE_METATYPE(smpos::ReportFilter)
Q_DECLARE_METATYPE(smpos::Trade)
Q_DECLARE_METATYPE(smpos::BusinessSummary::Period)
Q_DECLARE_METATYPE(smpos::ReportDescription)

namespace {

QDate day(const char *text)
{
    // A malformed text yields an invalid QDate.
    return QDate::fromString(QString::fromLatin1(text), u"yyyy-MM-dd"_s);
}

ReportFilter period(const char *from, const char *to)
{
    // Only the date bounds are set; every other filter field keeps its default.
    ReportFilter f;
    f.from = day(from);
    f.to = day(to);
    return f;
}

ReportFilter march()
{
    return period("2024-03-01", "2024-03-31");
}

// A value as the tables below write it: numbers rounded to cents without
// trailing zeros, null as "-".
QString shown(const QVariant &value)
{
    // Null is shown as "-", which is how totals rows show a net for a category without movement.
    if (value.isNull())
        return u"-"_s;
    bool number = false;
    const double x = value.toDouble(&number);
    // Values typed as strings are not rounded even when numeric, so ids such as 001 keep their
    // leading zeros.
    if (number && value.typeId() != QMetaType::QString)
        return QString::number(std::round(x * 100) / 100, 'f', 2)
            .remove(QRegularExpression(u"\\.?0+$"_s));
    if (number && value.toString().contains(u'.')) // PostgreSQL numerics may come as text
        return QString::number(std::round(x * 100) / 100, 'f', 2)
            .remove(QRegularExpression(u"\\.?0+$"_s));
    return value.toString();
}

// The rows as "a:b:c|a:b:c", in the order they came.
QString digest(const RecordSet &rows, const QStringList &fields)
{
    QStringList out;
    for (const auto &row : rows) {
        QStringList cells;
        for (const QString &field : fields)
            cells << shown(row.at(rows.fieldIndex(field)));
        out << cells.join(u':');
    }
    // No rows give an empty string, which is how the data rows state that a report returns
    // nothing.
    return out.join(u'|');
}

} // namespace

// A small shop with documents of every kind in February and March 2024:
//
//   CG01 2024-02-10 purchase from S001: G001, G002, G003 10 each at 6
//   QT01 2024-02-11 other change: G002 -1
//   CT01 2024-03-05 purchase return to S001: G003 3
//   XS01 2024-03-05 front-desk sale to C001 by 001: G001 3, G002 5, G003 2
//        at 10 (cost 6), 100 with 10 off, 60 paid in cash
//   XT01 2024-03-06 sale return from C001 by 001: G002 2 (20)
//   PF01 2024-03-06 wholesale to C002 by 002: G003 4 at 9
//   XS02/XT02 2024-03-06 G005 sold 5 and returned 5 by C003 (001)
//   PD01 2024-03-06 stocktaking: G001 +1
//   an expense of 15 on 2024-03-07; on 2024-03-08 a top-up of 100 by 003
//   and stored-value spending of 30 at 001's till
//
// G004 never moved. Stock now: G001 8, G002 6, G003 1, G004 0, G005 0.
class TestReportQueries : public QObject
{
    Q_OBJECT

private:
    // Shared fixture for the tests that only read; created in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<TestShop> m_shop;

    Database &db() { return m_shop->db(); }

    RecordSet run(const ReportDescription &report, const ReportFilter &filter)
    {
        // Binds the filter into the report's query and runs it on the shared database.
        return report.query(filter).run(db());
    }

    // A line's num is negative when goods leave (sales, purchase returns) and positive when they
    // come in, and its nmoney has the opposite sign.
    static void fill(Database &db)
    {
        const auto exec = [&db](const QString &sql, const QVariantList &values = {}) {
            db.execute(sql, values);
        };
        exec(u"insert into goods_category(categoryid,category) values('01','饮料'),('02','食品'),"
             "('03','日用')"_s);
        const auto goods = [&](const char *id, const char *cat, const char *name,
                               const char *jianma, double cost, double min, double max) {
            // Every goods item gets the barcode 690 plus its id, which the barcode search rows
            // rely on.
            exec(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,unit,spec,"
                 "costprice,mincount,maxcount,isspec,isstop,NoIntegral) "
                 "values(:id,:c,:n,:bc,:jm,'个','',:cp,:mn,:mx,false,false,false)"_s,
                 {QString::fromLatin1(id), QString::fromLatin1(cat), QString::fromUtf8(name),
                  u"690"_s + QString::fromLatin1(id), QString::fromLatin1(jianma), cost, min, max});
        };
        goods("G001", "01", "可乐", "KL", 6, 0, 5);
        goods("G002", "01", "雪碧", "XB", 6, 0, 100);
        goods("G003", "02", "饼干", "BG", 6, 2, 100);
        goods("G004", "03", "牙刷", "YS", 3, 0, 100);
        goods("G005", "02", "薯片", "SP", 2, 0, 100);

        exec(u"insert into client_category(categoryid,category) values('K1','普通会员'),"
             "('K2','金卡会员')"_s);
        const auto client = [&](const char *id, const char *cat, const char *name,
                                const char *jianma) {
            exec(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,levelid,"
                 "integral,buyprice,memmode) values(:id,:c,:n,:jm,1,'MV01',0,0,'折扣模式')"_s,
                 {QString::fromLatin1(id), QString::fromLatin1(cat), QString::fromUtf8(name),
                  QString::fromLatin1(jianma)});
        };
        client("C001", "K1", "张三", "ZS");
        client("C002", "K1", "张三丰", "ZSF");
        client("C003", "K2", "李四", "LS");
        exec(u"insert into Supplierinfo(Supplierid,Supplier,jianma) values('S001','城东批发部',"
             "'CDPFB'),('S002','城西批发部','CXPFB')"_s);
        for (const char *id : {"001", "002", "003"})
            exec(u"insert into workerinfo(workerid,workername,isoper,psw,rights) "
                 "values(:id,:n,true,'','')"_s,
                 {QString::fromLatin1(id), u"营业员"_s + QString::fromLatin1(id)});

        const auto document = [&](const char *code, const char *type, const char *date,
                                  const char *party, const char *op, double money, double paid,
                                  double off) {
            exec(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
                 "factmoney,yhmoney,remark,inoutflag) values(:tc,:tt,:td,:cs,:op,:tm,:fm,:yh,"
                 ":rm,0)"_s,
                 {QString::fromLatin1(code), QString::fromUtf8(type), QString::fromLatin1(date),
                  QString::fromLatin1(party), QString::fromLatin1(op), money, paid, off,
                  u"备注"_s + QString::fromLatin1(code)});
        };
        const auto line = [&](const char *code, const char *goodsId, double cost, double price,
                              double num, double money) {
            exec(
                u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
                "num,nmoney) values(:tc,:g,:c,:p,1,:p,:n,:m)"_s,
                {QString::fromLatin1(code), QString::fromLatin1(goodsId), cost, price, num, money});
        };
        const auto paid = [&](const char *code, double money) {
            exec(u"insert into trans_money_list(transcode,paymode,paymoney) "
                 "values(:tc,'PM001',:m)"_s,
                 {QString::fromLatin1(code), money});
        };

        // Purchase of 10 each of G001 to G003 at 6; its money of −180 appears as cg 180 in the
        // business summary.
        document("CG01", "采购入库", "2024-02-10 09:00:00", "S001", "001", -180, -180, 0);
        line("CG01", "G001", 6, 6, 10, -60);
        line("CG01", "G002", 6, 6, 10, -60);
        line("CG01", "G003", 6, 6, 10, -60);
        document("QT01", "其它变动", "2024-02-11 09:00:00", "", "001", 0, 0, 0);
        line("QT01", "G002", 6, 6, -1, 6);
        document("CT01", "采购退货", "2024-03-05 10:00:00", "S001", "001", 18, 18, 0);
        line("CT01", "G003", 6, 6, -3, 18);
        // Sale of 100 with 10 off and 60 paid: that day's summary shows ly 90 (100 − 10), ml 30
        // (90 less the cost of 10 × 6) and qk 30 (100 − 10 − 60).
        document("XS01", "销售出库", "2024-03-05 11:00:00", "C001", "001", 100, 60, 10);
        line("XS01", "G001", 6, 10, -3, 30);
        line("XS01", "G002", 6, 10, -5, 50);
        line("XS01", "G003", 6, 10, -2, 20);
        paid("XS01", 60);
        document("XT01", "销售退货", "2024-03-06 09:00:00", "C001", "001", -20, -20, 0);
        line("XT01", "G002", 6, 10, 2, -20);
        paid("XT01", -20);
        document("PF01", "销售出库", "2024-03-06 10:00:00", "C002", "002", 36, 36, 0);
        line("PF01", "G003", 6, 9, -4, 36);
        paid("PF01", 36);
        document("XS02", "销售出库", "2024-03-06 15:00:00", "C003", "001", 20, 20, 0);
        line("XS02", "G005", 2, 4, -5, 20);
        paid("XS02", 20);
        document("XT02", "销售退货", "2024-03-06 16:00:00", "C003", "001", -20, -20, 0);
        line("XT02", "G005", 2, 4, 5, -20);
        paid("XT02", -20);
        document("PD01", "库存盘点", "2024-03-06 17:00:00", "", "001", 0, 0, 0);
        // Stocktaking +1 on G001 is neither a sale nor a purchase and brings G001 to 10 − 3 + 1 =
        // 8.
        line("PD01", "G001", 6, 6, 1, -6);

        exec(u"insert into inout_category(categoryid,category,inout) values('E1','房租','支出')"_s);
        exec(u"insert into costinfo(cid,eventdate,inmoney,outmoney,operid,remark,inout) "
             "values('E1','2024-03-07 12:00:00',0,15,'001','','支出')"_s);
        // A top-up of 100 and spending of −30 for C001; the day's cz column nets them to 70, while
        // the top-up report lists only the 100.
        exec(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,remark,"
             "operid) values('C001',100,'充值','2024-03-08 10:00:00','春节活动','003'),"
             "('C001',-30,'消费','2024-03-08 11:00:00','','001')"_s);
    }

private slots:
    void initTestCase()
    {
        m_shop = std::make_unique<TestShop>();
        // fill runs once, so every test reading db() sees the same data and must not change it.
        fill(db());
    }

    void cleanupTestCase() { m_shop.reset(); }

    void valuesBindByName()
    {
        const ReportQuery q(u"select :b as b, :a as a, :b as c"_s, {{u"a"_s, 1}, {u"b"_s, 2}});
        // A repeated name binds once: :b, :a, :b gives the values [2, 1], in order of first
        // appearance.
        QCOMPARE(q.boundValues(), (QVariantList{2, 1}));
        const ReportQuery missing(u"select :a as a, :z as z"_s, {{u"a"_s, 1}});
        // A placeholder without a value in the map throws AppError.
        QVERIFY_THROWS_EXCEPTION(AppError, missing.boundValues());
    }

    // The search and id conditions keep exactly the rows their LIKE keeps:
    // an empty box every row, "%" every row with an id, a value its matches.
    void filterConditionsKeepWhatTheirLikeKeeps_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("goods");
        QTest::newRow("everything")
            << QString() << QString() << QStringList{u"N1"_s, u"N2"_s, u"N3"_s};
        QTest::newRow("a category") << QString() << u"C2"_s << QStringList{u"N2"_s, u"N3"_s};
        QTest::newRow("a text in the name")
            << u"甲"_s << QString() << QStringList{u"N1"_s, u"N3"_s};
        QTest::newRow("a text in the number, any case")
            << u"n2"_s << QString() << QStringList{u"N2"_s};
        QTest::newRow("both") << u"甲"_s << u"C1"_s << QStringList{u"N1"_s};
        QTest::newRow("a wildcard typed")
            << u"%"_s << QString() << QStringList{u"N1"_s, u"N2"_s, u"N3"_s};
    }

    void filterConditionsKeepWhatTheirLikeKeeps()
    {
        QFETCH(QString, search);
        QFETCH(QString, category);
        QFETCH(QStringList, goods);
        // Own shop, so the goods rows N1 to N4 never reach the shared fixture.
        TestShop shop;
        Database &db = shop.db();
        // N4 has no category: "%" does not keep it, as LIKE does not.
        db.execute(u"insert into goodsinfo(goodsid,goodsname,categoryid) values"
                   "('N1','甲一','C1'),('N2','乙','C2'),('N3','甲三','C2'),('N4','丁',null)"_s);
        // The search condition over goodsid and goodsname takes its value from q and the category
        // condition from cid; contains and idOrAll turn the texts typed in the boxes into those
        // values.
        const ReportQuery query(
            u"select goodsid from goodsinfo where "_s +
                ReportQuery::searching(u"goodsid,goodsname"_s) + u" and "_s +
                ReportQuery::choosing(u"categoryid"_s, u"cid"_s) + u" order by goodsid"_s,
            {{u"q"_s, ReportQuery::contains(search)}, {u"cid"_s, ReportQuery::idOrAll(category)}});
        QStringList found;
        for (const auto &row : query.run(db))
            found << row.text(u"goodsid"_s);
        QCOMPARE(found, goods);
    }

    void searchTextIsBound()
    {
        // A quote in the search box is a text to look for, never SQL.
        ReportFilter f = march();
        f.search = u"x' or '1'='1"_s;
        // Had the text reached the SQL, '1'='1' would make every row match; the empty results show
        // it was searched for as text.
        QVERIFY(run(GoodsSalesReport::describe(Trade::Sales), f).isEmpty());
        QVERIFY(run(StockReports::currentStock(), f).isEmpty());
        QVERIFY(run(SalesAnalysis::documentFlow(Trade::Sales), f).isEmpty());
    }

    // A line may spell its goods id in another case than the goods list: the
    // goods-level reports count it with its goods, in one row, and list the
    // goods in the order of their ids read without case.
    void goodsIdsMatchWhateverTheirCase_data()
    {
        QTest::addColumn<ReportDescription>("report");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("rows");

        QTest::newRow("goods sales")
            << GoodsSalesReport::describe(Trade::Sales)
            << QStringList{u"goodsid"_s, u"cnum"_s, u"cmoney"_s} << u"a1:5:50|B2:1:10"_s;
        QTest::newRow("margin") << SalesAnalysis::margin()
                                << QStringList{u"goodsid"_s, u"snum"_s, u"smoney"_s}
                                << u"a1:5:50|B2:1:10"_s;
        QTest::newRow("movement summary")
            << StockReports::movementSummary() << QStringList{u"goodsid"_s, u"xs"_s, u"qm"_s}
            << u"a1:5:-5|B2:1:-1"_s;
        QTest::newRow("current stock")
            << StockReports::currentStock() << QStringList{u"goodsid"_s, u"sumnum"_s}
            << u"a1:-5|B2:-1"_s;
        QTest::newRow("stock warning")
            << StockReports::warning() << QStringList{u"goodsid"_s, u"sumnum"_s}
            << u"a1:-5|B2:-1"_s;
    }

    void goodsIdsMatchWhateverTheirCase()
    {
        QFETCH(ReportDescription, report);
        QFETCH(QStringList, fields);
        QFETCH(QString, rows);
        // Own shop with goods a1 and B2 and one sale whose lines spell them A1, a1 and b2.
        TestShop shop;
        Database &db = shop.db();
        db.execute(u"insert into goods_category(categoryid,category) values('01','饮料')"_s);
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,unit,mincount,maxcount) "
                   "values('a1','01','甲','个',0,100),('B2','01','乙','个',0,100)"_s);
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
                   "factmoney,yhmoney) values('XS09','销售出库','2024-03-05 11:00:00','C001',"
                   "'001',60,60,0)"_s);
        db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
                   "num,nmoney) values('XS09','A1',6,10,1,10,-2,20),('XS09','a1',6,10,1,10,-3,30),"
                   "('XS09','b2',6,10,1,10,-1,10)"_s);
        // a1's lines add up to 2 + 3 = 5 units and 20 + 30 = 50; with no purchase, stock reads −5
        // and −1; a1 sorts before B2 only when case is ignored.
        QCOMPARE(digest(report.query(march()).run(db), fields), rows);
    }

    void goodsSales_data()
    {
        QTest::addColumn<Trade>("trade");
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // goodsid:cnum:cmoney:reprice

        const Trade sales = Trade::Sales;
        // G005, sold 5 and returned 5, nets to 0 and is dropped; G002 is 5 − 2 = 3; G003 is 2 at
        // 10 plus 4 at 9, so 6 for 56 and reprice 56 / 6 = 9.33.
        QTest::newRow("all: sold 5 returned 5 absent, returned 2 shows 3, front desk and "
                      "wholesale add up")
            << sales << march() << u"G001:3:30:10|G002:3:30:10|G003:6:56:9.33"_s;
        ReportFilter f = march();
        // type 1 keeps only issue documents and type 2 only returns, whose quantities and money
        // read negative.
        f.type = 1;
        QTest::newRow("issues only") << sales << f
                                     << u"G001:3:30:10|G002:5:50:10|G003:6:56:9.33|"
                                        "G005:5:20:4"_s;
        f.type = 2;
        QTest::newRow("returns read negative") << sales << f << u"G002:-2:-20:10|G005:-5:-20:4"_s;
        f = march();
        f.partyId = u"C002"_s;
        QTest::newRow("one client") << sales << f << u"G003:4:36:9"_s;
        f = march();
        f.operatorId = u"002"_s;
        QTest::newRow("one operator") << sales << f << u"G003:4:36:9"_s;
        f = march();
        f.categoryId = u"02"_s;
        QTest::newRow("one category") << sales << f << u"G003:6:56:9.33"_s;
        f = march();
        // Surrounding spaces are trimmed, and the short code XB matches in any case.
        f.search = u" xb "_s;
        QTest::newRow("short code, any case, trimmed") << sales << f << u"G002:3:30:10"_s;
        f.search = u"690G001"_s;
        QTest::newRow("barcode is not searched here") << sales << f << QString();
        QTest::newRow("a day without sales")
            << sales << period("2024-03-07", "2024-03-07") << QString();
        // A to-date includes its whole day, so XS01 at 11:00 on 03-05 is counted while the 03-06
        // documents are not.
        QTest::newRow("whole days: the last day counts to its end")
            << sales << period("2024-03-01", "2024-03-05")
            << u"G001:3:30:10|G002:5:50:10|"
               "G003:2:20:10"_s;
        // For G003, 10 bought less 3 returned is 7 for 42; purchase returns count in the purchases
        // report.
        QTest::newRow("purchases") << Trade::Purchases << period("2024-02-01", "2024-03-31")
                                   << u"G001:10:60:6|G002:10:60:6|G003:7:42:6"_s;
        QTest::newRow("purchase return alone") << Trade::Purchases << march() << u"G003:-3:-18:6"_s;
    }

    void goodsSales()
    {
        QFETCH(Trade, trade);
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        const auto result = run(GoodsSalesReport::describe(trade), filter);
        QCOMPARE(digest(result, {u"goodsid"_s, u"cnum"_s, u"cmoney"_s, u"reprice"_s}), rows);
    }

    void businessSummary_data()
    {
        QTest::addColumn<BusinessSummary::Period>("period");
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows");

        // transdate:cg:ct:xs:xt:yh:ly:ml:fc:qk:outmoney:inmoney:cz
        const auto D = BusinessSummary::Period::Day;
        QTest::newRow("sale 100 with 10 off and 60 paid; purchase return")
            << D << period("2024-03-05", "2024-03-05")
            << u"2024-03-05:0:18:100:0:10:90:30:60:30:0:0:0"_s;
        // xs is 36 + 20 = 56 and xt is 20 + 20 = 40, so ly is 16; the cost of 24 + 10 sold less 12
        // + 10 returned is 12, leaving ml 4.
        QTest::newRow("returns of 20 and 20 lower the actual sales, their cost comes back")
            << D << period("2024-03-06", "2024-03-06")
            << u"2024-03-06:0:0:56:40:0:16:4:16:0:0:0:0"_s;
        QTest::newRow("expense-only day")
            << D << period("2024-03-07", "2024-03-07") << u"2024-03-07:0:0:0:0:0:0:0:0:0:15:0:0"_s;
        QTest::newRow("top-up 100 less stored-value spending 30")
            << D << period("2024-03-08", "2024-03-08") << u"2024-03-08:0:0:0:0:0:0:0:0:0:0:0:70"_s;
        QTest::newRow("days without movement are absent")
            << D << period("2024-02-12", "2024-03-04") << QString();
        // QT01 on 02-11 gives no row; only CG01's 180 on 02-10 does.
        QTest::newRow("other stock changes are no purchases")
            << D << period("2024-02-10", "2024-02-11") << u"2024-02-10:180:0:0:0:0:0:0:0:0:0:0:0"_s;
        const auto M = BusinessSummary::Period::Month;
        // The March row adds up the days: xs 100 + 56, ly 90 + 16, ml 30 + 4 and fc 60 + 16.
        QTest::newRow("months, all of time")
            << M << period("1900-01-01", "9999-12-31")
            << u"2024-02:180:0:0:0:0:0:0:0:0:0:0:0|2024-03:0:18:156:40:10:106:34:76:30:15:0:70"_s;
        // With from after to, March is still reported in full.
        QTest::newRow("only the months of the dates count")
            << M << period("2024-03-31", "2024-03-01")
            << u"2024-03:0:18:156:40:10:106:34:76:30:15:0:70"_s;
    }

    void businessSummary()
    {
        QFETCH(BusinessSummary::Period, period);
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        const ReportDescription report = BusinessSummary::describe(period);
        QStringList fields;
        // Fields come from the report's own columns, so the expected text follows the column
        // order.
        for (const GridColumn &c : report.columns)
            fields << c.field;
        QCOMPARE(digest(run(report, filter), fields), rows);
    }

    void currentStock_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // goodsid:category:costprice:sumnum:summoney

        // An empty filter lists every goods item, and summoney is stock times cost: G001 is 8 × 6
        // = 48 and G002 is 10 − 1 − 5 + 2 = 6 for 36.
        QTest::newRow("every goods item, never moved ones at 0")
            << ReportFilter{}
            << u"G001:饮料:6:8:48|G002:饮料:6:6:36|G003:食品:6:1:6|"
               "G004:日用:3:0:0|G005:食品:2:0:0"_s;
        ReportFilter f;
        // The current-stock search matches barcodes, unlike the goods sales search.
        f.search = u"690G004"_s;
        QTest::newRow("by barcode") << f << u"G004:日用:3:0:0"_s;
        f = {};
        f.categoryId = u"02"_s;
        QTest::newRow("one category") << f << u"G003:食品:6:1:6|G005:食品:2:0:0"_s;
    }

    void currentStock()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(StockReports::currentStock(), filter),
                        {u"goodsid"_s, u"category"_s, u"costprice"_s, u"sumnum"_s, u"summoney"_s}),
                 rows);
    }

    void movementSummary_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // goodsid:qc:cr:ct:xs:xt:qm

        ReportFilter f = period("2024-03-01", "2024-03-05");
        f.categoryId = u"02"_s;
        // G003 opens at 10 from the February purchase, and the return of −3 and the sale of 2 fall
        // in the range, but qm is the stock now, 1, not 10 − 3 − 2.
        QTest::newRow("past range: closing is today's stock; return -3, sale 2")
            << f << u"G003:10:0:-3:2:0:1|G005:0:0:0:0:0:0"_s;
        f = period("2024-03-06", "2024-03-06");
        f.search = u"G00"_s;
        // G001 opens at 7 (10 − 3) and closes at 8, so the +1 stocktaking shows only in qm; G005
        // was sold 5 and returned 5 within the range.
        QTest::newRow("stocktaking in range moves only the closing stock")
            << f
            << u"G001:7:0:0:0:0:8|G002:4:0:0:0:2:6|G003:5:0:0:4:0:1|G004:0:0:0:0:0:0|"
               "G005:0:0:0:5:5:0"_s;
        f = period("2024-02-01", "2024-02-29");
        f.search = u"雪碧"_s;
        QTest::newRow("purchases in") << f << u"G002:0:10:0:0:0:6"_s;
    }

    void movementSummary()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(StockReports::movementSummary(), filter),
                        {u"goodsid"_s, u"qc"_s, u"cr"_s, u"ct"_s, u"xs"_s, u"xt"_s, u"qm"_s}),
                 rows);
    }

    void otherChanges_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // transdate:transcode:goodsid:num:summoney

        const ReportFilter all = period("2024-02-01", "2024-03-31");
        // Only QT01 and PD01 are listed; summoney is num times cost, −1 × 6 and 1 × 6.
        QTest::newRow("all kinds, no sales or purchases")
            << all << u"2024-02-11:QT01:G002:-1:-6|2024-03-06:PD01:G001:1:6"_s;
        ReportFilter f = all;
        // type 2 selects stocktaking and type 3 split and assembly, of which the fixture has none.
        f.type = 2;
        QTest::newRow("stocktaking only") << f << u"2024-03-06:PD01:G001:1:6"_s;
        f.type = 3;
        QTest::newRow("split and assembly: none") << f << QString();
        f = all;
        f.search = u"qt"_s;
        QTest::newRow("by document number") << f << u"2024-02-11:QT01:G002:-1:-6"_s;
        f = all;
        f.categoryId = u"02"_s;
        QTest::newRow("a category without changes") << f << QString();
        f = all;
        f.operatorId = u"002"_s;
        QTest::newRow("another operator") << f << QString();
        QTest::newRow("range") << march() << u"2024-03-06:PD01:G001:1:6"_s;
    }

    void otherChanges()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(StockReports::otherChanges(), filter),
                        {u"transdate"_s, u"transcode"_s, u"goodsid"_s, u"num"_s, u"summoney"_s}),
                 rows);
    }

    void warning_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // goodsid:yjsl:sumnum

        // G003 holds 1 against a lower bound of 2; G005, with stock 0 and bound 0, is listed;
        // G004, also 0 and 0 but never moved, is not.
        QTest::newRow("low: at or below the lower bound, bound 0 and stock 0 listed, "
                      "never moved absent")
            << ReportFilter{} << u"G003:2:1|G005:0:0"_s;
        ReportFilter f;
        // option 1 switches to the upper bound: G001 holds 8 against 5.
        f.option = 1;
        QTest::newRow("high: at or above the upper bound") << f << u"G001:5:8"_s;
        f = {};
        f.categoryId = u"01"_s;
        QTest::newRow("one category") << f << QString();
    }

    void warning()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(
            digest(run(StockReports::warning(), filter), {u"goodsid"_s, u"yjsl"_s, u"sumnum"_s}),
            rows);
        // The title of column 4 follows option, so columnsFor must be given the same filter as the
        // query.
        QCOMPARE(StockReports::warning().columnsFor(filter).at(4).title,
                 filter.option == 1 ? u"库存信息|库存上限"_s : u"库存信息|库存下限"_s);
    }

    void documentFlow_data()
    {
        QTest::addColumn<Trade>("trade");
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // transcode:goodsid:num:nmoney:clientname

        // Rows follow document order, and a return's quantity and money are negative.
        QTest::newRow("sales read positive, returns negative")
            << Trade::Sales << period("2024-03-05", "2024-03-06")
            << u"XS01:G001:3:30:张三|XS01:G002:5:50:张三|XS01:G003:2:20:张三|XT01:G002:-2:-20:张三|"
               "PF01:G003:4:36:张三丰|XS02:G005:5:20:李四|XT02:G005:-5:-20:李四"_s;
        ReportFilter f = march();
        f.type = 2;
        f.partyId = u"C001"_s;
        QTest::newRow("returns of one client") << Trade::Sales << f << u"XT01:G002:-2:-20:张三"_s;
        f = march();
        f.search = u"pf"_s;
        QTest::newRow("by document number") << Trade::Sales << f << u"PF01:G003:4:36:张三丰"_s;
        // For purchases the clientname column holds the supplier's name.
        QTest::newRow("purchases with their cost and supplier")
            << Trade::Purchases << period("2024-02-01", "2024-03-31")
            << u"CG01:G001:10:60:城东批发部|CG01:G002:10:60:城东批发部|CG01:G003:10:60:城东批发部|"
               "CT01:G003:-3:-18:城东批发部"_s;
    }

    void documentFlow()
    {
        QFETCH(Trade, trade);
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(SalesAnalysis::documentFlow(trade), filter),
                        {u"transcode"_s, u"goodsid"_s, u"num"_s, u"nmoney"_s, u"clientname"_s}),
                 rows);
    }

    void removeDocumentTakesHeaderAndLines()
    {
        // Own shop, since removing XS01 changes data the other tests read.
        TestShop shop;
        fill(shop.db());
        SalesAnalysis::removeDocument(shop.db(), u"XS01"_s);
        const auto count = [&](const QString &table) {
            return shop.db()
                .query(u"select count(*) as n from "_s + table + u" where transcode='XS01'"_s)
                .integer(u"n"_s);
        };
        QCOMPARE(count(u"transinfo"_s), 0);
        QCOMPARE(count(u"transdetail"_s), 0);
        // The stock the lines held is back.
        const auto stock = shop.db().query(u"select num from goods_stock where goodsid='G002'"_s);
        // G002 stood at 6; the 5 units XS01 took come back, giving 11.
        QCOMPARE(stock.number(u"num"_s), 11.0);
        // Other documents stay.
        QCOMPARE(shop.db().query(u"select count(*) as n from transdetail"_s).integer(u"n"_s), 10);
    }

    void totals_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<ReportFilter>("filter");
        // key:factnum:factmoney:salecount:salemoney:thnum:thmoney
        QTest::addColumn<QString>("rows");

        // Category 01 sold G001 3 + G002 5 for 80 and took 2 back for 20, net 6 for 60; category
        // 03 had no movement, so its net is null and shown as "-" while its counts read 0.
        QTest::newRow("goods categories, sales; one without movement keeps an empty net")
            << u"goods/sales"_s << march()
            << u"01:6:60:8:80:2:20|02:6:56:11:76:5:20|03:-:-:0:0:0:0"_s;
        QTest::newRow("goods categories, purchases")
            << u"goods/purchases"_s << period("2024-02-01", "2024-03-31")
            << u"01:20:120:20:120:0:0|02:7:42:10:60:3:18|03:-:-:0:0:0:0"_s;
        // K1 holds C001 and C002: 10 + 4 sold for 136 and 2 returned, net 12 for 116; K2 is C003's
        // 5 sold and 5 returned.
        QTest::newRow("client categories")
            << u"clients"_s << march() << u"1:-:-:0:0:0:0|K1:12:116:14:136:2:20|K2:0:0:5:20:5:20"_s;
        QTest::newRow("clients") << u"parties/sales"_s << march()
                                 << u"000:-:-:0:0:0:0|C001:8:80:10:100:2:20|C002:4:36:4:36:0:0|"
                                    "C003:0:0:5:20:5:20"_s;
        ReportFilter f = march();
        f.search = u"张三"_s;
        QTest::newRow("clients found by name")
            << u"parties/sales"_s << f << u"C001:8:80:10:100:2:20|C002:4:36:4:36:0:0"_s;
        // S001 had 30 bought for 180 and 3 returned for 18, net 27 for 162; S002 never traded.
        QTest::newRow("suppliers") << u"parties/purchases"_s << period("2024-02-01", "2024-03-31")
                                   << u"S001:27:162:30:180:3:18|S002:-:-:0:0:0:0"_s;
    }

    void totals()
    {
        QFETCH(QString, report);
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        const QHash<QString, ReportDescription> reports{
            {u"goods/sales"_s, SalesAnalysis::goodsCategories(Trade::Sales)},
            {u"goods/purchases"_s, SalesAnalysis::goodsCategories(Trade::Purchases)},
            {u"clients"_s, SalesAnalysis::clientCategories()},
            {u"parties/sales"_s, SalesAnalysis::parties(Trade::Sales)},
            {u"parties/purchases"_s, SalesAnalysis::parties(Trade::Purchases)},
        };
        // Party reports key their rows by clientid, suppliers included; category reports key them
        // by categoryid.
        const QString key = report.startsWith(u"parties"_s) ? u"clientid"_s : u"categoryid"_s;
        QCOMPARE(digest(run(reports.value(report), filter),
                        {key, u"factnum"_s, u"factmoney"_s, u"salecount"_s, u"salemoney"_s,
                         u"thnum"_s, u"thmoney"_s}),
                 rows);
    }

    void margin_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        // goodsid:snum:avgcost:scost:avgsprice:smoney:sml:mll
        QTest::addColumn<QString>("rows");

        ReportFilter f = march();
        f.search = u"可乐"_s;
        // sml is 30 − 18 = 12 and mll is 12 / 30 = 0.4.
        QTest::newRow("3 at 10 with cost 6") << f << u"G001:3:6:18:10:30:12:0.4"_s;
        f.search = u"薯片"_s;
        // Net quantity and money are 0, and mll reads 0 instead of failing on 0 / 0.
        QTest::newRow("sold and returned: no division by zero") << f << u"G005:0:0:0:0:0:0:0"_s;
        f = march();
        f.type = 2;
        QTest::newRow("returns only") << f
                                      << u"G002:-2:6:-12:10:-20:-8:0.4|G005:-5:2:-10:4:-20:"
                                         "-10:0.5"_s;
        f = march();
        f.partyId = u"C002"_s;
        // 4 at 9 with cost 6: sml is 36 − 24 = 12 and mll is 12 / 36 = 0.33.
        QTest::newRow("one client") << f << u"G003:4:6:24:9:36:12:0.33"_s;
    }

    void margin()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(SalesAnalysis::margin(), filter),
                        {u"goodsid"_s, u"snum"_s, u"avgcost"_s, u"scost"_s, u"avgsprice"_s,
                         u"smoney"_s, u"sml"_s, u"mll"_s}),
                 rows);
    }

    void operators_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("summary"); // workerid:totalmoney
        QTest::addColumn<QString>("who");     // whose detail
        QTest::addColumn<QString>("detail");  // transdate:paymode:paymoney

        // 001's total of 50 is 60 cash + 40 unpaid − 20 − 30 stored-value spending; the 03-06 cash
        // row nets XT01 −20, XS02 +20 and XT02 −20 to −20.
        QTest::newRow("sales, returns, unpaid rest and stored-value spending")
            << march() << u"000:0|001:50|002:36|003:100"_s << u"001"_s
            << u"2024-03-05:PM001:现金:60|2024-03-05::客户欠款:40|2024-03-06:PM001:现金:-20|"
               "2024-03-08::会员充值:-30"_s;
        QTest::newRow("top-up only") << march() << u"000:0|001:50|002:36|003:100"_s << u"003"_s
                                     << u"2024-03-08::会员充值:100"_s;
        // Every operator still gets a row, at 0, on a day nobody sold.
        QTest::newRow("nobody sold") << period("2024-03-07", "2024-03-07")
                                     << u"000:0|001:0|002:0|003:0"_s << u"001"_s << QString();
    }

    void operators()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, summary);
        QFETCH(QString, who);
        QFETCH(QString, detail);
        QCOMPARE(
            digest(run(SalesAnalysis::operatorSummary(), filter), {u"workerid"_s, u"totalmoney"_s}),
            summary);
        // The detail query takes only the operator id and the filter's dates, not the whole
        // filter.
        QCOMPARE(digest(SalesAnalysis::operatorDetail(who, filter.from, filter.to).run(db()),
                        {u"transdate"_s, u"pmid"_s, u"paymode"_s, u"paymoney"_s}),
                 detail);
    }

    void topUps_data()
    {
        QTest::addColumn<ReportFilter>("filter");
        QTest::addColumn<QString>("rows"); // clientid:eventmoney:workername

        // The spending of −30 on 03-08 is not a top-up and is left out.
        QTest::newRow("top-ups, not stored-value spending") << march() << u"C001:100:营业员003"_s;
        ReportFilter f = march();
        f.search = u"春节"_s;
        // The remark is searched, so a text found only there still finds the top-up.
        QTest::newRow("found by the remark alone") << f << u"C001:100:营业员003"_s;
        f.search = u"李四"_s;
        QTest::newRow("another client") << f << QString();
        QTest::newRow("another period") << period("2024-03-09", "2024-03-31") << QString();
    }

    void topUps()
    {
        QFETCH(ReportFilter, filter);
        QFETCH(QString, rows);
        QCOMPARE(digest(run(MoneyReports::topUps(), filter),
                        {u"clientid"_s, u"eventmoney"_s, u"workername"_s}),
                 rows);
    }

    void lookups()
    {
        // The expected list also holds 000, which fill does not insert.
        QCOMPARE(digest(ReportLookups::operators(db()), {u"workerid"_s}), u"000|001|002|003"_s);
        // A name search also finds longer names that contain the text, here both C001 and C002.
        QCOMPARE(digest(ReportLookups::parties(db(), ReportDescription::Party::Client, u"张三"_s),
                        {u"clientid"_s, u"clientname"_s}),
                 u"C001:张三|C002:张三丰"_s);
        // Supplier rows are keyed by clientid too; cx finds S002 through its short code in any
        // case.
        QCOMPARE(digest(ReportLookups::parties(db(), ReportDescription::Party::Supplier, u"cx"_s),
                        {u"clientid"_s}),
                 u"S002"_s);
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestReportQueries)
#include "tst_reportqueries.moc"

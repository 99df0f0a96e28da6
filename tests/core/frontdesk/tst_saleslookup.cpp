/*
 * Tests SalesLookup against a shop database filled by hand, looking up, reading, reprinting and
 * deleting saved documents. fill writes clients, a supplier, goods and documents of both kinds
 * with raw SQL. sellAtTheTill makes a real sale through SaleBill and Checkout, so that it also has
 * payment and debt rows. Each test builds its own TestShop and fills it again, so no state passes
 * between tests. The stock checks rest on one rule: a goods item's stock is the sum of the signed
 * quantities on all its lines.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/frontdesk/Checkout.h"
#include "core/frontdesk/SaleBill.h"
#include "core/frontdesk/SalesLookup.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// QTest::addColumn and QFETCH need these enum types registered as metatypes before they can be
// stored in a test row.
Q_DECLARE_METATYPE(smpos::SalesLookup::Kind)
Q_DECLARE_METATYPE(smpos::SalesLookup::Types)

namespace {

using Kind = SalesLookup::Kind;
using Types = SalesLookup::Types;

const QString Operator = u"000"_s; // the built-in administrator

// The barcode is "69" followed by the id, so G001 gets 69G001, as receiptCopy expects. All four
// sale prices are set to the one price.
void addGoods(Database &db, const QString &id, const QString &name, double price)
{
    db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,spec,costprice,"
               "saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,NoIntegral) "
               "values(:id,'1',:n,:bc,'瓶','500ml',1,:p,:p2,:p3,:p4,false,false,false)"_s,
               {id, name, u"69"_s + id, price, price, price, price});
}

// Every document gets operator 000, discount 0 and a remark of 备注 followed by its code, which
// documentFields checks. Callers pass money with the sign the database stores: sales are positive
// and purchases negative.
void addDocument(Database &db, const QString &code, const QString &type, const QString &date,
                 const QString &party, double money, double paid)
{
    db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
               "factmoney,yhmoney,remark,inoutflag) values(:tc,:tt,:td,:cs,:op,:tm,:fm,0,:rm,0)"_s,
               {code, type, date, party, Operator, money, paid, u"备注"_s + code});
}

// The unit price is derived as |money / num|. The XS line for G001 (num −5, money 20) gets a price
// of 4, which lines() reads back.
void addLine(Database &db, const QString &code, const QString &goods, double num, double money)
{
    db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,reprice,"
               "num,nmoney) values(:tc,:g,1,:gp,1,:rp,:n,:m)"_s,
               {code, goods, std::abs(money / num), std::abs(money / num), num, money});
}

// Two clients, a supplier, and documents of both kinds on several days.
void fill(Database &db)
{
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,levelid,"
               "integral,buyprice,memmode) values('C001','1','张三超市','ZSCS',1,'MV01',0,0,"
               "'折扣模式')"_s);
    db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
               "values('S001','城东批发部','CDPFB')"_s);
    addGoods(db, u"G001"_s, u"可乐"_s, 3);
    addGoods(db, u"G002"_s, u"雪碧"_s, 2.5);

    // Client 000 is not inserted here. The "散客" row matches PF2026031501 through the name that
    // client already has.
    addDocument(db, u"XS2024011001"_s, u"销售出库"_s, u"2024-01-10 08:00:00"_s, u"C001"_s, 30, 30);
    // The time is the last second of its day, so a one-day search only finds it if the end bound
    // covers the whole day.
    addDocument(db, u"XT2025060101"_s, u"销售退货"_s, u"2025-06-01 23:59:59"_s, u"C001"_s, -6, -6);
    addDocument(db, u"PF2026031501"_s, u"销售出库"_s, u"2026-03-15 14:30:20"_s, u"000"_s, 50, 20);
    addDocument(db, u"CG2025060101"_s, u"采购入库"_s, u"2025-06-01 09:00:00"_s, u"S001"_s, -100,
                -100);
    addDocument(db, u"CT2025060201"_s, u"采购退货"_s, u"2025-06-02 09:00:00"_s, u"S001"_s, 10, 10);

    // Sale lines carry negative quantities and purchase lines positive ones. After fill, G001
    // stands at 50 − 5 = 45 and G002 at −4.
    addLine(db, u"XS2024011001"_s, u"G002"_s, -4, 10);
    addLine(db, u"XS2024011001"_s, u"G001"_s, -5, 20);
    addLine(db, u"CG2025060101"_s, u"G001"_s, 50, -100);
}

double stockOf(Database &db, const QString &goods)
{
    // coalesce turns the sum over no lines into 0 instead of NULL.
    return db
        .query(u"select coalesce(sum(num),0) as n from transdetail where goodsid=:g"_s, {goods})
        .number(u"n"_s);
}

int rowsOf(Database &db, const QString &table, const QString &code)
{
    // The table name is joined into the SQL text because only values can be bound. The code is
    // bound as :tc.
    return db.query(u"select count(*) as n from "_s + table + u" where transcode=:tc"_s, {code})
        .integer(u"n"_s);
}

int logRows(Database &db)
{
    return db.query(u"select count(*) as n from syslog"_s).integer(u"n"_s);
}

QStringList codes(const RecordSet &rows)
{
    QStringList found;
    for (const auto &row : rows)
        found << row.text(u"transcode"_s);
    // Sorting makes the comparison independent of the order the query returns.
    found.sort();
    return found;
}

// A front-desk sale of 3 cola and 2 sprite to the walk-in client, paid in
// cash, in a shop that bought 10 of each.
QString sellAtTheTill(Database &db)
{
    // This purchase raises G001 to 55 and G002 to 6 before the sale takes 3 and 2.
    addDocument(db, u"CG2026010101"_s, u"采购入库"_s, u"2026-01-01 09:00:00"_s, u"S001"_s, -35,
                -35);
    addLine(db, u"CG2026010101"_s, u"G001"_s, 10, -20);
    addLine(db, u"CG2026010101"_s, u"G002"_s, 10, -15);

    SaleBill bill({});
    bill.setMember(MemberLookup::find(db, u"000"_s, MemberLookup::Match::Exact).value(0));
    for (const auto &[goods, count] : {std::pair{u"G001"_s, 3.0}, std::pair{u"G002"_s, 2.0}}) {
        // Any result other than Added stops the setup with an AppError, rather than saving a bill
        // with a line missing.
        if (bill.enter(db, goods, true) != SaleBill::Entry::Added)
            throw AppError(u"goods not entered"_s);
        const int row = bill.lastLine();
        const double price = bill.lines().number(row, u"saleprice"_s);
        // Both price arguments take the line's own sale price, so the bill totals 3×3 + 2×2.5 =
        // 14. That is the amount receiptCopy reports.
        bill.changeLine(row, count, 1, price, price);
    }
    Checkout checkout(Checkout::Kind::Sale, bill);
    checkout.setPending(20);
    for (const Checkout::PaymentMode &mode : Checkout::paymentModes(db)) {
        // A result from enterAmount that tests true counts as a refused payment.
        if (mode.name == u"现金"_s && checkout.enterAmount(db, mode))
            throw AppError(u"payment refused"_s);
    }
    const QString number = checkout.save(db, {}, Operator, false, QString()).documentNumber;
    // A debt row, as a wholesale document on credit has one.
    db.execute(u"insert into dueinfo(duetype,transcode,csid,duedate,arrear,repay,operid) "
               "values('应收',:tc,'000','2026-01-02 10:00:00',5,0,:op)"_s,
               {number, Operator});
    return number;
}

} // namespace

// Saved documents looked up, copied and deleted after the fact.
class TestSalesLookup : public QObject
{
    Q_OBJECT

private slots:
    void documents_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<Types>("types");
        QTest::addColumn<QStringList>("expected");

        const QDate first(1900, 1, 1); // the span of the preset "所有"
        const QDate last(9999, 12, 31);
        const QStringList allSales{u"PF2026031501"_s, u"XS2024011001"_s, u"XT2025060101"_s};
        QTest::newRow("every date")
            << Kind::Sales << first << last << QString() << QString() << Types::All << allSales;
        // XT2025060101 is stamped 23:59:59 on that day, so it only appears if the end date reaches
        // the day's last second.
        QTest::newRow("one day, its last second included")
            << Kind::Sales << QDate(2025, 6, 1) << QDate(2025, 6, 1) << QString() << QString()
            << Types::All << QStringList{u"XT2025060101"_s};
        // The period starts on the day of XS2024011001 (08:00) and ends on the day of PF2026031501
        // (14:30). Both count, so the from and to dates are inclusive.
        QTest::newRow("both ends of a period included")
            << Kind::Sales << QDate(2024, 1, 10) << QDate(2026, 3, 15) << QString() << QString()
            << Types::All << allSales;
        QTest::newRow("a day without documents")
            << Kind::Sales << QDate(2024, 1, 11) << QDate(2024, 1, 11) << QString() << QString()
            << Types::All << QStringList();
        QTest::newRow("sales only")
            << Kind::Sales << first << last << QString() << QString() << Types::Issues
            << QStringList{u"PF2026031501"_s, u"XS2024011001"_s};
        QTest::newRow("returns only") << Kind::Sales << first << last << QString() << QString()
                                      << Types::Returns << QStringList{u"XT2025060101"_s};
        // The blanks around the text and its lower case still match the short code ZSCS. The name
        // filter is trimmed and ignores case.
        QTest::newRow("client short code in lower case")
            << Kind::Sales << first << last << u" zscs "_s << QString() << Types::All
            << QStringList{u"XS2024011001"_s, u"XT2025060101"_s};
        QTest::newRow("part of the client name")
            << Kind::Sales << first << last << u"散客"_s << QString() << Types::All
            << QStringList{u"PF2026031501"_s};
        QTest::newRow("part of the client number")
            << Kind::Sales << first << last << u"C00"_s << QString() << Types::All
            << QStringList{u"XS2024011001"_s, u"XT2025060101"_s};
        // The number is trimmed and matched as a substring. CG2025060101 holds "2025" too but is a
        // purchase, so Kind::Sales leaves it out.
        QTest::newRow("part of the document number")
            << Kind::Sales << first << last << QString() << u" 2025 "_s << Types::All
            << QStringList{u"XT2025060101"_s};
        // The quotes are searched as plain text, and no document holds them, so the result is
        // empty.
        QTest::newRow("a quote is text like any other")
            << Kind::Sales << first << last << u"' or '1'='1"_s << QString() << Types::All
            << QStringList();
        QTest::newRow("purchases")
            << Kind::Purchases << first << last << QString() << QString() << Types::All
            << QStringList{u"CG2025060101"_s, u"CT2025060201"_s};
        QTest::newRow("purchase returns by supplier name")
            << Kind::Purchases << first << last << u"城东"_s << QString() << Types::Returns
            << QStringList{u"CT2025060201"_s};
        QTest::newRow("purchases of a day")
            << Kind::Purchases << QDate(2025, 6, 1) << QDate(2025, 6, 1) << QString() << QString()
            << Types::Issues << QStringList{u"CG2025060101"_s};
    }

    void documents()
    {
        QFETCH(Kind, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(Types, types);
        QFETCH(QStringList, expected);
        TestShop shop;
        fill(shop.db());
        SalesLookup::Criteria criteria;
        criteria.from = from;
        criteria.to = to;
        criteria.name = name;
        criteria.number = number;
        criteria.types = types;
        // An empty expected list passes only if nothing is returned. A row that is too many or too
        // few fails the comparison.
        QCOMPARE(codes(SalesLookup(kind).documents(shop.db(), criteria)), expected);
    }

    // The list names the party and operator and shows a purchase's money
    // as positive, like a sale's.
    void documentFields_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("party");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("paid");

        QTest::newRow("sale") << Kind::Sales << u"XS2024011001"_s << u"张三超市"_s << 30.0 << 30.0;
        QTest::newRow("sale return")
            << Kind::Sales << u"XT2025060101"_s << u"张三超市"_s << -6.0 << -6.0;
        QTest::newRow("purchase") << Kind::Purchases << u"CG2025060101"_s << u"城东批发部"_s
                                  << 100.0 << 100.0;
        QTest::newRow("purchase return")
            << Kind::Purchases << u"CT2025060201"_s << u"城东批发部"_s << -10.0 << -10.0;
    }

    void documentFields()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, code);
        QFETCH(QString, party);
        QFETCH(double, money);
        QFETCH(double, paid);
        TestShop shop;
        fill(shop.db());
        // The fields are filled in order from, to, name, number. The full document code as the
        // number narrows the list to one row.
        SalesLookup::Criteria criteria{QDate(1900, 1, 1), QDate(9999, 12, 31), {}, code};
        const auto rows = SalesLookup(kind).documents(shop.db(), criteria);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(u"clientname"_s), party);
        // Purchase money comes back negated: CG2025060101 is stored as −100 and reads 100, while
        // CT2025060201 is stored as 10 and reads −10. Sale money is returned as stored.
        QCOMPARE(rows.number(u"transmoney"_s), money);
        QCOMPARE(rows.number(u"factmoney"_s), paid);
        // The operator id 000 is resolved to the operator's name.
        QCOMPARE(rows.text(u"workername"_s), u"系统管理员"_s);
        QCOMPARE(rows.text(u"operid"_s), Operator);
        QCOMPARE(rows.text(u"remark"_s), u"备注"_s + code);
    }

    // Lines in the order written, a sale's quantities and a purchase's
    // amounts turned so both read positive.
    void lines()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        const RecordSet sale = SalesLookup(Kind::Sales).lines(db, u"XS2024011001"_s);
        QVERIFY(!sale.isEmpty());
        QCOMPARE(sale.count(), 2);
        QCOMPARE(sale.text(u"goodsid"_s), u"G002"_s);
        QCOMPARE(sale.text(u"goodsname"_s), u"雪碧"_s);
        QCOMPARE(sale.text(u"spec"_s), u"500ml"_s);
        // The stored quantity −4 reads as 4. The sale's money, 10, comes back as stored.
        QCOMPARE(sale.number(u"num"_s), 4.0);
        QCOMPARE(sale.number(u"nmoney"_s), 10.0);
        const RecordSet::Row second = sale.row(1);
        QCOMPARE(second.text(u"goodsid"_s), u"G001"_s);
        // 4 is the unit price addLine derived from −5 and 20.
        QCOMPARE(second.number(u"goodsprice"_s), 4.0);
        QCOMPARE(second.number(u"num"_s), 5.0);

        const auto purchase = SalesLookup(Kind::Purchases).lines(db, u"CG2025060101"_s);
        QVERIFY(!purchase.isEmpty());
        QCOMPARE(purchase.count(), 1);
        QCOMPARE(purchase.number(u"num"_s), 50.0);
        // For a purchase the money is turned (−100 reads 100) and the quantity of 50 stays as
        // stored.
        QCOMPARE(purchase.number(u"nmoney"_s), 100.0);

        // A document without lines yields an empty set, not an error.
        QVERIFY(SalesLookup(Kind::Sales).lines(db, u"PF2026031501"_s).isEmpty());
    }

    void receiptCopy()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        const QString number = sellAtTheTill(db);
        // A fixed time lets printTime be compared exactly.
        const QDateTime now(QDate(2026, 4, 1), QTime(9, 0, 0));
        const ReceiptData r = SalesLookup(Kind::Sales).receiptCopy(db, number, now);
        QVERIFY(r.reprint);
        QCOMPARE(r.documentNumber, number);
        QCOMPARE(r.memberId, u"000"_s);
        QCOMPARE(r.memberName, u"零散客户"_s);
        QCOMPARE(r.operatorId, Operator);
        QCOMPARE(r.printTime, now);
        // 14 = 3 cola at 3 + 2 sprite at 2.5. No discount was given, so received matches.
        QCOMPARE(r.billAmount, 14.0);
        QCOMPARE(r.received, 14.0);
        QCOMPARE(r.discount, 0.0);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].goodsId, u"G001"_s);
        QCOMPARE(r.lines[0].barcode, u"69G001"_s);
        QCOMPARE(r.lines[0].listPrice, 3.0);
        QCOMPARE(r.lines[0].quantity, 3.0);
        QCOMPARE(r.lines[0].amount, 9.0);
        QCOMPARE(r.lines[1].goodsName, u"雪碧"_s);
        QCOMPARE(r.lines[1].quantity, 2.0);

        // A number with no saved document throws AppError rather than returning an empty receipt.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 SalesLookup(Kind::Sales).receiptCopy(db, u"NONE"_s, now));
    }

    // Deleting a till's sale takes its lines, payments and debts with it,
    // so its goods are back in stock; the reason is on record.
    void removeDeletesTheSaleAndItsStockComesBack()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        const QString number = sellAtTheTill(db);
        // 60 = 50 bought in fill + 10 bought before the till sale. Then 5 left with XS2024011001
        // and 3 with the till sale.
        QCOMPARE(stockOf(db, u"G001"_s), 60.0 - 5 - 3);
        QCOMPARE(stockOf(db, u"G002"_s), 10.0 - 4 - 2);
        QCOMPARE(rowsOf(db, u"trans_money_list"_s, number), 1);
        QCOMPARE(rowsOf(db, u"dueinfo"_s, number), 1);

        const QString reason = u" 顾客退单 "_s;
        // An empty optional means success. The operator 007 passed here, not the document's
        // operator, is the one the log records.
        QVERIFY(!SalesLookup::remove(db, number, reason, u"007"_s));
        for (const QString &table :
             {u"transinfo"_s, u"transdetail"_s, u"trans_money_list"_s, u"dueinfo"_s})
            QCOMPARE(rowsOf(db, table, number), 0);
        QCOMPARE(stockOf(db, u"G001"_s), 60.0 - 5);
        QCOMPARE(stockOf(db, u"G002"_s), 10.0 - 4);
        // Other documents stay.
        QCOMPARE(rowsOf(db, u"transdetail"_s, u"XS2024011001"_s), 2);
        QCOMPARE(rowsOf(db, u"transinfo"_s, u"CG2026010101"_s), 1);

        const auto log = db.query(u"select eventtype,eventcontent,operid,eventdate from syslog"_s);
        QVERIFY(!log.isEmpty());
        QCOMPARE(log.count(), 1);
        QCOMPARE(log.text(u"eventtype"_s), u"删除单据"_s);
        // The reason is logged untrimmed, blanks included.
        QCOMPARE(log.text(u"eventcontent"_s),
                 u"单据编号【"_s + number + u"】,删除原因： 顾客退单 "_s);
        QCOMPARE(log.text(u"operid"_s), u"007"_s);
        QVERIFY(!log.text(u"eventdate"_s).isEmpty());
        // No transaction is left open after a successful delete.
        QVERIFY(!db.inTransaction());
    }

    void removeRefusesABlankReason_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << u"   "_s;
        // U+3000 and a tab count as blank as well.
        QTest::newRow("ideographic blank and tab") << u"\u3000\t"_s;
    }

    void removeRefusesABlankReason()
    {
        QFETCH(QString, reason);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        // value_or turns an unexpected success into an empty string, so the comparison fails
        // instead of dereferencing an empty optional.
        QCOMPARE(SalesLookup::remove(db, u"XS2024011001"_s, reason, Operator).value_or(QString()),
                 u"没有填写删除原因，不能删除！"_s);
        QCOMPARE(rowsOf(db, u"transinfo"_s, u"XS2024011001"_s), 1);
        QCOMPARE(rowsOf(db, u"transdetail"_s, u"XS2024011001"_s), 2);
        QCOMPARE(logRows(db), 0);
    }

    // A delete that fails half way keeps the document whole and logs nothing.
    void removeRollsBackOnFailure()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        const QString number = sellAtTheTill(db);
        // The third of the four deletes fails.
        db.execute(u"drop table dueinfo"_s);
        // The DbError reaches the caller. The checks below show that the earlier deletes were
        // undone.
        QVERIFY_THROWS_EXCEPTION(DbError, SalesLookup::remove(db, number, u"错单"_s, Operator));
        QVERIFY(!db.inTransaction());
        QCOMPARE(rowsOf(db, u"transinfo"_s, number), 1);
        QCOMPARE(rowsOf(db, u"transdetail"_s, number), 2);
        QCOMPARE(rowsOf(db, u"trans_money_list"_s, number), 1);
        // The stock is still 52, so the lines removed before the failure are back.
        QCOMPARE(stockOf(db, u"G001"_s), 60.0 - 5 - 3);
        QCOMPARE(logRows(db), 0);
    }
};

QTEST_GUILESS_MAIN(TestSalesLookup)
#include "tst_saleslookup.moc"

/*
 * Tests Debts, OtherCharges and PaymentModeReport, each against a fresh TestShop database. Helpers
 * in the anonymous namespace insert clients, suppliers and transinfo documents with plain SQL, and
 * read single numbers, row counts and document codes back; Doc rows let the _data tables describe
 * documents. Sales are stored positive and purchases negative, and the tests expect the Debts
 * functions to show each side in its own sign through Debts::sign, to write one dueinfo and one
 * trans_money_list row for each document settled, and to raise factmoney. Money is compared to the
 * fen, or bit for bit, through the exactly, fen and toTheFen helpers.
 */
#include "StoredMoney.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/Debts.h"
#include "core/documents/OtherCharges.h"
#include "core/documents/PaymentModeReport.h"

#include <QtTest>

#include <numeric>

using namespace Qt::StringLiterals;
using namespace smpos;

// Registered so that Side can be a QTest column and be read with QFETCH.
Q_DECLARE_METATYPE(smpos::Debts::Side)

namespace {

using Side = Debts::Side;

const QString Operator = u"000"_s; // the built-in administrator
// Passed as the settlement and booking time; dueinfo.duedate and costinfo.eventdate are expected
// to hold it as date and time to the second.
const QDateTime When(QDate(2026, 3, 20), QTime(15, 4, 5));

// Two clients and two suppliers; the second supplier shares an id with a client.
void addParties(Database &db)
{
    for (const auto &[id, name, code] : {std::tuple{u"C001"_s, u"张三超市"_s, u"ZSCS"_s},
                                         std::tuple{u"C002"_s, u"李四便利"_s, u"LSBL"_s}}) {
        // The category, level, rebate and member mode are fixed values that every client shares;
        // only the id, name and short code vary.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,levelid,"
                   "integral,buyprice,memmode) values(:id,'1',:n,:jm,1,'MV01',0,0,'折扣模式')"_s,
                   {id, name, code});
    }
    // Supplier C002 has a client's id, which lets findParty and settleOldestFirst check that a
    // payable lookup does not reach the client of the same id, and the other way round.
    for (const auto &[id, name, code] : {std::tuple{u"S001"_s, u"城东批发部"_s, u"CDPFB"_s},
                                         std::tuple{u"C002"_s, u"同号供货商"_s, u"THGHS"_s}}) {
        db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) values(:id,:n,:jm)"_s,
                   {id, name, code});
    }
}

void addDocument(Database &db, const QString &code, const QString &type, const QString &date,
                 const QString &party, double money, double paid)
{
    // transmoney takes money and factmoney takes paid, with yhmoney 0, so the open amount is money
    // minus paid. The caller picks the sign: positive for sales, negative for purchases.
    db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
               "factmoney,yhmoney,remark,inoutflag) values(:tc,:tt,:td,:cs,:op,:tm,:fm,0,'',0)"_s,
               {code, type, date + u" 10:00:00"_s, party, Operator, money, paid});
}

// One document given as "code type day party money paid", for _data rows.
struct Doc
{
    QString code, type, day, party;
    double money, paid;
};
using Docs = QList<Doc>;

void addDocuments(Database &db, const Docs &docs)
{
    for (const Doc &d : docs)
        addDocument(db, d.code, d.type, d.day, d.party, d.money, d.paid);
}

// A query with no rows reads as 0; otherwise the result is the first column of the first row.
double number(Database &db, const QString &sql, const QVariantList &params = {})
{
    const auto rows = db.query(sql, params);
    return rows.isEmpty() ? 0 : rows.number(rows.fields().first());
}

double paidOn(Database &db, const QString &code)
{
    return number(db, u"select factmoney from transinfo where transcode=:tc"_s, {code});
}

int count(Database &db, const QString &table)
{
    // The table name is spliced into the SQL text; the callers pass only fixed table names.
    return int(number(db, u"select count(*) as n from "_s + table));
}

QStringList codes(const RecordSet &rows, const QString &field = u"transcode"_s)
{
    QStringList found;
    for (const auto &row : rows)
        found << row.text(field);
    return found;
}

} // namespace

// Registered so that a whole list of documents fits in one _data column.
Q_DECLARE_METATYPE(Docs)

// Open debts of clients and suppliers, their settlement one document at a
// time and spread over a party's oldest documents, the settlements on record,
// other income and expense, and money per payment mode.
class TestAccounts : public QObject
{
    Q_OBJECT

private slots:
    void openDocuments_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected"); // newest day first
        QTest::addColumn<QList<double>>("open");

        // XS04 and CG03 are paid in full and so must not appear. The open amounts are money minus
        // paid: XS01 is 100 − 30 = 70, XS02 is 20, and the return XT03 is −5.
        QTest::newRow("every open sale, paid ones left out")
            << Side::Receivable << QString() << QStringList{u"XT03"_s, u"XS02"_s, u"XS01"_s}
            << QList<double>{-5, 20, 70};
        QTest::newRow("client short code in lower case")
            << Side::Receivable << u"lsbl"_s << QStringList{u"XS02"_s} << QList<double>{20};
        QTest::newRow("part of the client name")
            << Side::Receivable << u"张三"_s << QStringList{u"XT03"_s, u"XS01"_s}
            << QList<double>{-5, 70};
        // "S0" matches XS01, XS02 and XS04, but XS04 is paid off and the purchases are on the
        // other side, which leaves the two open sales.
        QTest::newRow("part of the document number")
            << Side::Receivable << u"S0"_s << QStringList{u"XS02"_s, u"XS01"_s}
            << QList<double>{20, 70};
        // A search text shaped like SQL must be matched as plain text, and here it finds nothing.
        QTest::newRow("a quote is text like any other")
            << Side::Receivable << u"' or '1'='1"_s << QStringList() << QList<double>();
        // CG01 is stored as −200 with −50 paid; its open −150 reads as 150 on the payable side.
        // The purchase return CT02, stored as 4, reads as −4.
        QTest::newRow("payables read positive")
            << Side::Payable << QString() << QStringList{u"CT02"_s, u"CG01"_s}
            << QList<double>{-4, 150};
        QTest::newRow("supplier by id")
            << Side::Payable << u"S001"_s << QStringList{u"CT02"_s, u"CG01"_s}
            << QList<double>{-4, 150};
    }

    void openDocuments()
    {
        QFETCH(Side, side);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QFETCH(QList<double>, open);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 30},
                          {u"XS02"_s, u"销售出库"_s, u"2026-02-01"_s, u"C002"_s, 20, 0},
                          {u"XT03"_s, u"销售退货"_s, u"2026-02-10"_s, u"C001"_s, -5, 0},
                          {u"XS04"_s, u"销售出库"_s, u"2026-02-11"_s, u"C001"_s, 9, 9},
                          {u"CG01"_s, u"采购入库"_s, u"2026-01-02"_s, u"S001"_s, -200, -50},
                          {u"CT02"_s, u"采购退货"_s, u"2026-01-03"_s, u"S001"_s, 4, 0},
                          {u"CG03"_s, u"采购入库"_s, u"2026-01-04"_s, u"S001"_s, -10, -10}});
        // qmoney is the open amount of each row, already in the side's sign.
        const RecordSet rows = Debts::openDocuments(db, side, search);
        QList<double> amounts;
        for (const auto &row : rows)
            amounts << row.number(u"qmoney"_s);
        QCOMPARE(codes(rows), expected);
        QCOMPARE(amounts, open);
    }

    void settleOneDocument_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("settled"); // in the side's sign, as shown
        QTest::addColumn<double>("stored");  // arrear and paymoney
        QTest::addColumn<double>("paidAfter");

        // The typed amount is capped at what is open: 70 open with 100 typed settles 70, and paid
        // goes from 30 to 100.
        QTest::newRow("100 typed on 70 open settles 70")
            << Side::Receivable << u"销售出库"_s << 100.0 << 30.0 << 100.0 << 70.0 << 70.0 << 100.0;
        QTest::newRow("part of a sale")
            << Side::Receivable << u"销售出库"_s << 100.0 << 30.0 << 25.5 << 25.5 << 25.5 << 55.5;
        // Payable rows are typed positive but stored in the document's own sign: settling 60
        // writes −60 and takes factmoney from −50 to −110.
        QTest::newRow("60 of 150 payable")
            << Side::Payable << u"采购入库"_s << -200.0 << -50.0 << 60.0 << 60.0 << -60.0 << -110.0;
        QTest::newRow("a payable settled in full") << Side::Payable << u"采购入库"_s << -200.0
                                                   << -50.0 << 500.0 << 150.0 << -150.0 << -200.0;
        // On a return, the typed 5 settles −5, so the amount follows the document's direction and
        // not the side's sign.
        QTest::newRow("a return keeps its own direction")
            << Side::Receivable << u"销售退货"_s << -20.0 << 0.0 << 5.0 << -5.0 << -5.0 << -5.0;
    }

    void settleOneDocument()
    {
        QFETCH(Side, side);
        QFETCH(QString, type);
        QFETCH(double, money);
        QFETCH(double, paid);
        QFETCH(double, typed);
        QFETCH(double, settled);
        QFETCH(double, stored);
        QFETCH(double, paidAfter);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        const QString party = side == Side::Receivable ? u"C001"_s : u"S001"_s;
        addDocument(db, u"D001"_s, type, u"2026-01-05"_s, party, money, paid);

        // document returns an optional; the amount and the open amount come back in the side's
        // sign, as the two comparisons after it show.
        const auto shown = Debts::document(db, side, u"D001"_s);
        QVERIFY(shown);
        QCOMPARE(shown->date, u"2026-01-05"_s);
        QCOMPARE(shown->amount, Debts::sign(side) * money);
        QCOMPARE(shown->open, Debts::sign(side) * (money - paid));

        // settleDocument returns the amount actually settled, in the side's sign.
        QCOMPARE(Debts::settleDocument(db, side, u"D001"_s, party, typed, When, Operator), settled);
        QCOMPARE(paidOn(db, u"D001"_s), paidAfter);
        const auto due = db.query(u"select duetype,transcode,csid,duedate,arrear,repay,operid "
                                  "from dueinfo"_s);
        QVERIFY(!due.isEmpty());
        QCOMPARE(due.count(), 1);
        QCOMPARE(due.text(u"duetype"_s), Debts::dueType(side));
        QCOMPARE(due.text(u"csid"_s), party);
        QCOMPARE(due.text(u"duedate"_s), u"2026-03-20 15:04:05"_s);
        QCOMPARE(due.number(u"arrear"_s), stored);
        QCOMPARE(due.number(u"repay"_s), 0.0);
        QCOMPARE(due.text(u"operid"_s), Operator);
        const auto money_ = db.query(u"select transcode,paymode,paymoney from trans_money_list"_s);
        QVERIFY(!money_.isEmpty());
        QCOMPARE(money_.count(), 1);
        QCOMPARE(money_.text(u"transcode"_s), u"D001"_s);
        // Every settlement written by settleDocument is expected under payment mode PM001.
        QCOMPARE(money_.text(u"paymode"_s), u"PM001"_s);
        QCOMPARE(money_.number(u"paymoney"_s), stored);
        // A settlement changes factmoney only and leaves the discount column yhmoney at 0.
        QCOMPARE(number(db, u"select yhmoney from transinfo"_s), 0.0);

        // Settled in full, the document leaves the list.
        const bool settledInFull = std::abs(settled) == std::abs(money - paid);
        QCOMPARE(codes(Debts::openDocuments(db, side, QString())).isEmpty(), settledInFull);
    }

    // What the open amount read when the dialog opened no longer holds: a
    // settlement made meanwhile counts, and a document with nothing open is
    // refused without a row written.
    void settleOneDocumentReadsTheOpenAmountAgain()
    {
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocument(db, u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 30);
        // 50 of the 70 open is settled first, so the following 70 typed settles only the 20 still
        // open.
        Debts::settleDocument(db, Side::Receivable, u"XS01"_s, u"C001"_s, 50, When, Operator);
        QCOMPARE(
            Debts::settleDocument(db, Side::Receivable, u"XS01"_s, u"C001"_s, 70, When, Operator),
            20.0);
        // With nothing open, a settlement is refused, and so is one on an unknown document;
        // neither writes a row, which leaves two rows in each table and factmoney at 30 + 50 + 20
        // = 100.
        QVERIFY_THROWS_EXCEPTION(AppError, Debts::settleDocument(db, Side::Receivable, u"XS01"_s,
                                                                 u"C001"_s, 10, When, Operator));
        QVERIFY_THROWS_EXCEPTION(AppError, Debts::settleDocument(db, Side::Receivable, u"NONE"_s,
                                                                 u"C001"_s, 10, When, Operator));
        QCOMPARE(count(db, u"dueinfo"_s), 2);
        QCOMPARE(count(db, u"trans_money_list"_s), 2);
        QCOMPARE(paidOn(db, u"XS01"_s), 100.0);
    }

    // Settlements in amounts whose binary sums miss the fen (0.1 + 0.2) leave
    // the paid amount a decimal and the open amount exactly 0 once it is all
    // paid; a document of an older version whose amount is finer than a fen
    // (10.0049, or a sum written as it fell) closes when its fen are paid.
    void settledToTheFen_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<double>("money");
        QTest::addColumn<double>("granted"); // yhmoney
        QTest::addColumn<QList<double>>("typed");
        QTest::addColumn<QList<double>>("settled"); // in the side's sign
        QTest::addColumn<double>("paidAfter");      // factmoney

        QTest::newRow("0.10 then 0.20 on 0.30")
            << Side::Receivable << 0.3 << 0.0 << QList<double>{0.1, 0.2} << QList<double>{0.1, 0.2}
            << 0.3;
        QTest::newRow("1.15 three times on 3.45")
            << Side::Receivable << 3.45 << 0.0 << QList<double>{1.15, 1.15, 1.15}
            << QList<double>{1.15, 1.15, 1.15} << 3.45;
        // yhmoney 3.45 lowers the open amount to 60, so three payments of 20 close the document
        // while factmoney stops at 60.
        QTest::newRow("63.45 with 3.45 granted, 20 three times")
            << Side::Receivable << 63.45 << 3.45 << QList<double>{20, 20, 20}
            << QList<double>{20, 20, 20} << 60.0;
        QTest::newRow("a payable of 0.30 in two")
            << Side::Payable << -0.3 << 0.0 << QList<double>{0.1, 0.2} << QList<double>{0.1, 0.2}
            << -0.3;
        // 10 paid on 10.0049 leaves 0.0049, less than half a fen, so the document counts as closed
        // while factmoney keeps the full 10.0049.
        QTest::newRow("an older document finer than a fen")
            << Side::Receivable << 10.0049 << 0.0 << QList<double>{10} << QList<double>{10}
            << 10.0049;
        // The stored amount sits just below 63.45; 100 typed settles exactly 63.45, and factmoney
        // becomes exactly 63.45.
        QTest::newRow("an older document's sum written as it fell")
            << Side::Receivable << 63.449999999999996 << 0.0 << QList<double>{100}
            << QList<double>{63.45} << 63.45;
    }

    void settledToTheFen()
    {
        QFETCH(Side, side);
        QFETCH(double, money);
        QFETCH(double, granted);
        QFETCH(QList<double>, typed);
        QFETCH(QList<double>, settled);
        QFETCH(double, paidAfter);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        const QString party = side == Side::Receivable ? u"C001"_s : u"S001"_s;
        addDocument(db, u"D001"_s, side == Side::Receivable ? u"销售出库"_s : u"采购入库"_s,
                    u"2026-01-05"_s, party, money, 0);
        // The update has no where clause and sets the discount on the only document there is.
        db.execute(u"update transinfo set yhmoney=:ym"_s, {granted});

        QStringList got;
        // QCOMPARE on doubles is fuzzy, so the full-precision text from exactly() is compared
        // instead, which shows any difference in the last bits.
        for (const double amount : typed)
            got << exactly(
                Debts::settleDocument(db, side, u"D001"_s, party, amount, When, Operator));
        QStringList expected;
        for (const double amount : settled)
            expected << exactly(amount);
        QCOMPARE(got, expected);
        QCOMPARE(exactly(paidOn(db, u"D001"_s)), exactly(paidAfter));

        // Every settlement row to the fen, as much as was settled.
        qint64 settledFen = 0;
        for (const double amount : settled)
            settledFen += Debts::sign(side) * fen(amount);
        for (const auto &[table, column] : {std::pair{u"dueinfo"_s, u"arrear"_s},
                                            std::pair{u"trans_money_list"_s, u"paymoney"_s}}) {
            qint64 rowsFen = 0;
            for (const auto &row : db.query(u"select %1 from %2"_s.arg(column, table))) {
                QVERIFY2(toTheFen(row.number(column)), qPrintable(exactly(row.number(column))));
                rowsFen += fen(row.number(column));
            }
            QCOMPARE(rowsFen, settledFen);
        }

        // Nothing open, not a hair.
        const auto doc = Debts::document(db, side, u"D001"_s);
        QVERIFY(doc);
        // The open amount must be exactly 0, not a tiny remainder such as 0.1 + 0.2 − 0.3.
        QCOMPARE(exactly(doc->open), u"0"_s);
        const auto h = db.query(u"select transmoney,factmoney,yhmoney from transinfo"_s);
        // The same check on the raw columns: transmoney minus factmoney minus yhmoney, each taken
        // in fen, comes to 0.
        QCOMPARE(fen(h.number(u"transmoney"_s)) - fen(h.number(u"factmoney"_s)) -
                     fen(h.number(u"yhmoney"_s)),
                 0);
        QVERIFY(Debts::openDocuments(db, side, QString()).isEmpty());
        // Once the document is closed, any further settlement on it is refused.
        QVERIFY_THROWS_EXCEPTION(
            AppError, Debts::settleDocument(db, side, u"D001"_s, party, 1, When, Operator));
    }

    // Spread over a party's documents, an older one finer than a fen takes
    // its fen and closes, and the next gets the rest to the fen.
    void spreadSettlesToTheFen()
    {
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 10.0049, 0},
                          {u"XS02"_s, u"销售出库"_s, u"2026-02-01"_s, u"C001"_s, 0.3, 0}});
        QStringList parts;
        // 10.3 spread oldest first: XS01 takes 10, its whole fen, and closes with 0.0049 left
        // over; XS02 gets 0.3, whose full-precision text is 0.29999999999999999. Together 1030 fen
        // are paid out.
        for (const Debts::Settled &s :
             Debts::settleOldestFirst(db, Side::Receivable, u"C001"_s, 10.3, When, Operator))
            parts << s.transcode + u' ' + exactly(s.amount);
        QCOMPARE(parts, (QStringList{u"XS01 10"_s, u"XS02 0.29999999999999999"_s}));
        QCOMPARE(exactly(paidOn(db, u"XS01"_s)), exactly(10.0049));
        QCOMPARE(exactly(paidOn(db, u"XS02"_s)), exactly(0.3));
        QVERIFY(Debts::openDocuments(db, Side::Receivable, QString()).isEmpty());
        QCOMPARE(fen(number(db, u"select sum(paymoney) from trans_money_list"_s)), 1030);
    }

    void settleOldestFirst_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<Docs>("docs");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<QList<double>>("parts");
        QTest::addColumn<QStringList>("stillOpen");

        // XS02 is listed first although it is newer, so the spreading order must come from the
        // date and not from the order of insertion. XS01 has 60 open and XS02 has 80, for a total
        // of 140.
        const Docs two{{u"XS02"_s, u"销售出库"_s, u"2026-02-01"_s, u"C001"_s, 80, 0},
                       {u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 40}};
        // 100 clears the 60 of XS01, and the remaining 40 goes to XS02, which stays open.
        QTest::newRow("100 over 60 and 80")
            << Side::Receivable << two << 100.0 << 140.0 << QStringList{u"XS01"_s, u"XS02"_s}
            << QList<double>{60, 40} << QStringList{u"XS02"_s};
        // Anything above the 140 total is dropped, so the spread never settles more than is open.
        QTest::newRow("more than the total settles all, the rest dropped")
            << Side::Receivable << two << 500.0 << 140.0 << QStringList{u"XS01"_s, u"XS02"_s}
            << QList<double>{60, 80} << QStringList();
        // 25 settles part of XS01 only. stillOpen is listed newest first, so it reads XS02 and
        // then XS01.
        QTest::newRow("less than the oldest")
            << Side::Receivable << two << 25.0 << 140.0 << QStringList{u"XS01"_s}
            << QList<double>{25} << QStringList{u"XS02"_s, u"XS01"_s};
        Docs withReturn = two;
        withReturn << Doc{u"XT01"_s, u"销售退货"_s, u"2026-01-20"_s, u"C001"_s, -20, 0};
        // The return sits between the two sales by date. The total is 60 − 20 + 80 = 120; of the
        // 100, XS01 takes 60, the return adds 20 back to leave 60, and XS02 gets 60 of its 80.
        QTest::newRow("a return counts in the total and adds back")
            << Side::Receivable << withReturn << 100.0 << 120.0
            << QStringList{u"XS01"_s, u"XT01"_s, u"XS02"_s} << QList<double>{60, -20, 60}
            << QStringList{u"XS02"_s};
        // Both documents fall on one day, and XS0A must come before XS0B, the order of their
        // numbers and not the order of insertion.
        Docs sameDay{{u"XS0B"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 10, 0},
                     {u"XS0A"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 10, 0}};
        QTest::newRow("one day in number order")
            << Side::Receivable << sameDay << 10.0 << 20.0 << QStringList{u"XS0A"_s}
            << QList<double>{10} << QStringList{u"XS0B"_s};
        const Docs purchases{{u"CG02"_s, u"采购入库"_s, u"2026-02-01"_s, u"S001"_s, -70, 0},
                             {u"CG01"_s, u"采购入库"_s, u"2026-01-05"_s, u"S001"_s, -50, 0}};
        QTest::newRow("payables") << Side::Payable << purchases << 100.0 << 120.0
                                  << QStringList{u"CG01"_s, u"CG02"_s} << QList<double>{50, 50}
                                  << QStringList{u"CG02"_s};
    }

    void settleOldestFirst()
    {
        QFETCH(Side, side);
        QFETCH(Docs, docs);
        QFETCH(double, amount);
        QFETCH(double, total);
        QFETCH(QStringList, reached);
        QFETCH(QList<double>, parts);
        QFETCH(QStringList, stillOpen);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, docs);
        // Another party's debt stays out of it.
        addDocument(db, u"XS99"_s, u"销售出库"_s, u"2025-01-01"_s, u"C002"_s, 30, 0);
        addDocument(db, u"CG99"_s, u"采购入库"_s, u"2025-01-01"_s, u"C002"_s, -30, 0);
        const QString party = side == Side::Receivable ? u"C001"_s : u"S001"_s;

        const auto found = Debts::findParty(db, side, party);
        QVERIFY(found);
        QCOMPARE(found->id, party);
        // total is the party's whole open amount in the side's sign, as listed in each row's total
        // column.
        QCOMPARE(found->total, total);

        const QList<Debts::Settled> settled =
            Debts::settleOldestFirst(db, side, party, amount, When, Operator);
        QStringList codesReached;
        QList<double> amounts;
        for (const Debts::Settled &s : settled) {
            codesReached << s.transcode;
            amounts << s.amount;
        }
        QCOMPARE(codesReached, reached);
        QCOMPARE(amounts, parts);
        QCOMPARE(count(db, u"dueinfo"_s), reached.size());
        QCOMPARE(count(db, u"trans_money_list"_s), reached.size());
        // Stored arrears and payments carry the document's sign, which is why the shown parts are
        // multiplied by the side's sign before the comparison.
        QCOMPARE(number(db, u"select sum(arrear) from dueinfo"_s),
                 Debts::sign(side) * std::accumulate(parts.begin(), parts.end(), 0.0));
        QCOMPARE(number(db, u"select sum(paymoney) from trans_money_list"_s),
                 Debts::sign(side) * std::accumulate(parts.begin(), parts.end(), 0.0));
        QCOMPARE(codes(db.query(u"select distinct csid from dueinfo"_s), u"csid"_s),
                 QStringList{party});
        // openDocuments is searched by the party id, which leaves only that party's documents
        // still open.
        QStringList open = codes(Debts::openDocuments(db, side, party));
        QCOMPARE(open, stillOpen);
    }

    void findParty_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("id"); // empty: none found
        QTest::addColumn<QString>("name");

        // Only a whole id or a whole name finds a party; the id match ignores case, while
        // beginnings and "%" find nothing.
        QTest::newRow("whole id") << Side::Receivable << u"C001"_s << u"C001"_s << u"张三超市"_s;
        QTest::newRow("id in lower case")
            << Side::Receivable << u"c001"_s << u"C001"_s << u"张三超市"_s;
        QTest::newRow("whole name")
            << Side::Receivable << u"张三超市"_s << u"C001"_s << u"张三超市"_s;
        QTest::newRow("beginning of an id")
            << Side::Receivable << u"C00"_s << QString() << QString();
        QTest::newRow("beginning of a name")
            << Side::Receivable << u"张三"_s << QString() << QString();
        QTest::newRow("a wildcard is no pattern")
            << Side::Receivable << u"%"_s << QString() << QString();
        // C002 exists as a client, but its only sale is paid, so a party with nothing open is not
        // found.
        QTest::newRow("nothing open") << Side::Receivable << u"C002"_s << QString() << QString();
        QTest::newRow("supplier name")
            << Side::Payable << u"城东批发部"_s << u"S001"_s << u"城东批发部"_s;
        // The client name is looked up among suppliers only on the payable side, and is therefore
        // not found.
        QTest::newRow("a client is no supplier")
            << Side::Payable << u"张三超市"_s << QString() << QString();
    }

    void findParty()
    {
        QFETCH(Side, side);
        QFETCH(QString, text);
        QFETCH(QString, id);
        QFETCH(QString, name);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 30},
                          {u"XS02"_s, u"销售出库"_s, u"2026-01-06"_s, u"C002"_s, 10, 10},
                          {u"CG01"_s, u"采购入库"_s, u"2026-01-02"_s, u"S001"_s, -200, -50}});
        const auto found = Debts::findParty(db, side, text);
        QCOMPARE(found.has_value(), !id.isEmpty());
        if (found) {
            QCOMPARE(found->id, id);
            QCOMPARE(found->name, name);
        }
    }

    void spreadNeedsAnAmount_data()
    {
        QTest::addColumn<double>("amount");
        // An amount of 0, less than a cent, or negative is refused before any row is written.
        QTest::newRow("nothing") << 0.0;
        QTest::newRow("below a cent") << 0.00001;
        QTest::newRow("negative") << -50.0;
    }

    // Spread from the oldest, a negative amount would add to the oldest debt.
    void spreadNeedsAnAmount()
    {
        QFETCH(double, amount);
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocument(db, u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 60, 0);
        QVERIFY_THROWS_EXCEPTION(AppError, Debts::settleOldestFirst(db, Side::Receivable, u"C001"_s,
                                                                    amount, When, Operator));
        QCOMPARE(count(db, u"dueinfo"_s), 0);
        QCOMPARE(count(db, u"trans_money_list"_s), 0);
        QCOMPARE(paidOn(db, u"XS01"_s), 0.0);
    }

    // A statement that fails halfway through a spread writes nothing at all.
    void failedSettlementWritesNothing()
    {
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 60, 0},
                          {u"XS02"_s, u"销售出库"_s, u"2026-02-01"_s, u"C001"_s, 80, 0}});
        // With this table gone, every settlement fails partway. The checks after it show that
        // whatever was written before the failure is undone, and that no transaction is left open.
        db.execute(u"drop table trans_money_list"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, Debts::settleOldestFirst(db, Side::Receivable, u"C001"_s,
                                                                   100, When, Operator));
        QVERIFY_THROWS_EXCEPTION(DbError, Debts::settleDocument(db, Side::Receivable, u"XS01"_s,
                                                                u"C001"_s, 10, When, Operator));
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, u"dueinfo"_s), 0);
        QCOMPARE(paidOn(db, u"XS01"_s), 0.0);
        QCOMPARE(paidOn(db, u"XS02"_s), 0.0);
    }

    void settlementRecords()
    {
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 0},
                          {u"CG01"_s, u"采购入库"_s, u"2026-01-05"_s, u"S001"_s, -100, 0},
                          {u"CG02"_s, u"采购入库"_s, u"2026-01-05"_s, u"C002"_s, -100, 0}});
        const QDateTime earlier(QDate(2026, 3, 1), QTime(9, 0));
        // The earlier settlement of 30 comes first in settlementsOf, with duedate cut to the date
        // and the operator shown by worker name.
        Debts::settleDocument(db, Side::Receivable, u"XS01"_s, u"C001"_s, 30, earlier, Operator);
        Debts::settleDocument(db, Side::Receivable, u"XS01"_s, u"C001"_s, 20, When, Operator);
        Debts::settleDocument(db, Side::Payable, u"CG01"_s, u"S001"_s, 15, When, Operator);
        Debts::settleDocument(db, Side::Payable, u"CG02"_s, u"C002"_s, 5, When, Operator);

        auto record = Debts::settlementsOf(db, u"XS01"_s);
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.count(), 2);
        QCOMPARE(record.text(u"duedate"_s), u"2026-03-01"_s);
        QCOMPARE(record.number(u"cjmoney"_s), 30.0);
        QCOMPARE(record.text(u"workername"_s), u"系统管理员"_s);

        const QDate first(1900, 1, 1), last(9999, 12, 31);
        QCOMPARE(codes(Debts::settlementLog(db, Side::Receivable, first, last, QString())),
                 (QStringList{u"XS01"_s, u"XS01"_s}));
        // The search text is trimmed and matches part of the client name; the one-day range keeps
        // only the settlement made on When's day.
        QCOMPARE(codes(Debts::settlementLog(db, Side::Receivable, When.date(), When.date(),
                                            u" 张三 "_s)),
                 QStringList{u"XS01"_s});
        QCOMPARE(
            codes(Debts::settlementLog(db, Side::Receivable, first, QDate(2026, 2, 28), QString())),
            QStringList());
        // "cg" matches both purchase codes regardless of case. The first row is S001's 15, shown
        // positive, and its name is taken from the supplier table.
        auto payables = Debts::settlementLog(db, Side::Payable, first, last, u"cg"_s);
        QVERIFY(!payables.isEmpty());
        QCOMPARE(payables.count(), 2);
        QCOMPARE(payables.number(u"arrear"_s), 15.0);
        QCOMPARE(payables.text(u"csname"_s), u"城东批发部"_s);
        QCOMPARE(payables.text(u"opername"_s), u"系统管理员"_s);
        QCOMPARE(codes(Debts::settlementLog(db, Side::Payable, first, last, u"' or 1=1 --"_s)),
                 QStringList());
    }

    void bookOtherCharge_data()
    {
        QTest::addColumn<QString>("typeId");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::addColumn<QString>("inout");

        QTest::newRow("income") << u"1"_s << 50.0 << 50.0 << 0.0 << u"收入"_s;
        QTest::newRow("expense") << u"2"_s << 20.0 << 0.0 << 20.0 << u"支出"_s;
        // Type 3 is stored as income, but its name contains 支出, and the test expects it to be
        // booked as an expense.
        QTest::newRow("an income type named with 支出 is an expense")
            << u"3"_s << 8.0 << 0.0 << 8.0 << u"支出"_s;
        // Amounts are stored rounded to the fen: 0.1 + 0.2 goes in as 0.3, and 10 / 3 goes in as
        // 3.33.
        QTest::newRow("an income of 0.1 + 0.2, to the fen")
            << u"1"_s << 0.1 + 0.2 << 0.3 << 0.0 << u"收入"_s;
        QTest::newRow("an expense of a third, to the fen")
            << u"2"_s << 10.0 / 3 << 0.0 << 3.33 << u"支出"_s;
    }

    void bookOtherCharge()
    {
        QFETCH(QString, typeId);
        QFETCH(double, amount);
        QFETCH(double, in);
        QFETCH(double, out);
        QFETCH(QString, inout);
        TestShop shop;
        Database &db = shop.db();
        addTypes(db);
        const QList<OtherCharges::Item> items = OtherCharges::items(db);
        QCOMPARE(items.size(), 3);
        const auto item =
            std::find_if(items.begin(), items.end(), [&](const auto &i) { return i.id == typeId; });
        QVERIFY(item != items.end());

        // The remark is expected to be stored trimmed, as "房租".
        const OtherCharges::Entry entry{typeId, item->text, amount, When, Operator, u"  房租 "_s};
        // book returns an optional message; an empty one means the entry was booked.
        QVERIFY(!OtherCharges::book(db, entry));
        const auto row = db.query(u"select cid,eventdate,inmoney,outmoney,operid,remark,inout "
                                  "from costinfo"_s);
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.text(u"cid"_s), typeId);
        QCOMPARE(row.text(u"eventdate"_s), u"2026-03-20 15:04:05"_s);
        QCOMPARE(exactly(row.number(u"inmoney"_s)), exactly(in));
        QCOMPARE(exactly(row.number(u"outmoney"_s)), exactly(out));
        QCOMPARE(row.text(u"operid"_s), Operator);
        QCOMPARE(row.text(u"remark"_s), u"房租"_s);
        QCOMPARE(row.text(u"inout"_s), inout);
    }

    void otherChargeRefusals()
    {
        TestShop shop;
        Database &db = shop.db();
        addTypes(db);
        // Zero, and 0.004, which is less than half a fen, both come back as the message asking for
        // an amount; an unknown type id throws instead. None of them writes a row.
        OtherCharges::Entry entry{u"1"_s, u"租金收入  [收入]"_s, 0, When, Operator, {}};
        QCOMPARE(OtherCharges::book(db, entry).value_or(QString()), u"请填写金额！"_s);
        // Less than half a fen is no amount either.
        entry.amount = 0.004;
        QCOMPARE(OtherCharges::book(db, entry).value_or(QString()), u"请填写金额！"_s);
        entry.amount = 5;
        entry.typeId = u"A1"_s;
        QVERIFY_THROWS_EXCEPTION(AppError, OtherCharges::book(db, entry));
        QCOMPARE(count(db, u"costinfo"_s), 0);
    }

    // The income and expense list by day: each entry once, the day alone.
    void otherChargeLedger()
    {
        TestShop shop;
        Database &db = shop.db();
        addTypes(db);
        // The two identical expenses are both booked and both listed. The entry dated a day
        // earlier falls outside the range, leaving 3 rows: 50 in and 20 + 20 out.
        for (const auto &[type, text, amount] : {std::tuple{u"1"_s, u"租金收入  [收入]"_s, 50.0},
                                                 std::tuple{u"2"_s, u"水电  [支出]"_s, 20.0},
                                                 std::tuple{u"2"_s, u"水电  [支出]"_s, 20.0}}) {
            QVERIFY(!OtherCharges::book(db, {type, text, amount, When, Operator, {}}));
        }
        QVERIFY(!OtherCharges::book(
            db, {u"1"_s, u"租金收入  [收入]"_s, 7, When.addDays(-1), Operator, {}}));
        auto rows = OtherCharges::ledger(db, When.date(), When.date());
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.count(), 3);
        // The ledger shows only the date, and the category name without the bracketed suffix that
        // the booking text carries.
        QCOMPARE(rows.text(u"eventdate"_s), u"2026-03-20"_s);
        QCOMPARE(rows.text(u"category"_s), u"租金收入"_s);
        QCOMPARE(rows.text(u"workername"_s), u"系统管理员"_s);
        double in = 0, out = 0;
        for (const auto &row : rows) {
            in += row.number(u"inmoney"_s);
            out += row.number(u"outmoney"_s);
        }
        QCOMPARE(in, 50.0);
        QCOMPARE(out, 40.0);
    }

    // Money per payment mode on the day of its document; a later settlement
    // counts on the settled document's day. Only client documents are listed
    // in the detail.
    void paymentModes()
    {
        TestShop shop;
        Database &db = shop.db();
        addParties(db);
        addDocuments(db, {{u"XS01"_s, u"销售出库"_s, u"2026-03-01"_s, u"C001"_s, 100, 30},
                          {u"XS02"_s, u"销售出库"_s, u"2026-03-02"_s, u"C002"_s, 40, 40},
                          {u"CG01"_s, u"采购入库"_s, u"2026-03-01"_s, u"S001"_s, -45, -45}});
        // Payments written at sale time go straight into trans_money_list; the purchase's −45
        // counts against PM001.
        for (const auto &[code, mode, money] :
             {std::tuple{u"XS01"_s, u"PM001"_s, 30.0}, std::tuple{u"XS02"_s, u"PM003"_s, 40.0},
              std::tuple{u"CG01"_s, u"PM001"_s, -45.0}}) {
            db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                       "values(:tc,:pm,:m)"_s,
                       {code, mode, money});
        }
        // This later settlement must count on XS01's own day and not on the day it was made.
        Debts::settleDocument(db, Side::Receivable, u"XS01"_s, u"C001"_s, 20, When, Operator);

        const QDate day(2026, 3, 1);
        auto summary = PaymentModeReport::summary(db, day, day);
        QVERIFY(!summary.isEmpty());
        // The summary has one row for each payment mode, including modes with no money on the day.
        QCOMPARE(summary.count(), count(db, u"paymodeinfo"_s));
        QMap<QString, double> byMode;
        for (const auto &row : summary)
            byMode[row.text(u"pmid"_s)] = row.number(u"paymoney"_s);
        QCOMPARE(byMode.value(u"PM001"_s), 5.0); // 30, 20 settled later, 45 paid out
        QVERIFY(byMode.contains(u"PM003"_s));
        QCOMPARE(byMode.value(u"PM003"_s), 0.0); // its sale is of the next day

        // Over both days, XS02's 40 under PM003 is counted.
        auto march = PaymentModeReport::summary(db, day, day.addDays(1));
        for (const auto &row : march) {
            if (row.text(u"pmid"_s) == u"PM003"_s)
                QCOMPARE(row.number(u"paymoney"_s), 40.0);
        }

        auto cash = PaymentModeReport::payments(db, u"PM001"_s, day, day);
        QVERIFY(!cash.isEmpty());
        QCOMPARE(cash.count(), 2); // the purchase has no client
        double sum = 0;
        for (const auto &row : cash) {
            QCOMPARE(row.text(u"transcode"_s), u"XS01"_s);
            QCOMPARE(row.text(u"clientname"_s), u"张三超市"_s);
            sum += row.number(u"paymoney"_s);
        }
        // XS01's two PM001 rows, 30 at sale time and 20 settled later, add up to 50.
        QCOMPARE(sum, 50.0);
        // The next day has no PM001 payments, since the only sale on that day was paid under
        // PM003.
        QVERIFY(
            PaymentModeReport::payments(db, u"PM001"_s, day.addDays(1), day.addDays(1)).isEmpty());
    }

private:
    static void addTypes(Database &db)
    {
        // Existing categories are deleted first, so exactly the three types below exist and
        // OtherCharges::items returns three.
        db.execute(u"delete from inout_category"_s);
        for (const auto &[id, name, inout] : {std::tuple{u"1"_s, u"租金收入"_s, u"收入"_s},
                                              std::tuple{u"2"_s, u"水电"_s, u"支出"_s},
                                              std::tuple{u"3"_s, u"支出报销"_s, u"收入"_s}}) {
            db.execute(u"insert into inout_category(categoryid,category,inout,remark) "
                       "values(:id,:n,:io,'')"_s,
                       {id, name, inout});
        }
    }
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"

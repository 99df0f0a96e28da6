/*
 * Checks how Checkout takes payments for a SaleBill and saves it as one front-desk document, each
 * slot on a fresh TestShop database. A slot seeds members with fill, builds the bill with addLine
 * or sell, then enters amounts through enter, which sets the pending amount and calls enterAmount.
 * It then calls save and reads back transinfo, transdetail, trans_money_list, client_fill_money
 * and clientinfo. Every save uses the fixed time Minute, so document numbers are predictable: a
 * prefix, Stamp and a sequence. The order is always fill, bill, Checkout, entries, save, and
 * receipt only after save.
 */
#include "StoredMoney.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/frontdesk/Checkout.h"
#include "core/frontdesk/SaleBill.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Every save in the file uses this time, and transdate and eventdate are compared against its text
// "2026-03-15 14:30:20". Stamp must change with it.
const QDateTime Minute(QDate(2026, 3, 15), QTime(14, 30, 20));
// The minute of Minute as it appears in document numbers: year 26, month 03, day 15, 14:30.
// numbersWithinOneMinute shows that one minute later gives 2603151431.
const QString Stamp = u"2603151430"_s;
// Written as operid on headers and movements, and returned as the receipt's operatorId.
const QString Operator = u"001"_s;

// A member as the sale screen looked him up.
SaleMember member(const QString &id, const QString &mode)
{
    // The id "000" is the walk-in client; every other id gets "会员" plus the id, which is the name
    // fill stores and the receipt expects ("会员V001").
    SaleMember m;
    m.id = id;
    m.name = id == u"000"_s ? u"零散客户"_s : u"会员"_s + id;
    m.mode = mode;
    return m;
}

// The two memmode texts that fill stores. SaleMember.mode is set from the same constants, so the
// bill and the database agree on the mode.
const QString Discount = u"折扣模式"_s;
const QString StoredValue = u"储值模式"_s;

// A shop with a stored-value member V001 (80 on his card), a discount-mode
// member D001 (100 points, level MV01) and a second level at 1000 points.
void fill(Database &db)
{
    // A second level that needs 1000 points; the "level follows the points" row brings D001 to
    // exactly 1000 to land on it.
    db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
               "values('MV02','金卡',1,1000)"_s);
    // Inserts a client on level MV01 with the given points and mode; the values are passed in the
    // order of the placeholders :id, :n, :ig, :mm.
    const auto client = [&](const QString &id, const QString &mode, double points) {
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                   "integral,buyprice,memmode) values(:id,'1',:n,1,'MV01',:ig,0,:mm)"_s,
                   {id, u"会员"_s + id, points, mode});
    };
    // V001 starts with no points and D001 with 100; returnOfTwoPieces and points compare against
    // these starting values.
    client(u"V001"_s, StoredValue, 0);
    client(u"D001"_s, Discount, 100);
    // The only top-up: 80 on V001's card. The slots expect the balance to be 80 plus later
    // movements, for example 80 − 50 = 30 after another till spends 50.
    db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,remark,"
               "operid) values('V001',80,'充值','2026-03-01 10:00:00','','000')"_s);
}

// A bill line of goods at a price: "G001*2@10" is two at 10; a trailing "!"
// marks goods that earn no points.
void addLine(SaleBill &bill, const QString &spec)
{
    // Worked example "G002*5@10!": the "!" is found and chopped first, leaving "G002*5@10", which
    // splits into id G002, count 5 and price 10. Without the chop the price text "10!" would not
    // parse.
    QString text = spec;
    const bool noPoints = text.endsWith(u'!');
    if (noPoints)
        text.chop(1);
    const QStringList idAndRest = text.split(u'*');
    const QStringList countAndPrice = idAndRest.at(1).split(u'@');
    const double count = countAndPrice.at(0).toDouble();
    const double price = countAndPrice.at(1).toDouble();
    SaleGoods goods;
    goods.id = idAndRest.at(0);
    goods.name = u"商品"_s + goods.id;
    goods.unit = u"个"_s;
    // The cost is half the price; returnOfTwoPieces reads back goodscost 5 for a price of 10.
    goods.costPrice = price / 2;
    goods.prices = {price, price, price, price};
    goods.noPoints = noPoints;
    bill.add(goods);
    // Relies on add appending a new line at the end. Each addLine call in the file uses a goods id
    // not already on the bill.
    const int row = bill.lines().count() - 1;
    // Sets the count and prices on the row just added; returnOfTwoPieces reads back num 2, reprice
    // 10 and rebate 1 for "G001*2@10".
    bill.changeLine(row, count, 1, price, price);
}

// Goods sold to the bill's member at his discount: "G1*3@7.05" is G1 at
// 7.05 entered three times (the lines merge), "G4~0.335@12.99" a scale
// label weighing 0.335 of G4 at 12.99.
void sell(SaleBill &bill, const QString &spec)
{
    const bool weighed = spec.contains(u'~');
    const QStringList idAndRest = spec.split(weighed ? u'~' : u'*');
    const QStringList countAndPrice = idAndRest.at(1).split(u'@');
    const double count = countAndPrice.at(0).toDouble();
    const double price = countAndPrice.at(1).toDouble();
    SaleGoods goods;
    goods.id = idAndRest.at(0);
    goods.name = u"商品"_s + goods.id;
    goods.costPrice = price / 3;
    goods.prices = {price, price, price, price};
    // Weighed goods go through a ScaleLabel whose value is the weight, so the bill works out the
    // amount: 0.335 × 12.99 × 0.9 = 3.916485, stored as 3.92.
    if (weighed) {
        ScaleLabel label;
        label.goodsCode = goods.id;
        label.value = count;
        bill.add(goods, label);
        return;
    }
    for (int i = 0; i < count; ++i)
        bill.add(goods);
}

// Finds a payment mode by its display name among Checkout::paymentModes. An unknown name throws
// AppError, which fails the calling slot instead of returning a mode.
Checkout::PaymentMode modeNamed(Database &db, const QString &name)
{
    for (const Checkout::PaymentMode &mode : Checkout::paymentModes(db)) {
        if (mode.name == name)
            return mode;
    }
    throw AppError(u"no payment mode "_s + name);
}

// Enters "现金=50"-style amounts one after another; the first refusal's
// text, or an empty text.
QString enter(Database &db, Checkout &checkout, const QStringList &entries)
{
    // Each entry's amount becomes the pending amount before enterAmount uses it with the named
    // mode. The loop stops at the first refusal, so later entries are never entered.
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'=');
        checkout.setPending(parts.at(1).toDouble());
        if (const auto refusal = checkout.enterAmount(db, modeNamed(db, parts.at(0))))
            return refusal->message;
    }
    // An empty text means every entry was accepted.
    return {};
}

// Formats each recorded payment as name=amount. QString::number prints 37.5 as "37.5" and 40.0 as
// "40", the way the data rows write them.
QStringList paymentLines(const Checkout &checkout)
{
    QStringList lines;
    for (const Checkout::Payment &p : checkout.payments())
        lines << p.modeName + u'=' + QString::number(p.amount);
    return lines;
}

// Reads the first field of the result. An empty result gives 0, so a query that finds no row and a
// stored 0 look alike.
double number(Database &db, const QString &sql, const QVariantList &params = {})
{
    const auto rs = db.query(sql, params);
    return rs.isEmpty() ? 0 : rs.value(rs.fields().first()).toDouble();
}

int count(Database &db, const QString &table)
{
    // The table name is concatenated straight into the SQL; every caller passes a fixed name.
    return static_cast<int>(number(db, u"select count(*) as n from "_s + table));
}

double pointsOf(Database &db, const QString &clientId)
{
    return number(db, u"select integral from clientinfo where clientid=:cid"_s, {clientId});
}
} // namespace

// Taking payment for a bill and writing it as one front-desk document.
class TestCheckout : public QObject
{
    Q_OBJECT

private slots:
    // What the cashier enters becomes payment lines, received money and
    // change, and the save writes the money of the document from them.
    void paymentsAndTheDocument_data()
    {
        // QFETCH reads these columns by name, but each newRow must stream its values in this
        // column order.
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("bill");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("credit");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("factmoney");
        QTest::addColumn<double>("balanceAfter"); // V001's stored value

        // Bill 37.50 and cash 50 handed over: only the 37.5 owed is recorded, change is 50 − 37.5
        // = 12.5, and the card balance stays 80.
        QTest::newRow("cash 50 on 37.50")
            << u"000"_s << Discount << QStringList{u"G001*1@37.5"_s} << 0.0
            << QStringList{u"现金=50"_s} << false << QStringList{u"现金=37.5"_s} << 50.0 << 12.5
            << 37.5 << 80.0;
        // Bill 100: the card pays 60 and the cash line records only the 40 still due. Received is
        // 110, change 10 and the card is left with 80 − 60 = 20.
        QTest::newRow("stored value 80, card 60 then cash 50")
            << u"V001"_s << StoredValue << QStringList{u"G001*10@10"_s} << 0.0
            << QStringList{u"会员卡=60"_s, u"现金=50"_s} << false
            << QStringList{u"会员卡=60"_s, u"现金=40"_s} << 110.0 << 10.0 << 100.0 << 20.0;
        // The discount of 5 lowers what is due to 95, so cash 95 gives no change; it is stored as
        // yhmoney.
        QTest::newRow("discount 5, cash 95")
            << u"000"_s << Discount << QStringList{u"G001*10@10"_s} << 5.0
            << QStringList{u"现金=95"_s} << false << QStringList{u"现金=95"_s} << 95.0 << 0.0
            << 95.0 << 80.0;
        // A credit sale: 30 of 100 is paid, and change −70 is the amount still owed. Only the 30
        // goes to factmoney.
        QTest::newRow("credit: cash 30 of 100")
            << u"D001"_s << Discount << QStringList{u"G001*10@10"_s} << 0.0
            << QStringList{u"现金=30"_s} << true << QStringList{u"现金=30"_s} << 30.0 << -70.0
            << 30.0 << 80.0;
        // Cash 30, bank card 20, then cash 70: the second cash amount joins the first line with
        // only the 50 still due, giving cash 80. Received counts all 120, so change is 20.
        QTest::newRow("one mode merged, the last amount only what was still due")
            << u"000"_s << Discount << QStringList{u"G001*1@100"_s} << 0.0
            << QStringList{u"现金=30"_s, u"银行卡=20"_s, u"现金=70"_s} << false
            << QStringList{u"现金=80"_s, u"银行卡=20"_s} << 120.0 << 20.0 << 100.0 << 80.0;
        // Cash 10 already covers the bill of 10, so the bank card 5 records no line. It still
        // counts as received, which gives change 5.
        QTest::newRow("nothing recorded once the lines make up the bill")
            << u"000"_s << Discount << QStringList{u"G001*1@10"_s} << 0.0
            << QStringList{u"现金=10"_s, u"银行卡=5"_s} << false << QStringList{u"现金=10"_s}
            << 15.0 << 5.0 << 10.0 << 80.0;
    }

    void paymentsAndTheDocument()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, mode);
        QFETCH(QStringList, bill);
        QFETCH(double, discount);
        QFETCH(QStringList, entries);
        QFETCH(bool, credit);
        QFETCH(QStringList, lines);
        QFETCH(double, received);
        QFETCH(double, change);
        QFETCH(double, factmoney);
        QFETCH(double, balanceAfter);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        // Each run starts with a fresh shop and empty bill; fill has already given V001 80 on his
        // card.
        SaleBill saleBill({});
        saleBill.setMember(member(memberId, mode));
        for (const QString &line : bill)
            addLine(saleBill, line);
        // The Checkout is built once the bill is complete; its billAmount is later compared with
        // the stored transmoney.
        Checkout checkout(Checkout::Kind::Sale, saleBill);
        // The discount is set before any amount is entered, because it lowers what is still due,
        // as in the "discount 5, cash 95" row.
        checkout.setDiscount(discount);

        // Every row's entries must all be accepted, and each entry uses up its pending amount, so
        // pending ends at 0.
        QCOMPARE(enter(db, checkout, entries), QString());
        QCOMPARE(paymentLines(checkout), lines);
        QCOMPARE(checkout.received(), received);
        QCOMPARE(checkout.change(), change);
        QCOMPARE(checkout.pending(), 0.0);

        // Default settings, Operator, the row's credit flag and a remark padded with spaces; the
        // stored remark is compared trimmed as "备注".
        const Checkout::Saved saved =
            checkout.save(db, {}, Operator, credit, u"  备注  "_s, Minute);
        // The first document saved in Minute: "XS", then Stamp, then sequence 01.
        QCOMPARE(saved.documentNumber, u"XS"_s + Stamp + u"01"_s);
        const auto doc =
            db.query(u"select * from transinfo where transcode=:tc"_s, {saved.documentNumber});
        QVERIFY(!doc.isEmpty());
        // A sale is stored as 销售出库 with inoutflag −1; returnOfTwoPieces shows a return as 销售退货
        // with +1.
        QCOMPARE(doc.text(u"transtype"_s), u"销售出库"_s);
        QCOMPARE(doc.text(u"transdate"_s), u"2026-03-15 14:30:20"_s);
        QCOMPARE(doc.text(u"csid"_s), memberId);
        QCOMPARE(doc.text(u"operid"_s), Operator);
        QCOMPARE(doc.number(u"transmoney"_s), checkout.billAmount());
        QCOMPARE(doc.number(u"factmoney"_s), factmoney);
        // yhmoney holds the discount entered through setDiscount.
        QCOMPARE(doc.number(u"yhmoney"_s), discount);
        QCOMPARE(doc.text(u"remark"_s), u"备注"_s);
        QCOMPARE(doc.integer(u"inoutflag"_s), -1);

        QStringList stored;
        // Payment rows are sorted by amount, descending, so two-line rows come back in data order:
        // 会员卡=60 before 现金=40 and 现金=80 before 银行卡=20. paymode holds an id, which modeNameOf turns
        // back into a name.
        for (const auto &row : db.query(u"select paymode,paymoney from trans_money_list "
                                        "where transcode=:tc order by paymoney desc"_s,
                                        {saved.documentNumber})) {
            stored << modeNameOf(db, row.text(u"paymode"_s)) + u'=' +
                          QString::number(row.number(u"paymoney"_s));
        }
        QCOMPARE(stored, lines);
        // V001's balance is checked in every row, so rows without a card payment show it left at
        // 80.
        QCOMPARE(DataRoutines::storedValueBalance(db, u"V001"_s), balanceAfter);
        // saved.storedValueBalance is compared only when V001 is the buyer.
        if (memberId == u"V001"_s)
            QCOMPARE(saved.storedValueBalance, balanceAfter);
    }

    // A member's discount and weighed or repeated goods give line amounts in
    // binary fractions (3 × 7.05 × 0.9 is 19.035, 0.1 + 0.2 is
    // 0.30000000000000004). The document stores every amount to the fen, its
    // lines add up to its header exactly, and what was paid and granted to
    // the header: nothing is open.
    void memberSaleStoredToTheFen_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<double>("rate"); // the member's discount
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QList<double>>("lines"); // nmoney
        QTest::addColumn<double>("transmoney");
        QTest::addColumn<double>("factmoney");

        // 3 × 7.05 × 0.9 = 19.035 is stored as 19.04 on the line and header. Taking 0.04 off
        // leaves factmoney 19.00, the cash paid.
        QTest::newRow("0.9 on 7.05 entered three times, 0.04 off")
            << u"D001"_s << 0.9 << QStringList{u"G1*3@7.05"_s} << 0.04 << u"现金=19"_s
            << QList<double>{19.04} << 19.04 << 19.0;
        // 70.50 × 0.9 = 63.45 and 2 × 7.05 × 0.9 = 12.69 sum to 76.14. Taking 3.45 off leaves
        // 72.69, which is stored as paid even though 80 was handed over.
        QTest::newRow("0.9 on 70.50 and 7.05 twice, 3.45 off, 80 given")
            << u"D001"_s << 0.9 << QStringList{u"G1*1@70.5"_s, u"G2*2@7.05"_s} << 3.45
            << u"现金=80"_s << QList<double>{63.45, 12.69} << 76.14 << 72.69;
        // 0.335 × 12.99 × 0.9 = 3.916485, stored as 3.92 on the line and header; the cash 10
        // handed over is more than that.
        QTest::newRow("0.9 on a weighed 0.335 at 12.99")
            << u"D001"_s << 0.9 << QStringList{u"G4~0.335@12.99"_s} << 0.0 << u"现金=10"_s
            << QList<double>{3.92} << 3.92 << 3.92;
        QTest::newRow("0.10 and 0.20")
            << u"D001"_s << 1.0 << QStringList{u"G1*1@0.1"_s, u"G2*1@0.2"_s} << 0.0 << u"现金=0.3"_s
            << QList<double>{0.1, 0.2} << 0.3 << 0.3;
        // Three separate lines of 1.15 add up to 3.45, paid entirely from V001's card.
        QTest::newRow("three goods at 1.15 paid by card")
            << u"V001"_s << 1.0 << QStringList{u"G1*1@1.15"_s, u"G2*1@1.15"_s, u"G3*1@1.15"_s}
            << 0.0 << u"会员卡=3.45"_s << QList<double>{1.15, 1.15, 1.15} << 3.45 << 3.45;
        // One merged line of 3 × 1.15 comes out just under 3.45 in binary and must be stored as
        // 3.45.
        QTest::newRow("1.15 entered three times paid by card")
            << u"V001"_s << 1.0 << QStringList{u"G1*3@1.15"_s} << 0.0 << u"会员卡=3.45"_s
            << QList<double>{3.45} << 3.45 << 3.45;
    }

    void memberSaleStoredToTheFen()
    {
        QFETCH(QString, memberId);
        QFETCH(double, rate);
        QFETCH(QStringList, goods);
        QFETCH(double, discount);
        QFETCH(QString, payment);
        QFETCH(QList<double>, lines);
        QFETCH(double, transmoney);
        QFETCH(double, factmoney);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        // Only V001 pays by card and gets the stored-value mode; every other row uses D001 in
        // discount mode.
        SaleMember buyer = member(memberId, memberId == u"V001"_s ? StoredValue : Discount);
        // The rate is set on the member before any goods are sold, so every line sold afterwards
        // carries it.
        buyer.levelRate = rate;
        bill.setMember(buyer);
        for (const QString &spec : goods)
            sell(bill, spec);
        Checkout checkout(Checkout::Kind::Sale, bill);
        // The bill amount must already be at the fen before any discount or payment is applied.
        QCOMPARE(exactly(checkout.billAmount()), exactly(transmoney));
        checkout.setDiscount(discount);
        QCOMPARE(enter(db, checkout, {payment}), QString());
        const QString code = checkout.save(db, {}, Operator, false, {}, Minute).documentNumber;

        const auto h = db.query(u"select * from transinfo where transcode=:tc"_s, {code});
        QVERIFY(!h.isEmpty());
        QCOMPARE(exactly(h.number(u"transmoney"_s)), exactly(transmoney));
        QCOMPARE(exactly(h.number(u"factmoney"_s)), exactly(factmoney));
        QCOMPARE(exactly(h.number(u"yhmoney"_s)), exactly(discount));
        // Header identity in fen. For the first row: 1904 − 1900 − 4 = 0.
        QCOMPARE(fen(transmoney) - fen(factmoney) - fen(discount), 0);

        QList<double> stored;
        qint64 lineFen = 0;
        // Ordering by id returns lines in the order they were sold, so the 70.50 line comes before
        // the 7.05 line.
        for (const auto &row : db.query(u"select nmoney,reprice from transdetail "
                                        "where transcode=:tc order by id"_s,
                                        {code})) {
            // Each stored line amount must be a whole number of fen; a failure prints the stored
            // value in full.
            QVERIFY2(toTheFen(row.number(u"nmoney"_s)),
                     qPrintable(exactly(row.number(u"nmoney"_s))));
            stored << row.number(u"nmoney"_s);
            lineFen += fen(row.number(u"nmoney"_s));
        }
        QCOMPARE(stored, lines);
        // The lines add up to the header in fen, for example 6345 + 1269 = 7614.
        QCOMPARE(lineFen, fen(h.number(u"transmoney"_s)));

        qint64 paidFen = 0;
        for (const auto &row :
             db.query(u"select paymoney from trans_money_list where transcode=:tc"_s, {code})) {
            QVERIFY2(toTheFen(row.number(u"paymoney"_s)),
                     qPrintable(exactly(row.number(u"paymoney"_s))));
            paidFen += fen(row.number(u"paymoney"_s));
        }
        // Payments sum to factmoney, not to the money handed over: in the 80-given row they come
        // to 7269 fen.
        QCOMPARE(paidFen, fen(factmoney));
        // What a card paid leaves the member's account to the fen.
        const auto spent =
            db.query(u"select eventmoney from client_fill_money where eventtype='销售'"_s);
        if (memberId == u"V001"_s) {
            QVERIFY(!spent.isEmpty());
            // The card movement is the negative of factmoney, so V001 goes from 80 to 80 − 3.45 =
            // 76.55.
            QCOMPARE(exactly(spent.number(u"eventmoney"_s)), exactly(-factmoney));
            QCOMPARE(exactly(DataRoutines::storedValueBalance(db, u"V001"_s)),
                     exactly(80 - factmoney));
        } else {
            // Cash sales to D001 write no movement on any account.
            QVERIFY(spent.isEmpty());
        }
    }

    // A card payment of 30 is a movement of −30 typed "销售" on the member's
    // account; a return puts the card amount back.
    void storedValueMovement_data()
    {
        QTest::addColumn<Checkout::Kind>("kind");
        QTest::addColumn<double>("eventmoney");
        // A sale takes 30 off the card and a return puts 30 back. Both movements are typed 销售.
        QTest::newRow("sale") << Checkout::Kind::Sale << -30.0;
        QTest::newRow("return") << Checkout::Kind::Return << 30.0;
    }

    void storedValueMovement()
    {
        QFETCH(Checkout::Kind, kind);
        QFETCH(double, eventmoney);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(u"V001"_s, StoredValue));
        // A bill of 3 × 10 = 30, paid entirely by card.
        addLine(bill, u"G001*3@10"_s);
        Checkout checkout(kind, bill);
        QCOMPARE(enter(db, checkout, {u"会员卡=30"_s}), QString());
        checkout.save(db, {}, Operator, false, {}, Minute);

        // The seeding 充值 top-up is left out, so exactly one row must remain: the movement this
        // save wrote.
        const auto rs = db.query(u"select * from client_fill_money where eventtype<>'充值'"_s);
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.text(u"clientid"_s), u"V001"_s);
        QCOMPARE(rs.number(u"eventmoney"_s), eventmoney);
        QCOMPARE(rs.text(u"eventtype"_s), u"销售"_s);
        // The movement is dated with the save's time and carries the saving operator.
        QCOMPARE(rs.text(u"eventdate"_s), u"2026-03-15 14:30:20"_s);
        QCOMPARE(rs.text(u"operid"_s), Operator);
    }

    // Goods back from a discount-mode member: the document, its line and its
    // payment carry the return's signs, and the points fall.
    void returnOfTwoPieces()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(u"D001"_s, Discount));
        // Two pieces at 10 come back from D001, and the 20 is paid out in cash.
        addLine(bill, u"G001*2@10"_s);
        Checkout checkout(Checkout::Kind::Return, bill);
        QCOMPARE(enter(db, checkout, {u"现金=20"_s}), QString());
        Checkout::Settings settings;
        settings.saleMoneyPerPoints = 8; // 20 ÷ 8 = 2.5 steps: 2
        // 2 steps × 3 points: 6 points are taken back, so D001 goes from 100 to 94.
        settings.pointsPerSaleMoney = 3;
        const Checkout::Saved saved = checkout.save(db, settings, Operator, false, {}, Minute);

        // Returns have their own prefix, XT, and sequence, so this first return of the minute is
        // 01.
        QCOMPARE(saved.documentNumber, u"XT"_s + Stamp + u"01"_s);
        const auto doc = db.query(u"select * from transinfo"_s);
        QCOMPARE(doc.text(u"transtype"_s), u"销售退货"_s);
        // A return stores its money negative on the header, line and payment, with inoutflag +1.
        QCOMPARE(doc.number(u"transmoney"_s), -20.0);
        QCOMPARE(doc.number(u"factmoney"_s), -20.0);
        QCOMPARE(doc.integer(u"inoutflag"_s), 1);
        const auto line = db.query(u"select * from transdetail"_s);
        QCOMPARE(line.count(), 1);
        QCOMPARE(line.text(u"transcode"_s), saved.documentNumber);
        QCOMPARE(line.text(u"goodsid"_s), u"G001"_s);
        QCOMPARE(line.number(u"num"_s), 2.0);
        QCOMPARE(line.number(u"nmoney"_s), -20.0);
        QCOMPARE(line.number(u"goodsprice"_s), 10.0);
        // The cost comes from addLine's half of the price: 10 / 2 = 5.
        QCOMPARE(line.number(u"goodscost"_s), 5.0);
        QCOMPARE(line.number(u"reprice"_s), 10.0);
        QCOMPARE(line.number(u"rebate"_s), 1.0);
        QCOMPARE(number(db, u"select paymoney from trans_money_list"_s), -20.0);
        QCOMPARE(pointsOf(db, u"D001"_s), 100.0 - 6.0);
    }

    // Points: whole steps of the money that earns them, a half going to the
    // even neighbour; the member's level follows when the station says so.
    void points_data()
    {
        QTest::addColumn<Checkout::Kind>("kind");
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("bill");
        QTest::addColumn<bool>("earn");           // UsedRebate
        QTest::addColumn<double>("moneyPerStep"); // RMoney
        QTest::addColumn<int>("pointsPerStep");   // RIntegral
        QTest::addColumn<bool>("levelFollows");   // MemAutoUpgrade
        QTest::addColumn<QString>("clientId");    // whose points are looked at
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("level");
        // Shortens QTest::newRow so each row starts with row(name).
        const auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        const QStringList twenty{u"G001*2@10"_s};
        // 20 / 8 = 2.5 steps, and the half goes to the even 2. 2 × 3 = 6 points, so 100 becomes
        // 106.
        row("sale of 20, 2.5 steps go to 2")
            << Checkout::Kind::Sale << u"D001"_s << Discount << twenty << true << 8.0 << 3 << false
            << u"D001"_s << 106.0 << u"MV01"_s;
        // 30 / 20 = 1.5 steps, and the half goes to the even 2. 2 × 1 = 2 points, so 100 becomes
        // 102.
        row("sale of 30, 1.5 steps go to 2")
            << Checkout::Kind::Sale << u"D001"_s << Discount << QStringList{u"G001*3@10"_s} << true
            << 20.0 << 1 << false << u"D001"_s << 102.0 << u"MV01"_s;
        // Only G001's 10 earns points; G002's 50 is marked "!". That is 10 steps × 1, so 100
        // becomes 110.
        row("goods without points add nothing")
            << Checkout::Kind::Sale << u"D001"_s << Discount
            << QStringList{u"G001*1@10"_s, u"G002*5@10!"_s} << true << 1.0 << 1 << false
            << u"D001"_s << 110.0 << u"MV01"_s;
        // The walk-in client "000" stays at 0 even with earning on and the level set to follow.
        row("walk-in client never earns")
            << Checkout::Kind::Sale << u"000"_s << Discount << twenty << true << 1.0 << 1 << true
            << u"000"_s << 0.0 << u"MV01"_s;
        // With earning switched off, D001 keeps 100.
        row("points switched off") << Checkout::Kind::Sale << u"D001"_s << Discount << twenty
                                   << false << 1.0 << 1 << true << u"D001"_s << 100.0 << u"MV01"_s;
        // V001 pays by card and stays at 0 points, even though earning is on.
        row("stored-value members earn no sale points")
            << Checkout::Kind::Sale << u"V001"_s << StoredValue << twenty << true << 1.0 << 1
            << true << u"V001"_s << 0.0 << u"MV01"_s;
        // 900 steps × 1 brings 100 to exactly 1000, which is MV02's threshold, so the level moves.
        row("level follows the points")
            << Checkout::Kind::Sale << u"D001"_s << Discount << QStringList{u"G001*1@900"_s} << true
            << 1.0 << 1 << true << u"D001"_s << 1000.0 << u"MV02"_s;
        // The same 1000 points, but the level stays MV01 because levelFollows is off.
        row("level kept when the station says so")
            << Checkout::Kind::Sale << u"D001"_s << Discount << QStringList{u"G001*1@900"_s} << true
            << 1.0 << 1 << false << u"D001"_s << 1000.0 << u"MV01"_s;
        // 0.335 at 12.99 is 4.35165, stored as 4.35: 2.5 steps, not 2.5009.
        row("points on the amount as stored")
            << Checkout::Kind::Sale << u"D001"_s << Discount << QStringList{u"G001*0.335@12.99"_s}
            << true << 1.74 << 1 << false << u"D001"_s << 102.0 << u"MV01"_s;
        // 20 steps × 2 points = 40 taken back, so 100 becomes 60.
        row("return takes points back")
            << Checkout::Kind::Return << u"D001"_s << Discount << twenty << true << 1.0 << 2
            << false << u"D001"_s << 60.0 << u"MV01"_s;
    }

    void points()
    {
        QFETCH(Checkout::Kind, kind);
        QFETCH(QString, memberId);
        QFETCH(QString, mode);
        QFETCH(QStringList, bill);
        QFETCH(bool, earn);
        QFETCH(double, moneyPerStep);
        QFETCH(int, pointsPerStep);
        QFETCH(bool, levelFollows);
        QFETCH(QString, clientId);
        QFETCH(double, points);
        QFETCH(QString, level);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        // Raises V001's only movement, the top-up, to 10000, so the card balance never limits a
        // card payment here.
        db.execute(u"update client_fill_money set eventmoney=10000"_s);
        SaleBill saleBill({});
        saleBill.setMember(member(memberId, mode));
        for (const QString &line : bill)
            addLine(saleBill, line);
        Checkout checkout(kind, saleBill);
        // Stored-value members pay by card and everyone else in cash, in each case exactly the
        // bill amount.
        const QString payBy = mode == StoredValue ? u"会员卡"_s : u"现金"_s;
        QCOMPARE(enter(db, checkout, {payBy + u'=' + QString::number(saleBill.amount())}),
                 QString());
        Checkout::Settings settings;
        settings.discountMembersEarnPoints = earn;
        settings.saleMoneyPerPoints = moneyPerStep;
        settings.pointsPerSaleMoney = pointsPerStep;
        settings.levelFollowsPoints = levelFollows;
        checkout.save(db, settings, Operator, false, {}, Minute);

        QCOMPARE(pointsOf(db, clientId), points);
        QCOMPARE(db.query(u"select levelid from clientinfo where clientid=:cid"_s, {clientId})
                     .text(u"levelid"_s),
                 level);
    }

    // Entering an amount is refused for a card the member cannot pay with;
    // nothing is recorded and the amount stays for another mode.
    void refusedAmounts_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        // 80.01 is one fen over the balance, and the refusal shows the balance as ￥80.00.
        QTest::newRow("card beyond the balance")
            << u"V001"_s << StoredValue << QStringList{u"会员卡=80.01"_s}
            << u"会员卡内余额(￥80.00)不足，不能继续,请改用其它付款方式！"_s << QStringList{};
        // The 60 is accepted, and the 30 is refused because 60 + 30 would exceed 80. Only the
        // first line stays.
        QTest::newRow("two card amounts beyond the balance together")
            << u"V001"_s << StoredValue << QStringList{u"会员卡=60"_s, u"会员卡=30"_s}
            << u"会员卡内余额(￥80.00)不足，不能继续,请改用其它付款方式！"_s
            << QStringList{u"会员卡=60"_s};
        // A discount-mode member is refused the card whatever the amount.
        QTest::newRow("discount-mode member by card")
            << u"D001"_s << Discount << QStringList{u"会员卡=10"_s}
            << u"此会员卡为折扣模式不能使用会员卡支付！"_s << QStringList{};
    }

    void refusedAmounts()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, mode);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(memberId, mode));
        // The bill is 100 in every row, so any refusal comes from the card rule and not from
        // overpayment.
        addLine(bill, u"G001*10@10"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        QCOMPARE(enter(db, checkout, entries), message);
        QCOMPARE(paymentLines(checkout), lines);
        // The refused amount stays pending for another mode: this is the last entry's amount.
        const double refused = entries.last().split(u'=').at(1).toDouble();
        QCOMPARE(checkout.pending(), refused);
        // Received matches the recorded payments, so the refused amount is not counted.
        QCOMPARE(checkout.received(), checkout.paymentsTotal());
    }

    // Less than the bill cannot be saved unless it is a credit sale, and the
    // credit box may only be ticked while money is missing.
    void underpaidAndCredit_data()
    {
        QTest::addColumn<bool>("creditSales"); // QKSale
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("creditAllowed");
        QTest::addColumn<bool>("savesWithoutCredit");
        // 30 of 100: credit may be ticked only when the credit-sales setting is on.
        QTest::newRow("short, credit sales on") << true << 30.0 << 0.0 << true << false;
        QTest::newRow("short, credit sales off") << false << 30.0 << 0.0 << false << false;
        // Paid in full: nothing is missing, so credit cannot be ticked and the save is allowed.
        QTest::newRow("paid in full") << true << 100.0 << 0.0 << false << true;
        // 90 paid plus a discount of 10 covers the bill of 100.
        QTest::newRow("discount makes up the rest") << true << 90.0 << 10.0 << false << true;
        // 99.99 is one fen short, which still counts as money missing.
        QTest::newRow("a fen short") << true << 99.99 << 0.0 << true << false;
    }

    void underpaidAndCredit()
    {
        QFETCH(bool, creditSales);
        QFETCH(double, paid);
        QFETCH(double, discount);
        QFETCH(bool, creditAllowed);
        QFETCH(bool, savesWithoutCredit);
        TestShop shop;
        Database &db = shop.db();
        SaleBill bill({});
        addLine(bill, u"G001*10@10"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        checkout.setDiscount(discount);
        QCOMPARE(enter(db, checkout, {u"现金="_s + QString::number(paid)}), QString());
        Checkout::Settings settings;
        settings.allowCredit = creditSales;
        QCOMPARE(checkout.creditAllowed(settings), creditAllowed);

        // Asked without credit, only fully covered bills pass; asked with credit, every row
        // passes.
        const auto refusal = checkout.refusalToSave(false);
        QCOMPARE(!refusal.has_value(), savesWithoutCredit);
        QVERIFY(!checkout.refusalToSave(true));
        if (savesWithoutCredit)
            return;
        QCOMPARE(refusal->message, u"实付金额小于帐单金额，不能结帐！"_s);
        QCOMPARE(refusal->focus, Checkout::Field::Amount);
        // save refuses on its own with the same message as refusalToSave, and writes no header.
        try {
            checkout.save(db, settings, Operator, false, {}, Minute);
            QFAIL("an underpaid bill was saved");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), refusal->message);
        }
        QCOMPARE(count(db, u"transinfo"_s), 0);
    }

    // Taking a payment line back takes its money out of what was received.
    void removingAPaymentLine()
    {
        TestShop shop;
        Database &db = shop.db();
        SaleBill bill({});
        addLine(bill, u"G001*10@10"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        QCOMPARE(enter(db, checkout, {u"现金=30"_s, u"银行卡=20"_s}), QString());
        // Removing the cash 30 leaves the bank card 20, so change is 20 − 100 = −80.
        checkout.removePayment(0);
        QCOMPARE(paymentLines(checkout), QStringList{u"银行卡=20"_s});
        QCOMPARE(checkout.received(), 20.0);
        QCOMPARE(checkout.change(), -80.0);
        // The new cash 100 is recorded as the 80 still due and is appended after the bank card
        // line; change is 120 − 100 = 20.
        QCOMPARE(enter(db, checkout, {u"现金=100"_s}), QString());
        QCOMPARE(paymentLines(checkout), (QStringList{u"银行卡=20"_s, u"现金=80"_s}));
        QCOMPARE(checkout.change(), 20.0);
    }

    // Within one minute the sequences run 01 to 99 and then 100, sales and
    // returns each on their own.
    void numbersWithinOneMinute()
    {
        TestShop shop;
        Database &db = shop.db();
        QStringList numbers;
        // One hundred exactly paid cash sales, all saved in Minute.
        for (int i = 0; i < 100; ++i)
            numbers << saveCash(db, Checkout::Kind::Sale, Minute);
        // The sequence is padded to two digits until it needs three: 01, 09, 99, then 100.
        QCOMPARE(numbers.first(), u"XS"_s + Stamp + u"01"_s);
        QCOMPARE(numbers.at(8), u"XS"_s + Stamp + u"09"_s);
        QCOMPARE(numbers.at(98), u"XS"_s + Stamp + u"99"_s);
        QCOMPARE(numbers.at(99), u"XS"_s + Stamp + u"100"_s);
        // Returns count on their own, so the first return of the minute is 01 even after 100
        // sales.
        QCOMPARE(saveCash(db, Checkout::Kind::Return, Minute), u"XT"_s + Stamp + u"01"_s);
        // In the next minute the stamp becomes 2603151431 and sales start again at 01.
        QCOMPARE(saveCash(db, Checkout::Kind::Sale, Minute.addSecs(60)),
                 u"XS2603151431"_s + u"01"_s);
    }

    // Another till saves under the number this save proposed before its
    // transaction began: the save takes the next one, and both documents keep
    // their own lines and payments.
    void numberTakenByAnotherTill()
    {
        TestShop shop;
        Database &db = shop.db();
        // A second connection on the same shop settings plays the other till.
        Database otherTill(shop.settings());
        otherTill.open(true);
        SaleBill bill({});
        addLine(bill, u"G001*1@37.5"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        QCOMPARE(enter(db, checkout, {u"现金=50"_s}), QString());
        QStringList proposed;
        QString otherNumber;
        // Called with each number save proposes. On the first call only, the other till saves a
        // cash sale of 12 under that same number, because otherNumber is no longer empty
        // afterwards.
        checkout.setNumberProposedHook([&](const QString &number) {
            proposed << number;
            if (otherNumber.isEmpty())
                otherNumber = saveCash(otherTill, Checkout::Kind::Sale, Minute, 12);
        });

        const Checkout::Saved saved = checkout.save(db, {}, Operator, false, {}, Minute);

        // save first proposed 01, the other till took 01, and save ended on 02.
        QCOMPARE(proposed.first(), u"XS"_s + Stamp + u"01"_s);
        QCOMPARE(otherNumber, u"XS"_s + Stamp + u"01"_s);
        QCOMPARE(saved.documentNumber, u"XS"_s + Stamp + u"02"_s);
        // For one document: header transmoney, the sum of its line amounts and the sum of its
        // payments. coalesce turns a document with no rows into 0.
        const auto totals = [&](const QString &code) {
            return QList<double>{
                number(db, u"select transmoney from transinfo where transcode=:tc"_s, {code}),
                number(db, u"select coalesce(sum(nmoney),0) from transdetail where transcode=:tc"_s,
                       {code}),
                number(db,
                       u"select coalesce(sum(paymoney),0) from trans_money_list "
                       "where transcode=:tc"_s,
                       {code})};
        };
        // Each document keeps only its own rows (12 and 37.5), and exactly two headers exist.
        QCOMPARE(totals(otherNumber), (QList<double>{12, 12, 12}));
        QCOMPARE(totals(saved.documentNumber), (QList<double>{37.5, 37.5, 37.5}));
        QCOMPARE(count(db, u"transinfo"_s), 2);
    }

    // The card was spent at another till after the amount was entered: the
    // save is refused with the balance left, and nothing is written.
    void balanceSpentElsewhereRefusesTheSave()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(u"V001"_s, StoredValue));
        addLine(bill, u"G001*6@10"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        // The card pays 60 against a balance of 80, so the entry is accepted.
        QCOMPARE(enter(db, checkout, {u"会员卡=60"_s}), QString());

        Database otherTill(shop.settings());
        otherTill.open(true);
        // After the entry, the other till spends 50 of V001's card, leaving 80 − 50 = 30.
        otherTill.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,"
                          "eventdate,remark,operid) values('V001',-50,'销售',"
                          "'2026-03-15 14:30:10','','002')"_s);

        try {
            checkout.save(db, {}, Operator, false, {}, Minute);
            QFAIL("the card was spent twice");
        } catch (const AppError &e) {
            // At save the balance is checked again and the refusal shows the 30.00 left.
            QCOMPARE(e.message(), u"会员卡内余额(￥30.00)不足，不能继续,请改用其它付款方式！"_s);
        }
        // No transaction is left open and nothing is written. The two movements are the top-up and
        // the other till's.
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, u"transinfo"_s), 0);
        QCOMPARE(count(db, u"transdetail"_s), 0);
        QCOMPARE(count(db, u"client_fill_money"_s), 2);
        QCOMPARE(DataRoutines::storedValueBalance(db, u"V001"_s), 30.0);
    }

    // A statement that fails takes everything before it back with it.
    void failedStatementWritesNothing_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("payBy");
        // One row writes a card movement for V001; the other adds points for D001.
        QTest::newRow("stored-value member") << u"V001"_s << StoredValue << u"会员卡"_s;
        QTest::newRow("member earning points") << u"D001"_s << Discount << u"现金"_s;
    }

    void failedStatementWritesNothing()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, mode);
        QFETCH(QString, payBy);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(memberId, mode));
        addLine(bill, u"G001*2@10"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        QCOMPARE(enter(db, checkout, {payBy + u"=20"_s}), QString());
        // The payments are written last.
        db.execute(u"drop table trans_money_list"_s);

        // Dropping the payments table makes save throw DbError.
        QVERIFY_THROWS_EXCEPTION(DbError, checkout.save(db, {}, Operator, false, {}, Minute));
        // The balance still at 80 and the points still at 100 show that the earlier writes were
        // undone with the failed one.
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, u"transinfo"_s), 0);
        QCOMPARE(count(db, u"transdetail"_s), 0);
        QCOMPARE(DataRoutines::storedValueBalance(db, u"V001"_s), 80.0);
        QCOMPARE(pointsOf(db, u"D001"_s), 100.0);
    }

    // The receipt of the sale: the bill, the payments, the change and the
    // balance the card has left.
    void receiptOfTheSale()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        bill.setMember(member(u"V001"_s, StoredValue));
        // Lines of 2 × 30 and 1 × 40 make a bill of 100.
        addLine(bill, u"G001*2@30"_s);
        addLine(bill, u"G002*1@40"_s);
        Checkout checkout(Checkout::Kind::Sale, bill);
        // The card pays 60 and the cash 50 is recorded as the 40 still due.
        QCOMPARE(enter(db, checkout, {u"会员卡=60"_s, u"现金=50"_s}), QString());
        const Checkout::Saved saved = checkout.save(db, {}, Operator, false, {}, Minute);
        // The print time is separate from the save time, and the receipt carries the one it is
        // given.
        const QDateTime printed = Minute.addSecs(1);

        // Built from the saved result and the checkout's own state, after save.
        const ReceiptData r = checkout.receipt(saved, Operator, printed);
        QCOMPARE(r.memberId, u"V001"_s);
        QCOMPARE(r.memberName, u"会员V001"_s);
        QCOMPARE(r.documentNumber, saved.documentNumber);
        QCOMPARE(r.operatorId, Operator);
        QCOMPARE(r.printTime, printed);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines.at(0).goodsId, u"G001"_s);
        QCOMPARE(r.lines.at(0).quantity, 2.0);
        QCOMPARE(r.lines.at(0).amount, 60.0);
        QCOMPARE(r.lines.at(1).unitPrice, 40.0);
        QCOMPARE(r.billAmount, 100.0);
        QCOMPARE(r.received, 110.0);
        QCOMPARE(r.change, 10.0);
        QCOMPARE(r.discount, 0.0);
        QCOMPARE(r.payments.size(), 2);
        QCOMPARE(r.payments.at(1).modeName, u"现金"_s);
        // The cash line shows the 40 recorded, while received 110 and change 10 show the money
        // actually handed over.
        QCOMPARE(r.payments.at(1).amount, 40.0);
        // V001's card is left with 80 − 60 = 20.
        QCOMPARE(r.storedValueBalance, std::optional<double>(20.0));
        QVERIFY(!r.reprint);
    }

private:
    // A cash sale or return of one line, paid exactly; its number.
    static QString saveCash(Database &db, Checkout::Kind kind, const QDateTime &when,
                            double price = 10)
    {
        // Pays exactly the price in cash, so save accepts it without credit. The refusal from
        // enterAmount is ignored.
        SaleBill bill({});
        addLine(bill, u"G001*1@"_s + QString::number(price));
        Checkout checkout(kind, bill);
        checkout.setPending(price);
        checkout.enterAmount(db, modeNamed(db, u"现金"_s));
        return checkout.save(db, {}, Operator, false, {}, when).documentNumber;
    }

    // Turns a stored paymode id into its paymodeinfo name, falling back to the id itself when no
    // row matches.
    static QString modeNameOf(Database &db, const QString &id)
    {
        const auto rs = db.query(u"select paymode from paymodeinfo where pmid=:id"_s, {id});
        return rs.isEmpty() ? id : rs.text(u"paymode"_s);
    }
};

// Runs the slots without creating a GUI application.
QTEST_GUILESS_MAIN(TestCheckout)
#include "tst_checkout.moc"

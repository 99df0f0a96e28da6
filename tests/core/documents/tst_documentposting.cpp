/*
 * Checks DocumentPosting for every Document::Kind, each slot on its own TestShop database.
 * proposeNumber hands out document numbers, and refusal reports what would stop a document before
 * anything is written. post writes a transinfo header, transdetail lines and changed goodsinfo
 * prices in one transaction, and throws Refused when it refuses there. stored reads a wholesale
 * document back for editing. The helpers add goods with an optional opening stock line, build
 * lines and documents as the bill windows fill them, and read back counts, stock and line text.
 */
#include "StoredMoney.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/documents/Document.h"
#include "core/documents/DocumentPosting.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = Document::Kind;
using Field = DocumentPosting::Field;
// Kind and Field become column types of the data tables.
Q_DECLARE_METATYPE(Document::Kind)
Q_DECLARE_METATYPE(DocumentPosting::Field)

namespace {
// A single fixed moment for every proposal and post, so document numbers and the stored transdate
// are known in advance; Day is that date as document numbers carry it.
const QDateTime Now(QDate(2026, 3, 15), QTime(14, 30, 20));
const QString Day = u"20260315"_s;

// A goods item priced for purchases at 10, with its cost price and, unless
// it never moved, a stock brought in by a line of no document.
void addGoods(Database &db, const QString &id, double costPrice, std::optional<double> stock)
{
    // inprice and priorprice start at 10 and saleprice1 at 15, so price checks can tell which
    // columns a posting rewrote.
    db.execute(u"insert into goodsinfo(goodsid,goodsname,inprice,priorprice,costprice,"
               "saleprice1,isstop) values(:id,:n,10,10,:c,15,false)"_s,
               {id, u"商品"_s + id, costPrice});
    // The opening stock is a transdetail row under the code STOCK, with no header and no money,
    // and stockOnHand counts it. Goods given no stock have no transdetail row at all, which the
    // refusal rows call never moved.
    if (stock) {
        db.execute(u"insert into transdetail(transcode,goodsid,num,nmoney) "
                   "values('STOCK',:g,:n,0)"_s,
                   {id, *stock});
    }
}

// A line of quantity at a unit price, as the grid holds it.
Document::Line line(const QString &goodsId, double quantity, double unitPrice,
                    double referencePrice = 0, double rebate = 1)
{
    Document::Line l;
    l.goodsId = goodsId;
    l.goodsName = u"商品"_s + goodsId;
    // An argument of 0 takes the unit price as the reference price, so such a line has discount 1
    // and a reference equal to its unit price.
    l.referencePrice = referencePrice == 0 ? unitPrice : referencePrice;
    l.rebate = rebate;
    l.unitPrice = unitPrice;
    l.quantity = quantity;
    // The amount is the plain product and is not rounded: 0.335 × 12.99 stays 4.35165 here and is
    // rounded only when posted.
    l.amount = quantity * unitPrice;
    return l;
}

Document document(Kind kind, const QList<Document::Line> &lines)
{
    Document doc;
    doc.kind = kind;
    // Only the two stock-change kinds get a type name; the row that checks a missing type clears
    // it again.
    if (kind == Kind::StockIn)
        doc.typeName = u"报溢入库"_s;
    if (kind == Kind::StockOut)
        doc.typeName = u"报损出库"_s;
    doc.date = Now;
    doc.operatorId = u"001"_s;
    doc.lines = lines;
    return doc;
}

double number(Database &db, const QString &sql, const QVariantList &params = {})
{
    const auto rs = db.query(sql, params);
    // An empty result reads as 0, so asking for a header that is not there gives 0 rather than
    // failing.
    return rs.isEmpty() ? 0 : rs.value(rs.fields().first()).toDouble();
}

int count(Database &db, const QString &table)
{
    // The table name is pasted into the SQL text, so only the fixed table names used below are
    // passed here.
    return static_cast<int>(number(db, u"select count(*) as n from "_s + table));
}

double stockOf(Database &db, const QString &goodsId)
{
    // Goods for which stockOnHand gives no value count as 0.
    return DataRoutines::stockOnHand(db, goodsId).value_or(0);
}

// The lines of a document in order as "goods num nmoney".
QStringList linesOf(Database &db, const QString &code)
{
    QStringList lines;
    for (const auto &row :
         db.query(u"select goodsid,num,nmoney from transdetail where transcode=:tc "
                  "order by id"_s,
                  {code})) {
        // QString::arg on a double drops trailing zeros, so a stored -20.0 reads as -20 in the
        // expected lists.
        lines << u"%1 %2 %3"_s.arg(row.text(u"goodsid"_s))
                     .arg(row.number(u"num"_s))
                     .arg(row.number(u"nmoney"_s));
    }
    return lines;
}

QString refusalOf(Database &db, const Document &doc)
{
    const auto refusal = DocumentPosting::refusal(db, doc);
    // An empty text means no refusal, so rows that expect none compare with an empty QString.
    return refusal ? refusal->message : QString();
}

// What the save refuses inside its transaction, or "saved" when it saved.
DocumentPosting::Refusal refusedPost(Database &db, const Document &doc)
{
    // Catching only Refused lets any other exception fail the slot. The text "saved" with
    // Field::None matches no real refusal, so a post that goes through where it should refuse
    // fails the comparison.
    try {
        DocumentPosting::post(db, doc, Now);
    } catch (const DocumentPosting::Refused &e) {
        return e.refusal();
    }
    return {u"saved"_s, Field::None};
}
} // namespace

// Every kind of back-office document written by the one posting routine.
class TestDocumentPosting : public QObject
{
    Q_OBJECT

private slots:
    // One line of G1, 5 at 8 after a discount of 0.8 on 10, paid 100; split
    // and assembly with one G2 at 30 as their head goods.
    void signsOfEveryColumn_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<double>("quantity"); // of the line, as entered
        QTest::addColumn<double>("transmoney");
        QTest::addColumn<QVariant>("factmoney");
        QTest::addColumn<int>("inoutflag");
        QTest::addColumn<double>("num");
        QTest::addColumn<double>("nmoney");
        QTest::addColumn<double>("goodscost");
        QTest::addColumn<double>("goodsprice");
        QTest::addColumn<double>("rebate");
        QTest::addColumn<QString>("headRow"); // "num nmoney" of the head goods

        // Kinds that settle nothing leave paid at the column's default.
        const QVariant none(0.0);
        // Purchase: 5 at 8 is 40, so header and line both carry -40, with num +5 and inoutflag 1.
        // goodscost is the reference price 10, not the cost of 6 set on the line, and goodsprice
        // is 0.
        QTest::newRow("purchase") << Kind::Purchase << u"采购入库"_s << u"CG"_s << 5.0 << -40.0
                                  << QVariant(-40.0) << 1 << 5.0 << -40.0 << 10.0 << 0.0 << 0.8
                                  << QString();
        // A purchase return turns round every sign of the purchase.
        QTest::newRow("purchase return")
            << Kind::PurchaseReturn << u"采购退货"_s << u"CT"_s << 5.0 << 40.0 << QVariant(40.0)
            << -1 << -5.0 << 40.0 << 10.0 << 0.0 << 0.8 << QString();
        // Wholesale lines keep the goods' cost and the level's price.
        QTest::newRow("sale") << Kind::WholesaleSale << u"销售出库"_s << u"XS"_s << 5.0 << 40.0
                              << QVariant(40.0) << -1 << -5.0 << 40.0 << 6.0 << 10.0 << 0.8
                              << QString();
        // In the sale above, num is -5 and money +40; goodscost is the line's cost of 6 and
        // goodsprice its reference of 10. The sale return turns those signs round.
        QTest::newRow("sale return")
            << Kind::WholesaleReturn << u"销售退货"_s << u"XT"_s << 5.0 << -40.0 << QVariant(-40.0)
            << 1 << 5.0 << -40.0 << 6.0 << 10.0 << 0.8 << QString();
        // The header of a stock change is signed against its lines' money.
        QTest::newRow("incoming change")
            << Kind::StockIn << u"报溢入库"_s << u"QT"_s << 5.0 << 40.0 << none << 1 << 5.0 << -40.0
            << 8.0 << 0.0 << 0.8 << QString();
        // In the incoming change above, the header shows +40 against line money of -40, goodscost
        // is the unit price 8, and factmoney stays 0 although paid is 100. The outgoing change
        // turns every sign round.
        QTest::newRow("outgoing change")
            << Kind::StockOut << u"报损出库"_s << u"QT"_s << 5.0 << -40.0 << none << -1 << -5.0
            << 40.0 << 8.0 << 0.0 << 0.8 << QString();
        // A gain and a loss of the same size store the same money.
        QTest::newRow("count gain")
            << Kind::Stocktaking << u"库存盘点"_s << u"PD"_s << 5.0 << 0.0 << QVariant(0.0) << 1
            << 5.0 << -40.0 << 8.0 << 0.0 << 1.0 << QString();
        // A count stores transmoney 0 and inoutflag 1 whatever the sign, and the entered quantity
        // goes into num as it is. nmoney is -40 for a gain and a loss alike, and rebate is stored
        // as 1 although the line's is 0.8.
        QTest::newRow("count loss")
            << Kind::Stocktaking << u"库存盘点"_s << u"PD"_s << -5.0 << 0.0 << QVariant(0.0) << 1
            << -5.0 << -40.0 << 8.0 << 0.0 << 1.0 << QString();
        // A split brings the line in (+5, -40) and sends the head G2 out (-1, +30), with a header
        // of -40. An assembly turns line and head round, with a header of +40.
        QTest::newRow("split") << Kind::Split << u"商品拆分"_s << u"CZ"_s << 5.0 << -40.0 << none
                               << 1 << 5.0 << -40.0 << 8.0 << 0.0 << 0.8 << u"-1 30"_s;
        QTest::newRow("assembly") << Kind::Assembly << u"商品组装"_s << u"CZ"_s << 5.0 << 40.0
                                  << none << 1 << -5.0 << 40.0 << 8.0 << 0.0 << 0.8 << u"1 -30"_s;
    }

    void signsOfEveryColumn()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, type);
        QFETCH(QString, prefix);
        QFETCH(double, quantity);
        QFETCH(double, transmoney);
        QFETCH(QVariant, factmoney);
        QFETCH(int, inoutflag);
        QFETCH(double, num);
        QFETCH(double, nmoney);
        QFETCH(double, goodscost);
        QFETCH(double, goodsprice);
        QFETCH(double, rebate);
        QFETCH(QString, headRow);
        // A new shop for each row, so the proposed number is the first of the day for every kind.
        TestShop shop;
        Database &db = shop.db();
        // G1 costs 6 and G2 costs 30, each with 20 in stock.
        addGoods(db, u"G1"_s, 6, 20);
        addGoods(db, u"G2"_s, 30, 20);

        Document::Line l = line(u"G1"_s, quantity, 8, 10, 0.8);
        l.costPrice = 6;
        Document doc = document(kind, {l});
        if (kind == Kind::Split || kind == Kind::Assembly)
            doc.head = line(u"G2"_s, 1, 30);
        // Only purchases name a party here; csid must hold the party id, and stays empty for the
        // other kinds.
        doc.partyId = kind == Kind::Purchase || kind == Kind::PurchaseReturn ? u"S01"_s : QString();
        doc.paid = 100;
        // The remark is padded with spaces; the header must store it trimmed.
        doc.remark = u"  月初  "_s;
        doc.number = DocumentPosting::proposeNumber(db, kind, Now);
        // The proposal is the prefix, then Day, then a four-digit counter, and post must return
        // that same number.
        QCOMPARE(doc.number, prefix + Day + u"0001"_s);
        QCOMPARE(refusalOf(db, doc), QString());

        QCOMPARE(DocumentPosting::post(db, doc, Now), doc.number);

        const auto h = db.query(u"select * from transinfo where transcode=:tc"_s, {doc.number});
        QVERIFY(!h.isEmpty());
        QCOMPARE(h.text(u"transtype"_s), type);
        // transdate must read back in yyyy-MM-dd hh:mm:ss form.
        QCOMPARE(h.text(u"transdate"_s), u"2026-03-15 14:30:20"_s);
        QCOMPARE(h.text(u"csid"_s), doc.partyId);
        QCOMPARE(h.text(u"operid"_s), u"001"_s);
        QCOMPARE(h.text(u"remark"_s), u"月初"_s);
        QCOMPARE(h.number(u"transmoney"_s), transmoney);
        // factmoney must not be left NULL, even for kinds that settle nothing.
        QVERIFY(!h.value(u"factmoney"_s).isNull());
        QCOMPARE(h.number(u"factmoney"_s), factmoney.toDouble());
        QCOMPARE(h.integer(u"inoutflag"_s), inoutflag);

        const auto d =
            db.query(u"select * from transdetail where transcode=:tc order by id"_s, {doc.number});
        QVERIFY(!d.isEmpty());
        // A head goods item adds a second row after the line.
        QCOMPARE(d.count(), headRow.isEmpty() ? 1 : 2);
        QCOMPARE(d.text(u"goodsid"_s), u"G1"_s);
        QCOMPARE(d.number(u"num"_s), num);
        QCOMPARE(d.number(u"nmoney"_s), nmoney);
        QCOMPARE(d.number(u"goodscost"_s), goodscost);
        QCOMPARE(d.number(u"goodsprice"_s), goodsprice);
        QCOMPARE(d.number(u"rebate"_s), rebate);
        // reprice holds the line's unit price of 8 for every kind.
        QCOMPARE(d.number(u"reprice"_s), 8.0);
        // Stock moves by the stored num: an outgoing change gives 20 − 5 = 15, and so does a count
        // loss.
        QCOMPARE(stockOf(db, u"G1"_s), 20 + num);
        if (!headRow.isEmpty()) {
            // The head goods come after the lines, the other way from them.
            const auto head = d.row(1);
            QCOMPARE(head.text(u"goodsid"_s), u"G2"_s);
            QCOMPARE(u"%1 %2"_s.arg(head.number(u"num"_s)).arg(head.number(u"nmoney"_s)), headRow);
            QCOMPARE(head.number(u"goodscost"_s), 30.0);
        }
    }

    // Purchases set the purchase prices and the weighted cost of each goods
    // item from its line, split results their last price and weighted cost,
    // each on the stock before its own line; the other kinds leave prices be.
    void pricesAfterTheLines_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("stock");
        QTest::addColumn<QStringList>("lines");    // quantity@unit price of G1
        QTest::addColumn<QList<double>>("prices"); // inprice, priorprice, costprice

        // The cost becomes (10 × 5 + 5 × 12) / (5 + 5) = 11, and inprice and priorprice take the
        // line's 12.
        QTest::newRow("purchase onto stock")
            << Kind::Purchase << 10.0 << 5.0 << QStringList{u"5@12"_s} << QList<double>{12, 12, 11};
        // With no cost yet, the new price of 12 becomes the cost; weighting a cost of 0 would have
        // given (0 × 5 + 60) / 10 = 6.
        QTest::newRow("purchase, no cost yet")
            << Kind::Purchase << 0.0 << 5.0 << QStringList{u"5@12"_s} << QList<double>{12, 12, 12};
        // A return of 2 at 15 also sets both purchase prices to 15, and the cost to (11 × 10 − 2 ×
        // 15) / (10 − 2) = 10.
        QTest::newRow("purchase return") << Kind::PurchaseReturn << 11.0 << 10.0
                                         << QStringList{u"2@15"_s} << QList<double>{15, 15, 10};
        // (10*5 + 60) / 10 = 11, then (11*10 + 140) / 20 = 12.5
        QTest::newRow("two lines, each on the stock before it")
            << Kind::Purchase << 10.0 << 5.0 << QStringList{u"5@12"_s, u"10@14"_s}
            << QList<double>{14, 14, 12.5};
        // (10*12 + 108) / 24
        QTest::newRow("split result")
            << Kind::Split << 10.0 << 12.0 << QStringList{u"12@9"_s} << QList<double>{10, 9, 9.5};
        // The split result above keeps inprice 10 and takes 9 as priorprice. Assembly, sale and
        // outgoing change leave all three prices at 10.
        QTest::newRow("assembly") << Kind::Assembly << 10.0 << 6.0 << QStringList{u"2@9"_s}
                                  << QList<double>{10, 10, 10};
        QTest::newRow("sale") << Kind::WholesaleSale << 10.0 << 6.0 << QStringList{u"2@20"_s}
                              << QList<double>{10, 10, 10};
        QTest::newRow("outgoing change")
            << Kind::StockOut << 10.0 << 6.0 << QStringList{u"2@20"_s} << QList<double>{10, 10, 10};
    }

    void pricesAfterTheLines()
    {
        QFETCH(Kind, kind);
        QFETCH(double, cost);
        QFETCH(double, stock);
        QFETCH(QStringList, lines);
        QFETCH(QList<double>, prices);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, cost, stock);
        // Head goods for the split and assembly rows; only G1's prices are read back.
        addGoods(db, u"HEAD"_s, 50, 5);
        Document doc = document(kind, {});
        for (const QString &text : lines) {
            const QStringList parts = text.split(u'@');
            // Each text has the form quantity@unit price.
            doc.lines << line(u"G1"_s, parts.at(0).toDouble(), parts.at(1).toDouble());
        }
        if (kind == Kind::Split || kind == Kind::Assembly)
            doc.head = line(u"HEAD"_s, 1, 100);

        DocumentPosting::post(db, doc, Now);

        const auto rs =
            db.query(u"select inprice,priorprice,costprice from goodsinfo where goodsid='G1'"_s);
        QVERIFY(!rs.isEmpty());
        QCOMPARE((QList<double>{rs.number(u"inprice"_s), rs.number(u"priorprice"_s),
                                rs.number(u"costprice"_s)}),
                 prices);
    }

    // What is checked before anything is written, and refused again by the
    // save itself: the refusal's text, nothing written, stock as it was.
    void refusals_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QVariant>("stock");           // of G1; invalid: it never moved
        QTest::addColumn<QList<double>>("quantities"); // lines of G1
        QTest::addColumn<bool>("beyondStockAllowed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Field>("field"); // where the window sends the focus

        // An invalid QVariant gives G1 no stock line, so it never moved.
        const QVariant never;
        // The opening of every shortage message names the goods; the ending depends on the kind.
        const QString shortage = u"【商品G1】库存不足，"_s;
        QTest::newRow("purchase return beyond stock")
            << Kind::PurchaseReturn << QVariant(3.0) << QList<double>{5} << false
            << shortage + u"停止退货！"_s << Field::None;
        // Goods that never moved count as stock 0, so even a return of 1 is refused.
        QTest::newRow("return of goods that never moved")
            << Kind::PurchaseReturn << never << QList<double>{1} << false
            << shortage + u"停止退货！"_s << Field::None;
        // 3 + 3 is more than the 5 in stock, yet nothing is refused: each line is checked on its
        // own, and posting leaves a stock of -1.
        QTest::newRow("two lines each within stock")
            << Kind::PurchaseReturn << QVariant(5.0) << QList<double>{3, 3} << false << QString()
            << Field::None;
        // A line equal to the whole stock passes.
        QTest::newRow("the whole stock") << Kind::PurchaseReturn << QVariant(5.0)
                                         << QList<double>{5} << false << QString() << Field::None;
        QTest::newRow("sale beyond stock")
            << Kind::WholesaleSale << QVariant(4.0) << QList<double>{5} << false
            << shortage + u"停止销售！"_s << Field::None;
        // allowNegativeStock lets the wholesale sale go beyond stock.
        QTest::newRow("sale beyond stock, allowed")
            << Kind::WholesaleSale << QVariant(4.0) << QList<double>{5} << true << QString()
            << Field::None;
        QTest::newRow("sale return never checked")
            << Kind::WholesaleReturn << never << QList<double>{5} << false << QString()
            << Field::None;
        QTest::newRow("purchase never checked")
            << Kind::Purchase << never << QList<double>{5} << false << QString() << Field::None;
        // Only wholesale sales follow the setting.
        QTest::newRow("outgoing change beyond stock, whatever the setting")
            << Kind::StockOut << QVariant(4.0) << QList<double>{5} << true
            << shortage + u"停止操作！"_s << Field::None;
        QTest::newRow("incoming change never checked")
            << Kind::StockIn << never << QList<double>{5} << false << QString() << Field::None;
        // An assembly's lines leave stock, so its parts are checked.
        QTest::newRow("assembly part beyond stock")
            << Kind::Assembly << QVariant(4.0) << QList<double>{5} << false
            << shortage + u"不能继续！"_s << Field::None;
        // In a split it is the head that leaves stock, and HEAD never moved, so the message names
        // the head.
        QTest::newRow("split head beyond stock")
            << Kind::Split << never << QList<double>{5} << false
            << u"【商品HEAD】库存不足，不能继续！"_s << Field::None;
        // A document with no lines is refused with the focus on the lines.
        QTest::newRow("no lines") << Kind::Purchase << QVariant(5.0) << QList<double>{} << false
                                  << u"没有要保存的业务数据！"_s << Field::Lines;
    }

    void refusals()
    {
        QFETCH(Kind, kind);
        QFETCH(QVariant, stock);
        QFETCH(QList<double>, quantities);
        QFETCH(bool, beyondStockAllowed);
        QFETCH(QString, refusal);
        QFETCH(Field, field);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, stock.isValid() ? std::optional(stock.toDouble()) : std::nullopt);
        // The head of a split never moved; the one of an assembly has stock.
        addGoods(db, u"HEAD"_s, 10, kind == Kind::Split ? std::nullopt : std::optional<double>(1));
        Document doc = document(kind, {});
        for (double q : quantities)
            doc.lines << line(u"G1"_s, q, 10);
        if (kind == Kind::Split || kind == Kind::Assembly)
            doc.head = line(u"HEAD"_s, 1, 10);
        // The outgoing-change row also sets this flag and is still refused.
        doc.allowNegativeStock = beyondStockAllowed;
        const double stockBefore = stockOf(db, u"G1"_s);

        const auto looked = DocumentPosting::refusal(db, doc);
        QCOMPARE(looked ? looked->message : QString(), refusal);
        if (looked)
            QCOMPARE(looked->focus, field);
        // With no refusal expected, post must write one header and move G1 by the sum of the
        // quantities: down for the kinds whose lines take goods out, up for the others.
        if (refusal.isEmpty()) {
            const QString number = DocumentPosting::post(db, doc, Now);
            QCOMPARE(count(db, u"transinfo"_s), 1);
            double moved = 0;
            for (double q : quantities)
                moved += q;
            const bool out = kind == Kind::PurchaseReturn || kind == Kind::WholesaleSale ||
                             kind == Kind::StockOut || kind == Kind::Assembly;
            QCOMPARE(stockOf(db, u"G1"_s), stockBefore + (out ? -moved : moved));
            QVERIFY(!number.isEmpty());
        } else {
            // post must refuse in the same words and with the same focus, then roll back: no open
            // transaction, no header, and G1's stock unchanged.
            const DocumentPosting::Refusal refused = refusedPost(db, doc);
            QCOMPARE(refused.message, refusal);
            QCOMPARE(refused.focus, field);
            QVERIFY(!db.inTransaction());
            QCOMPARE(count(db, u"transinfo"_s), 0);
            QCOMPARE(stockOf(db, u"G1"_s), stockBefore);
        }
    }

    // Refusals of a document that is not complete, whatever the stock.
    void incompleteDocuments_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("change"); // what is missing
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<Field>("field");
        // A typed number left blank is refused with the focus on the number field.
        QTest::newRow("typed number left empty")
            << Kind::WholesaleSale << u"number"_s << u"单据编号不能为空！"_s << Field::Number;
        QTest::newRow("stock change without a type")
            << Kind::StockIn << u"type"_s << u"请先设置库存变动类型！"_s << Field::StockType;
        QTest::newRow("assembly without head goods")
            << Kind::Assembly << u"head"_s << u"请选择商品！"_s << Field::HeadGoods;
        // An assembly brings its head goods into stock: a code that is no
        // goods item is refused like none at all.
        QTest::newRow("assembly of goods that do not exist")
            << Kind::Assembly << u"unknown head"_s << u"请选择商品！"_s << Field::HeadGoods;
        // The message names what the head's name box shows: nothing.
        QTest::newRow("split without head goods")
            << Kind::Split << u"head"_s << u"【】库存不足，不能继续！"_s << Field::None;
    }

    void incompleteDocuments()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        QFETCH(Field, field);
        TestShop shop;
        Database &db = shop.db();
        // A stock of 50 keeps stock from causing a refusal, so only the missing part can.
        addGoods(db, u"G1"_s, 10, 50);
        Document doc = document(kind, {line(u"G1"_s, 1, 10)});
        // The branches below that change the head run only for split and assembly rows, which set
        // doc.head here.
        if (kind == Kind::Split || kind == Kind::Assembly)
            doc.head = line(u"G1"_s, 1, 10);
        if (change == u"number"_s) {
            doc.number = u"  "_s;
            doc.numberTyped = true;
        } else if (change == u"type"_s) {
            doc.typeName.clear();
        } else if (change == u"unknown head"_s) {
            // NOPE is in no goodsinfo row.
            doc.head->goodsId = u"NOPE"_s;
        } else {
            // Clearing the name too leaves empty brackets in the split's shortage message.
            doc.head->goodsId.clear();
            doc.head->goodsName.clear();
        }

        const auto looked = DocumentPosting::refusal(db, doc);
        QVERIFY(looked);
        QCOMPARE(looked->message, refusal);
        QCOMPARE(looked->focus, field);
        const DocumentPosting::Refusal refused = refusedPost(db, doc);
        QCOMPARE(refused.message, refusal);
        QCOMPARE(refused.focus, field);
        // The refused post wrote no header.
        QCOMPARE(count(db, u"transinfo"_s), 0);
    }

    // Proposals on 2026-03-15 with these numbers already stored.
    void numbering_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("proposed");

        // A number is the prefix, the day and a four-digit counter starting at 0001.
        QTest::newRow("first purchase of the day")
            << Kind::Purchase << QStringList{} << u"CG202603150001"_s;
        QTest::newRow("second purchase")
            << Kind::Purchase << QStringList{u"CG202603150001"_s} << u"CG202603150002"_s;
        // All stored headers carry the same transdate, yet neither a code of another day nor one
        // of another prefix counts, so numbering goes by the code itself.
        QTest::newRow("other days and kinds do not count")
            << Kind::Purchase << QStringList{u"CG202603140001"_s, u"CT202603150001"_s}
            << u"CG202603150001"_s;
        // After 0001 was deleted elsewhere the count gives 0002, which is in
        // use: the next free number is proposed instead.
        QTest::newRow("count after a deletion skips a number in use")
            << Kind::WholesaleSale << QStringList{u"XS202603150002"_s} << u"XS202603150003"_s;
        // The stored 0002 and 0005 count 2, which gives 0003, and 0003 is free.
        QTest::newRow("count fills a gap")
            << Kind::WholesaleReturn << QStringList{u"XT202603150002"_s, u"XT202603150005"_s}
            << u"XT202603150003"_s;
        // Outgoing changes take the highest counter plus one, 0003 + 1 = 0004, and leave 0002
        // unused.
        QTest::newRow("highest-based leaves a gap")
            << Kind::StockOut << QStringList{u"QT202603150001"_s, u"QT202603150003"_s}
            << u"QT202603150004"_s;
        QTest::newRow("highest-based, first of the day")
            << Kind::Split << QStringList{} << u"CZ202603150001"_s;
        // Assembly numbers share the CZ prefix with splits: 0007 + 1 = 0008.
        QTest::newRow("assembly shares the split's numbers")
            << Kind::Assembly << QStringList{u"CZ202603150007"_s} << u"CZ202603150008"_s;
        QTest::newRow("stocktaking")
            << Kind::Stocktaking << QStringList{u"PD202603150001"_s} << u"PD202603150002"_s;
    }

    void numbering()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        TestShop shop;
        Database &db = shop.db();
        for (const QString &code : stored) {
            // Bare headers are enough here, since numbering goes by the stored codes.
            db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                       "values(:tc,'x','2026-03-15 09:00:00','000')"_s,
                       {code});
        }
        QCOMPARE(DocumentPosting::proposeNumber(db, kind, Now), proposed);
    }

    // Documents saved without a number take one at saving time, one after
    // the other; a document whose lines sum to nothing still counts.
    void numbersTakenAtSaving()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, 5);
        const Document counting = document(Kind::Stocktaking, {});
        // The same Document posted twice gets two numbers, because it carries no number of its
        // own.
        QCOMPARE(DocumentPosting::post(db, counting, Now), u"PD202603150001"_s);
        QCOMPARE(DocumentPosting::post(db, counting, Now), u"PD202603150002"_s);
        // A count without lines writes no transdetail row but still takes a number.
        QCOMPARE(linesOf(db, u"PD202603150001"_s), QStringList());
        // The next day starts again at 0001.
        QCOMPARE(DocumentPosting::post(db, counting, Now.addDays(1)), u"PD202603160001"_s);
    }

    // Another till saves under the number this window proposed: a proposed
    // number moves on to the next free one, a typed one is refused.
    void numberTakenByAnotherTill_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("proposed") << false;
        QTest::newRow("typed") << true;
    }

    void numberTakenByAnotherTill()
    {
        QFETCH(bool, typed);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, std::nullopt);
        // A second Database built from the same settings acts as another till working on the same
        // data.
        Database otherTill(shop.settings());
        otherTill.open(true);

        Document mine = document(Kind::Purchase, {line(u"G1"_s, 2, 10)});
        mine.number = DocumentPosting::proposeNumber(db, mine.kind, Now);
        mine.numberTyped = typed;
        Document theirs = document(Kind::Purchase, {line(u"G1"_s, 7, 10)});
        theirs.number = DocumentPosting::proposeNumber(otherTill, theirs.kind, Now);
        // Both tills propose the same number before either one saves.
        QCOMPARE(theirs.number, mine.number);
        QCOMPARE(DocumentPosting::post(otherTill, theirs, Now), u"CG202603150001"_s);

        if (typed) {
            // A typed number that is already in use is refused with the focus on the number, and
            // only the other till's header exists.
            QCOMPARE(refusalOf(db, mine), u"单据编号已存在，请更换！"_s);
            QCOMPARE(DocumentPosting::refusal(db, mine)->focus, Field::Number);
            const DocumentPosting::Refusal refused = refusedPost(db, mine);
            QCOMPARE(refused.message, u"单据编号已存在，请更换！"_s);
            QCOMPARE(refused.focus, Field::Number);
            QCOMPARE(count(db, u"transinfo"_s), 1);
        } else {
            QCOMPARE(refusalOf(db, mine), QString());
            // An untyped number moves on to the next free one at saving.
            QCOMPARE(DocumentPosting::post(db, mine, Now), u"CG202603150002"_s);
            // The line of 2 at 10 is stored as -20, because a purchase line's money is negative.
            QCOMPARE(linesOf(db, u"CG202603150002"_s), QStringList{u"G1 2 -20"_s});
        }
        // The other till's document stays as it was saved.
        QCOMPARE(linesOf(db, u"CG202603150001"_s), QStringList{u"G1 7 -70"_s});
    }

    // A stored sale of 10 of G1, whose stock is 0 since, edited: the units of
    // the edited document count as back in stock, and the new document
    // replaces it; a refused edit leaves it exactly as it was.
    void editReplacesTheDocument_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("newNumber"); // empty: the edited document's own
        QTest::addColumn<QString>("refusal");
        QTest::newRow("its own number, fewer units") << 8.0 << QString() << QString();
        QTest::newRow("its own number, all the units") << 10.0 << QString() << QString();
        QTest::newRow("a new number") << 10.0 << u"XS202603159999"_s << QString();
        QTest::newRow("beyond the units it gives back")
            << 11.0 << QString() << u"【商品G1】库存不足，停止销售！"_s;
        QTest::newRow("another document's number")
            << 1.0 << u"XS202603150002"_s << u"单据编号已存在，请更换！"_s;
    }

    void editReplacesTheDocument()
    {
        QFETCH(double, quantity);
        QFETCH(QString, newNumber);
        QFETCH(QString, refusal);
        TestShop shop;
        Database &db = shop.db();
        // Each goods item starts with 10 in stock; the sale of all 10 of G1 below brings its stock
        // to 0, and the later sale of G2 takes number 0002.
        addGoods(db, u"G1"_s, 10, 10);
        addGoods(db, u"G2"_s, 10, 10);
        Document sale = document(Kind::WholesaleSale, {line(u"G1"_s, 10, 20)});
        sale.partyId = u"C01"_s;
        const QString edited = DocumentPosting::post(db, sale, Now);
        const QString other =
            DocumentPosting::post(db, document(Kind::WholesaleSale, {line(u"G2"_s, 1, 20)}), Now);
        QCOMPARE(other, u"XS202603150002"_s);
        QCOMPARE(stockOf(db, u"G1"_s), 0.0);

        Document edit = document(Kind::WholesaleSale, {line(u"G1"_s, quantity, 20)});
        edit.partyId = u"C02"_s;
        // replaces names the stored document that the edit takes the place of.
        edit.replaces = edited;
        edit.number = newNumber.isEmpty() ? edited : newNumber;
        // Keeping the document's own number is not typed, so it is not refused as existing; a new
        // number is typed and is checked.
        edit.numberTyped = !newNumber.isEmpty();

        // The 10 units of the edited sale count as back in stock, so 8 and 10 pass while 11 is
        // refused.
        QCOMPARE(refusalOf(db, edit), refusal);
        // Looking did not remove it.
        QCOMPARE(linesOf(db, edited), QStringList{u"G1 -10 200"_s});
        if (refusal.isEmpty()) {
            QCOMPARE(DocumentPosting::post(db, edit, Now), edit.number);
            QCOMPARE(linesOf(db, edit.number),
                     QStringList{u"G1 %1 %2"_s.arg(-quantity).arg(quantity * 20)});
            // Under a new number the old header is gone; under its own number it is replaced.
            QCOMPARE(number(db, u"select count(*) from transinfo where transcode=:tc"_s, {edited}),
                     edit.number == edited ? 1.0 : 0.0);
            // Stock ends at 10 − quantity, for example 2 after an edit down to 8.
            QCOMPARE(stockOf(db, u"G1"_s), 10 - quantity);
            QCOMPARE(count(db, u"transinfo"_s), 2);
        } else {
            // A refused edit makes post throw an AppError and leaves the lines, party C01, money
            // 200 and stock 0 as they were.
            QVERIFY_THROWS_EXCEPTION(AppError, DocumentPosting::post(db, edit, Now));
            QCOMPARE(linesOf(db, edited), QStringList{u"G1 -10 200"_s});
            const auto h =
                db.query(u"select csid,transmoney from transinfo where transcode=:tc"_s, {edited});
            QVERIFY(!h.isEmpty());
            QCOMPARE(h.text(u"csid"_s), u"C01"_s);
            QCOMPARE(h.number(u"transmoney"_s), 200.0);
            QCOMPARE(stockOf(db, u"G1"_s), 0.0);
        }
        // The other sale is untouched either way.
        QCOMPARE(linesOf(db, other), QStringList{u"G2 -1 20"_s});
    }

    // A stored wholesale document as the edit mode shows it again, a line of
    // goods deleted since included; other kinds of document are not read.
    void storedDocumentReadsBack()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, 10);
        addGoods(db, u"G2"_s, 10, 10);
        // A client row, so that the party's name can be read back.
        db.execute(u"insert into clientinfo(clientid,clientname,rebate,buyprice) "
                   "values('C01','张三',0.9,2)"_s);
        Document::Line first = line(u"G1"_s, 3, 9, 10, 0.9);
        first.costPrice = 6;
        Document sale = document(Kind::WholesaleReturn, {first, line(u"G2"_s, 1, 20)});
        sale.partyId = u"C01"_s;
        sale.remark = u"退回"_s;
        sale.paid = 10;
        const QString code = DocumentPosting::post(db, sale, Now);
        // After posting, G2 is deleted and G1's unit is changed: reading back must keep G2's line
        // and show G1's current unit.
        db.execute(u"delete from goodsinfo where goodsid='G2'"_s);
        db.execute(u"update goodsinfo set unit='箱' where goodsid='G1'"_s);

        const std::optional<Document> doc = DocumentPosting::stored(db, code);
        QVERIFY(doc);
        QCOMPARE(doc->kind, Kind::WholesaleReturn);
        QCOMPARE(doc->number, code);
        QCOMPARE(doc->partyId, u"C01"_s);
        QCOMPARE(doc->partyName, u"张三"_s);
        QCOMPARE(doc->date, Now);
        QCOMPARE(doc->remark, u"退回"_s);
        QCOMPARE(doc->paid, 10.0);
        QCOMPARE(doc->lines.size(), 2);
        const Document::Line &l = doc->lines.first();
        QCOMPARE(l.goodsName, u"商品G1"_s);
        QCOMPARE(l.unit, u"箱"_s);
        // Reference 10, cost 6, rebate 0.9, unit price 9, 3 units and amount 27 come back as
        // posted.
        QCOMPARE((QList<double>{l.referencePrice, l.costPrice, l.rebate, l.unitPrice, l.quantity,
                                l.amount}),
                 (QList<double>{10, 6, 0.9, 9, 3, 27}));
        QCOMPARE(doc->lines.at(1).goodsId, u"G2"_s);
        QCOMPARE(doc->lines.at(1).amount, 20.0);

        // An unknown code gives no document.
        QVERIFY(!DocumentPosting::stored(db, u"XS000"_s));
        const QString count = DocumentPosting::post(db, document(Kind::Stocktaking, {}), Now);
        // A stocktaking document is not read back.
        QVERIFY(!DocumentPosting::stored(db, count));
    }

    // What was paid is the header's factmoney, never beyond the total; the
    // rest stays open as transmoney − factmoney.
    void paidAndOpen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("factmoney");
        QTest::addColumn<double>("open");
        // 4 at 20 is 80; paying 100 stores 80 and leaves nothing open.
        QTest::newRow("sale, 100 paid on 80") << Kind::WholesaleSale << 100.0 << 80.0 << 0.0;
        QTest::newRow("sale on credit, 30 of 80") << Kind::WholesaleSale << 30.0 << 30.0 << 50.0;
        QTest::newRow("purchase, 100 paid on 80") << Kind::Purchase << 100.0 << -80.0 << 0.0;
        // Purchases store paid and open money as negative numbers, while openAmount on the
        // document gives the size, here 50.
        QTest::newRow("purchase on credit, 30 of 80") << Kind::Purchase << 30.0 << -30.0 << -50.0;
    }

    void paidAndOpen()
    {
        QFETCH(Kind, kind);
        QFETCH(double, paid);
        QFETCH(double, factmoney);
        QFETCH(double, open);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, 10);
        Document doc = document(kind, {line(u"G1"_s, 4, 20)});
        doc.paid = paid;
        QCOMPARE(doc.openAmount(), std::abs(open));
        const QString code = DocumentPosting::post(db, doc, Now);
        QCOMPARE(number(db, u"select factmoney from transinfo where transcode=:tc"_s, {code}),
                 factmoney);
        QCOMPARE(number(db,
                        u"select transmoney-factmoney-yhmoney from transinfo "
                        "where transcode=:tc"_s,
                        {code}),
                 open);
    }

    // Lines whose amounts come out in binary fractions (0.335 kg at 12.99 is
    // 4.35165, 3 at 1.15 is 3.4499999999999997) are stored to the fen, the
    // header is their sum exactly, and what was paid and granted adds up
    // with the open amount to the header. Kinds that settle nothing keep
    // paid and discount at 0, so their open amount is the whole amount.
    void storedToTheFen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QList<double>>("lines"); // nmoney in order, the head goods last
        QTest::addColumn<double>("transmoney");
        QTest::addColumn<double>("factmoney");
        QTest::addColumn<double>("yhmoney");
        QTest::addColumn<int>("linesToHeader"); // Σ lines other than the head = this × header
        // Paid 7.15 with 0.3 granted on 7.80: 0.35 stays open.
        QTest::newRow("purchase") << Kind::Purchase << QList<double>{-4.35, -3.45} << -7.8 << -7.15
                                  << -0.3 << 1;
        // 4.35165 rounds to 4.35 and 3.4499999999999997 to 3.45, so the lines sum to exactly 7.80.
        // The return and the sale carry the purchase's figures with the signs turned.
        QTest::newRow("purchase return")
            << Kind::PurchaseReturn << QList<double>{4.35, 3.45} << 7.8 << 7.15 << 0.3 << 1;
        QTest::newRow("sale") << Kind::WholesaleSale << QList<double>{4.35, 3.45} << 7.8 << 7.15
                              << 0.3 << 1;
        QTest::newRow("sale return")
            << Kind::WholesaleReturn << QList<double>{-4.35, -3.45} << -7.8 << -7.15 << -0.3 << 1;
        // Stock changes sign the header against their lines, so the lines sum to −1 times it, and
        // they settle nothing.
        QTest::newRow("incoming change")
            << Kind::StockIn << QList<double>{-4.35, -3.45} << 7.8 << 0.0 << 0.0 << -1;
        QTest::newRow("outgoing change")
            << Kind::StockOut << QList<double>{4.35, 3.45} << -7.8 << 0.0 << 0.0 << -1;
        // The head goods row comes last (+7.8 for a split) and is left out of the sum checked
        // against the header.
        QTest::newRow("split") << Kind::Split << QList<double>{-4.35, -3.45, 7.8} << -7.8 << 0.0
                               << 0.0 << 1;
        QTest::newRow("assembly") << Kind::Assembly << QList<double>{4.35, 3.45, -7.8} << 7.8 << 0.0
                                  << 0.0 << 1;
    }

    void storedToTheFen()
    {
        QFETCH(Kind, kind);
        QFETCH(QList<double>, lines);
        QFETCH(double, transmoney);
        QFETCH(double, factmoney);
        QFETCH(double, yhmoney);
        QFETCH(int, linesToHeader);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, 10);
        addGoods(db, u"G2"_s, 10, 10);
        addGoods(db, u"G3"_s, 10, 10);
        // Two lines whose plain products are not whole fen.
        Document doc = document(kind, {line(u"G1"_s, 0.335, 12.99), line(u"G2"_s, 3, 1.15)});
        if (kind == Kind::Split || kind == Kind::Assembly)
            doc.head = line(u"G3"_s, 1, 7.8);
        doc.paid = 7.15;
        doc.discount = 0.3;
        // The document's own total must already come to 7.8 before posting.
        QCOMPARE(exactly(doc.total()), exactly(7.8));
        const QString code = DocumentPosting::post(db, doc, Now);

        const auto h = db.query(u"select transmoney,factmoney,yhmoney,"
                                "transmoney-factmoney-yhmoney as qm from transinfo "
                                "where transcode=:tc"_s,
                                {code});
        QVERIFY(!h.isEmpty());
        QCOMPARE(exactly(h.number(u"transmoney"_s)), exactly(transmoney));
        QCOMPARE(exactly(h.number(u"factmoney"_s)), exactly(factmoney));
        QCOMPARE(exactly(h.number(u"yhmoney"_s)), exactly(yhmoney));
        QVERIFY(!h.value(u"qm"_s).isNull());
        // Paid, granted and open add up to the header, fen for fen.
        QCOMPARE(fen(h.number(u"transmoney"_s)) - fen(h.number(u"factmoney"_s)) -
                     fen(h.number(u"yhmoney"_s)),
                 fen(transmoney - factmoney - yhmoney));

        QList<double> stored;
        qint64 lineFen = 0;
        for (const auto &row : db.query(u"select nmoney from transdetail where transcode=:tc "
                                        "order by id"_s,
                                        {code})) {
            const double amount = row.number(u"nmoney"_s);
            QVERIFY2(toTheFen(amount), qPrintable(exactly(amount)));
            stored << amount;
            // Only the first doc.lines.size() rows are summed, which leaves out a head goods row
            // that follows them.
            if (stored.size() <= doc.lines.size())
                lineFen += fen(amount);
        }
        QCOMPARE(stored, lines);
        QCOMPARE(lineFen, linesToHeader * fen(h.number(u"transmoney"_s)));
        // Any payment row written for the document must be whole fen too.
        for (const auto &row : db.query(u"select paymoney from trans_money_list "
                                        "where transcode=:tc"_s,
                                        {code}))
            QVERIFY2(toTheFen(row.number(u"paymoney"_s)),
                     qPrintable(exactly(row.number(u"paymoney"_s))));
    }

    // A statement that fails takes the whole document back: no header, no
    // lines, the prices as they were, and an edited document still there.
    void failedStatementWritesNothing_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::newRow("purchase") << false;
        QTest::newRow("edited sale") << true;
    }

    void failedStatementWritesNothing()
    {
        QFETCH(bool, edit);
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"G1"_s, 10, 5);
        QString edited;
        Document doc = document(Kind::Purchase, {line(u"G1"_s, 5, 12), line(u"G1"_s, 1, 14)});
        if (edit) {
            // For the edit, a sale of 2 is stored first and then replaced by a sale of 3 under its
            // own number.
            edited = DocumentPosting::post(
                db, document(Kind::WholesaleSale, {line(u"G1"_s, 2, 20)}), Now);
            doc = document(Kind::WholesaleSale, {line(u"G1"_s, 3, 20)});
            doc.replaces = edited;
            doc.number = edited;
        }
        // The payment rows are written last.
        doc.payments = {{u"PM001"_s, 10}};
        // Dropping the payment table makes the last statement fail after everything else was
        // written.
        db.execute(u"drop table trans_money_list"_s);
        const int documentsBefore = count(db, u"transinfo"_s);
        const double stockBefore = stockOf(db, u"G1"_s);

        // The database error comes out of post as a DbError, not as a refusal.
        QVERIFY_THROWS_EXCEPTION(DbError, DocumentPosting::post(db, doc, Now));
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, u"transinfo"_s), documentsBefore);
        QCOMPARE(stockOf(db, u"G1"_s), stockBefore);
        // The purchase lines of 12 and 14 would have changed both prices, so both must still be
        // 10.
        QCOMPARE(number(db, u"select costprice from goodsinfo where goodsid='G1'"_s), 10.0);
        QCOMPARE(number(db, u"select inprice from goodsinfo where goodsid='G1'"_s), 10.0);
        // The edited sale keeps its two units.
        if (edit)
            QCOMPARE(linesOf(db, edited), QStringList{u"G1 -2 40"_s});
    }
};

QTEST_GUILESS_MAIN(TestDocumentPosting)
#include "tst_documentposting.moc"

/*
 * Saves back-office documents of every kind and reads purchase and wholesale ones back for
 * editing. Checks run in two stages: plainRefusal needs no database, and storedRefusal runs after
 * removeReplaced, so a replaced document's number and stock are free during the check. refusal()
 * runs both stages inside a transaction that is never committed. post() runs plainRefusal first,
 * then hands DocumentWriter a check step and a write step. The write step writes the header, the
 * lines, any head goods and the payments, signed by the kind's DocumentSigns row.
 */
#include "core/documents/DocumentPosting.h"

#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/DocumentNumber.h"
#include "core/documents/DocumentSigns.h"
#include "core/documents/DocumentWriter.h"
#include "core/text/Formats.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using Kind = Document::Kind;
using Field = DocumentPosting::Field;
using Refusal = DocumentPosting::Refusal;

// A sign of 0 gives 0 whatever the value: stocktaking's headerMoney is 0, so its header money,
// paid, discount and payments are all written as 0.
double signedBy(int sign, double value)
{
    return sign == 0 ? 0.0 : sign * value;
}

// What does not need the database to be refused.
std::optional<Refusal> plainRefusal(const Document &doc)
{
    // Only stocktaking may be saved without lines.
    if (doc.lines.isEmpty() && doc.kind != Kind::Stocktaking)
        return Refusal{DocumentPosting::noLinesMessage(), Field::Lines};
    // Only a typed number is refused when blank; an untyped empty number is made at saving time.
    if (doc.numberTyped && doc.number.trimmed().isEmpty())
        return Refusal{DocumentPosting::emptyNumberMessage(), Field::Number};
    if ((doc.kind == Kind::StockIn || doc.kind == Kind::StockOut) &&
        doc.typeName.trimmed().isEmpty())
        return Refusal{DocumentPosting::noStockTypeMessage(), Field::StockType};
    // Only the presence of the head's id is checked here; storedRefusal checks that it is a goods
    // item.
    if (doc.kind == Kind::Assembly && (!doc.head || doc.head->goodsId.trimmed().isEmpty()))
        return Refusal{DocumentPosting::noHeadGoodsMessage(), Field::HeadGoods};
    return std::nullopt;
}

// Removes the document being replaced, inside the caller's transaction.
void removeReplaced(Database &db, const Document &doc)
{
    const QString old = doc.replaces.trimmed();
    if (old.isEmpty())
        return;
    // Header and detail rows both go, within whatever transaction the caller holds.
    db.execute(u"delete from transinfo where transcode=:tc"_s, {old});
    db.execute(u"delete from transdetail where transcode=:tc"_s, {old});
}

// Each line on its own against the whole stock: the first that leaves more
// than there is, as its refusal.
std::optional<Refusal> stockShortage(Database &db, const Document &doc, const DocumentSigns &signs)
{
    const auto shortage = [&](const Document::Line &line) -> std::optional<Refusal> {
        // The positive quantity as entered is tested against the whole stock, not summed with
        // other lines of the same goods.
        if (DataRoutines::stockSuffices(db, line.goodsId.trimmed(), line.quantity))
            return std::nullopt;
        return Refusal{u"【"_s + line.goodsName + u"】库存不足，"_s + signs.shortageEnding,
                       Field::None};
    };
    switch (signs.stockCheck) {
    case DocumentSigns::StockCheck::None:
        return std::nullopt;
    case DocumentSigns::StockCheck::Head:
        // A split without head goods has nothing in stock to split.
        return shortage(doc.head.value_or(Document::Line{}));
    case DocumentSigns::StockCheck::Lines:
        // Only wholesale sales may skip the check; purchase returns, stock outs and assemblies are
        // still checked.
        if (doc.kind == Kind::WholesaleSale && doc.allowNegativeStock)
            return std::nullopt;
        for (const Document::Line &line : doc.lines) {
            if (const auto refusal = shortage(line))
                return refusal;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// The refusals that read the database, inside the caller's transaction and
// after the replaced document is gone.
std::optional<Refusal> storedRefusal(Database &db, const Document &doc, const DocumentSigns &signs)
{
    // This runs after removeReplaced, so a replacement keeping its replaced document's number is
    // not refused.
    if (doc.numberTyped && DataRoutines::documentExists(db, doc.number.trimmed()))
        return Refusal{DocumentPosting::numberTakenMessage(), Field::Number};
    if (auto refusal = stockShortage(db, doc, signs))
        return refusal;
    // An assembly brings its head goods into stock: they must be a goods item.
    if (doc.kind == Kind::Assembly &&
        !db.exists(u"select goodsid from goodsinfo where goodsid=:gid"_s,
                   {doc.head->goodsId.trimmed()}))
        return Refusal{DocumentPosting::noHeadGoodsMessage(), Field::HeadGoods};
    return std::nullopt;
}

// goodscost and goodsprice of a line: purchases keep the reference price as
// cost, wholesale the goods' cost and the level's price, the stock documents
// the unit price.
std::pair<double, double> linePrices(Kind kind, const Document::Line &line)
{
    // Purchase lines store the reference price as cost. Wholesale lines store the goods' cost as
    // cost and the reference price as list price. Every other kind stores the unit price as cost.
    switch (kind) {
    case Kind::Purchase:
    case Kind::PurchaseReturn:
        return {line.referencePrice, 0};
    case Kind::WholesaleSale:
    case Kind::WholesaleReturn:
        return {line.costPrice, line.referencePrice};
    default:
        return {line.unitPrice, 0};
    }
}

DocumentWriter::Line lineOf(const Document::Line &line, double cost, double listPrice,
                            double rebate, double quantity, double money)
{
    return {line.goodsId.trimmed(), cost, listPrice, rebate, line.unitPrice, quantity, money};
}

void write(Database &db, const Document &doc, const DocumentSigns &signs, DocumentWriter &writer)
{
    const double total = doc.total();
    const int m = signs.headerMoney;
    // Paid is capped at what is due: total 100, discount 10 and paid 120 write a paid of 90.
    const double paid = std::min(doc.paid, total - doc.discount);
    DocumentWriter::Header header;
    // Stock in and stock out have no fixed type, so the header carries the user's stock change
    // type name.
    header.type = signs.transType.isEmpty() ? doc.typeName.trimmed() : signs.transType;
    header.date = doc.date;
    header.partyId = Formats::nonNull(doc.partyId.trimmed());
    header.operatorId = doc.operatorId;
    header.money = signedBy(m, total);
    // Kinds that do not settle leave the header's paid and discount at the writer's defaults.
    if (signs.settles) {
        header.workerId = QString();
        header.paid = signedBy(m, paid);
        header.discount = signedBy(m, doc.discount);
    }
    header.remark = doc.remark;
    header.inOutFlag = signs.inOutFlag;
    writer.header(header);

    const int q = signs.quantity;
    for (const Document::Line &line : doc.lines) {
        const QString goodsId = line.goodsId.trimmed();
        // The weighted cost counts the stock before this line comes in, at
        // the amount the line is stored with. Prices keep the four places of
        // their money columns, on SQLite as on PostgreSQL.
        const double amount = Formats::amount(line.amount);
        // The line is signed before costing: a purchase return (quantity sign −1) of 5 units for
        // 60 passes −60 and −5, taking value and units out of the weighted cost.
        if (signs.costing == DocumentSigns::Costing::Purchase) {
            const double cost =
                DataRoutines::weightedCostPrice(db, goodsId, q * amount, q * line.quantity);
            db.execute(u"update goodsinfo set inprice=:up,priorprice=:up,costprice=:cp "
                       "where goodsid=:gid"_s,
                       {Formats::price(line.unitPrice), Formats::price(cost), goodsId});
        } else if (signs.costing == DocumentSigns::Costing::SplitResult) {
            const double cost = DataRoutines::weightedCostPrice(db, goodsId, amount, line.quantity);
            db.execute(u"update goodsinfo set priorprice=:pp,costprice=:cp where goodsid=:gid"_s,
                       {Formats::price(line.unitPrice), Formats::price(cost), goodsId});
        }

        const auto [cost, listPrice] = linePrices(doc.kind, line);
        // Count lines keep their signed difference as quantity. The money is the negated absolute
        // amount: a gain of 2 at cost 3 (amount 6) and a loss of 2 (amount −6) both write −6.
        if (doc.kind == Kind::Stocktaking) {
            // A gain and a loss of the same size are worth the same: the
            // money of a count line is never positive at a positive cost.
            writer.line(lineOf(line, cost, listPrice, 1, line.quantity,
                               line.quantity > 0 ? -line.amount : line.amount));
        } else {
            // For example, a purchase of 5 for 60 writes num 5 and nmoney −60, and a wholesale
            // sale of the same writes num −5 and nmoney 60.
            writer.line(lineOf(line, cost, listPrice, line.rebate, q * line.quantity,
                               signs.lineMoney * line.amount));
        }
    }

    // With a quantity sign of 1, a split's head leaves stock. With −1, an assembly's head enters
    // it. No costing update is made for the head.
    if ((doc.kind == Kind::Split || doc.kind == Kind::Assembly) && doc.head) {
        const Document::Line &head = *doc.head;
        // The head goes the other way from the lines.
        writer.line(lineOf(head, head.referencePrice, 0, head.rebate, -q * head.quantity,
                           -signs.lineMoney * head.amount));
    }

    // Payments take the header's money sign, so stocktaking writes them as 0.
    for (const Document::Payment &payment : doc.payments)
        writer.payment({payment.modeId, signedBy(m, payment.amount)});
}
} // namespace

QString DocumentPosting::proposeNumber(Database &db, Document::Kind kind, const QDateTime &now)
{
    // The numbering series comes from the kind's DocumentSigns row; split and assembly share one,
    // as do stock in and stock out.
    return DocumentNumber::next(db, DocumentSigns::of(kind).numbering, now);
}

std::optional<DocumentPosting::Refusal> DocumentPosting::refusal(Database &db, const Document &doc)
{
    if (auto refusal = plainRefusal(doc))
        return refusal;
    // Rolled back when it goes out of scope: the replaced document only
    // seems gone while its units are counted back.
    DbTransaction look(db);
    // The deletion happens inside the look transaction, so it is undone when look goes out of
    // scope.
    removeReplaced(db, doc);
    return storedRefusal(db, doc, DocumentSigns::of(doc.kind));
}

QString DocumentPosting::post(Database &db, const Document &doc, const QDateTime &now)
{
    // Plain refusals are raised before any transaction is opened.
    if (auto refusal = plainRefusal(doc))
        throw Refused(std::move(*refusal));
    const DocumentSigns signs = DocumentSigns::of(doc.kind);

    DocumentWriter::Steps steps;
    // Removal comes first, so the check sees the replaced document's units back in stock and its
    // number free; a Refused thrown here leaves the replaced document in place.
    steps.check = [&] {
        removeReplaced(db, doc);
        if (auto refusal = storedRefusal(db, doc, signs))
            throw Refused(std::move(*refusal));
    };
    steps.write = [&](DocumentWriter &writer) { write(db, doc, signs, writer); };
    return DocumentWriter::save(
        db, {signs.numbering, doc.number, doc.numberTyped, doc.replaces, now}, steps);
}

std::optional<Document> DocumentPosting::stored(Database &db, const QString &number)
{
    // Both client and supplier names are joined, because csid holds either depending on the kind.
    const auto h = db.query(u"select T1.*,T3.clientname,T4.Supplier as suppliername "
                            "from transinfo T1 left join clientinfo T3 on T1.csid=T3.clientid "
                            "left join Supplierinfo T4 on T1.csid=T4.Supplierid "
                            "where T1.transcode=:tc"_s,
                            {number.trimmed()});
    if (h.isEmpty())
        return std::nullopt;
    const QString type = h.text(u"transtype"_s);
    std::optional<Kind> kind;
    // The kind is found by matching transtype against the four purchase and wholesale type names;
    // any other type gives nothing.
    for (Kind k :
         {Kind::Purchase, Kind::PurchaseReturn, Kind::WholesaleSale, Kind::WholesaleReturn}) {
        if (DocumentSigns::of(k).transType == type)
            kind = k;
    }
    if (!kind)
        return std::nullopt;

    Document doc;
    doc.kind = *kind;
    doc.number = h.text(u"transcode"_s);
    doc.date = Formats::parseDateTime(h.text(u"transdate"_s));
    doc.partyId = Formats::nonNull(h.text(u"csid"_s));
    const bool sale = doc.kind == Kind::WholesaleSale || doc.kind == Kind::WholesaleReturn;
    doc.partyName = Formats::nonNull(h.text(sale ? u"clientname"_s : u"suppliername"_s));
    doc.operatorId = h.text(u"operid"_s);
    doc.remark = Formats::nonNull(h.text(u"remark"_s));
    const double transmoney = h.number(u"transmoney"_s);
    // Dividing by the sign of transmoney undoes the header sign: a purchase stored with transmoney
    // −100 and factmoney −60 reads back paid 60. A zero transmoney gives paid 0.
    doc.paid = transmoney == 0 ? 0 : h.number(u"factmoney"_s) / (transmoney < 0 ? -1 : 1);
    doc.discount = std::abs(h.number(u"yhmoney"_s));

    // The left join keeps lines whose goods are gone, and ordering by id keeps the order they were
    // entered in.
    for (const auto &row : db.query(u"select T1.*,T2.goodsname,T2.unit from transdetail T1 "
                                    "left join goodsinfo T2 on T1.goodsid=T2.goodsid "
                                    "where T1.transcode=:tc order by T1.id"_s,
                                    {doc.number})) {
        Document::Line l;
        l.goodsId = row.text(u"goodsid"_s);
        l.goodsName = Formats::nonNull(row.text(u"goodsname"_s));
        l.unit = Formats::nonNull(row.text(u"unit"_s));
        // Sales read goodsprice and goodscost back into the two price fields linePrices wrote them
        // from; purchases read goodscost as the reference price.
        if (sale) {
            l.referencePrice = row.number(u"goodsprice"_s);
            l.costPrice = row.number(u"goodscost"_s);
        } else {
            l.referencePrice = row.number(u"goodscost"_s);
        }
        l.rebate = row.number(u"rebate"_s);
        l.unitPrice = row.number(u"reprice"_s);
        // Absolute values undo the kind's signs, so the grid shows positive quantities and
        // amounts.
        l.quantity = std::abs(row.number(u"num"_s));
        l.amount = std::abs(row.number(u"nmoney"_s));
        doc.lines.append(l);
    }
    return doc;
}

QString DocumentPosting::numberTakenMessage()
{
    return u"单据编号已存在，请更换！"_s;
}

QString DocumentPosting::noLinesMessage()
{
    return u"没有要保存的业务数据！"_s;
}

QString DocumentPosting::emptyNumberMessage()
{
    return u"单据编号不能为空！"_s;
}

QString DocumentPosting::noStockTypeMessage()
{
    return u"请先设置库存变动类型！"_s;
}

QString DocumentPosting::noHeadGoodsMessage()
{
    return u"请选择商品！"_s;
}

} // namespace smpos

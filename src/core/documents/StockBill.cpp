/*
 * Keeps the figures of a stock bill's entry panel in step and moves lines between the panel, a
 * LineTable and Document lines. The Prices functions are pure: each takes the figures after one
 * edit and returns them with the dependent ones worked out again. findGoods and goodsByNumber look
 * goods up, add() writes table rows under the names of fields(), and documentLines/documentLine
 * copy the same figures out for posting.
 */
#include "core/documents/StockBill.h"

#include "core/data/Database.h"
#include "core/grid/LineTable.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using Prices = StockBill::Prices;
using Changed = StockBill::Changed;

// The unit price and amount of a reference price at a discount.
Prices fromReference(Prices p)
{
    // The discount is capped only in this product and is left as stored: rebate 1.2, reference 10
    // and quantity 3 give unit price 10 and amount 30, with rebate still 1.2.
    p.unitPrice = p.referencePrice * std::min(p.rebate, 1.0);
    p.amount = p.unitPrice * p.quantity;
    return p;
}
} // namespace

QStringList StockBill::fields()
{
    return {u"goodsid"_s, u"goodsname"_s, u"unit"_s,      u"ckprice"_s,
            u"rebate"_s,  u"saleprice"_s, u"salecount"_s, u"totalmoney"_s};
}

StockBill::Prices StockBill::followChange(Prices p, Changed changed)
{
    switch (changed) {
    case Changed::Quantity:
    case Changed::Rebate:
    case Changed::ReferencePrice:
        return fromReference(p);
    case Changed::UnitPrice:
        // A zero reference price would divide by zero, so the figures come back unchanged, the
        // amount included; completeReference is the path that fills the reference in.
        if (p.referencePrice == 0)
            return p;
        // With reference 10, unit price 8 and quantity 3, the rebate becomes 0.8 and the amount
        // 24; a unit price of 12 gives rebate 1, not 1.2.
        p.rebate = std::min(p.unitPrice / p.referencePrice, 1.0);
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::Amount:
        if (p.referencePrice == 0 || p.quantity == 0)
            return p;
        // Amount 24 over quantity 3 gives unit price 8 and, against reference 10, rebate 0.8.
        p.unitPrice = p.amount / p.quantity;
        p.rebate = std::min(p.unitPrice / p.referencePrice, 1.0);
        return p;
    }
    return p;
}

StockBill::Prices StockBill::completeReference(Prices p, Changed entered)
{
    if (p.referencePrice != 0)
        return p;
    // Only an entered amount or unit price can fill the reference; a quantity, discount or
    // reference entry returns unchanged.
    if (entered == Changed::Amount) {
        if (p.quantity == 0)
            return p;
        p.unitPrice = p.amount / p.quantity;
    } else if (entered != Changed::UnitPrice) {
        return p;
    }
    // No reference price can be worked back through a discount of 0.
    if (p.rebate == 0)
        return p;
    // Amount 24, quantity 3 and rebate 0.8 give unit price 8 and reference 10; fromReference then
    // works the unit price and amount out again from that reference.
    p.referencePrice = p.unitPrice / p.rebate;
    return fromReference(p);
}

StockBill::Prices StockBill::followSplitChange(Prices p, Changed changed)
{
    const auto rebateOf = [](const Prices &q) {
        // Without a reference price the discount is 1, so no split line ever divides by zero.
        return q.referencePrice == 0 ? 1.0 : std::min(q.unitPrice / q.referencePrice, 1.0);
    };
    switch (changed) {
    case Changed::Quantity:
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::UnitPrice:
        p.rebate = rebateOf(p);
        p.amount = p.unitPrice * p.quantity;
        return p;
    case Changed::Amount:
        // A zero quantity becomes 1, so the amount becomes the unit price: amount 15 at quantity 0
        // gives quantity 1 and unit price 15.
        if (p.quantity == 0)
            p.quantity = 1;
        p.unitPrice = p.amount / p.quantity;
        p.rebate = rebateOf(p);
        return p;
    case Changed::Rebate:
    case Changed::ReferencePrice:
        return fromReference(p);
    }
    return p;
}

std::optional<StockBill::Goods> StockBill::goodsByNumber(Database &db, const QString &code)
{
    const auto goods = findGoods(db, code);
    // findGoods prefers a number match, so a code that matches only some item's barcode comes back
    // here as nothing.
    if (!goods || goods->id.compare(code.trimmed(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return goods;
}

std::optional<StockBill::Goods> StockBill::findGoods(Database &db, const QString &code)
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    const auto rs = db.query(u"select goodsid,goodsname,unit,inprice from goodsinfo "
                             "where goodsid=:gid or barcode=:bc order by goodsid"_s,
                             {key, key});
    if (!rs)
        return std::nullopt;
    // A barcode that is also another item's number must not hide that item.
    for (; !rs->eof(); rs->next()) {
        // The scan stops on the first row whose number equals the key, case aside.
        if (rs->text(u"goodsid"_s).compare(key, Qt::CaseInsensitive) == 0)
            break;
    }
    // No number matched, so the cursor is at the end and goes back to the first barcode match, the
    // lowest goodsid by the query's order.
    if (rs->eof())
        rs->first();
    return Goods{rs->text(u"goodsid"_s), rs->text(u"goodsname"_s), rs->text(u"unit"_s),
                 rs->number(u"inprice"_s)};
}

int StockBill::add(LineTable &lines, const Entry &entry, bool merge)
{
    const QString goodsId = entry.goodsId.trimmed();
    if (merge) {
        // Only the first line of the same trimmed id is merged, and that comparison is
        // case-sensitive; the entry's prices are ignored, so a line of 2 at 5.0 plus an entry of 3
        // becomes 5 and 25.
        for (int row = 0; row < lines.count(); ++row) {
            if (lines.text(row, u"goodsid"_s) != goodsId)
                continue;
            const double quantity = lines.number(row, u"salecount"_s) + entry.quantity;
            lines.setValues(row, {{u"salecount"_s, quantity},
                                  {u"totalmoney"_s, quantity * lines.number(row, u"saleprice"_s)}});
            return row;
        }
    }
    return lines.append({{u"goodsid"_s, goodsId},
                         {u"goodsname"_s, entry.goodsName.trimmed()},
                         {u"unit"_s, entry.unit.trimmed()},
                         {u"ckprice"_s, entry.referencePrice},
                         {u"rebate"_s, entry.rebate},
                         {u"saleprice"_s, entry.unitPrice},
                         {u"salecount"_s, entry.quantity},
                         {u"totalmoney"_s, entry.amount}});
}

QList<Document::Line> StockBill::documentLines(const LineTable &lines)
{
    QList<Document::Line> result;
    // The figures are copied as the table holds them, unsigned.
    for (int row = 0; row < lines.count(); ++row) {
        Document::Line line;
        line.goodsId = lines.text(row, u"goodsid"_s);
        line.goodsName = lines.text(row, u"goodsname"_s);
        line.referencePrice = lines.number(row, u"ckprice"_s);
        line.rebate = lines.number(row, u"rebate"_s);
        line.unitPrice = lines.number(row, u"saleprice"_s);
        line.quantity = lines.number(row, u"salecount"_s);
        line.amount = lines.number(row, u"totalmoney"_s);
        result << line;
    }
    return result;
}

Document::Line StockBill::documentLine(const Entry &entry)
{
    Document::Line line;
    // Only the id is trimmed here; the name is copied as entered.
    line.goodsId = entry.goodsId.trimmed();
    line.goodsName = entry.goodsName;
    line.referencePrice = entry.referencePrice;
    line.rebate = entry.rebate;
    line.unitPrice = entry.unitPrice;
    line.quantity = entry.quantity;
    line.amount = entry.amount;
    return line;
}

} // namespace smpos

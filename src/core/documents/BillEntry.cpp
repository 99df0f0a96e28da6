#include "core/documents/BillEntry.h"

#include "core/data/Database.h"
#include "core/grid/LineTable.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString Columns = u"select goodsid,goodsname,unit,spec,barcode,inprice,costprice,"
                        "saleprice1,saleprice2,saleprice3,saleprice4 from goodsinfo "_s;

QList<BillEntry::Goods> goodsOf(RecordSetPtr rs)
{
    QList<BillEntry::Goods> found;
    for (; rs && !rs->eof(); rs->next()) {
        BillEntry::Goods g;
        g.id = rs->text(u"goodsid"_s);
        g.name = Formats::nonNull(rs->text(u"goodsname"_s));
        g.unit = Formats::nonNull(rs->text(u"unit"_s));
        g.spec = Formats::nonNull(rs->text(u"spec"_s));
        g.barcode = Formats::nonNull(rs->text(u"barcode"_s));
        g.inPrice = rs->number(u"inprice"_s);
        g.costPrice = rs->number(u"costprice"_s);
        for (int i = 0; i < 4; ++i)
            g.salePrices[i] = rs->number(u"saleprice%1"_s.arg(i + 1));
        found.append(g);
    }
    return found;
}
} // namespace

QList<BillEntry::Goods> BillEntry::find(Database &db, const QString &text, Match match)
{
    const QString key = text.trimmed();
    if (match == Match::Chosen)
        return goodsOf(db.query(Columns + u"where goodsid=:gid and isstop=false"_s, {key}));
    const QString pattern = u"%"_s + key + u"%"_s;
    return goodsOf(db.query(Columns + u"where (goodsid like :gid or barcode like :bc or "
                                      "goodsname like :gn) and isstop=false limit 2"_s,
                            {pattern, pattern, pattern}));
}

BillEntry::Prices BillEntry::followChange(Prices prices, Changed changed)
{
    if (prices.referencePrice != 0)
        return StockBill::followChange(prices, changed);
    switch (changed) {
    case Changed::UnitPrice:
        prices.amount = prices.unitPrice * prices.quantity;
        return prices;
    case Changed::Amount:
        if (prices.quantity != 0)
            prices.unitPrice = prices.amount / prices.quantity;
        return prices;
    default:
        return StockBill::followChange(prices, changed);
    }
}

int BillEntry::add(LineTable &lines, const QVariantMap &line, bool merge)
{
    // The merge is the stock bills' own, so every bill window merges alike;
    // what only these bills keep (spec, barcode, cost) goes onto a new line.
    StockBill::Entry entry;
    entry.goodsId = line.value(u"goodsid"_s).toString();
    entry.goodsName = line.value(u"goodsname"_s).toString();
    entry.unit = line.value(u"unit"_s).toString();
    entry.referencePrice = line.value(u"ckprice"_s).toDouble();
    entry.rebate = line.value(u"rebate"_s, 1.0).toDouble();
    entry.unitPrice = line.value(u"saleprice"_s).toDouble();
    entry.quantity = line.value(u"salecount"_s).toDouble();
    entry.amount = line.value(u"totalmoney"_s).toDouble();

    const int before = lines.count();
    const int row = StockBill::add(lines, entry, merge);
    if (lines.count() == before)
        return row;

    const QStringList shared = StockBill::fields();
    QVariantMap extra;
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (shared.contains(it.key(), Qt::CaseInsensitive))
            continue;
        extra.insert(it.key(),
                     it->typeId() == QMetaType::QString ? QVariant(it->toString().trimmed()) : *it);
    }
    if (!extra.isEmpty())
        lines.setValues(row, extra);
    return row;
}

QList<Document::Line> BillEntry::documentLines(const LineTable &lines)
{
    const bool hasCost = lines.fieldIndex(u"costprice"_s) >= 0;
    QList<Document::Line> result;
    for (int row = 0; row < lines.count(); ++row) {
        Document::Line l;
        l.goodsId = lines.text(row, u"goodsid"_s);
        l.goodsName = lines.text(row, u"goodsname"_s);
        l.unit = lines.text(row, u"unit"_s);
        l.referencePrice = lines.number(row, u"ckprice"_s);
        l.costPrice = hasCost ? lines.number(row, u"costprice"_s) : 0;
        l.rebate = lines.number(row, u"rebate"_s);
        l.unitPrice = lines.number(row, u"saleprice"_s);
        l.quantity = lines.number(row, u"salecount"_s);
        l.amount = lines.number(row, u"totalmoney"_s);
        result.append(l);
    }
    return result;
}

void BillEntry::fill(LineTable &lines, const QList<Document::Line> &documentLines)
{
    const bool hasCost = lines.fieldIndex(u"costprice"_s) >= 0;
    for (const Document::Line &l : documentLines) {
        QVariantMap values{{u"goodsid"_s, l.goodsId},    {u"goodsname"_s, l.goodsName},
                           {u"unit"_s, l.unit},          {u"ckprice"_s, l.referencePrice},
                           {u"rebate"_s, l.rebate},      {u"saleprice"_s, l.unitPrice},
                           {u"salecount"_s, l.quantity}, {u"totalmoney"_s, l.amount}};
        if (hasCost)
            values.insert(u"costprice"_s, l.costPrice);
        lines.append(values);
    }
}

} // namespace smpos

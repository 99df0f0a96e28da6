/*
 * Looks up goodsinfo rows for the bill windows and turns each into a BillGoods. A search either
 * matches text anywhere (at most two rows), or matches an exact goods number and, for Code, falls
 * back to an exact barcode. Scope adds the in-use filter to any lookup.
 */
#include "core/documents/BillGoods.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The text ends in "where " so each lookup appends its own condition.
const QString Columns = u"select goodsid,goodsname,unit,spec,barcode,inprice,costprice,"
                        "saleprice1,saleprice2,saleprice3,saleprice4 from goodsinfo where "_s;

QList<BillGoods> goodsOf(const RecordSet &rs)
{
    QList<BillGoods> found;
    for (const auto &row : rs) {
        BillGoods g;
        g.id = row.text(u"goodsid"_s);
        // Text columns pass through nonNull, while the price columns are read directly.
        g.name = Formats::nonNull(row.text(u"goodsname"_s));
        g.unit = Formats::nonNull(row.text(u"unit"_s));
        g.spec = Formats::nonNull(row.text(u"spec"_s));
        g.barcode = Formats::nonNull(row.text(u"barcode"_s));
        g.inPrice = row.number(u"inprice"_s);
        g.costPrice = row.number(u"costprice"_s);
        // saleprice1..saleprice4 land in salePrices[0]..salePrices[3].
        for (int i = 0; i < 4; ++i)
            g.salePrices[i] = row.number(u"saleprice%1"_s.arg(i + 1));
        found.append(g);
    }
    return found;
}
} // namespace

QList<BillGoods> BillGoods::find(Database &db, const QString &text, Match match, Scope scope)
{
    const QString key = text.trimmed();
    const QString inUse = scope == Scope::InUse ? u" and isstop=false"_s : QString();
    if (match == Match::Containing) {
        // The dialect builds the condition without the short-code column; firstRows limits the
        // result to two rows.
        const SqlCondition containing =
            db.dialect().goodsContaining(key, {}, SqlDialect::GoodsColumns::NoShortCode);
        return goodsOf(db.query(db.dialect().firstRows(Columns + containing.sql + inUse, 2),
                                containing.values));
    }
    // A barcode left empty must not name the goods that have none.
    if (key.isEmpty())
        return {};
    // The number is tried first, so the barcode query runs only for Code and only when no number
    // matched.
    QList<BillGoods> found = goodsOf(db.query(Columns + u"goodsid=:gid"_s + inUse, {key}));
    if (found.isEmpty() && match == Match::Code) {
        found = goodsOf(
            db.query(Columns + u"barcode=:bc"_s + inUse + u" order by goodsid limit 1"_s, {key}));
    }
    return found;
}

} // namespace smpos

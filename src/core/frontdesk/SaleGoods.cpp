/*
 * Turns goodsinfo rows into SaleGoods values and finds goods by number, by barcode, or by text
 * they contain. When exactly one item is found, the promotion running on the given day is attached
 * to it. From then on priceFor and takesDiscount read that promotion in place of the goods' own
 * prices and special flag.
 */
#include "core/frontdesk/SaleGoods.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Every lookup starts from this column list; the trailing space lets a "where" clause be appended
// directly.
const QString kGoodsColumns = u"select goodsid,goodsname,unit,spec,barcode,costprice,saleprice1,"
                              "saleprice2,saleprice3,saleprice4,isspec,isstop,NoIntegral "
                              "from goodsinfo "_s;

// Rows are converted in the order the query returned them. Name, unit, spec and barcode pass
// through Formats::nonNull, while the id is taken as read.
QList<SaleGoods> goodsOf(const RecordSet &rs)
{
    QList<SaleGoods> found;
    for (const auto &row : rs) {
        SaleGoods g;
        g.id = row.text(u"goodsid"_s);
        g.name = Formats::nonNull(row.text(u"goodsname"_s));
        g.unit = Formats::nonNull(row.text(u"unit"_s));
        g.spec = Formats::nonNull(row.text(u"spec"_s));
        g.barcode = Formats::nonNull(row.text(u"barcode"_s));
        g.costPrice = row.number(u"costprice"_s);
        // Columns saleprice1..saleprice4 fill prices[0]..prices[3].
        for (int i = 0; i < 4; ++i)
            g.prices[i] = row.number(u"saleprice%1"_s.arg(i + 1));
        g.special = row.boolean(u"isspec"_s);
        g.stopped = row.boolean(u"isstop"_s);
        g.noPoints = row.boolean(u"NoIntegral"_s);
        found.append(g);
    }
    return found;
}
} // namespace

double SaleGoods::priceFor(int column) const
{
    // An out-of-range column is pulled to the nearest end: 7 reads index 3 and -1 reads index 0.
    const int i = std::clamp(column, 0, 3);
    // A running promotion replaces all four prices, even one whose promotion price is 0.
    return promotion ? promotion->prices[i] : prices[i];
}

bool SaleGoods::takesDiscount() const
{
    // Special goods are never discounted, with or without a promotion. Ordinary goods lose the
    // discount only under a promotion that does not keep it.
    return !special && (!promotion || promotion->keepsDiscount);
}

QList<SaleGoods> GoodsLookup::find(Database &db, const QString &text, Match match,
                                   const QDate &today)
{
    // Every match kind uses the trimmed text, so a scanned code with a trailing newline still
    // finds its goods.
    const QString key = text.trimmed();
    QList<SaleGoods> found;
    switch (match) {
    case Match::Exact:
        found = goodsOf(db.query(kGoodsColumns + u"where goodsid=:cid"_s, {key}));
        break;
    case Match::ScaleCode:
        // Two rows are enough to show the barcode is shared, so the query asks for no more.
        found = goodsOf(db.query(kGoodsColumns + u"where barcode=:bc limit 2"_s, {key}));
        break;
    case Match::Search: {
        // A scanned barcode or a typed number names its goods straight away,
        // through the indexes.
        found = goodsOf(db.query(kGoodsColumns + u"where goodsid=:cid"_s, {key}));
        // The barcode is tried only when no goods number equals the text, so a number wins over a
        // barcode equal to it.
        if (found.isEmpty())
            found = goodsOf(db.query(kGoodsColumns + u"where barcode=:bc limit 2"_s, {key}));
        if (found.isEmpty()) {
            // The database dialect builds the containing condition and its bound values, and
            // firstRows caps the result at two rows.
            const SqlCondition containing = db.dialect().goodsContaining(key);
            found = goodsOf(
                db.query(db.dialect().firstRows(kGoodsColumns + u"where "_s + containing.sql, 2),
                         containing.values));
        }
        break;
    }
    }
    // The promotion is looked up only when the result is unique; with none or two found, nothing
    // carries a promotion.
    if (found.size() == 1)
        found.first().promotion = promotion(db, found.first().id, today);
    return found;
}

std::optional<SaleGoods::Promotion> GoodsLookup::promotion(Database &db, const QString &goodsId,
                                                           const QDate &day)
{
    // Begin and end are compared as text on their first ten characters, so times of day are
    // ignored and both end days count.
    const QString date = day.toString(u"yyyy-MM-dd"_s);
    const auto rs = db.query(u"select actionprice1,actionprice2,actionprice3,actionprice4,"
                             "isrebate from goodsactionlog where goodsid=:gid "
                             "and substr(actionbegin,1,10)<=:d1 and substr(actionend,1,10)>=:d2 "
                             "order by substr(actionbegin,1,10) desc, id desc limit 1"_s,
                             {goodsId, date, date});
    // With no promotion running, the goods keep their own four prices.
    if (rs.isEmpty())
        return std::nullopt;
    SaleGoods::Promotion p;
    for (int i = 0; i < 4; ++i)
        p.prices[i] = rs.number(u"actionprice%1"_s.arg(i + 1));
    p.keepsDiscount = rs.boolean(u"isrebate"_s);
    return p;
}

} // namespace smpos

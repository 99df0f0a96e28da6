#include "core/documents/BillGoods.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString Columns = u"select goodsid,goodsname,unit,spec,barcode,inprice,costprice,"
                        "saleprice1,saleprice2,saleprice3,saleprice4 from goodsinfo where "_s;

QList<BillGoods> goodsOf(RecordSetPtr rs)
{
    QList<BillGoods> found;
    for (; rs && !rs->eof(); rs->next()) {
        BillGoods g;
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

QList<BillGoods> BillGoods::find(Database &db, const QString &text, Match match, Scope scope)
{
    const QString key = text.trimmed();
    const QString inUse = scope == Scope::InUse ? u" and isstop=false"_s : QString();
    if (match == Match::Containing) {
        const SqlCondition containing =
            db.dialect().goodsContaining(key, {}, SqlDialect::GoodsColumns::NoShortCode);
        return goodsOf(db.query(db.dialect().firstRows(Columns + containing.sql + inUse, 2),
                                containing.values));
    }
    // A barcode left empty must not name the goods that have none.
    if (key.isEmpty())
        return {};
    QList<BillGoods> found = goodsOf(db.query(Columns + u"goodsid=:gid"_s + inUse, {key}));
    if (found.isEmpty() && match == Match::Code) {
        found = goodsOf(
            db.query(Columns + u"barcode=:bc"_s + inUse + u" order by goodsid limit 1"_s, {key}));
    }
    return found;
}

} // namespace smpos

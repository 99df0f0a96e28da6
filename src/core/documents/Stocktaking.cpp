/*
 * Looks up goods for a count together with their book stock, and posts a finished count through
 * DocumentPosting. find and byId share one query head and one row mapper, and save turns the count
 * lines into a Document dated now.
 */
#include "core/documents/Stocktaking.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/Document.h"
#include "core/documents/DocumentPosting.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The left join keeps goods with no goods_stock row, whose sumnum is coalesced to 0; the trailing
// space lets a where clause be appended.
const QString GoodsWithBook =
    u"select T1.goodsid,T1.goodsname,T1.unit,T1.costprice,coalesce(T4.num,0) as sumnum "
    "from goodsinfo T1 left join goods_stock T4 on T1.goodsid=T4.goodsid "_s;

StocktakingLines::Line lineOf(const RecordSet &rs)
{
    StocktakingLines::Line line;
    line.goodsId = rs.text(u"goodsid"_s);
    line.goodsName = rs.text(u"goodsname"_s);
    line.unit = rs.text(u"unit"_s);
    line.price = rs.number(u"costprice"_s);
    line.book = rs.number(u"sumnum"_s);
    return line;
}
} // namespace

Stocktaking::Found Stocktaking::find(Database &db, const QString &text)
{
    // The dialect builds the matching condition together with its bound values.
    const SqlCondition containing = db.dialect().goodsContaining(text.trimmed(), u"T1"_s);
    const auto rs =
        db.query(GoodsWithBook + u"where "_s + containing.sql + u" order by T1.goodsid"_s,
                 containing.values);
    if (rs.isEmpty())
        return {};
    // Only the first matched row becomes a line; the count is returned so the caller knows whether
    // the text was ambiguous.
    return {rs.count(), lineOf(rs)};
}

std::optional<StocktakingLines::Line> Stocktaking::byId(Database &db, const QString &goodsId)
{
    const auto rs = db.query(GoodsWithBook + u"where T1.goodsid=:gid"_s, {goodsId.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    return lineOf(rs);
}

QString Stocktaking::save(Database &db, const StocktakingLines &lines, const QString &operatorId,
                          bool onlyDifferences, const QDateTime &now)
{
    // Only the number of lines is checked here.
    if (lines.isEmpty())
        throw AppError(noLinesMessage());
    Document doc = lines.document(operatorId, onlyDifferences);
    // The same now dates the document and is handed to the posting.
    doc.date = now;
    return DocumentPosting::post(db, doc, now);
}

QString Stocktaking::noLinesMessage()
{
    return u"没有要保存的数据！"_s;
}

QString Stocktaking::savedMessage()
{
    return u"数据保存完成！"_s;
}

} // namespace smpos

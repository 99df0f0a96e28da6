/*
 * Builds the selection dialogs' searches from two shared select prefixes: goods joined to their
 * stock, and clients joined to a per-client sum of transmoney over three transaction types. Each
 * method appends its own where and order by clause and passes the search values to Database::query
 * for binding. The prefixes therefore end with a space and carry no where clause of their own.
 */
#include "core/masterdata/SelectionQueries.h"

#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Goods with their stock on hand: the running total of their document lines.
const QString GoodsWithStock =
    u"select T1.*,coalesce(T4.num,0) as sumnum from goodsinfo T1 "
    "left join goods_stock T4 on T1.goodsid=T4.goodsid "_s;

// Clients with what they bought: sales less sale returns (stored negative).
const QString ClientsWithSpending =
    u"select C.*,coalesce(TB.sumnum,0) as summoney from clientinfo C "
    "left join (select csid,sum(transmoney) as sumnum from transinfo "
    "where transtype='前台销售' or transtype='销售出库' or transtype='销售退货' "
    "group by csid) TB on C.clientid=TB.csid "_s;

// Wraps the text for LIKE so it matches at any position; an empty text becomes "%%", which matches
// any non-null value.
QString anywhere(const QString &text)
{
    return u'%' + text + u'%';
}
} // namespace

RecordSet SelectionQueries::goods(Database &db, const QString &text)
{
    // The dialect builds the goods condition against alias T1 and returns its SQL together with
    // the values to bind; the stopped-goods filter is joined with "and" after it.
    const SqlCondition containing = db.dialect().goodsContaining(text, u"T1"_s);
    return db.query(GoodsWithStock + u"where "_s + containing.sql +
                        u" and T1.isstop=false order by T1.goodsid"_s,
                    containing.values);
}

RecordSet SelectionQueries::goodsOfCategory(Database &db, const QString &categoryId)
{
    return db.query(GoodsWithStock +
                        u"where T1.categoryid=:cid and T1.isstop=false order by T1.goodsid"_s,
                    {categoryId});
}

RecordSet SelectionQueries::clients(Database &db, const QString &text)
{
    const QString pattern = anywhere(text);
    // Each of the five placeholders gets its own copy of the pattern, in placeholder order.
    return db.query(ClientsWithSpending +
                        u"where C.clientid like :cid or C.clientname like :cn or "
                        "C.jianma like :jm or C.linker like :lk or C.tel like :tel "
                        "order by C.clientid"_s,
                    {pattern, pattern, pattern, pattern, pattern});
}

RecordSet SelectionQueries::clientsOfType(Database &db, const QString &typeId)
{
    return db.query(ClientsWithSpending + u"where C.categoryid=:cid order by C.clientid"_s,
                    {typeId});
}

RecordSet SelectionQueries::suppliers(Database &db, const QString &text)
{
    const QString pattern = anywhere(text);
    return db.query(u"select * from Supplierinfo where Supplierid like :sid or Supplier like :sp "
                    "or jianma like :jm or linker like :lk or tel like :tel "
                    "order by Supplierid"_s,
                    {pattern, pattern, pattern, pattern, pattern});
}

} // namespace smpos

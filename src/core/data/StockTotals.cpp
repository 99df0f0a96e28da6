/*
 * Keeps the goods_stock table of per-goods totals in line with the transdetail lines. It installs
 * or drops the dialect's triggers, rebuilds every total from the lines, and lists the goods whose
 * total and lines disagree. repair locks the table, runs differences, and writes each correction
 * inside one transaction.
 */
#include "core/data/StockTotals.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

using namespace Qt::StringLiterals;

namespace smpos {

void StockTotals::installTriggers(Database &db)
{
    // The statements run in the order the dialect returns them.
    for (const QString &sql : db.dialect().stockTriggerStatements())
        db.execute(sql);
}

void StockTotals::removeTriggers(Database &db)
{
    for (const QString &sql : db.dialect().dropStockTriggerStatements())
        db.execute(sql);
}

void StockTotals::rebuild(Database &db)
{
    // Deleting first drops the totals of goods that no longer have lines. The insert then writes
    // one row per goods id that has lines, and coalesce gives 0 where every num is null.
    db.execute(u"delete from goods_stock"_s);
    db.execute(u"insert into goods_stock(goodsid,num) select goodsid,coalesce(sum(num),0) "
               "from transdetail where goodsid is not null group by goodsid"_s);
}

// The :tol bound to Tolerance leaves near-equal pairs out; a stored 10 and a counted 10.00003 are
// not reported.
QList<StockTotals::Difference> StockTotals::differences(Database &db)
{
    // Both directions: goods whose lines disagree with (or lack) a total, and
    // totals of goods without a line.
    const auto rs = db.query(
        u"select L.goodsid as gid,S.num as stored,L.num as counted from "
        "(select goodsid,coalesce(sum(num),0) as num from transdetail where goodsid is not null "
        "group by goodsid) L left join goods_stock S on S.goodsid=L.goodsid "
        "where S.goodsid is null or abs(S.num-L.num)>:tol "
        "union all "
        "select S.goodsid as gid,S.num as stored,null as counted from goods_stock S "
        "where not exists (select 1 from transdetail T where T.goodsid=S.goodsid) "
        "order by gid"_s,
        {Tolerance});
    QList<Difference> found;
    for (const auto &row : rs) {
        Difference d;
        d.goodsId = row.text(u"gid"_s);
        // A null column leaves the optional empty, so a missing side stays distinct from a total
        // of 0.
        if (!row.value(u"stored"_s).isNull())
            d.stored = row.number(u"stored"_s);
        if (!row.value(u"counted"_s).isNull())
            d.counted = row.number(u"counted"_s);
        found.append(d);
    }
    return found;
}

QList<StockTotals::Difference> StockTotals::repair(Database &db)
{
    DbTransaction work(db);
    // Tills saving meanwhile would move totals between the comparison and the fix.
    work.lockTable(u"goods_stock"_s);
    const QList<Difference> found = differences(db);
    // No counted sum means the total has no lines and is deleted. No stored total means the row is
    // inserted. Otherwise the stored total is overwritten with the counted sum.
    for (const Difference &d : found) {
        if (!d.counted) {
            db.execute(u"delete from goods_stock where goodsid=:gid"_s, {d.goodsId});
        } else if (!d.stored) {
            db.execute(u"insert into goods_stock(goodsid,num) values(:gid,:num)"_s,
                       {d.goodsId, *d.counted});
        } else {
            // Values follow the order in which the names first appear in the text, so :num comes
            // before :gid here.
            db.execute(u"update goods_stock set num=:num where goodsid=:gid"_s,
                       {*d.counted, d.goodsId});
        }
    }
    work.commit();
    return found;
}

} // namespace smpos

/*
 * Builds one query over the exchange log joined to gifts, clients and workers, adding a LIKE
 * filter by member or by gift according to the mode.
 */
#include "core/members/ExchangeHistory.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

RecordSet ExchangeHistory::find(Database &db, const QDate &from, const QDate &to, Mode mode,
                                const QString &text)
{
    // Only the first ten characters of changedate are compared with the two "YYYY-MM-DD" bounds,
    // so a time after the date is ignored and both end days count.
    QString sql = u"select T1.*,goodsname,unit,spec,workername as opername,clientname as mname "
                  "from changegoodslog T1,changegoodsinfo T2,clientinfo T3,workerinfo T4 "
                  "where T1.goodsid=T2.goodsid and T1.memid=T3.clientid and "
                  "T1.operid=T4.workerid and (substr(changedate,1,10)>=:d1 and "
                  "substr(changedate,1,10)<=:d2)"_s;
    QVariantList params{Formats::date(from), Formats::date(to)};
    const QString pattern = u"%"_s + text + u"%"_s;
    if (mode == Mode::ByMember) {
        sql += u" and (T3.clientid like :q1 or clientname like :q2 or T3.jianma like :q3)"_s;
        params << pattern << pattern << pattern;
    } else if (mode == Mode::ByGift) {
        sql += u" and (T2.goodsid like :q1 or goodsname like :q2)"_s;
        params << pattern << pattern;
    }
    return db.query(sql + u" order by changedate,T1.id"_s, params);
}

} // namespace smpos

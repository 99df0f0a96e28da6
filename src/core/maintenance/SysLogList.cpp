/*
 * Reads and empties the system log (syslog) for the log viewer, and joins rows to workerinfo for
 * operator names. rows builds its filter from a date range plus an optional operator. clear
 * deletes every row and writes the log row recording the clearing, inside one transaction.
 */
#include "core/maintenance/SysLogList.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/SysLog.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

SysLogList::SysLogList(Database &db) : m_db(db) {}

QList<SysLogList::Operator> SysLogList::operators()
{
    QList<Operator> list;
    for (const auto &row :
         m_db.query(u"select workerid,workername from workerinfo where isoper=true "
                    "order by workerid"_s))
        list << Operator{row.text(u"workerid"_s), row.text(u"workername"_s)};
    return list;
}

RecordSet SysLogList::rows(const QDate &from, const QDate &to, const QString &operatorId)
{
    // substr takes the first ten characters of eventdate, so the comparison is by day, and an
    // event late on the "to" day still counts.
    QString sql = u"select T1.*,workername from syslog T1,workerinfo T2 "
                  "where T1.operid=T2.workerid and substr(eventdate,1,10)>=:d1 "
                  "and substr(eventdate,1,10)<=:d2"_s;
    QVariantList params{Formats::date(from), Formats::date(to)};
    // An empty id adds no condition, so every operator's rows are returned.
    if (!operatorId.isEmpty()) {
        sql += u" and T1.operid=:wid"_s;
        params << operatorId;
    }
    return m_db.query(sql + u" order by eventdate desc"_s, params);
}

void SysLogList::clear(const QString &operatorId, const QString &operatorName)
{
    // commit comes only after both the delete and the new log row, so the two are committed
    // together.
    DbTransaction work(m_db);
    m_db.execute(u"delete from syslog"_s);
    SysLog::write(m_db, operatorId, u"清空日志"_s,
                  u"操作员【"_s + operatorName + u"】清空系统日志"_s);
    work.commit();
}

QString SysLogList::clearQuestion()
{
    return u"确定清空所有系统日志吗？"_s;
}

} // namespace smpos

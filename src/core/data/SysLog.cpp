/*
 * Appends one syslog row with the current time, event type, content and operator.
 */
#include "core/data/SysLog.h"

#include "core/data/Database.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

void SysLog::write(Database &db, const QString &operatorId, const QString &eventType,
                   const QString &content)
{
    db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
               "values(:ed,:et,:ec,:opid)"_s,
               {Formats::now(), eventType, content, operatorId});
}

} // namespace smpos

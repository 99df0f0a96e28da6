#include "data/SysLog.h"

#include "app/Session.h"
#include "data/Database.h"
#include "data/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

void SysLog::write(Database &db, const QString &eventType, const QString &content)
{
    db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
               "values(:ed,:et,:ec,:opid)"_s,
               {Formats::now(), eventType, content, Session::operatorId()});
}

} // namespace smpos

#pragma once

#include <QString>

namespace smpos {

class Database;

// The system log: logins and exits, deleted documents, backups and restores.
class SysLog
{
public:
    // Writes one row stamped with the current time and the given operator;
    // errors propagate.
    static void write(Database &db, const QString &operatorId, const QString &eventType,
                      const QString &content);
};

} // namespace smpos

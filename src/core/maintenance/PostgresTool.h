#pragma once

#include "core/data/ConnectionSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace smpos {

// Runs the PostgreSQL client programs (pg_dump, pg_restore, psql) on the
// shop's server. They are handed the connection as one quoted connection
// string, so a host, user or database name holding "=", spaces or quotes is
// taken as the name it is and never read as further options; the password,
// when the settings hold one, goes through the environment, never the command
// line. A program ends with the one that started it: a killed backup or
// restore leaves no client working on alone.
class PostgresTool
{
public:
    struct Result
    {
        bool ok = false;
        QByteArray out;
        QString err;
    };

    // "host='…' port='…' user='…' dbname='…'", each value quoted as libpq reads it.
    static QString connectionString(const ConnectionSettings &settings);

    // Runs the program to its end (or the time limit, which kills it).
    // Raises AppError when the program cannot be started at all.
    static Result run(const ConnectionSettings &settings, const QString &program,
                      const QStringList &arguments, int timeoutMs);
};

} // namespace smpos

#pragma once

#include "core/data/SqlDialect.h"

#include <QString>

namespace smpos {

// Where the shop's database lives. One shop uses the embedded SQLite file of its
// program folder; several tills name a PostgreSQL server in the [database]
// section of setup.ini. No password is ever kept there: libpq takes it from its
// own sources (PGPASSWORD, ~/.pgpass, a service file).
struct ConnectionSettings
{
    Engine engine = Engine::SQLite;
    QString sqliteFile;
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // Only for callers that hold a password already (none reads it from a file).
    QString password;

    static ConnectionSettings sqlite(const QString &file);
    static ConnectionSettings postgres(const QString &host, int port, const QString &database,
                                       const QString &user);

    // The settings of a program folder: its setup.ini, else data/mudb.db there.
    // A driver value that names no engine, an empty one included, raises
    // AppError naming it; only a missing driver key means the SQLite file.
    // So does a port that is written but is no port (1 to 65535); only a
    // missing port key means 5432.
    static ConnectionSettings fromProgramFolder(const QString &folder);

    // A short description for messages and the administration tool.
    QString describe() const;
};

} // namespace smpos

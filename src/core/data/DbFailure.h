#pragma once

#include "core/base/AppError.h"
#include "core/data/ConnectionSettings.h"

#include <QString>

namespace smpos {

// What an engine's error code means for the user, for both engines in one
// place: the kind a caller can act on (wait for a lock, reconnect, free disk
// space) and the Chinese text that says so. A statement the database refused
// for itself keeps the database's own text.
class DbFailure
{
public:
    // Where the error came from: a commit that lost its connection may or may
    // not have been kept by the server, and says so; a connection that could
    // not be made says that.
    enum class Stage
    {
        Connect,
        Statement,
        Commit
    };

    // The kind of an error code: SQLite's result code (primary or extended)
    // or PostgreSQL's SQLSTATE.
    static DbError::Kind kind(Engine engine, const QString &code);

    // The error to raise for what the engine said.
    static DbError error(DbError::Kind kind, const ConnectionSettings &database,
                         const QString &databaseText, const QString &statement, const QString &code,
                         Stage stage = Stage::Statement);

    // The user's text of a kind; the database's own words for Refused.
    static QString message(DbError::Kind kind, const ConnectionSettings &database,
                           const QString &databaseText, Stage stage = Stage::Statement);

    // The database as messages name it: the file, or the server and database.
    static QString name(const ConnectionSettings &database);
};

} // namespace smpos

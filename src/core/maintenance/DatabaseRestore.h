#pragma once

#include "core/data/ConnectionSettings.h"

#include <QString>

namespace smpos {

class Database;

// Puts a backup in place of the shop's database. The backup is checked first
// — a database of this system, whole, of a version this program knows — and
// a file that is not is refused with AppError before anything live changes.
//
// SQLite: the backup is copied beside the database file, checked, brought up
// to the current version there, and then takes the database file's name; the
// file it replaces stays beside it until the restored one has opened, and
// comes back when it does not open whole (RestoreLeftovers settles a restore
// cut off between those steps). PostgreSQL: the pg_dump archive is read whole
// into a script first, then the shop's tables are replaced by it in one
// transaction that ends with the same check of the result, so a restore that
// fails, or whose program is killed, leaves the tables as they were.
class DatabaseRestore
{
public:
    DatabaseRestore(ConnectionSettings live, QString backupFile);
    ~DatabaseRestore();
    DatabaseRestore(const DatabaseRestore &) = delete;
    DatabaseRestore &operator=(const DatabaseRestore &) = delete;

    // Checks and readies the backup; the live database is not touched. Runs
    // on any thread, on connections of its own. Raises AppError saying why
    // the backup is refused.
    void prepare();
    // The schema version the backup was made with (after prepare()).
    int backupVersion() const { return m_version; }

    // Replaces the live data by the prepared backup. Every connection of this
    // program to the live database must be closed (SQLite); another program
    // still holding the file is refused. Any thread.
    void replace();

    // Opens the live connection on the restored data. When it does not open,
    // the data it replaced is put back (SQLite), the connection is opened on
    // it, and AppError says so.
    void finish(Database &live);

    // The whole restore on the program's connection: prepare, close, replace,
    // finish. A refused backup leaves the connection open on the old data.
    static void run(Database &live, const QString &backupFile);

private:
    void prepareSqlite();
    void preparePostgres();
    void replaceSqlite();
    void replacePostgres();
    void putBackSqlite();

    ConnectionSettings m_live;
    QString m_backup;
    QString m_candidate; // SQLite: the checked copy beside the database file
    QString m_script;    // PostgreSQL: the archive as statements
    int m_version = 0;
    bool m_prepared = false;
    bool m_replaced = false;
};

} // namespace smpos

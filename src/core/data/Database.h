#pragma once

#include "core/base/AppError.h"
#include "core/data/ConnectionSettings.h"
#include "core/data/DbFailure.h"
#include "core/data/RecordSet.h"
#include "core/data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace smpos {

// One connection to the shop's database with the query helper and the
// transaction routines every window uses. The program keeps one for its whole
// run (shared()); tests and the administration tool make their own.
class Database
{
public:
    // ReadOnly is for looking at a database that must stay as it is: a backup,
    // a file other tills have open, a file about to be refused. A SQLite file
    // is opened read-only and keeps its journal mode (switching to WAL would
    // rewrite its header and leave journal files beside it); a PostgreSQL
    // session refuses writes. Statements that write raise DbError.
    enum class Access
    {
        ReadWrite,
        ReadOnly
    };

    explicit Database(ConnectionSettings settings, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the connection. A SQLite file and its folder are created when
    // missing unless mustExist is set or the access is ReadOnly. Raises DbError
    // or AppError on failure.
    //
    // Errors keep the connection usable: a statement locked out by another
    // program waits through BusyWait; one that finds the server gone closes
    // the connection, and the next statement opens it again. A transaction
    // the engine ended on its own (the disk filled up, the lock never came,
    // the connection went) refuses every further statement of its unit with
    // the same error until the unit rolls back, so that nothing of it runs
    // outside the transaction.
    void open(bool mustExist = false);
    // Closes the connection. A transaction still open is rolled back, with a
    // warning in the log: only a committed unit of work is ever kept.
    void close();
    bool isOpen() const;

    const ConnectionSettings &settings() const { return m_settings; }
    Access access() const { return m_access; }
    const SqlDialect &dialect() const { return m_dialect; }
    Engine engine() const { return m_dialect.engine(); }

    // The query helper: one statement with named parameters, whose values are
    // given in the order in which the names first appear. The connection is
    // reopened when it was closed. A refused statement raises DbError with the
    // database's text.
    //
    // The rows of a query, read into memory; an empty set (without fields
    // either) when none came back, and for a statement that returns no rows.
    RecordSet query(const QString &sql, const QVariantList &params = {});
    // Whether the query finds at least one row.
    bool exists(const QString &sql, const QVariantList &params = {});
    // Runs a statement that returns no rows; yields the number of rows it touched.
    int execute(const QString &sql, const QVariantList &params = {});

    // Transactions are begun, committed and rolled back by a DbTransaction
    // only, so that none is ever left open or committed half done.
    bool inTransaction() const { return m_inTransaction; }

    // Names of the tables in the database, in lower case. A database that
    // cannot be read raises DbError: an empty list means no tables.
    QStringList tables();
    // Names of a table's columns, in lower case; empty when there is no such table.
    QStringList columns(const QString &table) const;

    // The program's one connection.
    static Database &shared();
    static bool hasShared();
    static void setShared(Database *db);

private:
    friend class DbTransaction;

    void begin();
    // A commit the database refuses, or turns into a rollback, raises DbError;
    // the transaction is over either way and nothing of it was kept.
    void commit();
    void rollback();

    void ensureOpen();
    QSqlQuery runStatement(const QString &sql, const QVariantList &params);
    void runPlain(const QString &sql);
    // Runs exec, and again through BusyWait while the database is locked;
    // any other failure raises.
    void runThroughLocks(QSqlQuery &q, const std::function<bool()> &exec, const QString &sql);
    // Raises the error for what the engine said, after putting the
    // connection in order for the next statement.
    [[noreturn]] void fail(const QString &databaseText, const QString &code,
                           const QString &statement,
                           DbFailure::Stage stage = DbFailure::Stage::Statement);
    [[noreturn]] void fail(const QSqlError &error, const QString &statement);
    // Whether the server connection is known to be gone.
    bool connectionBroken() const;

    ConnectionSettings m_settings;
    Access m_access;
    SqlDialect m_dialect;
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_inTransaction = false;
    // The error that ended the open transaction inside the engine.
    std::optional<DbError> m_abandoned;
};

} // namespace smpos

#include "core/data/Database.h"

#include "core/base/AppError.h"
#include "core/data/BusyWait.h"
#include "core/data/SqlParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
Database *s_shared = nullptr;

QString errorText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return u"smpos-%1"_s.arg(++counter);
}

// How long a statement itself waits for another session's lock: longer than
// a till's transaction takes, short enough that BusyWait can tell the user
// soon when another program holds the file for longer.
constexpr int SqliteBusyTimeoutMs = 250;

// Kinds after which the engine may have ended the transaction itself, or
// after which nothing more of the unit can be kept anyway.
bool endsTheTransaction(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::Busy:
    case DbError::Kind::ReadOnly:
    case DbError::Kind::DiskFull:
    case DbError::Kind::DiskError:
    case DbError::Kind::Damaged:
    case DbError::Kind::ConnectionLost:
        return true;
    case DbError::Kind::Refused:
    case DbError::Kind::Conflict:
        return false;
    }
    return false;
}
} // namespace

Database::Database(ConnectionSettings settings, Access access)
    : m_settings(std::move(settings)), m_access(access), m_dialect(m_settings.engine),
      m_connectionName(nextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(m_dialect.qtDriver(), m_connectionName);
}

Database::~Database()
{
    try {
        close();
    } catch (const AppError &) {
        // Nothing left to tell anyone at this point.
    }
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::open(bool mustExist)
{
    if (m_db.isOpen())
        return;
    if (!m_db.isValid())
        throw AppError(u"数据库驱动 %1 不可用！"_s.arg(m_dialect.qtDriver()));

    const bool readOnly = m_access == Access::ReadOnly;
    if (engine() == Engine::SQLite) {
        const QFileInfo file(m_settings.sqliteFile);
        if ((mustExist || readOnly) && !file.exists())
            throw AppError(u"数据库文件不存在：%1"_s.arg(m_settings.sqliteFile));
        if (!readOnly && !QDir().mkpath(file.absolutePath()))
            throw AppError(u"无法创建数据库目录：%1"_s.arg(file.absolutePath()));
        m_db.setDatabaseName(file.absoluteFilePath());
        QString options = u"QSQLITE_BUSY_TIMEOUT=%1"_s.arg(SqliteBusyTimeoutMs);
        if (readOnly)
            options += u";QSQLITE_OPEN_READONLY"_s;
        m_db.setConnectOptions(options);
    } else {
        m_db.setHostName(m_settings.host);
        m_db.setPort(m_settings.port);
        m_db.setDatabaseName(m_settings.database);
        m_db.setUserName(m_settings.user);
        if (!m_settings.password.isEmpty())
            m_db.setPassword(m_settings.password);
        m_db.setConnectOptions(u"connect_timeout=10"_s);
    }
    m_inTransaction = false;
    m_abandoned.reset();
    if (!m_db.open()) {
        const QSqlError error = m_db.lastError();
        // A server that cannot be reached says nothing more than libpq's
        // text; it is a connection problem whatever its code.
        const DbError::Kind kind = engine() == Engine::PostgreSQL
                                       ? DbError::Kind::ConnectionLost
                                       : DbFailure::kind(engine(), error.nativeErrorCode());
        throw DbFailure::error(kind, m_settings, errorText(error), m_settings.describe(),
                               error.nativeErrorCode(), DbFailure::Stage::Connect);
    }

    try {
        if (engine() == Engine::PostgreSQL) {
            // The statements here run in milliseconds and the largest report
            // reads some hundred thousand rows. Compiling a plan to machine
            // code costs up to a few hundred milliseconds, more than it saves,
            // and a misjudged row count is enough to make the server do it.
            runPlain(u"SET jit = off"_s);
        }
        if (readOnly) {
            // Every transaction of the session, the implicit ones included.
            if (engine() == Engine::PostgreSQL)
                runPlain(u"SET default_transaction_read_only = on"_s);
        } else if (engine() == Engine::SQLite) {
            // Readers never block the writer and the writer never blocks readers;
            // the mode is kept in the file.
            runPlain(u"PRAGMA journal_mode=WAL"_s);
        }
    } catch (const AppError &) {
        // Half set up is not open: the next statement would run without it.
        m_db.close();
        throw;
    }
}

void Database::close()
{
    if (!m_db.isOpen())
        return;
    if (m_inTransaction) {
        qWarning("a transaction was still open when the connection closed; rolled back");
        rollback();
    }
    m_db.close();
}

bool Database::isOpen() const
{
    return m_db.isOpen();
}

void Database::ensureOpen()
{
    // The rest of a unit the engine already ended never runs on its own.
    if (m_inTransaction && m_abandoned)
        throw *m_abandoned;
    if (!m_db.isOpen())
        open(true);
}

bool Database::connectionBroken() const
{
    if (engine() != Engine::PostgreSQL)
        return false;
    // Qt's driver marks itself closed when it finds libpq's connection gone.
    if (!m_db.isOpen())
        return true;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    const auto *connection = *static_cast<PGconn *const *>(handle.constData());
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

void Database::fail(const QString &databaseText, const QString &code, const QString &statement,
                    DbFailure::Stage stage)
{
    DbError::Kind kind = DbFailure::kind(engine(), code);
    // libpq's own errors carry no SQLSTATE; the connection's state tells.
    if (kind != DbError::Kind::ConnectionLost && connectionBroken())
        kind = DbError::Kind::ConnectionLost;
    const DbError error = DbFailure::error(kind, m_settings, databaseText, statement, code, stage);
    if (kind != DbError::Kind::Refused)
        qWarning("database: %s (%s)", qPrintable(databaseText), qPrintable(statement.left(200)));
    if (m_inTransaction && endsTheTransaction(kind))
        m_abandoned = error;
    if (kind == DbError::Kind::ConnectionLost) {
        // The next statement outside a transaction connects afresh.
        m_db.close();
    }
    throw error;
}

void Database::fail(const QSqlError &error, const QString &statement)
{
    fail(errorText(error), error.nativeErrorCode(), statement);
}

void Database::runThroughLocks(QSqlQuery &q, const std::function<bool()> &exec, const QString &sql)
{
    if (exec())
        return;
    const auto locked = [this](const QSqlError &error) {
        return DbFailure::kind(engine(), error.nativeErrorCode()) == DbError::Kind::Busy;
    };
    // Only SQLite's locks are waited for here; a PostgreSQL session waits for
    // its rows inside the server.
    if (engine() == Engine::SQLite && locked(q.lastError())) {
        const bool through = BusyWait::current().wait(DbFailure::name(m_settings), [&] {
            if (exec())
                return true;
            if (!locked(q.lastError()))
                fail(q.lastError(), sql);
            return false;
        });
        if (through)
            return;
    }
    fail(q.lastError(), sql);
}

void Database::runPlain(const QString &sql)
{
    QSqlQuery q(m_db);
    const auto exec = [&] { return q.exec(sql); };
    runThroughLocks(q, exec, sql);
}

QSqlQuery Database::runStatement(const QString &sql, const QVariantList &params)
{
    ensureOpen();
    const PositionalStatement statement = toPositional(sql);
    if (params.size() != statement.names.size()) {
        throw AppError(u"语句需要 %1 个参数，实际给出 %2 个：%3"_s.arg(statement.names.size())
                           .arg(params.size())
                           .arg(sql));
    }

    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (statement.placeholderNames.isEmpty()) {
        // Without parameters the text runs as it is; PostgreSQL cannot prepare DDL.
        const auto exec = [&] { return q.exec(statement.sql); };
        runThroughLocks(q, exec, sql);
        return q;
    }
    // Preparing reads the schema, which another program's lock can keep out too.
    bool prepared = false;
    const auto exec = [&] {
        if (!prepared) {
            if (!q.prepare(statement.sql))
                return false;
            prepared = true;
            for (const int index : statement.placeholderNames)
                q.addBindValue(m_dialect.bindable(params.at(index)));
        }
        return q.exec();
    };
    runThroughLocks(q, exec, sql);
    return q;
}

RecordSet Database::query(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = runStatement(sql, params);
    if (!q.isSelect())
        return {};

    const QSqlRecord record = q.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << q.value(i);
        rows << std::move(row);
    }
    if (q.lastError().isValid())
        fail(q.lastError(), sql);
    // Without rows the set has no fields either: a grid shows no columns for
    // a query that found nothing.
    if (rows.isEmpty())
        return {};
    return RecordSet(std::move(fields), std::move(rows));
}

bool Database::exists(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = runStatement(sql, params);
    if (!q.isSelect())
        return false;
    if (q.next())
        return true;
    if (q.lastError().isValid())
        fail(q.lastError(), sql);
    return false;
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    return runStatement(sql, params).numRowsAffected();
}

void Database::begin()
{
    ensureOpen();
    runPlain(m_dialect.beginStatement());
    m_inTransaction = true;
}

void Database::commit()
{
    if (!m_inTransaction)
        return;
    if (m_abandoned) {
        const DbError error = *m_abandoned;
        rollback();
        throw error;
    }
    // The driver's commit reads the server's answer: PostgreSQL answers a COMMIT
    // of a transaction that met an error with ROLLBACK, not with an error, and a
    // plain COMMIT statement would report that as success.
    if (m_db.commit()) {
        m_inTransaction = false;
        return;
    }
    const QString code = m_db.lastError().nativeErrorCode();
    QString text = m_db.lastError().databaseText().trimmed();
    if (text.isEmpty())
        text = u"数据库撤销了本次事务，所做的修改没有保存！"_s;
    m_inTransaction = false;
    // Whatever the engine kept of the transaction goes, so a failed commit never
    // leaves part of the work to be committed by the next begin.
    if (!connectionBroken())
        m_db.rollback();
    fail(text, code, u"COMMIT"_s, DbFailure::Stage::Commit);
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    const bool abandoned = m_abandoned.has_value();
    m_abandoned.reset();
    // A connection that went took its transaction with it.
    if (!m_db.isOpen())
        return;
    // After an error that ended the transaction inside the engine there may be
    // none left to roll back.
    if (!m_db.rollback() && !abandoned)
        fail(m_db.lastError(), u"ROLLBACK"_s);
}

QStringList Database::tables()
{
    // The driver's list is empty for a database it cannot read; a statement
    // says why instead (and waits for a lock like any other).
    const QString probe =
        engine() == Engine::SQLite ? u"select count(*) from sqlite_master"_s : u"select 1"_s;
    runStatement(probe, {});
    QStringList names;
    for (const QString &name : m_db.tables(QSql::Tables))
        names << name.toLower();
    return names;
}

QStringList Database::columns(const QString &table) const
{
    QStringList names;
    const QSqlRecord record = m_db.record(table.toLower());
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i).toLower();
    return names;
}

Database &Database::shared()
{
    if (!s_shared)
        throw AppError(u"数据库尚未打开！"_s);
    return *s_shared;
}

bool Database::hasShared()
{
    return s_shared != nullptr;
}

void Database::setShared(Database *db)
{
    s_shared = db;
}

} // namespace smpos

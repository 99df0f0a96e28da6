#include "core/data/Database.h"

#include "core/base/AppError.h"
#include "core/data/SqlParameters.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

// How long a writer waits for another till's transaction to finish.
constexpr int SqliteBusyTimeoutMs = 30000;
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
    if (!m_db.open())
        throw DbError(errorText(m_db.lastError()), m_settings.describe());
    m_inTransaction = false;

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
    if (!m_db.isOpen())
        open(true);
}

void Database::runPlain(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()), sql, q.lastError().nativeErrorCode());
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
    bool ran = false;
    if (statement.placeholderNames.isEmpty()) {
        // Without parameters the text runs as it is; PostgreSQL cannot prepare DDL.
        ran = q.exec(statement.sql);
    } else {
        if (!q.prepare(statement.sql))
            throw DbError(errorText(q.lastError()), sql, q.lastError().nativeErrorCode());
        for (const int index : statement.placeholderNames)
            q.addBindValue(m_dialect.bindable(params.at(index)));
        ran = q.exec();
    }
    if (!ran)
        throw DbError(errorText(q.lastError()), sql, q.lastError().nativeErrorCode());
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
        throw DbError(errorText(q.lastError()), sql, q.lastError().nativeErrorCode());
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
        throw DbError(errorText(q.lastError()), sql, q.lastError().nativeErrorCode());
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
    // Whatever the engine kept of the transaction goes, so a failed commit never
    // leaves part of the work to be committed by the next begin.
    m_db.rollback();
    m_inTransaction = false;
    throw DbError(text, u"COMMIT"_s, code);
}

void Database::rollback()
{
    if (!m_inTransaction)
        return;
    m_inTransaction = false;
    if (!m_db.rollback())
        throw DbError(errorText(m_db.lastError()), u"ROLLBACK"_s);
}

QStringList Database::tables() const
{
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

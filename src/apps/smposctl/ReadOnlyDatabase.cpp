/*
 * Opens a shop database, SQLite or PostgreSQL, under a connection name of its own, separate from
 * the shared connection, and keeps it read-only. SQLite uses the read-only open flag; PostgreSQL
 * gets a read-only session default right after opening. A failed open leaves no registered
 * connection behind, and the destructor closes and unregisters in the same order. column runs one
 * statement; version and missingParts build on it and on the driver's table list, checked against
 * SchemaDefinition.
 */
#include "ReadOnlyDatabase.h"

#include "base/AppError.h"
#include "data/SchemaDefinition.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QString errorText(const QSqlError &error)
{
    // The server's own wording is preferred; Qt's combined text serves only when the driver gives
    // none.
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

QString nextConnectionName()
{
    // Atomic and function-static, so every instance gets its own name, the first being
    // smposctl-readonly-1, because QSqlDatabase keys connections by name.
    static std::atomic<int> counter{0};
    return u"smposctl-readonly-%1"_s.arg(++counter);
}

// A writer of another till may hold the file for a moment.
constexpr int SqliteBusyTimeoutMs = 30000;
} // namespace

ReadOnlyDatabase::ReadOnlyDatabase(const ConnectionSettings &settings)
    : m_settings(settings), m_connectionName(nextConnectionName())
{
    try {
        open();
    } catch (const AppError &) {
        // The handle is dropped before removeDatabase, since Qt removes a connection cleanly only
        // when no QSqlDatabase still refers to it; the error then goes on to the caller.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw;
    }
}

void ReadOnlyDatabase::open()
{
    const bool sqlite = m_settings.engine == Engine::SQLite;
    const QString driver = sqlite ? u"QSQLITE"_s : u"QPSQL"_s;
    m_db = QSqlDatabase::addDatabase(driver, m_connectionName);
    if (!m_db.isValid())
        throw AppError(u"数据库驱动 %1 不可用！"_s.arg(driver));
    if (sqlite) {
        const QFileInfo file(m_settings.sqliteFile);
        if (!file.exists())
            throw AppError(u"数据库文件不存在：%1"_s.arg(m_settings.sqliteFile));
        m_db.setDatabaseName(file.absoluteFilePath());
        // The open itself cannot write the file, and it waits up to 30 s while a till holds a
        // lock.
        m_db.setConnectOptions(
            u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1"_s.arg(SqliteBusyTimeoutMs));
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
    // PostgreSQL has no read-only open flag; every later transaction of this session becomes
    // read-only instead, and a refusal here raises DbError through column.
    if (!sqlite)
        column(u"SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"_s);
}

ReadOnlyDatabase::~ReadOnlyDatabase()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QVariantList ReadOnlyDatabase::column(const QString &sql)
{
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()), sql);
    QVariantList values;
    while (q.next())
        values << q.value(0);
    // An error while stepping through rows is raised too, instead of returning a short list.
    if (q.lastError().isValid())
        throw DbError(errorText(q.lastError()), sql);
    return values;
}

QStringList ReadOnlyDatabase::tables() const
{
    QStringList names;
    // Lower-cased, so every name comparison in this class ignores case.
    for (const QString &name : m_db.tables(QSql::Tables))
        names << name.toLower();
    return names;
}

bool ReadOnlyDatabase::isInitialized() const
{
    return tables().contains(u"dbverinfo"_s);
}

int ReadOnlyDatabase::version()
{
    const QVariantList ver = column(u"select ver from dbverinfo limit 1"_s);
    return ver.isEmpty() ? 0 : ver.first().toInt();
}

QStringList ReadOnlyDatabase::missingParts(int version) const
{
    QStringList missing;
    const QStringList present = tables();
    for (const TableDef &table : SchemaDefinition::tables()) {
        // Tables that come later than the given version are not expected: for version 3, a table
        // with sinceVersion 4 is skipped.
        if (table.sinceVersion > version)
            continue;
        if (!present.contains(table.name.toLower())) {
            missing << u"缺少数据表 %1"_s.arg(table.name);
            continue;
        }
        const QSqlRecord record = m_db.record(table.name.toLower());
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i).toLower();
        for (const ColumnDef &c : table.columns) {
            if (c.sinceVersion <= version && !columns.contains(c.name.toLower()))
                missing << u"数据表 %1 缺少字段 %2"_s.arg(table.name, c.name);
        }
    }
    return missing;
}

} // namespace smpos

/*
 * Builds one test's shop database: a SQLite file in a private temporary folder, or a freshly
 * created PostgreSQL database on the server named by the PG variables. The constructor then fills
 * the tables. The current version is built by SchemaBuilder. An older one is replayed from its
 * frozen SQL file, one transaction for the whole file. The destructor closes the shop's connection
 * and then drops a PostgreSQL database through a separate connection to the server's postgres
 * database.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/DbTransaction.h"
#include "core/data/SchemaBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QtTest>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
ConnectionSettings pgServer(const QString &database)
{
    const QString host = qEnvironmentVariable("PGHOST", u"127.0.0.1"_s);
    const int port =
        qEnvironmentVariableIntValue("PGPORT") ? qEnvironmentVariableIntValue("PGPORT") : 5432;
    return ConnectionSettings::postgres(host, port, database,
                                        qEnvironmentVariable("PGUSER", u"postgres"_s));
}

// The process id and a per-process counter keep names apart within one run and across parallel
// test processes, e.g. smpos_t_4711_1 then smpos_t_4711_2; the atomic keeps the count unique
// across threads.
QString nextPgName()
{
    static std::atomic<int> counter{0};
    return u"smpos_t_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++counter);
}
} // namespace

Engine TestShop::engine()
{
    // Unset means SQLite; any value other than the two names throws rather than falling back.
    const QString name = qEnvironmentVariable("SMPOS_TEST_ENGINE", u"sqlite"_s);
    if (name == u"postgres"_s)
        return Engine::PostgreSQL;
    if (name != u"sqlite"_s)
        throw AppError(u"SMPOS_TEST_ENGINE must be sqlite or postgres, not %1"_s.arg(name));
    return Engine::SQLite;
}

QString TestShop::engineName()
{
    return SqlDialect(engine()).engineName();
}

TestShop::TestShop(int version, Tables tables)
{
    if (!m_dir.isValid())
        throw AppError(u"no temporary folder for the test database"_s);
    if (engine() == Engine::SQLite) {
        m_settings = ConnectionSettings::sqlite(ProgramFolder::databaseFile(m_dir.path()));
    } else {
        m_pgDatabase = nextPgName();
        // Creating a database needs a connection to another one, so the server's postgres database
        // is used; a leftover of the same name is dropped first, and template0 with UTF8 gives an
        // empty database whatever template1 holds.
        Database server(pgServer(u"postgres"_s));
        server.open();
        server.execute(u"drop database if exists %1"_s.arg(m_pgDatabase));
        server.execute(
            u"create database %1 template template0 encoding 'UTF8'"_s.arg(m_pgDatabase));
        m_settings = pgServer(m_pgDatabase);
    }
    m_db = std::make_unique<Database>(m_settings);
    m_db->open();
    // With Tables::None the shop is an open but empty database.
    if (tables == Tables::None)
        return;
    if (version == SchemaDefinition::CurrentVersion)
        SchemaBuilder::create(*m_db, version);
    else
        load(*m_db, version);
}

QString TestShop::frozenSchemaFile(int version)
{
    // E.g. version 3 on SQLite names <SMPOS_FROZEN_SCHEMA_DIR>/v3-sqlite.sql.
    return u"%1/v%2-%3.sql"_s.arg(QString::fromUtf8(SMPOS_FROZEN_SCHEMA_DIR))
        .arg(version)
        .arg(engine() == Engine::SQLite ? u"sqlite"_s : u"postgres"_s);
}

void TestShop::load(Database &db, int version)
{
    QFile file(frozenSchemaFile(version));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(u"no frozen schema for version %1: %2"_s.arg(version).arg(file.fileName()));
    // All statements run in one transaction committed after the last; a bad line or failing
    // statement throws before the commit is reached.
    DbTransaction work(db);
    int statements = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString sql = line.trimmed();
        if (sql.isEmpty() || sql.startsWith(u"--"_s))
            continue;
        if (!sql.endsWith(u';'))
            throw AppError(
                u"%1: a statement takes one line ending in ';': %2"_s.arg(file.fileName(), sql));
        // The trailing ';' is cut off, so "create table t (a int);" runs as "create table t (a
        // int)".
        db.execute(sql.chopped(1));
        ++statements;
    }
    // A file of only blank and "--" lines counts as a missing schema.
    if (statements == 0)
        throw AppError(u"%1 holds no statement"_s.arg(file.fileName()));
    work.commit();
}

TestShop::~TestShop()
{
    // The shop's own connection is closed before anything is dropped; a SQLite shop ends here, its
    // folder removed with m_dir.
    m_db.reset();
    if (m_pgDatabase.isEmpty())
        return;
    // A failed drop is only warned about, since a destructor must not throw; "with (force)" also
    // ends other sessions, such as a second connection made from settings().
    try {
        Database server(pgServer(u"postgres"_s));
        server.open();
        server.execute(u"drop database if exists %1 with (force)"_s.arg(m_pgDatabase));
    } catch (const AppError &e) {
        qWarning("could not drop test database: %s", qPrintable(e.message()));
    }
}

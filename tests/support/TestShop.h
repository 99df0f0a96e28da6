#pragma once

#include "core/data/ConnectionSettings.h"
#include "core/data/Database.h"
#include "core/data/SchemaDefinition.h"

#include <QTemporaryDir>

#include <memory>

// A fresh shop database for one test, on the engine that ctest names in
// SMPOS_TEST_ENGINE ("sqlite" or "postgres"), made by the production schema
// code. An older version is loaded from the frozen files of that version
// (schema/v<N>-<engine>.sql beside this file), so that a change of today's
// schema code cannot move the starting point of the upgrade tests with it.
// PostgreSQL is reached through PGHOST, PGPORT and PGUSER; when it cannot be
// reached the constructor throws and the test fails.
class TestShop
{
public:
    enum class Tables
    {
        Created,
        None
    };

    explicit TestShop(int version = smpos::SchemaDefinition::CurrentVersion,
                      Tables tables = Tables::Created);
    ~TestShop();
    TestShop(const TestShop &) = delete;
    TestShop &operator=(const TestShop &) = delete;

    smpos::Database &db() { return *m_db; }
    // For a second connection to the same database.
    const smpos::ConnectionSettings &settings() const { return m_settings; }
    // The program folder of a SQLite shop (empty on PostgreSQL).
    QString folder() const { return m_dir.path(); }

    static smpos::Engine engine();
    static QString engineName();

    // Runs the statements of a frozen schema file, one per line ending in ';'.
    static void load(smpos::Database &db, int version);
    // The frozen file of a version on the engine of the test.
    static QString frozenSchemaFile(int version);

private:
    QTemporaryDir m_dir;
    QString m_pgDatabase;
    smpos::ConnectionSettings m_settings;
    std::unique_ptr<smpos::Database> m_db;
};

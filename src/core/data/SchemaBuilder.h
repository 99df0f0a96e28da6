#pragma once

#include "core/data/Right.h"
#include "core/data/SchemaDefinition.h"

#include <QStringList>

namespace smpos {

class Database;

struct RightSeed
{
    Right id;
    QString name;
    Right parentId;
    int sinceVersion = 1;
};

// Writes the shop database's tables, indexes and built-in rows.
class SchemaBuilder
{
public:
    static QString createTableSql(const SqlDialect &dialect, const TableDef &table,
                                  int version = SchemaDefinition::CurrentVersion);
    static QString addColumnSql(const SqlDialect &dialect, const QString &table,
                                const ColumnDef &column);
    static QString createIndexSql(const IndexDef &index);
    // Makes the index with its statistics setting.
    static void createIndex(Database &db, const IndexDef &index);

    // A new database at the given version (the current one unless a test wants
    // an old file), in one transaction: every table and index, then the
    // built-in rows.
    static void create(Database &db, int version = SchemaDefinition::CurrentVersion);
    // The PostgreSQL extensions the schema's columns and indexes use; nothing on SQLite.
    static void createExtensions(Database &db);
    // Has PostgreSQL sample wider than its default for the column statistics
    // its plans lean on most; nothing on SQLite.
    static void widenStatistics(Database &db);

    // The rights tree: groups 100, 200, 300, 400 and every right under them.
    static const QList<RightSeed> &rights();
    // Adds the right with that id to the rights tree.
    static void insertRight(Database &db, Right id);

    // What a database lacks against the definition of its version: missing
    // tables and columns, each named in one line. Empty when it is complete.
    static QStringList missingParts(Database &db, int version);

private:
    static void seed(Database &db, int version);
};

} // namespace smpos

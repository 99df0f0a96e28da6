#pragma once

#include "core/data/ConnectionSettings.h"

#include <QStringList>

namespace smpos {

class Database;

// Whether a database holds a whole shop: every table and column of its schema
// version and the built-in rows every window relies on. Each problem is one
// line in Chinese; none means whole.
class ShopIntegrity
{
public:
    // The lines SQLite's integrity check reports (nothing on PostgreSQL,
    // whose server keeps its own files sound).
    static QStringList damage(Database &db);
    // The built-in rows: the administrator, the cash payment mode, the
    // walk-in client and the shop's own data row.
    static QStringList missingRows(Database &db);
    // Missing tables, columns and built-in rows against the given version.
    static QStringList problems(Database &db, int version);
    // Damage, then problems at the version the database records.
    static QStringList check(Database &db);

    // A statement for PostgreSQL that raises an error naming the first
    // problem the database has against the given version, so that it can end
    // a transaction that must leave a whole shop or nothing.
    static QString postgresAssertion(int version);

    // What is wrong with a SQLite file's header that SQLite itself would not
    // say as such (empty when nothing): not a SQLite file, or a write
    // version that would open it read-only.
    static QString sqliteHeaderProblem(const QString &file);
};

} // namespace smpos

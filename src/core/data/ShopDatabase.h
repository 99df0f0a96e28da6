#pragma once

#include "core/data/ConnectionSettings.h"
#include "core/data/SchemaUpgrade.h"

#include <memory>

namespace smpos {

class Database;

// Opening the shop's database the way the program starts: connect, create the
// tables and built-in rows where nothing is stored yet, then upgrade an older
// file, all under the SchemaChangeLock. Nothing is stored where there is no
// SQLite file, in a SQLite database without a single table (as a bare
// connection leaves it) and in an empty PostgreSQL database. An existing file
// that is empty (0 bytes), damaged or another program's, and a PostgreSQL
// database with other tables, are refused with AppError and left as they are.
// A file another program holds locked is waited for (BusyWait) and, when the
// wait is given up, reported as locked, never as damaged; a file or folder
// that cannot be written is named before anything else is tried.
class ShopDatabase
{
public:
    enum class Create
    {
        IfMissing,
        // A missing database is refused.
        Never,
        // Only a new shop: an existing one is refused untouched, not upgraded.
        OnlyNew
    };

    struct Opened
    {
        std::unique_ptr<Database> db;
        bool created = false;
        SchemaUpgrade::Result upgrade;
        // What was done with the files of a restore that was cut off, for
        // the user; empty when there were none.
        QString settledRestore;
    };

    static Opened open(const ConnectionSettings &settings, Create create = Create::IfMissing);

    // Whether the database holds the shop's tables at all. A database that
    // cannot be read raises DbError.
    static bool isInitialized(Database &db);

    // Why the program could not keep data in a SQLite file: its folder, the
    // file or one of its journal files cannot be written (a read-only folder,
    // file or disk). The text names the path; empty when nothing is in the
    // way, for a folder not made yet and on PostgreSQL. Looks only.
    static QString writeProblem(const ConnectionSettings &settings);
};

} // namespace smpos

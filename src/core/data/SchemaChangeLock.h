#pragma once

#include "core/data/ConnectionSettings.h"

#include <memory>

class QLockFile;

namespace smpos {

class Database;

// One schema change at a time on a database (a program start that may create
// or upgrade the tables, smposctl init and upgrade): the look at what is there
// and the change itself both happen while it is held, so runs started together
// queue up and each finds the work of the one before it. SQLite: a
// lock file beside the database file; PostgreSQL: an advisory lock held by a
// session of its own, which the server drops with the session.
class SchemaChangeLock
{
public:
    // Waits until the lock is free; a missing folder of a SQLite file is made,
    // as opening the database would. Raises AppError when it cannot be taken.
    explicit SchemaChangeLock(const ConnectionSettings &settings);
    ~SchemaChangeLock();
    SchemaChangeLock(const SchemaChangeLock &) = delete;
    SchemaChangeLock &operator=(const SchemaChangeLock &) = delete;

private:
    std::unique_ptr<QLockFile> m_file;
    std::unique_ptr<Database> m_session;
};

} // namespace smpos

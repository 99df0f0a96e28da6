#pragma once

#include <QString>

namespace smpos {

class Database;

// A unit of work for a multi-statement write: begins on construction and rolls
// back on destruction unless commit() was called. Units do not nest: one begun
// while a transaction is open raises AppError instead of committing the open
// one, so a document is never saved half by a routine it calls.
class DbTransaction
{
public:
    explicit DbTransaction(Database &db);
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit();

    // Keeps other sessions from writing the table until this unit ends, so
    // that what it read of the table stays true; SQLite's transaction
    // already keeps every other writer out.
    void lockTable(const QString &table);

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace smpos

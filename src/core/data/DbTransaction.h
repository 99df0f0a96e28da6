#pragma once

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

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace smpos

#pragma once

namespace smpos {

class Database;

// A unit of work for a multi-statement write: begins on construction and rolls
// back on destruction unless commit() was called.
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

#include "data/DbTransaction.h"

#include "base/AppError.h"
#include "data/Database.h"

namespace smpos {

DbTransaction::DbTransaction(Database &db) : m_db(db)
{
    m_db.begin();
}

DbTransaction::~DbTransaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const AppError &) {
        // The connection is gone; the engine discards the transaction itself.
    }
}

void DbTransaction::commit()
{
    m_db.commit();
    m_done = true;
}

} // namespace smpos

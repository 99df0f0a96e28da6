/*
 * Wraps one transaction of a Database: it begins in the constructor and ends with commit(), or
 * else the destructor rolls it back as the scope unwinds.
 */
#include "core/data/DbTransaction.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

DbTransaction::DbTransaction(Database &db) : m_db(db)
{
    if (m_db.inTransaction())
        throw AppError(u"已有未完成的事务，不能在其中开始新的事务！"_s);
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

void DbTransaction::lockTable(const QString &table)
{
    const QString lock = m_db.dialect().lockTableStatement(table);
    if (!lock.isEmpty())
        m_db.execute(lock);
}

void DbTransaction::commit()
{
    m_db.commit();
    // Set only once the commit has returned, so a commit that throws still gets its rollback.
    m_done = true;
}

} // namespace smpos

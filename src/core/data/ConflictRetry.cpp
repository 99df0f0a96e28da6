/*
 * Decides whether a database error may be retried, and sleeps between tries.
 */
#include "core/data/ConflictRetry.h"

#include "core/data/Database.h"

#include <QRandomGenerator>
#include <QThread>

namespace smpos {

bool ConflictRetry::isConflict(const Database &db, const DbError &error)
{
    // Inside an open transaction a conflict passes on, as rerunning would not start afresh.
    return !db.inTransaction() && db.dialect().isConflict(error.code());
}

void ConflictRetry::pause(int attempt)
{
    // Attempt 3 sleeps a random 1 to 30 ms.
    const int most = 10 * attempt;
    QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(1, most + 1)));
}

} // namespace smpos

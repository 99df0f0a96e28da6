#pragma once

#include <QString>

namespace smpos {

// The files a restore of a SQLite shop leaves beside the database while it
// swaps them: the checked copy of the backup waits as "<file>.restoring", the
// data it replaces as "<file>.before-restore" until the restored file has
// opened. A restore that was cut off between its steps (the power went, the
// program was killed) leaves them behind; the next start settles them before
// it opens anything, so that no new empty shop is ever made beside them.
class RestoreLeftovers
{
public:
    static QString candidateFile(const QString &databaseFile);
    static QString keptFile(const QString &databaseFile);

    // Finishes or rolls back a restore that was cut off. The data that was
    // replaced wins unless the restored file is a whole shop: without a
    // database file, the kept one comes back; with one that is whole, the
    // restore is done and the kept file goes; with one that is not, the kept
    // one comes back in its place. Says in Chinese what it did, or nothing
    // when there was nothing to settle. Raises AppError when a file cannot be
    // moved, leaving every file there is.
    static QString settle(const QString &databaseFile);
};

} // namespace smpos

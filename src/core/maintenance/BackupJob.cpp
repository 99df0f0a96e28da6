/*
 * Runs the backup copy on the thread pool; the future carries any failure as text, not as an
 * exception.
 */
#include "core/maintenance/BackupJob.h"

#include "core/base/AppError.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QtConcurrent/QtConcurrentRun>

namespace smpos {

QFuture<QString> BackupJob::start(const ConnectionSettings &settings, const QString &file)
{
    // Captured by copy: the caller's references need not outlive the running task.
    return QtConcurrent::run([settings, file] {
        try {
            DatabaseBackup::copyTo(settings, file);
            return QString();
        } catch (const AppError &e) {
            return e.message();
        }
    });
}

} // namespace smpos

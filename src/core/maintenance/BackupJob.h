#pragma once

#include "core/data/ConnectionSettings.h"

#include <QFuture>
#include <QString>

namespace smpos {

// A backup copy made off the calling thread, so that a window can show its
// wait dialog while the copy runs instead of freezing.
class BackupJob
{
public:
    // Starts DatabaseBackup::copyTo(settings, file) on the thread pool. The
    // future's result is the reason the copy failed, or an empty text.
    static QFuture<QString> start(const ConnectionSettings &settings, const QString &file);
};

} // namespace smpos

#pragma once

#include "core/data/ConnectionSettings.h"

#include <QDateTime>
#include <QString>

namespace smpos {

// Backup copies of the shop's database, consistent even while other tills
// write: SQLite's VACUUM INTO on a connection of its own, pg_dump for a
// PostgreSQL server.
class DatabaseBackup
{
public:
    // "YYYYMMDDHHMMSS.dbbak" from the local time; two backups in one second
    // share a name, and the later one replaces the earlier.
    static QString fileName(const QDateTime &when);
    // "YYYYMMDDHHMM.dbbak": the name the backup dialog proposes; two backups
    // in one minute propose the same name.
    static QString proposedFileName(const QDateTime &when);

    // Writes the copy to file, replacing an older one; creates the folder.
    // The file appears under its name only whole and flushed to disk; a failed
    // copy leaves an older one of that name as it was. A relative file is taken
    // from the working folder, so callers resolve the backup folder first.
    // Raises AppError with the reason when no copy could be made.
    static void copyTo(const ConnectionSettings &settings, const QString &file);
};

} // namespace smpos

/*
 * Settles the files a cut-off SQLite restore left beside the database. settle() does nothing
 * unless the kept file exists. Otherwise, holding the schema change lock, it decides which copy
 * stays from whether the database file exists and whether it passes isWholeShop. Where needed it
 * moves the kept copy back with putBack, then deletes the other files together with their SQLite
 * side files.
 */
#include "core/data/RestoreLeftovers.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SchemaChangeLock.h"
#include "core/data/ShopIntegrity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
void removeSqliteFiles(const QString &file)
{
    // The empty suffix removes the database itself, and the other suffixes remove its side files.
    // A failed removal is ignored, which covers side files that were never there.
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(file + suffix);
}

QString native(const QString &file)
{
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

// Whether the file holds a whole shop; it is only read.
bool isWholeShop(const QString &file)
{
    // A file whose header is already faulty is rejected without being opened. Otherwise it is
    // opened read-only so the check cannot change it, and any AppError while opening or checking
    // counts as not whole.
    if (!ShopIntegrity::sqliteHeaderProblem(file).isEmpty())
        return false;
    try {
        Database db(ConnectionSettings::sqlite(file), Database::Access::ReadOnly);
        db.open();
        return ShopIntegrity::check(db).isEmpty();
    } catch (const AppError &) {
        return false;
    }
}

void putBack(const QString &kept, const QString &file)
{
    // QFile::rename does not overwrite an existing file, which is why settle removes the database
    // file and its side files just before each call.
    if (!QFile::rename(kept, file)) {
        throw AppError(u"上次恢复数据库未完成，无法把原来的数据库 %1 换回 %2，请检查目录的写入权限！"_s
                           .arg(native(kept), native(file)));
    }
}
} // namespace

QString RestoreLeftovers::candidateFile(const QString &databaseFile)
{
    return databaseFile + u".restoring"_s;
}

QString RestoreLeftovers::keptFile(const QString &databaseFile)
{
    return databaseFile + u".before-restore"_s;
}

QString RestoreLeftovers::settle(const QString &databaseFile)
{
    const QString kept = keptFile(databaseFile);
    // Checked once before taking the lock, so a normal start with nothing to settle never waits
    // for it. It is checked again after, because a restore that held the lock may have finished
    // and removed the kept file in the meantime.
    if (!QFileInfo::exists(kept))
        return {};
    // A restore running now in another program swaps its files under this lock.
    const SchemaChangeLock lock(ConnectionSettings::sqlite(databaseFile));
    if (!QFileInfo::exists(kept))
        return {};

    QString done;
    if (!QFileInfo::exists(databaseFile)) {
        removeSqliteFiles(databaseFile);
        putBack(kept, databaseFile);
        done = u"上次恢复数据库时程序中断，已换回恢复前的数据库 %1。"_s.arg(native(databaseFile));
    } else if (isWholeShop(databaseFile)) {
        removeSqliteFiles(kept);
        done = u"上次恢复数据库时程序中断，恢复的数据库已完整，恢复已完成：%1。"_s.arg(
            native(databaseFile));
    } else {
        // The incomplete file is a copy of a backup that is still where it was.
        removeSqliteFiles(databaseFile);
        putBack(kept, databaseFile);
        done = u"上次恢复数据库时程序中断，恢复的数据库不完整，已换回恢复前的数据库 %1。"_s.arg(
            native(databaseFile));
    }
    // The waiting copy of the backup is no longer needed in any case. This line is reached only
    // when no rename failed.
    removeSqliteFiles(candidateFile(databaseFile));
    return done;
}

} // namespace smpos

#include "core/maintenance/DatabaseBackup.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/maintenance/PostgresTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A large shop's dump may take a while; a hung server must not hang the exit forever.
constexpr int DumpTimeoutMs = 30 * 60 * 1000;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Forces a file's data, or a folder's entries, onto the disk: a backup taken
// at closing time must survive the power going off right after.
void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw AppError(u"无法写入备份文件：%1（%2）"_s.arg(path, systemError(errno)));
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        throw AppError(u"无法写入备份文件：%1（%2）"_s.arg(path, systemError(error)));
}

// The finished copy takes the final name in one rename that replaces an older
// copy of that name, so the name always holds a whole backup.
void moveIntoPlace(const QString &partial, const QString &file)
{
    const QByteArray from = QFile::encodeName(partial);
    const QByteArray to = QFile::encodeName(file);
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int error = errno;
        QFile::remove(partial);
        throw AppError(u"无法写入备份文件：%1（%2）"_s.arg(file, systemError(error)));
    }
    syncToDisk(QFileInfo(file).absolutePath());
}

void sqliteCopy(const ConnectionSettings &settings, const QString &partial)
{
    Database source(settings);
    source.open(true);
    source.execute(u"VACUUM INTO :file"_s, {partial});
}

void postgresDump(const ConnectionSettings &settings, const QString &partial)
{
    const PostgresTool::Result dump = PostgresTool::run(
        settings, u"pg_dump"_s,
        {u"--format=custom"_s, u"--no-password"_s, u"--file"_s, partial, u"--dbname"_s,
         PostgresTool::connectionString(settings)},
        DumpTimeoutMs);
    if (!dump.ok)
        throw AppError(u"数据库备份失败：%1"_s.arg(dump.err));
}
} // namespace

QString DatabaseBackup::fileName(const QDateTime &when)
{
    return when.toString(u"yyyyMMddHHmmss"_s) + u".dbbak"_s;
}

QString DatabaseBackup::proposedFileName(const QDateTime &when)
{
    return when.toString(u"yyyyMMddHHmm"_s) + u".dbbak"_s;
}

void DatabaseBackup::copyTo(const ConnectionSettings &settings, const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(u"无法创建备份目录：%1"_s.arg(folder));
    // Written beside its final name, so that the rename stays on one file system.
    const QString partial = file + u".part"_s;
    QFile::remove(partial);
    try {
        if (settings.engine == Engine::SQLite)
            sqliteCopy(settings, partial);
        else
            postgresDump(settings, partial);
        syncToDisk(partial);
    } catch (const AppError &) {
        QFile::remove(partial);
        throw;
    }
    moveIntoPlace(partial, file);
}

} // namespace smpos

#include "core/maintenance/DatabaseBackup.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
    QProcess dump;
    dump.setProgram(u"pg_dump"_s);
    dump.setArguments({u"--format=custom"_s, u"--no-password"_s, u"--host"_s, settings.host,
                       u"--port"_s, QString::number(settings.port), u"--username"_s, settings.user,
                       u"--file"_s, partial, settings.database});
    dump.start();
    if (!dump.waitForStarted())
        throw AppError(u"无法启动 pg_dump，请安装 PostgreSQL 客户端程序！"_s);
    if (!dump.waitForFinished(DumpTimeoutMs)) {
        dump.kill();
        dump.waitForFinished();
        throw AppError(u"数据库备份超时！"_s);
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        throw AppError(u"数据库备份失败：%1"_s.arg(
            QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()));
    }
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

#include "maintenance/DatabaseBackup.h"

#include "base/AppError.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A large shop's dump may take a while; a hung server must not hang the exit forever.
constexpr int DumpTimeoutMs = 30 * 60 * 1000;

void sqliteCopy(const ConnectionSettings &settings, const QString &file)
{
    // The copy is written next to its final name first, so a failed backup
    // never leaves a half-written file under the real name.
    const QString partial = file + u".part"_s;
    QFile::remove(partial);
    {
        Database source(settings);
        source.open(true);
        source.execute(u"VACUUM INTO :file"_s, {partial});
    }
    QFile::remove(file);
    if (!QFile::rename(partial, file)) {
        QFile::remove(partial);
        throw AppError(u"无法写入备份文件：%1"_s.arg(file));
    }
}

void postgresDump(const ConnectionSettings &settings, const QString &file)
{
    QProcess dump;
    dump.setProgram(u"pg_dump"_s);
    dump.setArguments({u"--format=custom"_s, u"--no-password"_s, u"--host"_s, settings.host,
                       u"--port"_s, QString::number(settings.port), u"--username"_s, settings.user,
                       u"--file"_s, file, settings.database});
    dump.start();
    if (!dump.waitForStarted())
        throw AppError(u"无法启动 pg_dump，请安装 PostgreSQL 客户端程序！"_s);
    if (!dump.waitForFinished(DumpTimeoutMs)) {
        dump.kill();
        dump.waitForFinished();
        QFile::remove(file);
        throw AppError(u"数据库备份超时！"_s);
    }
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        QFile::remove(file);
        throw AppError(u"数据库备份失败：%1"_s.arg(
            QString::fromLocal8Bit(dump.readAllStandardError()).trimmed()));
    }
}
} // namespace

QString DatabaseBackup::fileName(const QDateTime &when)
{
    return when.toString(u"yyyyMMddHHmmss"_s) + u".dbbak"_s;
}

void DatabaseBackup::copyTo(const ConnectionSettings &settings, const QString &file)
{
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(u"无法创建备份目录：%1"_s.arg(folder));
    if (settings.engine == Engine::SQLite)
        sqliteCopy(settings, file);
    else
        postgresDump(settings, file);
}

} // namespace smpos

#include "core/maintenance/DatabaseRestore.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SchemaChangeLock.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/ShopDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// A large shop's archive may take a while; a hung server must not hang the
// window forever.
constexpr int ToolTimeoutMs = 30 * 60 * 1000;

AppError refused(const QString &reason)
{
    return AppError(
        u"所选文件不是本系统的数据库备份或已损坏（%1），当前数据未做任何改动！"_s.arg(reason));
}

void checkVersion(int version)
{
    if (version < 1)
        throw refused(u"没有版本记录"_s);
    if (version > SchemaDefinition::CurrentVersion) {
        throw AppError(u"备份的数据库版本为 %1，本程序只能使用到版本 %2 的数据库，请先升级程序！"_s
                           .arg(version)
                           .arg(SchemaDefinition::CurrentVersion));
    }
}

void removeSqliteFiles(const QString &file)
{
    for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s})
        QFile::remove(file + suffix);
}

struct ToolRun
{
    bool ok = false;
    QByteArray out;
    QString err;
};

// Runs a PostgreSQL client program; its password, if the settings hold one,
// goes through the environment, never the command line.
ToolRun runTool(const ConnectionSettings &settings, const QString &program,
                const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!settings.password.isEmpty())
        env.insert(u"PGPASSWORD"_s, settings.password);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForStarted())
        throw AppError(u"无法启动 %1，请安装 PostgreSQL 客户端程序！"_s.arg(program));
    ToolRun run;
    if (!tool.waitForFinished(ToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        run.err = u"%1 超时"_s.arg(program);
        return run;
    }
    run.out = tool.readAllStandardOutput();
    run.err = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
    run.ok = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    return run;
}

QStringList connectionArguments(const ConnectionSettings &s)
{
    return {u"--host"_s,     s.host, u"--port"_s,       QString::number(s.port),
            u"--username"_s, s.user, u"--no-password"_s};
}

QString temporaryPath(const QString &suffix)
{
    return QDir::temp().filePath(
        u"smpos-restore-%1%2"_s.arg(QUuid::createUuid().toString(QUuid::WithoutBraces), suffix));
}

// Before the archive's own statements: every table of the shop's schema goes,
// so that tables a later version added do not outlive a restore of an older
// backup with their old rows.
const QString DropTables =
    u"do $$ declare t record; begin "
    "for t in select tablename from pg_tables where schemaname='public' loop "
    "execute 'drop table if exists public.' || quote_ident(t.tablename) || ' cascade'; "
    "end loop; end $$;\n"_s;
} // namespace

DatabaseRestore::DatabaseRestore(ConnectionSettings live, QString backupFile)
    : m_live(std::move(live)), m_backup(std::move(backupFile))
{
}

DatabaseRestore::~DatabaseRestore()
{
    if (!m_candidate.isEmpty() && !m_replaced)
        removeSqliteFiles(m_candidate);
    if (!m_script.isEmpty())
        QFile::remove(m_script);
}

QString DatabaseRestore::keptFile(const QString &databaseFile)
{
    return databaseFile + u".before-restore"_s;
}

void DatabaseRestore::prepare()
{
    const QFileInfo backup(m_backup);
    if (!backup.isFile())
        throw AppError(u"备份文件不存在：%1"_s.arg(QDir::toNativeSeparators(m_backup)));
    if (m_live.engine == Engine::SQLite)
        prepareSqlite();
    else
        preparePostgres();
    m_prepared = true;
}

void DatabaseRestore::prepareSqlite()
{
    QFile file(m_backup);
    if (!file.open(QIODevice::ReadOnly))
        throw refused(u"无法读取：%1"_s.arg(file.errorString()));
    if (file.read(16) != QByteArrayLiteral("SQLite format 3\0"))
        throw refused(u"不是 SQLite 数据库文件"_s);
    file.close();

    // Checked and upgraded as a copy beside the database file, so that the
    // swap is one rename on one file system and the backup stays as it was.
    const QString folder = QFileInfo(m_live.sqliteFile).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(u"无法创建数据库目录：%1"_s.arg(QDir::toNativeSeparators(folder)));
    m_candidate = m_live.sqliteFile + u".restoring"_s;
    removeSqliteFiles(m_candidate);
    if (!QFile::copy(m_backup, m_candidate)) {
        throw AppError(u"无法复制备份文件到 %1！"_s.arg(
            QDir::toNativeSeparators(QFileInfo(m_candidate).absolutePath())));
    }
    try {
        {
            Database copy(ConnectionSettings::sqlite(m_candidate), Database::Access::ReadOnly);
            try {
                copy.open();
                QStringList damage;
                for (const auto &row : copy.query(u"PRAGMA integrity_check"_s)) {
                    const QString line = row.at(0).toString();
                    if (line != u"ok"_s)
                        damage << line;
                }
                if (!damage.isEmpty())
                    throw refused(damage.first());
                if (!copy.tables().contains(u"dbverinfo"_s))
                    throw refused(u"没有本系统的数据表"_s);
                const RecordSet ver = copy.query(u"select ver from dbverinfo limit 1"_s);
                m_version = ver.isEmpty() ? 0 : ver.integer(u"ver"_s);
            } catch (const DbError &e) {
                throw refused(e.message());
            }
        }
        checkVersion(m_version);
        // An older backup is brought to this program's version before it
        // goes live; when that fails the live file stays.
        const ShopDatabase::Opened opened = ShopDatabase::open(
            ConnectionSettings::sqlite(m_candidate), ShopDatabase::Create::Never);
        if (!opened.upgrade.ok()) {
            throw AppError(u"备份的数据库无法升级到当前版本（%1），当前数据未做任何改动！"_s.arg(
                opened.upgrade.error));
        }
    } catch (...) {
        removeSqliteFiles(m_candidate);
        m_candidate.clear();
        throw;
    }
}

void DatabaseRestore::preparePostgres()
{
    const ToolRun list = runTool(m_live, u"pg_restore"_s, {u"--list"_s, m_backup});
    if (!list.ok)
        throw refused(list.err.isEmpty() ? u"不是 pg_dump 的备份文件"_s : list.err);
    const QString contents = QString::fromUtf8(list.out);
    if (!contents.contains(QRegularExpression(u"TABLE DATA public dbverinfo\\b"_s)))
        throw refused(u"没有本系统的数据表"_s);

    const ToolRun data =
        runTool(m_live, u"pg_restore"_s,
                {u"--data-only"_s, u"--table=dbverinfo"_s, u"--file=-"_s, m_backup});
    if (!data.ok)
        throw refused(data.err);
    const QStringList lines = QString::fromUtf8(data.out).split(u'\n');
    m_version = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).startsWith(u"COPY public.dbverinfo"_s)) {
            m_version = lines.at(i + 1).trimmed().toInt();
            break;
        }
    }
    checkVersion(m_version);

    // The whole archive is read here: a damaged block is found now, while
    // the live tables are still untouched.
    m_script = temporaryPath(u".sql"_s);
    const ToolRun script = runTool(m_live, u"pg_restore"_s,
                                   {u"--clean"_s, u"--if-exists"_s, u"--no-owner"_s,
                                    u"--no-privileges"_s, u"--file"_s, m_script, m_backup});
    if (!script.ok) {
        QFile::remove(m_script);
        m_script.clear();
        throw refused(script.err);
    }
}

void DatabaseRestore::replace()
{
    if (!m_prepared)
        throw AppError(u"备份文件尚未检查，不能恢复！"_s);
    if (m_live.engine == Engine::SQLite)
        replaceSqlite();
    else
        replacePostgres();
    m_replaced = true;
}

void DatabaseRestore::replaceSqlite()
{
    const QString live = m_live.sqliteFile;
    // The last connection to close removes the write-ahead log: one still
    // there belongs to another program that has the file open (or to one
    // that ended without closing, which one open and close tidies up).
    if (QFile::exists(live + u"-wal"_s)) {
        Database probe(ConnectionSettings::sqlite(live));
        probe.open(true);
        probe.close();
    }
    if (QFile::exists(live + u"-wal"_s))
        throw AppError(u"数据库正被其它程序使用，请先关闭其它使用此数据库的程序，再恢复数据库！"_s);

    const SchemaChangeLock lock(m_live);
    const QString kept = keptFile(live);
    removeSqliteFiles(kept);
    QFile::remove(live + u"-shm"_s);
    if (QFile::exists(live) && !QFile::rename(live, kept))
        throw AppError(u"无法替换数据库文件：%1"_s.arg(QDir::toNativeSeparators(live)));
    if (!QFile::rename(m_candidate, live)) {
        QFile::rename(kept, live);
        throw AppError(u"无法替换数据库文件：%1"_s.arg(QDir::toNativeSeparators(live)));
    }
}

void DatabaseRestore::replacePostgres()
{
    const QString preamble = temporaryPath(u"-drop.sql"_s);
    QFile drop(preamble);
    if (!drop.open(QIODevice::WriteOnly) || drop.write(DropTables.toUtf8()) < 0)
        throw AppError(u"无法写入临时文件：%1"_s.arg(preamble));
    drop.close();

    ToolRun run;
    {
        // No till creates or upgrades the tables while they are replaced.
        const SchemaChangeLock lock(m_live);
        QStringList arguments{u"--no-psqlrc"_s, u"--quiet"_s, u"--single-transaction"_s, u"--set"_s,
                              u"ON_ERROR_STOP=1"_s};
        arguments << connectionArguments(m_live);
        arguments << u"--dbname"_s << m_live.database << u"--file"_s << preamble << u"--file"_s
                  << m_script;
        try {
            run = runTool(m_live, u"psql"_s, arguments);
        } catch (...) {
            QFile::remove(preamble);
            throw;
        }
    }
    QFile::remove(preamble);
    if (!run.ok)
        throw AppError(u"数据库恢复失败，数据未做任何改动：%1"_s.arg(run.err));
}

void DatabaseRestore::putBackSqlite()
{
    const QString live = m_live.sqliteFile;
    const QString kept = keptFile(live);
    if (!QFile::exists(kept))
        return;
    removeSqliteFiles(live);
    QFile::rename(kept, live);
}

void DatabaseRestore::finish(Database &live)
{
    live.close();
    if (m_live.engine == Engine::SQLite) {
        try {
            live.open(true);
            if (!live.exists(u"select ver from dbverinfo limit 1"_s))
                throw AppError(u"没有版本记录"_s);
        } catch (const AppError &e) {
            live.close();
            putBackSqlite();
            live.open(true);
            throw AppError(u"恢复的数据库无法打开（%1），已换回原来的数据库！"_s.arg(e.message()));
        }
        QFile::remove(keptFile(m_live.sqliteFile));
        return;
    }
    // The archive's tables are in; an older backup is brought up to date.
    live.open();
    const ShopDatabase::Opened opened = ShopDatabase::open(m_live, ShopDatabase::Create::Never);
    if (!opened.upgrade.ok()) {
        throw AppError(u"数据库已恢复，但未能升级到当前版本：%1"_s.arg(opened.upgrade.error));
    }
}

void DatabaseRestore::run(Database &live, const QString &backupFile)
{
    DatabaseRestore restore(live.settings(), backupFile);
    restore.prepare();
    live.close();
    try {
        restore.replace();
    } catch (...) {
        live.open(true);
        throw;
    }
    restore.finish(live);
}

} // namespace smpos

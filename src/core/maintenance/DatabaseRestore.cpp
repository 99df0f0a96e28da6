#include "core/maintenance/DatabaseRestore.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/RestoreLeftovers.h"
#include "core/data/SchemaChangeLock.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/ShopDatabase.h"
#include "core/data/ShopIntegrity.h"
#include "core/maintenance/PostgresTool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

PostgresTool::Result runTool(const ConnectionSettings &settings, const QString &program,
                             const QStringList &arguments)
{
    return PostgresTool::run(settings, program, arguments, ToolTimeoutMs);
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
    const QString header = ShopIntegrity::sqliteHeaderProblem(m_backup);
    if (!header.isEmpty())
        throw refused(header);

    // Checked and upgraded as a copy beside the database file, so that the
    // swap is one rename on one file system and the backup stays as it was.
    const QString folder = QFileInfo(m_live.sqliteFile).absolutePath();
    if (!QDir().mkpath(folder))
        throw AppError(u"无法创建数据库目录：%1"_s.arg(QDir::toNativeSeparators(folder)));
    m_candidate = RestoreLeftovers::candidateFile(m_live.sqliteFile);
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
                QStringList problems = ShopIntegrity::damage(copy);
                if (problems.isEmpty() && !copy.tables().contains(u"dbverinfo"_s))
                    throw refused(u"没有本系统的数据表"_s);
                if (problems.isEmpty()) {
                    const RecordSet ver = copy.query(u"select ver from dbverinfo limit 1"_s);
                    m_version = ver.isEmpty() ? 0 : ver.integer(u"ver"_s);
                    checkVersion(m_version);
                    problems = ShopIntegrity::problems(copy, m_version);
                }
                if (!problems.isEmpty())
                    throw refused(problems.first());
            } catch (const DbError &e) {
                throw refused(e.message());
            }
        }
        // An older backup is brought to this program's version before it
        // goes live; when that fails the live file stays.
        try {
            const ShopDatabase::Opened opened = ShopDatabase::open(
                ConnectionSettings::sqlite(m_candidate), ShopDatabase::Create::Never);
            if (!opened.upgrade.ok()) {
                throw AppError(u"备份的数据库无法升级到当前版本（%1），当前数据未做任何改动！"_s.arg(
                    opened.upgrade.error));
            }
            const QStringList problems =
                ShopIntegrity::problems(*opened.db, SchemaDefinition::CurrentVersion);
            if (!problems.isEmpty())
                throw refused(problems.first());
        } catch (const DbError &e) {
            throw refused(e.message());
        }
    } catch (...) {
        removeSqliteFiles(m_candidate);
        m_candidate.clear();
        throw;
    }
}

void DatabaseRestore::preparePostgres()
{
    const PostgresTool::Result list = runTool(m_live, u"pg_restore"_s, {u"--list"_s, m_backup});
    if (!list.ok)
        throw refused(list.err.isEmpty() ? u"不是 pg_dump 的备份文件"_s : list.err);
    const QString contents = QString::fromUtf8(list.out);
    if (!contents.contains(QRegularExpression(u"TABLE DATA public dbverinfo\\b"_s)))
        throw refused(u"没有本系统的数据表"_s);

    const PostgresTool::Result data =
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
    const PostgresTool::Result script = runTool(m_live, u"pg_restore"_s,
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

    // Files of an earlier restore that was cut off are settled, never overwritten.
    RestoreLeftovers::settle(live);
    const SchemaChangeLock lock(m_live);
    const QString kept = RestoreLeftovers::keptFile(live);
    if (QFile::exists(kept))
        throw AppError(u"上次恢复数据库留下的文件 %1 仍在，请重新启动程序后再恢复！"_s.arg(
            QDir::toNativeSeparators(kept)));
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
    const QString check = temporaryPath(u"-check.sql"_s);
    const auto removeFiles = [&] {
        QFile::remove(preamble);
        QFile::remove(check);
    };
    const auto writeFile = [&](const QString &path, const QString &text) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0) {
            removeFiles();
            throw AppError(u"无法写入临时文件：%1"_s.arg(path));
        }
    };
    writeFile(preamble, DropTables);
    // The restored tables are checked inside the same transaction: a backup
    // that lacks a table, a column or a built-in row leaves nothing behind.
    writeFile(check, ShopIntegrity::postgresAssertion(m_version));

    PostgresTool::Result run;
    {
        // No till creates or upgrades the tables while they are replaced.
        const SchemaChangeLock lock(m_live);
        QStringList arguments{u"--no-psqlrc"_s, u"--quiet"_s, u"--single-transaction"_s, u"--set"_s,
                              u"ON_ERROR_STOP=1"_s};
        arguments << u"--dbname"_s << PostgresTool::connectionString(m_live) << u"--file"_s
                  << preamble << u"--file"_s << m_script << u"--file"_s << check;
        try {
            run = runTool(m_live, u"psql"_s, arguments);
        } catch (...) {
            removeFiles();
            throw;
        }
    }
    removeFiles();
    if (!run.ok) {
        static const QRegularExpression problem(u"smpos-check: ([^\n]*)"_s);
        const QRegularExpressionMatch found = problem.match(run.err);
        if (found.hasMatch())
            throw refused(found.captured(1).trimmed());
        throw AppError(u"数据库恢复失败，数据未做任何改动：%1"_s.arg(run.err));
    }
}

void DatabaseRestore::putBackSqlite()
{
    const QString live = m_live.sqliteFile;
    const QString kept = RestoreLeftovers::keptFile(live);
    const SchemaChangeLock lock(m_live);
    if (!QFile::exists(kept))
        return;
    removeSqliteFiles(live);
    if (!QFile::rename(kept, live)) {
        throw AppError(u"恢复的数据库无法打开，原来的数据库仍在 %1，请把它改名为 %2！"_s.arg(
            QDir::toNativeSeparators(kept), QDir::toNativeSeparators(live)));
    }
}

void DatabaseRestore::finish(Database &live)
{
    live.close();
    if (m_live.engine == Engine::SQLite) {
        try {
            live.open(true);
            const QStringList problems =
                ShopIntegrity::problems(live, SchemaDefinition::CurrentVersion);
            if (!problems.isEmpty())
                throw AppError(problems.first());
        } catch (const AppError &e) {
            live.close();
            putBackSqlite();
            live.open(true);
            throw AppError(u"恢复的数据库无法打开（%1），已换回原来的数据库！"_s.arg(e.message()));
        }
        const SchemaChangeLock lock(m_live);
        removeSqliteFiles(RestoreLeftovers::keptFile(m_live.sqliteFile));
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

/*
 * Parses the command line and dispatches to init, upgrade, info, check, backup or restore, or
 * hands "import" to ImportCommand. Each command turns its folder into connection settings through
 * settingsOf, which on SQLite first settles files left by an interrupted restore. An AppError
 * (DbError included) thrown by a command is caught in run, written to err as a failure line, and
 * gives exit code 1. A malformed command line gives exit code 2 through usage. Results go to m_out
 * and problems to m_err, each flushed once written.
 */
#include "AdminCommands.h"

#include "ImportCommand.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/Database.h"
#include "core/data/DayTotals.h"
#include "core/data/SchemaDefinition.h"
#include "core/data/SchemaUpgrade.h"
#include "core/data/RestoreLeftovers.h"
#include "core/data/ShopDatabase.h"
#include "core/data/ShopIntegrity.h"
#include "core/data/StockTotals.h"
#include "core/data/SysLog.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/maintenance/DatabaseRestore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace smpos {

AdminCommands::AdminCommands(QTextStream &out, QTextStream &err) : m_out(out), m_err(err) {}

// Writes the general help and ImportCommand's lines to err; 2 marks a malformed command line.
int AdminCommands::usage()
{
    m_err << u"用法：smposctl <命令> [程序目录]\n"
             "  init [目录]      在程序目录中建立新的数据库\n"
             "  upgrade [目录]   把数据库升级到当前版本\n"
             "  info [目录]      显示数据库版本和数据量\n"
             "  check [目录]     检查数据库是否完整，并把每个商品的库存合计与单据明细\n"
             "                   重新相加的结果比较，只报告差异，不作修改\n"
             "  check --repair [目录]\n"
             "                   同上，但先把有差异的库存合计改为单据明细之和\n"
             "  backup [目录] [文件]\n"
             "                   备份数据库；不指定文件时存入备份目录，以当前时间命名\n"
             "  restore 文件 [目录]\n"
             "                   检查备份文件后用它恢复数据库\n"
             "不指定目录时使用 smposctl 所在的目录。\n"_s;
    m_err << ImportCommand::usage();
    m_err.flush();
    return 2;
}

int AdminCommands::run(const QStringList &arguments)
{
    if (!arguments.isEmpty() && arguments.first() == u"import"_s) {
        const int code =
            ImportCommand(m_out, m_err).run(arguments.mid(1), ProgramFolder::ofExecutable());
        // ImportCommand returns 2 for bad arguments, which becomes the full usage text here.
        return code == 2 ? usage() : code;
    }
    QStringList rest = arguments;
    bool repair = false;
    // The scan starts at index 1, so the command word is never taken as an option. Only one
    // "--repair", and only after "check", is accepted; any other "--" word gives usage. removeAt
    // followed by i-- keeps the index on the next item: ["check","--repair","D:/shop"] becomes
    // ["check","D:/shop"] with repair set.
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (!rest.at(i).startsWith(u"--"_s))
            continue;
        if (rest.first() != u"check"_s || rest.at(i) != u"--repair"_s || repair)
            return usage();
        repair = true;
        rest.removeAt(i--);
    }
    if (!rest.isEmpty() && (rest.first() == u"backup"_s || rest.first() == u"restore"_s)) {
        // backup takes [folder] [file] and restore takes file [folder], so each allows at most two
        // operands; restore needs at least its file.
        if (rest.size() > 3 || (rest.first() == u"restore"_s && rest.size() < 2))
            return usage();
        // Gives the absolute folder named at index i, or the executable's folder when there is
        // none. For example, a bare "backup" uses the tool's folder and an empty file, so a
        // time-stamped name is used.
        const auto folderAt = [&rest](qsizetype i) {
            return QDir(rest.size() > i ? rest.at(i) : ProgramFolder::ofExecutable())
                .absolutePath();
        };
        try {
            if (rest.first() == u"backup"_s)
                return backup(folderAt(1), rest.size() > 2 ? rest.at(2) : QString());
            return restore(rest.at(1), folderAt(2));
        } catch (const AppError &e) {
            m_err << u"失败：%1\n"_s.arg(e.message());
            m_err.flush();
            return 1;
        }
    }
    // The remaining commands take the word and at most a folder.
    if (rest.isEmpty() || rest.size() > 2)
        return usage();
    const QString command = rest.first();
    const QString folder =
        QDir(rest.size() > 1 ? rest.at(1) : ProgramFolder::ofExecutable()).absolutePath();
    try {
        if (command == u"init"_s)
            return init(folder);
        if (command == u"upgrade"_s)
            return upgrade(folder);
        if (command == u"info"_s)
            return info(folder);
        if (command == u"check"_s)
            return check(folder, repair);
    } catch (const AppError &e) {
        m_err << u"失败：%1\n"_s.arg(e.message());
        m_err.flush();
        return 1;
    }
    // An unknown word falls through to usage only after the folder is resolved, without touching
    // any database.
    return usage();
}

ConnectionSettings AdminCommands::settingsOf(const QString &folder)
{
    const ConnectionSettings settings = ConnectionSettings::fromProgramFolder(folder);
    // Only SQLite file databases have leftovers to settle; any message about them is printed
    // before the command's own output.
    if (settings.engine == Engine::SQLite) {
        const QString settled = RestoreLeftovers::settle(settings.sqliteFile);
        if (!settled.isEmpty()) {
            m_out << settled << '\n';
            m_out.flush();
        }
    }
    return settings;
}

int AdminCommands::init(const QString &folder)
{
    const ConnectionSettings settings = settingsOf(folder);
    // An existing shop is refused as it is; a run that waited for another's
    // lock finds the tables that one made.
    const ShopDatabase::Opened opened = ShopDatabase::open(settings, ShopDatabase::Create::OnlyNew);
    // The version printed is the one the new schema was brought to by open.
    m_out << u"已建立数据库：%1（版本 %2）\n"_s.arg(settings.describe())
                 .arg(opened.upgrade.toVersion);
    m_out.flush();
    return 0;
}

int AdminCommands::upgrade(const QString &folder)
{
    const ConnectionSettings settings = settingsOf(folder);
    // Never: a missing database makes open throw instead of creating one. Any upgrade is applied
    // inside open, and its result is read here.
    const ShopDatabase::Opened opened = ShopDatabase::open(settings, ShopDatabase::Create::Never);
    const SchemaUpgrade::Result &r = opened.upgrade;
    if (!r.ok()) {
        m_err << u"升级在版本 %1 处失败：%2\n"_s.arg(r.toVersion).arg(r.error);
        m_err.flush();
        return 1;
    }
    // Equal versions mean no upgrade step ran.
    if (r.fromVersion == r.toVersion)
        m_out << u"数据库已是版本 %1，无需升级。\n"_s.arg(r.toVersion);
    else
        m_out << u"数据库已从版本 %1 升级到版本 %2。\n"_s.arg(r.fromVersion).arg(r.toVersion);
    m_out.flush();
    return 0;
}

namespace {
QString quantity(const std::optional<double> &value)
{
    // With 15 significant digits a value such as 2.5 prints as "2.5". A missing value prints the
    // word for none.
    return value ? QString::number(*value, 'g', 15) : u"无"_s;
}
} // namespace

QStringList AdminCommands::stockProblems(Database &db, bool repair)
{
    QStringList problems;
    // Repair runs first and each fix is printed; the differences are then read again, so problems
    // holds only what repair left. Without repair, every difference is reported.
    if (repair) {
        const QList<StockTotals::Difference> fixed = StockTotals::repair(db);
        for (const StockTotals::Difference &d : fixed) {
            m_out << u"已修正商品 %1 的库存合计：%2 改为 %3\n"_s.arg(d.goodsId, quantity(d.stored),
                                                                     quantity(d.counted));
        }
    }
    for (const StockTotals::Difference &d : StockTotals::differences(db)) {
        problems << u"商品 %1 的库存合计为 %2，单据明细之和为 %3"_s.arg(
            d.goodsId, quantity(d.stored), quantity(d.counted));
    }
    return problems;
}

QStringList AdminCommands::dayTotalProblems(Database &db, bool repair)
{
    QStringList problems;
    if (repair) {
        for (const DayTotals::Difference &d : DayTotals::repair(db))
            m_out << u"已重算 %1 %2 的单据日合计\n"_s.arg(d.day, d.type);
    }
    for (const DayTotals::Difference &d : DayTotals::differences(db))
        problems << u"%1 %2 的单据日合计与单据不符"_s.arg(d.day, d.type);
    return problems;
}

// info and check are run on backups and on files that tills have open: they
// only look. check --repair is asked for by name and writes the stock and day
// totals alone.
int AdminCommands::info(const QString &folder)
{
    const ConnectionSettings settings = settingsOf(folder);
    // A folder or file the program cannot write is said first: a database
    // in a read-only folder may not even be readable, and is no stranger's.
    const QString writeProblem = ShopDatabase::writeProblem(settings);
    Database db(settings, Database::Access::ReadOnly);
    bool initialized = false;
    try {
        db.open();
        initialized = ShopDatabase::isInitialized(db);
    } catch (const DbError &) {
        // When a write problem exists, its message replaces the database error that was thrown.
        if (!writeProblem.isEmpty())
            throw AppError(writeProblem);
        throw;
    }
    // A readable database without the system's tables is an error, and run turns it into exit code
    // 1.
    if (!initialized)
        throw AppError(u"数据库中没有本系统的数据表：%1"_s.arg(settings.describe()));

    const auto count = [&db](const QString &table) {
        return db.query(u"select count(*) as n from %1"_s.arg(table)).value(u"n"_s).toLongLong();
    };
    m_out << u"数据库：%1\n"_s.arg(settings.describe());
    m_out << u"版本：%1\n"_s.arg(SchemaUpgrade::version(db));
    m_out << u"商品：%1\n"_s.arg(count(u"goodsinfo"_s));
    m_out << u"客户：%1\n"_s.arg(count(u"clientinfo"_s));
    m_out << u"单据：%1\n"_s.arg(count(u"transinfo"_s));
    m_out << u"单据明细：%1\n"_s.arg(count(u"transdetail"_s));
    m_out.flush();
    // Counts are still printed, but a write problem makes the exit code 1.
    if (!writeProblem.isEmpty()) {
        m_err << writeProblem << '\n';
        m_err.flush();
        return 1;
    }
    return 0;
}

int AdminCommands::check(const QString &folder, bool repair)
{
    const ConnectionSettings settings = settingsOf(folder);
    QStringList problems;
    const QString writeProblem = ShopDatabase::writeProblem(settings);
    // A write problem is listed first among the problems.
    if (!writeProblem.isEmpty())
        problems << writeProblem;
    try {
        checkContents(settings, repair, problems);
    } catch (const DbError &) {
        // What could not be read for that reason is told by the reason.
        if (writeProblem.isEmpty())
            throw;
    }
    if (!problems.isEmpty()) {
        m_err << u"检查未通过：%1\n"_s.arg(settings.describe());
        for (const QString &p : problems)
            m_err << u"  "_s << p << '\n';
        m_err.flush();
        return 1;
    }
    m_out << u"检查通过：%1\n"_s.arg(settings.describe());
    m_out.flush();
    return 0;
}

void AdminCommands::checkContents(const ConnectionSettings &settings, bool repair,
                                  QStringList &problems)
{
    // The database is opened for writing only when repair is asked for.
    Database db(settings, repair ? Database::Access::ReadWrite : Database::Access::ReadOnly);
    db.open(true);
    // Damage is checked even when the system's tables are missing.
    problems << ShopIntegrity::damage(db);
    if (!ShopDatabase::isInitialized(db)) {
        problems << u"数据库中没有本系统的数据表"_s;
    } else {
        const int version = SchemaUpgrade::version(db);
        // A version mismatch is listed, but checking goes on with the version found. The stock and
        // day totals are checked only when that version has them.
        if (version != SchemaDefinition::CurrentVersion)
            problems << u"数据库版本为 %1，当前版本为 %2，请先升级"_s.arg(version).arg(
                SchemaDefinition::CurrentVersion);
        problems << ShopIntegrity::problems(db, version);
        if (version >= SchemaDefinition::StockTotalsVersion)
            problems << stockProblems(db, repair);
        if (version >= SchemaDefinition::DayTotalsVersion)
            problems << dayTotalProblems(db, repair);
    }
}

namespace {
// The row the windows write too; the tool works as the administrator.
void logCopy(Database &db, const QString &content)
{
    SysLog::write(db, u"000"_s, u"数据备份恢复"_s, content);
}
} // namespace

int AdminCommands::backup(const QString &folder, const QString &file)
{
    const ConnectionSettings settings = settingsOf(folder);
    QString target = file;
    // With no file named, the backup folder comes from the folder's setup.ini, or the default when
    // none is set, and the file name from the current time.
    if (target.isEmpty()) {
        StationSettings station(ProgramFolder::setupIni(folder), folder);
        station.loadIni();
        target = QDir(station.backupFolderOrDefault(station.backupFolder))
                     .filePath(DatabaseBackup::fileName(QDateTime::currentDateTime()));
    }
    target = QFileInfo(target).absoluteFilePath();
    // The copy is made before the log row is written, so the row is in the live database only, not
    // in the backup.
    DatabaseBackup::copyTo(settings, target);
    Database db(settings);
    db.open(true);
    logCopy(db, u"数据库备份"_s);
    m_out << u"已备份到：%1\n"_s.arg(QDir::toNativeSeparators(target));
    m_out.flush();
    return 0;
}

int AdminCommands::restore(const QString &file, const QString &folder)
{
    const ConnectionSettings settings = settingsOf(folder);
    DatabaseRestore restore(settings, QFileInfo(file).absoluteFilePath());
    // prepare runs before replace, so a file it refuses throws before the database is touched.
    restore.prepare();
    restore.replace();
    Database db(settings);
    restore.finish(db);
    // The log row is written into the restored database after finish.
    logCopy(db, u"数据库恢复"_s);
    m_out << u"已从 %1 恢复数据库：%2\n"_s.arg(QDir::toNativeSeparators(file), settings.describe());
    m_out.flush();
    return 0;
}

} // namespace smpos

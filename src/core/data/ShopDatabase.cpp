#include "core/data/ShopDatabase.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/RestoreLeftovers.h"
#include "core/data/SchemaChangeLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
AppError notAShopFile(const QString &path, const QString &reason)
{
    return AppError(u"数据库文件 %1 不是本系统的数据库或已损坏（%2），请从备份恢复！"_s.arg(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason));
}

// Whether an existing SQLite file holds the shop's tables (false: nothing at
// all yet). A file that is empty, damaged or another program's raises AppError
// saying why. Reads only: a refused file keeps every byte and its time stamp.
bool holdsTheShop(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw notAShopFile(path, u"无法读取：%1"_s.arg(file.errorString()));
    if (file.size() == 0)
        throw notAShopFile(path, u"文件为空"_s);
    if (file.read(16) != QByteArrayLiteral("SQLite format 3\0"))
        throw notAShopFile(path, u"不是 SQLite 数据库文件"_s);
    file.close();

    QStringList objects;
    bool versioned = false;
    try {
        Database db(ConnectionSettings::sqlite(path), Database::Access::ReadOnly);
        db.open();
        for (const auto &row : db.query(u"select lower(name) as name from sqlite_master"_s))
            objects << row.text(u"name"_s);
        if (objects.contains(u"dbverinfo"_s))
            versioned = db.exists(u"select ver from dbverinfo limit 1"_s);
    } catch (const DbError &e) {
        // Locked by another program, unreadable for the disk's sake: the file
        // may be perfectly sound, and restoring a backup over it would lose
        // every sale since.
        if (e.kind() != DbError::Kind::Damaged && e.kind() != DbError::Kind::Refused)
            throw;
        throw notAShopFile(path, u"无法读取：%1"_s.arg(e.databaseText()));
    } catch (const AppError &e) {
        throw notAShopFile(path, u"无法读取：%1"_s.arg(e.message()));
    }
    if (objects.isEmpty())
        return false;
    if (!objects.contains(u"dbverinfo"_s))
        throw notAShopFile(path, u"没有本系统的数据表"_s);
    if (!versioned)
        throw notAShopFile(path, u"没有版本记录"_s);
    return true;
}

// Whether the process may write the path. access() asks the kernel itself,
// which also knows read-only disks and files marked immutable (which stop
// root too), and opens nothing: closing a descriptor of the database file
// would drop the locks SQLite holds on it.
bool writable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

AppError alreadyStored(const ConnectionSettings &settings)
{
    return AppError(u"数据库已经存在，未做任何改动：%1"_s.arg(settings.describe()));
}
} // namespace

bool ShopDatabase::isInitialized(Database &db)
{
    return db.tables().contains(u"dbverinfo"_s);
}

QString ShopDatabase::writeProblem(const ConnectionSettings &settings)
{
    if (settings.engine != Engine::SQLite)
        return {};
    const QFileInfo file(settings.sqliteFile);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return {};
    // SQLite writes its journal and shared-memory files beside the database,
    // and the program its lock file.
    if (!writable(folder)) {
        return u"数据目录 %1 不能写入，程序无法在其中保存数据！请检查该目录的权限，或磁盘是否"
               "只读。"_s.arg(QDir::toNativeSeparators(folder));
    }
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
        const QString path = file.absoluteFilePath() + suffix;
        if (QFileInfo::exists(path) && !writable(path)) {
            return u"数据库文件 %1 是只读的，程序无法保存数据！请检查该文件的权限或只读属性。"_s
                .arg(QDir::toNativeSeparators(path));
        }
    }
    return {};
}

ShopDatabase::Opened ShopDatabase::open(const ConnectionSettings &settings, Create create)
{
    const bool sqlite = settings.engine == Engine::SQLite;
    // A restore cut off between its steps is finished or rolled back first:
    // its files are the shop, and a missing database file beside them must
    // not become a new empty shop.
    const QString settledRestore = sqlite ? RestoreLeftovers::settle(settings.sqliteFile) : QString();
    // Before the lock, which would make the file's folder.
    if (sqlite && create == Create::Never && !QFileInfo::exists(settings.sqliteFile))
        throw AppError(u"数据库文件不存在：%1"_s.arg(settings.sqliteFile));
    // Before the lock too, whose file the folder must take; and before the
    // login, not at the first sale.
    if (const QString problem = writeProblem(settings); !problem.isEmpty())
        throw AppError(problem);

    // The look at what is stored and the creation or upgrade that follows are
    // one step: two tills starting together, or a till starting during
    // smposctl upgrade, would otherwise both find the tables missing or old
    // and both write them.
    const SchemaChangeLock lock(settings);

    // Tables are only ever created where nothing is stored yet: an existing
    // file that is empty, damaged or another program's is refused as it is,
    // never filled with a new empty shop over what it held.
    if (sqlite && QFileInfo::exists(settings.sqliteFile)) {
        const bool shop = holdsTheShop(settings.sqliteFile);
        // Refused before the read-write open, which would switch it to WAL.
        if (shop && create == Create::OnlyNew)
            throw alreadyStored(settings);
    }

    Opened result;
    result.settledRestore = settledRestore;
    result.db = std::make_unique<Database>(settings);
    result.db->open(create == Create::Never);
    if (isInitialized(*result.db)) {
        if (create == Create::OnlyNew)
            throw alreadyStored(settings);
    } else {
        if (!result.db->tables().isEmpty()) {
            throw AppError(u"数据库 %1 中已有其它数据表，不是本系统的数据库，请检查 setup.ini "
                           "中的数据库设置！"_s.arg(settings.describe()));
        }
        if (create == Create::Never)
            throw AppError(u"数据库中没有本系统的数据表：%1"_s.arg(settings.describe()));
        SchemaBuilder::create(*result.db);
        result.created = true;
    }
    result.upgrade = SchemaUpgrade::run(*result.db);
    return result;
}

} // namespace smpos

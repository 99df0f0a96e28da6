#include "data/ShopDatabase.h"

#include "base/AppError.h"
#include "data/Database.h"
#include "data/SchemaBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QString nextCheckName()
{
    static std::atomic<int> counter{0};
    return u"smpos-check-%1"_s.arg(++counter);
}

// Why an existing SQLite file is not a shop database, or an empty text when it
// is one (or a database that holds nothing at all yet). Reads only: the file
// is opened read-only, so a refused file keeps every byte and its time stamp.
QString whyNotAShopFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"无法读取：%1"_s.arg(file.errorString());
    if (file.size() == 0)
        return u"文件为空"_s;
    if (file.read(16) != QByteArrayLiteral("SQLite format 3\0"))
        return u"不是 SQLite 数据库文件"_s;
    file.close();

    const QString name = nextCheckName();
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        if (!db.open()) {
            reason = u"无法读取：%1"_s.arg(db.lastError().text());
        } else {
            QSqlQuery q(db);
            QStringList objects;
            if (q.exec(u"select lower(name) from sqlite_master"_s)) {
                while (q.next())
                    objects << q.value(0).toString();
            }
            if (q.lastError().isValid()) {
                reason = u"无法读取：%1"_s.arg(q.lastError().text());
            } else if (!objects.isEmpty() && !objects.contains(u"dbverinfo"_s)) {
                reason = u"没有本系统的数据表"_s;
            } else if (!objects.isEmpty()) {
                if (!q.exec(u"select ver from dbverinfo limit 1"_s) || !q.next())
                    reason = u"没有版本记录"_s;
            }
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}
} // namespace

bool ShopDatabase::isInitialized(Database &db)
{
    return db.tables().contains(u"dbverinfo"_s);
}

ShopDatabase::Opened ShopDatabase::open(const ConnectionSettings &settings, Create create)
{
    // Tables are only ever created where nothing is stored yet: an existing
    // file that is empty, damaged or another program's is refused as it is,
    // never filled with a new empty shop over what it held.
    if (settings.engine == Engine::SQLite && QFileInfo::exists(settings.sqliteFile)) {
        const QString reason = whyNotAShopFile(settings.sqliteFile);
        if (!reason.isEmpty()) {
            throw AppError(u"数据库文件 %1 不是本系统的数据库或已损坏（%2），请从备份恢复！"_s.arg(
                QDir::toNativeSeparators(QFileInfo(settings.sqliteFile).absoluteFilePath()),
                reason));
        }
    }

    Opened result;
    result.db = std::make_unique<Database>(settings);
    result.db->open(create == Create::Never);
    if (!isInitialized(*result.db)) {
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

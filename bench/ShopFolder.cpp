/*
 * Opens the database that a program folder's settings name, first creating a missing PostgreSQL
 * database when asked. It also reads the syslog entry that marks a generated shop.
 */
#include "ShopFolder.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/ShopDatabase.h"

using namespace Qt::StringLiterals;
using namespace smpos;

ShopFolder::ShopFolder(const QString &folder)
    : m_folder(folder), m_settings(ConnectionSettings::fromProgramFolder(folder))
{
}

void ShopFolder::ensureDatabase() const
{
    if (m_settings.engine != Engine::PostgreSQL)
        return;
    // Connects to the postgres maintenance database, since the shop's own database may not exist
    // yet.
    ConnectionSettings server = m_settings;
    server.database = u"postgres"_s;
    Database db(server);
    db.open();
    if (!db.exists(u"select datname from pg_database where datname=:d"_s, {m_settings.database})) {
        // The name is double-quoted with any inner quotes doubled. template0 lets the new database
        // take UTF8 whatever encoding template1 has.
        db.execute(u"create database \"%1\" template template0 encoding 'UTF8'"_s.arg(
            QString(m_settings.database).replace(u'"', u"\"\""_s)));
    }
}

std::unique_ptr<Database> ShopFolder::open(bool create) const
{
    if (create)
        ensureDatabase();
    // Without create, a missing database is not made. A failed upgrade throws with its error text.
    ShopDatabase::Opened opened = ShopDatabase::open(
        m_settings, create ? ShopDatabase::Create::IfMissing : ShopDatabase::Create::Never);
    if (!opened.upgrade.ok())
        throw AppError(u"升级失败：%1"_s.arg(opened.upgrade.error));
    return std::move(opened.db);
}

QString ShopFolder::madeMarkType()
{
    return u"生成测试商店"_s;
}

QString ShopFolder::madeMark(Database &db)
{
    const auto rs =
        db.query(u"select eventcontent from syslog where eventtype=:t"_s, {madeMarkType()});
    // Empty when no mark row exists.
    return rs.isEmpty() ? QString() : rs.text(u"eventcontent"_s);
}

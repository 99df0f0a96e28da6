#include "data/ConnectionSettings.h"

#include "base/AppError.h"
#include "base/ProgramFolder.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace smpos {

ConnectionSettings ConnectionSettings::sqlite(const QString &file)
{
    ConnectionSettings s;
    s.engine = Engine::SQLite;
    s.sqliteFile = file;
    return s;
}

ConnectionSettings ConnectionSettings::postgres(const QString &host, int port,
                                                const QString &database, const QString &user)
{
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    s.host = host;
    s.port = port;
    s.database = database;
    s.user = user;
    return s;
}

ConnectionSettings ConnectionSettings::fromProgramFolder(const QString &folder)
{
    QSettings ini(ProgramFolder::setupIni(folder), QSettings::IniFormat);
    ini.beginGroup(u"database"_s);
    // Only a section without the key means the embedded file. Any value that
    // names no engine, an empty one included, is refused: a till that fell back
    // to a SQLite file of its own would sell on an empty shop of its own.
    if (!ini.contains(u"driver"_s))
        return sqlite(ProgramFolder::databaseFile(folder));
    const QVariant value = ini.value(u"driver"_s);
    // A value with a comma reads as a list; it is shown as it was written.
    const QString written = value.typeId() == QMetaType::QStringList
                                ? value.toStringList().join(u", "_s)
                                : value.toString();
    const QString driver = written.trimmed().toLower();
    if (driver == u"sqlite"_s || driver == u"qsqlite"_s)
        return sqlite(ProgramFolder::databaseFile(folder));
    if (driver == u"postgresql"_s || driver == u"postgres"_s || driver == u"qpsql"_s) {
        return postgres(ini.value(u"host"_s, u"localhost"_s).toString().trimmed(),
                        ini.value(u"port"_s, 5432).toInt(),
                        ini.value(u"database"_s, u"smpos"_s).toString().trimmed(),
                        ini.value(u"user"_s).toString().trimmed());
    }
    throw AppError(u"setup.ini 中的数据库类型“%1”无法识别，应为 sqlite 或 postgresql！"_s.arg(
        written.trimmed()));
}

QString ConnectionSettings::describe() const
{
    if (engine == Engine::SQLite)
        return u"SQLite %1"_s.arg(sqliteFile);
    return u"PostgreSQL %1@%2:%3/%4"_s.arg(user, host).arg(port).arg(database);
}

} // namespace smpos

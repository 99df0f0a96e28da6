#include "core/data/ConnectionSettings.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"

#include <QFile>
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

namespace {
// A value as it was written; one with a comma reads as a list.
QString written(const QSettings &ini, const QString &key)
{
    const QVariant value = ini.value(key);
    const QString text = value.typeId() == QMetaType::QStringList
                             ? value.toStringList().join(u", "_s)
                             : value.toString();
    return text.trimmed();
}

// A port that is written must be one; a wrong one would send the till to
// another port (a wrapped number) or none at all (0) with no word of why.
int portOf(const QSettings &ini)
{
    if (!ini.contains(u"port"_s))
        return 5432;
    const QString text = written(ini, u"port"_s);
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535) {
        throw AppError(
            u"setup.ini 中 [database] 的端口 port=“%1”无效，应为 1 到 65535 之间的整数！"_s.arg(
                text));
    }
    return port;
}
// The settings reader takes a double quote as the start or end of a quoted
// part and drops it, so a value holding one would name another server, user
// or database than the one written. Only a value wrapped in one pair of
// quotes as a whole reads as written; any other quote is refused by its key.
void refuseStrayQuotes(const QString &iniFile)
{
    QFile file(iniFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    bool inDatabase = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inDatabase = line.compare(u"[database]"_s, Qt::CaseInsensitive) == 0;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inDatabase || equals < 0 || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (value.contains(u'"')) {
            throw AppError(u"setup.ini 中 [database] 的 %1 含有双引号（\"），程序无法按原样读取，"
                           "请改正后再启动！"_s.arg(line.left(equals).trimmed()));
        }
    }
}
} // namespace

ConnectionSettings ConnectionSettings::fromProgramFolder(const QString &folder)
{
    refuseStrayQuotes(ProgramFolder::setupIni(folder));
    QSettings ini(ProgramFolder::setupIni(folder), QSettings::IniFormat);
    ini.beginGroup(u"database"_s);
    // Only a section without the key means the embedded file. Any value that
    // names no engine, an empty one included, is refused: a till that fell back
    // to a SQLite file of its own would sell on an empty shop of its own.
    if (!ini.contains(u"driver"_s))
        return sqlite(ProgramFolder::databaseFile(folder));
    const QString driverText = written(ini, u"driver"_s);
    const QString driver = driverText.toLower();
    if (driver == u"sqlite"_s || driver == u"qsqlite"_s)
        return sqlite(ProgramFolder::databaseFile(folder));
    if (driver == u"postgresql"_s || driver == u"postgres"_s || driver == u"qpsql"_s) {
        return postgres(ini.value(u"host"_s, u"localhost"_s).toString().trimmed(), portOf(ini),
                        ini.value(u"database"_s, u"smpos"_s).toString().trimmed(),
                        ini.value(u"user"_s).toString().trimmed());
    }
    throw AppError(
        u"setup.ini 中的数据库类型“%1”无法识别，应为 sqlite 或 postgresql！"_s.arg(driverText));
}

QString ConnectionSettings::describe() const
{
    if (engine == Engine::SQLite)
        return u"SQLite %1"_s.arg(sqliteFile);
    return u"PostgreSQL %1@%2:%3/%4"_s.arg(user, host).arg(port).arg(database);
}

} // namespace smpos

#pragma once

#include "TestShop.h"

#include "core/base/ProgramFolder.h"

#include <QProcess>
#include <QSettings>
#include <QString>
#include <QStringList>

// smposctl run as the administrator runs it, on the program folder of a test
// shop. SMPOSCTL_PATH is the built program.
namespace SmposctlRun {

struct Run
{
    int exitCode;
    QString out;
    QString err;
};

inline Run smposctl(const QStringList &arguments, int timeoutMs = 120000)
{
    using namespace Qt::StringLiterals;
    QProcess p;
    p.start(QString::fromUtf8(SMPOSCTL_PATH), arguments);
    if (!p.waitForFinished(timeoutMs))
        return {-1, QString(), u"did not finish"_s};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A program folder for the shop: SQLite needs nothing, PostgreSQL is named
// in setup.ini.
inline QString programFolder(const TestShop &shop)
{
    using namespace Qt::StringLiterals;
    const smpos::ConnectionSettings &s = shop.settings();
    if (s.engine == smpos::Engine::PostgreSQL) {
        QSettings ini(smpos::ProgramFolder::setupIni(shop.folder()), QSettings::IniFormat);
        ini.beginGroup(u"database"_s);
        ini.setValue(u"driver"_s, u"postgresql"_s);
        ini.setValue(u"host"_s, s.host);
        ini.setValue(u"port"_s, s.port);
        ini.setValue(u"database"_s, s.database);
        ini.setValue(u"user"_s, s.user);
    }
    return shop.folder();
}

} // namespace SmposctlRun

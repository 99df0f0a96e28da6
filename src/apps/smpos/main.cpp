#include "core/app/SingleInstance.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/Database.h"
#include "core/data/ShopDatabase.h"
#include "gui/base/BusyWaitNotice.h"
#include "gui/base/Prompt.h"
#include "gui/session/LoginDialog.h"
#include "gui/shell/ChineseUi.h"
#include "gui/shell/MainWindow.h"

#include <QApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
int run(QApplication &app, bool cashierStation)
{
    const QString folder = ProgramFolder::resolve();
    StationSettings settings(ProgramFolder::setupIni(folder), folder);
    StationSettings::setCurrent(&settings);
    ShopDatabase::Opened opened = ShopDatabase::open(ConnectionSettings::fromProgramFolder(folder));
    Database::setShared(opened.db.get());
    if (!opened.settledRestore.isEmpty())
        Prompt::information(nullptr, opened.settledRestore);
    if (!opened.upgrade.ok())
        qWarning("schema upgrade stopped at version %d: %s", opened.upgrade.toVersion,
                 qPrintable(opened.upgrade.error));
    settings.reload();
    // A hand-edited setup.ini may hold values the program cannot use; it runs
    // on the defaults, but says which keys to mend.
    if (!settings.invalidValues().isEmpty())
        Prompt::error(nullptr, settings.invalidValues().join(u'\n'));

    int exitCode = 0;
    {
        MainWindow mainWindow(folder);
        LoginDialog login;
        if (Prompt::current().exec(login) == QDialog::Accepted) {
            if (cashierStation) {
                mainWindow.runCommand(u"pos"_s);
                mainWindow.close();
            } else {
                mainWindow.show();
                exitCode = app.exec();
            }
        }
    }
    Database::setShared(nullptr);
    StationSettings::setCurrent(nullptr);
    return exitCode;
}
} // namespace

int main(int argc, char *argv[])
{
    ChineseUi::useChineseLocale();
    QApplication app(argc, argv);
    app.setApplicationName(u"smpos"_s);
    app.setOrganizationName(u"smpos"_s);
    const bool cashierStation = SingleInstance::isCashierStation(app.arguments());
    SingleInstance instance(cashierStation ? SingleInstance::CashierStation
                                           : SingleInstance::FullProgram);
    if (!instance.acquire())
        return 0;
    ChineseUi::apply(app);
    // A database another program holds locked is waited for in view, from the
    // first look at it on.
    BusyWaitNotice busyWait;
    BusyWait::install(&busyWait);
    const auto uninstall = qScopeGuard([] { BusyWait::install(nullptr); });
    try {
        return run(app, cashierStation);
    } catch (const AppError &e) {
        qWarning("start-up failed: %s", qPrintable(e.message()));
        // The cause is shown too: a refused database file names itself and what to do.
        QString text = u"系统运行失败，请检查数据库连接！\n\n%1"_s.arg(e.message());
        // The server's own words tell the administrator why a connection failed.
        const auto *db = dynamic_cast<const DbError *>(&e);
        if (db && db->kind() != DbError::Kind::Refused && db->databaseText() != e.message())
            text += u"\n\n详细信息：%1"_s.arg(db->databaseText());
        Prompt::error(nullptr, text);
        return 1;
    }
}

#include "core/app/SingleInstance.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/Database.h"
#include "core/data/ShopDatabase.h"
#include "gui/base/Prompt.h"
#include "gui/session/LoginDialog.h"
#include "gui/shell/ChineseUi.h"
#include "gui/shell/MainWindow.h"

#include <QApplication>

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
    try {
        return run(app, cashierStation);
    } catch (const AppError &e) {
        qWarning("start-up failed: %s", qPrintable(e.message()));
        // The cause is shown too: a refused database file names itself and what to do.
        Prompt::error(nullptr, u"系统运行失败，请检查数据库连接！\n\n%1"_s.arg(e.message()));
        return 1;
    }
}

#include "ImportWindow.h"

#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/Database.h"
#include "core/data/ShopDatabase.h"
#include "gui/base/BusyWaitNotice.h"
#include "gui/base/Prompt.h"
#include "gui/shell/ChineseUi.h"

#include <QApplication>
#include <QScopeGuard>

using namespace Qt::StringLiterals;
using namespace smpos;

int main(int argc, char *argv[])
{
    ChineseUi::useChineseLocale();
    QApplication app(argc, argv);
    app.setApplicationName(u"excelimport"_s);
    app.setOrganizationName(u"smpos"_s);
    ChineseUi::apply(app);
    // A database another program holds locked is waited for in view.
    BusyWaitNotice busyWait;
    BusyWait::install(&busyWait);
    const auto uninstall = qScopeGuard([] { BusyWait::install(nullptr); });

    // The shop of the program folder, as the main program opens it; the
    // connection stays open while the tool runs, and the import makes one of
    // its own off the GUI thread.
    const QString folder = ProgramFolder::resolve();
    ConnectionSettings settings;
    ShopDatabase::Opened opened;
    try {
        settings = ConnectionSettings::fromProgramFolder(folder);
        opened = ShopDatabase::open(settings, ShopDatabase::Create::Never);
    } catch (const AppError &e) {
        qWarning("cannot open the shop database: %s", qPrintable(e.message()));
        Prompt::error(nullptr, u"连接数据库失败！\n\n%1"_s.arg(e.message()));
        return 1;
    }
    if (!opened.settledRestore.isEmpty())
        Prompt::information(nullptr, opened.settledRestore);

    // The sample workbooks lie beside the program.
    ImportWindow window(settings, ProgramFolder::ofExecutable());
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    window.show();
    return app.exec();
}

#include "gui/shell/MainWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/SysLog.h"
#include "core/maintenance/BackupJob.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/reports/MoneyReports.h"
#include "core/reports/SalesAnalysis.h"
#include "core/reports/StockReports.h"
#include "core/text/ClockText.h"
#include "gui/base/Prompt.h"
#include "gui/base/RequiredRight.h"
#include "gui/documents/DebtsWindow.h"
#include "gui/documents/InOutLedgerWindow.h"
#include "gui/documents/OtherChargeWindow.h"
#include "gui/documents/OtherStockChangeWindow.h"
#include "gui/documents/PaymentModeReportWindow.h"
#include "gui/documents/PurchaseWindow.h"
#include "gui/documents/SplitAssemblyWindow.h"
#include "gui/documents/StocktakingWindow.h"
#include "gui/documents/WholesaleWindow.h"
#include "gui/frontdesk/SaleWindow.h"
#include "gui/frontdesk/SalesLookupWindow.h"
#include "gui/maintenance/BackupDialog.h"
#include "gui/maintenance/DailyRemindersDialog.h"
#include "gui/maintenance/OperatorsWindow.h"
#include "gui/maintenance/RemindersWindow.h"
#include "gui/maintenance/ResetDialog.h"
#include "gui/maintenance/SettingsDialog.h"
#include "gui/maintenance/SysLogWindow.h"
#include "gui/maintenance/TemplateListDialog.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/masterdata/ClientTypeListWindow.h"
#include "gui/masterdata/GoodsCategoryListWindow.h"
#include "gui/masterdata/GoodsListWindow.h"
#include "gui/masterdata/SupplierListWindow.h"
#include "gui/masterdata/TypeListWindow.h"
#include "gui/members/ExchangeHistoryWindow.h"
#include "gui/members/GiftListWindow.h"
#include "gui/members/LabelPrintWindow.h"
#include "gui/members/PointsExchangeWindow.h"
#include "gui/members/PromotionListWindow.h"
#include "gui/records/TopUpDialog.h"
#include "gui/reports/BusinessSummaryWindow.h"
#include "gui/reports/DescribedReportWindow.h"
#include "gui/reports/OperatorSalesWindow.h"
#include "gui/session/LoginDialog.h"
#include "gui/session/PasswordChangeDialog.h"
#include "gui/shell/AboutDialog.h"
#include "gui/shell/CalendarDialog.h"
#include "gui/shell/CommandTable.h"
#include "gui/shell/DesktopTools.h"
#include "gui/shell/ExitDialog.h"
#include "gui/shell/NavigationFrame.h"

#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// One colour per page (1..4), the exit button (0) in red.
QColor pageColour(int page)
{
    static const QColor colours[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x2e, 0x86, 0xc1),
                                     QColor(0x27, 0xae, 0x60), QColor(0xd6, 0x8a, 0x10),
                                     QColor(0x7d, 0x3c, 0x98)};
    return colours[page % std::size(colours)];
}

// Shows a business window modally and lets it go when it closes.
template <class Window, class... Args> void showWindow(QWidget *parent, Args &&...args)
{
    Window window(std::forward<Args>(args)..., parent);
    Prompt::current().exec(window);
}
} // namespace

MainWindow::MainWindow(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    setObjectName(u"TForm1"_s);
    setWindowTitle(AboutDialog::productCaption());
    setMinimumSize(900, 700);
    registerCommands();
    buildLeftBar();
    buildPages();
    buildMenu();
    buildStatusBar();
    showPage(1);
}

MainWindow::~MainWindow() = default;

void MainWindow::registerCommands()
{
    m_handlers.insert(u"settings"_s, [this] { showWindow<SettingsDialog>(this); });
    m_handlers.insert(u"operators"_s, [this] { showWindow<OperatorsWindow>(this); });
    m_handlers.insert(u"reportDesign"_s,
                      [this] { showWindow<TemplateListDialog>(this, m_programFolder); });
    m_handlers.insert(u"reminders"_s, [this] { showWindow<RemindersWindow>(this); });
    m_handlers.insert(u"dailyReminders"_s, [this] { showWindow<DailyRemindersDialog>(this); });
    m_handlers.insert(u"sysLog"_s, [this] { showWindow<SysLogWindow>(this); });
    m_handlers.insert(u"backup"_s, [this] { BackupDialog::runBackup(this); });
    m_handlers.insert(u"restore"_s, [this] { BackupDialog::runRestore(this); });
    m_handlers.insert(u"databaseCleanup"_s, [this] { showWindow<ResetDialog>(this); });
    m_handlers.insert(u"password"_s,
                      [this] { showWindow<PasswordChangeDialog>(this, Session::operatorId()); });
    m_handlers.insert(u"relogin"_s, [this] { relogin(); });
    m_handlers.insert(u"exit"_s, [this] { close(); });
    m_handlers.insert(u"calculator"_s, [this] { DesktopTools::calculator(this); });
    m_handlers.insert(u"notepad"_s, [this] { DesktopTools::notepad(this); });
    m_handlers.insert(u"calendar"_s, [this] { showWindow<CalendarDialog>(this); });
    m_handlers.insert(u"help"_s, [this] { DesktopTools::help(this, m_programFolder); });
    m_handlers.insert(u"about"_s, [this] { showWindow<AboutDialog>(this); });
    m_handlers.insert(u"suppliers"_s, [this] { showWindow<SupplierListWindow>(this); });
    m_handlers.insert(u"otherStockChange"_s, [this] { showWindow<OtherStockChangeWindow>(this); });
    m_handlers.insert(u"stocktaking"_s, [this] { showWindow<StocktakingWindow>(this); });
    m_handlers.insert(u"splitAssembly"_s, [this] { showWindow<SplitAssemblyWindow>(this); });
    m_handlers.insert(u"pos"_s, [this] {
        SaleWindow sale(m_programFolder, this);
        connect(&sale, &SaleWindow::reloginRequested, this,
                [this](QWidget *sender) { relogin(sender); });
        Prompt::current().exec(sale);
    });
    m_handlers.insert(u"salesLookup"_s, [this] {
        showWindow<SalesLookupWindow>(this, SalesLookupWindow::Kind::Sales);
    });
    m_handlers.insert(u"purchaseLookup"_s, [this] {
        showWindow<SalesLookupWindow>(this, SalesLookupWindow::Kind::Purchases);
    });
    m_handlers.insert(u"purchase"_s,
                      [this] { showWindow<PurchaseWindow>(this, PurchaseWindow::Purchase); });
    m_handlers.insert(u"purchaseReturn"_s,
                      [this] { showWindow<PurchaseWindow>(this, PurchaseWindow::Return); });
    m_handlers.insert(u"wholesale"_s,
                      [this] { showWindow<WholesaleWindow>(this, WholesaleWindow::Sale); });
    m_handlers.insert(u"wholesaleReturn"_s,
                      [this] { showWindow<WholesaleWindow>(this, WholesaleWindow::Return); });
    m_handlers.insert(u"goods"_s, [this] { showWindow<GoodsListWindow>(this, m_programFolder); });
    m_handlers.insert(u"goodsCategories"_s, [this] { showWindow<GoodsCategoryListWindow>(this); });
    m_handlers.insert(u"clientTypes"_s, [this] { showWindow<ClientTypeListWindow>(this); });
    m_handlers.insert(u"clients"_s,
                      [this] { showWindow<ClientListWindow>(this, m_programFolder); });
    m_handlers.insert(u"payModes"_s,
                      [this] { showWindow<TypeListWindow>(this, TypeList::Kind::PaymentModes); });
    m_handlers.insert(u"inOutTypes"_s, [this] {
        showWindow<TypeListWindow>(this, TypeList::Kind::IncomeExpenseTypes);
    });
    m_handlers.insert(u"stockChangeTypes"_s, [this] {
        showWindow<TypeListWindow>(this, TypeList::Kind::StockChangeTypes);
    });
    m_handlers.insert(u"topUp"_s, [this] { showWindow<TopUpDialog>(this); });
    m_handlers.insert(u"exchangeGoods"_s, [this] { showWindow<GiftListWindow>(this); });
    m_handlers.insert(u"pointsExchange"_s, [this] { showWindow<PointsExchangeWindow>(this); });
    m_handlers.insert(u"exchangeQuery"_s, [this] { showWindow<ExchangeHistoryWindow>(this); });
    m_handlers.insert(u"promotions"_s, [this] { showWindow<PromotionListWindow>(this); });
    m_handlers.insert(u"barcodeLabels"_s,
                      [this] { showWindow<LabelPrintWindow>(this, m_programFolder); });
    m_handlers.insert(u"debts"_s, [this] { showWindow<DebtsWindow>(this); });
    m_handlers.insert(u"otherCharges"_s, [this] { showWindow<OtherChargeWindow>(this); });
    m_handlers.insert(u"inOutLedger"_s, [this] { showWindow<InOutLedgerWindow>(this); });
    m_handlers.insert(u"payModeReport"_s,
                      [this] { showWindow<PaymentModeReportWindow>(this); });
    // The reports, each window made from its description.
    const auto report = [this](const QString &command, auto describe) {
        m_handlers.insert(command, [this, describe] {
            showWindow<DescribedReportWindow>(this, describe());
        });
    };
    report(u"goodsSalesReport"_s, [] { return GoodsSalesReport::describe(Trade::Sales); });
    report(u"goodsPurchaseReport"_s, [] { return GoodsSalesReport::describe(Trade::Purchases); });
    report(u"currentStockReport"_s, [] { return StockReports::currentStock(); });
    report(u"stockSummaryReport"_s, [] { return StockReports::movementSummary(); });
    report(u"otherStockReport"_s, [] { return StockReports::otherChanges(); });
    report(u"stockWarningReport"_s, [] { return StockReports::warning(); });
    report(u"salesLedgerReport"_s, [] { return SalesAnalysis::documentFlow(Trade::Sales); });
    report(u"purchaseLedgerReport"_s,
           [] { return SalesAnalysis::documentFlow(Trade::Purchases); });
    report(u"categorySalesReport"_s, [] { return SalesAnalysis::goodsCategories(Trade::Sales); });
    report(u"categoryPurchaseReport"_s,
           [] { return SalesAnalysis::goodsCategories(Trade::Purchases); });
    report(u"clientCategoryReport"_s, [] { return SalesAnalysis::clientCategories(); });
    report(u"clientSpendingReport"_s, [] { return SalesAnalysis::parties(Trade::Sales); });
    report(u"supplierPurchaseReport"_s, [] { return SalesAnalysis::parties(Trade::Purchases); });
    report(u"marginReport"_s, [] { return SalesAnalysis::margin(); });
    report(u"topUpLedger"_s, [] { return MoneyReports::topUps(); });
    m_handlers.insert(u"dailyReport"_s, [this] { showWindow<BusinessSummaryWindow>(this); });
    m_handlers.insert(u"operatorSalesReport"_s,
                      [this] { showWindow<OperatorSalesWindow>(this); });
}

bool MainWindow::isAvailable(const QString &command) const
{
    return m_handlers.contains(command);
}

void MainWindow::runCommand(const QString &command)
{
    const auto handler = m_handlers.constFind(command);
    if (handler == m_handlers.constEnd())
        return;
    Prompt::guard(this, *handler);
}

void MainWindow::buildLeftBar()
{
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    auto *panel2 = new QFrame(central);
    panel2->setObjectName(u"Panel2"_s);
    panel2->setFrameShape(QFrame::StyledPanel);
    panel2->setStyleSheet(NavigationFrame::hoverStyle());
    auto *bar = new QVBoxLayout(panel2);
    // Page numbers 1..4; 0 is the exit button.
    const struct
    {
        QString caption;
        int page;
    } left[] = {
        {u"业务处理"_s, 1}, {u"报表中心"_s, 2}, {u"基础资料"_s, 3},
        {u"系统设置"_s, 4}, {u"退出系统"_s, 0},
    };
    int number = 1;
    for (const auto &entry : left) {
        QToolButton *button = NavigationFrame::imageButton(
            panel2, u"fcImageBtn%1"_s.arg(number++), entry.caption, pageColour(entry.page), 40);
        button->setMinimumSize(110, 80);
        button->setCheckable(entry.page != 0);
        button->setAutoExclusive(entry.page != 0);
        connect(button, &QToolButton::clicked, this, [this, page = entry.page] {
            if (page == 0)
                close();
            else
                showPage(page);
        });
        bar->addWidget(button);
        m_leftButtons << button;
    }
    bar->addStretch(1);
    row->addWidget(panel2);

    m_pages = new QStackedWidget(central);
    m_pages->setObjectName(u"Panel3"_s);
    row->addWidget(m_pages, 1);
    setCentralWidget(central);
}

void MainWindow::buildPages()
{
    int page = 1;
    for (const LauncherPage &p : CommandTable::pages()) {
        auto *frame =
            new NavigationFrame(p.objectName, p.title, pageColour(page++), p.buttons, m_pages);
        connect(frame, &NavigationFrame::commandRequested, this, &MainWindow::runCommand);
        m_pages->addWidget(frame);
        m_frames << frame;
    }
}

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &entry : CommandTable::menu()) {
        QMenu *&menu = menus[entry.menu];
        if (!menu)
            menu = bar->addMenu(entry.menu);
        if (entry.caption == u"-"_s) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(entry.caption);
        RequiredRight::set(item, entry.right);
        NavigationFrame::setCommand(item, entry.command);
        // A disabled item ignores its function key too.
        item->setShortcut(entry.shortcut);
        if (entry.command == u"relogin"_s)
            item->setObjectName(u"N17"_s);
        connect(item, &QAction::triggered, this,
                [this, command = entry.command] { runCommand(command); });
        m_menuItems << item;
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    const int widths[] = {300, 200, 0, 0};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(u"StatusPanel%1"_s.arg(i + 1));
        if (widths[i] > 0)
            panel->setMinimumWidth(widths[i]);
        if (i == 0)
            panel->setAlignment(Qt::AlignCenter);
        bar->addWidget(panel, widths[i] > 0 ? 0 : 1);
        m_panels << panel;
    }
    m_panels[3]->setText(AboutDialog::ownerNotice());
    m_clock = new QTimer(this);
    m_clock->setObjectName(u"Timer1"_s);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &MainWindow::updateClock);
    m_clock->start();
    updateClock();
}

void MainWindow::updateClock()
{
    m_panels[0]->setText(ClockText::format(QDateTime::currentDateTime()));
}

QAction *MainWindow::menuItem(const QString &caption) const
{
    for (QAction *item : m_menuItems) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

QLabel *MainWindow::statusPanel(int index) const
{
    return m_panels.value(index - 1);
}

void MainWindow::applyRights()
{
    RequiredRight::apply(this);
    // A command without its window stays off, whatever the rights say.
    for (NavigationFrame *frame : std::as_const(m_frames)) {
        const QList<QToolButton *> buttons = frame->findChildren<QToolButton *>();
        for (QToolButton *b : buttons) {
            if (!isAvailable(NavigationFrame::commandOf(b)))
                b->setEnabled(false);
        }
    }
    for (QAction *item : std::as_const(m_menuItems)) {
        if (!isAvailable(NavigationFrame::commandOf(item)))
            item->setEnabled(false);
    }
}

void MainWindow::showPage(int page)
{
    if (page < 1 || page > m_frames.size())
        return;
    m_pages->setCurrentWidget(m_frames[page - 1]);
    m_leftButtons[page - 1]->setChecked(true);
}

QWidget *MainWindow::currentPage() const
{
    return m_pages->currentWidget();
}

void MainWindow::showEvent(QShowEvent *event)
{
    StationSettings &settings = StationSettings::current();
    settings.reload();
    m_panels[1]->setText(u"当前操作员："_s + Session::operatorName());
    m_panels[2]->setText(settings.shopName);
    applyRights();
    QMainWindow::showEvent(event);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_activated)
        return;
    // The first activation only.
    m_activated = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (StationSettings::current().remindAtStart) {
        QTimer::singleShot(0, this, [this] {
            if (QAction *remind = menuItem(u"每日提醒"_s); remind && remind->isEnabled())
                remind->trigger();
        });
    }
}

void MainWindow::relogin(QWidget *sender)
{
    const bool fromSaleWindow = sender != nullptr;
    if (!fromSaleWindow)
        hide();
    LoginDialog login(this);
    if (Prompt::current().exec(login) == QDialog::Accepted) {
        applyRights();
        m_leftButtons[0]->click();
    }
    if (!fromSaleWindow)
        show();
}

void MainWindow::backupOnExit(const QString &chosenFolder)
{
    Database &db = Database::shared();
    const QString folder = StationSettings::current().backupFolderOrDefault(chosenFolder);
    const QString file =
        QDir(folder).filePath(DatabaseBackup::fileName(QDateTime::currentDateTime()));
    db.close();

    QProgressDialog wait(u"正在备份数据，请稍候....."_s, QString(), 0, 0, this);
    wait.setWindowTitle(u"数据库备份"_s);
    wait.setWindowModality(Qt::WindowModal);
    wait.setMinimumDuration(0);
    QFutureWatcher<QString> copy;
    QEventLoop untilCopied;
    connect(&copy, &QFutureWatcher<QString>::finished, &untilCopied, &QEventLoop::quit);
    copy.setFuture(BackupJob::start(db.settings(), file));
    wait.show();
    untilCopied.exec(QEventLoop::ExcludeUserInputEvents);
    wait.close();

    const QString failure = copy.result();
    if (failure.isEmpty())
        return;
    // The program still ends, but the user must know the data were not saved.
    Prompt::error(this, u"数据备份失败："_s + failure);
    try {
        SysLog::write(db, Session::operatorId(), u"数据备份恢复"_s,
                      u"数据库备份失败："_s + failure);
    } catch (const AppError &e) {
        qWarning("backup failure not logged: %s", qPrintable(e.message()));
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const StationSettings &settings = StationSettings::current();
    switch (settings.exitAction) {
    case 0:
        backupOnExit(settings.backupFolder);
        break;
    case 2: {
        ExitDialog hint(settings.backupFolder, this);
        const int result = Prompt::current().exec(hint);
        if (result == QDialog::Accepted) {
            backupOnExit(hint.backupFolder());
        } else if (result != ExitDialog::Ignore) {
            event->ignore();
            return;
        }
        break;
    }
    default:
        break;
    }
    m_clock->stop();
    try {
        SysLog::write(Database::shared(), Session::operatorId(), u"操作员退出"_s,
                      u"【"_s + Session::operatorName() + u"】退出系统！"_s);
    } catch (const AppError &e) {
        qWarning("exit log row not written: %s", qPrintable(e.message()));
    }
    event->accept();
}

} // namespace smpos

/*
 * Defines every main-window command as a record holding an id, a caption, an optional shorter
 * button caption, the guarding right, a key and an opener. It also gives the fixed layouts of the
 * four launcher pages and six menus. commands() builds the openers as closures bound to one shell.
 * Most of them come from the window and report helpers, which build the window on the stack, run
 * it through Prompt::current().exec and destroy it when that call returns. pages() and menus()
 * carry no openers, only ids, and every id they list matches an entry of commands().
 */
#include "gui/shell/CommandList.h"

#include "core/app/Session.h"
#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/reports/MoneyReports.h"
#include "core/reports/SalesAnalysis.h"
#include "core/reports/StockReports.h"
#include "gui/base/Prompt.h"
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
#include "gui/session/PasswordChangeDialog.h"
#include "gui/shell/AboutDialog.h"
#include "gui/shell/CalendarDialog.h"
#include "gui/shell/DesktopTools.h"
#include "gui/shell/MainWindow.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Opens a window modally over the parent and lets it go when it closes.
template <class Window, class... Args> CommandRegistry::Opener window(Args... args)
{
    // The arguments are captured by value when the table is built, such as a folder or a kind, and
    // passed again to each new window. The parent goes last.
    return [args...](QWidget *parent) {
        // Window needs a constructor taking the captured arguments followed by a QWidget parent.
        // window<X>() with no arguments therefore needs X(QWidget *).
        Window w(args..., parent);
        Prompt::current().exec(w);
    };
}

// A report window made from the report's description.
template <class Describe> CommandRegistry::Opener report(Describe describe)
{
    // describe runs only when the command is used, not when the table is built, so each opening
    // gets a description made at that moment.
    return [describe](QWidget *parent) {
        DescribedReportWindow w(describe(), parent);
        Prompt::current().exec(w);
    };
}
} // namespace

void CommandList::editDocument(QWidget *parent, const QString &number)
{
    // The document is looked up by number in the shared database. An empty optional means no
    // stored document has that number.
    const std::optional<Document> stored = DocumentPosting::stored(Database::shared(), number);
    // Instead of opening an empty window, this throws an AppError naming the number, and the error
    // propagates to whoever called editDocument.
    if (!stored)
        throw AppError(u"单据【%1】已不存在！"_s.arg(number));
    // The constructor that takes a stored Document is the one the header describes as edit mode.
    // It is used whether the document is a sale or a sale return.
    WholesaleWindow window(*stored, parent);
    Prompt::current().exec(window);
}

QList<Command> CommandList::commands(MainWindow &shell)
{
    // The program folder is read once, when commands() runs, and each closure that needs it holds
    // its own copy of this value.
    const QString folder = shell.programFolder();
    // relogin, exit and pos capture this raw pointer, so the shell has to outlive every opener in
    // the returned list.
    MainWindow *main = &shell;
    // The empty key sequence is shared by every command that has no shortcut.
    const QKeySequence none;
    // Each brace lists id, caption, short caption, right, key and opener, in Command's field
    // order. {} as the short caption means the button uses the full caption, and Right::None marks
    // a command that no right guards. Only four entries carry a key: F6 for points exchange, F5
    // for top-up, F9 for a sale and F10 for a sale return.
    return {
        // System.
        {u"settings"_s, u"系统设置"_s, {}, Right::Settings, none, window<SettingsDialog>()},
        {u"operators"_s, u"操作员设置"_s, {}, Right::Operators, none, window<OperatorsWindow>()},
        {u"databaseCleanup"_s,
         u"数据库清理"_s,
         {},
         Right::DatabaseCleanup,
         none,
         window<ResetDialog>()},
        {u"reportDesign"_s, u"报表修改"_s, u"报表设计"_s, Right::ReportDesign, none,
         window<TemplateListDialog>(folder)},
        {u"sysLog"_s, u"系统日志"_s, {}, Right::SysLog, none, window<SysLogWindow>()},
        {u"backup"_s,
         u"数据库备份"_s,
         {},
         Right::Backup,
         none,
         [](QWidget *parent) { BackupDialog::runBackup(parent); }},
        {u"restore"_s,
         u"数据库恢复"_s,
         {},
         Right::Restore,
         none,
         [](QWidget *parent) { BackupDialog::runRestore(parent); }},
        {u"relogin"_s,
         u"重新登录"_s,
         {},
         Right::None,
         none,
         [main](QWidget *) { main->relogin(); }},
        {u"password"_s,
         u"修改密码"_s,
         {},
         Right::None,
         none,
         [](QWidget *parent) {
             // Session::operatorId() is read each time the command runs, not when the table is
             // built, so after a relogin the dialog serves the operator who is logged in now. It
             // uses the constructor with an explicit operator, not the default one.
             PasswordChangeDialog w(Session::operatorId(), parent);
             Prompt::current().exec(w);
         }},
        {u"exit"_s, u"退出系统"_s, {}, Right::None, none, [main](QWidget *) { main->close(); }},

        // Master data.
        {u"goodsCategories"_s,
         u"商品类别"_s,
         {},
         Right::GoodsCategories,
         none,
         window<GoodsCategoryListWindow>()},
        {u"goods"_s, u"商品资料"_s, {}, Right::Goods, none, window<GoodsListWindow>(folder)},
        {u"exchangeGoods"_s, u"兑换商品设置"_s, {}, Right::None, none, window<GiftListWindow>()},
        {u"barcodeLabels"_s,
         u"打印商品条码"_s,
         {},
         Right::None,
         none,
         window<LabelPrintWindow>(folder)},
        {u"clientTypes"_s,
         u"客户类型"_s,
         {},
         Right::ClientTypes,
         none,
         window<ClientTypeListWindow>()},
        {u"clients"_s, u"客户资料"_s, {}, Right::Clients, none, window<ClientListWindow>(folder)},
        {u"payModes"_s,
         u"付款方式"_s,
         {},
         Right::PayModes,
         none,
         window<TypeListWindow>(TypeList::Kind::PaymentModes)},
        {u"suppliers"_s, u"供应商资料"_s, {}, Right::Suppliers, none, window<SupplierListWindow>()},
        {u"inOutTypes"_s,
         u"收支类型"_s,
         {},
         Right::InOutTypes,
         none,
         window<TypeListWindow>(TypeList::Kind::IncomeExpenseTypes)},
        {u"stockChangeTypes"_s,
         u"库存变动类型"_s,
         {},
         Right::StockChangeTypes,
         none,
         window<TypeListWindow>(TypeList::Kind::StockChangeTypes)},

        // Daily business.
        {u"dailyReminders"_s, u"每日提醒"_s, {}, Right::None, none, window<DailyRemindersDialog>()},
        {u"reminders"_s, u"日常提醒"_s, {}, Right::Reminders, none, window<RemindersWindow>()},
        {u"otherCharges"_s,
         u"其它收入/支出"_s,
         {},
         Right::OtherCharges,
         none,
         window<OtherChargeWindow>()},
        {u"pos"_s,
         u"前台POS销售"_s,
         {},
         Right::FrontDeskSale,
         none,
         [folder, main](QWidget *parent) {
             // This is built like window<SaleWindow>(folder), but written out so the relogin
             // signal can be connected before the window runs.
             SaleWindow sale(folder, parent);
             // The connection has to exist before exec, because exec returns only when the sale
             // closes. It forwards the widget the signal carries to main->relogin. It ends when
             // sale is destroyed at the end of this closure, or earlier if main goes first.
             QObject::connect(&sale, &SaleWindow::reloginRequested, main,
                              [main](QWidget *sender) { main->relogin(sender); });
             // The sale window lives on this closure's stack, so it is gone as soon as exec
             // returns.
             Prompt::current().exec(sale);
         }},
        {u"pointsExchange"_s,
         u"积分兑换商品"_s,
         {},
         Right::None,
         QKeySequence(Qt::Key_F6),
         window<PointsExchangeWindow>()},
        {u"topUp"_s,
         u"会员充值"_s,
         {},
         Right::None,
         QKeySequence(Qt::Key_F5),
         window<TopUpDialog>()},
        {u"wholesale"_s,
         u"销售开单"_s,
         {},
         Right::Wholesale,
         QKeySequence(Qt::Key_F9),
         window<WholesaleWindow>(WholesaleWindow::Sale)},
        {u"wholesaleReturn"_s,
         u"销售退货"_s,
         {},
         Right::WholesaleReturn,
         QKeySequence(Qt::Key_F10),
         window<WholesaleWindow>(WholesaleWindow::Return)},
        {u"salesLookup"_s,
         u"销售单查询"_s,
         {},
         Right::SalesLookup,
         none,
         window<SalesLookupWindow>(SalesLookupWindow::Kind::Sales)},
        {u"purchase"_s,
         u"采购入库"_s,
         {},
         Right::Purchase,
         none,
         window<PurchaseWindow>(PurchaseWindow::Purchase)},
        {u"purchaseReturn"_s,
         u"采购退货"_s,
         {},
         Right::PurchaseReturn,
         none,
         window<PurchaseWindow>(PurchaseWindow::Return)},
        {u"purchaseLookup"_s,
         u"采购单查询"_s,
         {},
         Right::PurchaseLookup,
         none,
         window<SalesLookupWindow>(SalesLookupWindow::Kind::Purchases)},
        {u"otherStockChange"_s,
         u"其它库存变动"_s,
         {},
         Right::OtherStockChange,
         none,
         window<OtherStockChangeWindow>()},
        {u"splitAssembly"_s, u"商品拆分与组装"_s, u"拆分组装"_s, Right::SplitAssembly, none,
         window<SplitAssemblyWindow>()},
        {u"stocktaking"_s,
         u"库存盘点"_s,
         {},
         Right::Stocktaking,
         none,
         window<StocktakingWindow>()},
        {u"debts"_s, u"应收应付款管理"_s, u"应收应付管理"_s, Right::Debts, none,
         window<DebtsWindow>()},
        {u"inOutLedger"_s,
         u"收入支出管理"_s,
         {},
         Right::InOutLedger,
         none,
         window<InOutLedgerWindow>()},
        {u"promotions"_s,
         u"商品促销活动管理"_s,
         {},
         Right::Promotions,
         none,
         window<PromotionListWindow>()},

        // Reports.
        {u"goodsPurchaseReport"_s,
         u"商品采购报表"_s,
         {},
         Right::GoodsPurchaseReport,
         none,
         report([] { return GoodsSalesReport::describe(Trade::Purchases); })},
        {u"categoryPurchaseReport"_s, u"商品分类采购报表"_s, u"商品分类采购"_s,
         Right::CategoryPurchaseReport, none,
         report([] { return SalesAnalysis::goodsCategories(Trade::Purchases); })},
        {u"purchaseLedgerReport"_s, u"采购流水报表"_s, u"商品采购流水帐"_s,
         Right::PurchaseLedgerReport, none,
         report([] { return SalesAnalysis::documentFlow(Trade::Purchases); })},
        {u"supplierPurchaseReport"_s,
         u"供应商采购报表"_s,
         {},
         Right::SupplierPurchaseReport,
         none,
         report([] { return SalesAnalysis::parties(Trade::Purchases); })},
        {u"goodsSalesReport"_s, u"商品销售报表"_s, {}, Right::GoodsSalesReport, none, report([] {
             // This is the same description as the goods purchase report, with Trade::Sales
             // instead of Trade::Purchases. The purchase and sales reports are built in pairs in
             // this way.
             return GoodsSalesReport::describe(Trade::Sales);
         })},
        {u"categorySalesReport"_s, u"商品分类销售报表"_s, u"商品分类销售"_s,
         Right::CategorySalesReport, none,
         report([] { return SalesAnalysis::goodsCategories(Trade::Sales); })},
        {u"salesLedgerReport"_s, u"销售流水报表"_s, u"商品销售流水帐"_s, Right::SalesLedgerReport,
         none, report([] { return SalesAnalysis::documentFlow(Trade::Sales); })},
        {u"clientCategoryReport"_s, u"客户分类报表"_s, u"会员分类消费"_s,
         Right::ClientCategoryReport, none,
         report([] { return SalesAnalysis::clientCategories(); })},
        {u"clientSpendingReport"_s, u"客户消费报表"_s, u"会员消费报表"_s,
         Right::ClientSpendingReport, none,
         report([] { return SalesAnalysis::parties(Trade::Sales); })},
        {u"operatorSalesReport"_s,
         u"营业员销售报表"_s,
         {},
         Right::OperatorSalesReport,
         none,
         window<OperatorSalesWindow>()},
        {u"stockSummaryReport"_s,
         u"万能库存报表"_s,
         {},
         Right::StockSummaryReport,
         none,
         report([] { return StockReports::movementSummary(); })},
        {u"currentStockReport"_s,
         u"当前库存报表"_s,
         {},
         Right::CurrentStockReport,
         none,
         report([] { return StockReports::currentStock(); })},
        {u"otherStockReport"_s, u"其它库存变动报表"_s, u"其它库存变动"_s, Right::OtherStockReport,
         none, report([] { return StockReports::otherChanges(); })},
        {u"marginReport"_s, u"销售毛利率报表"_s, u"销售毛利报表"_s, Right::MarginReport, none,
         report([] { return SalesAnalysis::margin(); })},
        {u"dailyReport"_s,
         u"营业统计分析"_s,
         {},
         Right::BusinessSummary,
         none,
         window<BusinessSummaryWindow>()},
        {u"stockWarningReport"_s, u"库存预警报表"_s, {}, Right::None, none, report([] {
             // The stock warning report is one of the report entries with Right::None, next to the
             // exchange query.
             return StockReports::warning();
         })},
        {u"payModeReport"_s,
         u"付款分类报表"_s,
         {},
         Right::PayModeReport,
         none,
         window<PaymentModeReportWindow>()},
        {u"topUpLedger"_s, u"充值流水帐报表"_s, u"充值流水帐"_s, Right::TopUpLedger, none,
         report([] { return MoneyReports::topUps(); })},
        {u"exchangeQuery"_s,
         u"商品兑换查询"_s,
         {},
         Right::None,
         none,
         window<ExchangeHistoryWindow>()},

        // Tools and help.
        {u"calculator"_s,
         u"计算器"_s,
         {},
         Right::None,
         none,
         [](QWidget *parent) { DesktopTools::calculator(parent); }},
        {u"notepad"_s,
         u"记事本"_s,
         {},
         Right::None,
         none,
         [](QWidget *parent) { DesktopTools::notepad(parent); }},
        {u"calendar"_s, u"万年历"_s, {}, Right::None, none, window<CalendarDialog>()},
        {u"help"_s,
         u"软件帮助"_s,
         {},
         Right::None,
         none,
         [folder](QWidget *parent) { DesktopTools::help(parent, folder); }},
        {u"about"_s, u"关于软件"_s, {}, Right::None, none, window<AboutDialog>()},
    };
}

// The pages are built once, on the first call, and kept in a function-local static. Each button is
// a pair of object name and command id. Object names repeat from page to page, for example
// fcImageBtn1 on all four, so a name identifies a button only within its page. The list order, not
// the number in the name, is the order of the buttons.
const QList<LauncherPage> &CommandList::pages()
{
    static const QList<LauncherPage> p{
        {u"TransFrame1"_s,
         u"业务处理"_s,
         {{u"fcImageBtn1"_s, u"pos"_s},
          {u"fcImageBtn3"_s, u"purchase"_s},
          {u"fcImageBtn4"_s, u"purchaseReturn"_s},
          {u"fcImageBtn9"_s, u"stocktaking"_s},
          {u"fcImageBtn11"_s, u"otherStockChange"_s},
          {u"fcImageBtn12"_s, u"splitAssembly"_s},
          {u"fcImageBtn14"_s, u"debts"_s},
          {u"fcImageBtn7"_s, u"salesLookup"_s},
          {u"fcImageBtn8"_s, u"otherCharges"_s},
          {u"fcImageBtn10"_s, u"reminders"_s},
          {u"fcImageBtn2"_s, u"wholesale"_s},
          {u"fcImageBtn5"_s, u"promotions"_s}}},
        {u"ReportCenterFrame1"_s,
         u"报表中心"_s,
         {{u"fcImageBtn7"_s, u"categorySalesReport"_s},
          {u"fcImageBtn1"_s, u"goodsSalesReport"_s},
          {u"fcImageBtn5"_s, u"salesLedgerReport"_s},
          {u"fcImageBtn2"_s, u"clientCategoryReport"_s},
          {u"fcImageBtn3"_s, u"clientSpendingReport"_s},
          {u"fcImageBtn4"_s, u"payModeReport"_s},
          {u"fcImageBtn11"_s, u"topUpLedger"_s},
          {u"fcImageBtn12"_s, u"purchaseLedgerReport"_s},
          {u"fcImageBtn9"_s, u"supplierPurchaseReport"_s},
          {u"fcImageBtn6"_s, u"categoryPurchaseReport"_s},
          {u"fcImageBtn8"_s, u"goodsPurchaseReport"_s},
          {u"fcImageBtn22"_s, u"stockSummaryReport"_s},
          {u"fcImageBtn17"_s, u"otherStockReport"_s},
          {u"fcImageBtn10"_s, u"currentStockReport"_s},
          {u"fcImageBtn13"_s, u"dailyReport"_s},
          {u"fcImageBtn21"_s, u"marginReport"_s}}},
        {u"BaseSetupFrame1"_s,
         u"基础资料"_s,
         {{u"fcImageBtn7"_s, u"goodsCategories"_s},
          {u"fcImageBtn1"_s, u"goods"_s},
          {u"fcImageBtn2"_s, u"clientTypes"_s},
          {u"fcImageBtn3"_s, u"clients"_s},
          {u"fcImageBtn4"_s, u"payModes"_s},
          {u"fcImageBtn5"_s, u"suppliers"_s},
          {u"fcImageBtn6"_s, u"inOutTypes"_s},
          {u"fcImageBtn8"_s, u"stockChangeTypes"_s}}},
        {u"SysSetFrame1"_s,
         u"系统设置"_s,
         {{u"fcImageBtn1"_s, u"settings"_s},
          {u"fcImageBtn2"_s, u"operators"_s},
          {u"fcImageBtn3"_s, u"reportDesign"_s},
          {u"fcImageBtn4"_s, u"sysLog"_s},
          {u"fcImageBtn5"_s, u"password"_s},
          {u"fcImageBtn6"_s, u"backup"_s},
          {u"fcImageBtn7"_s, u"restore"_s},
          {u"fcImageBtn8"_s, u"databaseCleanup"_s}}},
    };
    // The returned reference points at the static list, so it stays valid for the rest of the
    // program.
    return p;
}

// The six menus give their command ids in order, and Separator marks each break between groups.
const QList<MenuLayout> &CommandList::menus()
{
    // This local copy is made on every call, but it is only used while the static list below is
    // first built.
    const QString sep = Separator;
    // Some commands are on menus but on no launcher page, such as relogin, exit, the points
    // exchange, the purchase lookup and all the tools and help entries. sysLog is on the system
    // page but on no menu. The first menu's title is the same text as the settings command's
    // caption.
    static const QList<MenuLayout> m{
        {u"系统设置"_s,
         {u"settings"_s, u"operators"_s, u"databaseCleanup"_s, u"reportDesign"_s, sep, u"backup"_s,
          u"restore"_s, sep, u"relogin"_s, u"password"_s, sep, u"exit"_s}},
        {u"基础资料"_s,
         {u"goodsCategories"_s, u"goods"_s, u"exchangeGoods"_s, u"barcodeLabels"_s, sep,
          u"clientTypes"_s, u"clients"_s, sep, u"payModes"_s, u"suppliers"_s, u"inOutTypes"_s,
          u"stockChangeTypes"_s}},
        {u"业务处理"_s, {u"dailyReminders"_s,  u"otherCharges"_s,   sep, u"pos"_s,
                         u"pointsExchange"_s,  u"topUp"_s,          sep, u"wholesale"_s,
                         u"wholesaleReturn"_s, u"salesLookup"_s,    sep, u"purchase"_s,
                         u"purchaseReturn"_s,  u"purchaseLookup"_s, sep, u"otherStockChange"_s,
                         u"splitAssembly"_s,   u"stocktaking"_s,    sep, u"debts"_s,
                         u"inOutLedger"_s,     u"promotions"_s}},
        {u"统计报表"_s,
         {u"goodsPurchaseReport"_s,
          u"categoryPurchaseReport"_s,
          u"purchaseLedgerReport"_s,
          u"supplierPurchaseReport"_s,
          sep,
          u"goodsSalesReport"_s,
          u"categorySalesReport"_s,
          u"salesLedgerReport"_s,
          u"clientCategoryReport"_s,
          u"clientSpendingReport"_s,
          u"operatorSalesReport"_s,
          sep,
          u"stockSummaryReport"_s,
          u"currentStockReport"_s,
          u"otherStockReport"_s,
          u"marginReport"_s,
          u"dailyReport"_s,
          u"stockWarningReport"_s,
          sep,
          u"payModeReport"_s,
          u"topUpLedger"_s,
          u"exchangeQuery"_s}},
        {u"辅助工具"_s, {u"calculator"_s, u"notepad"_s, u"calendar"_s}},
        {u"软件帮助"_s, {u"help"_s, u"about"_s}},
    };
    // The returned reference points at the static list, so it stays valid for the rest of the
    // program.
    return m;
}

} // namespace smpos

/*
 * Main window. A left bar of five buttons switches among four pages of command buttons, a menu bar
 * is built from a table, and a status bar shows a clock, the operator, the shop name and an owner
 * notice. Page buttons and menu items carry command strings that end in runCommand, which looks
 * the string up in m_handlers and runs it under Prompt::guard. applyRights disables commands by
 * the operator's rights and any command without a handler, and it runs on each show and after a
 * relogin. Closing may back up the database on a worker thread, depending on station settings, and
 * then logs the exit.
 */
#include "app/MainWindow.h"

#include "base/AppError.h"
#include "app/DesktopTools.h"
#include "app/NavigationFrame.h"
#include "app/Prompt.h"
#include "app/Session.h"
#include "app/AboutDialog.h"
#include "app/StationSettings.h"
#include "app/CalendarDialog.h"
#include "app/ExitDialog.h"
#include "app/LoginDialog.h"
#include "app/PasswordChangeDialog.h"
#include "app/OperatorsWindow.h"
#include "app/SettingsDialog.h"
#include "app/Tag.h"
#include "data/Database.h"
#include "data/SysLog.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/TemplateListDialog.h"
#include "text/ClockText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressDialog>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
using Button = NavigationFrame::Button;

// One menu bar entry: the menu it belongs under, its caption, the number stored on the action with
// Tag::set, and the command string handed to runCommand.
struct MenuEntry
{
    QString menu;
    QString caption; // "-" for a separator
    int right;
    QString command;
};

// Buttons of the business page. Each entry gives an object name, a caption, a number and the
// command string that the NavigationFrame passes on through commandRequested.
const QList<Button> &businessButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn1"_s, u"前台POS销售"_s, 101, u"pos"_s},
        {u"fcImageBtn3"_s, u"采购入库"_s, 102, u"purchase"_s},
        {u"fcImageBtn4"_s, u"采购退货"_s, 103, u"purchaseReturn"_s},
        {u"fcImageBtn9"_s, u"库存盘点"_s, 104, u"stocktaking"_s},
        {u"fcImageBtn11"_s, u"其它库存变动"_s, 105, u"otherStockChange"_s},
        {u"fcImageBtn12"_s, u"拆分组装"_s, 106, u"splitAssembly"_s},
        {u"fcImageBtn14"_s, u"应收应付管理"_s, 107, u"debts"_s},
        {u"fcImageBtn7"_s, u"销售单查询"_s, 108, u"salesLookup"_s},
        {u"fcImageBtn8"_s, u"其它收入/支出"_s, 109, u"otherCharges"_s},
        {u"fcImageBtn10"_s, u"日常提醒"_s, 111, u"reminders"_s},
        {u"fcImageBtn2"_s, u"销售开单"_s, 115, u"wholesale"_s},
        {u"fcImageBtn5"_s, u"商品促销活动管理"_s, 119, u"promotions"_s},
    };
    return b;
}

const QList<Button> &reportButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn7"_s, u"商品分类销售"_s, 201, u"categorySalesReport"_s},
        {u"fcImageBtn1"_s, u"商品销售报表"_s, 202, u"goodsSalesReport"_s},
        {u"fcImageBtn5"_s, u"商品销售流水帐"_s, 203, u"salesLedgerReport"_s},
        {u"fcImageBtn2"_s, u"会员分类消费"_s, 204, u"clientCategoryReport"_s},
        {u"fcImageBtn3"_s, u"会员消费报表"_s, 205, u"clientSpendingReport"_s},
        {u"fcImageBtn4"_s, u"付款分类报表"_s, 206, u"payModeReport"_s},
        {u"fcImageBtn11"_s, u"充值流水帐"_s, 207, u"topUpLedger"_s},
        {u"fcImageBtn12"_s, u"商品采购流水帐"_s, 208, u"purchaseLedgerReport"_s},
        {u"fcImageBtn9"_s, u"供应商采购报表"_s, 209, u"supplierPurchaseReport"_s},
        {u"fcImageBtn6"_s, u"商品分类采购"_s, 210, u"categoryPurchaseReport"_s},
        {u"fcImageBtn8"_s, u"商品采购报表"_s, 211, u"goodsPurchaseReport"_s},
        {u"fcImageBtn22"_s, u"万能库存报表"_s, 212, u"stockSummaryReport"_s},
        {u"fcImageBtn17"_s, u"其它库存变动"_s, 213, u"otherStockReport"_s},
        {u"fcImageBtn10"_s, u"当前库存报表"_s, 214, u"currentStockReport"_s},
        {u"fcImageBtn13"_s, u"营业统计分析"_s, 215, u"dailyReport"_s},
        {u"fcImageBtn21"_s, u"销售毛利报表"_s, 216, u"marginReport"_s},
    };
    return b;
}

const QList<Button> &masterDataButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn7"_s, u"商品类别"_s, 301, u"goodsCategories"_s},
        {u"fcImageBtn1"_s, u"商品资料"_s, 302, u"goods"_s},
        {u"fcImageBtn2"_s, u"客户类型"_s, 303, u"clientTypes"_s},
        {u"fcImageBtn3"_s, u"客户资料"_s, 304, u"clients"_s},
        {u"fcImageBtn4"_s, u"付款方式"_s, 305, u"payModes"_s},
        {u"fcImageBtn5"_s, u"供应商资料"_s, 306, u"suppliers"_s},
        {u"fcImageBtn6"_s, u"收支类型"_s, 307, u"inOutTypes"_s},
        {u"fcImageBtn8"_s, u"库存变动类型"_s, 308, u"stockChangeTypes"_s},
    };
    return b;
}

const QList<Button> &systemButtons()
{
    static const QList<Button> b{
        {u"fcImageBtn1"_s, u"系统设置"_s, 401, u"settings"_s},
        {u"fcImageBtn2"_s, u"操作员设置"_s, 402, u"operators"_s},
        {u"fcImageBtn3"_s, u"报表设计"_s, 403, u"reportDesign"_s},
        {u"fcImageBtn4"_s, u"系统日志"_s, 404, u"sysLog"_s},
        {u"fcImageBtn5"_s, u"修改密码"_s, 0, u"password"_s},
        {u"fcImageBtn6"_s, u"数据库备份"_s, 405, u"backup"_s},
        {u"fcImageBtn7"_s, u"数据库恢复"_s, 406, u"restore"_s},
        {u"fcImageBtn8"_s, u"数据库清理"_s, 407, u"databaseCleanup"_s},
    };
    return b;
}

const QList<MenuEntry> &menuEntries()
{
    // These names are built on every call, but they are only used to fill the static list the
    // first time.
    const QString sys = u"系统设置"_s, base = u"基础资料"_s, biz = u"业务处理"_s,
                  rpt = u"统计报表"_s, tools = u"辅助工具"_s, help = u"软件帮助"_s;
    // Menus appear on the bar in the order their name first occurs here, and items appear in list
    // order.
    static const QList<MenuEntry> m{
        {sys, u"系统设置"_s, 401, u"settings"_s},
        {sys, u"操作员设置"_s, 402, u"operators"_s},
        {sys, u"数据库清理"_s, 407, u"databaseCleanup"_s},
        {sys, u"报表修改"_s, 403, u"reportDesign"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"数据库备份"_s, 405, u"backup"_s},
        {sys, u"数据库恢复"_s, 406, u"restore"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"重新登录"_s, 0, u"relogin"_s},
        {sys, u"修改密码"_s, 0, u"password"_s},
        {sys, u"-"_s, 0, {}},
        {sys, u"退出系统"_s, 0, u"exit"_s},
        {base, u"商品类别"_s, 301, u"goodsCategories"_s},
        {base, u"商品资料"_s, 302, u"goods"_s},
        {base, u"兑换商品设置"_s, 0, u"exchangeGoods"_s},
        {base, u"打印商品条码"_s, 0, u"barcodeLabels"_s},
        {base, u"-"_s, 0, {}},
        {base, u"客户类型"_s, 303, u"clientTypes"_s},
        {base, u"客户资料"_s, 304, u"clients"_s},
        {base, u"-"_s, 0, {}},
        {base, u"付款方式"_s, 305, u"payModes"_s},
        {base, u"供应商资料"_s, 306, u"suppliers"_s},
        {base, u"收支类型"_s, 307, u"inOutTypes"_s},
        {base, u"库存变动类型"_s, 308, u"stockChangeTypes"_s},
        {biz, u"每日提醒"_s, 0, u"dailyReminders"_s},
        {biz, u"其它收入/支出"_s, 109, u"otherCharges"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"前台POS销售"_s, 101, u"pos"_s},
        {biz, u"积分兑换商品 F6"_s, 0, u"pointsExchange"_s},
        {biz, u"会员充值 F5"_s, 0, u"topUp"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"销售开单 F9"_s, 115, u"wholesale"_s},
        {biz, u"销售退货 F10"_s, 116, u"wholesaleReturn"_s},
        {biz, u"销售单查询"_s, 108, u"salesLookup"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"采购入库"_s, 102, u"purchase"_s},
        {biz, u"采购退货"_s, 103, u"purchaseReturn"_s},
        {biz, u"采购单查询"_s, 117, u"purchaseLookup"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"其它库存变动"_s, 105, u"otherStockChange"_s},
        {biz, u"商品拆分与组装"_s, 106, u"splitAssembly"_s},
        {biz, u"库存盘点"_s, 104, u"stocktaking"_s},
        {biz, u"-"_s, 0, {}},
        {biz, u"应收应付款管理"_s, 107, u"debts"_s},
        {biz, u"收入支出管理"_s, 110, u"inOutLedger"_s},
        {biz, u"商品促销活动管理"_s, 119, u"promotions"_s},
        {rpt, u"商品采购报表"_s, 211, u"goodsPurchaseReport"_s},
        {rpt, u"商品分类采购报表"_s, 210, u"categoryPurchaseReport"_s},
        {rpt, u"采购流水报表"_s, 208, u"purchaseLedgerReport"_s},
        {rpt, u"供应商采购报表"_s, 209, u"supplierPurchaseReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"商品销售报表"_s, 202, u"goodsSalesReport"_s},
        {rpt, u"商品分类销售报表"_s, 201, u"categorySalesReport"_s},
        {rpt, u"销售流水报表"_s, 203, u"salesLedgerReport"_s},
        {rpt, u"客户分类报表"_s, 204, u"clientCategoryReport"_s},
        {rpt, u"客户消费报表"_s, 205, u"clientSpendingReport"_s},
        {rpt, u"营业员销售报表"_s, 217, u"operatorSalesReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"万能库存报表"_s, 212, u"stockSummaryReport"_s},
        {rpt, u"当前库存报表"_s, 214, u"currentStockReport"_s},
        {rpt, u"其它库存变动报表"_s, 213, u"otherStockReport"_s},
        {rpt, u"销售毛利率报表"_s, 216, u"marginReport"_s},
        {rpt, u"营业统计分析"_s, 215, u"dailyReport"_s},
        {rpt, u"库存预警报表"_s, 0, u"stockWarningReport"_s},
        {rpt, u"-"_s, 0, {}},
        {rpt, u"付款分类报表"_s, 206, u"payModeReport"_s},
        {rpt, u"充值流水帐报表"_s, 207, u"topUpLedger"_s},
        {rpt, u"商品兑换查询"_s, 0, u"exchangeQuery"_s},
        {tools, u"计算器"_s, 0, u"calculator"_s},
        {tools, u"记事本"_s, 0, u"notepad"_s},
        {tools, u"万年历"_s, 0, u"calendar"_s},
        {help, u"软件帮助"_s, 0, u"help"_s},
        {help, u"关于软件"_s, 0, u"about"_s},
    };
    return m;
}

// One colour per page, the exit button in red.
QColor pageColour(int tag)
{
    static const QColor colours[] = {QColor(0xc0, 0x39, 0x2b), QColor(0x2e, 0x86, 0xc1),
                                     QColor(0x27, 0xae, 0x60), QColor(0xd6, 0x8a, 0x10),
                                     QColor(0x7d, 0x3c, 0x98)};
    // Tag 0, the exit button, takes the first colour, and tags 1 to 4 take the others in order;
    // for example, tag 4 gives index 4.
    return colours[tag % std::size(colours)];
}

// Shows a business window modally and lets it go when it closes.
template <class Window, class... Args> void showWindow(QWidget *parent, Args &&...args)
{
    // The parent is passed last. The window lives on the stack and is destroyed when exec returns.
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
    // The order matters. buildLeftBar creates m_pages and m_leftButtons, which buildPages and
    // showPage use. buildStatusBar creates the panels the clock writes to. The handlers registered
    // first are what applyRights checks.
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
    // Only the commands inserted here can run. Every other command on the pages and menus finds no
    // handler and is disabled by applyRights.
    m_handlers.insert(u"settings"_s, [this] { showWindow<SettingsDialog>(this); });
    m_handlers.insert(u"operators"_s, [this] { showWindow<OperatorsWindow>(this); });
    m_handlers.insert(u"reportDesign"_s,
                      [this] { showWindow<TemplateListDialog>(this, m_programFolder); });
    m_handlers.insert(u"password"_s,
                      [this] { showWindow<PasswordChangeDialog>(this, Session::operatorId()); });
    m_handlers.insert(u"relogin"_s, [this] { N17Click(); });
    m_handlers.insert(u"exit"_s, [this] { close(); });
    m_handlers.insert(u"calculator"_s, [this] { DesktopTools::calculator(this); });
    m_handlers.insert(u"notepad"_s, [this] { DesktopTools::notepad(this); });
    m_handlers.insert(u"calendar"_s, [this] { showWindow<CalendarDialog>(this); });
    m_handlers.insert(u"help"_s, [this] { DesktopTools::help(this, m_programFolder); });
    m_handlers.insert(u"about"_s, [this] { showWindow<AboutDialog>(this); });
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
    // An unknown command is ignored silently, and errors thrown by a handler are caught and shown
    // by guard.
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
    // The first four tags follow the page order, so m_leftButtons[tag - 1] is the button of page
    // tag; the exit button comes last with tag 0.
    const struct
    {
        QString caption;
        int tag;
    } left[] = {
        {u"业务处理"_s, 1}, {u"报表中心"_s, 2}, {u"基础资料"_s, 3},
        {u"系统设置"_s, 4}, {u"退出系统"_s, 0},
    };
    int number = 1;
    for (const auto &entry : left) {
        // Names run from fcImageBtn1 to fcImageBtn5 in list order.
        QToolButton *button =
            NavigationFrame::imageButton(panel2, u"fcImageBtn%1"_s.arg(number++), entry.caption,
                                         pageColour(entry.tag), entry.tag, 40);
        button->setMinimumSize(110, 80);
        // The exit button is neither checkable nor exclusive, so clicking it leaves the current
        // page's button pressed.
        button->setCheckable(entry.tag != 0);
        button->setAutoExclusive(entry.tag != 0);
        connect(button, &QToolButton::clicked, this,
                [this, tag = entry.tag] { fcImageBtn1Click(tag); });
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
    const struct
    {
        QString name;
        QString title;
        const QList<Button> &buttons;
    } pages[] = {
        {u"TransFrame1"_s, u"业务处理"_s, businessButtons()},
        {u"ReportCenterFrame1"_s, u"报表中心"_s, reportButtons()},
        {u"BaseSetupFrame1"_s, u"基础资料"_s, masterDataButtons()},
        {u"SysSetFrame1"_s, u"系统设置"_s, systemButtons()},
    };
    // Starting at 1 gives each page the colour of the left bar button with the same tag.
    int tag = 1;
    for (const auto &page : pages) {
        auto *frame =
            new NavigationFrame(page.name, page.title, pageColour(tag++), page.buttons, m_pages);
        connect(frame, &NavigationFrame::commandRequested, this, &MainWindow::runCommand);
        // Pages are added in order, so m_frames[tag - 1] and the stack's pages line up with the
        // left bar tags.
        m_pages->addWidget(frame);
        m_frames << frame;
    }
}

void MainWindow::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(u"MainMenu1"_s);
    QHash<QString, QMenu *> menus;
    for (const MenuEntry &entry : menuEntries()) {
        // Taking a reference into the hash creates a null slot on first use, so each menu is added
        // to the bar only once.
        QMenu *&menu = menus[entry.menu];
        if (!menu)
            menu = bar->addMenu(entry.menu);
        // Separator entries create no action and carry no command.
        if (entry.caption == u"-"_s) {
            menu->addSeparator();
            continue;
        }
        QAction *item = menu->addAction(entry.caption);
        Tag::set(item, entry.right);
        NavigationFrame::setCommand(item, entry.command);
        // The relogin action gets the object name N17.
        if (entry.command == u"relogin"_s)
            item->setObjectName(u"N17"_s);
        connect(item, &QAction::triggered, this,
                [this, command = entry.command] { runCommand(command); });
        m_menuItems << item;
    }
    // Function keys run their menu items, but only while those are enabled.
    const struct
    {
        Qt::Key key;
        QString caption;
    } keys[] = {{Qt::Key_F5, u"会员充值 F5"_s},
                {Qt::Key_F6, u"积分兑换商品 F6"_s},
                {Qt::Key_F9, u"销售开单 F9"_s},
                {Qt::Key_F10, u"销售退货 F10"_s}};
    // menuItem matches captions exactly, so these strings must equal the menu captions above,
    // including the key suffix.
    for (const auto &k : keys) {
        QAction *item = menuItem(k.caption);
        auto *shortcut = new QShortcut(QKeySequence(k.key), this);
        // The shortcut fires whatever the action's state, so this check keeps commands disabled by
        // rights or missing handlers off the keyboard too.
        connect(shortcut, &QShortcut::activated, this, [item] {
            if (item->isEnabled())
                item->trigger();
        });
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(u"StatusBar1"_s);
    // Panels with width 0 get stretch 1 and share the leftover space. Panel 1 holds the clock, 2
    // the operator, 3 the shop name and 4 the owner notice.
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
    connect(m_clock, &QTimer::timeout, this, &MainWindow::Timer1Timer);
    m_clock->start();
    // Called once now so the clock shows before the first one-second tick.
    Timer1Timer();
}

void MainWindow::Timer1Timer()
{
    m_panels[0]->setText(ClockText::format(QDateTime::currentDateTime()));
}

QAction *MainWindow::menuItem(const QString &caption) const
{
    // Returns the first action whose text matches exactly, or nullptr.
    for (QAction *item : m_menuItems) {
        if (item->text() == caption)
            return item;
    }
    return nullptr;
}

QLabel *MainWindow::statusPanel(int index) const
{
    // The index is 1-based; 0 or a value past the end gives nullptr through QList::value.
    return m_panels.value(index - 1);
}

void MainWindow::applyRights()
{
    // Runs first so that the handler check below has the last word over what stays enabled.
    Tag::applyRights(this);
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

void MainWindow::showPage(int tag)
{
    // Tag 0 and any value outside 1 to 4 are ignored.
    if (tag < 1 || tag > m_frames.size())
        return;
    m_pages->setCurrentWidget(m_frames[tag - 1]);
    // Checks the matching left bar button so the bar stays in step when a page is shown from code,
    // as the constructor does.
    m_leftButtons[tag - 1]->setChecked(true);
}

QWidget *MainWindow::currentPage() const
{
    return m_pages->currentWidget();
}

void MainWindow::fcImageBtn1Click(int tag)
{
    // Tag 0 is the exit button, and closing still passes through closeEvent.
    if (tag == 0)
        close();
    else
        showPage(tag);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Settings reload on every show. After a relogin hides and shows the window, the status bar
    // and rights reflect the new operator.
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
    // Later activations return here, so maximizing and the reminder happen once per window.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_activated)
        return;
    // The first activation only.
    m_activated = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (StationSettings::current().remindAtStart) {
        // Deferred to the event loop so that the reminder opens after the activation has been
        // handled, and only if its menu item exists and is enabled.
        QTimer::singleShot(0, this, [this] {
            if (QAction *remind = menuItem(u"每日提醒"_s); remind && remind->isEnabled())
                remind->trigger();
        });
    }
}

void MainWindow::N17Click(QWidget *sender)
{
    // The menu calls this without a sender. A sale window passes itself, and the main window then
    // stays visible during the login.
    const bool fromSaleWindow = sender != nullptr;
    if (!fromSaleWindow)
        hide();
    LoginDialog login(this);
    // A cancelled login changes nothing. An accepted one reapplies rights and clicks the first
    // left button to return to the business page.
    if (Prompt::current().exec(login) == QDialog::Accepted) {
        applyRights();
        m_leftButtons[0]->click();
    }
    if (!fromSaleWindow)
        show();
}

void MainWindow::backupOnExit(const QString &folder)
{
    Database &db = Database::shared();
    // Settings are copied before the connection is closed and handed to the copy thread by
    // reference.
    const ConnectionSettings settings = db.settings();
    const QString file =
        QDir(folder).filePath(DatabaseBackup::fileName(QDateTime::currentDateTime()));
    QString failure;
    try {
        // The shared connection is closed before the copy starts, and it is not reopened here.
        db.close();
        // A range of 0 to 0 shows a busy indicator, and the empty cancel text means there is no
        // cancel button.
        QProgressDialog wait(u"正在备份数据，请稍候....."_s, QString(), 0, 0, this);
        wait.setWindowTitle(u"数据库备份"_s);
        wait.setWindowModality(Qt::WindowModal);
        wait.setMinimumDuration(0);
        wait.show();
        std::atomic<bool> done{false};
        // The copy runs on its own thread while this one keeps the progress dialog painted. The
        // thread writes failure only before it sets done.
        std::jthread copy([&] {
            try {
                DatabaseBackup::copyTo(settings, file);
            } catch (const AppError &e) {
                failure = e.message();
            }
            done = true;
        });
        // User input is excluded so the window cannot be used or closed again during the copy. The
        // jthread joins when the try block ends, before failure is read below.
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } catch (const AppError &e) {
        failure = e.message();
    }
    // The program ends either way; the reason goes to the terminal only.
    if (!failure.isEmpty())
        qWarning("exit backup failed: %s", qPrintable(failure));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    const StationSettings &settings = StationSettings::current();
    // Action 0 backs up to the configured folder, 2 asks first, and any other value closes without
    // a backup.
    switch (settings.exitAction) {
    case 0:
        backupOnExit(settings.backupFolder);
        break;
    case 2: {
        ExitDialog hint(settings.backupFolder, this);
        const int result = Prompt::current().exec(hint);
        if (result == QDialog::Accepted) {
            // Uses the folder chosen in the dialog, which may differ from the configured one.
            backupOnExit(hint.backupFolder());
        } else if (result != ExitDialog::Ignore) {
            // Any result other than accept or ExitDialog::Ignore cancels closing. Ignore closes
            // without a backup.
            event->ignore();
            return;
        }
        break;
    }
    default:
        break;
    }
    // Stopped before the window goes so the status panel is no longer updated.
    m_clock->stop();
    // A failed log write is reported on the terminal only and does not stop the window from
    // closing.
    try {
        SysLog::write(Database::shared(), Session::operatorId(), u"操作员退出"_s,
                      u"【"_s + Session::operatorName() + u"】退出系统！"_s);
    } catch (const AppError &e) {
        qWarning("exit log row not written: %s", qPrintable(e.message()));
    }
    event->accept();
}

} // namespace smpos

/*
 * Drives MainWindow on a fresh shop database and checks it through a ScriptedPrompt, which records
 * the dialogs and messages the window would show and answers them from queued handlers. The
 * private Shop fixture installs the database and settings as the shared current ones and clears
 * them, with the session, when it goes away. The tests cover rights gating of launcher buttons and
 * menu actions, command-to-dialog mapping, daily reminders on first activation, the status-bar
 * clock, relogin and shift change, document editing through the wholesale window, and the exit and
 * backup paths chosen by the exit setting. Each test first logs in through Session with a chosen
 * set of rights, then builds the window, so the window starts from those rights.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/base/Password.h"
#include "core/data/Rights.h"
#include "core/data/SchemaBuilder.h"
#include "gui/base/CommandRegistry.h"
#include "gui/documents/WholesaleWindow.h"
#include "gui/session/LoginDialog.h"
#include "gui/shell/ExitDialog.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/NavigationFrame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The main window on a fresh shop database, with the scripted prompt.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // shop is declared before settings, so shop.folder() is valid when settings is built in the
    // initializer list. Reordering the members would break that.
    struct Shop
    {
        TestShop shop;
        StationSettings settings;
        ScriptedPrompt prompt;

        Shop() : settings(shop.folder() + u"/setup.ini"_s, shop.folder())
        {
            // Installs the database and settings as the shared current ones that the window reads.
            // The destructor clears them before the members are destroyed, so nothing is left
            // pointing at a freed object.
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            // The daily reminders open at start-up only in the test about them.
            settings.remindAtStart = false;
            // Written to the setup file so that a window reading the ini also sees reminders off.
            settings.saveIni();
        }
        ~Shop()
        {
            // Clears the login that each test sets, so the next test's Shop starts with no
            // operator.
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
    };

    static QStringList allRightsBut(const QStringList &missing)
    {
        QStringList rights;
        // Works from the full seeded list of rights. missing only subtracts from it, and a key in
        // missing that is not seeded has no effect.
        for (const RightSeed &r : SchemaBuilder::rights()) {
            if (!missing.contains(rightKey(r.id)))
                rights << rightKey(r.id);
        }
        return rights;
    }

    // The titles of what the window asked or showed, but for the backup's
    // wait window, which shows only while the copy runs.
    static QStringList asked(const ScriptedPrompt &prompt)
    {
        QStringList titles;
        for (const ScriptedPrompt::Shown &shown : prompt.shown) {
            // An entry is dropped only if it is both a dialog and the wait dialog. Every message
            // and other dialog keeps its title.
            if (shown.kind != u"dialog"_s || shown.text != u"WaitDialog"_s)
                titles << shown.title;
        }
        return titles;
    }

    static QToolButton *pageButton(MainWindow &window, const QString &frame, const QString &button)
    {
        QWidget *page = window.findChild<QWidget *>(frame);
        // Returns null when the frame is absent, which the callers check or let fail.
        return page ? page->findChild<QToolButton *>(button) : nullptr;
    }

    static QStringList backups(const QString &folder)
    {
        // Lists only plain files with the backup extension. Subfolders and other files are not
        // counted.
        return QDir(folder).entryList({u"*.dbbak"_s}, QDir::Files);
    }

    static int exitRows(Database &db)
    {
        // Each completed exit writes one row of this event type, so the count tells whether the
        // close went through.
        const auto rs =
            db.query(u"select count(*) as n from syslog where eventtype='操作员退出'"_s);
        return rs.integer(u"n"_s);
    }

private slots:
    void rightsGateButtonsAndMenu_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<bool>("settingsEnabled");
        QTest::newRow("every right") << QStringList{} << true;
        QTest::newRow("without 401") << QStringList{u"401"_s} << false;
    }

    void rightsGateButtonsAndMenu()
    {
        QFETCH(QStringList, missing);
        QFETCH(bool, settingsEnabled);
        Shop s;
        // The fetched list is extended in place, so every row also lacks 101. The page button and
        // the menu action for the sale are therefore expected off in both rows.
        Session::login(u"001"_s, u"收银员"_s, allRightsBut(missing << u"101"_s));
        MainWindow window(s.shop.folder());
        window.show();

        // Without 101 the sale command is off on the page and in the menu.
        QToolButton *sale = pageButton(window, u"TransFrame1"_s, u"fcImageBtn1"_s);
        QVERIFY(sale);
        QCOMPARE(sale->text(), u"前台POS销售"_s);
        QVERIFY(!sale->isEnabled());
        QAction *saleAction = window.action(u"pos"_s);
        QCOMPARE(saleAction->text(), u"前台POS销售"_s);
        QVERIFY(!saleAction->isEnabled());

        QToolButton *settings = pageButton(window, u"SysSetFrame1"_s, u"fcImageBtn1"_s);
        // The button and the menu action must agree. The row without 401 expects both off, which
        // ties the settings command to that right.
        QCOMPARE(settings->isEnabled(), settingsEnabled);
        QCOMPARE(window.action(u"settings"_s)->isEnabled(), settingsEnabled);
        // Unguarded commands stay on.
        QVERIFY(pageButton(window, u"SysSetFrame1"_s, u"fcImageBtn5"_s)->isEnabled());
        QVERIFY(window.action(u"about"_s)->isEnabled());

        // The status bar's third panel names the logged-in operator.
        QCOMPARE(window.statusPanel(2)->text(), u"当前操作员：收银员"_s);
    }

    // A launcher button is its command's: enabled with it and running it.
    void launcherButtonsRunTheirCommands_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title"); // empty: off for the operator
        QTest::newRow("purchase, without its right")
            << u"TransFrame1"_s << u"fcImageBtn3"_s << u"purchase"_s << u"采购入库"_s << QString();
        QTest::newRow("purchase return") << u"TransFrame1"_s << u"fcImageBtn4"_s
                                         << u"purchaseReturn"_s << u"采购退货"_s << u"采购退货"_s;
        QTest::newRow("split, its short caption")
            << u"TransFrame1"_s << u"fcImageBtn12"_s << u"splitAssembly"_s << u"拆分组装"_s
            << u"拆分与组装"_s;
        QTest::newRow("report design, without its right")
            << u"SysSetFrame1"_s << u"fcImageBtn3"_s << u"reportDesign"_s << u"报表设计"_s
            << QString();
        QTest::newRow("password, unguarded") << u"SysSetFrame1"_s << u"fcImageBtn5"_s
                                             << u"password"_s << u"修改密码"_s << u"修改密码"_s;
    }

    void launcherButtonsRunTheirCommands()
    {
        QFETCH(QString, frame);
        QFETCH(QString, button);
        QFETCH(QString, command);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        Shop s;
        // Without 102 and 403, the two rows marked "without its right" expect their launcher and
        // command to be off. The other rows expect them on.
        Session::login(u"001"_s, u"库管"_s, allRightsBut({u"102"_s, u"403"_s}));
        MainWindow window(s.shop.folder());
        window.show();
        QToolButton *launcher = pageButton(window, frame, button);
        QVERIFY(launcher);
        QCOMPARE(launcher->text(), caption);
        QCOMPARE(launcher->isEnabled(), !title.isEmpty());
        QCOMPARE(window.action(command)->isEnabled(), !title.isEmpty());
        // A disabled button cannot be clicked, so the click check is skipped for those rows.
        if (title.isEmpty())
            return;
        QTest::mouseClick(launcher, Qt::LeftButton);
        // The click must open exactly one dialog, with its command's title, not its possibly
        // shorter button caption.
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().title, title);
    }

    void functionKeysRunOnlyEnabledItems()
    {
        Shop s;
        Session::login(u"001"_s, u"收银员"_s, allRightsBut({u"115"_s}));
        MainWindow window(s.shop.folder());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.action(u"wholesale"_s)->isEnabled());
        // A key press reaching a disabled item must not run it. Any dialog would appear in shown.
        QTest::keyClick(&window, Qt::Key_F9);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("calendar") << u"calendar"_s << u"万年历"_s;
        QTest::newRow("about") << u"about"_s << u"关于软件"_s;
        QTest::newRow("settings") << u"settings"_s << u"系统设置"_s;
        QTest::newRow("operators") << u"operators"_s << u"操作员设置"_s;
        QTest::newRow("password") << u"password"_s << u"修改密码"_s;
        QTest::newRow("report design") << u"reportDesign"_s << u"报表设计"_s;
        QTest::newRow("sale window") << u"pos"_s << u"栖木进销存前台POS销售"_s;
        QTest::newRow("sales lookup") << u"salesLookup"_s << u"销售单查询"_s;
        QTest::newRow("purchase lookup") << u"purchaseLookup"_s << u"采购单查询"_s;
        QTest::newRow("goods") << u"goods"_s << u"商品资料管理"_s;
        QTest::newRow("goods categories") << u"goodsCategories"_s << u"商品类别管理"_s;
        QTest::newRow("client types") << u"clientTypes"_s << u"客户类型"_s;
        QTest::newRow("clients") << u"clients"_s << u"客户资料管理"_s;
        QTest::newRow("suppliers") << u"suppliers"_s << u"供应商资料管理"_s;
        QTest::newRow("payment modes") << u"payModes"_s << u"付款方式"_s;
        QTest::newRow("income types") << u"inOutTypes"_s << u"收支类型"_s;
        QTest::newRow("stock change types") << u"stockChangeTypes"_s << u"库存变动类型管理"_s;
        QTest::newRow("top-up") << u"topUp"_s << u"会员充值"_s;
        QTest::newRow("gifts") << u"exchangeGoods"_s << u"兑换商品设置"_s;
        QTest::newRow("points exchange") << u"pointsExchange"_s << u"积分兑换商品"_s;
        QTest::newRow("exchange history") << u"exchangeQuery"_s << u"商品兑换查询"_s;
        QTest::newRow("promotions") << u"promotions"_s << u"商品促销活动管理"_s;
        QTest::newRow("barcode labels") << u"barcodeLabels"_s << u"条码打印"_s;
        QTest::newRow("reminders") << u"reminders"_s << u"日常提醒"_s;
        QTest::newRow("daily reminders") << u"dailyReminders"_s << u"每日提醒"_s;
        QTest::newRow("system log") << u"sysLog"_s << u"系统日志"_s;
        QTest::newRow("backup") << u"backup"_s << u"数据库备份"_s;
        QTest::newRow("restore") << u"restore"_s << u"数据库恢复"_s;
        QTest::newRow("database cleanup") << u"databaseCleanup"_s << u"数据库清理"_s;
        QTest::newRow("debts") << u"debts"_s << u"应收应付管理"_s;
        QTest::newRow("other charges") << u"otherCharges"_s << u"其它收入/支出"_s;
        QTest::newRow("income and expense list") << u"inOutLedger"_s << u"收支流水帐"_s;
        QTest::newRow("payment mode report") << u"payModeReport"_s << u"付款分类报表"_s;
        QTest::newRow("goods sales report") << u"goodsSalesReport"_s << u"商品销售报表"_s;
        QTest::newRow("goods purchase report") << u"goodsPurchaseReport"_s << u"商品采购报表"_s;
        QTest::newRow("business summary") << u"dailyReport"_s << u"营业统计分析"_s;
        QTest::newRow("current stock") << u"currentStockReport"_s << u"当前库存报表"_s;
        QTest::newRow("stock movements") << u"stockSummaryReport"_s << u"万能库存汇总报表"_s;
        QTest::newRow("other stock changes") << u"otherStockReport"_s << u"其它库存变动报表"_s;
        QTest::newRow("stock warning") << u"stockWarningReport"_s << u"库存预警报表"_s;
        QTest::newRow("sales flow") << u"salesLedgerReport"_s << u"销售流水帐"_s;
        QTest::newRow("purchase flow") << u"purchaseLedgerReport"_s << u"商品采购流水帐报表"_s;
        QTest::newRow("category sales") << u"categorySalesReport"_s << u"商品分类销售报表"_s;
        QTest::newRow("category purchases") << u"categoryPurchaseReport"_s << u"商品采购分类报表"_s;
        QTest::newRow("client categories") << u"clientCategoryReport"_s << u"会员分类消费报表"_s;
        QTest::newRow("client spending") << u"clientSpendingReport"_s << u"客户消费报表"_s;
        QTest::newRow("supplier purchases") << u"supplierPurchaseReport"_s << u"供应商采购报表"_s;
        QTest::newRow("margin") << u"marginReport"_s << u"销售毛利报表"_s;
        QTest::newRow("operator takings") << u"operatorSalesReport"_s << u"营业员销售报表"_s;
        QTest::newRow("top-up flow") << u"topUpLedger"_s << u"充值流水帐"_s;
    }

    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        Shop s;
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        MainWindow window(s.shop.folder());
        // Runs the command without showing the window. Each command must open exactly one dialog
        // with the expected title, so this row list also tracks the command names the window
        // knows.
        window.runCommand(command);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().kind, u"dialog"_s);
        QCOMPARE(s.prompt.shown.first().title, title);
    }

    void dailyRemindersFollowAutoRemind_data()
    {
        QTest::addColumn<bool>("autoRemind");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }

    // The first activation opens the daily reminders when the setting says
    // so; a later one does not open them again.
    void dailyRemindersFollowAutoRemind()
    {
        QFETCH(bool, autoRemind);
        Shop s;
        s.settings.remindAtStart = autoRemind;
        // Saved before the window is built, because the window is expected to read the setting
        // from the ini.
        QVERIFY(s.settings.saveIni());
        MainWindow window(s.shop.folder());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Lets any work queued by the activation run before the shown list is read.
        QCoreApplication::processEvents();
        QStringList titles;
        for (const ScriptedPrompt::Shown &shown : std::as_const(s.prompt.shown))
            titles << shown.title;
        QCOMPARE(titles, autoRemind ? QStringList{u"每日提醒"_s} : QStringList());

        window.hide();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        // The second show and activation must add no entry, so the reminders open only on the
        // first activation.
        QCOMPARE(s.prompt.shown.size(), titles.size());
    }

    void clockShowsDateWeekdayAndLunarDate()
    {
        Shop s;
        MainWindow window(s.shop.folder());
        // Updated directly so the test need not wait for a clock tick. The pattern accepts any
        // date, time, one weekday character and any lunar text.
        window.updateClock();
        static const QRegularExpression clock(
            u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d 星期. 农历：.+$"_s);
        QVERIFY2(clock.match(window.statusPanel(1)->text()).hasMatch(),
                 qPrintable(window.statusPanel(1)->text()));
    }

    void reloginAppliesTheNewRights()
    {
        Shop s;
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        MainWindow window(s.shop.folder());
        window.show();
        QVERIFY(window.action(u"settings"_s)->isEnabled());
        // The handler answers the login dialog that relogin opens. It changes the session as a
        // real login would, leaving only right 402.
        s.prompt.dialogs.enqueue([](QDialog &) {
            // Stands for a successful login of an operator without 401.
            Session::login(u"002"_s, u"库管"_s, {u"402"_s});
            return int(QDialog::Accepted);
        });
        window.relogin();
        QCOMPARE(s.prompt.shown.first().title, u"操作员登录"_s);
        // Settings goes off and operators stays on, so relogin reapplies gating from the new
        // rights. The window stays visible throughout.
        QVERIFY(!window.action(u"settings"_s)->isEnabled());
        QVERIFY(window.action(u"operators"_s)->isEnabled());
        QVERIFY(window.isVisible());
        QCOMPARE(window.statusPanel(2)->text(), u"当前操作员：库管"_s);
    }

    // 操作员交班 at a till whose sale window fills the screen: the login opens
    // over the sale window, and the sale window names whoever sells from then on.
    void shiftChangeAtTheTill()
    {
        Shop s;
        s.settings.saleWindowFullScreen = true;
        // The cashier row with a hashed password lets the real login dialog verify "pw" and switch
        // the session.
        s.shop.db().execute(u"insert into workerinfo(workerid,workername,isoper,psw,rights) "
                            "values('001','收银员',true,:psw,'101')"_s,
                            {Password::hash(u"pw"_s)});
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        MainWindow window(s.shop.folder());
        window.show();

        QWidget *sale = nullptr;
        QString before;
        QString after;
        // Handlers run in queue order. The first answers the sale window, and the second answers
        // the login opened from inside it by ToolButton7. The nested login therefore takes the
        // second handler while the first is still running.
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            sale = &dialog;
            dialog.show();
            // Returns -1 and skips the clicks if the sale window never becomes active. The checks
            // that follow then fail on empty strings.
            if (!QTest::qWaitForWindowActive(&dialog))
                return -1;
            auto *shownOperator = control<QLabel>(dialog, u"OperatorPanel"_s);
            before = shownOperator->text();
            QTest::mouseClick(control<QToolButton>(dialog, u"ToolButton7"_s), Qt::LeftButton);
            after = shownOperator->text();
            return int(QDialog::Rejected);
        });
        QWidget *loginOwner = nullptr;
        bool loginInFront = false;
        s.prompt.dialogs.enqueue([&](QDialog &login) {
            loginOwner = login.parentWidget();
            login.show();
            // A window the window manager keeps above its owner, the sale window.
            loginInFront = QTest::qWaitForWindowExposed(&login) && sale &&
                           login.windowHandle()->transientParent() == sale->windowHandle();
            auto *who = control<QComboBox>(login, u"ComboBox1"_s);
            who->setCurrentIndex(who->findText(u"收银员"_s));
            auto *password = control<QLineEdit>(login, u"Edit1"_s);
            password->setFocus();
            QTest::keyClicks(password, u"pw"_s);
            // Enter moves on to 登录, Enter again presses it.
            QTest::keyClick(password, Qt::Key_Return);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Returns whatever result the dialog itself set after the two Enter presses, so a
            // login that did not accept shows up in the session check below.
            return login.result();
        });
        window.action(u"pos"_s)->trigger();

        QVERIFY(sale);
        // The login must be owned by the sale window and kept above it, or it would open behind a
        // full-screen sale window.
        QCOMPARE(loginOwner, sale);
        QVERIFY(loginInFront);
        QCOMPARE(before, u"[000]系统管理员"_s);
        QCOMPARE(after, u"[001]收银员"_s);
        QCOMPARE(Session::operatorId(), u"001"_s);
    }

    // "修改单据" of the sales ledger opens the stored sale in the wholesale
    // window's edit mode.
    void documentEditorIsTheWholesaleWindow()
    {
        Shop s;
        Database &db = s.shop.db();
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                   "integral,buyprice,memmode) values('C001','1','张三',1,'MV01',0,0,"
                   "'折扣模式')"_s);
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,unit,costprice,"
                   "saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,NoIntegral) "
                   "values('G001','1','可乐','瓶',2,3,3,3,3,false,false,false)"_s);
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
                   "factmoney,yhmoney,remark,inoutflag) values('PF01','销售出库',"
                   "'2026-01-05 09:00:00','C001','000',9,9,0,'',0)"_s);
        // The detail's negative quantity with positive money matches how the fixtures store a
        // sale.
        db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
                   "reprice,num,nmoney) values('PF01','G001',2,3,1,3,-3,9)"_s);
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        MainWindow window(s.shop.folder());
        // The registry must know a document editor once the main window exists. Otherwise
        // editDocument would have nothing to open.
        QVERIFY(CommandRegistry::editsDocuments());

        bool editing = false;
        QString client;
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            auto *wholesale = qobject_cast<WholesaleWindow *>(&dialog);
            // Passes only for a wholesale window that is in edit mode and in sale mode. Any other
            // dialog leaves editing false.
            editing =
                wholesale && wholesale->isEditing() && wholesale->mode() == WholesaleWindow::Sale;
            client = control<QLineEdit>(dialog, u"ButtonEdit1"_s)->text();
            return int(QDialog::Rejected);
        });
        CommandRegistry::editDocument(&window, u"PF01"_s);
        QVERIFY(editing);
        QCOMPARE(client, u"张三"_s);
    }

    void exitFollowsExitHint_data()
    {
        QTest::addColumn<int>("exitHint");
        // For hint 2 the dialog answers with the given result: Accepted backs up and exits,
        // ExitDialog::Ignore exits without a backup, and Rejected keeps the window open.
        QTest::addColumn<int>("dialogResult"); // -1: no dialog expected
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("backedUp");
        QTest::newRow("0 backs up without asking") << 0 << -1 << true << true;
        QTest::newRow("1 just exits") << 1 << -1 << true << false;
        QTest::newRow("2, backup and exit") << 2 << int(QDialog::Accepted) << true << true;
        QTest::newRow("2, exit") << 2 << ExitDialog::Ignore << true << false;
        QTest::newRow("2, cancel") << 2 << int(QDialog::Rejected) << false << false;
    }

    void exitFollowsExitHint()
    {
        QFETCH(int, exitHint);
        QFETCH(int, dialogResult);
        QFETCH(bool, closes);
        QFETCH(bool, backedUp);
        Shop s;
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        // A known row that the backup copy is checked for, which shows the copy holds the shop's
        // data.
        s.shop.db().execute(
            u"insert into goods_category(categoryid,category) values('1','饮料')"_s);
        MainWindow window(s.shop.folder());
        window.show();
        QTemporaryDir backupFolder;
        // Changed on the live settings object after the window is built and not saved. The test
        // therefore relies on the window reading them at close time.
        s.settings.exitAction = exitHint;
        s.settings.backupFolder = backupFolder.path();
        if (dialogResult >= 0)
            s.prompt.dialogs.enqueue([dialogResult](QDialog &) { return dialogResult; });

        window.close();
        QCOMPARE(window.isVisible(), !closes);
        // Only the exit question asks anything.
        QCOMPARE(asked(s.prompt), dialogResult >= 0 ? QStringList{u"退出软件"_s} : QStringList());

        const QStringList files = backups(backupFolder.path());
        QCOMPARE(files.size(), backedUp ? 1 : 0);
        if (backedUp) {
            // The name is fourteen digits followed by the backup extension.
            static const QRegularExpression name(u"^\\d{14}\\.dbbak$"_s);
            QVERIFY2(name.match(files.first()).hasMatch(), qPrintable(files.first()));
            Database copy(
                ConnectionSettings::sqlite(QDir(backupFolder.path()).filePath(files.first())));
            copy.open(true);
            QVERIFY(copy.exists(u"select * from goods_category where category='饮料'"_s));
        }
        // A cancelled close writes no exit row and leaves the connection open for further work.
        QCOMPARE(exitRows(s.shop.db()), closes ? 1 : 0);
        if (!closes)
            QVERIFY(s.shop.db().isOpen()); // still working on the open connection
    }

    void exitDialogBacksUpToTheFolderItShows()
    {
        Shop s;
        MainWindow window(s.shop.folder());
        window.show();
        QTemporaryDir configured, chosen;
        s.settings.exitAction = 2;
        s.settings.backupFolder = configured.path();
        // Queued as the answer to the folder browser. Its title is the second entry shown, after
        // the exit dialog.
        s.prompt.fileNames.enqueue(chosen.path());
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            auto *browse = dialog.findChild<QToolButton *>(u"SpeedButton1"_s);
            browse->click(); // the folder browser answers with the chosen folder
            return int(QDialog::Accepted);
        });
        window.close();
        QCOMPARE(s.prompt.shown.at(1).title, u"请选择数据备份路径："_s);
        // The backup goes only to the chosen folder. The configured folder is left without one.
        QVERIFY(backups(configured.path()).isEmpty());
        QCOMPARE(backups(chosen.path()).size(), 1);
    }

    void failedExitBackupIsShownAndLogged()
    {
        Shop s;
        Session::login(u"000"_s, u"系统管理员"_s, allRightsBut({}));
        MainWindow window(s.shop.folder());
        window.show();
        QTemporaryDir dir;
        // A file where the folder should be: no backup can be written there.
        const QString blocked = dir.filePath(u"not-a-folder"_s);
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        s.settings.exitAction = 0;
        s.settings.backupFolder = blocked;

        window.close();
        // A failed backup does not stop the exit. The window still closes and one exit row is
        // logged.
        QVERIFY(!window.isVisible());
        // The wait window shows only while the backup runs, which a failure
        // may end first.
        QCOMPARE(asked(s.prompt), QStringList{u"系统提示"_s});
        QVERIFY2(s.prompt.lastText().startsWith(u"数据备份失败："_s),
                 qPrintable(s.prompt.lastText()));
        // Along with the Error icon, the failure is written to the system log with its own event
        // type, separate from the message the user sees.
        QCOMPARE(s.prompt.shown.last().icon, Prompt::Icon::Error);
        const auto log =
            s.shop.db().query(u"select eventcontent from syslog where eventtype='数据备份恢复'"_s);
        QVERIFY(!log.isEmpty());
        QVERIFY(log.text(u"eventcontent"_s).startsWith(u"数据库备份失败："_s));
        QCOMPARE(exitRows(s.shop.db()), 1);
    }

    void emptyBackupFolderMeansTheProgramFolders()
    {
        Shop s;
        MainWindow window(s.shop.folder());
        window.show();
        s.settings.exitAction = 0;
        // An empty backup folder sends the backup to the dbbak subfolder of the program folder,
        // without asking anything.
        s.settings.backupFolder.clear();
        window.close();
        QVERIFY(asked(s.prompt).isEmpty());
        QCOMPARE(backups(QDir(s.shop.folder()).filePath(u"dbbak"_s)).size(), 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

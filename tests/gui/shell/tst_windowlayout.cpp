/*
 * Checks that the program's windows fit small till screens and that their parts line up. It also
 * checks password masking, focus movement, the message shown when no browser is found, and the
 * Chinese texts of Qt's standard dialogs. A local Shop installs a test shop's database and station
 * settings as the program-wide ones, and removes them again when it is destroyed. Window factories
 * built by the window template, or written out by hand, let data-driven rows open one window of
 * each kind. The slot that installs the Chinese translations comes last, because its change stays
 * in effect for the rest of the program.
 */
#include "Controls.h"
#include "ProgramShop.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/CheckTree.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/documents/SettlementDialog.h"
#include "gui/frontdesk/HeldBillsDialog.h"
#include "gui/frontdesk/SaleWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DataGridFooter.h"
#include "gui/maintenance/OperatorEditDialog.h"
#include "gui/maintenance/OperatorsWindow.h"
#include "gui/maintenance/SettingsDialog.h"
#include "gui/maintenance/TemplateDesigner.h"
#include "gui/maintenance/TemplateListDialog.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/masterdata/GoodsListWindow.h"
#include "gui/masterdata/PriceAdjustmentDialog.h"
#include "gui/masterdata/SupplierListWindow.h"
#include "gui/masterdata/TypeListWindow.h"
#include "gui/records/ClientEditor.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/records/GoodsEditor.h"
#include "gui/records/GoodsSelectionDialog.h"
#include "gui/records/SupplierEditor.h"
#include "gui/session/LockScreenDialog.h"
#include "gui/session/LoginDialog.h"
#include "gui/session/PasswordChangeDialog.h"
#include "gui/shell/AboutDialog.h"
#include "gui/shell/CalendarDialog.h"
#include "gui/shell/ChineseUi.h"
#include "gui/shell/CommandList.h"
#include "gui/shell/DesktopTools.h"
#include "gui/shell/ExitDialog.h"
#include "gui/shell/MainWindow.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

using WindowFactory = std::function<std::unique_ptr<QWidget>(const QString &programFolder)>;
Q_DECLARE_METATYPE(WindowFactory)

namespace {
// A shop, its settings and the scripted prompt, installed as the program's.
struct Shop
{
    // Declared before settings: members are built in declaration order, and settings needs the
    // shop's folder.
    TestShop shop;
    StationSettings settings{shop.folder() + u"/setup.ini"_s, shop.folder()};
    ScriptedPrompt prompt;

    // Installs the database and settings as the shared ones, so that windows built during the test
    // read them without being passed them.
    Shop()
    {
        Database::setShared(&shop.db());
        StationSettings::setCurrent(&settings);
    }
    // Clears both pointers before the members are destroyed, so no later test is left pointing at
    // a dead shop.
    ~Shop()
    {
        StationSettings::setCurrent(nullptr);
        Database::setShared(nullptr);
    }
};

template <typename W, typename... Args> WindowFactory window(Args... args)
{
    // Copies the extra arguments into the factory, so each row can build its window later, when
    // the test runs.
    return [=](const QString &folder) -> std::unique_ptr<QWidget> {
        // Passes the program folder first when the window has such a constructor; otherwise only
        // the extra arguments are used.
        if constexpr (std::is_constructible_v<W, QString, Args...>)
            return std::make_unique<W>(folder, args...);
        else
            return std::make_unique<W>(args...);
    };
}

// The x at which an edit's box starts, in the window's coordinates.
int boxLeft(const QWidget &window, const LabeledEdit *edit)
{
    // Maps the inner edit's top-left corner into window coordinates, so edits inside different
    // layouts can be compared.
    return edit->lineEdit()->mapTo(&window, QPoint(0, 0)).x();
}
} // namespace

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void calendarHighlightsTheSelectedDay()
    {
        CalendarDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *view = dialog.calendar()->findChild<QTableView *>();
        QVERIFY(view);
        // Reads the day number shown in the calendar's current cell, which is the cell it
        // highlights.
        const auto highlighted = [view] {
            return view->model()->data(view->selectionModel()->currentIndex()).toInt();
        };
        QCOMPARE(highlighted(), QDate::currentDate().day());

        // Clicking another day of the shown month moves the highlight and the line below.
        const QDate target(QDate::currentDate().year(), QDate::currentDate().month(), 20);
        QModelIndex cell;
        // Skips the first row and column, which hold the table's headers rather than days. The
        // break ends the inner loop, and the outer loop's condition stops the scan once the cell
        // has been found.
        for (int row = 1; row < view->model()->rowCount() && !cell.isValid(); ++row) {
            for (int column = 1; column < view->model()->columnCount(); ++column) {
                const QModelIndex index = view->model()->index(row, column);
                // Day 20 lies in the third or fourth week, never in the neighbour months.
                if (row >= 3 && view->model()->data(index).toInt() == 20) {
                    cell = index;
                    break;
                }
            }
        }
        QVERIFY(cell.isValid());
        // Clicks the centre of the cell on the viewport, as a user would, instead of setting the
        // date in code.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QCOMPARE(dialog.calendar()->selectedDate(), target);
        QCOMPARE(highlighted(), 20);
        // The line under the calendar must begin with the clicked date in yyyy-MM-dd form.
        QVERIFY(dialog.lunarText().startsWith(target.toString(u"yyyy-MM-dd"_s)));
    }

    void windowsFitATillScreen_data()
    {
        // Each row supplies only a factory; the test gives it the folder of a fresh shop.
        QTest::addColumn<WindowFactory>("make");
        QTest::newRow("main window") << window<MainWindow>();
        QTest::newRow("settings") << window<SettingsDialog>();
        QTest::newRow("operators") << window<OperatorsWindow>();
        QTest::newRow("login") << window<LoginDialog>();
        QTest::newRow("password change") << window<PasswordChangeDialog>(u"000"_s);
        QTest::newRow("lock") << window<LockScreenDialog>();
        QTest::newRow("calendar") << window<CalendarDialog>();
        QTest::newRow("about") << window<AboutDialog>();
        QTest::newRow("exit") << window<ExitDialog>(u"/tmp"_s);
        QTest::newRow("settlement") << window<SettlementDialog>(SettlementDialog::Receive);
        QTest::newRow("line editor") << window<LineEditDialog>();
        QTest::newRow("template list") << window<TemplateListDialog>();
        QTest::newRow("sale window") << window<SaleWindow>();
        QTest::newRow("held bills") << window<HeldBillsDialog>();
        QTest::newRow("suppliers") << window<SupplierListWindow>();
        QTest::newRow("supplier editor") << window<SupplierEditor>(EditMode::Add, QString());
        QTest::newRow("goods") << window<GoodsListWindow>();
        // The editor takes the folder as its last argument, and window<> can only put it first, so
        // this factory is written out by hand; the client editor and template designer below are
        // built the same way.
        QTest::newRow("goods editor") << WindowFactory([](const QString &folder) {
            return std::unique_ptr<QWidget>(
                std::make_unique<GoodsEditor>(EditMode::Add, QString(), folder));
        });
        QTest::newRow("clients") << window<ClientListWindow>();
        QTest::newRow("client editor") << WindowFactory([](const QString &folder) {
            return std::unique_ptr<QWidget>(
                std::make_unique<ClientEditor>(EditMode::Add, QString(), folder));
        });
        QTest::newRow("goods selection") << window<GoodsSelectionDialog>();
        QTest::newRow("client selection") << window<ClientSelectionDialog>();
        QTest::newRow("payment modes") << window<TypeListWindow>(TypeList::Kind::PaymentModes);
        QTest::newRow("price adjustment") << window<PriceAdjustmentDialog>();
        QTest::newRow("template designer") << WindowFactory([](const QString &folder) {
            return std::unique_ptr<QWidget>(
                std::make_unique<TemplateDesigner>(folder + u"/report/pos.smrpt"_s));
        });
    }

    void windowsFitATillScreen()
    {
        QFETCH(WindowFactory, make);
        Shop s;
        // The window is shown first, so that its size is the one it actually opens at.
        std::unique_ptr<QWidget> w = make(s.shop.folder());
        w->show();
        // A 1024×768 screen less the title bar of the window manager.
        const QSize screen(1024, 768 - 32);
        QVERIFY2(w->width() <= screen.width() && w->height() <= screen.height(),
                 qPrintable(u"%1×%2"_s.arg(w->width()).arg(w->height())));
        // Takes the larger value in each dimension. For example, a hint of 600×400 and a minimum
        // of 700×300 give 700×400.
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
                 qPrintable(u"at least %1×%2"_s.arg(least.width()).arg(least.height())));
    }

    // The cashier station on an 800×600 screen, full screen: the amounts, the
    // total, the member's level and the previous bill stay in sight.
    void saleWindowFitsASmallTill()
    {
        Shop s;
        s.settings.saleWindowFullScreen = true;
        s.settings.showPreviousSale = true;
        // A long goods name and a five-digit price make the widest values the grid and its footer
        // have to show.
        s.shop.db().execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,unit,costprice,"
                            "saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,"
                            "NoIntegral) values('G001','1','统一红烧牛肉面五连包超值装','袋',2,"
                            "12345.67,3,3,3,false,false,false)"_s);
        SaleWindow sale(s.shop.folder());
        sale.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sale));
        // Full-screen layout can only be judged on an 800×600 screen, so any other screen skips
        // the test rather than failing it.
        if (sale.screen()->size() != QSize(800, 600))
            QSKIP("the test screen is not 800×600");
        QCOMPARE(sale.size(), QSize(800, 600));
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        goods->setFocus();
        QTest::keyClicks(goods, u"G001"_s);
        QTest::keyClick(goods, Qt::Key_Return);

        const QRect window = sale.rect();
        // Each named widget must be visible, and its rectangle, mapped into the window, must lie
        // wholly inside it.
        for (const QString &name : {u"LabeledEdit2"_s, u"atceSBillMoney"_s, u"atceSPay"_s,
                                    u"atceChange"_s, u"atceOffers"_s, u"EdtGoods"_s, u"EdtClt"_s}) {
            auto *w = control<QWidget>(sale, name);
            const QRect placed(w->mapTo(&sale, QPoint(0, 0)), w->size());
            QVERIFY2(w->isVisible() && window.contains(placed),
                     qPrintable(name + u" at %1,%2 %3×%4"_s.arg(placed.x())
                                           .arg(placed.y())
                                           .arg(placed.width())
                                           .arg(placed.height())));
        }
        auto *lines = control<DataGrid>(sale, u"DBGridEh_Goods"_s);
        const int amount = lines->columnOf(u"totalmoney"_s);
        QHeaderView *header = lines->view()->horizontalHeader();
        // The amount column's right edge must lie within the viewport, so the amount can be read
        // without scrolling sideways.
        QVERIFY(header->sectionViewportPosition(amount) + header->sectionSize(amount) <=
                lines->view()->viewport()->width());
        const QString total = lines->footerText(amount);
        QCOMPARE(total, u"12345.67"_s);
        // The footer total must fit its column with at least 8 pixels to spare.
        QVERIFY(lines->footer()->fontMetrics().horizontalAdvance(total) <=
                header->sectionSize(amount) - 8);
    }

    // Every window the program's commands open fits a 1024×768 screen, as it
    // opens and at the least size its layout allows.
    void everyCommandsWindowFits_data()
    {
        QTest::addColumn<QString>("command");
        // Commands that open no window of the program's own, or end it.
        const QStringList noWindow{
            u"exit"_s, u"relogin"_s, u"calculator"_s, u"notepad"_s,
            u"help"_s, u"backup"_s,  u"restore"_s,    CommandList::Separator};
        // One row per menu command, with the commands that open no window of the program's own
        // left out.
        for (const MenuLayout &menu : CommandList::menus()) {
            for (const QString &command : menu.commands) {
                if (!noWindow.contains(command))
                    QTest::newRow(qPrintable(command)) << command;
            }
        }
    }

    void everyCommandsWindowFits()
    {
        QFETCH(QString, command);
        Shop s;
        s.settings.saleWindowFullScreen = false;
        s.settings.remindAtStart = false;
        // Logs in with every right, so that no command is refused before its window opens.
        Session::login(u"000"_s, u"系统管理员"_s, ProgramShop::everyRight());
        MainWindow main(s.shop.folder());
        QSize opened;
        QSize least;
        QString name;
        // The queued handler receives the dialog the command opens. It shows the dialog so its
        // layout takes effect, records its name and sizes, and rejects it so the command returns.
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            name = dialog.objectName();
            dialog.show();
            opened = dialog.size();
            least = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
            return int(QDialog::Rejected);
        });
        main.action(command)->trigger();
        // Resets the session before any check, so a failed check, which returns early, does not
        // leave the session logged in for later rows.
        Session::reset();
        // An empty name means the handler never ran, so the command opened no dialog.
        QVERIFY2(!name.isEmpty(), "no window opened");
        // A 1024×768 screen less the title bar of the window manager.
        const QSize screen(1024, 768 - 32);
        QVERIFY2(
            opened.width() <= screen.width() && opened.height() <= screen.height(),
            qPrintable(u"%1 opens at %2×%3"_s.arg(name).arg(opened.width()).arg(opened.height())));
        QVERIFY2(
            least.width() <= screen.width() && least.height() <= screen.height(),
            qPrintable(
                u"%1 needs at least %2×%3"_s.arg(name).arg(least.width()).arg(least.height())));
    }

    void stackedBoxesLineUp()
    {
        Shop s;
        CheckTree rights;
        OperatorEditDialog editor(OperatorEditDialog::Add, QString(), rights);
        editor.show();
        // The first box's left edge is the reference; boxes 2 to 5 must start at the same x.
        const int left = boxLeft(editor, control<LabeledEdit>(editor, u"VelLabeledEdit1"_s));
        for (int i = 2; i <= 5; ++i) {
            const auto name = u"VelLabeledEdit%1"_s.arg(i);
            QCOMPARE(boxLeft(editor, control<LabeledEdit>(editor, name)), left);
        }

        PasswordChangeDialog change(u"000"_s);
        change.show();
        const int first = boxLeft(change, control<LabeledEdit>(change, u"LabeledEdit1"_s));
        QCOMPARE(boxLeft(change, control<LabeledEdit>(change, u"LabeledEdit2"_s)), first);
        QCOMPARE(boxLeft(change, control<LabeledEdit>(change, u"LabeledEdit3"_s)), first);
    }

    void passwordBoxesMaskWithStars()
    {
        Shop s;
        CheckTree rights;
        LoginDialog login;
        PasswordChangeDialog change(u"000"_s);
        LockScreenDialog lock;
        OperatorEditDialog editor(OperatorEditDialog::Add, QString(), rights);
        const QList<QLineEdit *> boxes{
            control<QLineEdit>(login, u"Edit1"_s),
            control<LabeledEdit>(change, u"LabeledEdit1"_s)->lineEdit(),
            control<LabeledEdit>(change, u"LabeledEdit2"_s)->lineEdit(),
            control<LabeledEdit>(change, u"LabeledEdit3"_s)->lineEdit(),
            control<LabeledEdit>(lock, u"LabeledEdit1"_s)->lineEdit(),
            control<LabeledEdit>(editor, u"VelLabeledEdit3"_s)->lineEdit(),
            control<LabeledEdit>(editor, u"VelLabeledEdit4"_s)->lineEdit(),
        };
        for (QLineEdit *box : boxes) {
            QCOMPARE(box->echoMode(), QLineEdit::Password);
            // Besides the echo mode, the style must draw the mask with asterisks, as asked of it
            // for this box.
            QCOMPARE(
                QChar(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box)),
                QChar(u'*'));
        }
    }

    void enterInThePasswordChangeMovesOn()
    {
        Shop s;
        PasswordChangeDialog change(u"000"_s);
        change.show();
        QVERIFY(QTest::qWaitForWindowActive(&change));
        QLineEdit *old = control<LabeledEdit>(change, u"LabeledEdit1"_s)->lineEdit();
        old->setFocus();
        // Return in the old-password box must move the focus on to the next box, without closing
        // the dialog or showing any message.
        QTest::keyClick(old, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(),
                 control<LabeledEdit>(change, u"LabeledEdit2"_s)->lineEdit());
        QVERIFY(change.isVisible());
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void helpWithoutABrowserSaysSo()
    {
        ScriptedPrompt prompt;
        // The help page is created empty so that it exists, leaving the missing browser as the
        // only thing wrong.
        QTemporaryDir folder, emptyPath;
        QVERIFY(QDir(folder.path()).mkpath(u"help"_s));
        QFile page(folder.filePath(u"help/index.html"_s));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        const QByteArray path = qgetenv("PATH");
        // PATH is pointed at an empty folder so that no browser can be found. It is restored
        // before the comparison, so a failure does not leave PATH empty.
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        DesktopTools::help(nullptr, folder.path());
        qputenv("PATH", path);
        QCOMPARE(prompt.texts(),
                 QStringList{u"没有找到浏览器程序，请安装 firefox 或其它浏览器！"_s});
    }

    // Last: it installs Qt's Chinese texts for the whole test program.
    void standardDialogsSpeakChinese()
    {
        // Qt runs the slots in declaration order; the translations installed here stay in place
        // for the rest of the program.
        QVERIFY(ChineseUi::apply(*qApp));
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"取消"_s);
        // The file dialogs' type column, which Qt's own translation leaves out.
        QCOMPARE(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), u"文件夹"_s);
    }
};

QTEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"

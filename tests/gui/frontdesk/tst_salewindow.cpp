/*
 * Tests the cashier's sale window by driving it with simulated keys and clicks against a temporary
 * shop database that holds two goods and one member. Each test builds a Shop, which installs that
 * database, the station settings and a logged-in session as process-wide current values and
 * removes them when destroyed, so a Shop must outlive every SaleWindow built from it.
 * ScriptedPrompt collects the messages and dialogs the window raises and answers them from queues,
 * which must be filled before the key that raises them. The display tests point the customer
 * display at one end of a port pair and read what reaches the other end.
 */
#include "Controls.h"
#include "FifoReader.h"
#include "PortPair.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/frontdesk/CustomerDisplay.h"
#include "gui/base/CommandRegistry.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/frontdesk/CheckoutDialog.h"
#include "gui/frontdesk/HeldBillsDialog.h"
#include "gui/frontdesk/SaleWindow.h"
#include "gui/grid/DataGrid.h"

#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

// The cashier's window: entering goods and members by keyboard, the window's
// keys wherever the focus is, holding and recalling, and the refusals before
// payment.
class TestSaleWindow : public QObject
{
    Q_OBJECT

    struct Shop
    {
        // Declared before settings on purpose: members initialise in declaration order, and
        // settings needs the shop's folder.
        TestShop shop;
        StationSettings settings{shop.folder() + u"/setup.ini"_s, shop.folder()};
        ScriptedPrompt prompt;

        Shop()
        {
            // The shared database, current settings and session are globals, undone in the
            // destructor in reverse order.
            Database::setShared(&shop.db());
            // Keeps the sale window from opening full screen.
            settings.saleWindowFullScreen = false;
            StationSettings::setCurrent(&settings);
            Session::login(u"001"_s, u"收银员"_s, {u"101"_s});
            Database &db = shop.db();
            // Both goods cost 2 and sell at 3 on every price level, and both names contain the
            // fragment the search test types, so that search finds more than one.
            for (const auto &[id, name, barcode] :
                 {std::tuple{u"G001"_s, u"可口可乐"_s, u"6901234567890"_s},
                  std::tuple{u"G002"_s, u"百事可乐"_s, u"6901234567891"_s}}) {
                db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,"
                           "unit,costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,"
                           "isstop,NoIntegral) values(:id,'1',:n,'KL',:bc,'瓶',2,3,3,3,3,false,"
                           "false,false)"_s,
                           {id, name, barcode});
            }
            // The member's 0.9 rebate gives the checkout test its 5.40 total.
            db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                       "integral,buyprice,memmode,mobile) values('M001','1','张三',0.9,'MV01',"
                       "25,0,'折扣模式','13800001111')"_s);
        }
        // Without this reset, the next test's Shop would find the previous session and a dangling
        // database pointer.
        ~Shop()
        {
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
    };

    // Focus first, so that Return reaches the field and the window handles it for that field.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        // Chinese text arrives through the input method, not as key clicks.
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Key clicks go to the focus widget of the active window, so tests wait for activation before
    // typing.
    static void showActive(QWidget &window)
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The customer display at the far end of its serial line.
    struct DisplayLine
    {
        // The port pair lives in this directory, so dir must come first in the member order.
        QTemporaryDir dir;
        PortPair ports{dir.path()};
        FifoReader far{ports.farEnd(), false};

        // Closing needs the shared database and operator, so the Shop must still exist;
        // TillWithDisplay declares its Shop first, which destroys it last.
        ~DisplayLine()
        {
            // A test that stopped early leaves the display open on this line.
            if (CustomerDisplay::instance().isReady())
                CustomerDisplay::instance().close(Database::shared(), Session::operatorId());
        }

        // Tests check this first, so a port pair that failed to start fails the test rather than
        // hanging it.
        bool isReady() const { return dir.isValid() && ports.started() && far.isOpen(); }

        // The station's display, on or off, on this line.
        void attach(StationSettings &settings, bool on) const
        {
            settings.useCustomerDisplay = on;
            settings.displayDevicePath = ports.displayPort();
        }

        // What the display got since the last call: a total nobody else
        // sends is put on the line as a mark and read up to.
        QByteArray sinceLastRead()
        {
            // Static and incremented on every call, so each mark (9001, 9002, …) differs from the
            // previous one and from any bill total in these tests. A leftover earlier mark can't
            // end the read too soon.
            static double mark = 9000;
            mark += 1;
            CustomerDisplay::instance().showTotal(mark);
            const QByteArray marker = CustomerDisplay::totalCommand(mark);
            QByteArray got;
            // Reads one byte at a time until the buffer ends with this call's mark. For example,
            // right after opening it reads the zero total, then indicator off, then the total
            // 9001, and returns the first two.
            while (!got.endsWith(marker)) {
                const QByteArray more = far.read(1);
                // The line ran dry before the mark arrived; the suffix makes the comparison fail
                // with a visible reason.
                if (more.isEmpty())
                    return got + "<no mark>";
                got += more;
            }
            got.chop(marker.size());
            return got;
        }
    };

    // A till whose customer display, switched on or off, is on a line of
    // its own.
    struct TillWithDisplay
    {
        // Destroyed last of the three: the window goes first, then the display line, which may
        // still need the session.
        Shop shop;
        DisplayLine display;
        std::unique_ptr<SaleWindow> sale;

        // The display is attached before the window is built, because the window is given its
        // settings only through the shared current settings.
        explicit TillWithDisplay(bool on)
        {
            display.attach(shop.settings, on);
            sale = std::make_unique<SaleWindow>(shop.shop.folder());
        }
    };

    // Zero total first, then the lights off; the tests compare the order as well as the bytes.
    static QByteArray idleDisplay()
    {
        return CustomerDisplay::totalCommand(0) + CustomerDisplay::indicatorOffCommand();
    }

private slots:
    // "积分兑换" runs the program's command over the sale window; a till
    // opened without it has the button off.
    void pointsExchangeRunsTheProgramsCommand()
    {
        Shop s;
        {
            // In its own scope, so this window is gone before the command is registered.
            SaleWindow alone(s.shop.folder());
            QVERIFY(!control<QToolButton>(alone, u"ToolButton8"_s)->isEnabled());
        }
        QWidget *openedOver = nullptr;
        CommandRegistry::add(SaleWindow::PointsExchangeCommand,
                             [&](QWidget *parent) { openedOver = parent; });
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        auto *exchange = control<QToolButton>(sale, u"ToolButton8"_s);
        QVERIFY(exchange->isEnabled());
        QCOMPARE(exchange->text(), u"积分兑换"_s);
        QTest::mouseClick(exchange, Qt::LeftButton);
        // Cleared before the comparison, because a failing QCOMPARE returns at once and would
        // leave the command registered for later tests.
        CommandRegistry::clear();
        QCOMPARE(openedOver, &sale);
    }

    void opensOnTheWalkInClient()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        QCOMPARE(control<QLineEdit>(sale, u"EdtClt"_s)->text(), u"000"_s);
        QCOMPARE(control<LabeledEdit>(sale, u"LabeledEdit3"_s)->text(), u"零散客户"_s);
        QCOMPARE(sale.bill().member().id, u"000"_s);
    }

    void scanningPutsGoodsOnTheBill()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        // The same code twice adds to the one line instead of adding a second line: count 2, total
        // 2 × 3 = 6.00.
        type(goods, u"6901234567890"_s);
        type(goods, u"6901234567890"_s);
        QCOMPARE(sale.bill().lines().count(), 1);
        QCOMPARE(sale.bill().lines().number(0, u"salecount"_s), 2.0);
        QVERIFY(goods->text().isEmpty());
        auto *grid = control<DataGrid>(sale, u"DBGridEh_Goods"_s);
        QCOMPARE(grid->footerText(grid->columnOf(u"totalmoney"_s)), u"6.00"_s);
        // '-' on the keypad takes one off.
        QTest::keyClick(goods, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(sale.bill().lines().number(0, u"salecount"_s), 1.0);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void typedTextFindingSeveralOpensTheGoodsDialog()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        QString searched;
        // The handler reads the search text the dialog was given and rejects it; the rejection
        // must leave the bill empty.
        s.prompt.dialogs.enqueue([&searched](QDialog &dialog) {
            searched = control<QLineEdit>(dialog, u"Edit1"_s)->text();
            return int(QDialog::Rejected);
        });
        type(control<QLineEdit>(sale, u"EdtGoods"_s), u"可乐"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, u"TSelGoodsFrm"_s);
        QCOMPARE(searched, u"可乐"_s);
        QVERIFY(sale.bill().isEmpty());
    }

    void memberFieldDropsCharactersAndLooksUp()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        auto *member = control<QLineEdit>(sale, u"EdtClt"_s);
        member->setFocus();
        member->clear();
        // The window drops '%', ';' and '?' as they are typed, so only M001 remains.
        QTest::keyClicks(member, u"%;M0?01"_s);
        QCOMPARE(member->text(), u"M001"_s);
        QTest::keyClick(member, Qt::Key_Return);
        QCOMPARE(sale.bill().member().id, u"M001"_s);
        QCOMPARE(control<LabeledEdit>(sale, u"LabeledEdit3"_s)->text(), u"张三"_s);
        // A member that is found moves focus back to the goods field, ready to scan.
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(sale, u"EdtGoods"_s));

        // An unknown id resets both the field and the bill to the walk-in client 000.
        type(member, u"nobody"_s);
        QCOMPARE(s.prompt.texts(), QStringList{u"没有此会员信息！"_s});
        QCOMPARE(member->text(), u"000"_s);
        QCOMPARE(sale.bill().member().id, u"000"_s);
    }

    void refusalsBeforePayment_data()
    {
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<bool>("allowBeyondStock");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty bill") << false << false << u"没有要结帐数据！"_s;
        // No stock has been received for this goods item, and going beyond stock is not allowed,
        // so the checkout is refused by name.
        QTest::newRow("never moved goods")
            << true << false << u"【可口可乐】库存不足，停止销售！"_s;
    }

    void refusalsBeforePayment()
    {
        QFETCH(bool, withLine);
        QFETCH(bool, allowBeyondStock);
        QFETCH(QString, message);
        Shop s;
        s.settings.allowIssueBeyondStock = allowBeyondStock;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        if (withLine)
            type(goods, u"G001"_s);
        // Enter on the empty goods field pays, as F7 does.
        type(goods, QString());
        QCOMPARE(s.prompt.texts(), QStringList{message});
    }

    void escapeCancelsTheBillOnlyOnYes_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }

    void escapeCancelsTheBillOnlyOnYes()
    {
        QFETCH(bool, answer);
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        type(control<QLineEdit>(sale, u"EdtClt"_s), u"M001"_s);
        type(control<QLineEdit>(sale, u"EdtGoods"_s), u"G001"_s);
        // Queued before Esc, since the question is asked during the key press.
        s.prompt.answers.enqueue(answer);
        QTest::keyClick(control<QLineEdit>(sale, u"EdtGoods"_s), Qt::Key_Escape);
        QCOMPARE(s.prompt.texts(), QStringList{u"是否取消当前消费单？"_s});
        // Esc asks about the bill and never closes the window, whatever the answer.
        QVERIFY(sale.isVisible());
        QCOMPARE(sale.bill().isEmpty(), answer);
        // "No" keeps both the line and the member; "yes" clears the lines and returns to the
        // walk-in client.
        QCOMPARE(sale.bill().member().id, answer ? u"000"_s : u"M001"_s);
    }

    void holdAndRecallByTheFunctionKeys()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        type(control<QLineEdit>(sale, u"EdtClt"_s), u"M001"_s);
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        type(goods, u"G001"_s);
        type(goods, u"G002"_s);
        // F8 holds the bill: the window empties and goes back to the walk-in client.
        QTest::keyClick(goods, Qt::Key_F8);
        QVERIFY(sale.bill().isEmpty());
        QCOMPARE(sale.bill().member().id, u"000"_s);

        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            auto &list = static_cast<HeldBillsDialog &>(dialog);
            // Wrapped in a void lambda because QCOMPARE returns from the function it sits in, and
            // the handler itself must return an int.
            [&] { QCOMPARE(list.grid()->rowCount(), 1); }();
            list.choose();
            return list.result();
        });
        QTest::keyClick(goods, Qt::Key_F9);
        // The recall restores both lines, the member, and the member field.
        QCOMPARE(sale.bill().lines().count(), 2);
        QCOMPARE(sale.bill().member().id, u"M001"_s);
        QCOMPARE(control<QLineEdit>(sale, u"EdtClt"_s)->text(), u"M001"_s);
        // A second recall needs an empty bill.
        QTest::keyClick(goods, Qt::Key_F9);
        QCOMPARE(s.prompt.lastText(),
                 u"当前销售列表有未结帐数据，请先结帐或是取消当前数据，不能取单！"_s);
    }

    void deleteAsksForTheCurrentLine()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        type(goods, u"G001"_s);
        type(goods, u"G002"_s);
        s.prompt.answers.enqueue(true);
        // Up moves the current row from the last line added, G002, to G001, so the question names
        // the first goods.
        QTest::keyClick(goods, Qt::Key_Up);
        QTest::keyClick(goods, Qt::Key_Delete);
        QCOMPARE(s.prompt.texts(), QStringList{u"确定删除【可口可乐】吗？"_s});
        QCOMPARE(sale.bill().lines().count(), 1);
        QCOMPARE(sale.bill().lines().text(0, u"goodsid"_s), u"G002"_s);
    }

    void aSavedCheckoutEmptiesTheBillAndShowsItAsThePreviousOne()
    {
        Shop s;
        Database &db = s.shop.db();
        // Receiving 10 of G001 gives it stock, so this checkout passes the check that stops the
        // refusal test.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                   "values('CG1','采购入库','2026-01-05 09:00:00','S01','000')"_s);
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('CG1','G001',10)"_s);
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        type(control<QLineEdit>(sale, u"EdtClt"_s), u"M001"_s);
        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        type(goods, u"G001"_s);
        type(goods, u"G001"_s);
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            auto &checkout = static_cast<CheckoutDialog &>(dialog);
            control<MoneyEdit>(checkout, u"ATCurrencyEdit1"_s)->setValue(10);
            // Both steps are needed: the amount is set in the field, entered, and then the
            // checkout is saved.
            checkout.enterAmount();
            checkout.save();
            return checkout.result();
        });
        QTest::keyClick(goods, Qt::Key_F7);

        QCOMPARE(s.prompt.lastText(), u"数据保存完成！"_s);
        QVERIFY(sale.bill().isEmpty());
        QCOMPARE(sale.bill().member().id, u"000"_s);
        // Two at 3 with the member's 0.9: 5.40, paid 10.
        QCOMPARE(control<MoneyEdit>(sale, u"atceSBillMoney"_s)->value(), 5.4);
        QCOMPARE(control<MoneyEdit>(sale, u"atceSPay"_s)->value(), 10.0);
        // Change is 10 − 5.40 = 4.60; these three fields now show the previous bill.
        QCOMPARE(control<MoneyEdit>(sale, u"atceChange"_s)->value(), 4.6);
        // The sale is stored under the member's id with the discounted total, not the 6.00 list
        // total.
        const auto saved = db.query(u"select csid,transmoney from transinfo "
                                    "where transtype='销售出库'"_s);
        QVERIFY(!saved.isEmpty());
        QCOMPARE(saved.text(u"csid"_s), u"M001"_s);
        QCOMPARE(saved.number(u"transmoney"_s), 5.4);
    }

    // Opening the till puts 0.00 on the display with its lights off, as the
    // footer shows it.
    void displayStartsIdle()
    {
        TillWithDisplay till(true);
        QVERIFY(till.display.isReady());
        showActive(*till.sale);
        QVERIFY(CustomerDisplay::instance().isReady());
        QCOMPARE(till.display.sinceLastRead(), idleDisplay());
        till.sale->close();
        // Closing the window closes the display too.
        QVERIFY(!CustomerDisplay::instance().isReady());
    }

    // Without the display nothing is opened, so nothing is sent.
    void displaySwitchedOffStaysClosed()
    {
        TillWithDisplay till(false);
        QVERIFY(till.display.isReady());
        showActive(*till.sale);
        auto *goods = control<QLineEdit>(*till.sale, u"EdtGoods"_s);
        type(goods, u"G001"_s);
        QTest::keyClick(goods, Qt::Key_F8);
        QVERIFY(!CustomerDisplay::instance().isReady());
        // Reads the far end directly, because sinceLastRead would put its own mark on the line.
        QCOMPARE(till.display.far.available(), QByteArray());
    }

    // The bill on the display while it grows, and the display idle again
    // when the bill ends: the lights go off last.
    void billEndLeavesTheDisplayIdle_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("held with F8") << int(Qt::Key_F8);
        QTest::newRow("cancelled with Esc") << int(Qt::Key_Escape);
    }

    void billEndLeavesTheDisplayIdle()
    {
        QFETCH(int, key);
        TillWithDisplay till(true);
        QVERIFY(till.display.isReady());
        SaleWindow &sale = *till.sale;
        showActive(sale);
        // Consumed, so the reads below see only what this bill sends.
        till.display.sinceLastRead(); // the opening, as displayStartsIdle() checks it

        auto *goods = control<QLineEdit>(sale, u"EdtGoods"_s);
        type(goods, u"G001"_s);
        // One G001 at 3, so the last thing before the mark is a total of 3.
        QVERIFY(till.display.sinceLastRead().endsWith(CustomerDisplay::totalCommand(3)));

        // With F8 this answer is never used; it is dropped with this test's Shop.
        till.shop.prompt.answers.enqueue(true); // Esc asks first
        QTest::keyClick(goods, Qt::Key(key));
        QVERIFY(sale.bill().isEmpty());
        // Both ways of ending the bill send the zero total first and switch the lights off last.
        QCOMPARE(till.display.sinceLastRead(), idleDisplay());
        // Closed here, so the display is closed while the session and database are still
        // installed.
        sale.close();
    }

    void closingWithLinesAsksFirst()
    {
        Shop s;
        SaleWindow sale(s.shop.folder());
        showActive(sale);
        type(control<QLineEdit>(sale, u"EdtGoods"_s), u"G001"_s);
        s.prompt.answers.enqueue(false);
        sale.close();
        // Declining the question cancels the close, so the window stays up with its line.
        QVERIFY(sale.isVisible());
        QCOMPARE(s.prompt.texts(), QStringList{u"当前有未结账数据，确定退出前台吗？"_s});
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSaleWindow)
#include "tst_salewindow.moc"

#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/frontdesk/CashDrawer.h"
#include "core/frontdesk/SaleBill.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/frontdesk/CheckoutDialog.h"
#include "gui/grid/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

Q_DECLARE_METATYPE(smpos::RawPrintJob::Result)

namespace {
const QString Title = u"系统提示"_s;

SaleMember member(const QString &id)
{
    SaleMember m;
    m.id = id;
    m.name = u"会员"_s + id;
    m.mode = id == u"V001"_s ? u"储值模式"_s : u"折扣模式"_s;
    return m;
}

int count(Database &db, const QString &table)
{
    return db.query(u"select count(*) as n from "_s + table).integer(u"n"_s);
}
} // namespace

// The checkout window as the cashier works it: keys, refusals, the credit
// box and what happens after a save.
class TestCheckoutDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestShop> m_shop;
    std::unique_ptr<StationSettings> m_station;
    std::unique_ptr<SaleBill> m_bill;

    Database &db() { return m_shop->db(); }

    // A bill of one line at the price, sold to the member.
    SaleBill &bill(const QString &memberId, double price)
    {
        m_bill = std::make_unique<SaleBill>(SaleBill::Rules{});
        m_bill->setMember(member(memberId));
        SaleGoods goods;
        goods.id = u"G001"_s;
        goods.name = u"可乐"_s;
        goods.prices = {price, price, price, price};
        m_bill->add(goods);
        return *m_bill;
    }

    static void show(CheckoutDialog &dialog)
    {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    static MoneyEdit *amount(CheckoutDialog &d)
    {
        return control<MoneyEdit>(d, u"ATCurrencyEdit1"_s);
    }
    static QComboBox *modes(CheckoutDialog &d) { return control<QComboBox>(d, u"ComboBox1"_s); }
    static QCheckBox *credit(CheckoutDialog &d) { return control<QCheckBox>(d, u"CheckBox1"_s); }

    static void type(MoneyEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Works the window by a small script: "a50" types 50 into the amount and
    // presses Enter, "p50" types it without Enter, "d5" types a discount,
    // "U"/"D" press Up/Down, "F4"/"F5" their keys, "ok" clicks 确定.
    static void work(CheckoutDialog &d, const QString &script)
    {
        for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step == u"ok"_s) {
                QTest::mouseClick(control<QPushButton>(d, u"BitBtn1"_s), Qt::LeftButton);
            } else if (step == u"U"_s || step == u"D"_s) {
                QTest::keyClick(amount(d), step == u"U"_s ? Qt::Key_Up : Qt::Key_Down);
            } else if (step == u"F4"_s || step == u"F5"_s) {
                QTest::keyClick(amount(d), step == u"F4"_s ? Qt::Key_F4 : Qt::Key_F5);
            } else if (step.startsWith(u'a')) {
                type(amount(d), step.mid(1));
                QTest::keyClick(amount(d), Qt::Key_Return);
            } else if (step.startsWith(u'p')) {
                type(amount(d), step.mid(1));
            } else if (step.startsWith(u'd')) {
                type(control<MoneyEdit>(d, u"aceyhmoney"_s), step.mid(1));
            } else {
                QFAIL(qPrintable(u"unknown step "_s + step));
            }
        }
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_shop = std::make_unique<TestShop>();
        db().execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                     "integral,buyprice,memmode) values('V001','1','会员V001',1,'MV01',0,0,"
                     "'储值模式')"_s);
        db().execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                     "integral,buyprice,memmode) values('D001','1','会员D001',1,'MV01',0,0,"
                     "'折扣模式')"_s);
        db().execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                     "remark,operid) values('V001',80,'充值','2026-03-01 10:00:00','','000')"_s);
        Database::setShared(&db());
        m_station = std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s), m_dir.path());
        m_station->allowCreditSale = false;
        m_station->printReceiptByDefault = false;
        m_station->allowCheckoutDiscount = true;
        m_station->receiptThroughTemplate = false;
        m_station->useCashDrawer = false;
        StationSettings::setCurrent(m_station.get());
        Session::login(u"001"_s, u"收银员"_s, {});
    }

    void cleanup()
    {
        Session::reset();
        StationSettings::setCurrent(nullptr);
        m_station.reset();
        Database::setShared(nullptr);
        m_bill.reset();
        m_shop.reset();
    }

    // What the window shows when it opens, by kind, member and settings.
    void whatTheWindowShows_data()
    {
        QTest::addColumn<Checkout::Kind>("kind");
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<bool>("printByDefault");  // AutoPSm
        QTest::addColumn<bool>("discountAllowed"); // bPosReckonOffers
        QTest::addColumn<QString>("kindName");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("balanceShown");
        QTest::newRow("walk-in sale")
            << Checkout::Kind::Sale << u"000"_s << false << true << u"销售"_s << u"现金"_s << false;
        QTest::newRow("stored-value member's return") << Checkout::Kind::Return << u"V001"_s << true
                                                      << false << u"退货"_s << u"会员卡"_s << true;
    }

    void whatTheWindowShows()
    {
        QFETCH(Checkout::Kind, kind);
        QFETCH(QString, memberId);
        QFETCH(bool, printByDefault);
        QFETCH(bool, discountAllowed);
        QFETCH(QString, kindName);
        QFETCH(QString, mode);
        QFETCH(bool, balanceShown);
        m_station->printReceiptByDefault = printByDefault;
        m_station->allowCheckoutDiscount = discountAllowed;
        ScriptedPrompt prompt;
        CheckoutDialog dialog(kind, bill(memberId, 37.5));
        show(dialog);

        QCOMPARE(dialog.objectName(), u"TPosReckonFrm"_s);
        QCOMPARE(dialog.windowTitle(), u"结帐(按上、下方向键可选择付款方式)"_s);
        QCOMPARE(control<MoneyEdit>(dialog, u"ATCBillMoney"_s)->value(), 37.5);
        QCOMPARE(control<LabeledEdit>(dialog, u"VelLabeledEdit1"_s)->text(), kindName);
        QCOMPARE(modes(dialog)->currentText(), mode);
        QCOMPARE(modes(dialog)->count(), 5);
        QCOMPARE(control<QCheckBox>(dialog, u"CheckBox2"_s)->isChecked(), printByDefault);
        QCOMPARE(control<MoneyEdit>(dialog, u"aceyhmoney"_s)->disableFocus(), !discountAllowed);
        QCOMPARE(control<QFrame>(dialog, u"Panel2"_s)->isVisible(), balanceShown);
        if (balanceShown)
            QCOMPARE(control<LabeledEdit>(dialog, u"edt_Hint"_s)->text(), u"￥80.00"_s);
        QCOMPARE(QApplication::focusWidget(), amount(dialog));
        QVERIFY(prompt.shown.isEmpty());
    }

    // Up and Down choose the payment mode and go round at either end.
    void upAndDownWrapRound_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("mode");
        QTest::newRow("Up from the first goes to the last") << u"000"_s << u"U"_s << u"支付宝"_s;
        QTest::newRow("Down goes to the next") << u"000"_s << u"D D"_s << u"银行卡"_s;
        QTest::newRow("Down from the last goes to the first") << u"000"_s << u"U D"_s << u"现金"_s;
        QTest::newRow("from the card of a stored-value member")
            << u"V001"_s << u"U U"_s << u"支付宝"_s;
    }

    void upAndDownWrapRound()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, keys);
        QFETCH(QString, mode);
        ScriptedPrompt prompt;
        CheckoutDialog dialog(Checkout::Kind::Sale, bill(memberId, 100));
        show(dialog);
        work(dialog, keys);
        QCOMPARE(modes(dialog)->currentText(), mode);
    }

    // Each refusal is shown as an error; nothing is recorded or saved.
    void refusalsAreShown_data()
    {
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("paymentLines");
        QTest::newRow("discount-mode member by card")
            << u"D001"_s << u"D a10"_s << u"此会员卡为折扣模式不能使用会员卡支付！"_s << 0;
        QTest::newRow("card beyond the balance")
            << u"V001"_s << u"a90"_s
            << u"会员卡内余额(￥80.00)不足，不能继续,请改用其它付款方式！"_s << 0;
        QTest::newRow("card beyond the balance, typed and saved")
            << u"V001"_s << u"p90 ok"_s
            << u"会员卡内余额(￥80.00)不足，不能继续,请改用其它付款方式！"_s << 0;
        QTest::newRow("paid too little")
            << u"000"_s << u"a30 ok"_s << u"实付金额小于帐单金额，不能结帐！"_s << 1;
    }

    void refusalsAreShown()
    {
        QFETCH(QString, memberId);
        QFETCH(QString, script);
        QFETCH(QString, message);
        QFETCH(int, paymentLines);
        ScriptedPrompt prompt;
        CheckoutDialog dialog(Checkout::Kind::Sale, bill(memberId, 100));
        show(dialog);
        work(dialog, script);

        QCOMPARE(prompt.texts(), QStringList{message});
        QCOMPARE(prompt.shown.first().title, Title);
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(dialog.checkout().payments().size(), paymentLines);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(QApplication::focusWidget(), amount(dialog));
        QVERIFY(control<QPushButton>(dialog, u"BitBtn1"_s)->isEnabled());
        QCOMPARE(count(db(), u"transinfo"_s), 0);
    }

    // With credit sales allowed the box can be ticked exactly while money is
    // missing; F4 ticks it only then.
    void creditBoxFollowsTheChange_data()
    {
        QTest::addColumn<bool>("creditSales");
        QTest::newRow("credit sales on") << true;
        QTest::newRow("credit sales off") << false;
    }

    void creditBoxFollowsTheChange()
    {
        QFETCH(bool, creditSales);
        m_station->allowCreditSale = creditSales;
        ScriptedPrompt prompt;
        CheckoutDialog dialog(Checkout::Kind::Sale, bill(u"000"_s, 100));
        show(dialog);
        QCheckBox *box = credit(dialog);
        QCOMPARE(box->isEnabled(), creditSales);

        work(dialog, u"p100"_s); // typed, not yet entered
        QVERIFY(!box->isEnabled());
        QTest::keyClick(amount(dialog), Qt::Key_Return);
        QVERIFY(!box->isEnabled());
        work(dialog, u"F4"_s);
        QVERIFY(!box->isChecked());

        // Taking the payment back leaves the bill open again.
        DataGrid *grid = control<DataGrid>(dialog, u"DBGridEh_PayList"_s);
        grid->setCurrentRow(0);
        QTest::keyClick(grid->view(), Qt::Key_Delete);
        QCOMPARE(dialog.checkout().received(), 0.0);
        QCOMPARE(grid->rowCount(), 0);
        QCOMPARE(box->isEnabled(), creditSales);
        work(dialog, u"F4"_s);
        QCOMPARE(box->isChecked(), creditSales);
        QVERIFY(prompt.shown.isEmpty());
    }

    // A save reports D, C, R and B to the sale window, says it is done and
    // closes the window accepted.
    void savedCheckout_data()
    {
        QTest::addColumn<Checkout::Kind>("kind");
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("creditSales");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QList<double>>("settled"); // D, C, R, B
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<double>("factmoney");
        QTest::newRow("cash 50 on 37.50")
            << Checkout::Kind::Sale << u"000"_s << 37.5 << false << u"a50 ok"_s
            << QList<double>{0, 12.5, 50, 37.5} << u"数据保存完成！"_s << u"XS"_s << 37.5;
        QTest::newRow("card 60, cash 50 typed and saved")
            << Checkout::Kind::Sale << u"V001"_s << 100.0 << false << u"a60 U p50 ok"_s
            << QList<double>{0, 10, 110, 100} << u"数据保存完成，该会员卡余额为:￥20.00"_s
            << u"XS"_s << 100.0;
        QTest::newRow("discount 5")
            << Checkout::Kind::Sale << u"000"_s << 100.0 << false << u"a95 d5 ok"_s
            << QList<double>{5, 0, 95, 100} << u"数据保存完成！"_s << u"XS"_s << 95.0;
        QTest::newRow("on credit")
            << Checkout::Kind::Sale << u"D001"_s << 100.0 << true << u"a30 F4 ok"_s
            << QList<double>{0, -70, 30, 100} << u"数据保存完成！"_s << u"XS"_s << 30.0;
        QTest::newRow("return") << Checkout::Kind::Return << u"000"_s << 20.0 << false
                                << u"a20 ok"_s << QList<double>{0, 0, 20, 20} << u"数据保存完成！"_s
                                << u"XT"_s << -20.0;
    }

    void savedCheckout()
    {
        QFETCH(Checkout::Kind, kind);
        QFETCH(QString, memberId);
        QFETCH(double, price);
        QFETCH(bool, creditSales);
        QFETCH(QString, script);
        QFETCH(QList<double>, settled);
        QFETCH(QString, message);
        QFETCH(QString, prefix);
        QFETCH(double, factmoney);
        m_station->allowCreditSale = creditSales;
        ScriptedPrompt prompt;
        CheckoutDialog dialog(kind, bill(memberId, price));
        QSignalSpy spy(&dialog, &CheckoutDialog::billSettled);
        show(dialog);
        work(dialog, script);

        QCOMPARE(prompt.texts(), QStringList{message});
        QCOMPARE(prompt.shown.first().title, Title);
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Information);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(spy.size(), 1);
        QList<double> reported;
        for (const QVariant &v : spy.first())
            reported << v.toDouble();
        QCOMPARE(reported, settled);
        QVERIFY(dialog.documentNumber().startsWith(prefix));
        const auto doc =
            db().query(u"select * from transinfo where transcode=:tc"_s, {dialog.documentNumber()});
        QVERIFY(!doc.isEmpty());
        QCOMPARE(doc.number(u"factmoney"_s), factmoney);
        QCOMPARE(doc.text(u"operid"_s), u"001"_s);
        QCOMPARE(doc.text(u"csid"_s), memberId);
    }

    // A printer or drawer in trouble is reported, and the sale stays saved.
    void printerAndDrawerTroubleKeepTheSale_data()
    {
        QTest::addColumn<RawPrintJob::Result>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("printer refuses jobs")
            << RawPrintJob::Result{false, true, 1286, u"server-error-not-accepting-jobs"_s}
            << QStringList{u"打印出错,请检查打印机是否连接！"_s,
                           u"错误： 小票打印机不接受打印任务"_s, u"数据保存完成！"_s};
        QTest::newRow("printer paused")
            << RawPrintJob::Result{true, true, 0, {}, true}
            << QStringList{u"小票打印机已暂停，恢复打印后才会打出小票！"_s,
                           u"错误： 小票打印机已暂停，恢复打印后钱箱才会打开"_s,
                           u"数据保存完成！"_s};
    }

    void printerAndDrawerTroubleKeepTheSale()
    {
        QFETCH(RawPrintJob::Result, answer);
        QFETCH(QStringList, messages);
        m_station->useCashDrawer = true;
        m_station->drawerInterface = CashDrawer::ThroughPrinter;
        ScriptedPrompt prompt;
        CheckoutDialog dialog(Checkout::Kind::Sale, bill(u"000"_s, 10));
        QStringList jobs;
        dialog.setPrintSender([&](const QString &, const QString &title, const QByteArray &) {
            jobs << title;
            return answer;
        });
        show(dialog);
        work(dialog, u"F5 a10 ok"_s);

        QCOMPARE(jobs.size(), 2); // the receipt, then the drawer kick
        QCOMPARE(jobs.last(), CashDrawer::jobTitle());
        QCOMPARE(prompt.texts(), messages);
        QCOMPARE(prompt.shown.at(0).icon, Prompt::Icon::Error);
        QCOMPARE(prompt.shown.at(1).icon, Prompt::Icon::Error);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(count(db(), u"transinfo"_s), 1);
    }

    // A database error during the save is shown; the window stays open with
    // the bill and its payments as they were, and nothing is written.
    void failedSaveKeepsTheWindowOpen()
    {
        ScriptedPrompt prompt;
        SaleBill &saleBill = bill(u"000"_s, 10);
        CheckoutDialog dialog(Checkout::Kind::Sale, saleBill);
        show(dialog);
        db().execute(u"drop table trans_money_list"_s);
        work(dialog, u"a10 ok"_s);

        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.first().icon, Prompt::Icon::Error);
        QVERIFY(prompt.lastText().contains(u"trans_money_list"_s, Qt::CaseInsensitive));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.documentNumber().isEmpty());
        QCOMPARE(saleBill.lines().count(), 1);
        QCOMPARE(dialog.checkout().payments().size(), 1);
        QVERIFY(control<QPushButton>(dialog, u"BitBtn1"_s)->isEnabled());
        QCOMPARE(count(db(), u"transinfo"_s), 0);
    }
};

QTEST_MAIN(TestCheckoutDialog)
#include "tst_checkoutdialog.moc"

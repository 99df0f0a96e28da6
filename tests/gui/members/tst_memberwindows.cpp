/*
 * Qt Test cases for the member-service windows over a TestShop that Shop seeds with level MV02 at
 * 100 points, stored-value member SV01 with 99 points, discount-mode member DM01 with 100, two
 * gifts with five in stock each, and two goods. Shop also makes current a StationSettings in which
 * top-ups earn one point per 100 and the level follows the points. The tests work the top-up,
 * exchange, history and label windows as a cashier would, then check the prompt's messages and the
 * rows written. Windows are declared after Shop, so they are gone before its destructor clears the
 * session, the settings and the shared database.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/grid/LineTable.h"
#include "core/members/Gifts.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/members/ExchangeHistoryWindow.h"
#include "gui/members/LabelPrintWindow.h"
#include "gui/members/PointsExchangeWindow.h"
#include "gui/records/TopUpDialog.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/TemplateLayout.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The member services' windows over a real shop: a top-up and an exchange
// worked as the cashier works them, and the label list.
class TestMemberWindows : public QObject
{
    Q_OBJECT

    struct Shop
    {
        TestShop shop;
        // The settings file lives in the shop's folder, which is also passed as the settings
        // folder.
        StationSettings settings{shop.folder() + u"/setup.ini"_s, shop.folder()};
        ScriptedPrompt prompt;

        Shop()
        {
            Database::setShared(&shop.db());
            // Top-ups earn points at 100 money for 1 point, and the level then follows the points;
            // topUpWritesMoneyPointsAndLevel depends on all four values.
            settings.topUpsEarnPoints = true;
            settings.topUpMoneyPerPoints = 100;
            settings.pointsPerTopUpMoney = 1;
            settings.levelFollowsPoints = true;
            StationSettings::setCurrent(&settings);
            // A cashier with no rights; exchangeHistoryFindsByMember logs in again as 000.
            Session::login(u"001"_s, u"收银员"_s, {});
            Database &db = shop.db();
            // The level a member reaches at 100 points.
            db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                       "values('MV02','银卡',0.95,100)"_s);
            // SV01 sits one point below MV02's 100; DM01 has exactly 100, enough for the 60-point
            // gift but not for 60+50.
            db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,levelid,"
                       "integral,memmode,tel) values('SV01','1','王小明','WXM','MV01',99,"
                       "'储值模式','123'),('DM01','1','李四','LS','MV01',100,'折扣模式','')"_s);
            Gifts gifts(db);
            // Both gifts are stocked with five, as the 4 left after one exchange shows; they cost
            // 60 and 50 points.
            gifts.save(EditMode::Add, {u"G60"_s, u"保温杯"_s, {}, u"个"_s, 5, 60});
            gifts.save(EditMode::Add, {u"G50"_s, u"雨伞"_s, {}, u"把"_s, 5, 50});
            // The two goods form the label window's working list of two rows.
            db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,"
                       "saleprice1,isstop) values('000101','1','矿泉水','6921168509256','瓶',2,"
                       "false),('000102','1','方便面','','袋',4.5,false)"_s);
        }
        ~Shop()
        {
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        // The SQL must alias its value as n or t, because the value is read from that column.
        double number(const QString &sql) { return shop.db().query(sql).number(u"n"_s); }
        QString text(const QString &sql) { return shop.db().query(sql).text(u"t"_s); }
    };

    // Return commits the lookup, which fills in the member's fields.
    static void enter(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // Selects the last row with that gift number; a miss is recorded by QCOMPARE, which only
    // returns from this helper.
    static void chooseGift(DataGrid *gifts, const QString &id)
    {
        for (int row = 0; row < gifts->rowCount(); ++row) {
            if (gifts->value(row, u"goodsid"_s).toString() == id)
                gifts->setCurrentRow(row);
        }
        QCOMPARE(gifts->currentValue(u"goodsid"_s).toString(), id);
    }

private slots:
    // 250 at 100 a point earns 2 points (halves to even), reaching the 银卡
    // threshold of 100 from 99; money, points and level written together.
    void topUpWritesMoneyPointsAndLevel()
    {
        Shop s;
        TopUpDialog topUp;
        // The lower-case short code wxm still finds SV01, whose code is WXM.
        enter(control<QLineEdit>(topUp, u"EdtClt"_s), u"wxm"_s);
        QCOMPARE(control<QLineEdit>(topUp, u"EdtClt"_s)->text(), u"SV01"_s);
        QCOMPARE(control<QLineEdit>(topUp, u"EdtName"_s)->text(), u"王小明"_s);
        control<MoneyEdit>(topUp, u"ATCurrencyEdit1"_s)->setValue(250);
        control<QPushButton>(topUp, u"BitBtn1"_s)->click();

        QCOMPARE(s.prompt.lastText(),
                 u"充值完成,充值前金额：0.00,充值金额：250.00,充值后金额：250.00"_s);
        QCOMPARE(topUp.result(), int(QDialog::Accepted));
        QCOMPARE(DataRoutines::storedValueBalance(s.shop.db(), u"SV01"_s), 250.0);
        // 99 points plus 2 earned gives 101.
        QCOMPARE(s.number(u"select integral as n from clientinfo where clientid='SV01'"_s), 101.0);
        QCOMPARE(s.text(u"select levelid as t from clientinfo where clientid='SV01'"_s), u"MV02"_s);
    }

    // The client list's "会员充值" opens the top-up while it lists a client,
    // and lists the new balance after it.
    void clientListOpensTopUp()
    {
        Shop s;
        ClientListWindow clients(s.shop.folder());
        // With no client listed, the button opens nothing and no prompt is shown.
        clients.search(u"NOBODY"_s);
        control<QToolButton>(clients, u"BtnTopUp"_s)->click();
        QVERIFY(s.prompt.shown.isEmpty());

        clients.search(u"SV01"_s);
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            // Wrapped in a void lambda because QCOMPARE returns from its function and this
            // callback must return an int.
            [&] { QCOMPARE(dialog.objectName(), u"TMemFillMFrm"_s); }();
            enter(control<QLineEdit>(dialog, u"EdtClt"_s), u"SV01"_s);
            control<MoneyEdit>(dialog, u"ATCurrencyEdit1"_s)->setValue(30);
            control<QPushButton>(dialog, u"BitBtn1"_s)->click();
            return dialog.result();
        });
        control<QToolButton>(clients, u"BtnTopUp"_s)->click();
        QCOMPARE(s.prompt.shown.first().title, u"会员充值"_s);
        // 30 on top of an empty balance.
        QCOMPARE(DataRoutines::storedValueBalance(s.shop.db(), u"SV01"_s), 30.0);
    }

    void topUpRefusals_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("discount mode")
            << u"DM01"_s << 100.0 << u"此会员为折扣模式，不能进行充值！"_s;
        QTest::newRow("unknown") << u"XX99"_s << 100.0 << u"没有此会员信息！"_s;
        QTest::newRow("no amount") << u"SV01"_s << 0.0 << u"请填写充值金额！"_s;
    }

    void topUpRefusals()
    {
        QFETCH(QString, member);
        QFETCH(double, amount);
        QFETCH(QString, message);
        Shop s;
        TopUpDialog topUp;
        enter(control<QLineEdit>(topUp, u"EdtClt"_s), member);
        control<MoneyEdit>(topUp, u"ATCurrencyEdit1"_s)->setValue(amount);
        control<QPushButton>(topUp, u"BitBtn1"_s)->click();
        // Checked with contains because other prompts may come before the refusal; on failure, all
        // the texts are printed joined by |.
        QVERIFY2(s.prompt.texts().contains(message), qPrintable(s.prompt.texts().join(u'|')));
        QVERIFY(topUp.result() != QDialog::Accepted);
        // None of the refusals writes a top-up row.
        QCOMPARE(s.number(u"select count(*) as n from client_fill_money"_s), 0.0);
    }

    // 100 points buy the 60 gift; the 50 one on top is refused; the save
    // spends the points and the gift's stock.
    void exchangeSpendsPointsAndStock()
    {
        Shop s;
        PointsExchangeWindow exchange;
        enter(control<QLineEdit>(exchange, u"edtFindMem"_s), u"DM01"_s);
        QCOMPARE(control<QLineEdit>(exchange, u"edtIntegral"_s)->text(), u"100"_s);
        chooseGift(exchange.giftGrid(), u"G60"_s);
        exchange.addGift();
        chooseGift(exchange.giftGrid(), u"G50"_s);
        // 60 + 50 = 110 is more than the 100 points, so only the first gift is kept.
        exchange.addGift();
        QCOMPARE(s.prompt.lastText(), u"积分不足！"_s);
        QCOMPARE(exchange.exchangeGrid()->rowCount(), 1);

        control<QPushButton>(exchange, u"BitBtn1"_s)->click();
        // 100 − 60 = 40 points left and 5 − 1 = 4 gifts in stock; the save also empties the
        // exchange grid.
        QCOMPARE(s.number(u"select integral as n from clientinfo where clientid='DM01'"_s), 40.0);
        QCOMPARE(s.number(u"select curnum as n from changegoodsinfo where goodsid='G60'"_s), 4.0);
        QCOMPARE(s.number(u"select count(*) as n from changegoodslog"_s), 1.0);
        QCOMPARE(exchange.exchangeGrid()->rowCount(), 0);
    }

    // The exchange history finds today's exchange by the member's short
    // code, not by another member's; no rights guard its tools.
    void exchangeHistoryFindsByMember_data()
    {
        QTest::addColumn<int>("mode"); // the radio button's number
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("rows");
        QTest::newRow("all") << 1 << QString() << 1;
        QTest::newRow("the member's code") << 2 << u"ls"_s << 1;
        QTest::newRow("another member") << 2 << u"WXM"_s << 0;
        QTest::newRow("the gift's number") << 3 << u"G60"_s << 1;
        QTest::newRow("another gift") << 3 << u"G50"_s << 0;
    }

    void exchangeHistoryFindsByMember()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(int, rows);
        Shop s;
        // The history names the operator from the operators' list.
        Session::login(u"000"_s, u"系统管理员"_s, {});
        {
            PointsExchangeWindow exchange;
            enter(control<QLineEdit>(exchange, u"edtFindMem"_s), u"DM01"_s);
            chooseGift(exchange.giftGrid(), u"G60"_s);
            exchange.addGift();
            control<QPushButton>(exchange, u"BitBtn1"_s)->click();
        }
        ExchangeHistoryWindow history;
        history.show();
        QCOMPARE(history.grid()->rowCount(), 1); // today's, at opening
        QVERIFY(control<QToolButton>(history, u"ToolButton5"_s)->isEnabled());
        control<QRadioButton>(history, u"RadioButton%1"_s.arg(mode))->click();
        auto *text = control<QLineEdit>(history, u"Edit1"_s);
        // Types the text one key at a time.
        QTest::keyClicks(text, typed);
        control<QPushButton>(history, u"BitBtn1"_s)->click();
        QCOMPARE(history.grid()->rowCount(), rows);
        if (rows == 1)
            QCOMPARE(history.grid()->recordSet().text(u"mname"_s), u"李四"_s);
    }

    // Nothing ticked prints nothing; ticked rows become labels with the
    // chosen code.
    void labelsOfTheTickedRows()
    {
        Shop s;
        QTemporaryDir folder;
        // LabelPrintWindow reads the barcode template from the report folder under the folder it
        // is given.
        QVERIFY(QDir(folder.path()).mkpath(u"report"_s));
        QVERIFY(QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u"/barcoderpt.smrpt"_s,
                            folder.filePath(u"report/barcoderpt.smrpt"_s)));
        LabelPrintWindow labels(folder.path());
        QCOMPARE(labels.workingList().count(), 2);
        // With nothing ticked there are no labels, and print shows no prompt.
        QVERIFY(!labels.labels());
        labels.print();
        QVERIFY(s.prompt.shown.isEmpty());

        // Ticking the first row, 矿泉水, must give a label with it and without 方便面.
        labels.workingList().setValue(0, u"issel"_s, true);
        const auto printed = labels.labels();
        QVERIFY(printed);
        QCOMPARE(printed->layout().pageCount(), 1);
        const QStringList texts = printed->layout().pageTexts(0);
        QVERIFY2(texts.contains(u"矿泉水"_s) && !texts.contains(u"方便面"_s),
                 qPrintable(texts.join(u'|')));
    }
};

QTEST_MAIN(TestMemberWindows)
#include "tst_memberwindows.moc"

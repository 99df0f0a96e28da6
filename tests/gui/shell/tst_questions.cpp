/*
 * Checks that each confirmation question which deletes, clears or throws away work opens with No
 * as its default button, and that one question which deletes nothing keeps Yes. Each data row
 * pairs an Ask, which opens a real window on a freshly seeded Shop and triggers the question the
 * way a user would, with the expected question text, the default answer and a Kept predicate. The
 * test runs the Ask, reads what the scripted prompt recorded, and then uses Kept to check the
 * database or the window. The window returned by Ask stays alive until Kept has read it.
 */
#include "Controls.h"
#include "ProgramShop.h"

#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/reports/SalesAnalysis.h"
#include "core/text/Formats.h"
#include "gui/frontdesk/SaleWindow.h"
#include "gui/frontdesk/SalesLookupWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/maintenance/OperatorsWindow.h"
#include "gui/maintenance/ResetDialog.h"
#include "gui/maintenance/SysLogWindow.h"
#include "gui/masterdata/ClientListWindow.h"
#include "gui/masterdata/ClientTypeListWindow.h"
#include "gui/masterdata/GoodsCategoryListWindow.h"
#include "gui/masterdata/GoodsListWindow.h"
#include "gui/masterdata/MemberLevelListWindow.h"
#include "gui/masterdata/SupplierListWindow.h"
#include "gui/reports/DescribedReportWindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Computed once when the program starts; the seeded log event and sale take this date plus a fixed
// time, so both fall on the day the test runs.
const QString Today = Formats::date(QDate::currentDate());

// A small shop in which every question of the table has something to delete
// or clear: goods, a member with points, a supplier, a member level, a client
// type and a goods category nobody uses, an operator, a logged event and a
// sale with two lines.
struct Shop : ProgramShop
{
    Shop()
    {
        // The sale rows later wait for the sale window to become active, and this makes it open as
        // an ordinary window rather than full screen.
        settings.saleWindowFullScreen = false;
        // With this set, the scripted prompt answers each question as Enter would; the test
        // compares the recorded answer with the default button.
        prompt.pressEnterOnQuestions = true;

        Database &db = shop.db();
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,"
                   "costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,"
                   "NoIntegral) values('G001','1','可口可乐','KKKL','6901234567890','瓶',2,3,3,"
                   "3,3,false,false,false)"_s);
        // Only the goods item uses category '1', so category '9' is the one with no goods and can
        // be deleted without anything blocking it.
        db.execute(u"insert into goods_category(categoryid,category,unit) "
                   "values('1','饮料','瓶'),('9','空类别','个')"_s);
        db.execute(u"insert into client_category(categoryid,category) values('2','批发客户')"_s);
        // The member is on level MV01, so MV09 is not in use; the same holds for client category
        // '2', since the member is in category '1'.
        db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                   "values('MV09','钻石会员',0.8,0)"_s);
        // The 50 points are what the member-points row looks for afterwards with integral=50.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                   "integral,buyprice,memmode) values('M001','1','张三',1,'MV01',50,0,"
                   "'折扣模式')"_s);
        db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                   "values('S001','城东批发部','CDPFB')"_s);
        db.execute(u"insert into workerinfo(workerid,workername,isoper) "
                   "values('007','临时工',true)"_s);
        db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
                   "values(:d,'登录','系统管理员登录','000')"_s,
                   {Today + u" 08:00:00"_s});
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
                   "factmoney,yhmoney,remark,inoutflag) values('XS01','销售出库',:d,'M001','000',"
                   "9,9,0,'',0)"_s,
                   {Today + u" 09:00:00"_s});
        // The sale lines are stored with negative quantities; nmoney = num * -3 gives 3 and 6,
        // which add up to the header's transmoney of 9.
        for (const double num : {-1.0, -2.0})
            db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
                       "reprice,num,nmoney) values('XS01','G001',2,3,1,3,:n,:m)"_s,
                       {num, num * -3});
    }
    // Number of rows the query returns; stillThere treats any count above zero as kept.
    int rows(const QString &sql) { return shop.db().query(sql).count(); }
};

// Puts the cursor of a grid on the row whose field holds the value.
void select(DataGrid *grid, const QString &field, const QString &value)
{
    // Linear scan that stops at the first matching row. If no row matches, the cursor is left as
    // it was and the test is marked failed.
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->value(row, field).toString() == value) {
            grid->setCurrentRow(row);
            return;
        }
    }
    QFAIL(qPrintable(u"no row with "_s + field + u" = "_s + value));
}

// The operator list with the cursor on 临时工 (007).
std::unique_ptr<OperatorsWindow> operatorsOnTemp()
{
    auto window = std::make_unique<OperatorsWindow>();
    auto *view = control<QTableView>(*window, u"DBGridEh1"_s);
    // Matches on the first column of the view's model. If several rows match, the last one keeps
    // the cursor; if none does, the cursor stays where the window put it.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == u"007"_s)
            view->setCurrentIndex(view->model()->index(row, 0));
    }
    return window;
}

void click(const QObject &window, const QString &button)
{
    // Looks the button up by object name and clicks it, which fires its handler just as a user's
    // click would.
    QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
}

void showActive(QWidget &window)
{
    window.show();
    // Keystrokes sent later reach the focused edit only once the window is active, so callers must
    // not type before this returns.
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// Opens a window on the shop, brings up one question as its user does and
// hands the window back, so that it lives until the outcome is read.
using Ask = std::function<std::unique_ptr<QWidget>(Shop &)>;
// Whether what the question was about is still there after the answer.
using Kept = std::function<bool(Shop &, QWidget &)>;

template <typename W> Ask deleteInList(const QString &field, const QString &value)
{
    // Captures field and value by value, because the lambda runs long after this call returns.
    return [=](Shop &s) -> std::unique_ptr<QWidget> {
        std::unique_ptr<W> list;
        // Passes the program folder only to list windows that have a constructor taking a QString;
        // the rest are built with no arguments.
        if constexpr (std::is_constructible_v<W, QString>)
            list = std::make_unique<W>(s.shop.folder());
        else
            list = std::make_unique<W>();
        select(list->grid(), field, value);
        click(*list, u"BtnDelete"_s);
        return list;
    };
}

Kept stillThere(const QString &sql)
{
    // Captures the SQL by value. The window argument is ignored, so only the database decides the
    // outcome.
    return [sql](Shop &s, QWidget &) { return s.rows(sql) > 0; };
}

} // namespace

// QTest data columns can only hold registered metatypes, so the two function types and the answer
// enum are declared here.
Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Kept)
Q_DECLARE_METATYPE(smpos::Prompt::Answer)

// Every question that deletes, clears or throws away work has No as its
// default button, so that Enter pressed out of habit loses nothing; the few
// others keep Yes. Each row brings up the real message box in its window and
// presses Enter on it.
class TestQuestions : public QObject
{
    Q_OBJECT

private slots:
    // Each row supplies the Ask that raises the question, the exact question text, the default
    // button expected and the Kept check; the test fetches them in that order.
    void enterGivesTheDefaultAnswer_data()
    {
        using A = Prompt::Answer;
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("question");
        QTest::addColumn<Prompt::Answer>("defaultAnswer");
        QTest::addColumn<Kept>("kept");

        QTest::newRow("goods") << deleteInList<GoodsListWindow>(u"goodsid"_s, u"G001"_s)
                               << u"确定要删除商品【可口可乐】吗？"_s << A::No
                               << stillThere(
                                      u"select goodsid from goodsinfo where goodsid='G001'"_s);
        QTest::newRow("client") << deleteInList<ClientListWindow>(u"clientid"_s, u"M001"_s)
                                << u"确定要删除客户【张三】吗？"_s << A::No
                                << stillThere(
                                       u"select clientid from clientinfo where clientid='M001'"_s);
        // No row is selected here, because the button clears points for the member list as a
        // whole; Kept then looks for any member still holding 50 points.
        QTest::newRow("member points")
            << Ask([](Shop &s) -> std::unique_ptr<QWidget> {
                   auto list = std::make_unique<ClientListWindow>(s.shop.folder());
                   click(*list, u"BtnClearPoints"_s);
                   return list;
               })
            << u"清除后将不能恢复，是否将会员积分清零？"_s << A::No
            << stillThere(u"select clientid from clientinfo where integral=50"_s);
        // S001 is the only supplier seeded, so finding any supplier row at all shows the deletion
        // did not happen.
        QTest::newRow("supplier") << deleteInList<SupplierListWindow>(u"Supplierid"_s, u"S001"_s)
                                  << u"确定要删除供应商【城东批发部】吗？"_s << A::No
                                  << stillThere(u"select Supplierid from Supplierinfo"_s);
        QTest::newRow("member level")
            << deleteInList<MemberLevelListWindow>(u"levelid"_s, u"MV09"_s)
            << u"确定要删除此级别吗？"_s << A::No
            << stillThere(u"select levelid from mem_level_info where levelid='MV09'"_s);
        QTest::newRow("client type")
            << deleteInList<ClientTypeListWindow>(u"categoryid"_s, u"2"_s)
            << u"确定删除此记录吗？"_s << A::No
            << stillThere(u"select categoryid from client_category where categoryid='2'"_s);
        QTest::newRow("goods category")
            << deleteInList<GoodsCategoryListWindow>(u"categoryid"_s, u"9"_s)
            << u"确定删除此记录吗？"_s << A::No
            << stillThere(u"select categoryid from goods_category where categoryid='9'"_s);
        QTest::newRow("operator") << Ask([](Shop &) -> std::unique_ptr<QWidget> {
            auto window = operatorsOnTemp();
            click(*window, u"ToolButton2"_s);
            return window;
        }) << u"确定删除操作员【临时工】吗？"_s
                                  << A::No
                                  << stillThere(
                                         u"select workerid from workerinfo where workerid='007'"_s);
        QTest::newRow("system log")
            << Ask([](Shop &) -> std::unique_ptr<QWidget> {
                   auto window = std::make_unique<SysLogWindow>();
                   click(*window, u"ToolButton1"_s);
                   return window;
               })
            << u"确定清空所有系统日志吗？"_s << A::No
            << stillThere(u"select eventtype from syslog where eventtype='登录'"_s);
        // The report opens empty. BitBtn1 loads the rows first, so that ToolButton2 has a document
        // under the cursor to delete.
        QTest::newRow("sales flow")
            << Ask([](Shop &) -> std::unique_ptr<QWidget> {
                   auto window = std::make_unique<DescribedReportWindow>(
                       SalesAnalysis::documentFlow(Trade::Sales));
                   // The cursor stands on the first row once the rows are in.
                   click(*window, u"BitBtn1"_s);
                   click(*window, u"ToolButton2"_s);
                   return window;
               })
            << u"确定要删除选择的单据吗？"_s << A::No
            << stillThere(u"select transcode from transdetail where transcode='XS01'"_s);
        // Kept reads the sale's header from transinfo, whereas the flow row above reads its lines
        // from transdetail.
        QTest::newRow("sales lookup")
            << Ask([](Shop &) -> std::unique_ptr<QWidget> {
                   auto window = std::make_unique<SalesLookupWindow>(SalesLookup::Kind::Sales);
                   select(window->documentGrid(), u"transcode"_s, u"XS01"_s);
                   click(*window, u"BtnDelete"_s);
                   return window;
               })
            << u"确定要删除此单据吗？"_s << A::No
            << stillThere(u"select transcode from transinfo where transcode='XS01'"_s);
        // The cleanup is checked through the seeded sale, which must survive a No.
        QTest::newRow("database cleanup")
            << Ask([](Shop &) -> std::unique_ptr<QWidget> {
                   auto dialog = std::make_unique<ResetDialog>();
                   click(*dialog, u"BitBtn1"_s);
                   return dialog;
               })
            << u"清理数据库前建议先备份数据库，确认清理数据库吗？"_s << A::No
            << stillThere(u"select transcode from transinfo where transcode='XS01'"_s);

        // The sale window: Esc on a bill, and closing the till with a bill open.
        const auto saleWithALine = [](Shop &s) {
            auto sale = std::make_unique<SaleWindow>(s.shop.folder());
            showActive(*sale);
            auto *goods = control<QLineEdit>(*sale, u"EdtGoods"_s);
            goods->setFocus();
            QTest::keyClicks(goods, u"G001"_s);
            QTest::keyClick(goods, Qt::Key_Return);
            return sale;
        };
        QTest::newRow("cancel the bill")
            << Ask([saleWithALine](Shop &s) -> std::unique_ptr<QWidget> {
                   auto sale = saleWithALine(s);
                   // Escape on the goods box with a line on the bill asks whether to cancel the
                   // bill.
                   QTest::keyClick(control<QLineEdit>(*sale, u"EdtGoods"_s), Qt::Key_Escape);
                   return sale;
               })
            << u"是否取消当前消费单？"_s << A::No << Kept([](Shop &, QWidget &window) {
                   // Kept means the bill still holds its line after the answer.
                   return !static_cast<SaleWindow &>(window).bill().isEmpty();
               });
        QTest::newRow("leave the till")
            << Ask([saleWithALine](Shop &s) -> std::unique_ptr<QWidget> {
                   auto sale = saleWithALine(s);
                   // Closing with an unpaid bill raises the question instead of closing straight
                   // away.
                   sale->close();
                   return sale;
               })
            << u"当前有未结账数据，确定退出前台吗？"_s << A::No
            << Kept([](Shop &, QWidget &window) {
                   // On No, the till must both remain on screen and keep its line.
                   return window.isVisible() && !static_cast<SaleWindow &>(window).bill().isEmpty();
               });

        // Questions that delete nothing keep Yes.
        QTest::newRow("stop an operator")
            << Ask([](Shop &) -> std::unique_ptr<QWidget> {
                   auto window = operatorsOnTemp();
                   click(*window, u"ToolButton3"_s);
                   return window;
               })
            << u"确定停用操作员【临时工】吗？"_s << A::Yes
            << stillThere(u"select workerid from workerinfo where workerid='007' and isoper"_s);
    }

    // Each row builds its own Shop, so one row's deletion cannot affect the next.
    void enterGivesTheDefaultAnswer()
    {
        QFETCH(Ask, ask);
        QFETCH(QString, question);
        QFETCH(Prompt::Answer, defaultAnswer);
        QFETCH(Kept, kept);
        Shop s;
        // The window is held until the end of the row, so Kept can still inspect it after the
        // question has been answered.
        const std::unique_ptr<QWidget> window = ask(s);

        // value(0) yields an empty string when nothing was asked, so a row that raises no question
        // fails here, before first() is read on an empty list.
        QCOMPARE(s.prompt.texts().value(0), question);
        const ScriptedPrompt::Shown &shown = s.prompt.shown.first();
        QCOMPARE(shown.kind, u"question"_s);
        QCOMPARE(shown.defaultAnswer, defaultAnswer);
        // Enter gave the default; on No the thing asked about is still there.
        QCOMPARE(shown.answer, defaultAnswer == Prompt::Answer::Yes);
        // Worked case: a No row must find its data kept (true); the Yes row must find it gone
        // (false).
        QCOMPARE(kept(s, *window), defaultAnswer == Prompt::Answer::No);
    }
};

QTEST_MAIN(TestQuestions)
#include "tst_questions.moc"

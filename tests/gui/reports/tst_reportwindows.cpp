/*
 * Drives the report windows against a small shop whose documents are all dated today. Each test
 * builds a Shop, whose constructor installs the shared database, the current settings and a
 * logged-in session, copies the shipped report templates and fills the data; its destructor undoes
 * those globals. Each report is built from a ReportDescription factory and shown in a
 * DescribedReportWindow. The tests run it with BitBtn1 and read the grid with column and
 * footerText, then check the printout the window builds. The operator and business-summary windows
 * are tested on their own, and the chart tests compare the chart's series with the rows of its
 * grid. Several tests save a PNG of the window to a temporary folder.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/reports/GoodsSalesReport.h"
#include "core/reports/MoneyReports.h"
#include "core/reports/SalesAnalysis.h"
#include "core/reports/StockReports.h"
#include "core/text/Formats.h"
#include "gui/base/CommandRegistry.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/records/CategoryTree.h"
#include "gui/records/SelectionDialog.h"
#include "gui/reports/BusinessChart.h"
#include "gui/reports/BusinessSummaryWindow.h"
#include "gui/reports/DescribedReportWindow.h"
#include "gui/reports/OperatorSalesWindow.h"
#include "gui/templates/PrintTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QValueAxis>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Computed once at start-up and used to date every document today, which the expected totals
// depend on.
const QString TodayText = Formats::date(QDate::currentDate());

// Where a test run leaves the windows' pictures for a look.
QString pictureFolder()
{
    // Under the system temp directory; mkpath is called on every use, so the folder exists before
    // each save.
    const QString folder = QDir::temp().filePath(u"smpos-report-windows"_s);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// The report windows as a user works them: each opens with its filters,
// runs, shows its rows with their footer and prints through its shipped
// template; the party box, the tree, the search box, the warning kind, the
// document flow's deletion, the operator detail and the month page.
class TestReportWindows : public QObject
{
    Q_OBJECT

    // Two categories, three goods, two clients with the same family name,
    // a supplier; today a purchase, a sale with a return, a wholesale sale
    // and a top-up.
    struct Shop
    {
        // Declaration order matters: folder must be built before settings, which takes its paths,
        // and members are destroyed in reverse.
        TestShop shop;
        QTemporaryDir folder;
        StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
        ScriptedPrompt prompt;

        // By default 219, 220 and 222 are granted. rightsDisableExportAndPrint passes none, and
        // the document-editing test passes its own list.
        explicit Shop(const QStringList &rights = {u"219"_s, u"220"_s, u"222"_s})
        {
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            Session::login(u"000"_s, u"系统管理员"_s, rights);
            // The templates are copied into the report folder under the shop's folder so each
            // window can find and print its own.
            QDir(folder.path()).mkdir(u"report"_s);
            for (const QString &name :
                 {u"ssrpt"_s, u"yingyerpt"_s, u"curstoragerpt"_s, u"wnrpt"_s,
                  u"otherstoragebdrpt"_s, u"storageworningrpt"_s, u"ssfloodrpt"_s, u"spflrpt"_s,
                  u"cltflrtp"_s, u"cltxfrpt"_s, u"salemlrpt"_s}) {
                QVERIFY(QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + name + u'.' +
                                        ReportTemplate::extension(),
                                    ReportTemplate::fileOf(folder.path(), name)));
            }
            Database &db = shop.db();
            db.execute(u"insert into goods_category(categoryid,category) values('01','饮料'),"
                       "('02','食品')"_s);
            const auto goods = [&db](const QString &id, const QString &cat, const QString &name,
                                     double min) {
                db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,jianma,"
                           "unit,spec,costprice,mincount,maxcount,isspec,isstop,NoIntegral) "
                           "values(:id,:c,:n,'','','瓶','',6,:mn,100,false,false,false)"_s,
                           {id, cat, name, min});
            };
            goods(u"G001"_s, u"01"_s, u"可乐"_s, 0);
            goods(u"G002"_s, u"01"_s, u"雪碧"_s, 0);
            goods(u"G003"_s, u"02"_s, u"饼干"_s, 50);
            for (const auto &[id, name] :
                 {std::pair{u"C001"_s, u"张三"_s}, std::pair{u"C002"_s, u"张三丰"_s}})
                db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,"
                           "levelid,integral,buyprice,memmode) values(:id,'1',:n,'',1,'MV01',0,0,"
                           "'折扣模式')"_s,
                           {id, name});
            db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                       "values('S001','城东批发部','CDPFB')"_s);
            // Purchase CG01 takes 10 of each good at -60 a line, -180 in all. Every line has cost
            // 6, price 10 and rebate 1 (see line()).
            document(u"CG01"_s, u"采购入库"_s, u"08:00:00"_s, u"S001"_s, -180);
            line(u"CG01"_s, u"G001"_s, 10, -60);
            line(u"CG01"_s, u"G002"_s, 10, -60);
            line(u"CG01"_s, u"G003"_s, 10, -60);
            // Today's sales: XS01 to C001 for 50, the return XT01 of one G001 for -10, and PF01 to
            // C002 for 40. Net stock: G001 10-3+1=8, G002 10-4=6, G003 10-2=8.
            document(u"XS01"_s, u"销售出库"_s, u"09:00:00"_s, u"C001"_s, 50);
            line(u"XS01"_s, u"G001"_s, -3, 30);
            line(u"XS01"_s, u"G003"_s, -2, 20);
            document(u"XT01"_s, u"销售退货"_s, u"10:00:00"_s, u"C001"_s, -10);
            line(u"XT01"_s, u"G001"_s, 1, -10);
            document(u"PF01"_s, u"销售出库"_s, u"11:00:00"_s, u"C002"_s, 40);
            line(u"PF01"_s, u"G002"_s, -4, 40);
            // 20 of the sale was left owing.
            db.execute(u"update transinfo set factmoney=30 where transcode='XS01'"_s);
            // Payments: 30 cash on XS01 and 40 on PF01. The 20 left owing on XS01 and the top-up
            // of 100 make up the operator detail's 190.
            db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                       "values('XS01','PM001',30),('PF01','PM001',40)"_s);
            db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                       "remark,operid) values('C001',100,'充值',:d,'','000')"_s,
                       {TodayText + u" 12:00:00"_s});
        }
        ~Shop()
        {
            // The globals are undone in the reverse of the order the constructor set them.
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        void document(const QString &code, const QString &type, const QString &time,
                      const QString &party, double money)
        {
            // The fact money starts equal to the document total; XS01's is lowered to 30
            // afterwards.
            shop.db().execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                              "transmoney,factmoney,yhmoney,remark,inoutflag) "
                              "values(:tc,:tt,:td,:cs,'000',:tm,:tm,0,'',0)"_s,
                              {code, type, TodayText + u' ' + time, party, money});
        }
        void line(const QString &code, const QString &goods, double num, double money)
        {
            shop.db().execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,"
                              "rebate,reprice,num,nmoney) values(:tc,:g,6,10,1,10,:n,:m)"_s,
                              {code, goods, num, money});
        }
    };

    // One field's values as text, in the order the grid shows its rows.
    static QStringList column(const DataGrid *grid, const QString &field)
    {
        QStringList values;
        for (const int row : grid->shownRows())
            values << grid->value(row, field).toString();
        return values;
    }

    static void click(QWidget *window, const QString &name)
    {
        auto *button = control<QAbstractButton>(*window, name);
        QVERIFY(button);
        button->click();
    }

    // Shows the window so grab has something to render. The PNG goes to pictureFolder for
    // inspection, and a failed save fails the test.
    static void picture(QWidget &window, const QString &name)
    {
        window.show();
        QVERIFY(window.grab().save(QDir(pictureFolder()).filePath(name + u".png"_s)));
    }

private slots:
    void reports_data()
    {
        QTest::addColumn<std::function<ReportDescription()>>("describe");
        QTest::addColumn<QString>("field"); // a column whose values the run shows
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("footerField");
        QTest::addColumn<QString>("footer");

        using D = std::function<ReportDescription()>;
        QTest::newRow("goods sales")
            << D([] { return GoodsSalesReport::describe(Trade::Sales); }) << u"goodsid"_s
            << QStringList{u"G001"_s, u"G002"_s, u"G003"_s} << u"cmoney"_s << u"￥80.00"_s;
        QTest::newRow("goods purchases")
            << D([] { return GoodsSalesReport::describe(Trade::Purchases); }) << u"goodsid"_s
            << QStringList{u"G001"_s, u"G002"_s, u"G003"_s} << u"cmoney"_s << u"￥180.00"_s;
        // Stock on hand 8, 6 and 8, as traced in the Shop constructor; the footer counts 3 goods.
        QTest::newRow("current stock")
            << D(StockReports::currentStock) << u"sumnum"_s << QStringList{u"8"_s, u"6"_s, u"8"_s}
            << u"goodsname"_s << u"3个品种"_s;
        // Sold 3, 4 and 2, the return not counted; the closing total is 8+6+8=22.
        QTest::newRow("stock movements")
            << D(StockReports::movementSummary) << u"xs"_s << QStringList{u"3"_s, u"4"_s, u"2"_s}
            << u"qm"_s << u"22.0"_s;
        // No document of another stock kind exists, so no rows and a 0 footer; reports() then
        // takes the nothing-to-print branch.
        QTest::newRow("other stock changes") << D(StockReports::otherChanges) << u"transcode"_s
                                             << QStringList{} << u"num"_s << u"0"_s;
        // Only G003 is below its minimum: 8 on hand against a minimum of 50.
        QTest::newRow("stock warning") << D(StockReports::warning) << u"goodsid"_s
                                       << QStringList{u"G003"_s} << u"goodsname"_s << u"1个品种"_s;
        // One row per document line: XS01 twice, then XT01 and PF01; the footer counts 4.
        QTest::newRow("sales flow")
            << D([] { return SalesAnalysis::documentFlow(Trade::Sales); }) << u"transcode"_s
            << QStringList{u"XS01"_s, u"XS01"_s, u"XT01"_s, u"PF01"_s} << u"transtype"_s
            << u"4条记录"_s;
        QTest::newRow("purchase flow")
            << D([] { return SalesAnalysis::documentFlow(Trade::Purchases); }) << u"transcode"_s
            << QStringList{u"CG01"_s, u"CG01"_s, u"CG01"_s} << u"nmoney"_s << u"￥180.00"_s;
        QTest::newRow("goods categories")
            << D([] { return SalesAnalysis::goodsCategories(Trade::Sales); }) << u"category"_s
            << QStringList{u"饮料"_s, u"食品"_s} << u"factmoney"_s << u"￥80.00"_s;
        // Only the 零散客户 type has sales: XS01 50 plus PF01 40 gives 90.
        QTest::newRow("client categories")
            << D(SalesAnalysis::clientCategories) << u"category"_s << QStringList{u"零散客户"_s}
            << u"salemoney"_s << u"￥90.00"_s;
        // The returns column sums to XT01's 10.
        QTest::newRow("clients") << D([] { return SalesAnalysis::parties(Trade::Sales); })
                                 << u"clientid"_s << QStringList{u"000"_s, u"C001"_s, u"C002"_s}
                                 << u"thmoney"_s << u"￥10.00"_s;
        // Net units 2+4+2=8 at cost 6 give 48; sales 80 less 48 is the 32 margin.
        QTest::newRow("margin") << D(SalesAnalysis::margin) << u"goodsid"_s
                                << QStringList{u"G001"_s, u"G002"_s, u"G003"_s} << u"sml"_s
                                << u"￥32.00"_s;
        QTest::newRow("top-ups") << D(MoneyReports::topUps) << u"clientid"_s
                                 << QStringList{u"C001"_s} << u"eventmoney"_s << u"￥100.00"_s;
    }

    void reports()
    {
        QFETCH(std::function<ReportDescription()>, describe);
        QFETCH(QString, field);
        QFETCH(QStringList, values);
        QFETCH(QString, footerField);
        QFETCH(QString, footer);

        Shop shop;
        const ReportDescription report = describe();
        DescribedReportWindow window(report);
        QCOMPARE(window.objectName(), report.objectName);
        QCOMPARE(window.windowTitle(), report.caption);
        // Reports that run at opening may already show rows; the others must be empty until
        // BitBtn1 runs them.
        if (!report.runsAtOpening)
            QCOMPARE(window.grid()->rowCount(), 0);
        click(&window, u"BitBtn1"_s);
        QCOMPARE(column(window.grid(), field), values);
        QCOMPARE(window.grid()->footerText(window.grid()->columnOf(footerField)), footer);
        // No prompt, so the run raised no message.
        QVERIFY(shop.prompt.shown.isEmpty());

        const auto printout = window.printout();
        // With no template or no rows, the print button ToolButton6 must neither act nor show a
        // prompt.
        if (report.templateName.isEmpty() || values.isEmpty()) {
            // Nothing to print: the button does nothing and says nothing.
            QVERIFY(!printout || report.templateName.isEmpty());
            click(&window, u"ToolButton6"_s);
            QVERIFY(shop.prompt.shown.isEmpty());
        } else {
            QVERIFY(printout);
            QCOMPARE(printout->data().alias(), report.alias);
            // The printout carries exactly the rows the grid shows.
            QCOMPARE(printout->data().rowCount(), values.size());
            QVERIFY(printout->layout().pageCount() >= 1);
        }
        // The file name joins the object name and the data tag with blanks turned into
        // underscores, e.g. "goods sales" gives goods_sales.
        picture(window, report.objectName + u'-' +
                            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    void rightsDisableExportAndPrint()
    {
        // No rights at all, so the rights-bound export (ToolButton5) and print (ToolButton6)
        // buttons are disabled.
        Shop shop{QStringList()};
        DescribedReportWindow sales(GoodsSalesReport::describe(Trade::Sales));
        QVERIFY(!control<QToolButton>(sales, u"ToolButton5"_s)->isEnabled());
        QVERIFY(!control<QToolButton>(sales, u"ToolButton6"_s)->isEnabled());
        // The warning list does not apply rights.
        DescribedReportWindow warning(StockReports::warning());
        QVERIFY(control<QToolButton>(warning, u"ToolButton5"_s)->isEnabled());
        QVERIFY(control<QToolButton>(warning, u"ToolButton6"_s)->isEnabled());
    }

    void partyBox()
    {
        Shop shop;
        DescribedReportWindow window(GoodsSalesReport::describe(Trade::Sales));
        QLineEdit *party = window.partyBox();
        QCOMPARE(party->objectName(), u"ButtonEdit2"_s);

        // Two clients match: the selection dialog opens with the text.
        party->setText(u"张三"_s);
        QString searched;
        // The scripted dialog records the search text it was opened with and cancels, leaving no
        // party chosen.
        shop.prompt.dialogs.enqueue([&searched](QDialog &dialog) {
            searched = static_cast<SelectionDialog &>(dialog).searchBox()->text();
            return int(QDialog::Rejected);
        });
        QTest::keyClick(party, Qt::Key_Return);
        QCOMPARE(shop.prompt.shown.size(), 1);
        QCOMPARE(shop.prompt.shown.first().kind, u"dialog"_s);
        QCOMPARE(searched, u"张三"_s);
        QVERIFY(window.filter().partyId.isEmpty());

        // One matches: the box takes its name and the run its id.
        party->setText(u"张三丰"_s);
        QTest::keyClick(party, Qt::Key_Return);
        QCOMPARE(party->text(), u"张三丰"_s);
        QCOMPARE(window.filter().partyId, u"C002"_s);
        click(&window, u"BitBtn1"_s);
        // C002's only document is PF01, which sold G002 alone.
        QCOMPARE(column(window.grid(), u"goodsid"_s), QStringList{u"G002"_s});
        QCOMPARE(window.printout()->layout().pageCount(), 1);

        // Erasing the text lifts the filter.
        party->clear();
        QVERIFY(window.filter().partyId.isEmpty());
        click(&window, u"BitBtn1"_s);
        QCOMPARE(window.grid()->rowCount(), 3);
    }

    void partyBoxClick_data()
    {
        QTest::addColumn<std::function<ReportDescription()>>("describe");
        QTest::addColumn<bool>("opens");
        using D = std::function<ReportDescription()>;
        // Only the margin window opens the dialog on a click; the goods-sales window does not.
        QTest::newRow("margin") << D(SalesAnalysis::margin) << true;
        QTest::newRow("goods sales")
            << D([] { return GoodsSalesReport::describe(Trade::Sales); }) << false;
    }

    // The margin window's client box opens the selection dialog on a click
    // into its text, with the text in the dialog's search box.
    void partyBoxClick()
    {
        QFETCH(std::function<ReportDescription()>, describe);
        QFETCH(bool, opens);
        Shop shop;
        DescribedReportWindow window(describe());
        QLineEdit *party = window.partyBox();
        party->setText(u" 张三 "_s);
        QString searched;
        shop.prompt.dialogs.enqueue([&searched](QDialog &dialog) {
            searched = static_cast<SelectionDialog &>(dialog).searchBox()->text();
            return int(QDialog::Rejected);
        });
        // The click point is inside the box, 10 pixels from its left edge at mid-height.
        QTest::mouseClick(party, Qt::LeftButton, {}, QPoint(10, party->height() / 2));
        QCOMPARE(shop.prompt.shown.size(), opens ? 1 : 0);
        // The search text arrives trimmed: " 张三 " becomes 张三.
        QCOMPARE(searched, opens ? u"张三"_s : QString());
        QCOMPARE(party->text(), u" 张三 "_s); // a cancelled dialog leaves the box
        QVERIFY(window.filter().partyId.isEmpty());
    }

    void treeAndSearch()
    {
        Shop shop;
        DescribedReportWindow window(StockReports::currentStock());
        CategoryTree *tree = window.categoryTree();
        // Two categories, 01 and 02.
        QCOMPARE(tree->categoryCount(), 2);
        QCOMPARE(window.grid()->rowCount(), 3); // ran while opening

        tree->choose(u"02"_s);
        QCOMPARE(column(window.grid(), u"goodsid"_s), QStringList{u"G003"_s});
        // Typing searches every category again.
        window.searchBox()->setText(u"G00"_s);
        QCOMPARE(window.grid()->rowCount(), 3);
        window.searchBox()->setText(u"雪"_s);
        QCOMPARE(column(window.grid(), u"goodsid"_s), QStringList{u"G002"_s});
        window.searchBox()->clear();
        // The empty id is the root, which covers every category.
        tree->choose(QString()); // the root: every category
        QCOMPARE(window.grid()->rowCount(), 3);
    }

    void warningKindRetitlesOnly()
    {
        Shop shop;
        DescribedReportWindow window(StockReports::warning());
        QCOMPARE(column(window.grid(), u"goodsid"_s), QStringList{u"G003"_s});
        const int bound = window.grid()->columnOf(u"yjsl"_s);
        // Option 1 switches the kind to the upper bound. The title changes at once, but the rows
        // stay until the report is run again.
        window.optionBox()->setCurrentIndex(1);
        QCOMPARE(window.grid()->columns().at(bound).title, u"库存信息|库存上限"_s);
        QCOMPARE(column(window.grid(), u"goodsid"_s), QStringList{u"G003"_s});
        click(&window, u"BitBtn1"_s);
        // Rerun against the upper bound of 100, no stock of 8, 6 or 8 exceeds it, so the list is
        // empty.
        QCOMPARE(window.grid()->rowCount(), 0);
    }

    void flowDeletesWholeDocument_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void flowDeletesWholeDocument()
    {
        QFETCH(bool, yes);
        Shop shop;
        DescribedReportWindow window(SalesAnalysis::documentFlow(Trade::Sales));
        click(&window, u"BitBtn1"_s);
        // Rows follow the flow order, so row 0 is one of XS01's two lines.
        window.grid()->setCurrentRow(0); // a line of XS01
        // The queued answer replies to the confirmation that ToolButton2 asks.
        shop.prompt.answers.enqueue(yes);
        click(&window, u"ToolButton2"_s);
        QCOMPARE(shop.prompt.lastText(), SalesAnalysis::removeQuestion());
        const QStringList left = column(window.grid(), u"transcode"_s);
        QCOMPARE(left.contains(u"XS01"_s), !yes);
        // Answering yes removes both XS01 lines from the database, not just the current one; no
        // leaves both.
        QCOMPARE(shop.shop.db()
                     .query(u"select count(*) as n from transdetail where transcode='XS01'"_s)
                     .integer(u"n"_s),
                 yes ? 0 : 2);
    }

    // "修改单据" (right 221) of the sales ledger hands the document under the
    // cursor to the program's document editor and reads the rows again after
    // it; the purchase ledger has no such button.
    void salesFlowEditsTheDocumentUnderTheCursor_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("with 221") << QStringList{u"221"_s} << true;
        QTest::newRow("without") << QStringList{u"222"_s} << false;
    }

    void salesFlowEditsTheDocumentUnderTheCursor()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, enabled);
        Shop shop(rights);
        QStringList edited;
        // The editor stub records the number and deletes XT01's lines. A grid reread after editing
        // therefore no longer lists XT01, which the final check relies on.
        CommandRegistry::setDocumentEditor([&](QWidget *, const QString &number) {
            edited << number;
            shop.shop.db().execute(u"delete from transdetail where transcode='XT01'"_s);
        });
        DescribedReportWindow purchases(SalesAnalysis::documentFlow(Trade::Purchases));
        QVERIFY(!purchases.findChild<QToolButton *>(u"ToolButton1"_s));

        DescribedReportWindow window(SalesAnalysis::documentFlow(Trade::Sales));
        auto *edit = control<QToolButton>(window, u"ToolButton1"_s);
        QCOMPARE(edit->text(), u"修改单据"_s);
        QCOMPARE(edit->isEnabled(), enabled);
        click(&window, u"BitBtn1"_s);
        window.grid()->setCurrentRow(0); // a line of XS01
        click(&window, u"ToolButton1"_s);
        // Cleared right after use, because the stub captures this test's locals by reference.
        CommandRegistry::clear();
        QCOMPARE(edited, enabled ? QStringList{u"XS01"_s} : QStringList{});
        // XT01 disappears only when the button was enabled, the editor ran and the window read its
        // rows again.
        QCOMPARE(column(window.grid(), u"transcode"_s).contains(u"XT01"_s), !enabled);
    }

    void operatorDetail()
    {
        Shop shop;
        OperatorSalesWindow window;
        QCOMPARE(window.objectName(), u"TOperSaleRptFrm"_s);
        QCOMPARE(column(window.grid(), u"workerid"_s), QStringList{u"000"_s});
        QCOMPARE(window.grid()->footerText(window.grid()->columnOf(u"totalmoney"_s)),
                 u"￥180.00"_s);
        QCOMPARE(window.detailBox()->title(), u"营业员【系统管理员】销售明细"_s);
        // Cash 30+40=70, the 20 owed on XS01 and the 100 top-up: the detail footer sums them to
        // 190.
        QCOMPARE(column(window.detailGrid(), u"paymode"_s),
                 (QStringList{u"现金"_s, u"客户欠款"_s, u"会员充值"_s}));
        QCOMPARE(window.detailGrid()->footerText(2), u"￥190.00"_s);
        QCOMPARE(window.detailPrintout().layout().pageCount(), 1);
        picture(window, u"TOperSaleRptFrm"_s);
    }

    void monthPage()
    {
        Shop shop;
        BusinessSummaryWindow window;
        // A fixed today makes the presets predictable: March 2024 runs from the 1st to the 31st.
        window.setToday(QDate(2024, 3, 31));
        QCOMPARE(window.monthStartEdit()->date(), QDate(2024, 3, 1));
        QCOMPARE(window.monthEndEdit()->date(), QDate(2024, 3, 31));
        window.monthPresetBox()->setCurrentIndex(1); // "上月"
        QCOMPARE(window.monthStartEdit()->date(), QDate(2024, 2, 1));
        // The previous month is February 2024, a leap year, so it ends on the 29th.
        QCOMPARE(window.monthEndEdit()->date(), QDate(2024, 2, 29));
        window.monthPresetBox()->setCurrentIndex(4); // "所有"
        // The all-time preset disables the start date.
        QVERIFY(!window.monthStartEdit()->isEnabled());
        window.monthRunButton()->click();
        // One row, as every document falls in the current month; its sales total is 50+40=90.
        QCOMPARE(window.monthGrid()->rowCount(), 1);
        QCOMPARE(window.monthGrid()->footerText(window.monthGrid()->columnOf(u"xs"_s)),
                 u"￥90.00"_s);
        window.pages()->setCurrentIndex(1);
        const auto printout = window.printout();
        QVERIFY(printout);
        // Page 1 is the month page, and its printout uses the frxDBD_yingye data alias.
        QCOMPARE(printout->data().alias(), u"frxDBD_yingye"_s);
        picture(window, u"TDayReportFrm-month"_s);

        // The day page has run nothing yet: nothing to print.
        window.pages()->setCurrentIndex(0);
        // Nothing has been run on the day page, so it has nothing to print.
        QVERIFY(!window.printout());
        window.setToday(QDate::currentDate());
        click(&window, u"BitBtn1"_s);
        QCOMPARE(window.grid()->rowCount(), 1);
        // The cz footer shows the 100 top-up.
        QCOMPARE(window.grid()->footerText(window.grid()->columnOf(u"cz"_s)), u"100"_s);
        picture(window, u"TDayReportFrm-day"_s);
    }

    void summaryChart_data()
    {
        QTest::addColumn<bool>("months");
        QTest::newRow("days") << false;
        QTest::newRow("months") << true;
    }

    // The chart draws the figures of the rows its grid shows, a point per
    // row at the row's day or month.
    void summaryChart()
    {
        QFETCH(bool, months);
        Shop shop;
        // A purchase two months back gives the chart a second period.
        const QDate earlier = QDate::currentDate().addMonths(-2);
        shop.shop.db().execute(
            u"insert into transinfo(transcode,transtype,transdate,csid,operid,transmoney,"
            "factmoney,yhmoney,remark,inoutflag) values('CG02','采购入库',:d,'S001','000',-60,"
            "-60,0,'',0)"_s,
            {Formats::date(earlier) + u" 08:00:00"_s});
        BusinessSummaryWindow window;
        window.setToday(QDate::currentDate());
        DataGrid *grid = months ? window.monthGrid() : window.grid();
        BusinessChart *chart = months ? window.monthChart() : window.dayChart();
        // Before any run the chart has no points.
        QCOMPARE(chart->series(u"ly"_s)->count(), 0);
        if (months) {
            window.monthStartEdit()->setDate(earlier);
            window.monthRunButton()->click();
        } else {
            // Preset 5 on the day bar covers all dates, taking in CG02.
            window.dateBar()->presetBox()->setCurrentIndex(5); // "所有"
            click(&window, u"BitBtn1"_s);
        }
        // Two rows: the earlier period first, then today's.
        QCOMPARE(grid->rowCount(), 2);
        const QString format = months ? u"yyyy-MM"_s : u"yyyy-MM-dd"_s;
        for (const auto &[field, title] :
             {std::pair{u"ly"_s, u"实际销售"_s}, std::pair{u"ml"_s, u"销售毛利"_s},
              std::pair{u"cg"_s, u"采购金额"_s}}) {
            const QLineSeries *line = chart->series(field);
            QVERIFY(line);
            QCOMPARE(line->name(), title);
            QCOMPARE(line->count(), grid->rowCount());
            for (int row = 0; row < grid->rowCount(); ++row) {
                QCOMPARE(line->at(row).y(), grid->value(row, field).toDouble());
                // Each point's x is the period's start as milliseconds since the epoch. It is
                // turned back into a date and formatted to match the grid's transdate text.
                const QDate date = QDateTime::fromMSecsSinceEpoch(qint64(line->at(row).x())).date();
                QCOMPARE(date.toString(format), grid->value(row, u"transdate"_s).toString());
            }
        }
        // The figures the example shop gives: sales 90 less the return 10,
        // margin after the goods' cost, and the two purchases.
        QCOMPARE(chart->series(u"ly"_s)->at(1).y(), 80.0);
        QCOMPARE(chart->series(u"ml"_s)->at(1).y(), 32.0);
        // Purchases plot positive: CG02's -60 shows as 60, and CG01's -180 as 180.
        QCOMPARE(chart->series(u"cg"_s)->at(0).y(), 60.0);
        QCOMPARE(chart->series(u"cg"_s)->at(1).y(), 180.0);
        if (!months) {
            window.pages()->setCurrentIndex(0);
            picture(window, u"TDayReportFrm-chart"_s);
        }
    }

    // With no figures, or figures all alike, the money axis still counts in
    // whole yuan that differ from tick to tick ("0 2 4 6 8 10", never
    // "1 1 1 0 0 0").
    void emptyChartHasAReadableScale()
    {
        Shop shop;
        // Built with no data and never run, so the axis has only its empty-range defaults.
        BusinessChart chart(BusinessSummary::Period::Day);
        const auto axes = chart.chart()->axes(Qt::Vertical);
        auto *money = qobject_cast<QValueAxis *>(axes.value(0));
        QVERIFY(money);
        QStringList labels;
        // Rebuilds each tick's label with the axis's own label format, the ticks spaced evenly
        // from min to max.
        const double step = (money->max() - money->min()) / (money->tickCount() - 1);
        for (int tick = 0; tick < money->tickCount(); ++tick)
            labels << QString::asprintf(qPrintable(money->labelFormat()),
                                        money->min() + tick * step);
        QStringList distinct = labels;
        distinct.removeDuplicates();
        // Any repeated label would be dropped from distinct, making the two lists differ.
        QCOMPARE(distinct, labels);
    }
};

QTEST_MAIN(TestReportWindows)
#include "tst_reportwindows.moc"

/*
 * Drives SalesLookupWindow as a user would, in its Sales and Purchases kinds: query criteria and
 * footers, the lines grid following the document cursor, the colour of returns, deleting with a
 * confirmation, a reason and the needed rights, the list, document and receipt prints, and the
 * name dialogs. Each test builds a Shop, which fills a test database with known documents, points
 * the shared database and current settings at it, logs in with given rights and copies the shipped
 * report templates into a temporary program folder. Controls are found by object name through
 * control<>, and ScriptedPrompt records every message, input and dialog and supplies queued
 * answers.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/text/Formats.h"
#include "gui/frontdesk/SalesLookupWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/records/SelectionDialog.h"
#include "gui/templates/ReportTemplate.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Lets Kind be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(smpos::SalesLookup::Kind)

namespace {

using Kind = SalesLookup::Kind;

// Taken once when the program starts; the fixture dates today's documents with TodayText so they
// fall in the window's default range of today.
const QDate Today = QDate::currentDate();
const QString TodayText = Formats::date(Today);

} // namespace

// The lookup of saved sale and purchase documents as a user works it:
// criteria, the lines under the cursor, the colour of returns, delete with a
// reason and by rights, the three prints and the name dialogs.
class TestSalesLookupWindow : public QObject
{
    Q_OBJECT

    // A shop with two sales and a sale return today, an older sale, and a
    // purchase and a purchase return today; a program folder holding the
    // shipped templates.
    struct Shop
    {
        // Members are built in declaration order: folder before settings, which uses its path;
        // prompt is built last and lives as long as the Shop.
        TestShop shop;
        QTemporaryDir folder;
        StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
        ScriptedPrompt prompt;

        // Right 222 enables the toolbar delete and 118 the popup delete, as deleteNeedsItsRights
        // checks; the default grants both.
        explicit Shop(const QStringList &rights = {u"222"_s, u"118"_s})
        {
            // The shared database, current settings and session are process-wide; the destructor
            // clears all three, so one Shop should live at a time.
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            settings.shopName = u"幸福超市"_s;
            settings.address = u"人民路1号"_s;
            settings.phone = u"12345678"_s;
            Session::login(u"000"_s, u"系统管理员"_s, rights);
            // Creates the report folder and copies the two shipped templates to where
            // ReportTemplate::fileOf places them for this folder; listReportWithoutItsTemplate
            // removes one of them again.
            QDir(folder.path()).mkdir(u"report"_s);
            for (const QString &name : {u"salestockrpt"_s, u"salestockoutrpt"_s}) {
                QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + name + u'.' +
                                ReportTemplate::extension(),
                            ReportTemplate::fileOf(folder.path(), name));
            }

            Database &db = shop.db();
            // Client C001 with short code ZSCS, which both the name criterion and the client
            // dialog find.
            db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,"
                       "levelid,integral,buyprice,memmode) values('C001','1','张三超市','ZSCS',1,"
                       "'MV01',0,0,'折扣模式')"_s);
            db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                       "values('S001','城东批发部','CDPFB')"_s);
            // Both goods sell for 3 at each of the four price levels and cost 1.
            for (const auto &[id, name] :
                 {std::pair{u"G001"_s, u"可乐"_s}, std::pair{u"G002"_s, u"雪碧"_s}}) {
                db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,spec,"
                           "costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,"
                           "NoIntegral) values(:id,'1',:n,'','瓶','500ml',1,3,3,3,3,false,false,"
                           "false)"_s,
                           {id, name});
            }
            // Sales: XS01 30 with 25 paid, XT01 -6, XS02 50, all today, and XS00 9 on an older
            // date. Purchases are stored with the opposite sign: CG01 -100 with -80 paid, CT01 4.
            // The criteria, footers and report totals below are all sums of these figures.
            document(u"XS01"_s, u"销售出库"_s, TodayText + u" 09:00:00"_s, u"C001"_s, 30, 25);
            // Sale lines carry negative quantities and return lines positive ones; XS01's lines, 6
            // × 3 = 18 and 4 × 3 = 12, add up to its 30.
            line(u"XS01"_s, u"G001"_s, -6, 3, 18);
            line(u"XS01"_s, u"G002"_s, -4, 3, 12);
            document(u"XT01"_s, u"销售退货"_s, TodayText + u" 10:00:00"_s, u"C001"_s, -6, -6);
            line(u"XT01"_s, u"G001"_s, 2, 3, -6);
            document(u"XS02"_s, u"销售出库"_s, TodayText + u" 11:00:00"_s, u"000"_s, 50, 50);
            line(u"XS02"_s, u"G002"_s, -10, 5, 50);
            document(u"XS00"_s, u"销售出库"_s, u"2020-05-01 12:00:00"_s, u"000"_s, 9, 9);
            line(u"XS00"_s, u"G001"_s, -3, 3, 9);
            document(u"CG01"_s, u"采购入库"_s, TodayText + u" 08:00:00"_s, u"S001"_s, -100, -80);
            line(u"CG01"_s, u"G001"_s, 50, 2, -100);
            document(u"CT01"_s, u"采购退货"_s, TodayText + u" 08:30:00"_s, u"S001"_s, 4, 4);
            line(u"CT01"_s, u"G001"_s, -2, 2, 4);
        }
        ~Shop()
        {
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        // The remark is 备注 followed by the code, which the document report prints; every document
        // gets operator 000 and a zero discount.
        void document(const QString &code, const QString &type, const QString &date,
                      const QString &party, double money, double paid)
        {
            shop.db().execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                              "transmoney,factmoney,yhmoney,remark,inoutflag) "
                              "values(:tc,:tt,:td,:cs,'000',:tm,:fm,0,:rm,0)"_s,
                              {code, type, date, party, money, paid, u"备注"_s + code});
        }
        // goodsprice and reprice both take price, with a rebate of 1 and a cost of 1.
        void line(const QString &code, const QString &goods, double num, double price, double money)
        {
            shop.db().execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,"
                              "rebate,reprice,num,nmoney) values(:tc,:g,1,:gp,1,:rp,:n,:m)"_s,
                              {code, goods, price, price, num, money});
        }
        // Counts the rows of a table that belong to one document code.
        int rows(const QString &table, const QString &code)
        {
            return shop.db()
                .query(u"select count(*) as n from "_s + table + u" where transcode=:tc"_s, {code})
                .integer(u"n"_s);
        }
    };

    // Sorted, so the checks do not depend on the grid's row order.
    static QStringList listed(const DataGrid *grid)
    {
        QStringList codes;
        for (const int row : grid->shownRows())
            codes << grid->value(row, u"transcode"_s).toString();
        codes.sort();
        return codes;
    }

    // Moves the cursor to the shown row with that code, then checks it got there; a code that is
    // not shown fails the comparison.
    static void select(DataGrid *grid, const QString &code)
    {
        for (const int row : grid->shownRows()) {
            if (grid->value(row, u"transcode"_s).toString() == code)
                grid->setCurrentRow(row);
        }
        QCOMPARE(grid->currentValue(u"transcode"_s).toString(), code);
    }

    // Kept in shown order, unlike listed.
    static QStringList lineGoods(const DataGrid *grid)
    {
        QStringList goods;
        for (const int row : grid->shownRows())
            goods << grid->value(row, u"goodsid"_s).toString();
        return goods;
    }

    // Joins the texts of every page, so a check finds a part on whatever page it lands.
    static QString joined(const PrintTemplate &report)
    {
        const TemplateLayout layout = report.layout();
        QStringList texts;
        for (int page = 0; page < layout.pageCount(); ++page)
            texts << layout.pageTexts(page);
        return texts.join(u'\n');
    }

private slots:
    void modes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("captions"); // window, name label, second type, groups
        QTest::addColumn<QString>("partyTitle");
        QTest::addColumn<bool>("pricesShown");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("sales") << Kind::Sales
                               << QStringList{u"销售单查询"_s, u"客户名称："_s, u"销售"_s,
                                              u"销售单列表"_s, u"销售单据明细"_s}
                               << u"客户"_s << true << QStringList{u"XS01"_s, u"XS02"_s, u"XT01"_s};
        // Purchases hide the list price and rebate columns; reprice stays shown in both kinds.
        QTest::newRow("purchases") << Kind::Purchases
                                   << QStringList{u"采购单查询"_s, u"供 应 商："_s, u"采购"_s,
                                                  u"采购单列表"_s, u"采购单明细"_s}
                                   << u"供应商"_s << false << QStringList{u"CG01"_s, u"CT01"_s};
    }

    // The window opens on today's documents of its kind, in its own words.
    void modes()
    {
        // The test runs no query: the grid must already hold today's documents of the kind, so
        // XS00 and the other kind's documents are left out, and nothing is prompted.
        QFETCH(Kind, kind);
        QFETCH(QStringList, captions);
        QFETCH(QString, partyTitle);
        QFETCH(bool, pricesShown);
        QFETCH(QStringList, expected);
        Shop s;
        SalesLookupWindow window(kind);
        QCOMPARE(window.objectName(), u"TLookSaleFrm"_s);
        QCOMPARE(window.windowTitle(), captions.at(0));
        QCOMPARE(control<QLabel>(window, u"NameLabel"_s)->text(), captions.at(1));
        const auto radios =
            control<QGroupBox>(window, u"RadioGroup1"_s)->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 3);
        QCOMPARE(radios.at(0)->text(), u"所有"_s);
        QVERIFY(radios.at(0)->isChecked());
        QCOMPARE(radios.at(1)->text(), captions.at(2));
        QCOMPARE(radios.at(2)->text(), u"退货"_s);
        QCOMPARE(control<QGroupBox>(window, u"GroupBox2"_s)->title(), captions.at(3));
        QCOMPARE(control<QGroupBox>(window, u"GroupBox3"_s)->title(), captions.at(4));

        DataGrid *documents = control<DataGrid>(window, u"DBGridEh2"_s);
        // Column 3 of the document grid names the other party: client for sales, supplier for
        // purchases.
        QCOMPARE(documents->columns().at(3).title, partyTitle);
        DataGrid *lines = control<DataGrid>(window, u"DBGridEh1"_s);
        QCOMPARE(lines->isColumnVisible(lines->columnOf(u"goodsprice"_s)), pricesShown);
        QCOMPARE(lines->isColumnVisible(lines->columnOf(u"rebate"_s)), pricesShown);
        QVERIFY(lines->isColumnVisible(lines->columnOf(u"reprice"_s)));

        QCOMPARE(window.dateBar()->startDate(), Today);
        QCOMPARE(window.dateBar()->endDate(), Today);
        QCOMPARE(listed(documents), expected);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void criteria_data()
    {
        QTest::addColumn<Kind>("kind");
        // preset indexes the date preset box; type indexes the three radios: 0 all, 1 sale or
        // purchase, 2 returns.
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("footer"); // count, amount, paid

        // Preset 5 is every date: 30 - 6 + 50 + 9 = 83 billed, 25 - 6 + 50 + 9 = 78 paid.
        QTest::newRow("every date") << Kind::Sales << 5 << 0 << QString() << QString()
                                    << QStringList{u"XS00"_s, u"XS01"_s, u"XS02"_s, u"XT01"_s}
                                    << QStringList{u"合计：4条记录"_s, u"￥83.00"_s, u"￥78.00"_s};
        // Returns keep their sign in the footer, -￥6.00.
        QTest::newRow("returns") << Kind::Sales << 5 << 2 << QString() << QString()
                                 << QStringList{u"XT01"_s}
                                 << QStringList{u"合计：1条记录"_s, u"-￥6.00"_s, u"-￥6.00"_s};
        // The short code matches whatever its case: zscs finds ZSCS, and the sale type leaves out
        // XT01, the same client's return.
        QTest::newRow("sales of a client by short code")
            << Kind::Sales << 0 << 1 << u"zscs"_s << QString() << QStringList{u"XS01"_s}
            << QStringList{u"合计：1条记录"_s, u"￥30.00"_s, u"￥25.00"_s};
        // The number matches inside the code: S0 finds XS00, XS01 and XS02 but not XT01; 9 + 30 +
        // 50 = 89 and 9 + 25 + 50 = 84.
        QTest::newRow("number") << Kind::Sales << 5 << 0 << QString() << u"S0"_s
                                << QStringList{u"XS00"_s, u"XS01"_s, u"XS02"_s}
                                << QStringList{u"合计：3条记录"_s, u"￥89.00"_s, u"￥84.00"_s};
        // An empty result still gives a count of 0 and zero amounts in the footer.
        QTest::newRow("nothing found")
            << Kind::Sales << 0 << 0 << u"无此客户"_s << QString() << QStringList()
            << QStringList{u"合计：0条记录"_s, u"￥0.00"_s, u"￥0.00"_s};
        // Purchase amounts are shown negated: CG01, stored as -100 and -80, reads 100.00 and
        // 80.00.
        QTest::newRow("purchases read positive")
            << Kind::Purchases << 0 << 1 << u"城东"_s << QString() << QStringList{u"CG01"_s}
            << QStringList{u"合计：1条记录"_s, u"￥100.00"_s, u"￥80.00"_s};
    }

    void criteria()
    {
        QFETCH(Kind, kind);
        QFETCH(int, preset);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, footer);
        Shop s;
        SalesLookupWindow window(kind);
        window.dateBar()->presetBox()->setCurrentIndex(preset);
        // The start date editor is disabled with preset 5 and enabled with preset 0.
        QCOMPARE(window.dateBar()->startEdit()->isEnabled(), preset != 5);
        control<QGroupBox>(window, u"RadioGroup1"_s)
            ->findChildren<QRadioButton *>()
            .at(type)
            ->setChecked(true);
        control<QLineEdit>(window, u"ButtonEdit1"_s)->setText(name);
        control<QLineEdit>(window, u"Edit1"_s)->setText(number);
        // BitBtn1 runs the query with the criteria just set.
        QTest::mouseClick(control<QPushButton>(window, u"BitBtn1"_s), Qt::LeftButton);

        DataGrid *documents = window.documentGrid();
        QCOMPARE(listed(documents), expected);
        QCOMPARE(documents->footerText(documents->columnOf(u"transdate"_s)), footer.at(0));
        QCOMPARE(documents->footerText(documents->columnOf(u"transmoney"_s)), footer.at(1));
        QCOMPARE(documents->footerText(documents->columnOf(u"factmoney"_s)), footer.at(2));
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // The lower grid shows the lines of the document under the cursor,
    // whether it got there by a query, a click or the keys.
    void linesFollowTheCursor()
    {
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataGrid *documents = window.documentGrid();
        DataGrid *lines = window.lineGrid();
        const QString first = documents->currentValue(u"transcode"_s).toString();
        // The first current row depends on the grid's order; XS01 has two lines, each other
        // document shown one.
        QCOMPARE(lines->rowCount(), first == u"XS01"_s ? 2 : 1);

        select(documents, u"XS01"_s);
        QCOMPARE(lineGoods(lines), (QStringList{u"G001"_s, u"G002"_s}));
        const int num = lines->columnOf(u"num"_s);
        // The stored -6 is shown as 6.
        QCOMPARE(lines->text(0, num), u"6"_s);
        QCOMPARE(lines->text(0, lines->columnOf(u"goodsname"_s)), u"可乐"_s);
        // 18 + 12 = 30.
        QCOMPARE(lines->footerText(lines->columnOf(u"nmoney"_s)), u"30.00"_s);

        // Down in the grid moves to the next shown row and its lines.
        const QHash<QString, QString> amounts{
            {u"XS01"_s, u"30.00"_s}, {u"XT01"_s, u"-6.00"_s}, {u"XS02"_s, u"50.00"_s}};
        // Starts from the first shown row so Key_Down has a next row to move to.
        const QList<int> shown = documents->shownRows();
        documents->setCurrentRow(shown.at(0));
        QTest::keyClick(documents->view(), Qt::Key_Down);
        const QString second = documents->value(shown.at(1), u"transcode"_s).toString();
        QCOMPARE(documents->currentValue(u"transcode"_s).toString(), second);
        QCOMPARE(lines->footerText(lines->columnOf(u"nmoney"_s)), amounts.value(second));

        // A query that finds nothing leaves no lines behind.
        window.findChild<QLineEdit *>(u"Edit1"_s)->setText(u"无此单号"_s);
        // The lines grid must empty along with the documents.
        window.query();
        QCOMPARE(documents->rowCount(), 0);
        QCOMPARE(lines->rowCount(), 0);
    }

    // Returns are drawn on pink (FA, A2, ED), other documents on white.
    void returnsStandOut()
    {
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DataGrid *documents = window.documentGrid();
        // The cursor's row is drawn as selected; keep it off the two rows looked at.
        select(documents, u"XS02"_s);
        QTableView *view = documents->view();
        const QImage image = view->viewport()->grab().toImage();
        // Samples a pixel 2 px inside the top-left corner of the code's cell in the grabbed
        // viewport; a code not found gives an invalid QColor, which fails the comparison.
        const auto colourOf = [&](const QString &code) {
            for (int shown = 0; shown < view->model()->rowCount(); ++shown) {
                const QModelIndex index =
                    view->model()->index(shown, documents->columnOf(u"transcode"_s));
                if (index.data().toString() == code)
                    return image.pixelColor(view->visualRect(index).topLeft() + QPoint(2, 2));
            }
            return QColor();
        };
        QCOMPARE(colourOf(u"XT01"_s), QColor(0xFA, 0xA2, 0xED));
        QCOMPARE(colourOf(u"XS01"_s), QColor(Qt::white));
    }

    void remove_data()
    {
        // confirm answers the delete question; cancel makes the reason box return no value at all.
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("cancel"); // the reason's input box
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("removed");

        const QString question = u"确定要删除此单据吗？"_s;
        const QString input = u"请输入删除原因："_s;
        const QString refusal = u"没有填写删除原因，不能删除！"_s;
        QTest::newRow("answered No")
            << false << false << u"录错了"_s << QStringList{question} << false;
        // A cancelled reason and a blank one both end in the error refusal, and nothing is
        // deleted.
        QTest::newRow("reason cancelled")
            << true << true << QString() << QStringList{question, input, refusal} << false;
        // A reason of only spaces counts as none.
        QTest::newRow("blank reason")
            << true << false << u"  "_s << QStringList{question, input, refusal} << false;
        QTest::newRow("with a reason")
            << true << false << u"录错了"_s << QStringList{question, input} << true;
    }

    void remove()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, cancel);
        QFETCH(QString, reason);
        QFETCH(QStringList, shown);
        QFETCH(bool, removed);
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        select(window.documentGrid(), u"XS01"_s);
        // Answers are queued before the click; a prompt that never comes leaves its answer unused.
        s.prompt.answers.enqueue(confirm);
        s.prompt.inputs.enqueue(cancel ? std::nullopt : std::optional<QString>(reason));
        // BtnDelete starts the question, the reason and the delete for the document under the
        // cursor.
        QTest::mouseClick(control<QToolButton>(window, u"BtnDelete"_s), Qt::LeftButton);

        QCOMPARE(s.prompt.texts(), shown);
        if (shown.size() > 1) {
            QCOMPARE(s.prompt.shown.at(1).kind, u"input"_s);
            QCOMPARE(s.prompt.shown.at(1).title, u"删除单据"_s);
        }
        if (shown.size() > 2)
            QCOMPARE(s.prompt.shown.at(2).icon, Prompt::Icon::Error);
        QCOMPARE(s.rows(u"transinfo"_s, u"XS01"_s), removed ? 0 : 1);
        // XS01 has two lines; they go with the document or stay with it.
        QCOMPARE(s.rows(u"transdetail"_s, u"XS01"_s), removed ? 0 : 2);
        QCOMPARE(listed(window.documentGrid()).contains(u"XS01"_s), !removed);
        const auto log = s.shop.db().query(u"select eventtype,eventcontent,operid from syslog"_s);
        // A syslog row is written only when the delete happens, holding the code, the reason and
        // the operator.
        QCOMPARE(!log.isEmpty(), removed);
        if (removed) {
            QCOMPARE(log.text(u"eventtype"_s), u"删除单据"_s);
            QCOMPARE(log.text(u"eventcontent"_s), u"单据编号【XS01】,删除原因：录错了"_s);
            QCOMPARE(log.text(u"operid"_s), u"000"_s);
            // The lines shown are those of the document now under the cursor;
            // each of the two left has one.
            QCOMPARE(window.documentGrid()->rowCount(), 2);
            QCOMPARE(window.lineGrid()->rowCount(), 1);
        }
    }

    // A delete the database refuses is rolled back without a word.
    void failedRemoveSaysNothing()
    {
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        select(window.documentGrid(), u"XS01"_s);
        // Dropping trans_money_list makes the database refuse the delete; the rows checked below
        // show it was rolled back as a whole, and no third prompt appears.
        s.shop.db().execute(u"drop table trans_money_list"_s);
        s.prompt.answers.enqueue(true);
        s.prompt.inputs.enqueue(u"录错了"_s);
        // Called directly instead of through the toolbar button.
        window.removeDocument();
        QCOMPARE(s.prompt.texts(), (QStringList{u"确定要删除此单据吗？"_s, u"请输入删除原因："_s}));
        QCOMPARE(s.rows(u"transinfo"_s, u"XS01"_s), 1);
        QCOMPARE(s.rows(u"transdetail"_s, u"XS01"_s), 2);
        QVERIFY(listed(window.documentGrid()).contains(u"XS01"_s));
    }

    void deleteNeedsItsRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("toolbar");
        QTest::addColumn<bool>("popup");
        // 222 alone enables the toolbar button, 118 alone the popup action; 108 enables neither.
        QTest::newRow("both") << QStringList{u"222"_s, u"118"_s} << true << true;
        QTest::newRow("toolbar only") << QStringList{u"222"_s} << true << false;
        QTest::newRow("popup only") << QStringList{u"118"_s} << false << true;
        QTest::newRow("none") << QStringList{u"108"_s} << false << false;
    }

    void deleteNeedsItsRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(bool, toolbar);
        QFETCH(bool, popup);
        Shop s(rights);
        SalesLookupWindow window(Kind::Sales);
        QCOMPARE(control<QToolButton>(window, u"BtnDelete"_s)->isEnabled(), toolbar);
        auto *action = control<QAction>(window, u"N1"_s);
        QCOMPARE(action->text(), u"删除单据"_s);
        QCOMPARE(action->isEnabled(), popup);
        // The popup delete is the action attached to the grid's view.
        QVERIFY(window.documentGrid()->view()->actions().contains(action));
    }

    void listReport_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("expected");
        // Over every date the sales list has four documents, 83 billed and 78 received; the
        // purchases list has two, 100 - 4 = 96 and 80 - 4 = 76 after negation.
        QTest::newRow("sales") << Kind::Sales
                               << QStringList{
                                      u"销售单统计"_s, u"日期：2020-01-01 至 "_s + TodayText,
                                      u"已收金额"_s,   u"张三超市"_s,
                                      u"销售退货"_s,   u"合计：共4张单据"_s,
                                      u"83.00"_s,      u"78.00"_s};
        QTest::newRow("purchases")
            << Kind::Purchases << QStringList{u"采购单统计"_s,      u"已付金额"_s, u"城东批发部"_s,
                                              u"合计：共2张单据"_s, u"96.00"_s,    u"76.00"_s};
    }

    // "打印单据列表": the list as it stands through salestockrpt.
    void listReport()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, expected);
        Shop s;
        SalesLookupWindow window(kind);
        // Moving the start date back brings XS00 into the list; the report prints what the grid
        // holds after the query.
        window.dateBar()->startEdit()->setDate(QDate(2020, 1, 1));
        window.query();
        const QString text = joined(window.listReport());
        for (const QString &part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));

        // The print action opens a PrintPreview dialog, answered Accepted by the queued handler;
        // it is the only prompt recorded.
        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Accepted); });
        window.findChild<QAction *>(u"ActPrintList"_s)->trigger();
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().kind, u"dialog"_s);
        QCOMPARE(s.prompt.shown.first().text, u"PrintPreview"_s);
    }

    void listReportWithoutItsTemplate()
    {
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        // With its template removed the list print ends in an error prompt instead of a preview.
        QVERIFY(QFile::remove(ReportTemplate::fileOf(s.folder.path(), u"salestockrpt"_s)));
        window.printList();
        QCOMPARE(s.prompt.texts(), QStringList{u"打印出错！"_s});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
    }

    // "打印单据": the document under the cursor with its lines.
    void documentReport()
    {
        Shop s;
        SalesLookupWindow window(Kind::Sales);
        select(window.documentGrid(), u"XS01"_s);
        // The report takes the shop's name, address and phone from the station settings, the party
        // from the client table and the remark from the document, and writes the 30 in words.
        const QString text = joined(window.documentReport());
        for (const QString &part :
             {u"幸福超市"_s, u"销售出库单"_s, u"往来单位：张三超市（C001）"_s,
              u"开单日期："_s + TodayText + u" 09:00:00"_s, u"单据编号：XS01"_s,
              u"操作员：系统管理员"_s, u"可乐"_s, u"雪碧"_s, u"大写合计：叁拾元整"_s,
              u"备注：备注XS01"_s, u"地址：人民路1号"_s, u"电话：12345678"_s}) {
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));
        }

        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Accepted); });
        window.findChild<QAction *>(u"ActPrintDocument"_s)->trigger();
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, u"PrintPreview"_s);

        // A document without lines prints nothing.
        s.prompt.shown.clear();
        // The deleted lines show only after a new query.
        s.shop.db().execute(u"delete from transdetail where transcode='XS01'"_s);
        window.query();
        select(window.documentGrid(), u"XS01"_s);
        QCOMPARE(window.lineGrid()->rowCount(), 0);
        // With no lines the document print shows no dialog at all.
        window.printDocument();
        QVERIFY(s.prompt.shown.isEmpty());
    }

    void receiptCopy_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("printed") << false << QStringList();
        QTest::newRow("printer fails") << true << QStringList{u"打印出错,小票打印机设备故障"_s};
    }

    // "打印小票": a copy of the document as a text receipt.
    void receiptCopy()
    {
        QFETCH(bool, fails);
        QFETCH(QStringList, shown);
        Shop s;
        // Forces the text receipt, so the copy goes through the sender set below.
        s.settings.receiptThroughTemplate = false;
        SalesLookupWindow window(Kind::Sales);
        select(window.documentGrid(), u"XS01"_s);
        QByteArray sent;
        // The sender keeps the bytes and answers success or a device error as the row asks.
        window.setReceiptSender([&](const QString &, const QString &, const QByteArray &data) {
            sent = data;
            RawPrintJob::Result result;
            result.printerOpened = true;
            result.ok = !fails;
            if (fails) {
                result.errorNumber = 0x0504; // server-error-device-error
                result.errorText = u"server-error-device-error"_s;
            }
            return result;
        });
        window.findChild<QAction *>(u"ActPrintReceipt"_s)->trigger();
        QCOMPARE(s.prompt.texts(), shown);
        // The receipt bytes are GB18030; decoded back they must hold the header, the amounts and
        // the lines.
        const QString text = QStringDecoder("GB18030").decode(sent);
        // Each line puts the name on its own line, then after CRLF the code, unit, price, quantity
        // and subtotal; the quantity is shown positive.
        for (const QString &part :
             {u"会员名称:张三超市"_s, u"消费单号:XS01"_s, u"收 银 员:000"_s, u"应收金额：30.00"_s,
              u"顾客付款：25.00"_s, u"商品名称  单位 单价  数量  小计"_s,
              u"可乐\r\nG001  瓶   3  6 18"_s}) {
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));
        }
    }

    void chooseName_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("chosen");
        // The client is found by its short code, the supplier by its id.
        QTest::newRow("client") << Kind::Sales << u"TSelClientFrm"_s << u"ZSCS"_s << u"张三超市"_s;
        QTest::newRow("supplier") << Kind::Purchases << u"TSelSupplierFrm"_s << u"S001"_s
                                  << u"城东批发部"_s;
    }

    // The name button opens the client (supplier) dialog; the chosen name
    // goes into the field.
    void chooseName()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, dialog);
        QFETCH(QString, search);
        QFETCH(QString, chosen);
        Shop s;
        SalesLookupWindow window(kind);
        // The handler fills the dialog's search box, runs the search and chooses the found row; it
        // assumes the dialog is a SelectionDialog.
        s.prompt.dialogs.enqueue([search](QDialog &d) {
            auto &pick = static_cast<SelectionDialog &>(d);
            pick.searchBox()->setText(search);
            pick.search();
            pick.choose();
            return pick.result();
        });
        // The name field's button action opens the dialog, whose object name is recorded as the
        // prompt text.
        control<QAction>(window, u"ButtonEdit1Button"_s)->trigger();
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, dialog);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), chosen);

        // Cancelled: the field keeps its text.
        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Rejected); });
        // Called directly, with a handler that rejects; the field keeps the earlier choice.
        window.chooseName();
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), chosen);
    }
};

QTEST_MAIN(TestSalesLookupWindow)
#include "tst_saleslookupwindow.moc"

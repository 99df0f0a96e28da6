/*
 * Works the other stock change, split and assembly, and stocktaking windows through their controls
 * against a fixture shop, then reads the saved transinfo headers and transdetail lines back from
 * the database. The Shop fixture copies three print templates into a temporary program folder,
 * installs its database, settings and an operator session, and seeds five goods and two stock
 * change types; addStock writes purchase documents whose lines stockOf sums as stock. Helpers
 * enter codes with Return, type figures key by key, click buttons by name and add panel lines. The
 * ScriptedPrompt records every message and dialog, answers questions from its queues and runs
 * queued handlers for modal dialogs.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/StocktakingLines.h"
#include "core/grid/LineTable.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/FullStocktakingWindow.h"
#include "gui/documents/OtherStockChangeWindow.h"
#include "gui/documents/SplitAssemblyWindow.h"
#include "gui/documents/StocktakingWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/SelectionDialog.h"
#include "gui/templates/PrintTemplate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// The operator the session logs in as; saved headers and printed bills must carry it.
const QString Operator = u"001"_s;

// A shop with its program folder (the shipped templates in report/), the
// station settings and the scripted prompt, installed as the program's.
struct Shop
{
    TestShop shop;
    QTemporaryDir folder;
    // folder is declared before settings so the temporary folder exists when its paths are handed
    // to the settings, members being built in declaration order.
    StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
    ScriptedPrompt prompt;

    Shop()
    {
        // The windows print from report/ under the program folder, so the three templates are
        // copied there from the source tree's report directory; a failed step throws, which fails
        // the test before any window opens.
        if (!QDir(folder.path()).mkpath(u"report"_s))
            throw std::runtime_error("no report folder");
        for (const QString &name : {u"otherchangerpt"_s, u"breakgroupgoods"_s, u"storagepdrpt"_s}) {
            const QString file = name + u".smrpt"_s;
            if (!QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + file,
                             folder.filePath(u"report/"_s + file)))
                throw std::runtime_error("template not copied");
        }
        Database::setShared(&shop.db());
        StationSettings::setCurrent(&settings);
        Session::login(Operator, u"库管"_s, {});
        Database &db = shop.db();
        // number, name, barcode, unit, inprice, costprice
        addGoods(u"G1"_s, u"可乐"_s, u"6901"_s, u"瓶"_s, 10, 2);
        addGoods(u"G2"_s, u"雪碧"_s, u"6902"_s, u"瓶"_s, 4, 3);
        addGoods(u"CARTON"_s, u"整箱"_s, u"6903"_s, u"箱"_s, 100, 100);
        addGoods(u"PIECE"_s, u"单瓶"_s, u"6904"_s, u"瓶"_s, 8, 8);
        addGoods(u"SET"_s, u"礼盒"_s, u"6905"_s, u"盒"_s, 45, 45);
        // Replaced by exactly two types, one incoming and one outgoing, so the type combo holds
        // two entries in a known order.
        db.execute(u"delete from storage_change_type"_s);
        db.execute(u"insert into storage_change_type(categoryid,category,inout) "
                   "values('qtct01','报溢入库','入库'),('qtct02','报损出库','出库')"_s);
    }
    ~Shop()
    {
        Session::reset();
        StationSettings::setCurrent(nullptr);
        Database::setShared(nullptr);
    }

    // jianma gets the goods number and priorprice gets the cost, so priorprice and costprice start
    // equal for each goods the fixture adds.
    void addGoods(const QString &id, const QString &name, const QString &barcode,
                  const QString &unit, double inPrice, double cost)
    {
        shop.db().execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,"
                          "inprice,costprice,priorprice,isspec,isstop,NoIntegral) "
                          "values(:id,'1',:n,:jm,:bc,:u,:ip,:c,:pp,false,false,false)"_s,
                          {id, name, id, barcode, unit, inPrice, cost, cost});
    }

    // Stock brought in by a purchase line.
    void addStock(const QString &goods, double num)
    {
        // Numbers run CG202401010001, CG202401010002 and on within one fixture; the first is the
        // number the "number taken" refusal types over the proposed one.
        const QString code = u"CG20240101%1"_s.arg(++m_purchases, 4, 10, QChar(u'0'));
        shop.db().execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                          "transmoney,factmoney,yhmoney,remark,inoutflag) values(:tc,'采购入库',"
                          "'2024-01-01 08:00:00','S1','000',0,0,0,'',1)"_s,
                          {code});
        // Only num matters to the tests; the money fields are fixed, since stock is read back as
        // the sum of num.
        shop.db().execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
                          "reprice,num,nmoney) values(:tc,:g,1,0,1,1,:n,0)"_s,
                          {code, goods, num});
    }

    // Stock is the sum of num over every line of the goods in any document, so saved windows'
    // lines count as well; coalesce gives 0 for goods that never moved.
    double stockOf(const QString &goods)
    {
        return shop.db()
            .query(u"select coalesce(sum(num),0) as n from transdetail where goodsid=:g"_s, {goods})
            .number(u"n"_s);
    }

    // The documents written by the window, not the fixture's purchases.
    int documents(const QString &prefix)
    {
        // Counts headers by number prefix: QT, CZ and PD for the windows' documents, CG for the
        // fixture's purchases.
        return shop.db()
            .query(u"select count(*) as n from transinfo where transcode like :p"_s,
                   {prefix + u'%'})
            .integer(u"n"_s);
    }

    RecordSet header(const QString &number)
    {
        return shop.db().query(u"select * from transinfo where transcode=:tc"_s, {number});
    }

    RecordSet rows(const QString &number)
    {
        // Ordered by id so the lines come back in the order they were written.
        return shop.db().query(u"select * from transdetail where transcode=:tc order by id"_s,
                               {number});
    }

    int m_purchases = 0;
};

QString today()
{
    // The date part of the proposed numbers, such as QT plus this plus 0001.
    return QDate::currentDate().toString(u"yyyyMMdd"_s);
}

// Sets the whole text at once and confirms with Return, which starts the window's lookup of a
// goods code.
void enter(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Typed into a figure of a panel as the user types it, so the others follow.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Unlike enter, no Return is pressed, so a code box filled this way is never looked up; the
    // old text is selected so the keys replace it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void click(const QWidget &window, const QString &button)
{
    // A tool button is tried first; any other name must be a push button.
    if (auto *tool = window.findChild<QToolButton *>(button))
        tool->click();
    else
        control<QPushButton>(window, button)->click();
}

// Enters a goods item and its quantity into a panel (the named controls of
// the other stock change panel or of the split window's lower panel) and adds
// it as a line.
void addLine(const QWidget &window, const QStringList &names, const QString &code,
             const QString &quantity, const QString &unitPrice = QString())
{
    // names holds the code box, quantity, unit price and add button in that order; the unit price
    // is typed only when given, otherwise the panel keeps the price the lookup filled in.
    enter(control<QLineEdit>(window, names[0]), code);
    typeInto(control<NumberEdit>(window, names[1]), quantity);
    if (!unitPrice.isEmpty())
        typeInto(control<MoneyEdit>(window, names[2]), unitPrice);
    click(window, names[3]);
}

const QStringList OtherChangePanel{u"Edit2"_s, u"VelNumEdit1"_s, u"ATCurrencyEdit2"_s,
                                   u"BitBtn1"_s};
const QStringList LowerPanel{u"Edit4"_s, u"VelNumEdit3"_s, u"ATCurrencyEdit5"_s, u"BitBtn3"_s};

// The texts of the bill's first page as it prints.
QStringList printed(const PrintTemplate &report)
{
    // Only the first page's texts; each bill in these tests fits on it.
    return report.layout().pageTexts(0);
}

// The text of a PDF as pdftotext reads it, runs of blanks made one.
QString pdfText(const QString &pdf)
{
    QProcess process;
    // -layout keeps a line's words together, UTF-8 keeps the Chinese readable and the trailing "-"
    // sends the text to standard output.
    process.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    // A missing program, a run over 60 seconds or a nonzero exit gives a marker text, which fails
    // the caller's contains check and shows up in its message.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"<pdftotext failed>"_s;
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

bool fitsATillScreen(QWidget &window)
{
    window.show();
    // A 1024×768 screen less the title bar of the window manager.
    const QSize screen(1024, 768 - 32);
    // least is the larger of the layout's minimum hint and any set minimum, so a window fits only
    // when both its shown size and the smallest size it could shrink to stay within the screen.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    return window.width() <= screen.width() && window.height() <= screen.height() &&
           least.width() <= screen.width() && least.height() <= screen.height();
}

} // namespace

// The stock windows over a real shop: other stock changes, split and
// assembly, and the two stocktaking windows, worked as the storekeeper works
// them.
class TestStockWindows : public QObject
{
    Q_OBJECT

private slots:
    // 5 at 10 with discount 0.8, one line; the type's direction signs it.
    void otherChangeSavedEndToEnd_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("num");
        QTest::addColumn<double>("nmoney");
        QTest::addColumn<double>("transmoney");
        QTest::addColumn<int>("inoutflag");
        QTest::addColumn<double>("stockAfter");
        // Incoming 5 at 8: num +5, line money -40, header +40, flag 1, stock 5 + 5 = 10; outgoing
        // mirrors every sign and takes the stock of 5 down to 0.
        QTest::newRow("incoming") << u"报溢入库"_s << 5.0 << -40.0 << 40.0 << 1 << 10.0;
        QTest::newRow("outgoing, exactly the stock")
            << u"报损出库"_s << -5.0 << 40.0 << -40.0 << -1 << 0.0;
    }

    void otherChangeSavedEndToEnd()
    {
        QFETCH(QString, type);
        QFETCH(double, num);
        QFETCH(double, nmoney);
        QFETCH(double, transmoney);
        QFETCH(int, inoutflag);
        QFETCH(double, stockAfter);
        Shop s;
        // 5 in stock so the outgoing row removes exactly all of it.
        s.addStock(u"G1"_s, 5);
        OtherStockChangeWindow window;
        QCOMPARE(window.objectName(), u"TQtStroageBDFrm"_s);
        window.show();
        QLineEdit *number = control<QLineEdit>(window, u"Edit1"_s);
        // QT, today's date and a four-digit sequence from 0001.
        const QString first = u"QT"_s + today() + u"0001"_s;
        QCOMPARE(number->text(), first);
        // The document is dated when it is saved: the picker only shows today.
        auto *date = control<QDateEdit>(window, u"DateTimePicker1"_s);
        QCOMPARE(date->date(), QDate::currentDate());
        QVERIFY(date->isReadOnly());
        auto *types = control<QComboBox>(window, u"ComboBox2"_s);
        QCOMPARE(types->currentText(), u"报溢入库"_s);
        // The window starts on the first type, and the row's type is chosen before any goods is
        // entered.
        types->setCurrentIndex(types->findText(type));

        // Found by its barcode, entered under its number.
        enter(control<QLineEdit>(window, u"Edit2"_s), u"6901"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), u"G1"_s);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit2"_s)->text(), u"可乐"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit3"_s)->text(), u"瓶"_s);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit1"_s)->value(), 10.0);
        // Quantity and discount are typed key by key so the unit price and amount follow each
        // keystroke.
        typeInto(control<NumberEdit>(window, u"VelNumEdit1"_s), u"5"_s);
        // Discount 0.8 of reference 10 gives unit price 8 and amount 8 × 5 = 40.
        typeInto(control<NumberEdit>(window, u"VelNumEdit2"_s), u"0.8"_s);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit2"_s)->value(), 8.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 40.0);
        click(window, u"BitBtn1"_s);
        QCOMPARE(window.lines().count(), 1);
        // After adding, the panel resets for the next goods: code empty, quantity and discount
        // back to 1.
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), QString());
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit1"_s)->value(), 1.0);
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit2"_s)->value(), 1.0);
        // Footer column 7 shows the lines' total amount.
        QCOMPARE(control<DataGrid>(window, u"DBGridEh1"_s)->footerText(7), u"40.00"_s);
        // The remark has blanks at both ends; it is saved trimmed but left as typed in the box.
        control<LabeledEdit>(window, u"LabeledEdit1"_s)->setText(u" 月末盘查 "_s);

        click(window, u"ToolButton1"_s);
        // No answer is queued for the print question, and no preview follows it.
        QCOMPARE(s.prompt.texts(), QStringList{u"数据保存完成,是否打印？"_s});

        const auto head = s.header(first);
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.text(u"transtype"_s), type);
        // An other stock change saves csid empty.
        QCOMPARE(head.text(u"csid"_s), QString());
        QCOMPARE(head.text(u"operid"_s), Operator);
        QCOMPARE(head.text(u"remark"_s), u"月末盘查"_s);
        QCOMPARE(head.number(u"transmoney"_s), transmoney);
        QCOMPARE(head.integer(u"inoutflag"_s), inoutflag);
        QCOMPARE(head.text(u"transdate"_s).left(10),
                 QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        const auto line = s.rows(first);
        QVERIFY(!line.isEmpty());
        QCOMPARE(line.count(), 1);
        QCOMPARE(line.text(u"goodsid"_s), u"G1"_s);
        // The line stores the unit price 8 as goodscost and reprice, the discount as rebate, and 0
        // as goodsprice.
        QCOMPARE(line.number(u"goodscost"_s), 8.0);
        QCOMPARE(line.number(u"goodsprice"_s), 0.0);
        QCOMPARE(line.number(u"rebate"_s), 0.8);
        QCOMPARE(line.number(u"reprice"_s), 8.0);
        QCOMPARE(line.number(u"num"_s), num);
        // nmoney carries the opposite sign of num, while transmoney carries the sign of num.
        QCOMPARE(line.number(u"nmoney"_s), nmoney);
        QCOMPARE(s.stockOf(u"G1"_s), stockAfter);

        // Ready for the next bill: the type and the remark stay.
        QCOMPARE(window.lines().count(), 0);
        // The next proposed number follows the saved one.
        QCOMPARE(number->text(), u"QT"_s + today() + u"0002"_s);
        QCOMPARE(types->currentText(), type);
        QCOMPARE(control<LabeledEdit>(window, u"LabeledEdit1"_s)->text(), u" 月末盘查 "_s);
    }

    void otherChangeRefusals_data()
    {
        // false empties storage_change_type before the window is built, so its type combo has no
        // entries.
        QTest::addColumn<bool>("types");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("goods"); // empty: no line
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("number"); // typed over the proposed one
        QTest::addColumn<QString>("message");
        QTest::newRow("no stock change type")
            << false << QString() << u"G1"_s << u"1"_s << QString() << u"请先设置库存变动类型！"_s;
        QTest::newRow("no lines") << true << u"报溢入库"_s << QString() << QString() << QString()
                                  << u"没有要保存的业务数据！"_s;
        QTest::newRow("number taken") << true << u"报溢入库"_s << u"G1"_s << u"1"_s
                                      << u"CG202401010001"_s << u"单据编号已存在，请更换！"_s;
        // Against the stock of 3: outgoing 4 is refused, and G2, with no lines at all, has stock
        // 0.
        QTest::newRow("outgoing beyond stock") << true << u"报损出库"_s << u"G1"_s << u"4"_s
                                               << QString() << u"【可乐】库存不足，停止操作！"_s;
        QTest::newRow("outgoing goods that never moved")
            << true << u"报损出库"_s << u"G2"_s << u"1"_s << QString()
            << u"【雪碧】库存不足，停止操作！"_s;
    }

    void otherChangeRefusals()
    {
        QFETCH(bool, types);
        QFETCH(QString, type);
        QFETCH(QString, goods);
        QFETCH(QString, quantity);
        QFETCH(QString, number);
        QFETCH(QString, message);
        Shop s;
        // This purchase is the fixture's CG202401010001, the number the "number taken" row reuses.
        s.addStock(u"G1"_s, 3);
        if (!types)
            s.shop.db().execute(u"delete from storage_change_type"_s);
        OtherStockChangeWindow window;
        auto *kinds = control<QComboBox>(window, u"ComboBox2"_s);
        QCOMPARE(kinds->count(), types ? 2 : 0);
        if (types)
            kinds->setCurrentIndex(kinds->findText(type));
        if (!goods.isEmpty())
            addLine(window, OtherChangePanel, goods, quantity);
        if (!number.isEmpty())
            control<QLineEdit>(window, u"Edit1"_s)->setText(number);

        click(window, u"ToolButton1"_s);
        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(s.prompt.shown.first().icon, ScriptedPrompt::Icon::Error);
        // No QT document was written, the one fixture purchase is still the only CG document, and
        // an added line stays in the window.
        QCOMPARE(s.documents(u"QT"_s), 0);
        QCOMPARE(s.documents(u"CG"_s), 1);
        QCOMPARE(window.lines().count(), goods.isEmpty() ? 0 : 1);
    }

    // "添加" wants a goods item: an empty code, a code that names none, or a
    // barcode not yet looked up adds nothing.
    void addWithoutGoodsRefused_data()
    {
        QTest::addColumn<QString>("code");
        // Blank, unknown, or a real barcode set without Return, so no code is ever looked up.
        QTest::newRow("empty") << u"  "_s;
        QTest::newRow("no such goods") << u"NOPE"_s;
        QTest::newRow("barcode without Enter") << u"6901"_s;
    }

    void addWithoutGoodsRefused()
    {
        QFETCH(QString, code);
        Shop s;
        OtherStockChangeWindow window;
        // Set without Return, so the add button sees no looked-up goods.
        control<QLineEdit>(window, u"Edit2"_s)->setText(code);
        click(window, u"BitBtn1"_s);
        QCOMPARE(s.prompt.texts(), QStringList{u"请选择商品！"_s});
        QCOMPARE(window.lines().count(), 0);

        SplitAssemblyWindow split;
        control<QLineEdit>(split, u"Edit4"_s)->setText(code);
        click(split, u"BitBtn3"_s);
        // lastText, because the first window's message is already recorded.
        QCOMPARE(s.prompt.lastText(), u"请选择商品！"_s);
        QCOMPARE(split.lines().count(), 0);
    }

    // A code that finds nothing opens the goods selection with the typed
    // text; the chosen goods fills the panel. Cancelled, the panel stays.
    void unknownCodeOpensTheGoodsSelection()
    {
        Shop s;
        OtherStockChangeWindow window;
        QString searched;
        // Handler for the selection dialog the unknown code opens: it keeps the search text the
        // dialog was opened with, then searches 雪碧, chooses the hit and returns the dialog's
        // result.
        s.prompt.dialogs.enqueue([&searched](QDialog &d) {
            auto &pick = static_cast<SelectionDialog &>(d);
            searched = pick.searchBox()->text();
            pick.searchBox()->setText(u"雪碧"_s);
            pick.search();
            pick.choose();
            return pick.result();
        });
        enter(control<QLineEdit>(window, u"Edit2"_s), u"雪"_s);
        QCOMPARE(searched, u"雪"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), u"G2"_s);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit2"_s)->text(), u"雪碧"_s);
        // G2's reference 4 at quantity 1 and discount 1 gives amount 4.
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 4.0);

        // No handler is queued for this second selection; it is recorded but fills nothing, so the
        // panel keeps 雪碧.
        enter(control<QLineEdit>(window, u"Edit2"_s), u"ZZZ"_s);
        QCOMPARE(s.prompt.shown.size(), 2);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit2"_s)->text(), u"雪碧"_s);
    }

    // With no reference price the unit price typed and confirmed gives one
    // through the discount.
    void enterInTheUnitPriceWorksTheReferenceBack()
    {
        Shop s;
        OtherStockChangeWindow window;
        window.show();
        typeInto(control<NumberEdit>(window, u"VelNumEdit1"_s), u"3"_s);
        typeInto(control<NumberEdit>(window, u"VelNumEdit2"_s), u"0.5"_s);
        auto *unitPrice = control<MoneyEdit>(window, u"ATCurrencyEdit2"_s);
        typeInto(unitPrice, u"4"_s);
        // Typing alone leaves the reference at 0; Return on the unit price computes it as 4 / 0.5
        // = 8 and the amount as 4 × 3 = 12.
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit1"_s)->value(), 0.0);
        QTest::keyClick(unitPrice, Qt::Key_Return);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit1"_s)->value(), 8.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 12.0);
    }

    // The station's bSameAdd: the same goods added twice is one line at its
    // first unit price, or two lines.
    void sameGoodsMergesByTheStationSetting_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("firstAmount");
        QTest::newRow("merged") << true << 1 << 50.0;
        QTest::newRow("separate") << false << 2 << 20.0;
    }

    void sameGoodsMergesByTheStationSetting()
    {
        QFETCH(bool, merge);
        QFETCH(int, lines);
        QFETCH(double, firstAmount);
        Shop s;
        s.settings.mergeSameGoods = merge;
        OtherStockChangeWindow window;
        addLine(window, OtherChangePanel, u"G1"_s, u"2"_s);
        // The second add uses lowercase g1 and a typed unit price of 7; merged, the line becomes 5
        // at the first price 10 = 50, separate, the first line keeps 2 × 10 = 20, and goodsid
        // stays G1 either way.
        addLine(window, OtherChangePanel, u"g1"_s, u"3"_s, u"7"_s);
        QCOMPARE(window.lines().count(), lines);
        QCOMPARE(window.lines().text(0, u"goodsid"_s), u"G1"_s);
        QCOMPARE(window.lines().number(0, u"totalmoney"_s), firstAmount);
    }

    // The line editor changes a line's figures; delete asks first.
    void linesEditedAndDeleted()
    {
        Shop s;
        OtherStockChangeWindow window;
        addLine(window, OtherChangePanel, u"G1"_s, u"2"_s);
        // The checks run in an immediately called void lambda because QCOMPARE returns from its
        // enclosing function on failure, while this handler must return an int.
        s.prompt.dialogs.enqueue([](QDialog &d) {
            auto &editor = static_cast<LineEditDialog &>(d);
            [&] {
                QCOMPARE(editor.quantity(), 2.0);
                QCOMPARE(editor.price(), 10.0);
            }();
            // The line then holds quantity 6, discount 0.5 and unit price 5, amount 6 × 5 = 30.
            editor.setLine(6, 0.5, 10, 5);
            return int(QDialog::Accepted);
        });
        auto *grid = control<DataGrid>(window, u"DBGridEh1"_s);
        grid->view()->setFocus();
        // Return on the grid opens the line editor, which the prompt records under its object
        // name.
        QTest::keyClick(grid->view(), Qt::Key_Return);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, u"TModGoodsInfoFrm"_s);
        QCOMPARE(window.lines().number(0, u"salecount"_s), 6.0);
        QCOMPARE(window.lines().number(0, u"rebate"_s), 0.5);
        QCOMPARE(window.lines().number(0, u"saleprice"_s), 5.0);
        QCOMPARE(window.lines().number(0, u"totalmoney"_s), 30.0);

        // With no answer queued the delete question is shown and the line stays; with yes queued
        // the second click deletes it.
        click(window, u"BitBtn2"_s);
        QCOMPARE(s.prompt.lastText(), u"确定要删除您选择的记录吗？"_s);
        QCOMPARE(window.lines().count(), 1);
        s.prompt.answers.enqueue(true);
        click(window, u"BitBtn2"_s);
        QCOMPARE(window.lines().count(), 0);
    }

    void closingWithLinesAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("stays open") << false;
        QTest::newRow("closes") << true;
    }

    void closingWithLinesAsks()
    {
        QFETCH(bool, yes);
        Shop s;
        OtherStockChangeWindow window;
        window.show();
        addLine(window, OtherChangePanel, u"G1"_s, u"1"_s);
        // The answer to the unsaved-data question decides whether ToolButton3 closes the window.
        s.prompt.answers.enqueue(yes);
        click(window, u"ToolButton3"_s);
        QCOMPARE(s.prompt.texts(), QStringList{u"单据数据没有保存，确定退出吗？"_s});
        QCOMPARE(window.isVisible(), !yes);
    }

    // Another till saved under the proposed number meanwhile: the bill takes
    // the next one and prints under it, after the save and before the window
    // empties.
    void savedBillTakesTheNextNumberAndPrints()
    {
        Shop s;
        // yes answers the print question, and the queued dialog handler exports the preview to
        // bill.pdf.
        s.prompt.answers.enqueue(true);
        const QString pdf = s.folder.filePath(u"bill.pdf"_s);
        s.prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
        OtherStockChangeWindow window;
        const QString first = u"QT"_s + today() + u"0001"_s;
        const QString second = u"QT"_s + today() + u"0002"_s;
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), first);
        // Another operator, 002, takes the first number first; the save must leave that header as
        // it is.
        s.shop.db().execute(u"insert into transinfo(transcode,transtype,transdate,operid,"
                            "transmoney,inoutflag) values(:tc,'报溢入库','2024-01-01 08:00:00',"
                            "'002',0,1)"_s,
                            {first});
        addLine(window, OtherChangePanel, u"G1"_s, u"3"_s);
        click(window, u"ToolButton1"_s);

        // The print question, then the preview dialog, recorded under PrintPreview.
        QCOMPARE(s.prompt.texts(), (QStringList{u"数据保存完成,是否打印？"_s, u"PrintPreview"_s}));
        QVERIFY(!s.rows(second).isEmpty());
        QCOMPARE(s.header(first).text(u"operid"_s), u"002"_s);
        // The PDF carries the second number, so the bill printed under the number it was saved
        // with, before the window moved on to 0003.
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"单据编号："_s + second) && text.contains(u"可乐"_s),
                 qPrintable(text));
        QCOMPARE(window.lines().count(), 0);
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), u"QT"_s + today() + u"0003"_s);
    }

    // The bill prints the header as the window shows it and the total in
    // capitals; without lines there is nothing to print.
    void otherChangeBillPrints()
    {
        Shop s;
        OtherStockChangeWindow window;
        // With no lines ToolButton2 shows neither a prompt nor a preview.
        click(window, u"ToolButton2"_s);
        QVERIFY(s.prompt.shown.isEmpty());
        // Index 1 is 报损出库, the second type the fixture inserts.
        control<QComboBox>(window, u"ComboBox2"_s)->setCurrentIndex(1);
        addLine(window, OtherChangePanel, u"G1"_s, u"3"_s);
        control<LabeledEdit>(window, u"LabeledEdit1"_s)->setText(u"过期商品"_s);
        // 3 × 10 = 30, printed as 30.00 and in capitals.
        const QStringList texts = printed(window.report());
        for (const QString &expected :
             {u"变动类型：报损出库"_s, u"单据编号：QT"_s + today() + u"0001"_s,
              u"开单日期："_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s),
              u"操作员："_s + Operator, u"大写合计：叁拾元整"_s, u"备注：过期商品"_s, u"可乐"_s,
              u"30.00"_s})
            QVERIFY2(texts.contains(expected),
                     qPrintable(expected + u" not in "_s + texts.join(u'|')));
    }

    // 1 carton (amount 100) split into 12 pieces at 9: the carton out, the
    // pieces in at their new weighted cost.
    void splitSavedWithStockAndCost()
    {
        Shop s;
        // 2 cartons and 12 pieces at cost 8 in stock before the split.
        s.addStock(u"CARTON"_s, 2);
        s.addStock(u"PIECE"_s, 12);
        SplitAssemblyWindow window;
        QCOMPARE(window.objectName(), u"TGoodscfzzFrm"_s);
        window.show();
        QVERIFY(control<QRadioButton>(window, u"RadioButton1"_s)->isChecked());
        const QString first = u"CZ"_s + today() + u"0001"_s;
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), first);
        // Dated by the picker.
        auto *date = control<QDateEdit>(window, u"DateTimePicker1"_s);
        QCOMPARE(date->date(), QDate::currentDate());
        const QDate yesterday = QDate::currentDate().addDays(-1);
        // Unlike the other stock change, the split window's date can be picked and is saved as
        // picked.
        date->setDate(yesterday);
        enter(control<QLineEdit>(window, u"Edit2"_s), u"CARTON"_s);
        // CARTON at reference 100 and quantity 1 gives amount 100.
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 100.0);
        // PIECE, found by its barcode 6904, 12 at 9 = 108.
        addLine(window, LowerPanel, u"6904"_s, u"12"_s, u"9"_s);
        QCOMPARE(window.lines().number(0, u"totalmoney"_s), 108.0);
        QCOMPARE(window.lines().text(0, u"goodsid"_s), u"PIECE"_s);

        click(window, u"ToolButton1"_s);
        QCOMPARE(s.prompt.texts(), QStringList{u"数据保存完成,是否打印？"_s});
        const auto head = s.header(first);
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.text(u"transtype"_s), u"商品拆分"_s);
        QCOMPARE(head.text(u"transdate"_s).left(10), yesterday.toString(u"yyyy-MM-dd"_s));
        // The header carries minus the pieces' amount, with flag 1.
        QCOMPARE(head.number(u"transmoney"_s), -108.0);
        QCOMPARE(head.integer(u"inoutflag"_s), 1);
        QCOMPARE(head.text(u"operid"_s), Operator);
        const auto rows = s.rows(first);
        // The pieces' line comes first and the carton's after it.
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.text(u"goodsid"_s), u"PIECE"_s);
        QCOMPARE(rows.number(u"num"_s), 12.0);
        QCOMPARE(rows.number(u"nmoney"_s), -108.0);
        const auto carton = rows.row(1);
        QCOMPARE(carton.text(u"goodsid"_s), u"CARTON"_s);
        QCOMPARE(carton.number(u"num"_s), -1.0);
        QCOMPARE(carton.number(u"nmoney"_s), 100.0);
        QCOMPARE(carton.number(u"goodscost"_s), 100.0);
        // Cartons 2 - 1 = 1, pieces 12 + 12 = 24.
        QCOMPARE(s.stockOf(u"CARTON"_s), 1.0);
        QCOMPARE(s.stockOf(u"PIECE"_s), 24.0);
        const auto piece = s.shop.db().query(
            u"select priorprice,costprice from goodsinfo where goodsid='PIECE'"_s);
        // priorprice takes the split unit price 9.
        QCOMPARE(piece.number(u"priorprice"_s), 9.0);
        // 12 on hand at 8, 12 more for 108.
        QCOMPARE(piece.number(u"costprice"_s), 8.5);

        // Both panels and the lines cleared, the next number; the mode stays.
        QCOMPARE(window.lines().count(), 0);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), QString());
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit1"_s)->value(), 1.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 0.0);
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), u"CZ"_s + today() + u"0002"_s);
        // The date goes back to today.
        QCOMPARE(date->date(), QDate::currentDate());
        QVERIFY(control<QRadioButton>(window, u"RadioButton1"_s)->isChecked());
    }

    // Two parts of 30 and 20 assembled into one set: the parts out, the set
    // in, no price changed.
    void assemblySavedWithStock()
    {
        Shop s;
        s.addStock(u"G1"_s, 1);
        s.addStock(u"G2"_s, 1);
        SplitAssemblyWindow window;
        window.show();
        // The second radio button switches the window to assembly.
        control<QRadioButton>(window, u"RadioButton2"_s)->click();
        QCOMPARE(window.mode(), SplitAssemblyWindow::Mode::Assembly);
        enter(control<QLineEdit>(window, u"Edit2"_s), u"SET"_s);
        // The set's amount is typed as 50, the sum of the parts 30 + 20.
        typeInto(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s), u"50"_s);
        addLine(window, LowerPanel, u"G1"_s, u"1"_s, u"30"_s);
        addLine(window, LowerPanel, u"G2"_s, u"1"_s, u"20"_s);
        click(window, u"ToolButton1"_s);

        const QString number = u"CZ"_s + today() + u"0001"_s;
        const auto head = s.header(number);
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.text(u"transtype"_s), u"商品组装"_s);
        QCOMPARE(head.number(u"transmoney"_s), 50.0);
        const auto rows = s.rows(number);
        QCOMPARE(rows.count(), 3);
        // Parts first, each out with positive money, then the set in at -50; row.index() picks
        // each row's expected pair.
        const QList<std::pair<double, double>> expected{{-1, 30}, {-1, 20}, {1, -50}};
        for (const auto &row : rows) {
            const auto &[num, nmoney] = expected.at(row.index());
            QCOMPARE(row.number(u"num"_s), num);
            QCOMPARE(row.number(u"nmoney"_s), nmoney);
        }
        QCOMPARE(s.stockOf(u"G1"_s), 0.0);
        QCOMPARE(s.stockOf(u"SET"_s), 1.0);
        const auto prices =
            s.shop.db().query(u"select sum(costprice) as c, sum(priorprice) as p from goodsinfo"_s);
        // Both columns still sum to the fixture's 2 + 3 + 100 + 8 + 45 = 158, so assembly changed
        // no cost and no prior price.
        QCOMPARE(prices.number(u"c"_s), 2.0 + 3 + 100 + 8 + 45);
        QCOMPARE(prices.number(u"p"_s), 2.0 + 3 + 100 + 8 + 45);
    }

    void splitAssemblyRefusals_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("head"); // the upper code as typed, entered when found
        QTest::addColumn<QString>("headQuantity");
        QTest::addColumn<QString>("message");
        QTest::newRow("assembly without head goods")
            << false << QString() << QString() << u"请选择商品！"_s;
        QTest::newRow("assembly of goods that do not exist")
            << false << u"NOPE"_s << QString() << u"请选择商品！"_s;
        // 3 cartons against a stock of 2.
        QTest::newRow("split beyond stock")
            << true << u"CARTON"_s << u"3"_s << u"【整箱】库存不足，不能继续！"_s;
        // With no head goods the split is refused on stock, and the message carries an empty name.
        QTest::newRow("split without head goods")
            << true << QString() << QString() << u"【】库存不足，不能继续！"_s;
    }

    void splitAssemblyRefusals()
    {
        QFETCH(bool, split);
        QFETCH(QString, head);
        QFETCH(QString, headQuantity);
        QFETCH(QString, message);
        Shop s;
        s.addStock(u"CARTON"_s, 2);
        s.addStock(u"G1"_s, 5);
        SplitAssemblyWindow window;
        window.setMode(split ? SplitAssemblyWindow::Mode::Split
                             : SplitAssemblyWindow::Mode::Assembly);
        // NOPE is only set, never entered, so no selection dialog opens; known codes are entered
        // and looked up.
        if (head == u"NOPE"_s)
            control<QLineEdit>(window, u"Edit2"_s)->setText(head);
        else if (!head.isEmpty())
            enter(control<QLineEdit>(window, u"Edit2"_s), head);
        if (!headQuantity.isEmpty())
            typeInto(control<NumberEdit>(window, u"VelNumEdit1"_s), headQuantity);
        // Every row has one lower line, so each refusal is about the head goods alone.
        addLine(window, LowerPanel, u"G1"_s, u"1"_s);
        click(window, u"ToolButton1"_s);
        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().icon, ScriptedPrompt::Icon::Error);
        QCOMPARE(s.documents(u"CZ"_s), 0);
        // The refused bill keeps its line for correction.
        QCOMPARE(window.lines().count(), 1);
    }

    void panelCaptionsFollowTheMode()
    {
        Shop s;
        SplitAssemblyWindow window;
        auto *upper = control<QGroupBox>(window, u"GroupBox2"_s);
        auto *lower = control<QGroupBox>(window, u"GroupBox3"_s);
        // The captions are checked at construction and after each mode click, as each click sets
        // them.
        QCOMPARE(upper->title(), u"待拆分后的商品"_s);
        QCOMPARE(lower->title(), u"拆分后商品"_s);
        control<QRadioButton>(window, u"RadioButton2"_s)->click();
        QCOMPARE(upper->title(), u"待组装后的商品"_s);
        QCOMPARE(lower->title(), u"要组装的商品"_s);
        control<QRadioButton>(window, u"RadioButton1"_s)->click();
        QCOMPARE(upper->title(), u"待拆分的商品"_s);
        QCOMPARE(lower->title(), u"待拆分后的商品"_s);
    }

    // The split panels: the amount gives the unit price, a reference price of
    // 0 keeps the discount at 1.
    void splitPanelFiguresFollow()
    {
        Shop s;
        SplitAssemblyWindow window;
        enter(control<QLineEdit>(window, u"Edit4"_s), u"PIECE"_s);
        typeInto(control<NumberEdit>(window, u"VelNumEdit3"_s), u"12"_s);
        // PIECE's reference 8 times 12 gives 96.
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit6"_s)->value(), 96.0);
        // Typing the amount 108 gives unit price 108 / 12 = 9 and leaves the discount at 1.
        typeInto(control<MoneyEdit>(window, u"ATCurrencyEdit6"_s), u"108"_s);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit5"_s)->value(), 9.0);
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit4"_s)->value(), 1.0);
        // Unit price 6 over reference 8 gives discount 0.75 and amount 6 × 12 = 72.
        typeInto(control<MoneyEdit>(window, u"ATCurrencyEdit5"_s), u"6"_s);
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit4"_s)->value(), 0.75);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit6"_s)->value(), 72.0);

        // The upper panel without goods: no reference price.
        typeInto(control<MoneyEdit>(window, u"ATCurrencyEdit2"_s), u"7"_s);
        // Amount 7 at the panel's quantity 1.
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit2"_s)->value(), 1.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value(), 7.0);
    }

    void splitBillPrints_data()
    {
        QTest::addColumn<bool>("split");
        QTest::addColumn<QString>("kind");
        QTest::newRow("split") << true << u"被拆分商品"_s;
        QTest::newRow("assembly") << false << u"组装成商品"_s;
    }

    void splitBillPrints()
    {
        QFETCH(bool, split);
        QFETCH(QString, kind);
        Shop s;
        SplitAssemblyWindow window;
        // The mode alone decides whether the bill labels the head goods 被拆分商品 or 组装成商品.
        window.setMode(split ? SplitAssemblyWindow::Mode::Split
                             : SplitAssemblyWindow::Mode::Assembly);
        enter(control<QLineEdit>(window, u"Edit2"_s), u"CARTON"_s);
        addLine(window, LowerPanel, u"PIECE"_s, u"12"_s, u"9"_s);
        control<LabeledEdit>(window, u"LabeledEdit1"_s)->setText(u"拆箱零卖"_s);
        // Printed from the window's report without saving.
        const QStringList texts = printed(window.report());
        for (const QString &expected :
             {u"拆分组装单"_s, kind, u"单据编号："_s + u"CZ"_s + today() + u"0001"_s,
              u"单据日期："_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s),
              u"操作员："_s + Operator, u"整箱"_s, u"CARTON"_s, u"100.00"_s, u"单瓶"_s, u"108.00"_s,
              u"备注：拆箱零卖"_s})
            QVERIFY2(texts.contains(expected),
                     qPrintable(expected + u" not in "_s + texts.join(u'|')));
    }

    // Counting 8 of a book stock of 10 at cost 2: the difference -2 worth -4.
    void stocktakingSaved()
    {
        Shop s;
        s.addStock(u"G1"_s, 10);
        StocktakingWindow window;
        QCOMPARE(window.objectName(), u"TStoragePDFrm"_s);
        window.show();
        // Looked up by its name rather than its number.
        enter(control<QLineEdit>(window, u"Edit2"_s), u"可乐"_s);
        // Enter looked the goods up and added nothing.
        QCOMPARE(window.lines().count(), 0);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), u"G1"_s);
        // The lookup fills in book stock 10 and cost 2.
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit3"_s)->value(), 10.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit4"_s)->value(), 2.0);
        typeInto(control<NumberEdit>(window, u"VelNumEdit1"_s), u"8"_s);
        // Counted 8 gives difference 8 - 10 = -2, worth -2 × 2 = -4.
        QCOMPARE(control<NumberEdit>(window, u"VelNumEdit2"_s)->value(), -2.0);
        QCOMPARE(control<MoneyEdit>(window, u"ATCurrencyEdit1"_s)->value(), -4.0);
        click(window, u"BitBtn1"_s);
        QCOMPARE(window.lines().count(), 1);

        click(window, u"ToolButton1"_s);
        // An information message, not the print question the other windows ask.
        QCOMPARE(s.prompt.texts(), QStringList{u"数据保存完成！"_s});
        QCOMPARE(s.prompt.shown.first().icon, ScriptedPrompt::Icon::Information);
        const QString number = u"PD"_s + today() + u"0001"_s;
        const auto head = s.header(number);
        QVERIFY(!head.isEmpty());
        QCOMPARE(head.text(u"transtype"_s), u"库存盘点"_s);
        QCOMPARE(head.text(u"operid"_s), Operator);
        const auto line = s.rows(number);
        QCOMPARE(line.number(u"num"_s), -2.0);
        QCOMPARE(line.number(u"nmoney"_s), -4.0);
        // 10 - 2 = 8.
        QCOMPARE(s.stockOf(u"G1"_s), 8.0);
        QCOMPARE(window.lines().count(), 0);
        // The window stays open for the next count.
        QVERIFY(window.isVisible());
    }

    void stocktakingRefusals_data()
    {
        QTest::addColumn<QString>("code"); // empty: save with no lines
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing counted") << QString() << u"没有要保存的数据！"_s;
        // " " and NOPE are set without Return, so neither is looked up.
        QTest::newRow("add without goods") << u" "_s << u"请选择商品！"_s;
        QTest::newRow("add of goods that do not exist") << u"NOPE"_s << u"请选择商品！"_s;
    }

    void stocktakingRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, message);
        Shop s;
        StocktakingWindow window;
        // An empty code means save with no lines; otherwise the add button is clicked.
        if (code.isEmpty()) {
            click(window, u"ToolButton1"_s);
        } else {
            control<QLineEdit>(window, u"Edit2"_s)->setText(code);
            click(window, u"BitBtn1"_s);
        }
        QCOMPARE(s.prompt.texts(), QStringList{message});
        QCOMPARE(s.prompt.shown.first().icon, ScriptedPrompt::Icon::Error);
        QCOMPARE(window.lines().count(), 0);
        QCOMPARE(s.documents(u"PD"_s), 0);
    }

    // Every goods item at its book stock; the typed counts are saved as
    // typed, the others left out, and the window closes.
    void fullCountSavesTheDifferences()
    {
        Shop s;
        // Three decimal places so a count of 7.125 is kept as typed.
        s.settings.decimalPlaces = 3;
        s.addStock(u"G1"_s, 10);
        s.addStock(u"G2"_s, 4);
        StocktakingWindow partial;
        // Handler for the full stocktaking window that ToolButton4 opens; the window is shown
        // before any key is typed into its grid.
        s.prompt.dialogs.enqueue([](QDialog &d) {
            auto &full = static_cast<FullStocktakingWindow &>(d);
            full.show();
            [&] {
                QCOMPARE(full.objectName(), u"TAllPDFrm"_s);
                // All five goods, moved or not, each at its book stock; the footer counts them.
                QCOMPARE(full.lines().count(), 5);
                DataGrid *grid = full.grid();
                QCOMPARE(grid->footerText(0), u"合计：5条"_s);
                QTableView *view = grid->view();
                const int counted = grid->columnOf(u"pdcount"_s);
                // Focus starts on the first row's counted column.
                QCOMPARE(view->currentIndex().row(), 0);
                QCOMPARE(view->currentIndex().column(), counted);
                // G1 weighed and counted as 7.125 in the grid.
                int g1 = 0;
                while (g1 < full.lines().count() && full.lines().line(g1).goodsId != u"G1"_s)
                    ++g1;
                // G1 must not be the last row, since Return moves to the next one.
                QVERIFY(g1 + 1 < full.lines().count());
                view->setCurrentIndex(view->model()->index(g1, counted));
                view->setFocus();
                // The first key opens the editor, the others go into it.
                QTest::keyClick(view, Qt::Key_7);
                QTest::keyClicks(view->focusWidget(), u".125"_s);
                QTest::keyClick(view->focusWidget(), Qt::Key_Return);
                // The editor hands its value over through the event loop.
                QCoreApplication::processEvents();
                // 7.125 - 10 = -2.875.
                QCOMPARE(full.lines().line(g1).difference(), -2.875);
                QCOMPARE(view->currentIndex().row(), g1 + 1);
                // Saved from inside the handler, whose returned result closes the dialog's run.
                full.save();
            }();
            return full.result();
        });
        click(partial, u"ToolButton4"_s);
        QCOMPARE(s.prompt.shown.first().text, u"TAllPDFrm"_s);
        QCOMPARE(s.prompt.lastText(), u"数据保存完成！"_s);
        const QString number = u"PD"_s + today() + u"0001"_s;
        const auto rows = s.rows(number);
        QVERIFY(!rows.isEmpty());
        // Only G1 was typed, so only its line is saved, with nmoney -2.875 × cost 2 = -5.75.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(u"goodsid"_s), u"G1"_s);
        QCOMPARE(rows.number(u"nmoney"_s), -5.75);
        QCOMPARE(s.stockOf(u"G1"_s), 7.125);
        QCOMPARE(s.stockOf(u"G2"_s), 4.0);
    }

    void stocktakingPrintsAndExports()
    {
        Shop s;
        s.addStock(u"G1"_s, 10);
        StocktakingWindow window;
        enter(control<QLineEdit>(window, u"Edit2"_s), u"G1"_s);
        typeInto(control<NumberEdit>(window, u"VelNumEdit1"_s), u"12"_s);
        click(window, u"BitBtn1"_s);
        // 12 counted against 10 at cost 2: difference worth 4.00; the report is built from the
        // lines alone.
        const QStringList texts = printed(StocktakingWindow::report(window.lines()));
        for (const QString &expected :
             {u"库存盘点单"_s, u"操作员："_s + Operator, u"可乐"_s, u"G1"_s, u"4.00"_s})
            QVERIFY2(texts.contains(expected),
                     qPrintable(expected + u" not in "_s + texts.join(u'|')));

        const QString file = s.folder.filePath(u"count.xls"_s);
        // The queued file name answers the save dialog, and the export must write a non-empty file
        // there.
        s.prompt.fileNames.enqueue(file);
        click(window, u"ToolButton2"_s);
        QCOMPARE(s.prompt.shown.last().kind, u"save"_s);
        QCOMPARE(s.prompt.shown.last().title, u"导出数据"_s);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    void windowsFitATillScreen()
    {
        Shop s;
        OtherStockChangeWindow change;
        // Each window must fit a 1024 × 768 till screen.
        QVERIFY(fitsATillScreen(change));
        SplitAssemblyWindow split;
        QVERIFY(fitsATillScreen(split));
        StocktakingWindow count;
        QVERIFY(fitsATillScreen(count));
    }
};

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"

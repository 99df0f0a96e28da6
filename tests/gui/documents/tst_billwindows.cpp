/*
 * Tests the purchase and wholesale bill windows end to end against a test database. Each test
 * builds a Shop that installs the shared database, the current station settings, a logged-in
 * operator and a scripted prompt service, and seeds goods, an opening stock, a supplier and a
 * client. Helpers queue scripted handlers for the dialogs a window opens (selection, settlement,
 * line editor, preview) and answers for its questions; these are taken in order, so each must be
 * queued before the click that opens its dialog. The tests then read back what was stored through
 * the Shop's header, line, stock and count queries, which print numbers in their shortest form.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/documents/DocumentPosting.h"
#include "core/grid/LineTable.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/documents/PurchaseWindow.h"
#include "gui/documents/SettlementDialog.h"
#include "gui/documents/WholesaleWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/SelectionDialog.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = Document::Kind;
// Lets QFETCH and the data columns carry a Document::Kind.
Q_DECLARE_METATYPE(Document::Kind)

namespace {

// Today's date as yyyyMMdd, which the expected bill numbers put between the two-letter prefix and
// the four-digit counter, as in CG + Today + 0001.
const QString Today = QDate::currentDate().toString(u"yyyyMMdd"_s);

// The prompt service with a look at the database at the moment a question
// is asked: whether the document is committed by then.
class WatchingPrompt : public ScriptedPrompt
{
public:
    // Run before the scripted answer is taken, so a test can look at the database at the moment a
    // window asks its question.
    std::function<void()> onQuestion;

    bool question(QWidget *parent, const QString &text, const QString &title,
                  Answer defaultAnswer) override
    {
        if (onQuestion)
            onQuestion();
        return ScriptedPrompt::question(parent, text, title, defaultAnswer);
    }
};

// A shop with two goods (可乐 with 10 in stock at cost 2, 雪碧 never moved),
// a supplier, a client buying at 售价3 with a discount of 0.9, and a program
// folder holding the shipped bill templates.
struct Shop
{
    // Members are built in declaration order: the folder must exist before settings is built from
    // its path, which is why it comes first.
    TestShop shop;
    QTemporaryDir folder;
    StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
    WatchingPrompt prompt;

    // The seeded opening purchase of 10 可乐 at 2 is the only document, which is why tests read a
    // count of 1 as "nothing saved".
    Shop()
    {
        Database::setShared(&shop.db());
        StationSettings::setCurrent(&settings);
        settings.shopName = u"幸福超市"_s;
        settings.address = u"人民路1号"_s;
        settings.phone = u"12345678"_s;
        // Credit sales are on so that the settlement's rest-owed box is enabled for settle(…,
        // true).
        settings.allowCreditSale = true;
        // Every document saved in these tests is made by operator 000.
        Session::login(u"000"_s, u"系统管理员"_s, {});
        // The shipped templates are copied into the program folder so the print question's preview
        // and the printed bill find them.
        QDir(folder.path()).mkdir(u"report"_s);
        for (const QString &name : {u"stockinoutrpt"_s, u"saleoutrpt"_s}) {
            QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u'/' + name + u'.' +
                            ReportTemplate::extension(),
                        ReportTemplate::fileOf(folder.path(), name));
        }

        Database &db = shop.db();
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,barcode,unit,spec,inprice,"
                   "priorprice,costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,"
                   "isstop,NoIntegral) values"
                   "('G001','1','可乐','6901001','瓶','500ml',2,2,2,3,3.5,4,4.5,false,false,false),"
                   "('G002','1','雪碧','6901002','瓶','330ml',2.5,2.5,0,4,4.2,4.4,4.6,false,false,"
                   "false)"_s);
        db.execute(u"insert into transinfo(transcode,transtype,transdate,operid,transmoney,"
                   "inoutflag) values('INIT','采购入库','2020-01-01 08:00:00','000',-20,1)"_s);
        db.execute(u"insert into transdetail(transcode,goodsid,goodscost,num,nmoney) "
                   "values('INIT','G001',2,10,-20)"_s);
        db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                   "values('S001','城东批发部','CDPFB')"_s);
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,levelid,"
                   "integral,buyprice,memmode) values('C001','1','张三超市','ZSCS',0.9,'MV01',0,2,"
                   "'折扣模式')"_s);
    }
    // Withdraws the session, settings and shared database in the reverse order of the constructor.
    ~Shop()
    {
        Session::reset();
        StationSettings::setCurrent(nullptr);
        Database::setShared(nullptr);
    }

    Database &db() { return shop.db(); }

    double stock(const QString &goods)
    {
        // Goods that never moved have no stock row, read here as 0.
        return DataRoutines::stockOnHand(db(), goods).value_or(0);
    }

    // Counts headers; the seeded opening purchase makes 1 the count of an untouched shop.
    int documents() { return db().query(u"select count(*) as n from transinfo"_s).integer(u"n"_s); }

    // A document's lines in order as "goods num nmoney goodscost goodsprice rebate reprice".
    QStringList lines(const QString &code)
    {
        // Lines come in id order, the order they were inserted; QString::number prints 26.0 as
        // "26", which the expected strings rely on.
        QStringList rows;
        for (const auto &row :
             db().query(u"select * from transdetail where transcode=:tc order by id"_s, {code})) {
            QStringList values{row.text(u"goodsid"_s)};
            for (const QString &field : {u"num"_s, u"nmoney"_s, u"goodscost"_s, u"goodsprice"_s,
                                         u"rebate"_s, u"reprice"_s})
                values << QString::number(row.number(field));
            rows << values.join(u' ');
        }
        return rows;
    }

    // A document's header as "type csid transmoney factmoney inoutflag operid remark".
    QString header(const QString &code)
    {
        const auto rs = db().query(u"select * from transinfo where transcode=:tc"_s, {code});
        // An empty string stands for "no such document", which tests use to assert that a refused
        // save stored nothing.
        if (rs.isEmpty())
            return {};
        return QStringList{rs.text(u"transtype"_s),
                           rs.text(u"csid"_s),
                           QString::number(rs.number(u"transmoney"_s)),
                           QString::number(rs.number(u"factmoney"_s)),
                           QString::number(rs.integer(u"inoutflag"_s)),
                           rs.text(u"operid"_s),
                           rs.text(u"remark"_s)}
            .join(u' ');
    }
};

// Any kind not named here, the wholesale sale among them, opens a wholesale sale window.
std::unique_ptr<BillWindow> openBill(Kind kind)
{
    switch (kind) {
    case Kind::Purchase:
        return std::make_unique<PurchaseWindow>(PurchaseWindow::Purchase);
    case Kind::PurchaseReturn:
        return std::make_unique<PurchaseWindow>(PurchaseWindow::Return);
    case Kind::WholesaleReturn:
        return std::make_unique<WholesaleWindow>(WholesaleWindow::Return);
    default:
        return std::make_unique<WholesaleWindow>(WholesaleWindow::Sale);
    }
}

bool isPurchase(Kind kind)
{
    return kind == Kind::Purchase || kind == Kind::PurchaseReturn;
}

// Works a selection dialog as a user would: searches for the value and
// picks the row whose field holds it.
std::function<int(QDialog &)> pick(const QString &field, const QString &value)
{
    // If several shown rows hold the value the last one wins; if none does, choose is never called
    // and the dialog's result is returned unchanged.
    return [field, value](QDialog &d) {
        auto &dialog = dynamic_cast<SelectionDialog &>(d);
        dialog.searchBox()->setText(value);
        dialog.search();
        DataGrid *grid = dialog.grid();
        for (const int row : grid->shownRows()) {
            if (grid->value(row, field).toString() == value)
                grid->setCurrentRow(row);
        }
        if (grid->currentValue(field).toString() == value)
            dialog.choose();
        return dialog.result();
    };
}

// Works the settlement dialog: pays the amount, the rest owed when asked;
// the amount due it showed goes to *due.
std::function<int(QDialog &)> settle(double paid, bool restOwed = false, double *due = nullptr)
{
    // Captures by value, so the handler can run after the caller's arguments are gone; due is a
    // pointer the caller keeps alive.
    return [=](QDialog &d) {
        auto &dialog = dynamic_cast<SettlementDialog &>(d);
        dialog.show(); // the wording and the credit box are set when shown
        if (due)
            *due = control<MoneyEdit>(dialog, u"ATCurrencyEdit1"_s)->value();
        control<MoneyEdit>(dialog, u"ATCurrencyEdit2"_s)->setValue(paid);
        control<QCheckBox>(dialog, u"CheckBox1"_s)->setChecked(restOwed);
        control<QPushButton>(dialog, u"BitBtn1"_s)->click();
        dialog.hide();
        // The result is what the window sees; a refused short payment returns something other than
        // Accepted.
        return dialog.result();
    };
}

int cancel(QDialog &)
{
    // Rejected without touching the dialog, as if the user closed it.
    return QDialog::Rejected;
}

void enterCode(BillWindow &window, const QString &text)
{
    auto *code = control<QLineEdit>(window, u"Edit2"_s);
    code->setText(text);
    // Return in the code box makes the window look the text up, as a code, a name or a barcode
    // prefix.
    QTest::keyClick(code, Qt::Key_Return);
}

// A goods item into the panel, at a quantity and (if given) a unit price, and added.
void addGoods(BillWindow &window, const QString &code, double quantity, double unitPrice = -1)
{
    // The code goes in first because looking it up fills the panel and would overwrite a quantity
    // or price set earlier.
    enterCode(window, code);
    control<NumberEdit>(window, u"VelNumEdit1"_s)->setValue(quantity);
    // The default −1 keeps the price the panel proposed; 0 is a real price and is typed.
    if (unitPrice >= 0)
        control<MoneyEdit>(window, u"ATCurrencyEdit2"_s)->setValue(unitPrice);
    control<QPushButton>(window, u"BitBtn1"_s)->click();
}

void chooseParty(Shop &s, BillWindow &window)
{
    // The pick is queued before the click because the click opens the selection dialog through the
    // prompt service, which takes the next queued handler.
    if (isPurchase(window.kind()))
        s.prompt.dialogs.enqueue(pick(u"Supplierid"_s, u"S001"_s));
    else
        s.prompt.dialogs.enqueue(pick(u"clientid"_s, u"C001"_s));
    control<QToolButton>(window, u"ButtonEdit1Button"_s)->click();
}

QString joined(const PrintTemplate &report)
{
    // Joins every page's texts so a test can look for a fragment without knowing its page.
    const TemplateLayout layout = report.layout();
    QStringList texts;
    for (int page = 0; page < layout.pageCount(); ++page)
        texts << layout.pageTexts(page);
    return texts.join(u'\n');
}

// The panel as "reference discount unit price quantity total".
QString panel(const BillWindow &window)
{
    // Doubles go through arg in their shortest form, so 0.9 prints as "0.9" and 18.0 as "18".
    return u"%1 %2 %3 %4 %5"_s.arg(control<MoneyEdit>(window, u"ATCurrencyEdit1"_s)->value())
        .arg(control<NumberEdit>(window, u"VelNumEdit2"_s)->value())
        .arg(control<MoneyEdit>(window, u"ATCurrencyEdit2"_s)->value())
        .arg(control<NumberEdit>(window, u"VelNumEdit1"_s)->value())
        .arg(control<MoneyEdit>(window, u"ATCurrencyEdit3"_s)->value());
}

} // namespace

// The purchase and wholesale bills as a user works them: captions of each
// mode, the panel, lines, refusals, saving with the settlement, the print
// question after the commit, the numbers, and the edit of a stored sale.
class TestBillWindows : public QObject
{
    Q_OBJECT

private slots:
    void modes_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("objectName");
        // Each row's captions are, in order, the window title, the entry group title and the party
        // label.
        QTest::addColumn<QStringList>("captions"); // window, entry group, party label
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("tools");
        QTest::addColumn<QStringList>("columns");

        const QStringList purchaseColumns{u"商品编码"_s, u"商品品名"_s, u"单位"_s, u"参考价"_s,
                                          u"折扣"_s,     u"单价"_s,     u"数量"_s, u"金额"_s};
        const QStringList saleColumns{u"商品编码"_s, u"商品品名"_s, u"单位"_s,
                                      u"规格"_s,     u"参考价"_s,   u"折扣"_s,
                                      u"单价"_s,     u"数量"_s,     u"金额"_s};
        const QStringList purchaseTools{u"新增供应商"_s, u"新增商品"_s, u"保存单据"_s,
                                        u"打印单据"_s, u"返回系统"_s};
        const QStringList saleTools{u"新增客户"_s, u"保存单据"_s, u"打印单据"_s, u"返回系统"_s};
        QTest::newRow("purchase") << Kind::Purchase << u"TStockFrm"_s
                                  << QStringList{u"采购入库"_s, u"添加商品"_s, u"供 应 商："_s}
                                  << u"CG"_s << purchaseTools << purchaseColumns;
        QTest::newRow("purchase return")
            << Kind::PurchaseReturn << u"TStockFrm"_s
            << QStringList{u"采购退货"_s, u"添加商品"_s, u"供 应 商："_s} << u"CT"_s
            << purchaseTools << purchaseColumns;
        QTest::newRow("sale") << Kind::WholesaleSale << u"TSaleOutFrm"_s
                              << QStringList{u"销售开单"_s, u"添加出库商品"_s, u"客户名称："_s}
                              << u"XS"_s << saleTools << saleColumns;
        QTest::newRow("sale return") << Kind::WholesaleReturn << u"TSaleOutFrm"_s
                                     << QStringList{u"销售退货"_s, u"添加商品"_s, u"客户名称："_s}
                                     << u"XT"_s << saleTools << saleColumns;
    }

    // Captions, commands and grid of each mode; a new bill proposes the
    // day's first number of its kind, quantity 1 and discount 1.
    void modes()
    {
        // A fresh shop holds no document of any kind dated today, so each window proposes the
        // counter 0001.
        QFETCH(Kind, kind);
        QFETCH(QString, objectName);
        QFETCH(QStringList, captions);
        QFETCH(QString, prefix);
        QFETCH(QStringList, tools);
        QFETCH(QStringList, columns);
        Shop s;
        const auto window = openBill(kind);

        QCOMPARE(window->objectName(), objectName);
        QCOMPARE(window->windowTitle(), captions[0]);
        QStringList groups;
        for (const QGroupBox *group : window->findChildren<QGroupBox *>())
            groups << group->title();
        // Exactly two group boxes, header first, so an extra or reordered group fails.
        QCOMPARE(groups, (QStringList{u"业务单据头"_s, captions[1]}));
        QStringList labels;
        for (const QLabel *label : window->findChildren<QLabel *>())
            labels << label->text();
        QVERIFY2(labels.contains(captions[2]), qPrintable(labels.join(u',')));

        QStringList toolCaptions;
        for (const QToolButton *tool : window->findChildren<QToolButton *>()) {
            // Only the toolbar buttons are named ToolButton…, which keeps the party and goods
            // lookup buttons out of the list.
            if (tool->objectName().startsWith(u"ToolButton"_s))
                toolCaptions << tool->text();
        }
        // Both lists are sorted because findChildren gives no order worth comparing.
        toolCaptions.sort();
        tools.sort();
        QCOMPARE(toolCaptions, tools);
        QStringList titles;
        for (const GridColumn &column : window->grid()->columns())
            titles << column.title;
        QCOMPARE(titles, columns);

        QCOMPARE(control<QLineEdit>(*window, u"Edit1"_s)->text(), prefix + Today + u"0001"_s);
        QCOMPARE(control<QDateEdit>(*window, u"DateTimePicker1"_s)->date(), QDate::currentDate());
        // A new bill's panel: nothing in the reference, unit price and total, quantity 1 and
        // discount 1.
        QCOMPARE(panel(*window), u"0 1 0 1 0"_s);
    }

    // The wholesale level box takes the shop's names of the sale prices.
    void levelNamesFromTheShop()
    {
        // The names file is written before the window is built, since the level box is filled at
        // construction.
        Shop s;
        QFile names(s.folder.filePath(u"defItem.dat"_s));
        QVERIFY(names.open(QIODevice::WriteOnly));
        names.write("saleprice1=零售价\nsaleprice2=会员价\nsaleprice3=批发价\nsaleprice4=团购价\n");
        names.close();
        WholesaleWindow window(WholesaleWindow::Sale);
        auto *level = control<QComboBox>(window, u"ComboBox3"_s);
        QStringList items;
        for (int i = 0; i < level->count(); ++i)
            items << level->itemText(i);
        QCOMPARE(items, (QStringList{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"团购价"_s}));
        // Without a client the first level is current.
        QCOMPARE(level->currentIndex(), 0);
    }

    // A purchase as a user makes it: supplier, one goods item found by its
    // name, another picked in the goods dialog among several, the settlement
    // with the rest owed, the print question once the document is committed,
    // and a fresh bill after it.
    void purchaseSavedEndToEnd()
    {
        Shop s;
        PurchaseWindow window(PurchaseWindow::Purchase);
        chooseParty(s, window);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), u"城东批发部"_s);
        QCOMPARE(window.partyId(), u"S001"_s);

        // Typing the name resolves it: the code box then holds G001 and the panel proposes the
        // goods' purchase price 2.
        enterCode(window, u"可乐"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), u"G001"_s);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit2"_s)->text(), u"可乐"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit3"_s)->text(), u"瓶"_s);
        QCOMPARE(panel(window), u"2 1 2 1 2"_s);
        QCOMPARE(window.focusWidget(), control<NumberEdit>(window, u"VelNumEdit1"_s));
        control<NumberEdit>(window, u"VelNumEdit1"_s)->setValue(10);
        control<NumberEdit>(window, u"VelNumEdit2"_s)->setValue(0.9);
        // 2 × 0.9 = 1.8 unit price, and 1.8 × 10 = 18 in all.
        QCOMPARE(panel(window), u"2 0.9 1.8 10 18"_s);
        control<QPushButton>(window, u"BitBtn1"_s)->click();
        // The panel is ready for the next goods.
        QCOMPARE(panel(window), u"0 1 0 1 0"_s);
        QCOMPARE(control<QLineEdit>(window, u"Edit2"_s)->text(), QString());

        // Both goods' barcodes begin so: the dialog decides.
        s.prompt.dialogs.enqueue(pick(u"goodsid"_s, u"G002"_s));
        // 690100 starts both barcodes, so the selection dialog opens and the queued pick takes
        // G002; a unit price of 2 against its reference 2.5 gives a discount of 2 ÷ 2.5 = 0.8.
        addGoods(window, u"690100"_s, 4, 2);
        QCOMPARE(window.lines().count(), 2);
        QCOMPARE(window.lines().number(1, u"rebate"_s), 0.8);
        QCOMPARE(window.lines().number(1, u"ckprice"_s), 2.5);
        // 18 + 4 × 2 = 26, formatted with the currency sign and two decimals.
        QCOMPARE(window.grid()->footerText(window.grid()->columnOf(u"totalmoney"_s)), u"￥26.00"_s);
        // The remark is typed with spaces around it; the stored header holds it trimmed.
        control<LabeledEdit>(window, u"LabeledEdit1"_s)->setText(u" 月初补货 "_s);

        const QString number = u"CG"_s + Today + u"0001"_s;
        double due = 0;
        // The handlers are taken in order: the settlement pays 20 with the rest owed, Yes answers
        // the print question, and the next handler accepts the preview.
        s.prompt.dialogs.enqueue(settle(20, true, &due));
        s.prompt.answers.enqueue(true);
        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Accepted); }); // preview
        // A second connection only sees committed data, so finding the document there while the
        // main connection is out of its transaction proves the commit came before the question.
        Database otherTill(s.shop.settings());
        otherTill.open(true);
        bool committedBeforeQuestion = false;
        s.prompt.onQuestion = [&] {
            committedBeforeQuestion =
                !s.db().inTransaction() && DataRoutines::documentExists(otherTill, number);
        };
        s.prompt.shown.clear();
        control<QToolButton>(window, u"ToolButton3"_s)->click();

        // The settlement was handed the line total 26.
        QCOMPARE(due, 26.0);
        QVERIFY(committedBeforeQuestion);
        QCOMPARE(s.prompt.texts(),
                 (QStringList{u"TReckonFrm"_s, u"数据保存完成,是否打印？"_s, u"PrintPreview"_s}));
        // A purchase stores its money negative: transmoney −26, factmoney −20 for the 20 paid,
        // inoutflag 1.
        QCOMPARE(s.header(number), u"采购入库 S001 -26 -20 1 000 月初补货"_s);
        // Purchase lines store the reference as goodscost, 0 as goodsprice, the discount and the
        // unit price; nmoney is negative as in the header.
        QCOMPARE(s.lines(number),
                 (QStringList{u"G001 10 -18 2 0 0.9 1.8"_s, u"G002 4 -8 2.5 0 0.8 2"_s}));
        // 10 in stock plus 10 bought; G002 had none and now has 4.
        QCOMPARE(s.stock(u"G001"_s), 20.0);
        QCOMPARE(s.stock(u"G002"_s), 4.0);
        // (2 × 10 + 18) ÷ 20; goods without a cost price take the line's.
        const auto prices = s.db().query(
            u"select goodsid,inprice,priorprice,costprice from goodsinfo order by goodsid"_s);
        QVERIFY(!prices.isEmpty());
        QCOMPARE((QList<double>{prices.number(u"inprice"_s), prices.number(u"priorprice"_s),
                                prices.number(u"costprice"_s)}),
                 (QList<double>{1.8, 1.8, 1.9}));
        const auto second = prices.row(1);
        QCOMPARE((QList<double>{second.number(u"inprice"_s), second.number(u"priorprice"_s),
                                second.number(u"costprice"_s)}),
                 (QList<double>{2, 2, 2}));

        // A fresh bill.
        QVERIFY(window.lines().isEmpty());
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), QString());
        QCOMPARE(window.partyId(), QString());
        QCOMPARE(control<LabeledEdit>(window, u"LabeledEdit1"_s)->text(), QString());
        // The saved bill took 0001, so the next proposal is 0002.
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), u"CG"_s + Today + u"0002"_s);
        QCOMPARE(panel(window), u"0 1 0 1 0"_s);
    }

    // What leaves the shop must be in stock, each line on its own against
    // the whole stock: purchase returns always, wholesale sales unless the
    // station lets goods go beyond stock. A return stores positive money.
    void stockAndSigns_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("beyondStockAllowed");
        QTest::addColumn<QList<double>>("quantities"); // lines of 可乐 at 3
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("header"); // type transmoney factmoney inoutflag
        QTest::addColumn<double>("stock");   // of 可乐 after, 10 before

        // 12 out of a stock of 10 is refused; nothing is stored and the stock stays 10.
        QTest::newRow("purchase return beyond stock")
            << Kind::PurchaseReturn << false << QList<double>{12}
            << u"【可乐】库存不足，停止退货！"_s << QString() << 10.0;
        // Each line of 6 passes on its own against 10, though together they take the stock to −2.
        QTest::newRow("purchase return, two lines each within stock")
            << Kind::PurchaseReturn << false << QList<double>{6, 6} << QString()
            << u"采购退货 36 36 -1"_s << -2.0;
        // Returning exactly the stock on hand is allowed, leaving 0.
        QTest::newRow("purchase return of all the stock")
            << Kind::PurchaseReturn << false << QList<double>{10} << QString()
            << u"采购退货 30 30 -1"_s << 0.0;
        QTest::newRow("sale beyond stock")
            << Kind::WholesaleSale << false << QList<double>{11}
            << u"【可乐】库存不足，停止销售！"_s << QString() << 10.0;
        // 11 at 3 is 33; leaving 10 − 11 = −1.
        QTest::newRow("sale beyond stock, allowed")
            << Kind::WholesaleSale << true << QList<double>{11} << QString()
            << u"销售出库 33 33 -1"_s << -1.0;
        // 20 come back in, 10 + 20 = 30; an inflow stores its money negative, with inoutflag 1.
        QTest::newRow("sale return is never checked")
            << Kind::WholesaleReturn << false << QList<double>{20} << QString()
            << u"销售退货 -60 -60 1"_s << 30.0;
    }

    void stockAndSigns()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, beyondStockAllowed);
        QFETCH(QList<double>, quantities);
        QFETCH(QString, refusal);
        QFETCH(QString, header);
        QFETCH(double, stock);
        Shop s;
        s.settings.allowIssueBeyondStock = beyondStockAllowed;
        // Merging is off so repeated lines of the same goods stay apart, as the two-line row
        // needs.
        s.settings.mergeSameGoods = false;
        const auto window = openBill(kind);
        chooseParty(s, *window);
        for (const double quantity : quantities)
            addGoods(*window, u"G001"_s, quantity, 3);
        const QString number = control<QLineEdit>(*window, u"Edit1"_s)->text();

        s.prompt.shown.clear();
        // The settlement pays 1000 against totals far below; the expected headers show factmoney
        // equal to the total, not 1000.
        s.prompt.dialogs.enqueue(settle(1000));
        window->save();

        if (!refusal.isEmpty()) {
            QCOMPARE(s.prompt.texts(), QStringList{refusal});
            QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
            QCOMPARE(s.header(number), QString());
            // A refusal leaves the bill's lines in the window.
            QCOMPARE(window->lines().count(), quantities.size());
        } else {
            QCOMPARE(s.prompt.shown.first().text, u"TReckonFrm"_s);
            const QString party = isPurchase(kind) ? u"S001"_s : u"C001"_s;
            const QStringList parts = header.split(u' ');
            // The party and operator are filled in here, and the remark is empty since none was
            // typed.
            QCOMPARE(s.header(number), QStringList({parts[0], party, parts[1], parts[2], parts[3],
                                                    u"000"_s, QString()})
                                           .join(u' '));
            const bool out = kind == Kind::PurchaseReturn || kind == Kind::WholesaleSale;
            const QStringList lines = s.lines(number);
            QCOMPARE(lines.size(), quantities.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const QStringList values = lines[i].split(u' ');
                // Goods leaving the shop store a negative quantity and positive money; goods
                // coming in the opposite.
                QCOMPARE(values[1].toDouble(), out ? -quantities[i] : quantities[i]);
                QCOMPARE(values[2].toDouble(), (out ? 3 : -3) * quantities[i]);
            }
        }
        QCOMPARE(s.stock(u"G001"_s), stock);
    }

    // A client brings his discount and price level: lines start at his
    // level's price less his discount, and the discount comes back after
    // each line; the level box puts its price into the panel.
    void clientPriceAndDiscount()
    {
        Shop s;
        WholesaleWindow window(WholesaleWindow::Sale);
        auto *level = control<QComboBox>(window, u"ComboBox3"_s);
        chooseParty(s, window);
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), u"张三超市"_s);
        // The client's price level makes the third level (售价3) current and brings his discount of
        // 0.9.
        QCOMPARE(level->currentIndex(), 2);
        // Choosing the client leaves the price box alone.
        QCOMPARE(panel(window), u"0 0.9 0 1 0"_s);

        enterCode(window, u"6901001"_s);
        // G001's third sale price is 4; with the 0.9 discount the unit price is 3.6.
        QCOMPARE(panel(window), u"4 0.9 3.6 1 3.6"_s);
        QCOMPARE(control<QLineEdit>(window, u"edtspec"_s)->text(), u"500ml"_s);
        control<NumberEdit>(window, u"VelNumEdit1"_s)->setValue(5);
        QCOMPARE(panel(window), u"4 0.9 3.6 5 18"_s);
        level->setCurrentIndex(0);
        // The first level's price is 3: 3 × 0.9 = 2.7, and 2.7 × 5 = 13.5.
        QCOMPARE(panel(window), u"3 0.9 2.7 5 13.5"_s);
        control<QPushButton>(window, u"BitBtn1"_s)->click();

        const LineTable &lines = window.lines();
        QCOMPARE(lines.count(), 1);
        const QVariantMap line = lines.record(0);
        QCOMPARE(line.value(u"ckprice"_s).toDouble(), 3.0);
        QCOMPARE(line.value(u"rebate"_s).toDouble(), 0.9);
        QCOMPARE(line.value(u"saleprice"_s).toDouble(), 2.7);
        QCOMPARE(line.value(u"salecount"_s).toDouble(), 5.0);
        QCOMPARE(line.value(u"totalmoney"_s).toDouble(), 13.5);
        // The line takes the goods' cost price 2, not the level's price.
        QCOMPARE(line.value(u"costprice"_s).toDouble(), 2.0);
        QCOMPARE(line.value(u"spec"_s).toString(), u"500ml"_s);
        QCOMPARE(line.value(u"barcode"_s).toString(), u"6901001"_s);
        // After adding, the discount goes back to the client's 0.9 and the spec and barcode boxes
        // are cleared.
        QCOMPARE(panel(window), u"0 0.9 0 1 0"_s);
        QCOMPARE(control<QLineEdit>(window, u"edtspec"_s)->text(), QString());
        QCOMPARE(control<QLineEdit>(window, u"edtbarcode"_s)->text(), QString());

        // Saved: the line keeps the goods' cost and the level's price; the
        // goods' own prices stay.
        s.prompt.dialogs.enqueue(settle(13.5));
        const QString number = control<QLineEdit>(window, u"Edit1"_s)->text();
        window.save();
        // A sale line stores quantity −5, money 13.5, cost 2, the level price 3 as goodsprice,
        // discount 0.9 and unit price 2.7.
        QCOMPARE(s.lines(number), QStringList{u"G001 -5 13.5 2 3 0.9 2.7"_s});
        // A sale leaves the goods' purchase price at 2.
        QCOMPARE(s.db()
                     .query(u"select inprice from goodsinfo where goodsid='G001'"_s)
                     .number(u"inprice"_s),
                 2.0);
    }

    // The panel's prices follow the box the user changed.
    void priceLinkage_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("panel");
        // 雪碧 at 2.5, quantity 4: 2.5 1 2.5 4 10
        QTest::newRow("quantity") << u"VelNumEdit1"_s << 6.0 << u"2.5 1 2.5 6 15"_s;
        // 2.5 × 0.8 = 2 unit price, 2 × 4 = 8.
        QTest::newRow("discount") << u"VelNumEdit2"_s << 0.8 << u"2.5 0.8 2 4 8"_s;
        // A new reference keeps the discount of 1, so the unit price follows it: 3 × 4 = 12.
        QTest::newRow("reference price") << u"ATCurrencyEdit1"_s << 3.0 << u"3 1 3 4 12"_s;
        // A typed unit price gives its discount: 2 ÷ 2.5 = 0.8.
        QTest::newRow("unit price") << u"ATCurrencyEdit2"_s << 2.0 << u"2.5 0.8 2 4 8"_s;
        // A typed total gives the unit price 9 ÷ 4 = 2.25 and from it the discount 2.25 ÷ 2.5 =
        // 0.9.
        QTest::newRow("total") << u"ATCurrencyEdit3"_s << 9.0 << u"2.5 0.9 2.25 4 9"_s;
    }

    void priceLinkage()
    {
        QFETCH(QString, box);
        QFETCH(double, value);
        QFETCH(QString, panel);
        Shop s;
        PurchaseWindow window(PurchaseWindow::Purchase);
        enterCode(window, u"雪碧"_s);
        control<NumberEdit>(window, u"VelNumEdit1"_s)->setValue(4);
        QCOMPARE(::panel(window), u"2.5 1 2.5 4 10"_s);
        // Quantity and discount are NumberEdits, the prices and total MoneyEdits, so the box is
        // looked up by type.
        if (auto *number = window.findChild<NumberEdit *>(box))
            number->setValue(value);
        else
            control<MoneyEdit>(window, box)->setValue(value);
        // The fetched panel string hides the helper of the same name, hence the global scope.
        QCOMPARE(::panel(window), panel);
    }

    // Goods without a purchase price: Enter in the unit price or the total
    // fills the reference price in from them.
    void referenceFromEnter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("panel");
        QTest::newRow("unit price") << u"ATCurrencyEdit2"_s << 4.0 << u"5 0.8 4 2 8"_s;
        QTest::newRow("total") << u"ATCurrencyEdit3"_s << 12.0 << u"7.5 0.8 6 2 12"_s;
    }

    void referenceFromEnter()
    {
        QFETCH(QString, box);
        QFETCH(double, value);
        QFETCH(QString, panel);
        Shop s;
        // G002 gets no purchase price, so the reference starts at 0 and only Enter can fill it.
        s.db().execute(u"update goodsinfo set inprice=0 where goodsid='G002'"_s);
        PurchaseWindow window(PurchaseWindow::Purchase);
        enterCode(window, u"雪碧"_s);
        control<NumberEdit>(window, u"VelNumEdit1"_s)->setValue(2);
        control<NumberEdit>(window, u"VelNumEdit2"_s)->setValue(0.8);
        auto *edit = control<MoneyEdit>(window, box);
        edit->setValue(value);
        // Enter in the unit price gives the reference 4 ÷ 0.8 = 5; Enter in the total gives the
        // unit price 12 ÷ 2 = 6 and the reference 6 ÷ 0.8 = 7.5.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(::panel(window), panel);
    }

    // "添加" refuses what would make a wrong line, in each window's words.
    void addRefusals_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<bool>("zeroAllowed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no goods") << Kind::Purchase << QString() << 2.0 << false
                                  << u"请选择商品！"_s << u"Edit2"_s;
        QTest::newRow("a code of no goods")
            << Kind::WholesaleSale << u"NOPE"_s << 2.0 << false << u"请选择商品！"_s << u"Edit2"_s;
        QTest::newRow("purchase at 0") << Kind::Purchase << u"G001"_s << 0.0 << false
                                       << u"单价不能为零，请重新输入！"_s << u"ATCurrencyEdit2"_s;
        // A wholesale return gets the sale wording for a price of 0.
        QTest::newRow("sale at 0") << Kind::WholesaleReturn << u"G001"_s << 0.0 << false
                                   << u"售价不能为零，请重新输入！"_s << u"ATCurrencyEdit2"_s;
        QTest::newRow("at 0 where the station allows it")
            << Kind::WholesaleSale << u"G001"_s << 0.0 << true << QString() << u"Edit2"_s;
    }

    void addRefusals()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, code);
        QFETCH(double, unitPrice);
        QFETCH(bool, zeroAllowed);
        QFETCH(QString, refusal);
        QFETCH(QString, focus);
        Shop s;
        s.settings.allowZeroPriceLines = zeroAllowed;
        const auto window = openBill(kind);
        // The code is set without Return, so 添加 itself has to look the code up; the allowed row
        // still ends with a line.
        control<QLineEdit>(*window, u"Edit2"_s)->setText(code);
        control<MoneyEdit>(*window, u"ATCurrencyEdit2"_s)->setValue(unitPrice);
        control<QPushButton>(*window, u"BitBtn1"_s)->click();
        QCOMPARE(s.prompt.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(window->lines().count(), refusal.isEmpty() ? 1 : 0);
        // A refusal puts the focus on the box at fault; a line added sends it back to the code box
        // for the next goods.
        QCOMPARE(window->focusWidget()->objectName(), focus);
    }

    // With merging on the same goods adds to its line at the line's price.
    void sameGoods_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QStringList>("lines");
        // The first add takes G001's proposed price 2, giving 2 × 2 = 4; merged, the 3 more go on
        // that line at its price 2, so 5 × 2 = 10 and the typed 2.5 is unused.
        QTest::newRow("merged") << true << QStringList{u"G001 5 10"_s};
        // Apart, the second line keeps its own price: 3 × 2.5 = 7.5.
        QTest::newRow("apart") << false << QStringList{u"G001 2 4"_s, u"G001 3 7.5"_s};
    }

    void sameGoods()
    {
        QFETCH(bool, merge);
        QFETCH(QStringList, lines);
        Shop s;
        s.settings.mergeSameGoods = merge;
        PurchaseWindow window(PurchaseWindow::Purchase);
        addGoods(window, u"G001"_s, 2);
        addGoods(window, u"G001"_s, 3, 2.5);
        QStringList got;
        for (int row = 0; row < window.lines().count(); ++row) {
            got << u"%1 %2 %3"_s.arg(window.lines().text(row, u"goodsid"_s))
                       .arg(window.lines().number(row, u"salecount"_s))
                       .arg(window.lines().number(row, u"totalmoney"_s));
        }
        QCOMPARE(got, lines);
    }

    // The line editor changes a line; its amount is the new unit price at
    // the new quantity. Delete asks first.
    void editAndDeleteLines()
    {
        Shop s;
        PurchaseWindow window(PurchaseWindow::Purchase);
        addGoods(window, u"G001"_s, 2);
        addGoods(window, u"G002"_s, 1);
        window.grid()->setCurrentRow(0);
        QList<double> shown;
        s.prompt.dialogs.enqueue([&shown](QDialog &d) {
            for (const QString &box :
                 {u"Cne_Num"_s, u"Cne_rabate"_s, u"ATC_price"_s, u"ATC_price2"_s})
                shown << control<MoneyEdit>(d, box)->value();
            control<MoneyEdit>(d, u"Cne_Num"_s)->setValue(6);
            control<MoneyEdit>(d, u"ATC_price2"_s)->setValue(1.5);
            control<QPushButton>(d, u"BitBtn1"_s)->click();
            return d.result();
        });
        // Return on the grid opens the line editor on the current row.
        QTest::keyClick(window.grid()->view(), Qt::Key_Return);
        // The editor opens with the line's quantity 2, discount 1, price 2 and unit price 2.
        QCOMPARE(shown, (QList<double>{2, 1, 2, 2}));
        const QVariantMap line = window.lines().record(0);
        QCOMPARE(line.value(u"salecount"_s).toDouble(), 6.0);
        QCOMPARE(line.value(u"saleprice"_s).toDouble(), 1.5);
        // The new unit price 1.5 over the price 2 is a discount of 0.75, and 6 × 1.5 = 9.
        QCOMPARE(line.value(u"rebate"_s).toDouble(), 0.75);
        QCOMPARE(line.value(u"totalmoney"_s).toDouble(), 9.0);

        window.grid()->setCurrentRow(1);
        // No to the delete question leaves both lines; Yes then removes the current one.
        s.prompt.answers.enqueue(false);
        control<QPushButton>(window, u"BitBtn2"_s)->click();
        QCOMPARE(window.lines().count(), 2);
        s.prompt.answers.enqueue(true);
        control<QPushButton>(window, u"BitBtn2"_s)->click();
        QCOMPARE(window.lines().count(), 1);
        QCOMPARE(s.prompt.texts(),
                 (QStringList{u"TModGoodsInfoFrm"_s, u"确定要删除您选择的记录吗？"_s,
                              u"确定要删除您选择的记录吗？"_s}));
    }

    // The save's refusals before the settlement, first one first.
    void saveRefusals_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        QTest::newRow("purchase without a number")
            << Kind::Purchase << u"number"_s << u"单据编号不能为空！"_s << u"Edit1"_s;
        QTest::newRow("sale without a number")
            << Kind::WholesaleSale << u"number"_s << u"单据编号不能为空！"_s << u"Edit1"_s;
        QTest::newRow("purchase without a supplier")
            << Kind::Purchase << u"party"_s << u"请选择供应商！"_s << u"ButtonEdit1"_s;
        QTest::newRow("return without a client")
            << Kind::WholesaleReturn << u"party"_s << u"请选择客户！"_s << u"ButtonEdit1"_s;
        QTest::newRow("purchase without lines")
            << Kind::PurchaseReturn << u"lines"_s << u"没有要保存的业务数据！"_s << u"Edit2"_s;
        QTest::newRow("sale without lines")
            << Kind::WholesaleSale << u"lines"_s << u"没有要保存的业务数据！"_s << u"Edit2"_s;
    }

    void saveRefusals()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, missing);
        QFETCH(QString, refusal);
        QFETCH(QString, focus);
        Shop s;
        const auto window = openBill(kind);
        // Only the part named by the row is left out, so the save stops at that refusal; the
        // checks go number, party, lines.
        if (missing != u"party"_s)
            chooseParty(s, *window);
        if (missing != u"lines"_s)
            addGoods(*window, u"G001"_s, 1, 3);
        if (missing == u"number"_s)
            control<QLineEdit>(*window, u"Edit1"_s)->setText(u"  "_s);
        control<QLineEdit>(*window, u"Edit2"_s)->setFocus();
        s.prompt.shown.clear();
        // The settlement is queued, but a refusal comes before it opens, so only the refusal is
        // shown.
        s.prompt.dialogs.enqueue(settle(1000));
        window->save();
        QCOMPARE(s.prompt.texts(), QStringList{refusal});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(window->focusWidget()->objectName(), focus);
        // Only the seeded opening purchase is in the database.
        QCOMPARE(s.documents(), 1);
    }

    // A number typed by the user that another document holds is refused
    // before the settlement; another typed number saves.
    void typedNumberTaken_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("purchase") << Kind::Purchase << u"CG"_s;
        QTest::newRow("sale") << Kind::WholesaleSale << u"XS"_s;
    }

    void typedNumberTaken()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, prefix);
        Shop s;
        const QString taken = prefix + Today + u"0001"_s;
        // A header with today's first number of this kind is put in first.
        s.db().execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                       "values(:tc,'x','2020-01-01 08:00:00','000')"_s,
                       {taken});
        const auto window = openBill(kind);
        auto *number = control<QLineEdit>(*window, u"Edit1"_s);
        // The proposal passes the number in use.
        QCOMPARE(number->text(), prefix + Today + u"0002"_s);
        chooseParty(s, *window);
        addGoods(*window, u"G001"_s, 1, 3);
        // Spaces around a typed number are trimmed before it is looked up, so this is refused as
        // taken.
        number->setText(u" "_s + taken + u" "_s);
        s.prompt.shown.clear();
        s.prompt.dialogs.enqueue(settle(3));
        window->save();
        QCOMPARE(s.prompt.texts(), QStringList{u"单据编号已存在，请更换！"_s});
        QCOMPARE(window->focusWidget(), number);
        // The opening purchase and the inserted header, and no lines were added under the taken
        // number.
        QCOMPARE(s.documents(), 2);
        QCOMPARE(s.lines(taken), QStringList());

        const QString typed = prefix + Today + u"0009"_s;
        number->setText(typed);
        s.prompt.shown.clear();
        // The settlement queued before the refusal was never taken, so this save uses it.
        window->save();
        QCOMPARE(
            s.prompt.texts(),
            (QStringList{u"TReckonFrm"_s, isPurchase(kind) ? u"数据保存完成,是否打印？"_s
                                                           : u"数据保存完成,是否打印此单据？"_s}));
        QCOMPARE(s.lines(typed).size(), 1);
    }

    // The number the window proposed is saved by another till meanwhile:
    // the bill goes under the next free number instead of being refused.
    void proposedNumberTakenMovesOn()
    {
        Shop s;
        WholesaleWindow window(WholesaleWindow::Return);
        const QString proposed = u"XT"_s + Today + u"0001"_s;
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), proposed);
        chooseParty(s, window);
        addGoods(window, u"G002"_s, 2, 4);

        Database otherTill(s.shop.settings());
        otherTill.open(true);
        Document theirs;
        theirs.kind = Kind::WholesaleReturn;
        theirs.number = proposed;
        theirs.date = QDateTime::currentDateTime();
        theirs.operatorId = u"001"_s;
        theirs.lines = {{u"G001"_s, u"可乐"_s, 3, 2, 1, 3, 1, 3, u"瓶"_s}};
        // The other till's post returns the number it stored the document under, here the one this
        // window proposed.
        QCOMPARE(DocumentPosting::post(otherTill, theirs), proposed);

        s.prompt.dialogs.enqueue(settle(8));
        window.save();
        // The client's selection dialog is still in the list, since it was not cleared.
        QCOMPARE(s.prompt.texts(), (QStringList{u"TSelClientFrm"_s, u"TReckonFrm"_s,
                                                u"数据保存完成,是否打印此单据？"_s}));
        QCOMPARE(s.lines(proposed), QStringList{u"G001 1 -3 2 3 1 3"_s});
        // 4 on 售价3 of 4.4 is a discount of 0.91.
        QCOMPARE(s.lines(u"XT"_s + Today + u"0002"_s), QStringList{u"G002 2 -8 0 4.4 0.91 4"_s});
        // Two numbers are used today, so the next proposal is 0003.
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), u"XT"_s + Today + u"0003"_s);
    }

    // Paid in part with the rest owed, the header keeps what came in; a
    // negative amount typed counts as nothing paid.
    void partPayments_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("factmoney");
        // 4 × 3 = 12 total; paid 5 leaves 7 open.
        QTest::newRow("part paid") << 5.0 << 5.0;
        // A negative payment is stored as 0, leaving all 12 open.
        QTest::newRow("negative typed") << -5.0 << 0.0;
    }

    void partPayments()
    {
        QFETCH(double, paid);
        QFETCH(double, factmoney);
        Shop s;
        WholesaleWindow window(WholesaleWindow::Sale);
        chooseParty(s, window);
        addGoods(window, u"G001"_s, 4, 3);
        const QString number = control<QLineEdit>(window, u"Edit1"_s)->text();
        s.prompt.dialogs.enqueue(settle(paid, true));
        window.save();
        const auto rs =
            s.db().query(u"select factmoney,transmoney-factmoney-yhmoney as open from transinfo "
                         "where transcode=:tc"_s,
                         {number});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.number(u"factmoney"_s), factmoney);
        QCOMPARE(rs.number(u"open"_s), 12 - factmoney);
    }

    // The settlement cancelled saves nothing; a statement the database
    // refuses rolls everything back and shows the database's own words,
    // the bill staying as it was.
    void failedSaves()
    {
        Shop s;
        PurchaseWindow window(PurchaseWindow::Purchase);
        chooseParty(s, window);
        addGoods(window, u"G001"_s, 5, 3);
        const QString number = control<QLineEdit>(window, u"Edit1"_s)->text();

        s.prompt.shown.clear();
        s.prompt.dialogs.enqueue(&cancel);
        window.save();
        QCOMPARE(s.prompt.texts(), QStringList{u"TReckonFrm"_s});
        // A cancelled settlement stores nothing; only the opening purchase is there.
        QCOMPARE(s.documents(), 1);

        // With the lines table gone, the insert of the lines fails inside the save's transaction.
        s.db().execute(u"drop table transdetail"_s);
        s.prompt.shown.clear();
        s.prompt.dialogs.enqueue(settle(15));
        control<QToolButton>(window, u"ToolButton3"_s)->click();
        // The settlement and then the database error.
        QCOMPARE(s.prompt.shown.size(), 2);
        const ScriptedPrompt::Shown &error = s.prompt.shown.last();
        QCOMPARE(error.icon, Prompt::Icon::Error);
        QCOMPARE(error.title, u"系统提示"_s);
        QVERIFY2(error.text.contains(u"transdetail"_s), qPrintable(error.text));
        QVERIFY(!s.db().inTransaction());
        QCOMPARE(s.documents(), 1);
        // A purchase at 3 would have moved G001's purchase price; it is still 2, so the rollback
        // covered the goods too.
        QCOMPARE(s.db()
                     .query(u"select inprice from goodsinfo where goodsid='G001'"_s)
                     .number(u"inprice"_s),
                 2.0);
        // The window keeps its line, number and supplier so the user can save again.
        QCOMPARE(window.lines().count(), 1);
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), number);
        QCOMPARE(window.partyId(), u"S001"_s);
    }

    // A stored sale of 10 可乐, whose stock is 0 since, opened for editing:
    // its lines and client come back, a cancelled settlement leaves it as
    // it was, and a save replaces it under its own number, counting its own
    // units as back in stock. Then the window goes on as a new bill.
    void editReplacesStoredSale()
    {
        Shop s;
        Document sale;
        sale.kind = Kind::WholesaleSale;
        sale.date = QDateTime(QDate(2020, 3, 14), QTime(9, 30));
        sale.partyId = u"C001"_s;
        sale.operatorId = u"000"_s;
        sale.remark = u"老客户"_s;
        sale.paid = 30;
        sale.lines = {{u"G001"_s, u"可乐"_s, 3, 2, 1, 3, 10, 30, u"瓶"_s}};
        // Posting the sale of 10 takes G001's stock of 10 to 0.
        const QString number = DocumentPosting::post(s.db(), sale, sale.date);
        QCOMPARE(s.stock(u"G001"_s), 0.0);

        const std::optional<Document> stored = DocumentPosting::stored(s.db(), number);
        QVERIFY(stored);
        WholesaleWindow window(*stored);
        QCOMPARE(window.mode(), WholesaleWindow::Sale);
        QVERIFY(window.isEditing());
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), number);
        QCOMPARE(control<QDateEdit>(window, u"DateTimePicker1"_s)->date(), QDate(2020, 3, 14));
        QCOMPARE(control<QLineEdit>(window, u"ButtonEdit1"_s)->text(), u"张三超市"_s);
        QCOMPARE(control<LabeledEdit>(window, u"LabeledEdit1"_s)->text(), u"老客户"_s);
        QCOMPARE(window.lines().count(), 1);
        QCOMPARE(window.lines().number(0, u"salecount"_s), 10.0);
        QCOMPARE(window.lines().number(0, u"totalmoney"_s), 30.0);

        window.grid()->setCurrentRow(0);
        s.prompt.dialogs.enqueue([](QDialog &d) {
            control<MoneyEdit>(d, u"Cne_Num"_s)->setValue(8);
            control<QPushButton>(d, u"BitBtn1"_s)->click();
            return d.result();
        });
        // The quantity goes from 10 to 8 at 3, so 24.
        window.editLine();
        QCOMPARE(window.lines().number(0, u"totalmoney"_s), 24.0);

        s.prompt.dialogs.enqueue(&cancel);
        window.save();
        // A cancelled settlement leaves the stored sale at 10 and the window still editing.
        QCOMPARE(s.lines(number), QStringList{u"G001 -10 30 2 3 1 3"_s});
        QVERIFY(window.isEditing());
        QCOMPARE(window.lines().count(), 1);

        double due = 0;
        s.prompt.dialogs.enqueue(settle(24, false, &due));
        s.prompt.shown.clear();
        window.save();
        // The settlement is handed the edited total 24.
        QCOMPARE(due, 24.0);
        QCOMPARE(s.prompt.texts(),
                 (QStringList{u"TReckonFrm"_s, u"数据保存完成,是否打印此单据？"_s}));
        QCOMPARE(s.lines(number), QStringList{u"G001 -8 24 2 3 1 3"_s});
        // The replaced header keeps its number, client and remark with the new total 24.
        QCOMPARE(s.header(number), u"销售出库 C001 24 24 -1 000 老客户"_s);
        // The sale is replaced, not added, so there are still two documents.
        QCOMPARE(s.documents(), 2);
        // Its own 10 units count as back in stock before the 8 leave: 0 + 10 − 8 = 2.
        QCOMPARE(s.stock(u"G001"_s), 2.0);
        // The stored date stays the sale's own, not the day of the edit.
        QCOMPARE(s.db()
                     .query(u"select substr(transdate,1,10) as d from transinfo "
                            "where transcode=:tc"_s,
                            {number})
                     .text(u"d"_s),
                 u"2020-03-14"_s);

        QVERIFY(!window.isEditing());
        QVERIFY(window.lines().isEmpty());
        // The edited sale is dated in the past, so today's counter for sales still starts at 0001.
        QCOMPARE(control<QLineEdit>(window, u"Edit1"_s)->text(), u"XS"_s + Today + u"0001"_s);
        QCOMPARE(control<QDateEdit>(window, u"DateTimePicker1"_s)->date(), QDate::currentDate());
    }

    // A stored return opens as a return.
    void storedReturnOpensAsReturn()
    {
        Shop s;
        Document back;
        back.kind = Kind::WholesaleReturn;
        back.date = QDateTime::currentDateTime();
        back.partyId = u"C001"_s;
        back.operatorId = u"000"_s;
        back.lines = {{u"G002"_s, u"雪碧"_s, 4, 2, 1, 4, 1, 4, u"瓶"_s}};
        const QString number = DocumentPosting::post(s.db(), back);
        // The window's mode and title come from the stored document's kind.
        WholesaleWindow window(*DocumentPosting::stored(s.db(), number));
        QCOMPARE(window.mode(), WholesaleWindow::Return);
        QCOMPARE(window.windowTitle(), u"销售退货"_s);
        QCOMPARE(window.kind(), Kind::WholesaleReturn);
    }

    // The bill printed through its template with the window's values.
    void printedBill_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("purchase") << Kind::Purchase
                                  << QStringList{u"幸福超市"_s,
                                                 u"采购入库单"_s,
                                                 u"供应商：城东批发部（S001）"_s,
                                                 u"单据编号：CG"_s + Today + u"0001"_s,
                                                 u"操作员：000"_s,
                                                 u"可乐"_s,
                                                 u"大写合计：陆元整"_s,
                                                 u"备注：急用"_s};
        QTest::newRow("sale return") << Kind::WholesaleReturn
                                     << QStringList{u"幸福超市"_s,
                                                    u"销售退货单"_s,
                                                    u"客户：张三超市（C001）"_s,
                                                    u"单据编号：XT"_s + Today + u"0001"_s,
                                                    u"操作员：系统管理员"_s,
                                                    u"500ml"_s,
                                                    u"大写合计：陆元整"_s,
                                                    u"备注：急用"_s,
                                                    u"地址：人民路1号"_s,
                                                    u"电话：12345678"_s};
    }

    void printedBill()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, parts);
        Shop s;
        const auto window = openBill(kind);
        chooseParty(s, *window);
        // 2 × 3 = 6 in all, which the printed total in capital numerals stands for.
        addGoods(*window, u"G001"_s, 2, 3);
        control<LabeledEdit>(*window, u"LabeledEdit1"_s)->setText(u"急用"_s);
        // The report is built from the window's current values, before anything is saved.
        const QString text = joined(window->report());
        const QString date = u"开单日期："_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        // The issue date is checked on every row.
        for (const QString &part : parts + QStringList{date})
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));

        s.prompt.shown.clear();
        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Accepted); });
        // The print button opens the preview, which the queued handler accepts.
        control<QToolButton>(*window, u"ToolButton6"_s)->click();
        QCOMPARE(s.prompt.texts(), QStringList{u"PrintPreview"_s});

        // Nothing to print without lines.
        window->lines().clear();
        s.prompt.shown.clear();
        // With no lines printing shows nothing at all.
        window->print();
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // Leaving with lines asks first; No keeps the window open.
    void closingAsks()
    {
        Shop s;
        WholesaleWindow window(WholesaleWindow::Sale);
        QSignalSpy closed(&window, &QDialog::rejected);
        addGoods(window, u"G001"_s, 1, 3);
        s.prompt.answers.enqueue(false);
        // No to the leaving question keeps the window, so rejected is not emitted.
        control<QToolButton>(window, u"ToolButton7"_s)->click();
        QCOMPARE(closed.count(), 0);
        s.prompt.answers.enqueue(true);
        // Yes lets reject go through, emitting rejected once.
        window.reject();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(s.prompt.texts(), (QStringList{u"单据数据没有保存，确定退出吗？"_s,
                                                u"单据数据没有保存，确定退出吗？"_s}));

        // An empty bill closes without a word.
        PurchaseWindow empty(PurchaseWindow::Purchase);
        QSignalSpy emptyClosed(&empty, &QDialog::rejected);
        s.prompt.shown.clear();
        // A bill without lines closes without asking.
        empty.reject();
        QCOMPARE(emptyClosed.count(), 1);
        QVERIFY(s.prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestBillWindows)
#include "tst_billwindows.moc"

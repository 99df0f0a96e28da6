/*
 * Drives the accounts windows against a seeded database. The Shop fixture installs the shared
 * database, the station settings and a logged-in operator "000", and its destructor removes them
 * in reverse, so every test builds its own Shop first. Dialogs and messages go through
 * ScriptedPrompt, which records each one in shown. It is steered by the answers queue and by
 * dialogs, a queue of scripts that each receive the opened QDialog and return its result; a script
 * must be queued before the click that opens its dialog. Buttons and fields are reached by object
 * name through control, and outcomes are read back with SQL.
 */
#include "Controls.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/documents/Debts.h"
#include "core/documents/OtherCharges.h"
#include "core/text/Formats.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/documents/DebtSettlementDialog.h"
#include "gui/documents/DebtsWindow.h"
#include "gui/documents/InOutLedgerWindow.h"
#include "gui/documents/OtherChargeWindow.h"
#include "gui/documents/PaymentModeReportWindow.h"
#include "gui/documents/SettlementLogWindow.h"
#include "gui/documents/SettlementRecordDialog.h"
#include "gui/documents/TotalSettlementDialog.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/DatePresetBar.h"
#include "gui/grid/GridFilterRow.h"
#include "gui/templates/ReportTemplate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

// Registers Side so that it can be a QTest column type and fetched with QFETCH.
Q_DECLARE_METATYPE(smpos::Debts::Side)

namespace {

using Side = Debts::Side;

// Taken once at start-up. TodayText is the day as Formats::date writes it, which is the form the
// grids show for dates.
const QDate Today = QDate::currentDate();
const QString TodayText = Formats::date(Today);

// The text of the label a form layout puts beside a field.
QString labelOf(const QWidget *field)
{
    // Walks up from the field's parent. At each ancestor, every QFormLayout beneath it, found
    // recursively, is asked for the field's label, and the first QLabel wins. An empty string
    // comes back when no form layout holds the field. The const_cast is there only because
    // labelForField takes a non-const pointer.
    for (QWidget *parent = field->parentWidget(); parent; parent = parent->parentWidget()) {
        for (const QFormLayout *form : parent->findChildren<QFormLayout *>()) {
            if (auto *label =
                    qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(field))))
                return label->text();
        }
    }
    return {};
}

// Returns the field's values for the rows the grid shows, in shown order; document codes by
// default.
QStringList listed(const DataGrid *grid, const QString &field = u"transcode"_s)
{
    QStringList values;
    for (const int row : grid->shownRows())
        values << grid->value(row, field).toString();
    return values;
}

void click(const QObject &window, const QString &button)
{
    // The button is looked up by its object name, the names these windows give their buttons.
    QTest::mouseClick(control<QAbstractButton>(window, button), Qt::LeftButton);
}

QString pdfText(const QString &pdf)
{
    // Extracts the text of the exported PDF with pdftotext, keeping the layout and writing UTF-8
    // to standard output ("-"). A run that fails, takes over 60 seconds or exits non-zero gives a
    // marker text instead, so the contains checks fail and show it.
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<pdftotext failed>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// The accounts windows as a user works them: the open debts of clients and
// suppliers with their search, a settlement of one document and a total
// spread over the oldest, the settlements on record, other income and
// expense, the income and expense list and the money per payment mode.
class TestAccountWindows : public QObject
{
    Q_OBJECT

    // Two clients and a supplier with open documents, the income and expense
    // types, and a program folder holding the shipped list template.
    struct Shop
    {
        TestShop shop;
        QTemporaryDir folder;
        // settings is built from folder, so folder must stay declared above it, because members
        // are built in declaration order.
        StationSettings settings{folder.filePath(u"setup.ini"_s), folder.path()};
        ScriptedPrompt prompt;

        // The default rights are 219 and 220, the export and print rights that reportRights
        // checks; that test passes its own list.
        explicit Shop(const QStringList &rights = {u"219"_s, u"220"_s})
        {
            Database::setShared(&shop.db());
            StationSettings::setCurrent(&settings);
            Session::login(u"000"_s, u"系统管理员"_s, rights);
            // The list template is copied into a report folder under the program folder so that
            // the debts list report has a template to load.
            QDir(folder.path()).mkdir(u"report"_s);
            QFile::copy(QString::fromUtf8(SMPOS_REPORT_DIR) + u"/getpaymoneyrpt."_s +
                            ReportTemplate::extension(),
                        ReportTemplate::fileOf(folder.path(), u"getpaymoneyrpt"_s));

            Database &db = shop.db();
            // Two clients with short codes ZSCS and LSBL, which the searches match.
            for (const auto &[id, name, code] : {std::tuple{u"C001"_s, u"张三超市"_s, u"ZSCS"_s},
                                                 std::tuple{u"C002"_s, u"李四便利"_s, u"LSBL"_s}}) {
                db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,rebate,"
                           "levelid,integral,buyprice,memmode) "
                           "values(:id,'1',:n,:jm,1,'MV01',0,0,'折扣模式')"_s,
                           {id, name, code});
            }
            db.execute(u"insert into Supplierinfo(Supplierid,Supplier,jianma) "
                       "values('S001','城东批发部','CDPFB')"_s);
            // Existing categories are deleted first so that the item box holds exactly these
            // three. The third is named with 支出 but marked 收入.
            db.execute(u"delete from inout_category"_s);
            for (const auto &[id, name, inout] :
                 {std::tuple{1, u"租金收入"_s, u"收入"_s}, std::tuple{2, u"水电"_s, u"支出"_s},
                  std::tuple{3, u"支出报销"_s, u"收入"_s}}) {
                db.execute(u"insert into inout_category(categoryid,category,inout,remark) "
                           "values(:id,:n,:io,'')"_s,
                           {id, name, inout});
            }
            // The open amount is money minus paid: XS01 70, XS02 80, XS03 20, and XS04 0, so XS04
            // never lists. Receivables total 170. The purchase is stored negative, -200 with -50
            // paid, leaving 150 open, which the payables page shows as positive.
            document(u"XS01"_s, u"销售出库"_s, u"2026-01-05"_s, u"C001"_s, 100, 30);
            document(u"XS02"_s, u"销售出库"_s, u"2026-02-01"_s, u"C001"_s, 80, 0);
            document(u"XS03"_s, u"销售出库"_s, u"2026-02-03"_s, u"C002"_s, 20, 0);
            document(u"XS04"_s, u"销售出库"_s, u"2026-02-04"_s, u"C002"_s, 9, 9);
            document(u"CG01"_s, u"采购入库"_s, u"2026-01-02"_s, u"S001"_s, -200, -50);
        }
        ~Shop()
        {
            // Reset in the reverse order of the constructor, so no global still points at this
            // shop's database once it is destroyed.
            Session::reset();
            StationSettings::setCurrent(nullptr);
            Database::setShared(nullptr);
        }
        // Each document is dated 10:00 on the given day, with operator 000 and a remark of 备注 plus
        // its code.
        void document(const QString &code, const QString &type, const QString &day,
                      const QString &party, double money, double paid)
        {
            shop.db().execute(
                u"insert into transinfo(transcode,transtype,transdate,csid,operid,"
                "transmoney,factmoney,yhmoney,remark,inoutflag) "
                "values(:tc,:tt,:td,:cs,'000',:tm,:fm,0,:rm,0)"_s,
                {code, type, day + u" 10:00:00"_s, party, money, paid, u"备注"_s + code});
        }
        // Returns the first column of the first row, or 0 when the query returns no rows.
        double number(const QString &sql, const QVariantList &params = {})
        {
            const auto rows = shop.db().query(sql, params);
            return rows.isEmpty() ? 0 : rows.number(rows.fields().first());
        }
        double paid(const QString &code)
        {
            return number(u"select factmoney from transinfo where transcode=:tc"_s, {code});
        }
        int count(const QString &table) { return int(number(u"select count(*) from "_s + table)); }
        // Another till settling meanwhile.
        void settleElsewhere(Side side, const QString &code, const QString &party, double amount,
                             const QDateTime &when = QDateTime::currentDateTime())
        {
            // Goes straight to Debts::settleDocument, bypassing every window, as operator 000.
            Debts::settleDocument(shop.db(), side, code, party, amount, when, u"000"_s);
        }
    };

    static void showPage(DebtsWindow &window, Side side)
    {
        // The bool converts to 1 for payables, the second tab.
        control<QTabWidget>(window, u"PageControl1"_s)->setCurrentIndex(side == Side::Payable);
    }

    static void select(DataGrid *grid, const QString &code)
    {
        // The last shown row with that code becomes current. If none matched, the compare fails;
        // that returns only from this helper, and the test carries on marked as failed.
        for (const int row : grid->shownRows()) {
            if (grid->value(row, u"transcode"_s).toString() == code)
                grid->setCurrentRow(row);
        }
        QCOMPARE(grid->currentValue(u"transcode"_s).toString(), code);
    }

private slots:
    // Each row gives the captions of one page. Receivables list XS03, XS02 and XS01 by their dates
    // (02-03, 02-01, 01-05), and XS04 is left out because nothing is owed on it. CG01's open -150
    // shows as ￥150.00.
    void pages_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QStringList>("captions"); // button, search label, id, name, amount
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("footer"); // id, name, open

        QTest::newRow("receivables")
            << Side::Receivable
            << QStringList{u"应收款冲减"_s, u"万能模糊查询（客户名称、编号、简码、业务单号）："_s,
                           u"客户编号"_s, u"客户名称"_s, u"应收金额"_s}
            << QStringList{u"XS03"_s, u"XS02"_s, u"XS01"_s}
            << QStringList{u"合计："_s, u"3条记录"_s, u"￥170.00"_s};
        QTest::newRow("payables read positive")
            << Side::Payable
            << QStringList{u"应付款冲减"_s, u"万能模糊查询（供应商名称、编号、简码、业务单号）："_s,
                           u"供应商编号"_s, u"供应商名称"_s, u"采购金额"_s}
            << QStringList{u"CG01"_s} << QStringList{u"合计："_s, u"1条记录"_s, u"￥150.00"_s};
    }

    // Each page lists its side's open documents, newest first, in its words.
    void pages()
    {
        QFETCH(Side, side);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, footer);
        Shop s;
        DebtsWindow window;
        QCOMPARE(window.objectName(), u"TGetMoneyRepFrm"_s);
        QCOMPARE(window.windowTitle(), u"应收应付管理"_s);
        auto *pages = control<QTabWidget>(window, u"PageControl1"_s);
        QCOMPARE(pages->tabText(0), u"应收款记录"_s);
        QCOMPARE(pages->tabText(1), u"应付款记录"_s);
        showPage(window, side);

        QCOMPARE(control<QToolButton>(window, u"ToolButton1"_s)->text(), captions.at(0));
        QLineEdit *search = window.searchEdit(side);
        QCOMPARE(search->objectName(), side == Side::Payable ? u"Edit2"_s : u"Edit1"_s);
        auto *label = search->parentWidget()->findChild<QLabel *>();
        QCOMPARE(label->text(), captions.at(1));
        DataGrid *grid = window.grid(side);
        QCOMPARE(grid->objectName(), side == Side::Payable ? u"DBGridEh2"_s : u"DBGridEh1"_s);
        QCOMPARE(grid->columns().at(grid->columnOf(u"csid"_s)).title, captions.at(2));
        QCOMPARE(grid->columns().at(grid->columnOf(u"clientname"_s)).title, captions.at(3));
        QCOMPARE(grid->columns().at(grid->columnOf(u"transmoney"_s)).title, captions.at(4));
        QCOMPARE(grid->columns().at(grid->columnOf(u"qmoney"_s)).title, u"欠款余额"_s);

        QCOMPARE(listed(grid), expected);
        QCOMPARE(grid->footerText(grid->columnOf(u"csid"_s)), footer.at(0));
        QCOMPARE(grid->footerText(grid->columnOf(u"clientname"_s)), footer.at(1));
        QCOMPARE(grid->footerText(grid->columnOf(u"qmoney"_s)), footer.at(2));
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // The search matches the short code regardless of case, part of a name, the document number
    // and the client id. A text built from quotes and an SQL condition finds nothing rather than
    // every row, so it is taken as plain text.
    void liveSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("short code in lower case") << u"zscs"_s << QStringList{u"XS02"_s, u"XS01"_s};
        QTest::newRow("part of a name") << u"李四"_s << QStringList{u"XS03"_s};
        QTest::newRow("document number") << u"XS01"_s << QStringList{u"XS01"_s};
        QTest::newRow("client id") << u"C002"_s << QStringList{u"XS03"_s};
        QTest::newRow("a quote is only text") << u"' or '1'='1"_s << QStringList();
    }

    // Every change of the box searches again; another page starts over with
    // every open document and an empty box.
    void liveSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Shop s;
        DebtsWindow window;
        QLineEdit *search = window.searchEdit(Side::Receivable);
        search->setText(typed);
        QCOMPARE(listed(window.grid(Side::Receivable)), expected);

        // A new debt shows at the next keystroke.
        s.document(u"XS05"_s, u"销售出库"_s, u"2026-03-01"_s, u"C001"_s, 5, 0);
        // XS05 is inserted after the window has loaded. Clearing the box and typing "XS0" reads
        // the table again, so XS05 lists first by its date (03-01), and the extra "5" narrows the
        // list to it.
        search->clear();
        QTest::keyClicks(search, u"XS0"_s);
        QCOMPARE(listed(window.grid(Side::Receivable)),
                 (QStringList{u"XS05"_s, u"XS03"_s, u"XS02"_s, u"XS01"_s}));
        QTest::keyClicks(search, u"5"_s);
        QCOMPARE(listed(window.grid(Side::Receivable)), QStringList{u"XS05"_s});

        // Switching to the payables page and back empties the box, and the receivables list is
        // full again: XS01, XS02, XS03 and XS05.
        showPage(window, Side::Payable);
        QCOMPARE(listed(window.grid(Side::Payable)), QStringList{u"CG01"_s});
        showPage(window, Side::Receivable);
        QVERIFY(search->text().isEmpty());
        QCOMPARE(listed(window.grid(Side::Receivable)).size(), 4);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // An amount above the open one is cut down to it. Typing 100 on XS01's 70 stores 70, paid goes
    // from 30 to 30 + 70 = 100, and the document leaves the list. Typing 25.5 gives paid 55.5, and
    // the document stays. On payables the stored amount takes the purchase's sign: 60 stores -60,
    // and paid goes -50 - 60 = -110.
    void settleOneDocument_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QStringList>("shown"); // title, party, open label, bill, open
        QTest::addColumn<double>("stored");     // arrear and paymoney
        QTest::addColumn<double>("paidAfter");
        QTest::addColumn<bool>("stillListed");

        QTest::newRow("100 typed on 70 open settles 70")
            << Side::Receivable << u"XS01"_s << 100.0
            << QStringList{u"应收款冲减"_s, u"客户名称："_s, u"未收金额："_s, u"100.00"_s,
                           u"70.00"_s}
            << 70.0 << 100.0 << false;
        QTest::newRow("part of a sale") << Side::Receivable << u"XS01"_s << 25.5
                                        << QStringList{u"应收款冲减"_s, u"客户名称："_s,
                                                       u"未收金额："_s, u"100.00"_s, u"70.00"_s}
                                        << 25.5 << 55.5 << true;
        QTest::newRow("60 of a 150 payable")
            << Side::Payable << u"CG01"_s << 60.0
            << QStringList{u"应付款冲减"_s, u"供 应 商："_s, u"未付金额："_s, u"200.00"_s,
                           u"150.00"_s}
            << -60.0 << -110.0 << true;
    }

    // "应收款冲减" on the row under the cursor: the dialog shows the document,
    // and its settlement writes the debt row, the payment in PM001 and the
    // paid amount; the list is read again.
    void settleOneDocument()
    {
        QFETCH(Side, side);
        QFETCH(QString, code);
        QFETCH(double, typed);
        QFETCH(QStringList, shown);
        QFETCH(double, stored);
        QFETCH(double, paidAfter);
        QFETCH(bool, stillListed);
        Shop s;
        DebtsWindow window;
        showPage(window, side);
        select(window.grid(side), code);
        const QString party = window.grid(side)->currentValue(u"csid"_s).toString();
        // A date other than today, so the stored duedate proves that the picker's day is used.
        const QDate chosen(2026, 3, 20);

        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            // The checks run in an inner void lambda because QCOMPARE returns on failure, which
            // the outer script cannot do since it returns an int. A failed check then ends only
            // the inner lambda, and the script still fills in the amount and clicks BitBtn1, so
            // the dialog closes.
            [&] {
                QCOMPARE(dialog.objectName(), u"TCJMoneyFrm"_s);
                QCOMPARE(dialog.windowTitle(), shown.at(0));
                QCOMPARE(control<QGroupBox>(dialog, u"GroupBox1"_s)->title(), u"单据信息"_s);
                QCOMPARE(control<QLineEdit>(dialog, u"EdtCode"_s)->text(), code);
                QCOMPARE(control<QLineEdit>(dialog, u"EdtDate"_s)->text().size(), 10);
                auto *name = control<QLineEdit>(dialog, u"EdtParty"_s);
                QCOMPARE(labelOf(name), shown.at(1));
                QVERIFY(!name->text().isEmpty());
                auto *open = control<QLineEdit>(dialog, u"EdtOpen"_s);
                QCOMPARE(labelOf(open), shown.at(2));
                QCOMPARE(control<QLineEdit>(dialog, u"EdtAmount"_s)->text(), shown.at(3));
                QCOMPARE(open->text(), shown.at(4));
                QVERIFY(!control<MoneyEdit>(dialog, u"EdtDiscount"_s)->isVisibleTo(&dialog));
                QCOMPARE(control<QDateEdit>(dialog, u"DateTimePicker1"_s)->date(), Today);
            }();
            control<QDateEdit>(dialog, u"DateTimePicker1"_s)->setDate(chosen);
            control<MoneyEdit>(dialog, u"EdtSettle"_s)->setValue(typed);
            click(dialog, u"BitBtn1"_s);
            return dialog.result();
        });
        click(window, u"ToolButton1"_s);

        QCOMPARE(s.prompt.shown.size(), 1);
        // Exactly one debt row is written. Its duedate is the chosen day plus a time, 19
        // characters in all, and repay stays 0.
        const auto due = s.shop.db().query(u"select duetype,transcode,csid,duedate,arrear,repay,"
                                           "operid from dueinfo"_s);
        QVERIFY(!due.isEmpty());
        QCOMPARE(due.count(), 1);
        QCOMPARE(due.text(u"duetype"_s), side == Side::Payable ? u"应付款"_s : u"应收款"_s);
        QCOMPARE(due.text(u"transcode"_s), code);
        QCOMPARE(due.text(u"csid"_s), party);
        QVERIFY2(due.text(u"duedate"_s).startsWith(u"2026-03-20 "_s),
                 qPrintable(due.text(u"duedate"_s)));
        QCOMPARE(due.text(u"duedate"_s).size(), 19);
        QCOMPARE(due.number(u"arrear"_s), stored);
        QCOMPARE(due.number(u"repay"_s), 0.0);
        QCOMPARE(due.text(u"operid"_s), u"000"_s);
        // One payment row in PM001 carries the same stored amount.
        const auto money = s.shop.db().query(u"select transcode,paymode,paymoney "
                                             "from trans_money_list"_s);
        QVERIFY(!money.isEmpty());
        QCOMPARE(money.count(), 1);
        QCOMPARE(money.text(u"transcode"_s), code);
        QCOMPARE(money.text(u"paymode"_s), u"PM001"_s);
        QCOMPARE(money.number(u"paymoney"_s), stored);
        QCOMPARE(s.paid(code), paidAfter);
        QCOMPARE(listed(window.grid(side)).contains(code), stillListed);
    }

    // The second column picks what happens between opening and confirming: nothing, XS01 settled
    // in full by another till, or trans_money_list dropped so the write fails. settlements counts
    // dueinfo rows afterwards. The other till's single row shows in the second case and none
    // otherwise, so the failed write left no dueinfo row behind.
    void singleSettlementRefusals_data()
    {
        QTest::addColumn<double>("typed");
        QTest::addColumn<QString>("fault"); // "", "elsewhere", "database"
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("settlements"); // rows in dueinfo afterwards
        QTest::addColumn<double>("paidAfter");

        QTest::newRow("no amount") << 0.0 << QString() << u"请填写冲减金额！"_s << 0 << 30.0;
        QTest::newRow("settled in full elsewhere meanwhile")
            << 10.0 << u"elsewhere"_s << u"单据【XS01】已没有欠款！"_s << 1 << 100.0;
        QTest::newRow("database refuses")
            << 10.0 << u"database"_s << u"trans_money_list"_s << 0 << 30.0;
    }

    // Refused settlements write nothing, say why (a database error with its
    // own text) and keep the dialog open.
    void singleSettlementRefusals()
    {
        QFETCH(double, typed);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, settlements);
        QFETCH(double, paidAfter);
        Shop s;
        // Built directly rather than through the debts window, so its result can be read after the
        // click.
        DebtSettlementDialog dialog(Side::Receivable, u"XS01"_s, u"C001"_s, u"张三超市"_s);
        QCOMPARE(control<QLineEdit>(dialog, u"EdtOpen"_s)->text(), u"70.00"_s);
        // These happen after the dialog has read and shown XS01's open 70.00, so the dialog works
        // from a stale figure.
        if (fault == u"elsewhere"_s)
            s.settleElsewhere(Side::Receivable, u"XS01"_s, u"C001"_s, 70);
        else if (fault == u"database"_s)
            s.shop.db().execute(u"drop table trans_money_list"_s);
        dialog.amountEdit()->setValue(typed);
        click(dialog, u"BitBtn1"_s);

        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().kind, u"message"_s);
        QCOMPARE(s.prompt.shown.first().title, u"系统提示"_s);
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QVERIFY2(s.prompt.lastText().contains(message), qPrintable(s.prompt.lastText()));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(s.count(u"dueinfo"_s), settlements);
        QCOMPARE(s.paid(u"XS01"_s), paidAfter);
        // No transaction may be left open after a refusal.
        QVERIFY(!s.shop.db().inTransaction());
    }

    // The amount takes no minus sign: a settlement never adds to a debt.
    void settlementAmountsAreNotNegative()
    {
        // Typing "-5" leaves 5 because the minus is not taken, and setValue(-8) becomes 0.
        Shop s;
        DebtSettlementDialog single(Side::Receivable, u"XS01"_s, u"C001"_s, u"张三超市"_s);
        TotalSettlementDialog total(Side::Receivable);
        for (MoneyEdit *edit : {single.amountEdit(), total.amountEdit()}) {
            edit->setFocus();
            QTest::keyClicks(edit, u"-5"_s);
            QCOMPARE(edit->value(), 5.0);
            edit->setValue(-8);
            QCOMPARE(edit->value(), 0.0);
        }
    }

    // C001 owes 70 on XS01 and 80 on XS02, 150 in total. An amount of 100 is spread from the
    // oldest: XS01 takes its 70, and XS02 the remaining 30, so XS02 stays open with 50. An amount
    // of 500 covers both, stops at the 150 owed, and asks nothing since it is not below the total.
    // S001 owes 150 on CG01 plus 40 on CG02, 190 in total; 160 stores -150 and -10, leaving CG02
    // open.
    void totalSettlement_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QString>("search");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QStringList>("captions"); // title, group, name label, total label
        QTest::addColumn<QStringList>("party");    // id, name, total
        QTest::addColumn<QString>("question");     // empty: none asked
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<QList<double>>("parts"); // stored arrear of each
        QTest::addColumn<QStringList>("stillOpen");

        const QStringList receive{u"汇总收款"_s, u"会员信息"_s, u"会员名称："_s, u"应收总额："_s};
        QTest::newRow("100 over 70 and 80, oldest first")
            << Side::Receivable << u"C001"_s << 100.0 << receive
            << QStringList{u"C001"_s, u"张三超市"_s, u"150"_s}
            << u"本次收款金额小于总额，是否继续？"_s << QStringList{u"XS01"_s, u"XS02"_s}
            << QList<double>{70, 30} << QStringList{u"XS03"_s, u"XS02"_s};
        QTest::newRow("by the full name, more than the total")
            << Side::Receivable << u"张三超市"_s << 500.0 << receive
            << QStringList{u"C001"_s, u"张三超市"_s, u"150"_s} << QString()
            << QStringList{u"XS01"_s, u"XS02"_s} << QList<double>{70, 80} << QStringList{u"XS03"_s};
        QTest::newRow("payables") << Side::Payable << u"S001"_s << 160.0
                                  << QStringList{u"汇总付款"_s, u"供货商信息"_s, u"供 货 商："_s,
                                                 u"应付总额："_s}
                                  << QStringList{u"S001"_s, u"城东批发部"_s, u"190"_s}
                                  << u"本次付款金额小于总额，是否继续？"_s
                                  << QStringList{u"CG01"_s, u"CG02"_s} << QList<double>{-150, -10}
                                  << QStringList{u"CG02"_s};
    }

    // "汇总冲减": a party found by its whole id or name, and the amount spread
    // over its open documents from the oldest; the list is read again.
    void totalSettlement()
    {
        QFETCH(Side, side);
        QFETCH(QString, search);
        QFETCH(double, amount);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, party);
        QFETCH(QString, question);
        QFETCH(QStringList, reached);
        QFETCH(QList<double>, parts);
        QFETCH(QStringList, stillOpen);
        Shop s;
        // CG02, with 40 open, is added for every row, but only the payables row reaches it.
        s.document(u"CG02"_s, u"采购入库"_s, u"2026-02-10"_s, u"S001"_s, -40, 0);
        DebtsWindow window;
        showPage(window, side);
        // The question is answered Yes, and only in rows that expect it.
        if (!question.isEmpty())
            s.prompt.answers.enqueue(true);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            [&] {
                QCOMPARE(dialog.objectName(), u"THZReckonFrm"_s);
                QCOMPARE(dialog.windowTitle(), captions.at(0));
                QCOMPARE(control<QGroupBox>(dialog, u"GroupBox1"_s)->title(), captions.at(1));
                QCOMPARE(labelOf(control<QLineEdit>(dialog, u"EdtPartyName"_s)), captions.at(2));
                QCOMPARE(labelOf(control<MoneyEdit>(dialog, u"EdtTotal"_s)), captions.at(3));
            }();
            auto *box = control<QLineEdit>(dialog, u"EdtSearch"_s);
            box->setText(search);
            // Return in the search box runs the find, which fills in the party fields and the
            // total.
            QTest::keyClick(box, Qt::Key_Return);
            [&] {
                QCOMPARE(control<QLineEdit>(dialog, u"EdtPartyId"_s)->text(), party.at(0));
                QCOMPARE(control<QLineEdit>(dialog, u"EdtPartyName"_s)->text(), party.at(1));
                QCOMPARE(control<MoneyEdit>(dialog, u"EdtTotal"_s)->value(),
                         party.at(2).toDouble());
            }();
            control<MoneyEdit>(dialog, u"EdtAmount"_s)->setValue(amount);
            click(dialog, u"BitBtn1"_s);
            return dialog.result();
        });
        click(window, u"ToolButton2"_s);

        // The dialog's own entry comes first in the recorded texts, under its object name,
        // followed by the question if one was asked.
        QStringList texts{u"THZReckonFrm"_s};
        if (!question.isEmpty())
            texts << question;
        QCOMPARE(s.prompt.texts(), texts);
        const auto due = s.shop.db().query(u"select transcode,arrear,csid from dueinfo "
                                           "order by transcode"_s);
        QVERIFY(!due.isEmpty());
        QStringList codes;
        QList<double> arrears;
        for (const auto &row : due) {
            codes << row.text(u"transcode"_s);
            arrears << row.number(u"arrear"_s);
            QCOMPARE(row.text(u"csid"_s), party.at(0));
        }
        QCOMPARE(codes, reached);
        QCOMPARE(arrears, parts);
        // One payment row per document reached.
        QCOMPARE(s.count(u"trans_money_list"_s), reached.size());
        QCOMPARE(listed(window.grid(side)), stillOpen);
    }

    // A lone space is trimmed to nothing while Return is still pressed, so "请填写查找内容！" shows, and
    // confirming without a party then adds "请先查找汇总对象！". "C00" is only the start of the ids and
    // finds no one. In the elsewhere row, both C001 documents are paid off by another till after
    // the find, leaving the two dueinfo rows that till wrote.
    void totalSettlementRefusals_data()
    {
        QTest::addColumn<QString>("search"); // empty: "查找" is not pressed
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("fault"); // "", "no", "elsewhere", "database"
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("settlements");

        QTest::newRow("nothing to find")
            << u" "_s << 10.0 << QString()
            << QStringList{u"请填写查找内容！"_s, u"请先查找汇总对象！"_s} << 0;
        QTest::newRow("the beginning of an id finds nobody")
            << u"C00"_s << 10.0 << QString() << QStringList{u"请先查找汇总对象！"_s} << 0;
        QTest::newRow("nobody searched")
            << QString() << 10.0 << QString() << QStringList{u"请先查找汇总对象！"_s} << 0;
        QTest::newRow("no amount")
            << u"C001"_s << 0.0 << QString() << QStringList{u"请填写金额！"_s} << 0;
        QTest::newRow("less than the total, answered No")
            << u"C001"_s << 10.0 << u"no"_s << QStringList{u"本次收款金额小于总额，是否继续？"_s}
            << 0;
        QTest::newRow("everything settled elsewhere meanwhile")
            << u"C001"_s << 500.0 << u"elsewhere"_s << QStringList{u"没有记录！"_s} << 2;
        QTest::newRow("database refuses")
            << u"C001"_s << 500.0 << u"database"_s << QStringList{u"trans_money_list"_s} << 0;
    }

    // Refusals write nothing and keep the dialog open.
    void totalSettlementRefusals()
    {
        QFETCH(QString, search);
        QFETCH(double, amount);
        QFETCH(QString, fault);
        QFETCH(QStringList, texts);
        QFETCH(int, settlements);
        Shop s;
        TotalSettlementDialog dialog(Side::Receivable);
        if (!search.isEmpty()) {
            // The trimmed text goes into the box, but the untrimmed value decides whether Return
            // is pressed, so the space row still presses it.
            dialog.searchEdit()->setText(search.trimmed());
            QTest::keyClick(dialog.searchEdit(), Qt::Key_Return);
        }
        if (fault == u"elsewhere"_s) {
            s.settleElsewhere(Side::Receivable, u"XS01"_s, u"C001"_s, 70);
            s.settleElsewhere(Side::Receivable, u"XS02"_s, u"C001"_s, 80);
        } else if (fault == u"database"_s) {
            s.shop.db().execute(u"drop table trans_money_list"_s);
        }
        // False only in the "no" row, which answers No to the less-than-total question.
        s.prompt.answers.enqueue(fault != u"no"_s);
        dialog.amountEdit()->setValue(amount);
        click(dialog, u"BitBtn1"_s);

        QCOMPARE(s.prompt.shown.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QVERIFY2(s.prompt.shown.at(i).text.contains(texts.at(i)),
                     qPrintable(s.prompt.shown.at(i).text));
            QCOMPARE(s.prompt.shown.at(i).title, u"系统提示"_s);
        }
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(s.count(u"dueinfo"_s), settlements);
        // Skipped in the row that dropped the table.
        if (fault != u"database"_s)
            QCOMPARE(s.count(u"trans_money_list"_s), settlements);
        // With nothing written, the seeded paid amounts stand: 30 on XS01 and 0 on XS02.
        if (settlements == 0) {
            QCOMPARE(s.paid(u"XS01"_s), 30.0);
            QCOMPARE(s.paid(u"XS02"_s), 0.0);
        }
        QVERIFY(!s.shop.db().inTransaction());
    }

    // "查看冲减记录": the settlements of the document under the cursor; a page
    // without rows opens nothing.
    void settlementRecord()
    {
        Shop s;
        // Two settlements of XS01, one on 2026-03-01 at 9:00 and one now, plus one of XS02 that
        // must not show. The record lists XS01's two with the oldest first, and shows the
        // operator's name from the login.
        s.settleElsewhere(Side::Receivable, u"XS01"_s, u"C001"_s, 30,
                          QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
        s.settleElsewhere(Side::Receivable, u"XS01"_s, u"C001"_s, 12.5);
        s.settleElsewhere(Side::Receivable, u"XS02"_s, u"C001"_s, 5);
        DebtsWindow window;
        select(window.grid(Side::Receivable), u"XS01"_s);
        s.prompt.dialogs.enqueue([](QDialog &dialog) {
            DataGrid *grid = control<DataGrid>(dialog, u"DBGridEh1"_s);
            [&] {
                QCOMPARE(dialog.objectName(), u"TLookCJRecFrm"_s);
                QCOMPARE(control<QPushButton>(dialog, u"BitBtn1"_s)->text(), u"关闭"_s);
                QCOMPARE(grid->rowCount(), 2);
                QCOMPARE(grid->columns().at(1).title, u"冲减金额"_s);
                QCOMPARE(grid->text(0, 0), u"2026-03-01"_s);
                QCOMPARE(grid->text(0, 1), u"￥30.00"_s);
                QCOMPARE(grid->text(1, 0), TodayText);
                QCOMPARE(grid->text(1, 1), u"￥12.50"_s);
                QCOMPARE(grid->text(1, 2), u"系统管理员"_s);
            }();
            click(dialog, u"BitBtn1"_s);
            return dialog.result();
        });
        click(window, u"ToolButton3"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().title, u"查看冲减记录"_s);
        // An empty queue shows that the script ran.
        QVERIFY(s.prompt.dialogs.isEmpty());

        // A search that matches nothing empties the page. After that, neither the record button
        // nor the settlement button opens anything, and shown stays at 1.
        window.searchEdit(Side::Receivable)->setText(u"无此单号"_s);
        click(window, u"ToolButton3"_s);
        click(window, u"ToolButton1"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
    }

    // Preset 0 covers today and preset 5 every date. The settlements are XS02 40 on 2025-06-01,
    // XS01 20 and XS03 5 today, and CG01 60 today on payables. Today gives 20 + 5 = 25, and every
    // date gives 65 with the older XS02 first. " 李四 " is trimmed and finds XS03. Lower-case "cg"
    // finds CG01, shown as ￥60.00.
    void settlementLog_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("footer"); // count, sum

        QTest::newRow("today's") << Side::Receivable << 0 << QString()
                                 << QStringList{u"XS01"_s, u"XS03"_s}
                                 << QStringList{u"2条记录"_s, u"￥25.00"_s};
        QTest::newRow("every date")
            << Side::Receivable << 5 << QString() << QStringList{u"XS02"_s, u"XS01"_s, u"XS03"_s}
            << QStringList{u"3条记录"_s, u"￥65.00"_s};
        QTest::newRow("by a trimmed part of a name")
            << Side::Receivable << 5 << u" 李四 "_s << QStringList{u"XS03"_s}
            << QStringList{u"1条记录"_s, u"￥5.00"_s};
        QTest::newRow("a quote is only text")
            << Side::Receivable << 5 << u"' or 1=1 --"_s << QStringList()
            << QStringList{u"0条记录"_s, u"￥0.00"_s};
        QTest::newRow("payables read positive")
            << Side::Payable << 0 << u"cg"_s << QStringList{u"CG01"_s}
            << QStringList{u"1条记录"_s, u"￥60.00"_s};
    }

    // "查看历史冲减" opens the log of the page's side; "汇总" runs it for the
    // period and the search text.
    void settlementLog()
    {
        QFETCH(Side, side);
        QFETCH(int, preset);
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, footer);
        Shop s;
        s.settleElsewhere(Side::Receivable, u"XS02"_s, u"C001"_s, 40,
                          QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
        s.settleElsewhere(Side::Receivable, u"XS01"_s, u"C001"_s, 20);
        s.settleElsewhere(Side::Receivable, u"XS03"_s, u"C002"_s, 5);
        s.settleElsewhere(Side::Payable, u"CG01"_s, u"S001"_s, 60);

        DebtsWindow debts;
        showPage(debts, side);
        s.prompt.dialogs.enqueue([&](QDialog &dialog) {
            // The script casts to the log window and rejects at once if the cast fails, so nothing
            // is called through a null pointer.
            auto *log = qobject_cast<SettlementLogWindow *>(&dialog);
            [&] {
                QVERIFY(log);
                QCOMPARE(log->side(), side);
                QCOMPARE(log->objectName(), u"ThkfkLogFrm"_s);
                // The log opens with today at both ends of its period.
                QCOMPARE(log->dateBar()->startDate(), Today);
                QCOMPARE(log->dateBar()->endDate(), Today);
            }();
            if (!log)
                return int(QDialog::Rejected);
            log->dateBar()->presetBox()->setCurrentIndex(preset);
            log->searchEdit()->setText(search);
            // BitBtn1 runs the query for the chosen period and search text.
            click(*log, u"BitBtn1"_s);
            DataGrid *grid = log->grid();
            [&] {
                QCOMPARE(listed(grid), expected);
                QCOMPARE(grid->columns().first().title, u"冲减时间"_s);
                QCOMPARE(grid->footerText(grid->columnOf(u"duedate"_s)), footer.at(0));
                QCOMPARE(grid->footerText(grid->columnOf(u"arrear"_s)), footer.at(1));
            }();
            // Rejected, since the log is only looked at.
            return int(QDialog::Rejected);
        });
        click(debts, u"ToolButton4"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().title, u"查看所有冲减记录"_s);
    }

    // item is the combo index, and the stored cid is item + 1. The third type is marked 收入, but
    // its name holds 支出 and it is booked as an expense: 50 out, with inout 支出.
    void otherCharge_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<double>("in");
        QTest::addColumn<double>("out");
        QTest::addColumn<QString>("inout");
        QTest::newRow("income") << 0 << 50.0 << 0.0 << u"收入"_s;
        QTest::newRow("expense") << 1 << 0.0 << 50.0 << u"支出"_s;
        QTest::newRow("an income type named with 支出 books an expense")
            << 2 << 0.0 << 50.0 << u"支出"_s;
    }

    // "保存" books the entry, says so and clears the amount and remark for
    // the next one; the window stays open.
    void otherCharge()
    {
        QFETCH(int, item);
        QFETCH(double, in);
        QFETCH(double, out);
        QFETCH(QString, inout);
        Shop s;
        OtherChargeWindow window;
        QCOMPARE(window.objectName(), u"TOtherChargeFrm"_s);
        QCOMPARE(window.windowTitle(), u"其它收入/支出"_s);
        QComboBox *items = window.itemBox();
        QCOMPARE(labelOf(items), u"收支项目："_s);
        QCOMPARE(items->count(), 3);
        QCOMPARE(items->currentIndex(), 0);
        // Each item shows the name, two spaces and the kind in brackets.
        QCOMPARE(items->itemText(0), u"租金收入  [收入]"_s);
        QCOMPARE(items->itemText(1), u"水电  [支出]"_s);
        QCOMPARE(window.dateEdit()->date(), Today);
        // Shown so that the final isVisible check tells whether saving closed the window.
        window.show();

        items->setCurrentIndex(item);
        window.dateEdit()->setDate(QDate(2026, 3, 20));
        window.amountEdit()->setValue(50);
        // Stored trimmed, as "三月".
        window.remarkEdit()->setText(u"  三月 "_s);
        click(window, u"BitBtn1"_s);

        QCOMPARE(s.prompt.texts(), QStringList{u"操作完成！"_s});
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Information);
        const auto row = s.shop.db().query(u"select cid,eventdate,inmoney,outmoney,operid,remark,"
                                           "inout from costinfo"_s);
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.integer(u"cid"_s), item + 1);
        QVERIFY(row.text(u"eventdate"_s).startsWith(u"2026-03-20 "_s));
        QCOMPARE(row.number(u"inmoney"_s), in);
        QCOMPARE(row.number(u"outmoney"_s), out);
        QCOMPARE(row.text(u"operid"_s), u"000"_s);
        QCOMPARE(row.text(u"remark"_s), u"三月"_s);
        QCOMPARE(row.text(u"inout"_s), inout);
        // After saving, the amount and remark are cleared while the chosen item stays.
        QCOMPARE(window.amountEdit()->value(), 0.0);
        QVERIFY(window.remarkEdit()->text().isEmpty());
        QCOMPARE(items->currentIndex(), item);
        QVERIFY(window.isVisible());
    }

    void otherChargeRefusals_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("dropTable");
        QTest::addColumn<QString>("message");
        QTest::newRow("no amount") << 0.0 << false << u"请填写金额！"_s;
        QTest::newRow("database refuses") << 8.0 << true << u"costinfo"_s;
    }

    // Nothing is booked; the reason is shown and the inputs stay.
    void otherChargeRefusals()
    {
        QFETCH(double, amount);
        QFETCH(bool, dropTable);
        QFETCH(QString, message);
        Shop s;
        OtherChargeWindow window;
        // Dropped after the window has loaded its items, so only the save fails.
        if (dropTable)
            s.shop.db().execute(u"drop table costinfo"_s);
        window.amountEdit()->setValue(amount);
        window.remarkEdit()->setText(u"备用金"_s);
        click(window, u"BitBtn1"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().icon, Prompt::Icon::Error);
        QCOMPARE(s.prompt.shown.first().title, u"系统提示"_s);
        QVERIFY2(s.prompt.lastText().contains(message), qPrintable(s.prompt.lastText()));
        QCOMPARE(window.amountEdit()->value(), amount);
        QCOMPARE(window.remarkEdit()->text(), u"备用金"_s);
        // The count is skipped when the table is gone.
        if (!dropTable)
            QCOMPARE(s.count(u"costinfo"_s), 0);
    }

    // "收支流水帐": today's entries at opening, one row each with the day;
    // "汇总" runs the chosen period. It prints nothing.
    void inOutLedger()
    {
        Shop s;
        const QDateTime now = QDateTime::currentDateTime();
        // Four entries are booked through OtherCharges::book, whose result tests false on success:
        // 50 in and two of 20 out today, and 7 in 40 days back. On opening, the window shows
        // today's three, with ￥50.00 in and ￥40.00 out. After choosing every date and pressing
        // BitBtn1, all four show and income is 57.
        for (const auto &[type, text, amount, when] :
             {std::tuple{u"1"_s, u"租金收入  [收入]"_s, 50.0, now},
              std::tuple{u"2"_s, u"水电  [支出]"_s, 20.0, now},
              std::tuple{u"2"_s, u"水电  [支出]"_s, 20.0, now},
              std::tuple{u"1"_s, u"租金收入  [收入]"_s, 7.0, now.addDays(-40)}}) {
            QVERIFY(!OtherCharges::book(s.shop.db(), {type, text, amount, when, u"000"_s, {}}));
        }
        InOutLedgerWindow window;
        QCOMPARE(window.objectName(), u"TInOutMoneyRepFrm"_s);
        QCOMPARE(window.windowTitle(), u"收支流水帐"_s);
        DataGrid *grid = window.grid();
        QVERIFY(!grid->isColumnVisible(grid->columnOf(u"id"_s)));
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->text(0, grid->columnOf(u"eventdate"_s)), TodayText);
        QCOMPARE(grid->text(0, grid->columnOf(u"category"_s)), u"租金收入"_s);
        QCOMPARE(grid->footerText(grid->columnOf(u"inmoney"_s)), u"￥50.00"_s);
        QCOMPARE(grid->footerText(grid->columnOf(u"outmoney"_s)), u"￥40.00"_s);

        window.dateBar()->presetBox()->setCurrentIndex(5);
        QCOMPARE(grid->rowCount(), 3); // a preset only sets the pickers
        click(window, u"BitBtn1"_s);
        QCOMPARE(grid->rowCount(), 4);
        QCOMPARE(grid->footerText(grid->columnOf(u"inmoney"_s)), u"￥57.00"_s);

        click(window, u"ToolButton6"_s);
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // Money per payment mode on the day of its document, and under it the
    // payments of the mode under the cursor; F12 shows the filter row over
    // those.
    void paymentModeReport()
    {
        Shop s;
        s.document(u"XS11"_s, u"销售出库"_s, TodayText, u"C001"_s, 50, 50);
        s.document(u"XS12"_s, u"销售出库"_s, TodayText, u"C002"_s, 10, 10);
        s.document(u"CG11"_s, u"采购入库"_s, TodayText, u"S001"_s, -45, -45);
        // The payments are XS11 with 30 in PM001 and 20 in PM003; XS12 with 10 in PM001; the
        // purchase CG11 with -45 in PM001; and XS01, dated 2026-01-05, with 30 in PM001. For
        // today, PM001 sums 30 + 10 - 45 = -5, shown as "-￥5.00", and all modes sum -5 + 20 = 15.
        for (const auto &[code, mode, money] :
             {std::tuple{u"XS11"_s, u"PM001"_s, 30.0}, std::tuple{u"XS11"_s, u"PM003"_s, 20.0},
              std::tuple{u"XS12"_s, u"PM001"_s, 10.0}, std::tuple{u"CG11"_s, u"PM001"_s, -45.0},
              std::tuple{u"XS01"_s, u"PM001"_s, 30.0}}) {
            s.shop.db().execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                                "values(:tc,:pm,:m)"_s,
                                {code, mode, money});
        }
        PaymentModeReportWindow window;
        window.resize(900, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.objectName(), u"TPayMoneyFlFrm"_s);
        DataGrid *summary = window.grid();
        DataGrid *details = window.detailGrid();
        // Every payment mode gets a row, even one without payments.
        QCOMPARE(summary->rowCount(), int(s.count(u"paymodeinfo"_s)));
        QCOMPARE(listed(summary, u"pmid"_s).first(), u"PM001"_s);
        QCOMPARE(summary->text(0, summary->columnOf(u"paymoney"_s)), u"-￥5.00"_s);
        QCOMPARE(summary->footerText(summary->columnOf(u"paymode"_s)), u"合计："_s);
        QCOMPARE(summary->footerText(summary->columnOf(u"paymoney"_s)), u"￥15.00"_s);

        // The first mode's payments of client documents, the purchase left out.
        QCOMPARE(window.detailBox()->title(), u"付款方式明细【现金】"_s);
        // The purchase is left out of the details, so they sum to 30 + 10 = 40.
        QCOMPARE(listed(details), (QStringList{u"XS11"_s, u"XS12"_s}));
        QCOMPARE(details->footerText(details->columnOf(u"transcode"_s)), u"2条记录"_s);
        QCOMPARE(details->footerText(details->columnOf(u"paymoney"_s)), u"￥40.00"_s);

        // Moving down the summary rows switches the details to that mode. The second mode has
        // none; the third lists XS11, the only document with a PM003 payment.
        QTest::keyClick(summary->view(), Qt::Key_Down);
        QCOMPARE(window.detailBox()->title(), u"付款方式明细【会员卡】"_s);
        QCOMPARE(details->rowCount(), 0);
        QTest::keyClick(summary->view(), Qt::Key_Down);
        QCOMPARE(window.detailBox()->title(), u"付款方式明细【银行卡】"_s);
        QCOMPARE(listed(details), QStringList{u"XS11"_s});
        QTest::keyClick(summary->view(), Qt::Key_Up);
        QCOMPARE(details->rowCount(), 0);
        // Clicking the cell in column 1 of row 0 returns the details to the first mode.
        const QModelIndex cash = summary->view()->model()->index(0, 1);
        QTest::mouseClick(summary->view()->viewport(), Qt::LeftButton, {},
                          summary->view()->visualRect(cash).center());
        QCOMPARE(window.detailBox()->title(), u"付款方式明细【现金】"_s);
        QCOMPARE(listed(details), (QStringList{u"XS11"_s, u"XS12"_s}));

        GridFilterRow *filter = window.detailFilter();
        QVERIFY(!filter->isVisible());
        QTest::keyClick(details->view(), Qt::Key_F12);
        QVERIFY(filter->isVisible());
        // The filters combine: the name filter leaves XS12 at 10, and "￥30" on the amount then
        // matches nothing. Hiding the filter row with F12 clears its edits and restores both
        // documents.
        QLineEdit *byClient = filter->edit(details->columnOf(u"clientname"_s));
        byClient->setText(u"李四"_s);
        QCOMPARE(listed(details), QStringList{u"XS12"_s});
        QCOMPARE(details->footerText(details->columnOf(u"paymoney"_s)), u"￥10.00"_s);
        filter->edit(details->columnOf(u"paymoney"_s))->setText(u"￥30"_s);
        QCOMPARE(details->rowCount(), 0);
        QTest::keyClick(details->view(), Qt::Key_F12);
        QVERIFY(!filter->isVisible());
        QVERIFY(byClient->text().isEmpty());
        QCOMPARE(listed(details), (QStringList{u"XS11"_s, u"XS12"_s}));

        // Every date: the settlement-like payment of an older sale counts on its day.
        window.dateBar()->presetBox()->setCurrentIndex(5);
        // Every date adds XS01's 30, giving 15 + 30 = 45, and XS01 lists first as the oldest.
        click(window, u"BitBtn1"_s);
        QCOMPARE(summary->footerText(summary->columnOf(u"paymoney"_s)), u"￥45.00"_s);
        QCOMPARE(listed(details), (QStringList{u"XS01"_s, u"XS11"_s, u"XS12"_s}));
        QVERIFY(s.prompt.shown.isEmpty());
    }

    // "打印单据" prints the summary grid under the window's name.
    void paymentModePrint()
    {
        Shop s;
        s.document(u"XS11"_s, u"销售出库"_s, TodayText, u"C001"_s, 50, 50);
        s.shop.db().execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                            "values('XS11','PM001',50)"_s);
        PaymentModeReportWindow window;
        const QString pdf = s.folder.filePath(u"paymodes.pdf"_s);
        // The preview script writes the preview into pdf. The recorded entry's text is the preview
        // dialog's name, GridPrintPreview.
        s.prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
        click(window, u"ToolButton6"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, u"GridPrintPreview"_s);
        // The PDF's text must hold the report title, the column caption, both modes, the amount
        // and the footer.
        const QString text = pdfText(pdf);
        for (const QString &part : {u"付款分类报表"_s, u"付款方式"_s, u"现金"_s, u"银行卡"_s,
                                    u"￥50.00"_s, u"合计："_s}) {
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));
        }
    }

    // The receivables report sums 3 documents: 200 billed (100 + 80 + 20) and 170 open. It also
    // names the operator by id. The payables report has one document with 150 open.
    void listReport_data()
    {
        QTest::addColumn<Side>("side");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("receivables")
            << Side::Receivable
            << QStringList{u"应收款报表"_s, u"操作员：000"_s, u"客户编号"_s, u"客户名称"_s,
                           u"销售金额"_s,   u"张三超市"_s,    u"XS03"_s,     u"合计：共3张单据"_s,
                           u"200.00"_s,     u"170.00"_s};
        QTest::newRow("payables") << Side::Payable
                                  << QStringList{u"应付款报表"_s, u"供应商编号"_s,
                                                 u"供应商名称"_s, u"采购金额"_s,
                                                 u"城东批发部"_s, u"合计：共1张单据"_s,
                                                 u"150.00"_s};
    }

    // "打印数据": the page's list through getpaymoneyrpt, in the page's words.
    void listReport()
    {
        QFETCH(Side, side);
        QFETCH(QStringList, expected);
        Shop s;
        DebtsWindow window;
        showPage(window, side);
        // The layout is built without printing, and the texts of all its pages are joined for the
        // checks.
        const TemplateLayout layout = window.listReport().layout();
        QStringList pages;
        for (int page = 0; page < layout.pageCount(); ++page)
            pages << layout.pageTexts(page);
        const QString text = pages.join(u'\n');
        for (const QString &part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + u" not in\n"_s + text));

        // The print preview is accepted at once.
        s.prompt.dialogs.enqueue([](QDialog &) { return int(QDialog::Accepted); });
        click(window, u"ToolButton5"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
        QCOMPARE(s.prompt.shown.first().text, u"PrintPreview"_s);

        // An empty page prints nothing.
        window.searchEdit(side)->setText(u"无此单号"_s);
        click(window, u"ToolButton5"_s);
        QCOMPARE(s.prompt.shown.size(), 1);
    }

    void reportRights_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<bool>("exports");
        QTest::addColumn<bool>("prints");
        // Three windows times three sets of rights. Rights 219 and 220 enable both buttons, 219
        // alone enables only export, and 107 enables neither.
        for (const QString &window : {u"log"_s, u"payModes"_s, u"ledger"_s}) {
            QTest::addRow("%s, both", qPrintable(window))
                << window << QStringList{u"219"_s, u"220"_s} << true << true;
            QTest::addRow("%s, export only", qPrintable(window))
                << window << QStringList{u"219"_s} << true << false;
            QTest::addRow("%s, none", qPrintable(window))
                << window << QStringList{u"107"_s} << false << false;
        }
    }

    // "导出数据" needs right 219 and "打印单据" right 220.
    void reportRights()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, rights);
        QFETCH(bool, exports);
        QFETCH(bool, prints);
        // The rights go into the login before the window is built, and that is when the buttons'
        // state is checked.
        Shop s(rights);
        // Each of the three windows is held through ReportWindow, and all three share the button
        // names checked below.
        std::unique_ptr<ReportWindow> shown;
        if (window == u"log"_s)
            shown = std::make_unique<SettlementLogWindow>(Side::Receivable);
        else if (window == u"payModes"_s)
            shown = std::make_unique<PaymentModeReportWindow>();
        else
            shown = std::make_unique<InOutLedgerWindow>();
        QCOMPARE(control<QToolButton>(*shown, u"ToolButton5"_s)->text(), u"导出数据"_s);
        QCOMPARE(control<QToolButton>(*shown, u"ToolButton5"_s)->isEnabled(), exports);
        QCOMPARE(control<QToolButton>(*shown, u"ToolButton6"_s)->text(), u"打印单据"_s);
        QCOMPARE(control<QToolButton>(*shown, u"ToolButton6"_s)->isEnabled(), prints);
        QCOMPARE(control<QToolButton>(*shown, u"ToolButton7"_s)->text(), u"返回系统"_s);
    }
};

QTEST_MAIN(TestAccountWindows)
#include "tst_accountwindows.moc"

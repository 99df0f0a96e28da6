/*
 * Checks ReceiptPrinter against one fixed ReceiptData that receipt() builds for the checkout or
 * the copy. The template path is checked at each stage: the variables and the frxDB_pos line data
 * it is fed, the laid-out page, and a real print through a scripted QPrintDialog into a PDF that
 * pdftotext reads back. The text path runs through RecordingSender, which replaces the raw job
 * sender, keeps every job and returns a set answer, so each answer can be matched to the message
 * print() returns. A FakeCupsServer covers the same path with the printer's own sender.
 */
#include "FakeCupsServer.h"
#include "ScriptedPrompt.h"

#include "core/app/StationSettings.h"
#include "core/frontdesk/ReceiptText.h"
#include "gui/frontdesk/ReceiptPrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Lets RawPrintJob::Result be a QTest data column and be read back with QFETCH in failureMessages.
Q_DECLARE_METATYPE(smpos::RawPrintJob::Result)

namespace {

// Stands in for the raw print sender: each call is appended to jobs and answered with answer,
// whatever the data sent.
struct RecordingSender
{
    struct Job
    {
        QString printer;
        QString title;
        QByteArray data;
    };
    QList<Job> jobs;
    // By default the same answer as ok in failureMessages, which print() turns into an empty
    // message, as textReceiptIsOneRawJob expects.
    RawPrintJob::Result answer{true, true, 0, {}};

    // The lambda captures this, so the RecordingSender must outlive any ReceiptPrinter given this
    // sender; each test declares it before the printer.
    RawPrintJob::Sender sender()
    {
        return [this](const QString &printer, const QString &title, const QByteArray &data) {
            jobs.append({printer, title, data});
            return answer;
        };
    }
};

// Builds the same receipt for each test; only the reprint flag differs. The amounts agree: cola
// 2.25 × 2 = 4.5, rice 4 × 2.5 = 10, bill 14.5; less the 0.4 discount, 14.1 is paid in cash, and
// 50 received leaves 35.9 change. The '/' in title and footer comes out as a line break in the
// variables and on the template page.
ReceiptData receipt(bool reprint)
{
    ReceiptData r;
    r.title = u"欢迎光临/阳光超市总店"_s;
    r.footer = u"谢谢惠顾/请保留小票"_s;
    r.memberId = u"V0008"_s;
    r.memberName = u"张三"_s;
    r.documentNumber = u"XS250315143001"_s;
    r.operatorId = u"0001"_s;
    r.printTime = QDateTime(QDate(2025, 3, 15), QTime(14, 30, 5));
    ReceiptLine cola;
    cola.goodsId = u"1001"_s;
    cola.goodsName = u"可口可乐330ml"_s;
    cola.barcode = u"6928804011173"_s;
    cola.unit = u"罐"_s;
    cola.spec = u"330ml"_s;
    cola.listPrice = 2.5;
    cola.rebate = 0.9;
    cola.unitPrice = 2.25;
    cola.quantity = 2;
    cola.amount = 4.5;
    ReceiptLine rice;
    rice.goodsId = u"2001"_s;
    rice.goodsName = u"散装东北大米"_s;
    rice.unit = u"kg"_s;
    rice.listPrice = 4;
    rice.unitPrice = 4;
    rice.quantity = 2.5;
    rice.amount = 10;
    r.lines = {cola, rice};
    r.billAmount = 14.5;
    r.received = 50;
    r.change = 35.9;
    r.discount = 0.4;
    r.payments = {{u"现金"_s, 14.1}};
    r.reprint = reprint;
    return r;
}

// Runs pdftotext with UTF-8 output to standard output ("-") and waits up to a minute. A failed run
// returns a marker holding the tool's error text, so the contains() checks fail and their message
// shows why.
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, pdf, u"-"_s});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"<pdftotext failed: %1>"_s.arg(QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The receipt printed at checkout and as a copy: through the shipped "pos"
// template or as the raw text job, and the message each failure gives.
class TestReceiptPrinter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A station whose program folder is the source tree, so the shipped
    // report/pos template is the one printed.
    std::unique_ptr<StationSettings> station(bool throughTemplate)
    {
        auto s = std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s),
                                                   QString::fromUtf8(SMPOS_PROGRAM_FOLDER));
        // True selects the template path, false the raw text job, as the tests below use it.
        s->receiptThroughTemplate = throughTemplate;
        s->shopName = u"阳光超市"_s;
        s->address = u"北京路1号"_s;
        s->phone = u"010-12345678"_s;
        return s;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The twelve variables: the receipt's nine and the shop's three.
    void variables_data()
    {
        // Each name gets one row for the checkout and one for the copy, named like "copy 找零".
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        for (const bool reprint : {false, true}) {
            const char *kind = reprint ? "copy" : "checkout";
            const auto row = [&](const char *name, const QString &value) {
                QTest::addRow("%s %s", kind, name) << reprint << QString::fromUtf8(name) << value;
            };
            row("会员编号", u"V0008"_s);
            row("会员名称", u"张三"_s);
            row("销售单号", u"XS250315143001"_s);
            row("收银员", u"0001"_s);
            // 支付金额 is the amount received, 50, not the 14.1 paid in cash.
            row("支付金额", u"50.00"_s);
            row("优惠金额", u"0.40"_s);
            // Only the change differs between checkout and copy: the copy reports 0.00.
            row("找零", reprint ? u"0.00"_s : u"35.90"_s);
            row("标题", u"欢迎光临\n阳光超市总店"_s);
            row("脚注", u"谢谢惠顾\n请保留小票"_s);
            row("单位名称", u"阳光超市"_s);
            row("单位地址", u"北京路1号"_s);
            row("单位电话", u"010-12345678"_s);
            // An empty expected value means the name must not be answered at all; see the validity
            // check in variables().
            row("会员", QString()); // nobody else is answered
        }
    }

    // Compares the text, then requires the QVariant to be valid exactly when a value is expected,
    // so a name nobody answers must come back invalid rather than as an empty string.
    void variables()
    {
        QFETCH(bool, reprint);
        QFETCH(QString, name);
        QFETCH(QString, value);
        auto s = station(true);
        const TemplateVariables v = ReceiptPrinter(*s).variables(receipt(reprint));
        QCOMPARE(v.value(name).toString(), value);
        QCOMPARE(v.value(name).isValid(), !value.isEmpty());
    }

    // frxDB_pos holds the lines in order with numbers kept as numbers.
    void lineData()
    {
        // Static: the line data comes from the receipt alone, with no station needed.
        const TemplateData data = ReceiptPrinter::lineData(receipt(false));
        QVERIFY(data.isAlias(u"frxDB_pos"_s));
        QCOMPARE(data.rowCount(), 2);
        QCOMPARE(data.value(0, u"goodsid"_s).toString(), u"1001"_s);
        QCOMPARE(data.value(0, u"goodsname"_s).toString(), u"可口可乐330ml"_s);
        QCOMPARE(data.value(0, u"barcode"_s).toString(), u"6928804011173"_s);
        QCOMPARE(data.value(0, u"unit"_s).toString(), u"罐"_s);
        QCOMPARE(data.value(0, u"spec"_s).toString(), u"330ml"_s);
        // saleprice and goodsprice both carry the list price 2.5; reprice is the price after the
        // 0.9 rebate, 2.5 × 0.9 = 2.25.
        QCOMPARE(data.value(0, u"saleprice"_s).toDouble(), 2.5);
        QCOMPARE(data.value(0, u"goodsprice"_s).toDouble(), 2.5);
        QCOMPARE(data.value(0, u"rebate"_s).toDouble(), 0.9);
        QCOMPARE(data.value(0, u"reprice"_s).toDouble(), 2.25);
        QCOMPARE(data.value(1, u"salecount"_s).toDouble(), 2.5);
        QCOMPARE(data.value(1, u"totalmoney"_s).toDouble(), 10.0);
        // 4.5 + 10 = 14.5, the bill amount.
        QCOMPARE(data.sum(u"totalmoney"_s), 14.5);
    }

    // The shipped template, filled: every line and the variables it shows.
    void templateReceiptShowsLinesAndVariables()
    {
        auto s = station(true);
        const TemplateLayout layout = ReceiptPrinter(*s).templateReceipt(receipt(false)).layout();
        // The two-line receipt must fit on one page, so all the checks read page 0.
        QCOMPARE(layout.pageCount(), 1);
        const QStringList texts = layout.pageTexts(0);
        // QStringList::contains matches whole items, so each expected string must be exactly one
        // text of the page, line breaks included.
        for (const QString &expected : {u"阳光超市"_s,
                                        u"欢迎光临\n阳光超市总店"_s,
                                        u"单号：XS250315143001"_s,
                                        u"日期：2025-03-15 14:30:05"_s,
                                        u"收银员：0001"_s,
                                        u"会员：V0008"_s,
                                        u"会员名称：张三"_s,
                                        u"可口可乐330ml"_s,
                                        u"2.25"_s,
                                        u"4.50"_s,
                                        u"散装东北大米"_s,
                                        u"2.5"_s,
                                        u"10.00"_s,
                                        u"合计：14.50"_s,
                                        u"优惠：0.40"_s,
                                        u"付款：50.00"_s,
                                        u"找零：35.90"_s,
                                        u"地址：北京路1号"_s,
                                        u"电话：010-12345678"_s,
                                        u"谢谢惠顾\n请保留小票"_s})
            QVERIFY2(texts.contains(expected),
                     qPrintable(expected + u" not in: "_s + texts.join(u" | "_s)));
        // The copy's change is always 0.00.
        const QStringList copy =
            ReceiptPrinter(*s).templateReceipt(receipt(true)).layout().pageTexts(0);
        QVERIFY(copy.contains(u"找零：0.00"_s));
    }

    // With the printer options asked for, the chosen printer gets the
    // receipt (here a PDF file, read back).
    void printDialogPrintsToTheChosenPrinter()
    {
        ScriptedPrompt prompt;
        const QString pdf = m_dir.filePath(u"receipt.pdf"_s);
        // The handler answers the next dialog shown: anything but a QPrintDialog gets -1; the
        // print dialog's printer is turned into a PDF file writer before it is accepted.
        prompt.dialogs.enqueue([pdf](QDialog &dialog) {
            auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
            if (!printDialog)
                return -1;
            printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            printDialog->printer()->setOutputFileName(pdf);
            return int(QDialog::Accepted);
        });
        auto s = station(true);
        RecordingSender raw;

        // The third argument asks for the printer options; an empty returned message means the
        // print went through.
        QCOMPARE(ReceiptPrinter(*s, raw.sender()).print(receipt(false), nullptr, true), QString());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown[0].kind, u"dialog"_s);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains(u"可口可乐330ml"_s), qPrintable(text));
        QVERIFY2(text.contains(u"散装东北大米"_s), qPrintable(text));
        QVERIFY2(text.contains(u"电话：010-12345678"_s), qPrintable(text));
        // The template path prints through the chosen QPrinter, so the raw sender is never called.
        QCOMPARE(raw.jobs.size(), 0);
    }

    // Cancelling the printer options prints nothing and says nothing.
    void printDialogCancelled()
    {
        ScriptedPrompt prompt;
        auto s = station(true);
        RecordingSender raw;
        // No dialog handler is queued, so the dialog gets ScriptedPrompt's default answer; the
        // test expects that to act as a cancel: an empty message, one dialog and no raw job.
        QCOMPARE(ReceiptPrinter(*s, raw.sender()).print(receipt(false), nullptr, true), QString());
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(raw.jobs.size(), 0);
    }

    // The text receipt is one raw job "pos print" to the receipt printer,
    // laid out for the station's roll.
    void textReceiptIsOneRawJob_data()
    {
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("columns");
        // Paper 0 gives a 32-column layout, paper 1 (80 mm) a 48-column one.
        QTest::newRow("checkout") << false << 0 << 32;
        QTest::newRow("copy") << true << 0 << 32;
        QTest::newRow("checkout on 80 mm") << false << 1 << 48;
        QTest::newRow("copy on 80 mm") << true << 1 << 48;
    }

    void textReceiptIsOneRawJob()
    {
        QFETCH(bool, reprint);
        QFETCH(int, paper);
        QFETCH(int, columns);
        auto s = station(false);
        s->receiptPaper = paper;
        RecordingSender raw;
        ReceiptPrinter printer(*s, raw.sender());
        printer.setPrinterName(u"POS58"_s);

        QCOMPARE(printer.print(receipt(reprint)), QString());
        QCOMPARE(raw.jobs.size(), 1);
        QCOMPARE(raw.jobs[0].printer, u"POS58"_s);
        QCOMPARE(raw.jobs[0].title, u"pos print"_s);
        // The job must equal ReceiptText::render for the chosen width byte for byte, so checks of
        // the text layout itself belong to ReceiptText.
        QCOMPARE(raw.jobs[0].data, ReceiptText::render(receipt(reprint), columns));
        // The rules run across the whole roll.
        const QByteArray rule = '\n' + QByteArray(columns, '-') + '\n';
        // With 48 columns the rule is a line of exactly 48 dashes; 49 in a row anywhere would be a
        // rule wider than the roll.
        QVERIFY(raw.jobs[0].data.contains(rule));
        QVERIFY(!raw.jobs[0].data.contains(QByteArray(columns + 1, '-')));
    }

    void failureMessages_data()
    {
        QTest::addColumn<bool>("throughTemplate");
        QTest::addColumn<bool>("reprint");
        QTest::addColumn<RawPrintJob::Result>("answer");
        QTest::addColumn<QString>("message");
        // Each answer stands for one way the sender can end; only paused sets the fifth field, and
        // notFound is the only one with both leading flags false.
        const RawPrintJob::Result rejecting{false, true, 1286,
                                            u"server-error-not-accepting-jobs"_s};
        const RawPrintJob::Result internal{false, true, 1280, u"Broken pipe"_s};
        const RawPrintJob::Result noText{false, true, 1280, QString()};
        const RawPrintJob::Result notFound{false, false, 1030, u"not found"_s};
        const RawPrintJob::Result paused{true, true, 0, {}, true};
        const RawPrintJob::Result ok{true, true, 0, {}};
        const QString checkout = u"打印出错,请检查打印机是否连接！"_s;
        const QString waiting = u"小票打印机已暂停，恢复打印后才会打出小票！"_s;

        // At checkout a refused job gives the general message; the copy names the cause.
        QTest::newRow("text, checkout, job refused") << false << false << rejecting << checkout;
        QTest::newRow("text, copy, job refused")
            << false << true << rejecting << u"打印出错,小票打印机不接受打印任务"_s;
        // The error number and text go into the copy's message in parentheses; without a text the
        // number stands alone.
        QTest::newRow("text, copy, job failed")
            << false << true << internal
            << u"打印出错,小票打印机出错（CUPS 状态 1280 Broken pipe）"_s;
        QTest::newRow("text, copy, failed without a text")
            << false << true << noText << u"打印出错,小票打印机出错（CUPS 状态 1280）"_s;
        // A paused printer still counts as a success but gives the same waiting message at
        // checkout and copy.
        QTest::newRow("text, checkout, printer paused") << false << false << paused << waiting;
        QTest::newRow("text, copy, printer paused") << false << true << paused << waiting;
        // With both leading flags false the text path returns no message at all, for checkout and
        // copy alike.
        QTest::newRow("text, checkout, no such printer") << false << false << notFound << QString();
        QTest::newRow("text, copy, no such printer") << false << true << notFound << QString();
        // The template path never uses the sender; the missing queue is met by the print itself,
        // and only the copy's message names it.
        QTest::newRow("template, checkout, no such printer") << true << false << ok << checkout;
        QTest::newRow("template, copy, no such printer")
            << true << true << ok << u"打印出错,找不到打印机：smpos-no-such-queue"_s;
    }

    void failureMessages()
    {
        QFETCH(bool, throughTemplate);
        QFETCH(bool, reprint);
        QFETCH(RawPrintJob::Result, answer);
        QFETCH(QString, message);
        auto s = station(throughTemplate);
        RecordingSender raw;
        raw.answer = answer;
        ReceiptPrinter printer(*s, raw.sender());
        printer.setPrinterName(u"smpos-no-such-queue"_s);

        QCOMPARE(printer.print(receipt(reprint)), message);
        // The text path sends its one job even when the answer is a failure; the template path
        // sends none.
        QCOMPARE(raw.jobs.size(), throughTemplate ? 0 : 1);
    }

    // Through CUPS itself: a paused queue keeps the receipt, byte for byte,
    // and the cashier learns why nothing comes out.
    void pausedQueueKeepsTheReceipt_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("message");
        QTest::newRow("ready") << false << QString();
        QTest::newRow("paused") << true << u"小票打印机已暂停，恢复打印后才会打出小票！"_s;
    }

    void pausedQueueKeepsTheReceipt()
    {
        QFETCH(bool, paused);
        QFETCH(QString, message);
        // A fake CUPS server listening on a socket in the temporary folder, with one queue set
        // paused or ready.
        FakeCupsServer cups(m_dir.filePath(u"cups.sock"_s));
        QVERIFY(cups.isListening());
        cups.addQueue(u"POS58"_s, {.paused = paused, .accepting = true});
        auto s = station(false);
        // Built without a sender, so the printer's own raw job path runs; the test expects the job
        // to reach the fake server.
        ReceiptPrinter printer(*s);
        printer.setPrinterName(u"POS58"_s);

        QCOMPARE(printer.print(receipt(false)), message);
        const QList<FakeCupsServer::Job> jobs = cups.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].title, u"pos print"_s);
        // Even when paused, the queue holds the job byte for byte; it is compared with render at
        // its default width, the station's paper being left untouched.
        QCOMPARE(jobs[0].data, ReceiptText::render(receipt(false)));
    }

    // A shop without its pos template: the message names the file at reprint.
    void missingTemplate()
    {
        QTemporaryDir empty;
        // The settings sit in an empty folder and no program folder is passed, so there is no pos
        // template to load.
        StationSettings s(empty.filePath(u"setup.ini"_s));
        s.receiptThroughTemplate = true;
        ReceiptPrinter printer(s);
        // At checkout the missing template gives the general printer message; the copy's message
        // names pos.smrpt.
        QCOMPARE(printer.print(receipt(false)), u"打印出错,请检查打印机是否连接！"_s);
        const QString copy = printer.print(receipt(true));
        QVERIFY2(copy.startsWith(u"打印出错,"_s) && copy.contains(u"pos.smrpt"_s),
                 qPrintable(copy));
    }
};

QTEST_MAIN(TestReceiptPrinter)
#include "tst_receiptprinter.moc"

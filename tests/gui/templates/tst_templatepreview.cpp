/*
 * Drives the print preview of a PrintTemplate through ScriptedPrompt and PreviewDriver. The tests
 * queue a handler for the opened dialog in prompt.dialogs, plus any file names and search texts it
 * will be asked for. The handler clicks or presses commands, reads the current page, and returns a
 * dialog result that closes the preview. Afterwards, each test checks the prompts recorded in
 * prompt.shown. Every test uses the bill built by purchaseBill. Exports are read back with
 * pdftotext and pdfinfo, or with WorkbookReader.
 */
#include "PreviewDriver.h"
#include "ScriptedPrompt.h"

#include "core/import/WorkbookReader.h"
#include "gui/templates/PrintTemplate.h"
#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// A tool that is missing, runs over 60 s or exits nonzero yields a "<program failed: stderr>"
// text, which then fails the comparisons with the error visible.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Extracts one page only, counted from 1, with columns kept on one line.
QString pdfText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    return run(u"pdftotext"_s, {u"-f"_s, number, u"-l"_s, number, u"-layout"_s, u"-enc"_s,
                                u"UTF-8"_s, pdf, u"-"_s});
}

int pdfPages(const QString &pdf)
{
    // Returns -1 when pdfinfo's output has no page count, e.g. when the tool failed.
    static const QRegularExpression pages(u"Pages:\\s+(\\d+)"_s);
    const QRegularExpressionMatch match = pages.match(run(u"pdfinfo"_s, {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A purchase bill on 120 × 60 mm paper with 10 mm margins: a page header,
// then four 8 mm goods lines a page, the total after the last.
PrintTemplate purchaseBill()
{
    // Every text sits at the top of its band and is 5 mm high. The format attribute is written
    // only when given; for example, "￥0.00" prints 12.5 as "￥12.50".
    auto text = [](double x, double width, const QString &content, const QString &format = {}) {
        return u"<text x=\"%1\" y=\"0\" width=\"%2\" height=\"5\"%3>%4</text>"_s.arg(
            QString::number(x), QString::number(width),
            format.isEmpty() ? QString() : u" format=\"%1\""_s.arg(format), content);
    };
    // 60 mm less two 10 mm margins leaves 40 mm, and the 8 mm header leaves 32 mm, room for four
    // lines. The nine lines therefore fill pages of 4, 4 and 1, with the summary on page 3.
    const QString xml =
        u"<report version=\"1\"><page width=\"120\" height=\"60\" margins=\"10\"/>"
        "<band type=\"pageheader\" height=\"8\">%1%2</band>"
        "<band type=\"data\" alias=\"lines\" height=\"8\">%3%4%5</band>"
        "<band type=\"summary\" height=\"8\">%6%7</band></report>"_s.arg(
            text(0, 50, u"采购单"_s), text(70, 30, u"第[Page]页"_s), text(0, 40, u"[lines.name]"_s),
            text(45, 15, u"[lines.qty]"_s), text(65, 30, u"[lines.amount]"_s, u"￥0.00"_s),
            text(0, 40, u"合计"_s), text(65, 30, u"[SUM(lines.amount)]"_s, u"￥0.00"_s));
    PrintTemplate bill(ReportTemplate::parse(xml, u"/shop/report/cgd.smrpt"_s));
    // The amounts sum to 1351.7, the expected total. "Coca-Cola" is the only Latin text, which the
    // case-insensitive search tests rely on.
    bill.setData(TemplateData(u"lines"_s, {u"name"_s, u"qty"_s, u"amount"_s},
                              {{u"苹果"_s, 2, 12.5},
                               {u"香蕉"_s, 1, 4.0},
                               {u"橙子"_s, 3, 7.0},
                               {u"葡萄"_s, 1, 20.0},
                               {u"西瓜"_s, 1, 15.8},
                               {u"草莓"_s, 2, 30.0},
                               {u"芒果"_s, 4, 18.0},
                               {u"菠萝"_s, 1, 9.9},
                               {u"Coca-Cola"_s, 12, 1234.5}}));
    return bill;
}

} // namespace

// The print preview of a template report, driven from its toolbar: the
// report sent as a PDF or a workbook, and a text found on its pages.
class TestTemplatePreview : public QObject
{
    Q_OBJECT

private:
    // Receives the exported PDF and workbook files.
    QTemporaryDir m_dir;

    // Opens the bill's preview and clicks one command in its toolbar.
    static bool clickInPreview(const QString &command, ScriptedPrompt &prompt)
    {
        bool clicked = false;
        // The handler is queued before preview() opens the dialog; it clicks the command and sets
        // clicked only if it succeeds.
        prompt.dialogs.enqueue(PreviewDriver::clicking(command, clicked));
        purchaseBill().preview(nullptr, u"采购单"_s);
        return clicked;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pagesOfTheBill()
    {
        const TemplateLayout layout = purchaseBill().layout();
        QCOMPARE(layout.pageCount(), 3);
        // The last page repeats the header with its page number, then holds the ninth line and the
        // summary's formatted total.
        QCOMPARE(layout.pageTexts(2), (QStringList{u"采购单"_s, u"第3页"_s, u"Coca-Cola"_s, u"12"_s,
                                                   u"￥1234.50"_s, u"合计"_s, u"￥1351.70"_s}));
    }

    // Opened, both rows of the toolbar show every command whole: Qt's own
    // and the report's, with their Chinese tips.
    void everyCommandHasItsButton()
    {
        ScriptedPrompt prompt;
        bool ready = false;
        QStringList cutOff;
        QStringList commands;
        // A button counts as cut off when it is missing, hidden, or not wholly inside its
        // toolbar's rect. Only the report's own toolbar contributes to commands, in toolbar order.
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            ready = preview.ready();
            for (const QToolBar *toolbar : dialog.findChildren<QToolBar *>()) {
                for (QAction *action : toolbar->actions()) {
                    if (action->isSeparator())
                        continue;
                    const QWidget *button = toolbar->widgetForAction(action);
                    if (!button || !button->isVisible() ||
                        !toolbar->rect().contains(button->geometry()))
                        cutOff << action->toolTip();
                    if (toolbar->objectName() == u"ReportToolBar"_s)
                        commands << action->text() + u" | "_s + action->toolTip();
                }
            }
            // Returning Rejected closes the preview once everything is collected.
            return int(QDialog::Rejected);
        });
        purchaseBill().preview(nullptr);
        QVERIFY(ready);
        QCOMPARE(cutOff, QStringList());
        QCOMPARE(commands, (QStringList{u"导出PDF | 把报表按打印的样子导出为PDF文件"_s,
                                        u"导出Excel | 把报表导出为Excel工作簿（.xlsx）"_s,
                                        u"查找 | 查找报表中的文字（Ctrl+F）"_s,
                                        u"查找下一个 | 查找下一处（F3）"_s}));
    }

    // Exactly the pages as printed, under the name chosen, ".pdf" added.
    void exportsPdf()
    {
        ScriptedPrompt prompt;
        // The chosen name has no extension, so the export must add ".pdf" itself.
        prompt.fileNames.enqueue(m_dir.filePath(u"采购单"_s));
        QVERIFY(clickInPreview(u"导出PDF"_s, prompt));
        const QString pdf = m_dir.filePath(u"采购单.pdf"_s);
        QVERIFY(QFileInfo::exists(pdf));
        // Expects three prompts in order: the preview, the save dialog, and the confirmation
        // naming the file in native separators.
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(prompt.shown[0].text, u"PrintPreview"_s);
        QCOMPARE(prompt.shown[0].title, u"采购单"_s);
        QCOMPARE(prompt.shown[1].kind, u"save"_s);
        QCOMPARE(prompt.shown[1].title, u"导出PDF"_s);
        QCOMPARE(prompt.shown[1].text, u"PDF 文件 (*.pdf)"_s);
        QCOMPARE(prompt.shown[2].text, u"已导出到“%1”。"_s.arg(QDir::toNativeSeparators(pdf)));

        QCOMPARE(pdfPages(pdf), 3);
        const QString first = pdfText(pdf, 1);
        static const QRegularExpression line(u"苹果\\s+2\\s+￥12\\.50"_s);
        QVERIFY2(line.match(first).hasMatch(), qPrintable(first));
        QVERIFY(first.contains(u"第1页"_s));
        // "西瓜" is the fifth line, so it must be on page 2, not page 1.
        QVERIFY(!first.contains(u"西瓜"_s));
        const QString last = pdfText(pdf, 3);
        static const QRegularExpression total(u"合计\\s+￥1351\\.70"_s);
        QVERIFY2(total.match(last).hasMatch(), qPrintable(last));
    }

    // Each printed line a row of the sheet, its texts left to right; the
    // quantities and amounts are numbers.
    void exportsExcel()
    {
        ScriptedPrompt prompt;
        // This name already ends in ".xlsx", and the same path is expected back unchanged.
        prompt.fileNames.enqueue(m_dir.filePath(u"bill.xlsx"_s));
        QVERIFY(clickInPreview(u"导出Excel"_s, prompt));
        const QString file = m_dir.filePath(u"bill.xlsx"_s);
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(prompt.shown[1].title, u"导出Excel"_s);
        QCOMPARE(prompt.shown[1].text, u"Excel 文件 (*.xlsx)"_s);
        QCOMPARE(prompt.shown[2].text, u"已导出到“%1”。"_s.arg(QDir::toNativeSeparators(file)));

        const Sheet sheet = WorkbookReader::readSheet(file, u"sheet1"_s);
        QList<QStringList> texts;
        for (const QList<SheetCell> &row : sheet.rows) {
            QStringList cells;
            for (const SheetCell &cell : row)
                cells << cell.toText();
            texts << cells;
        }
        // The page headers repeat once per page, and the summary is the last row. Numbers read
        // back through toText() lose their print format, e.g. 12.5 rather than "￥12.50".
        const QList<QStringList> expected{
            {u"采购单"_s, u"第1页"_s},      {u"苹果"_s, u"2"_s, u"12.5"_s},
            {u"香蕉"_s, u"1"_s, u"4"_s},    {u"橙子"_s, u"3"_s, u"7"_s},
            {u"葡萄"_s, u"1"_s, u"20"_s},   {u"采购单"_s, u"第2页"_s},
            {u"西瓜"_s, u"1"_s, u"15.8"_s}, {u"草莓"_s, u"2"_s, u"30"_s},
            {u"芒果"_s, u"4"_s, u"18"_s},   {u"菠萝"_s, u"1"_s, u"9.9"_s},
            {u"采购单"_s, u"第3页"_s},      {u"Coca-Cola"_s, u"12"_s, u"1234.5"_s},
            {u"合计"_s, u"1351.7"_s},
        };
        QCOMPARE(texts, expected);
        // Checks the first goods line, the Coca-Cola line and the total: each starts with text and
        // ends with a number.
        for (const int row : {1, 11, 12}) {
            const QList<SheetCell> &cells = sheet.rows.at(row);
            QCOMPARE(cells.first().kind, SheetCell::Kind::Text);
            QCOMPARE(cells.last().kind, SheetCell::Kind::Number);
        }
    }

    void exportIntoAMissingFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::newRow("pdf") << u"导出PDF"_s << u"nosuch/bill.pdf"_s;
        QTest::newRow("excel") << u"导出Excel"_s << u"nosuch/bill.xlsx"_s;
    }

    void exportIntoAMissingFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        ScriptedPrompt prompt;
        // The "nosuch" folder is never created, so writing must fail. The third prompt must then
        // be an error, and no file may appear.
        const QString path = m_dir.filePath(file);
        prompt.fileNames.enqueue(path);
        QVERIFY(clickInPreview(command, prompt));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(prompt.shown[2].icon, Prompt::Icon::Error);
        const QString start = u"无法写入文件“%1”"_s.arg(QDir::toNativeSeparators(path));
        QVERIFY2(prompt.shown[2].text.startsWith(start), qPrintable(prompt.shown[2].text));
    }

    // A cancelled file choice says nothing more.
    void exportCancelled_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("pdf") << u"导出PDF"_s;
        QTest::newRow("excel") << u"导出Excel"_s;
    }

    void exportCancelled()
    {
        QFETCH(QString, command);
        ScriptedPrompt prompt;
        // No file name is queued, so the save prompt gets none, which the test treats as a
        // cancelled choice.
        QVERIFY(clickInPreview(command, prompt));
        // Only the preview and the save prompt appear; no error or confirmation follows.
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown[1].kind, u"save"_s);
    }

    // "查找" shows the first page that prints the text, whatever its case.
    void findsThePage_data()
    {
        QTest::addColumn<QString>("sought");
        QTest::addColumn<int>("page");
        QTest::newRow("a line on the first page") << u"香蕉"_s << 1;
        QTest::newRow("a line on the second page") << u"芒果"_s << 2;
        // A lower-case search must still find "Coca-Cola" on page 3.
        QTest::newRow("in lower case") << u"coca"_s << 3;
        QTest::newRow("an amount") << u"1351.70"_s << 3;
        QTest::newRow("the page header") << u"第2页"_s << 2;
        // The header text is on every page, so the first page is shown.
        QTest::newRow("on every page") << u"采购"_s << 1;
    }

    void findsThePage()
    {
        QFETCH(QString, sought);
        QFETCH(int, page);
        ScriptedPrompt prompt;
        prompt.inputs.enqueue(sought);
        int shownPage = -1;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            // Returning -1 leaves shownPage at -1, which fails the comparison below.
            if (!preview.ready() || preview.pageCount() != 3 || !preview.click(u"查找"_s))
                return -1;
            shownPage = preview.currentPage();
            return int(QDialog::Rejected);
        });
        purchaseBill().preview(nullptr);
        QCOMPARE(shownPage, page);
        QCOMPARE(prompt.shown.size(), 2);
        QCOMPARE(prompt.shown[1].kind, u"input"_s);
        QCOMPARE(prompt.shown[1].title, u"查找"_s);
    }

    // Ctrl+F, then F3 on to the next page that prints it and around to the
    // first; "查找下一个" before any search asks for the text.
    void findsNext_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("keys") << true;
        QTest::newRow("toolbar") << false;
    }

    void findsNext()
    {
        QFETCH(bool, byKeys);
        ScriptedPrompt prompt;
        prompt.inputs.enqueue(u"采购单"_s);
        QList<int> shown;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            if (!preview.ready())
                return -1;
            // The first command finds no earlier search and asks for the text. The three following
            // F3 presses or clicks move on through pages 2 and 3 and wrap back to 1.
            for (int i = 0; i < 4; ++i) {
                if (byKeys)
                    preview.press(i == 0 ? Qt::CTRL | Qt::Key_F : QKeyCombination(Qt::Key_F3));
                else if (!preview.click(u"查找下一个"_s))
                    return -1;
                shown << preview.currentPage();
            }
            return int(QDialog::Rejected);
        });
        purchaseBill().preview(nullptr);
        QCOMPARE(shown, (QList<int>{1, 2, 3, 1}));
        // Four finds show only one input prompt, since only the first find asks for text.
        QCOMPARE(prompt.shown.size(), 2); // the preview and one input
        QCOMPARE(prompt.shown[1].kind, u"input"_s);
    }

    void findsNothing()
    {
        ScriptedPrompt prompt;
        // The first search finds page 2. The second, for a text no page prints, must leave page 2
        // shown and add an information message.
        prompt.inputs.enqueue(u"芒果"_s);
        prompt.inputs.enqueue(u"榴莲"_s);
        QList<int> shown;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            if (!preview.ready() || !preview.click(u"查找"_s))
                return -1;
            shown << preview.currentPage();
            // This click's result is not checked; the page and the fourth prompt show what it did.
            preview.click(u"查找"_s);
            shown << preview.currentPage();
            return int(QDialog::Rejected);
        });
        purchaseBill().preview(nullptr);
        QCOMPARE(shown, (QList<int>{2, 2}));
        // Expects four prompts: the preview, two inputs, and the not-found message.
        QCOMPARE(prompt.shown.size(), 4);
        QCOMPARE(prompt.shown[3].kind, u"message"_s);
        QCOMPARE(prompt.shown[3].text, u"没有找到“榴莲”！"_s);
        QCOMPARE(prompt.shown[3].icon, Prompt::Icon::Information);
    }
};

QTEST_MAIN(TestTemplatePreview)
#include "tst_templatepreview.moc"

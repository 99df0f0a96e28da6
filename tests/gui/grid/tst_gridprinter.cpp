/*
 * Tests GridPrinter by printing DataGrid snapshots to PDF and reading the result back with
 * pdftotext for text and word boxes, pdfinfo for page counts and pdftoppm for a raster whose
 * colours are counted. The fill helper builds the standard grid: a banded pair of columns, fixed,
 * count and sum footers, and a hidden column, so tests can check what prints and what does not.
 * Preview tests go through ScriptedPrompt, which queues dialog handlers, file names and inputs and
 * records each prompt shown; PreviewDriver handlers click toolbar commands or press keys inside
 * the preview. The find tests first save the same printer's PDF and take its pages as the answer
 * the preview must give.
 */
#include "PreviewDriver.h"
#include "ScriptedPrompt.h"
#include "core/base/AppError.h"
#include "core/import/WorkbookReader.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridPrinter.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace smpos;

// Lets std::optional<QString> be a QTest data column, so previewFindsNothing can tell an empty
// optional (the input cancelled) from a typed text.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Footer = GridColumn::Footer;

// Gives the grid five columns and the given number of records. Every row has cnum 2 and cmoney
// 12.5, so three rows sum to 6 and 37.5, shown as ￥37.50 through the money column's format. The
// last column is passed false, and the tests expect neither its title nor its cells to print.
void fill(DataGrid &grid, int rows)
{
    grid.setColumns({
        {u"goodsid"_s, u"商品编码"_s, {}, Footer::fixed(u"合计："_s)},
        {u"goodsname"_s, u"商品品名"_s, {}, Footer::count(u"0条记录"_s)},
        {u"cnum"_s, u"库存信息|数量"_s, {}, Footer::sum()},
        {u"cmoney"_s, u"库存信息|金额"_s, u"￥0.00"_s, Footer::sum()},
        {u"categoryid"_s, u"类别编号"_s, {}, {}, false},
    });
    QList<QVariantList> data;
    // goodsid is "G" plus the 1-based index padded to four digits, so index 92 gives G0093. Odd
    // indexes get 面包 and even ones 牛奶, so the first row is 牛奶.
    for (int i = 0; i < rows; ++i)
        data.append({u"G%1"_s.arg(i + 1, 4, 10, QChar(u'0')), i % 2 ? u"面包"_s : u"牛奶"_s, 2,
                     12.5, u"隐藏"_s});
    // With zero rows an empty RecordSet is set rather than one with the field names and no data;
    // previewThroughThePrompt uses this for the empty grid.
    grid.setRecordSet(rows ? RecordSet(QStringList{u"goodsid"_s, u"goodsname"_s, u"cnum"_s,
                                                   u"cmoney"_s, u"categoryid"_s},
                                       data)
                           : RecordSet());
}

// Returns the program's standard output decoded as UTF-8. On a timeout of 60 s, a failed start or
// a non-zero exit it returns a marker string holding stderr instead, so the caller's contains or
// compare check fails and prints the tool's error.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page 0 means the whole document. A positive page is passed as both first and last page, so only
// that page's text is returned; "-" sends the text to stdout.
QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    return run(u"pdftotext"_s, args << u"-enc"_s << u"UTF-8"_s << pdf << u"-"_s);
}

// Reads the count from pdfinfo's "Pages:" line. If the tool failed, the marker does not match,
// captured() is empty and toInt() gives 0, so page loops do nothing.
int pdfPages(const QString &pdf)
{
    const QString info = run(u"pdfinfo"_s, {pdf});
    static const QRegularExpression pages(u"Pages:\\s+(\\d+)"_s);
    return pages.match(info).captured(1).toInt();
}

// The pages of a PDF that print a text, compared without regard to case.
QList<int> pdfPagesWith(const QString &pdf, const QString &text)
{
    QList<int> found;
    // Pages are numbered from 1, matching pdftotext's -f and -l options.
    for (int page = 1; page <= pdfPages(pdf); ++page) {
        if (pdfText(pdf, page).contains(text, Qt::CaseInsensitive))
            found << page;
    }
    return found;
}

} // namespace

// The grid print: header lines, titles, rows and footer on pages that fit the
// width, in colour, previewed through the prompt service.
class TestGridPrinter : public QObject
{
    Q_OBJECT

private:
    // Holds every PDF the tests write and lives for the whole test case; data rows that reuse a
    // name such as find.pdf overwrite the earlier file.
    QTemporaryDir m_dir;

private slots:
    // Runs once before any test; every later filePath call relies on the directory existing.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Three rows fit on one page. The check covers both header lines, the band and its sub-titles,
    // formatted cells and the footers: the count format's 0 becomes 3 (3条记录) and 3 × 12.5 prints
    // as ￥37.50.
    void printsTheGridWithItsHeader()
    {
        DataGrid grid;
        fill(grid, 3);
        const QString pdf = m_dir.filePath(u"grid.pdf"_s);
        // The second constructor argument is the list of header lines, here a title and a period.
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s, u"2025-05-01 至 2025-05-31"_s})
            .savePdf(pdf);
        QCOMPARE(pdfPages(pdf), 1);
        const QString text = pdfText(pdf);
        for (const QString &expected :
             {u"商品资料信息"_s, u"2025-05-01 至 2025-05-31"_s, u"商品编码"_s, u"库存信息"_s,
              u"数量"_s, u"金额"_s, u"G0001"_s, u"牛奶"_s, u"面包"_s, u"￥12.50"_s, u"合计："_s,
              u"3条记录"_s, u"￥37.50"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected + u" missing from:\n"_s + text));
        // The band is one cell, not a title repeated over each column; the
        // hidden column is not printed.
        QCOMPARE(text.count(u"库存信息"_s), 1);
        // 隐藏 is the hidden column's cell value and 类别编号 its title.
        QVERIFY(!text.contains(u"隐藏"_s));
        QVERIFY(!text.contains(u"类别编号"_s));
    }

    // A period beside the title: the left lines start at the page's left
    // margin, the centred title stays in the middle, and both sit above the
    // grid's titles.
    void leftHeaderLinesStandAtTheLeft()
    {
        DataGrid grid;
        fill(grid, 2);
        const QString pdf = m_dir.filePath(u"left.pdf"_s);
        GridPrinter printer(grid.snapshot(), {u"商品兑换统计"_s});
        // The empty first entry leaves the left column blank beside the title, so the period
        // prints on the second header line, below it.
        printer.setLeftHeader({QString(), u"统计日期：2025-05-01"_s});
        printer.savePdf(pdf);

        // Each word with its box, in points from the page's top-left corner.
        const QString boxes = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
        // Captures xMin, yMin and the text of each word in pdftotext's bbox output. QHash::insert
        // replaces, so a word printed twice keeps its last box.
        static const QRegularExpression word(
            u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]*)</word>"_s);
        QHash<QString, QPointF> at;
        for (const QRegularExpressionMatch &m : word.globalMatch(boxes))
            at.insert(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
        QVERIFY2(at.contains(u"统计日期：2025-05-01"_s) && at.contains(u"商品兑换统计"_s) &&
                     at.contains(u"商品编码"_s),
                 qPrintable(boxes));
        const QPointF period = at.value(u"统计日期：2025-05-01"_s);
        const QPointF title = at.value(u"商品兑换统计"_s);
        // 10 mm margins: 28 pt; an A4 page is 595 pt wide.
        QVERIFY2(period.x() < 40, qPrintable(QString::number(period.x())));
        // For a centred title the left edge falls at half the page (297.5 pt) minus half the
        // title's width; 220 to 300 brackets that.
        QVERIFY2(title.x() > 220 && title.x() < 300, qPrintable(QString::number(title.x())));
        // In bbox output y grows downward, so a larger y means lower on the page.
        QVERIFY(period.y() > title.y());
        QVERIFY(at.value(u"商品编码"_s).y() > period.y());
    }

    void footerIsPrintedInYellow()
    {
        DataGrid grid;
        fill(grid, 3);
        const QString pdf = m_dir.filePath(u"colour.pdf"_s);
        GridPrinter(grid.snapshot(), {u"付款分类报表"_s}).savePdf(pdf);
        // pdftoppm treats this as a file root and appends ".png" itself, hence the suffix when
        // loading the image.
        const QString png = m_dir.filePath(u"colour"_s);
        // 40 dpi gives a small image that still holds a filled area, and -singlefile renders the
        // first page only.
        run(u"pdftoppm"_s, {u"-r"_s, u"40"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
        const QImage page(png + u".png"_s);
        QVERIFY(!page.isNull());
        int yellow = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Counts near-yellow pixels: red and green both high, blue low.
                if (c.red() > 220 && c.green() > 220 && c.blue() < 60)
                    ++yellow;
            }
        }
        // More than 200 such pixels means a filled yellow area, not a few anti-aliased edge
        // pixels; the count is printed on failure.
        QVERIFY2(yellow > 200, qPrintable(QString::number(yellow)));
    }

    // Saved or exported from the preview, the PDF is searched and copied as
    // it shows: ideographs the CJK font draws with a radical's glyph (人 ⼈,
    // 民 ⺠, 金 ⾦, 页 ⻚, 龙 ⻰, 用 ⽤, 至 ⾄) come back as themselves.
    void pdfTextReadsAsShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fromPreview");
        // Each sample text is run once saved directly and once exported from the preview, giving
        // ten rows.
        for (const bool fromPreview : {false, true}) {
            // Each sample holds at least one of the ideographs listed above: 金, 页, 人 and 民, 龙, 用
            // and 民, or 至.
            for (const QString &shown : {u"金额"_s, u"第1页"_s, u"人民路1号"_s, u"龙用民"_s,
                                         u"2025-05-01 至 2025-05-31"_s})
                QTest::addRow("%s, %s", qPrintable(shown), fromPreview ? "preview export" : "saved")
                    << shown << fromPreview;
        }
    }

    void pdfTextReadsAsShown()
    {
        QFETCH(QString, shown);
        QFETCH(bool, fromPreview);
        // A one-column snapshot built by hand; the column's second field is its on-screen width, 0
        // here.
        GridSnapshot grid;
        grid.columns.append({u"备注"_s, 0});
        grid.rows.append({{DisplayFormat::Kind::Text, shown, 0, {}}});
        // The shown text is also the only header line, so a correct PDF prints it exactly twice.
        const GridPrinter printer(grid, {shown});
        // Naming the file after the data tag keeps each row's PDF apart in the shared directory.
        const QString pdf = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
        if (fromPreview) {
            ScriptedPrompt prompt;
            // The queued handler answers the preview dialog by exporting it to the given path;
            // preview() gets no parent widget here.
            prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
            printer.preview(nullptr);
            QCOMPARE(prompt.shown.size(), 1); // the preview; no error after it
        } else {
            printer.savePdf(pdf);
        }
        // The header line and the cell.
        const QString text = pdfText(pdf);
        // If a radical glyph were extracted in place of an ideograph, the text would not match and
        // the count would drop below two.
        QVERIFY2(text.count(shown) == 2, qPrintable(text));
    }

    // Thirty wide columns still fit across the page, scaled down.
    void fitsThePageWidth()
    {
        // Thirty columns with zero widths and titles of about seventeen characters, far wider than
        // the page at normal size.
        GridSnapshot wide;
        QList<GridSnapshot::Cell> row;
        for (int c = 0; c < 30; ++c) {
            wide.columns.append({u"LongColumnTitle%1"_s.arg(c + 1), 0});
            row.append({DisplayFormat::Kind::Text, u"CellContents%1"_s.arg(c + 1), 0, {}});
        }
        wide.rows.append(row);
        const QString pdf = m_dir.filePath(u"wide.pdf"_s);
        GridPrinter(wide, {u"宽表"_s}).savePdf(pdf);

        // Each word's box, against the page's width.
        QXmlStreamReader xml(run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s}));
        double pageWidth = 0;
        double rightmost = 0;
        QStringList words;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"page")
                pageWidth = xml.attributes().value(u"width"_s).toDouble();
            if (xml.name() == u"word") {
                rightmost = std::max(rightmost, xml.attributes().value(u"xMax"_s).toDouble());
                // readElementText consumes the word's text, so the reader moves on past its end
                // element.
                words << xml.readElementText();
            }
        }
        QVERIFY(pageWidth > 0);
        // The last column's title and cell must both be present, so the scaled-down layout has not
        // dropped or clipped them.
        QVERIFY2(words.contains(u"LongColumnTitle30"_s), qPrintable(words.join(u' ')));
        QVERIFY(words.contains(u"CellContents30"_s));
        // No word's right edge may pass the page's right edge.
        QVERIFY(rightmost <= pageWidth);
    }

    // The columns keep their proportions on screen: a long goods name in a
    // wide column prints on one line, not two characters a line beside a
    // barcode that takes the room.
    void columnsKeepTheirShare()
    {
        GridSnapshot goods;
        // Widths 100, 160 and 120 give the name column 160 of 380, about 42% of the printable
        // width, if the screen proportions are kept.
        goods.columns = {{u"商品编号"_s, 100}, {u"商品品名"_s, 160}, {u"商品条码"_s, 120}};
        for (int i = 0; i < 5; ++i)
            goods.rows.append({{DisplayFormat::Kind::Text, u"G%1"_s.arg(i + 1), 0, {}},
                               {DisplayFormat::Kind::Text, u"统一红烧牛肉面五连包超值装"_s, 0, {}},
                               {DisplayFormat::Kind::Text, u"690123456789%1"_s.arg(i), 0, {}}});
        const QString pdf = m_dir.filePath(u"names.pdf"_s);
        GridPrinter(goods, {u"商品资料信息"_s}).savePdf(pdf);
        const QString text = pdfText(pdf);
        // pdftotext yields the name as one run only when it is printed unbroken, so five matches
        // means no row wrapped it.
        QCOMPARE(text.count(u"统一红烧牛肉面五连包超值装"_s), 5);
    }

    // A long grid runs over several pages, each with the header and titles.
    void repeatsHeaderAndTitlesOnEveryPage()
    {
        DataGrid grid;
        // 150 rows need at least two pages.
        fill(grid, 150);
        const QString pdf = m_dir.filePath(u"long.pdf"_s);
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).savePdf(pdf);
        const int pages = pdfPages(pdf);
        QVERIFY(pages >= 2);
        const QString last = pdfText(pdf, pages);
        QVERIFY(last.contains(u"商品资料信息"_s));
        QVERIFY(last.contains(u"商品编码"_s));
        // The footer's count prints only on the last page, which the next line checks from the
        // other side.
        QVERIFY(last.contains(u"150条记录"_s));
        QVERIFY(!pdfText(pdf, 1).contains(u"150条记录"_s));
        // The last row is printed somewhere in the document.
        QVERIFY(pdfText(pdf).contains(u"G0150"_s));
    }

    // The preview opens for an empty grid too, through the prompt service, and
    // lays out its page.
    void previewThroughThePrompt()
    {
        ScriptedPrompt prompt;
        DataGrid grid;
        fill(grid, 0);
        int pages = -1;
        // The handler stands in for running the dialog: it lays out the preview widget, reads the
        // page count and rejects. If the widget is not found, pages stays -1 and the compare below
        // fails.
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
                view->updatePreview();
                pages = view->pageCount();
            }
            return int(QDialog::Rejected);
        });
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).preview(&grid);
        QCOMPARE(prompt.shown.size(), 1);
        // The preview is recorded as a dialog under its window title.
        QCOMPARE(prompt.shown.at(0).kind, u"dialog"_s);
        QCOMPARE(prompt.shown.at(0).title, u"打印预览"_s);
        QCOMPARE(pages, 1);
    }

    // "导出PDF" and "导出Excel" in the preview's toolbar ask for the file
    // through the prompt service, add the extension when it is missing and
    // write the grid as it prints: the PDF with its header, the workbook with
    // the grid's titles, rows and footer.
    void previewExports_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // The "kept" rows use a different case for the extension, so it must be recognised
        // regardless of case and left as typed.
        QTest::newRow("pdf, extension added") << u"导出PDF"_s << u"sent"_s << u"sent.pdf"_s;
        QTest::newRow("pdf, extension kept") << u"导出PDF"_s << u"sent.PDF"_s << u"sent.PDF"_s;
        QTest::newRow("excel, extension added") << u"导出Excel"_s << u"sent"_s << u"sent.xlsx"_s;
        QTest::newRow("excel, extension kept")
            << u"导出Excel"_s << u"sent.Xlsx"_s << u"sent.Xlsx"_s;
    }

    void previewExports()
    {
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // A directory of its own, so the entry list below sees only this export.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DataGrid grid;
        fill(grid, 3);
        ScriptedPrompt prompt;
        // Answers the save dialog that the toolbar command opens.
        prompt.fileNames.enqueue(dir.filePath(chosen));
        bool clicked = false;
        // The handler clicks the named toolbar command inside the preview and sets clicked when it
        // does.
        prompt.dialogs.enqueue(PreviewDriver::clicking(command, clicked));
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).preview(&grid);
        QVERIFY(clicked);

        const QString file = dir.filePath(written);
        const bool pdf = command == u"导出PDF"_s;
        // Exactly one file, named with the expected extension.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
        // Three prompts in order: the preview dialog, recorded by the text GridPrintPreview, the
        // save dialog and the closing message.
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(prompt.shown[0].text, u"GridPrintPreview"_s);
        QCOMPARE(prompt.shown[1].kind, u"save"_s);
        QCOMPARE(prompt.shown[1].title, command);
        QCOMPARE(prompt.shown[1].text, pdf ? u"PDF 文件 (*.pdf)"_s : u"Excel 文件 (*.xlsx)"_s);
        // The message gives the path in native separators.
        QCOMPARE(prompt.shown[2].text, u"已导出到“%1”。"_s.arg(QDir::toNativeSeparators(file)));
        QCOMPARE(prompt.shown[2].icon, Prompt::Icon::Information);

        if (pdf) {
            QCOMPARE(pdfPages(file), 1);
            const QString text = pdfText(file);
            for (const QString &expected : {u"商品资料信息"_s, u"商品编码"_s, u"库存信息"_s,
                                            u"G0003"_s, u"面包"_s, u"￥12.50"_s, u"3条记录"_s})
                QVERIFY2(text.contains(expected),
                         qPrintable(expected + u" missing from:\n"_s + text));
            return;
        }
        // Reads back the first sheet of the written workbook.
        const Sheet sheet = WorkbookReader::readSheet(file, u"sheet1"_s);
        QList<QStringList> texts;
        for (const QList<SheetCell> &row : sheet.rows) {
            QStringList cells;
            for (const SheetCell &cell : row)
                cells << cell.toText();
            texts << cells;
        }
        // The workbook has no header lines. It keeps the full "库存信息|数量" titles unsplit, leaves out
        // the hidden column, holds raw numbers (12.5, not ￥12.50) and ends with the footer row:
        // fixed text, count 3, sums 6 and 37.5.
        QCOMPARE(texts, (QList<QStringList>{
                            {u"商品编码"_s, u"商品品名"_s, u"库存信息|数量"_s, u"库存信息|金额"_s},
                            {u"G0001"_s, u"牛奶"_s, u"2"_s, u"12.5"_s},
                            {u"G0002"_s, u"面包"_s, u"2"_s, u"12.5"_s},
                            {u"G0003"_s, u"牛奶"_s, u"2"_s, u"12.5"_s},
                            {u"合计："_s, u"3"_s, u"6"_s, u"37.5"_s},
                        }));
        // Amounts and the footer's count ("3条记录" by its format) are numbers.
        QCOMPARE(sheet.rows[1][3].kind, SheetCell::Kind::Number);
        // Row 4 is the footer row and column 1 its count.
        QCOMPARE(sheet.rows[4][1].kind, SheetCell::Kind::Number);
    }

    void previewExportIntoAMissingFolder_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("written");
        QTest::newRow("pdf") << u"导出PDF"_s << u"x.pdf"_s;
        QTest::newRow("excel") << u"导出Excel"_s << u"x.xlsx"_s;
    }

    void previewExportIntoAMissingFolder()
    {
        QFETCH(QString, command);
        QFETCH(QString, written);
        DataGrid grid;
        fill(grid, 2);
        ScriptedPrompt prompt;
        // The nosuch folder is never created, so the export cannot write the file.
        const QString file = m_dir.filePath(u"nosuch/"_s + written);
        prompt.fileNames.enqueue(file);
        bool clicked = false;
        prompt.dialogs.enqueue(PreviewDriver::clicking(command, clicked));
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).preview(&grid);
        QVERIFY(clicked);
        // A failed export leaves no file behind.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(prompt.shown.size(), 3);
        QCOMPARE(prompt.shown[2].icon, Prompt::Icon::Error);
        const QString start = u"无法写入文件“%1”"_s.arg(QDir::toNativeSeparators(file));
        // Only the start of the message is compared; the rest, after the quoted path, is not
        // fixed.
        QVERIFY2(prompt.shown[2].text.startsWith(start), qPrintable(prompt.shown[2].text));
    }

    // "查找" asks for the text and shows the first page that prints it, the
    // page the saved PDF has it on; case does not matter.
    void previewFindsThePage_data()
    {
        QTest::addColumn<QString>("sought");
        QTest::addColumn<bool>("onTheLastPage");
        // g0093 tests case-insensitivity; 库存信息 is a title printed on every page, so it is found on
        // the first page, not the last.
        QTest::newRow("first row") << u"G0001"_s << false;
        QTest::newRow("a row further down, in lower case") << u"g0093"_s << false;
        QTest::newRow("last row") << u"G0150"_s << true;
        QTest::newRow("footer") << u"150条记录"_s << true;
        QTest::newRow("titles, on every page") << u"库存信息"_s << false;
    }

    void previewFindsThePage()
    {
        QFETCH(QString, sought);
        QFETCH(bool, onTheLastPage);
        DataGrid grid;
        fill(grid, 150);
        const GridPrinter printer(grid.snapshot(), {u"商品资料信息"_s});
        const QString pdf = m_dir.filePath(u"find.pdf"_s);
        // The same printer's saved PDF gives the page the preview must show.
        printer.savePdf(pdf);
        const int pages = pdfPages(pdf);
        // At least three pages, so first, middle and last pages differ.
        QVERIFY(pages >= 3);
        const QList<int> holding = pdfPagesWith(pdf, sought);
        QVERIFY(!holding.isEmpty());
        // Checks the data row's claim about the last page against the PDF itself.
        QCOMPARE(holding.first() == pages, onTheLastPage);

        ScriptedPrompt prompt;
        // Answers the input prompt that 查找 opens.
        prompt.inputs.enqueue(sought);
        int previewPages = -1;
        int shownPage = -1;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            // If the driver is not ready or cannot click 查找, the handler returns at once, leaving
            // both values at -1 so the compares below fail.
            if (!preview.ready() || !preview.click(u"查找"_s))
                return -1;
            previewPages = preview.pageCount();
            shownPage = preview.currentPage();
            return int(QDialog::Rejected);
        });
        printer.preview(&grid);
        // The preview lays out the same pages as the saved PDF.
        QCOMPARE(previewPages, pages);
        QCOMPARE(shownPage, holding.first());
        QCOMPARE(prompt.shown.size(), 2); // the preview and the input; no message
        QCOMPARE(prompt.shown[1].kind, u"input"_s);
        QCOMPARE(prompt.shown[1].title, u"查找"_s);
    }

    // Ctrl+F and then F3 go through every page that prints the text, and from
    // the last back to the first.
    void previewFindsNextByKeys()
    {
        DataGrid grid;
        fill(grid, 150);
        const GridPrinter printer(grid.snapshot(), {u"商品资料信息"_s});
        const QString pdf = m_dir.filePath(u"next.pdf"_s);
        printer.savePdf(pdf);
        // G0100 to G0150: not on the first page.
        QList<int> expected = pdfPagesWith(pdf, u"G01"_s);
        QVERIFY(expected.size() >= 2);
        QVERIFY(expected.first() > 1);
        // Appending the first page again models F3 wrapping from the last match back to the first.
        expected << expected.first();

        ScriptedPrompt prompt;
        // Only one input is queued: Ctrl+F asks for the text and each F3 repeats the search
        // without asking again, as the count of two prompts at the end confirms.
        prompt.inputs.enqueue(u"g01"_s);
        QList<int> shown;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            if (!preview.ready())
                return -1;
            preview.press(Qt::CTRL | Qt::Key_F);
            shown << preview.currentPage();
            // One F3 per remaining expected page, so the final press is the one that wraps.
            for (int i = 1; i < expected.size(); ++i) {
                preview.press(QKeyCombination(Qt::Key_F3));
                shown << preview.currentPage();
            }
            return int(QDialog::Rejected);
        });
        printer.preview(&grid);
        QCOMPARE(shown, expected);
        QCOMPARE(prompt.shown.size(), 2);
    }

    // A text no page prints is said so, and the page stays; a cancelled
    // search does nothing.
    void previewFindsNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("typed");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("not printed")
            << std::optional<QString>(u"咖啡"_s) << QStringList{u"没有找到“咖啡”！"_s};
        // An empty optional stands for cancelling the input; then no message is expected.
        QTest::newRow("cancelled") << std::optional<QString>() << QStringList{};
    }

    void previewFindsNothing()
    {
        QFETCH(std::optional<QString>, typed);
        QFETCH(QStringList, said);
        DataGrid grid;
        fill(grid, 150);
        ScriptedPrompt prompt;
        // The first search, for the last row, moves the preview off page 1, so an unchanged page
        // after the second search is meaningful.
        prompt.inputs.enqueue(u"G0150"_s);
        // The second input is the data row's text, or a cancel when the optional is empty.
        prompt.inputs.enqueue(typed);
        int before = -1;
        int after = -1;
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            PreviewDriver preview(dialog);
            if (!preview.ready() || !preview.click(u"查找"_s))
                return -1;
            before = preview.currentPage();
            preview.click(u"查找"_s);
            after = preview.currentPage();
            return int(QDialog::Rejected);
        });
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).preview(&grid);
        QVERIFY(before > 1);
        // A failed or cancelled search leaves the shown page where it was.
        QCOMPARE(after, before);
        QStringList messages;
        // Only message prompts are collected, and each must carry the information icon.
        for (const ScriptedPrompt::Shown &shown : prompt.shown) {
            if (shown.kind == u"message"_s) {
                messages << shown.text;
                QCOMPARE(shown.icon, Prompt::Icon::Information);
            }
        }
        QCOMPARE(messages, said);
    }

    void unwritablePdfIsRefused()
    {
        DataGrid grid;
        fill(grid, 1);
        // Saving into a folder that does not exist throws AppError; an empty header list is
        // accepted.
        QVERIFY_THROWS_EXCEPTION(
            AppError, GridPrinter(grid.snapshot(), {}).savePdf(m_dir.filePath(u"nosuch/x.pdf"_s)));
    }
};

QTEST_MAIN(TestGridPrinter)
#include "tst_gridprinter.moc"

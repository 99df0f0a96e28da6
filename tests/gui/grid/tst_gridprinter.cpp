#include "ScriptedPrompt.h"
#include "core/base/AppError.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridPrinter.h"

#include <QDialog>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

using Footer = GridColumn::Footer;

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
    for (int i = 0; i < rows; ++i)
        data.append({u"G%1"_s.arg(i + 1, 4, 10, QChar(u'0')), i % 2 ? u"面包"_s : u"牛奶"_s, 2,
                     12.5, u"隐藏"_s});
    grid.setRecordSet(
        rows ? std::make_unique<RecordSet>(QStringList{u"goodsid"_s, u"goodsname"_s, u"cnum"_s,
                                                       u"cmoney"_s, u"categoryid"_s},
                                           data)
             : nullptr);
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString &pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    return run(u"pdftotext"_s, args << u"-enc"_s << u"UTF-8"_s << pdf << u"-"_s);
}

int pdfPages(const QString &pdf)
{
    const QString info = run(u"pdfinfo"_s, {pdf});
    static const QRegularExpression pages(u"Pages:\\s+(\\d+)"_s);
    return pages.match(info).captured(1).toInt();
}

} // namespace

// The grid print: header lines, titles, rows and footer on pages that fit the
// width, in colour, previewed through the prompt service.
class TestGridPrinter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void printsTheGridWithItsHeader()
    {
        DataGrid grid;
        fill(grid, 3);
        const QString pdf = m_dir.filePath(u"grid.pdf"_s);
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
        printer.setLeftHeader({QString(), u"统计日期：2025-05-01"_s});
        printer.savePdf(pdf);

        // Each word with its box, in points from the page's top-left corner.
        const QString boxes = run(u"pdftotext"_s, {u"-bbox"_s, pdf, u"-"_s});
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
        QVERIFY2(title.x() > 220 && title.x() < 300, qPrintable(QString::number(title.x())));
        QVERIFY(period.y() > title.y());
        QVERIFY(at.value(u"商品编码"_s).y() > period.y());
    }

    void footerIsPrintedInYellow()
    {
        DataGrid grid;
        fill(grid, 3);
        const QString pdf = m_dir.filePath(u"colour.pdf"_s);
        GridPrinter(grid.snapshot(), {u"付款分类报表"_s}).savePdf(pdf);
        const QString png = m_dir.filePath(u"colour"_s);
        run(u"pdftoppm"_s, {u"-r"_s, u"40"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
        const QImage page(png + u".png"_s);
        QVERIFY(!page.isNull());
        int yellow = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 220 && c.green() > 220 && c.blue() < 60)
                    ++yellow;
            }
        }
        QVERIFY2(yellow > 200, qPrintable(QString::number(yellow)));
    }

    // Saved or exported from the preview, the PDF is searched and copied as
    // it shows: ideographs the CJK font draws with a radical's glyph (人 ⼈,
    // 民 ⺠, 金 ⾦, 页 ⻚, 龙 ⻰, 用 ⽤, 至 ⾄) come back as themselves.
    void pdfTextReadsAsShown_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("fromPreview");
        for (const bool fromPreview : {false, true}) {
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
        GridSnapshot grid;
        grid.columns.append({u"备注"_s, 0});
        grid.rows.append({{DisplayFormat::Kind::Text, shown, 0, {}}});
        const GridPrinter printer(grid, {shown});
        const QString pdf = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
        if (fromPreview) {
            ScriptedPrompt prompt;
            prompt.dialogs.enqueue(ScriptedPrompt::exportPreviewTo(pdf));
            printer.preview(nullptr);
            QCOMPARE(prompt.shown.size(), 1); // the preview; no error after it
        } else {
            printer.savePdf(pdf);
        }
        // The header line and the cell.
        const QString text = pdfText(pdf);
        QVERIFY2(text.count(shown) == 2, qPrintable(text));
    }

    // Thirty wide columns still fit across the page, scaled down.
    void fitsThePageWidth()
    {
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
                words << xml.readElementText();
            }
        }
        QVERIFY(pageWidth > 0);
        QVERIFY2(words.contains(u"LongColumnTitle30"_s), qPrintable(words.join(u' ')));
        QVERIFY(words.contains(u"CellContents30"_s));
        QVERIFY(rightmost <= pageWidth);
    }

    // The columns keep their proportions on screen: a long goods name in a
    // wide column prints on one line, not two characters a line beside a
    // barcode that takes the room.
    void columnsKeepTheirShare()
    {
        GridSnapshot goods;
        goods.columns = {{u"商品编号"_s, 100}, {u"商品品名"_s, 160}, {u"商品条码"_s, 120}};
        for (int i = 0; i < 5; ++i)
            goods.rows.append({{DisplayFormat::Kind::Text, u"G%1"_s.arg(i + 1), 0, {}},
                               {DisplayFormat::Kind::Text, u"统一红烧牛肉面五连包超值装"_s, 0, {}},
                               {DisplayFormat::Kind::Text, u"690123456789%1"_s.arg(i), 0, {}}});
        const QString pdf = m_dir.filePath(u"names.pdf"_s);
        GridPrinter(goods, {u"商品资料信息"_s}).savePdf(pdf);
        const QString text = pdfText(pdf);
        QCOMPARE(text.count(u"统一红烧牛肉面五连包超值装"_s), 5);
    }

    // A long grid runs over several pages, each with the header and titles.
    void repeatsHeaderAndTitlesOnEveryPage()
    {
        DataGrid grid;
        fill(grid, 150);
        const QString pdf = m_dir.filePath(u"long.pdf"_s);
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).savePdf(pdf);
        const int pages = pdfPages(pdf);
        QVERIFY(pages >= 2);
        const QString last = pdfText(pdf, pages);
        QVERIFY(last.contains(u"商品资料信息"_s));
        QVERIFY(last.contains(u"商品编码"_s));
        QVERIFY(last.contains(u"150条记录"_s));
        QVERIFY(!pdfText(pdf, 1).contains(u"150条记录"_s));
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
        prompt.dialogs.enqueue([&](QDialog &dialog) {
            if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
                view->updatePreview();
                pages = view->pageCount();
            }
            return int(QDialog::Rejected);
        });
        GridPrinter(grid.snapshot(), {u"商品资料信息"_s}).preview(&grid);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.shown.at(0).kind, u"dialog"_s);
        QCOMPARE(prompt.shown.at(0).title, u"打印预览"_s);
        QCOMPARE(pages, 1);
    }

    void unwritablePdfIsRefused()
    {
        DataGrid grid;
        fill(grid, 1);
        QVERIFY_THROWS_EXCEPTION(
            AppError, GridPrinter(grid.snapshot(), {}).savePdf(m_dir.filePath(u"nosuch/x.pdf"_s)));
    }
};

QTEST_MAIN(TestGridPrinter)
#include "tst_gridprinter.moc"

#include "gui/grid/GridPrinter.h"

#include "core/base/AppError.h"
#include "core/grid/GridExport.h"
#include "core/print/PdfTextRepair.h"
#include "gui/base/Prompt.h"
#include "gui/grid/PreviewSource.h"
#include "gui/grid/PrintPreviewDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// "宋体" where the machine has it; else Latin text from a Latin serif face and
// Chinese from a CJK serif face like it. (The CJK faces' own Latin glyphs lose
// their text in a saved PDF, which then cannot be searched or copied.)
QFont songFont(qreal points, bool bold = false)
{
    QFont font;
    font.setFamilies({u"SimSun"_s, u"宋体"_s, u"DejaVu Serif"_s, u"Noto Serif CJK SC"_s,
                      u"Noto Sans CJK SC"_s, u"WenQuanYi Zen Hei"_s});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

GridPrinter::GridPrinter(GridSnapshot grid, QStringList header)
    : m_grid(std::move(grid)), m_header(std::move(header))
{
}

void GridPrinter::setUp(QPrinter &printer)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setColorMode(QPrinter::Color);
}

// The table fitted to the page width and cut into page bodies below the
// header lines; lengths in the printer's pixels, the body's before scaling.
struct GridPrinter::Pages
{
    Pages(const GridPrinter &grid, QPrinter &printer);

    QRectF page;
    QFont headerFont;
    qreal lineSpacing = 0;
    qreal headerHeight = 0;
    QTextDocument doc;
    qreal scale = 1;
    QSizeF body;
    int count = 0;
};

GridPrinter::Pages::Pages(const GridPrinter &grid, QPrinter &printer)
    : page(printer.pageLayout().paintRectPixels(printer.resolution())),
      headerFont(songFont(14, true)), lineSpacing(QFontMetricsF(headerFont, &printer).lineSpacing())
{
    const qsizetype headerLines = std::max(grid.m_header.size(), grid.m_leftHeader.size());
    headerHeight = headerLines == 0 ? 0 : lineSpacing * (headerLines + 0.5);

    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDefaultFont(songFont(9));
    doc.setDocumentMargin(0);
    // Lines break between words only, never inside a goods code or a number.
    QTextOption wrap = doc.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrap);
    // Cells of Chinese and of Latin text sit on one line across a row,
    // whatever the heights of their fonts.
    doc.setHtml(GridExport::html(grid.m_grid).replace(u"<td"_s, u"<td valign=\"middle\""_s));
    // The table spans the page; its header rows come from <thead> and repeat
    // on every page. The columns keep the proportions they have on screen:
    // left to itself the layout squeezes the names, which may break after
    // any Chinese character, to two characters a line and gives the room to
    // codes that cannot break.
    QList<QTextLength> widths;
    qreal total = 0;
    const auto &columns = grid.m_grid.columns;
    for (const auto &column : columns)
        total += column.width;
    const bool widthsKnown = std::all_of(columns.begin(), columns.end(),
                                         [](const auto &column) { return column.width > 0; });
    for (const auto &column : columns) {
        if (widthsKnown)
            widths << QTextLength(QTextLength::PercentageLength, 100.0 * column.width / total);
    }
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        if (widths.size() == table->columns())
            format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
    // Fitted to the page width: a table wider than the page is laid out on a
    // wider page and painted smaller.
    doc.setTextWidth(page.width());
    scale = std::min<qreal>(1.0, page.width() / std::max<qreal>(1, doc.idealWidth()));
    body = QSizeF(page.width() / scale, (page.height() - headerHeight) / scale);
    doc.setPageSize(body);
    count = doc.pageCount();
}

int GridPrinter::paint(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(u"无法打印到“%1”！"_s.arg(
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));

    Pages laidOut(*this, printer);
    const QRectF &page = laidOut.page;
    const QSizeF &body = laidOut.body;
    const qreal line = laidOut.lineSpacing;
    const QFont leftFont = songFont(10);
    for (int p = 0; p < laidOut.count; ++p) {
        if (p > 0)
            printer.newPage();
        painter.save();
        painter.setFont(laidOut.headerFont);
        painter.setPen(Qt::black);
        for (int i = 0; i < m_header.size(); ++i)
            painter.drawText(QRectF(0, i * line, page.width(), line),
                             Qt::AlignHCenter | Qt::AlignVCenter, m_header.at(i));
        painter.setFont(leftFont);
        for (int i = 0; i < m_leftHeader.size(); ++i)
            painter.drawText(QRectF(0, i * line, page.width(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, m_leftHeader.at(i));
        painter.translate(0, laidOut.headerHeight);
        painter.scale(laidOut.scale, laidOut.scale);
        painter.translate(0, -p * body.height());
        laidOut.doc.drawContents(&painter,
                                 QRectF(0, p * body.height(), body.width(), body.height()));
        painter.restore();
    }
    painter.end();
    // A PDF file (saved, or exported from the preview) is searched and copied
    // by the text behind its glyphs; see PdfTextRepair.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        QFileInfo::exists(printer.outputFileName()))
        PdfTextRepair::repairFile(printer.outputFileName());
    return laidOut.count;
}

void GridPrinter::savePdf(const QString &fileName) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    try {
        paint(printer);
    } catch (const AppError &) {
        throw AppError(u"无法写入文件“%1”！"_s.arg(QDir::toNativeSeparators(fileName)));
    }
}

QList<QStringList> GridPrinter::pageTexts(QPrinter &printer) const
{
    Pages laidOut(*this, printer);
    // The header lines and the grid's titles print on every page.
    QStringList everyPage;
    for (const QString &line : m_header + m_leftHeader) {
        if (!line.isEmpty())
            everyPage << line;
    }
    QList<QStringList> pages(laidOut.count);
    const QAbstractTextDocumentLayout *layout = laidOut.doc.documentLayout();
    for (QTextBlock block = laidOut.doc.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().replace(QChar::LineSeparator, u'\n');
        if (text.isEmpty())
            continue;
        const QTextCursor cursor(block);
        const QTextTable *table = cursor.currentTable();
        if (table && table->cellAt(cursor).row() < table->format().headerRowCount()) {
            everyPage << text;
            continue;
        }
        // The page whose body holds the line; a row never straddles two.
        const QRectF box = layout->blockBoundingRect(block);
        const int page =
            std::clamp(int(box.center().y() / laidOut.body.height()), 0, laidOut.count - 1);
        pages[page] << text;
    }
    for (QStringList &texts : pages)
        texts = everyPage + texts;
    return pages;
}

void GridPrinter::saveXlsx(const QString &fileName) const
{
    GridExport::write(m_grid, fileName, ExportFormat::Xlsx);
}

void GridPrinter::preview(QWidget *parent) const
{
    // What the preview asks of the grid print.
    class Source : public PreviewSource
    {
    public:
        explicit Source(const GridPrinter &grid) : m_grid(grid) {}
        void paint(QPrinter &printer) const override { m_grid.paint(printer); }
        QList<QStringList> pageTexts(QPrinter &printer) const override
        {
            return m_grid.pageTexts(printer);
        }
        void saveXlsx(const QString &fileName) const override { m_grid.saveXlsx(fileName); }

    private:
        const GridPrinter &m_grid;
    };

    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    const Source source(*this);
    PrintPreviewDialog dialog(&printer, source, parent);
    dialog.setObjectName(u"GridPrintPreview"_s);
    dialog.setWindowTitle(u"打印预览"_s);
    Prompt::current().exec(dialog);
}

} // namespace smpos

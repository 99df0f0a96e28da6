#include "gui/grid/GridPrinter.h"

#include "core/base/AppError.h"
#include "core/grid/GridExport.h"
#include "core/print/PdfTextRepair.h"
#include "gui/base/Prompt.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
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

int GridPrinter::paint(QPrinter &printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(u"无法打印到“%1”！"_s.arg(
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));

    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QFont headerFont = songFont(14, true);
    const QFontMetricsF headerMetrics(headerFont, &printer);
    const QFont leftFont = songFont(10);
    const qsizetype headerLines = std::max(m_header.size(), m_leftHeader.size());
    const qreal headerHeight =
        headerLines == 0 ? 0 : headerMetrics.lineSpacing() * (headerLines + 0.5);

    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&printer);
    doc.setDefaultFont(songFont(9));
    doc.setDocumentMargin(0);
    // Lines break between words only, never inside a goods code or a number.
    QTextOption wrap = doc.defaultTextOption();
    wrap.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(wrap);
    // Cells of Chinese and of Latin text sit on one line across a row,
    // whatever the heights of their fonts.
    doc.setHtml(GridExport::html(m_grid).replace(u"<td"_s, u"<td valign=\"middle\""_s));
    // The table spans the page; its header rows come from <thead> and repeat
    // on every page. The columns keep the proportions they have on screen:
    // left to itself the layout squeezes the names, which may break after
    // any Chinese character, to two characters a line and gives the room to
    // codes that cannot break.
    QList<QTextLength> widths;
    qreal total = 0;
    for (const auto &column : m_grid.columns)
        total += column.width;
    const bool widthsKnown = std::all_of(m_grid.columns.begin(), m_grid.columns.end(),
                                         [](const auto &column) { return column.width > 0; });
    for (const auto &column : m_grid.columns) {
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
    const qreal scale = std::min<qreal>(1.0, page.width() / std::max<qreal>(1, doc.idealWidth()));
    const QSizeF body(page.width() / scale, (page.height() - headerHeight) / scale);
    doc.setPageSize(body);
    const int pages = doc.pageCount();

    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            printer.newPage();
        painter.save();
        painter.setFont(headerFont);
        painter.setPen(Qt::black);
        for (int i = 0; i < m_header.size(); ++i)
            painter.drawText(QRectF(0, i * headerMetrics.lineSpacing(), page.width(),
                                    headerMetrics.lineSpacing()),
                             Qt::AlignHCenter | Qt::AlignVCenter, m_header.at(i));
        painter.setFont(leftFont);
        for (int i = 0; i < m_leftHeader.size(); ++i)
            painter.drawText(QRectF(0, i * headerMetrics.lineSpacing(), page.width(),
                                    headerMetrics.lineSpacing()),
                             Qt::AlignLeft | Qt::AlignVCenter, m_leftHeader.at(i));
        painter.translate(0, headerHeight);
        painter.scale(scale, scale);
        painter.translate(0, -p * body.height());
        doc.drawContents(&painter, QRectF(0, p * body.height(), body.width(), body.height()));
        painter.restore();
    }
    painter.end();
    // A PDF file (saved, or exported from the preview) is searched and copied
    // by the text behind its glyphs; see PdfTextRepair.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        QFileInfo::exists(printer.outputFileName()))
        PdfTextRepair::repairFile(printer.outputFileName());
    return pages;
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

void GridPrinter::preview(QWidget *parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    setUp(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"GridPrintPreview"_s);
    dialog.setWindowTitle(u"打印预览"_s);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this, parent](QPrinter *target) {
                         try {
                             paint(*target);
                         } catch (const AppError &e) {
                             Prompt::error(parent, e.message());
                         }
                     });
    Prompt::current().exec(dialog);
}

} // namespace smpos

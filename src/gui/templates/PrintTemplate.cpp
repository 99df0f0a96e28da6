/*
 * Prints and exports one report template. Each output builds a fresh TemplateLayout from the
 * template, its data, the variable lookup and the print time. It then either paints the pages on a
 * printer or PDF writer through render, or reads their texts for the Excel export and the
 * preview's search. Paper size and orientation come from the layout, and the margins are left to
 * the template. Failures throw AppError, while printWithDialog and preview return what the user
 * chose.
 */
#include "gui/templates/PrintTemplate.h"

#include "core/base/AppError.h"
#include "core/grid/PrintedTable.h"
#include "core/grid/XlsxWriter.h"
#include "core/print/PdfTextRepair.h"
#include "gui/base/Prompt.h"
#include "gui/grid/PreviewSource.h"
#include "gui/grid/PrintPreviewDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The template's paper, margins left to the template itself.
QPageLayout paperOf(const QSizeF &size)
{
    // A square page counts as portrait.
    const bool landscape = size.width() > size.height();
    // QPageSize takes the portrait size and the orientation turns it: a 297×210 mm template gives
    // a 210×297 page in landscape.
    const QSizeF portrait = landscape ? size.transposed() : size;
    // FuzzyMatch lets a size close to a standard paper take that standard size.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// A printer that wrote a PDF file (print to file, the preview's PDF export)
// leaves it with radicals for some ideographs; see PdfTextRepair.
void repairPdfOutput(const QPrinter &printer)
{
    // Repairs only a PDF printer's output, and only when it has a file name and the file exists; a
    // real printer is left alone.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
        QFileInfo::exists(printer.outputFileName()))
        PdfTextRepair::repairFile(printer.outputFileName());
}

} // namespace

PrintTemplate::PrintTemplate(const QString &file) : PrintTemplate(ReportTemplate::load(file)) {}

PrintTemplate::PrintTemplate(ReportTemplate report) : m_report(std::move(report)) {}

void PrintTemplate::setVariables(TemplateVariables::Lookup lookup)
{
    if (!lookup) {
        m_variables = nullptr;
        return;
    }
    // Adapts a one-argument lookup to the two-argument form the layout expects, ignoring the int;
    // an empty lookup clears the variables.
    m_variables = [lookup = std::move(lookup)](const QString &name, int) { return lookup(name); };
}

TemplateLayout PrintTemplate::layout() const
{
    // A set print time is used as given; otherwise each call takes the current time, so two
    // layouts may show different times.
    return TemplateLayout(m_report, m_data, m_variables,
                          m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime());
}

bool PrintTemplate::render(QPagedPaintDevice &device, const TemplateLayout &layout) const
{
    device.setPageLayout(paperOf(layout.pageSize()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // newPage comes only between pages; a layout with no pages still begins and ends the painter.
    for (int page = 0; page < layout.pageCount(); ++page) {
        if (page > 0)
            device.newPage();
        layout.paint(painter, page);
    }
    return painter.end();
}

void PrintTemplate::print(QPrinter &printer) const
{
    // Our margins are the template's: paint from the paper's corner.
    printer.setFullPage(true);
    // A failed render throws, naming the printer.
    if (!render(printer, layout()))
        throw AppError(u"打印失败：打印机 %1 无法使用"_s.arg(printer.printerName()));
    repairPdfOutput(printer);
}

void PrintTemplate::print(const QString &printerName) const
{
    QPrinter printer(QPrinter::HighResolution);
    // An empty name keeps QPrinter's default printer.
    if (!printerName.isEmpty()) {
        if (QPrinterInfo::printerInfo(printerName).isNull())
            throw AppError(u"找不到打印机：%1"_s.arg(printerName));
        printer.setPrinterName(printerName);
    }
    if (!printer.isValid())
        throw AppError(u"没有可用的打印机"_s);
    print(printer);
}

bool PrintTemplate::printWithDialog(QWidget *parent, const QString &printerName) const
{
    QPrinter printer(QPrinter::HighResolution);
    // An unknown name is ignored here, and the dialog opens on the default printer.
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull())
        printer.setPrinterName(printerName);
    // The template's paper is set before the dialog, so the dialog opens with it.
    printer.setPageLayout(paperOf(layout().pageSize()));
    QPrintDialog dialog(&printer, parent);
    // Cancelling returns false without printing; after acceptance, print may still throw.
    if (Prompt::current().exec(dialog) != QDialog::Accepted)
        return false;
    print(printer);
    return true;
}

void PrintTemplate::savePdf(const QString &file) const
{
    {
        // The writer finishes the file when it goes.
        QPdfWriter writer(file);
        writer.setCreator(u"smpos"_s);
        writer.setResolution(1200);
        if (!render(writer, layout()))
            throw AppError(u"无法写入文件：%1"_s.arg(QDir::toNativeSeparators(file)));
    }
    // Runs only after the writer's scope has ended, on the finished file.
    PdfTextRepair::repairFile(file);
}

QImage PrintTemplate::renderPage(int page, int dpi) const
{
    // The pages are laid out anew on every call.
    return layout().render(page, dpi);
}

void PrintTemplate::saveXlsx(const QString &file) const
{
    const TemplateLayout pages = layout();
    QList<PrintedTable::Page> printed;
    // One entry per page, in page order, before they are joined into a single table.
    for (int page = 0; page < pages.pageCount(); ++page)
        printed << pages.printedTexts(page);
    XlsxWriter::write(PrintedTable::table(printed), file);
}

int PrintTemplate::preview(QWidget *parent, const QString &title) const
{
    // What the preview asks of the report; the pages are laid out afresh for
    // every repaint and search.
    class Source : public PreviewSource
    {
    public:
        explicit Source(const PrintTemplate &report) : m_report(report) {}
        // Printing from the preview takes the same path as print(), including the PDF repair.
        void paint(QPrinter &printer) const override { m_report.print(printer); }
        QList<QStringList> pageTexts(QPrinter &) const override
        {
            const TemplateLayout pages = m_report.layout();
            QList<QStringList> texts;
            for (int page = 0; page < pages.pageCount(); ++page)
                texts << pages.pageTexts(page);
            return texts;
        }
        void saveXlsx(const QString &fileName) const override { m_report.saveXlsx(fileName); }

    private:
        // The reference stays valid because the dialog runs and ends inside preview.
        const PrintTemplate &m_report;
    };

    QPrinter printer(QPrinter::HighResolution);
    // Full page, as in print(), so the preview paints from the paper's corner just like the
    // printed page.
    printer.setFullPage(true);
    printer.setPageLayout(paperOf(layout().pageSize()));
    const Source source(*this);
    PrintPreviewDialog dialog(&printer, source, parent);
    dialog.setObjectName(u"PrintPreview"_s);
    dialog.setWindowTitle(title.isEmpty() ? u"打印预览"_s : title);
    // Returns the dialog's exec result.
    return Prompt::current().exec(dialog);
}

} // namespace smpos

#pragma once

#include "gui/templates/ReportTemplate.h"
#include "gui/templates/TemplateData.h"
#include "gui/templates/TemplateLayout.h"
#include "gui/templates/TemplateVariables.h"

#include <QDateTime>
#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace smpos {

// What a window prints through: a template file, the window's data set and
// its variables, shown in a preview, sent to a printer or saved as PDF.
//
//   PrintTemplate report(ReportTemplate::fileOf(folder, u"stockinoutrpt"_s));
//   report.setData(TemplateData::fromModel(u"frxDB_stockinout"_s, lines, fields));
//   report.setVariables([&](const QString &name) -> QVariant { ... });
//   report.preview(this);
//
// The template is read when the object is made, so each print takes the file
// as it stands; a missing or broken file raises AppError naming it.
class PrintTemplate
{
public:
    explicit PrintTemplate(const QString &file);
    explicit PrintTemplate(ReportTemplate report);

    const ReportTemplate &report() const { return m_report; }

    void setData(TemplateData data) { m_data = std::move(data); }
    const TemplateData &data() const { return m_data; }
    // Answers the template's variables; a name it gives no valid value for
    // prints empty.
    void setVariables(TemplateVariables::Lookup lookup);
    void setVariables(const TemplateVariables &variables) { setVariables(variables.lookup()); }
    // The same for values that depend on the row being printed.
    void setVariablesPerRow(TemplateVariables::RowLookup lookup)
    {
        m_variables = std::move(lookup);
    }
    // [Date], [Time] and [Now]; the current time unless set.
    void setPrintTime(const QDateTime &when) { m_printTime = when; }

    // The pages as they print now.
    TemplateLayout layout() const;

    // The report preview, from which the user prints, exports or finds a
    // text; modal, through the prompt service. Returns the dialog's result.
    int preview(QWidget *parent, const QString &title = {}) const;
    // Straight to a printer by name (empty: the default printer), without a
    // dialog. AppError when there is no such printer.
    void print(const QString &printerName = {}) const;
    // Asks for the printer first, preset to printerName; false when cancelled.
    bool printWithDialog(QWidget *parent, const QString &printerName = {}) const;
    // Onto a printer set up by the caller (a PDF file printer, for one).
    void print(QPrinter &printer) const;
    // AppError when the file cannot be written.
    void savePdf(const QString &file) const;
    // The printed lines as an Excel workbook (see PrintedTable); AppError when
    // the file cannot be written.
    void saveXlsx(const QString &file) const;
    // One page as an image, white paper, at the given resolution.
    QImage renderPage(int page, int dpi) const;

private:
    // Sets the device to the template's paper and paints every page.
    bool render(QPagedPaintDevice &device, const TemplateLayout &layout) const;

    ReportTemplate m_report;
    TemplateData m_data;
    TemplateVariables::RowLookup m_variables;
    QDateTime m_printTime;
};

} // namespace smpos

#pragma once

#include <QList>
#include <QStringList>

class QPrinter;

namespace smpos {

// What a report hands its print preview: its pages painted on a printer, the
// texts each page prints, for finding them, and the report as a workbook.
// The preview knows nothing else of the report.
class PreviewSource
{
public:
    virtual ~PreviewSource() = default;

    // Paints every page onto the printer as it is set up now: the preview's
    // own pages, the printer the user prints on, a PDF file. AppError when
    // the printer cannot be painted on.
    virtual void paint(QPrinter &printer) const = 0;

    // The texts each page prints on that printer, one list a page, in the
    // order of the pages.
    virtual QList<QStringList> pageTexts(QPrinter &printer) const = 0;

    // An Excel workbook (.xlsx) of the report; AppError when the file cannot
    // be written.
    virtual void saveXlsx(const QString &fileName) const = 0;
};

} // namespace smpos

#pragma once

#include "core/grid/GridSnapshot.h"

#include <QStringList>

class QPrinter;
class QWidget;

namespace smpos {

// Prints a grid as it stands: the page header's lines centred at the top of
// every page, then the titles (repeated on each page), the rows and the
// yellow footer row, in colour, scaled down where needed to fit the page
// width. The user sees it in the print preview, from which he prints it or
// sends it as a PDF or a workbook.
class GridPrinter
{
public:
    GridPrinter(GridSnapshot grid, QStringList header);

    // Lines at the left of the page header, beside the centred ones, such as
    // a blank line and then the period a report covers.
    void setLeftHeader(QStringList lines) { m_leftHeader = std::move(lines); }

    // Lays the grid out on the printer's pages and paints them; the number of
    // pages.
    int paint(QPrinter &printer) const;

    // Raises AppError when the file cannot be written.
    void savePdf(const QString &fileName) const;
    // The grid as an Excel workbook, as "导出数据" writes it; AppError when
    // the file cannot be written.
    void saveXlsx(const QString &fileName) const;

    // The texts each page prints on the printer as set up: the header lines
    // and titles on every page, each row's cells on the page it falls on.
    QList<QStringList> pageTexts(QPrinter &printer) const;

    // The print preview, through the prompt service.
    void preview(QWidget *parent) const;

    // A4 portrait, 10 mm margins, colour.
    static void setUp(QPrinter &printer);

private:
    // The grid laid out on the printer's pages.
    struct Pages;

    GridSnapshot m_grid;
    QStringList m_header;
    QStringList m_leftHeader;
};

} // namespace smpos

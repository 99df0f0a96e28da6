#pragma once

#include "core/grid/GridSnapshot.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace smpos {

// The printed lines of a report's pages read back as a table, for a report
// sent as a workbook instead of on paper: each line a row, its texts left to
// right in cells, amounts and quantities as numbers.
class PrintedTable
{
public:
    // A text where it stands on its page; any unit, the same on every page.
    struct Text
    {
        QRectF box;
        QString text;
    };
    using Page = QList<Text>;

    // The lines of a page, top to bottom, each line's texts left to right.
    // A text joins the line of the topmost text it shares at least half of
    // the shorter one's height with, so that a text grown over several lines
    // stays on the line of its neighbours and a tall title joins the smaller
    // texts beside it.
    static QList<Page> lines(const Page &page);

    // A printed text as a cell: a plain number ("12", "-3.5", "1,234.00") or
    // an amount of money ("￥12.50") becomes a number shown as printed;
    // anything else, and numbers that are codes rather than amounts (a
    // leading zero, eleven digits and more), stays text.
    static GridSnapshot::Cell cell(const QString &text);

    // Every page's lines after one another as rows of a grid without titles;
    // a line where nothing was printed is left out.
    static GridSnapshot table(const QList<Page> &pages);
};

} // namespace smpos

#pragma once

#include "core/grid/GridSnapshot.h"

#include <QString>

namespace smpos {

// A grid as an Excel 2007 workbook (.xlsx): titles, rows and footer as in the
// other exports, numbers kept as numbers with the grid's display format, the
// title row bold and the footer row bold on yellow, as the grid shows them.
// A grid without columns has no title row: its rows begin at the top.
class XlsxWriter
{
public:
    // Raises AppError when the file cannot be written.
    static void write(const GridSnapshot &grid, const QString &fileName);
};

} // namespace smpos

#pragma once

#include "grid/GridSnapshot.h"

#include <QByteArray>

namespace smpos {

// A grid as an Excel 97 (BIFF8) workbook of one worksheet: the titles, the rows
// and the footer as cell records in row order, integers as RK, other numbers
// as NUMBER, empty cells as BLANK and texts as LABEL. Text is stored as
// UTF-16, so Chinese survives in Excel and LibreOffice whatever their locale.
class XlsWriter
{
public:
    // The limits of the format; a grid beyond them raises AppError.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    // Excel keeps at most this many characters in a LABEL cell.
    static constexpr int MaxLabelLength = 255;

    // The whole file.
    static QByteArray workbook(const GridSnapshot &grid);
};

} // namespace smpos

#pragma once

#include "core/grid/GridSnapshot.h"

#include <QByteArray>

namespace smpos {

// A grid as an Excel 97 (BIFF8) workbook of one worksheet: the titles, the rows
// and the footer as cell records in row order. Numbers keep their exact value
// and show through the grid's display format (FORMAT and XF records); whole
// numbers that fit in 30 bits are RK, other numbers NUMBER, empty cells BLANK
// and texts LABELSST into the shared-string table. Text is stored as UTF-16,
// so Chinese survives in Excel and LibreOffice whatever their locale.
class XlsWriter
{
public:
    // The limits of the format; a grid beyond them raises AppError.
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    // The whole file.
    static QByteArray workbook(const GridSnapshot &grid);
};

} // namespace smpos

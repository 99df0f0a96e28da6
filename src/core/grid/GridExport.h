#pragma once

#include "core/grid/GridSnapshot.h"

#include <QByteArray>
#include <QString>

namespace smpos {

// The file formats a grid exports to, in the order of the save dialog's
// filters.
enum class ExportFormat
{
    Xls,
    Text,
    Html,
    Xlsx
};

// Writes a grid as it stands to a file: the titles as the first row, one row
// per grid row with the displayed texts, then the footer row. A grid without
// rows still gives a complete file with its titles and footer.
class GridExport
{
public:
    // "xls", "txt", "htm", "xlsx".
    static QString extension(ExportFormat format);

    // The name the file is written under: "." and the extension are appended
    // unless the name already ends in the extension, compared without regard
    // to case ("a.XLS" stays, "a" becomes "a.txt").
    static QString fileNameFor(const QString &chosen, ExportFormat format);

    // Cells split by tabs, rows by CR LF, no break after the last row; UTF-8
    // with a byte-order mark, so spreadsheets take it as UTF-8 without asking.
    // A cell holding a tab, a line break or a quote is quoted; a text that
    // would be read as a formula begins with an apostrophe.
    static QByteArray text(const GridSnapshot &grid);

    // One HTML page holding one table: the header (a two-level title becomes
    // two header rows, the band spanning its columns), the rows and the yellow
    // bold footer row as the body's last row. Text cells are marked as text.
    // The grid print lays out the same table.
    static QString html(const GridSnapshot &grid);

    // Writes the file anew in the format; a file that cannot be written raises
    // AppError with the file system's reason.
    static void write(const GridSnapshot &grid, const QString &fileName, ExportFormat format);
};

} // namespace smpos

#pragma once

#include "core/import/SheetCell.h"

#include <QString>

class QFileDevice;

namespace smpos {

// Reads one worksheet of an Excel workbook whole: the 97–2003 format (.xls)
// and the Office Open XML format (.xlsx). The format is told by the file's
// first bytes, not by its name, so a workbook saved under the other extension
// still reads. Every failure raises AppError with a text for the user: a
// missing or unreadable file, a file that is no workbook, a damaged or
// protected workbook, a workbook without the sheet.
class WorkbookReader
{
public:
    enum class Format
    {
        Xls,
        Xlsx
    };

    // The sheet is found by its name without regard to case, as Excel names
    // sheets (Sheet1 and sheet1 are one sheet).
    static Sheet readSheet(const QString &path, const QString &sheetName);

    static Format format(const QString &path);

    // How much of a workbook is read before it is refused as too large, so
    // that a small file cannot take the machine's memory: the bytes of an
    // .xls file and of each part of an .xlsx as it inflates (reading stops
    // there), and the cells of the sheet, the empty ones before the last
    // cell of each row included. A sheet of 100,000 goods or clients stays
    // well inside both.
    static constexpr qint64 MaxPartBytes = 128LL * 1024 * 1024;
    static constexpr qsizetype MaxCells = 5'000'000;

    // The failure texts the readers share.
    static QString damaged(const QString &path, const QString &detail);
    static QString tooLarge(const QString &path, const QString &detail);
    static QString missingSheet(const QString &sheetName);
    static QString unreadable(const QString &path, const QFileDevice &file);
    // What "part 解压后超过 128 MB" and "工作表 sheet1 的单元格超过 …" say.
    static QString partTooLarge(const QString &part);
    static QString tooManyCells(const QString &sheetName);
};

} // namespace smpos

#pragma once

#include "core/import/SheetCell.h"

#include <QString>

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

    // The failure texts the readers share.
    static QString damaged(const QString &path, const QString &detail);
    static QString missingSheet(const QString &sheetName);
};

} // namespace smpos

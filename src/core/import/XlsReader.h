#pragma once

#include "core/import/SheetCell.h"

#include <QByteArray>
#include <QString>

namespace smpos {

// A worksheet of an Excel 97–2003 workbook (.xls), and of Excel 5 and 95
// ones: the BIFF records of the Workbook stream, taken from its compound
// file. Texts come as Unicode whatever code page the workbook was written
// in, shared texts whole however many CONTINUE records they span; cells the
// workbook formats as dates come as date texts; a formula cell holds the
// result the workbook saved with it (a number, a text, true or false, or an
// error value), or no value when the workbook holds a number where the
// formula can only give a text. The file is read whole into memory and
// every length, offset and index in it is checked before use, so a damaged
// file raises AppError and never reads out of bounds.
class XlsReader
{
public:
    static Sheet readSheet(const QString &path, const QString &sheetName);
    // The same from the file's bytes, read already; the path names the
    // file in messages.
    static Sheet readSheet(const QString &path, const QByteArray &bytes, const QString &sheetName);
};

} // namespace smpos

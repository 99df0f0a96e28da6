#pragma once

#include "core/import/SheetCell.h"

#include <QString>

namespace smpos {

// A worksheet of an Excel 97–2003 workbook (.xls), read through libfreexl.
// Texts come as Unicode whatever code page the workbook was written in;
// cells the workbook formats as dates come as date texts.
class XlsReader
{
public:
    static Sheet readSheet(const QString &path, const QString &sheetName);
};

} // namespace smpos

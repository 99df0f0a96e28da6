#pragma once

#include "core/import/SheetCell.h"

#include <QString>

namespace smpos {

// A worksheet of an Office Open XML workbook (.xlsx): the zip parts are read
// through ZipArchive and their XML with QXmlStreamReader. Shared and inline
// texts (rich text runs joined, phonetic guides left out), numbers, the
// cached results of formulas, error values, and numbers in a date format as
// date texts in the workbook's 1900 or 1904 date system.
class XlsxReader
{
public:
    static Sheet readSheet(const QString &path, const QString &sheetName);

    // Whether a number format shows its number as a date or time: the
    // built-in date formats and format codes with date or time fields.
    static bool isDateFormat(int formatId, const QString &formatCode);
    // A date serial as the date text the readers give ("YYYY-MM-DD", with
    // " HH:MM:SS" when there is a time of day, or the time alone below 1).
    static QString serialDateText(double serial, bool date1904);
};

} // namespace smpos

#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Hand-made .xlsx packages for the reader tests: a workbook whose second
// sheet (named sheetName) holds the given <row> elements, beside shared
// texts, styles and an empty first sheet; or, when sheetXml is given, that
// text as the sheet part whatever it holds.
QString makeXlsxPackage(const QTemporaryDir &dir, const QByteArray &rows,
                        const QByteArray &sheetName = "sheet1", bool date1904 = false,
                        const QByteArray &sheetXml = {});

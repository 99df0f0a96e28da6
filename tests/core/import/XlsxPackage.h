#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

class QTemporaryDir;

// A part given as deflated bytes, written into the archive as they are,
// with the size and checksum its directory entry claims; the claims may lie.
struct DeflatedPart
{
    QByteArray bytes;
    quint64 size = 0;
    quint32 crc = 0;
};

// A part of head, then unit count times, then tail, deflated without ever
// being whole in memory: unit is deflated once and its bytes repeated, so
// a part of gigabytes costs kilobytes. With the true size and checksum.
DeflatedPart repeatedPart(const QByteArray &head, const QByteArray &unit, qint64 count,
                          const QByteArray &tail);

// Hand-made .xlsx packages for the reader tests: a workbook whose second
// sheet (named sheetName) holds the given <row> elements, beside shared
// texts, styles and an empty first sheet; or, when sheetXml is given, that
// text as the sheet part whatever it holds. Parts named in deflated take
// the place of the made ones (xl/worksheets/data.xml is the sheet,
// xl/sharedStrings.xml the shared texts).
QString makeXlsxPackage(const QTemporaryDir &dir, const QByteArray &rows,
                        const QByteArray &sheetName = "sheet1", bool date1904 = false,
                        const QByteArray &sheetXml = {},
                        const QMap<QString, DeflatedPart> &deflated = {});

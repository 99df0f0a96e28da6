#pragma once

#include <QString>
#include <QVariant>

namespace smpos {

// The display formats of grids, footers and exports: "￥0.00", "0.0",
// "#,##0.00", "0条记录", "共有记录：0条".
//
// A format is a picture of up to three sections split by ";" (positive,
// negative, zero). "0" is a digit that always shows, "#" one that shows when
// needed, the first "." places the decimal point, a "," among the digits
// groups the whole part in thousands; text in '…' or "…" and any other
// character is copied where it stands. A negative value without its own
// section gets a "-" in front. Rounding is decimal, half away from zero, on the
// value's 15 significant digits, so 3 × 1.15 (stored as 3.4499…) shows as 3.45.
class DisplayFormat
{
public:
    // What a cell holds, as exports tell numbers from text.
    enum class Kind
    {
        Empty,
        Text,
        Integer,
        Number
    };

    // A number with a picture; an empty picture gives the shortest form with
    // up to 15 significant digits ("3", "2.5").
    static QString number(double value, const QString &format);

    // The text a grid shows for a stored value: nothing for null, numbers
    // through the picture, dates as "YYYY-MM-DD" (with " HH:MM:SS" for a time
    // stamp), anything else as its text.
    static QString text(const QVariant &value, const QString &format = {});

    static Kind kind(const QVariant &value);
    static bool isNumeric(const QVariant &value);

    // The same picture in Excel's number format language, where literal text
    // must be quoted: "￥0.00" becomes "\"￥\"0.00".
    static QString excelFormat(const QString &format);
};

} // namespace smpos

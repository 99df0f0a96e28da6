#pragma once

#include <QString>
#include <QVariant>

namespace smpos {

// The display formats of grids, footers and exports: "￥0.00", "0.0",
// "#,##0.00", "0条记录", "共有记录：0条". Numbers go through NumberFormat,
// which holds the picture language and the rounding rule.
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
    // must be quoted and grouping is written out: "￥0.00" becomes
    // "\"￥\"0.00", ",0.00" becomes "#,##0.00".
    static QString excelFormat(const QString &format);

    // The Excel number format that shows this value as the grid does. Mostly
    // excelFormat(format), but a spreadsheet picks the section by the sign of
    // the stored value and keeps the point of unneeded decimals, where the grid
    // looks at the rounded value: -0.004 in "0.00" shows "0.00", not "-0.00";
    // 3 in "#.##" shows "3", not "3.". Whole numbers without a picture are
    // written out in full instead of in General's short form.
    static QString excelFormat(const QString &format, double value, Kind kind);
};

} // namespace smpos

#pragma once

#include <QList>
#include <QString>

namespace smpos {

// One cell of a worksheet as the workbook stores it: a text, a number, a
// date the workbook formats as one (kept as its "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS" text), true or false (kept as "TRUE" or "FALSE", as
// Excel shows them, and as 1 or 0), an error value such as a formula's
// "#DIV/0!" (kept as that text), or a formula whose result the workbook
// does not hold. The last two hold no value to take over.
struct SheetCell
{
    enum class Kind
    {
        Empty,
        Text,
        Number,
        Date,
        Boolean,
        Error,
        NoResult
    };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    static SheetCell fromText(const QString &text);
    static SheetCell fromNumber(double number);
    static SheetCell fromDate(const QString &text);
    static SheetCell fromBoolean(bool value);
    static SheetCell fromError(const QString &text);
    static SheetCell withoutResult();

    // Empty, or a text of nothing but blanks.
    bool isBlank() const;
    // The cell as text: a whole number without decimals (1001, not 1001.0),
    // other numbers with up to 15 significant digits.
    QString toText() const;

    static QString numberText(double number);
};

// A worksheet read whole: its name and its rows, the first being the titles.
// Rows hold the cells up to the last one used in them; rows left out by the
// workbook are empty.
struct Sheet
{
    QString name;
    QList<QList<SheetCell>> rows;

    // Drops the empty rows after the last one that holds something, which
    // workbooks keep when cells were formatted but never filled.
    void trimTrailingBlankRows();
};

} // namespace smpos

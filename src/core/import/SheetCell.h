#pragma once

#include <QList>
#include <QString>

namespace smpos {

// One cell of a worksheet as the workbook stores it: a text, a number, or a
// date the workbook formats as one (kept as its "YYYY-MM-DD" or
// "YYYY-MM-DD HH:MM:SS" text).
struct SheetCell
{
    enum class Kind
    {
        Empty,
        Text,
        Number,
        Date
    };

    Kind kind = Kind::Empty;
    QString text;
    double number = 0;

    static SheetCell fromText(const QString &text);
    static SheetCell fromNumber(double number);
    static SheetCell fromDate(const QString &text);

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

#pragma once

#include <QString>

namespace smpos {

class Database;

// How a master-data table hands out the key of a new row. Keys are stored as
// text; the number in them is compared as a number, since text order puts
// "10" before "9" and PM1000 before PM999 and would hand out a key twice.
class KeyRule
{
public:
    // goods_category, client_category, inout_category: the highest number plus
    // one, in decimal text ("1" for the first row); deleting the highest row
    // frees its number again.
    static KeyRule goodsCategory();
    static KeyRule clientCategory();
    static KeyRule incomeExpenseType();
    // paymodeinfo: "PM" and the highest number plus one, at least three digits
    // (PM005 → PM006, PM009 → PM010; PM001 when there is none).
    static KeyRule paymentMode();
    // storage_change_type: "qtct" and the highest number plus one, at least two
    // digits (qtct09 → qtct10; qtct01 when there is none).
    static KeyRule stockChangeType();
    // mem_level_info: "MV" and the row count plus one, at least two digits,
    // counted on while that key is taken (MV01 and MV03 → MV04).
    static KeyRule memberLevel();

    const QString &table() const { return m_table; }
    const QString &column() const { return m_column; }

    // The key for the next new row.
    QString next(Database &db) const;

private:
    enum class Counting
    {
        HighestPlusOne,
        CountThenFirstFree
    };

    KeyRule(Counting counting, QString table, QString column, QString prefix, int digits);

    QString format(qint64 number) const;
    QString highestPlusOne(Database &db) const;
    QString firstFreeFromCount(Database &db) const;

    Counting m_counting;
    // Table and column are fixed names of this file, never user input.
    QString m_table;
    QString m_column;
    QString m_prefix;
    int m_digits;
};

} // namespace smpos

/*
 * Works out the key of a new master-data row by one of two counting rules, chosen per table by the
 * static factories. Both paths build the text through format, so prefix and padding match however
 * the number was found.
 */
#include "core/masterdata/KeyRule.h"

#include "core/data/Database.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace smpos {

KeyRule::KeyRule(Counting counting, QString table, QString column, QString prefix, int digits)
    : m_counting(counting), m_table(std::move(table)), m_column(std::move(column)),
      m_prefix(std::move(prefix)), m_digits(digits)
{
}

KeyRule KeyRule::goodsCategory()
{
    return {Counting::HighestPlusOne, u"goods_category"_s, u"categoryid"_s, QString(), 1};
}

KeyRule KeyRule::clientCategory()
{
    return {Counting::HighestPlusOne, u"client_category"_s, u"categoryid"_s, QString(), 1};
}

KeyRule KeyRule::incomeExpenseType()
{
    return {Counting::HighestPlusOne, u"inout_category"_s, u"categoryid"_s, QString(), 1};
}

KeyRule KeyRule::paymentMode()
{
    return {Counting::HighestPlusOne, u"paymodeinfo"_s, u"pmid"_s, u"PM"_s, 3};
}

KeyRule KeyRule::stockChangeType()
{
    return {Counting::HighestPlusOne, u"storage_change_type"_s, u"categoryid"_s, u"qtct"_s, 2};
}

KeyRule KeyRule::memberLevel()
{
    return {Counting::CountThenFirstFree, u"mem_level_info"_s, u"levelid"_s, u"MV"_s, 2};
}

QString KeyRule::format(qint64 number) const
{
    // Pads to at least m_digits and never cuts: "PM" with 3 digits gives PM007 for 7 and PM1000
    // for 1000.
    return m_prefix + u"%1"_s.arg(number, m_digits, 10, QLatin1Char('0'));
}

QString KeyRule::next(Database &db) const
{
    return m_counting == Counting::HighestPlusOne ? highestPlusOne(db) : firstFreeFromCount(db);
}

QString KeyRule::highestPlusOne(Database &db) const
{
    // The lists are short; reading every key keeps the comparison numeric on
    // both engines without casting text that may not be a number.
    qint64 highest = 0;
    const auto rs = db.query(u"select %1 as k from %2"_s.arg(m_column, m_table));
    for (const auto &row : rs) {
        const QString key = row.text(u"k"_s).trimmed();
        // The prefix matches without regard to case, so "QTCT03" counts for qtct; an empty prefix
        // lets every key through.
        if (!key.startsWith(m_prefix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(key).mid(m_prefix.size());
        // Keys with nothing but the prefix, or anything but digits after it, such as "qtctX", are
        // skipped.
        if (digits.isEmpty() ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
            continue;
        bool ok = false;
        const qint64 number = digits.toLongLong(&ok);
        if (ok)
            highest = std::max(highest, number);
    }
    // An empty table or no usable key leaves highest at 0, giving the first key, "1" or PM001.
    return format(highest + 1);
}

QString KeyRule::firstFreeFromCount(Database &db) const
{
    const auto count = db.query(u"select count(*) as n from %1"_s.arg(m_table));
    // Probing starts at the row count plus one and moves on past each taken key.
    qint64 number = (count.isEmpty() ? 0 : count.integer(u"n"_s)) + 1;
    // Table and column are spliced into the text; only the probed key is bound.
    const QString taken = u"select %1 from %2 where %1=:key"_s.arg(m_column, m_table);
    while (db.exists(taken, {format(number)}))
        ++number;
    return format(number);
}

} // namespace smpos

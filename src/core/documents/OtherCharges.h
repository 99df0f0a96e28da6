#pragma once

#include "core/data/RecordSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// Income and expense that is no goods document: one costinfo row per entry,
// booked against an income/expense type, and the list of those entries.
class OtherCharges
{
public:
    // One income/expense type as the entry window offers it.
    struct Item
    {
        QString id;
        QString text; // category + "  [" + inout + "]"
    };

    struct Entry
    {
        QString typeId;
        QString itemText; // as offered: it decides income or expense
        double amount = 0;
        QDateTime when;
        QString operatorId;
        QString remark;
    };

    // Every type, in the order of their ids.
    static QList<Item> items(Database &db);

    // An entry is an expense when the item's text holds "支出" anywhere, so a
    // type whose name holds the word is booked as one.
    static bool isExpense(const QString &itemText);

    static QString noAmountMessage() { return QStringLiteral("请填写金额！"); }

    // Books the entry; the refusal when the amount is 0 (nothing is written
    // then). A type id that is no whole number raises AppError, a refused
    // statement DbError.
    static std::optional<QString> book(Database &db, const Entry &entry);

    // The entries between two days, by their dates: id, eventdate (the day),
    // inmoney, outmoney, operid, remark, category, workername.
    static RecordSet ledger(Database &db, const QDate &from, const QDate &to);
};

} // namespace smpos

#pragma once

#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>

namespace smpos {

class Database;

// How money came in per payment mode between two days. Money counts on the
// day of its document, so a later settlement shows on the settled
// document's day.
class PaymentModeReport
{
public:
    // One row per payment mode, those without money included at 0: pmid,
    // paymode, paymoney.
    static RecordSet summary(Database &db, const QDate &from, const QDate &to);

    // The payments of one mode on documents of clients: the trans_money_list
    // fields with transdate, csid and clientname.
    static RecordSet payments(Database &db, const QString &modeId, const QDate &from,
                              const QDate &to);
};

} // namespace smpos

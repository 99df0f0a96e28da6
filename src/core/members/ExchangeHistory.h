#pragma once

#include "core/data/RecordSet.h"

#include <QDate>
#include <QString>

namespace smpos {

class Database;

// The gift exchanges of a period, as the history window lists them: one row
// per log row with the gift, the member and the operator. Exchanges whose
// gift, member or operator no longer exists are not listed.
class ExchangeHistory
{
public:
    enum class Mode
    {
        All,      // "查找全部": the text is not used
        ByMember, // "按会员查找": number, name or short code of the member
        ByGift    // "按商品查找": number or name of the gift
    };

    // Days from..to inclusive; empty when nothing matches.
    static RecordSet find(Database &db, const QDate &from, const QDate &to, Mode mode,
                          const QString &text);
};

} // namespace smpos

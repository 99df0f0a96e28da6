#pragma once

#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace smpos {

class Database;
class SaleBill;

// Bills parked so the cashier can serve the next customer (transsubinfo and
// transsubdetail), from any till, until one is recalled into an empty bill.
// A hold and a recall each write in one transaction: a bill is never half
// parked or half recalled.
class HeldBills
{
public:
    // The input a refusal sends the focus to.
    enum class Field
    {
        None,
        Member // the member box, back on the walk-in client
    };
    using Refusal = smpos::Refusal<Field>;

    // Parks the bill under its member; the refusal when the member is
    // unknown or the bill empty (nothing is written then). The caller empties
    // the bill once the hold succeeded; a failed hold raises and leaves it.
    static std::optional<Refusal> hold(Database &db, const SaleBill &bill,
                                       const QDateTime &now = QDateTime::currentDateTime());
    static QString unknownMemberMessage()
    {
        return QStringLiteral("会员编号不存在，请填选择会员！");
    }

    // The held bills of known members, newest first: transcode, transdate,
    // csid, clientname.
    static RecordSet list(Database &db);

    // Whether a bill may be recalled into this one: the refusal when it has lines.
    static std::optional<Refusal> checkRecall(const SaleBill &bill);

    struct Recalled
    {
        // Messages for lines that could not come back ("此商品停用！"), one
        // per line, in the held order.
        QStringList refusals;
    };
    // Puts the held bill's member and lines on the (empty) bill, each line
    // with its held price, discount, quantity and amount, and removes the
    // held bill.
    static Recalled recall(Database &db, const QString &transcode, SaleBill &bill);
};

} // namespace smpos

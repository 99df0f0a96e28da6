#pragma once

#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// Money put into a stored-value member's account: one client_fill_money row
// of type "充值", the points it earns when the shop gives points for top-ups,
// and the level those points reach. All of it is one unit of work, so a
// failing statement never leaves money without its points.
//
//   TopUp::Settings s{station.topUpsEarnPoints, station.topUpMoneyPerPoints,
//                     station.pointsPerTopUpMoney, station.levelFollowsPoints};
//   if (const auto refusal = TopUp::check(db, memberId, amount))
//       return show(*refusal);
//   const TopUp::Done done = TopUp::save(db, {memberId, amount, remark, operatorId}, s);
//   show(TopUp::doneMessage(done));
class TopUp
{
public:
    struct Settings
    {
        bool topUpsEarnPoints = false; // usedFill
        double moneyPerStep = 1;       // FMoney
        int pointsPerStep = 1;         // FIntegral
        bool levelFollowsPoints = false; // MemAutoUpgrade, only with usedFill
    };

    struct Request
    {
        QString memberId;
        double amount = 0;
        QString remark;
        QString operatorId;
    };

    // The balances around one top-up, as the closing message shows them.
    struct Done
    {
        double before = 0;
        double amount = 0;
        double after = 0;
        int points = 0; // earned by this top-up
    };

    enum class Field
    {
        None,
        Member,
        Amount
    };
    using Refusal = smpos::Refusal<Field>;

    // The members the window's lookup finds, with their level name:
    // typed text matches part of the number, the name or the short code;
    // an exact lookup (after a pick) matches the number alone. Members whose
    // level no longer exists are not found. Empty when none.
    static RecordSet find(Database &db, const QString &text, bool exact);

    // Why a member found by the lookup cannot be topped up (a discount-mode
    // member); nothing when he can.
    static std::optional<QString> lookupRefusal(const QString &memberMode);

    // Points for an amount: amount ÷ FMoney to the nearest step, a half going
    // to the even neighbour, times FIntegral. 0 when top-ups earn nothing.
    static int pointsFor(double amount, const Settings &settings);

    // The refusals of the save, in the order the window asks them.
    static std::optional<Refusal> check(Database &db, const QString &memberId, double amount);

    // Writes the top-up; the refusals are checked again inside the
    // transaction and raise AppError, as does a database error.
    static Done save(Database &db, const Request &request, const Settings &settings,
                     const QDateTime &now = QDateTime::currentDateTime());

    static QString doneMessage(const Done &done);

    static constexpr const char *EventType = "充值";
};

} // namespace smpos

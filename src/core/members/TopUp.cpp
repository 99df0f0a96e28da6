/*
 * Validates and records a top-up of a member's stored value. find serves the window's member
 * lookup, and check holds the refusals. save runs check again inside a DbTransaction, inserts the
 * client_fill_money row, adds the points from pointsFor, optionally reassigns the level, and reads
 * the stored-value balance before and after through DataRoutines. doneMessage formats the
 * resulting Done.
 */
#include "core/members/TopUp.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/members/LevelAssignment.h"
#include "core/text/Formats.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// lookupRefusal and check both compare memmode with this exact text.
const QString DiscountMode = u"折扣模式"_s;
} // namespace

RecordSet TopUp::find(Database &db, const QString &text, bool exact)
{
    const QString base = u"select T1.*,levelname,mrebate from clientinfo T1,mem_level_info T2 "
                         "where T1.levelid=T2.levelid and "_s;
    const QString key = text.trimmed();
    if (exact)
        return db.query(base + u"(clientid=:cid)"_s, {key});
    // The key is wrapped in % on both sides, so the typed text may appear anywhere in the number,
    // name or short code.
    const QString pattern = u"%"_s + key + u"%"_s;
    return db.query(base + u"(clientid like :cid or clientname like :cn or jianma like :jm) "
                           "order by clientid"_s,
                    {pattern, pattern, pattern});
}

std::optional<QString> TopUp::lookupRefusal(const QString &memberMode)
{
    if (memberMode == DiscountMode)
        return u"此会员为折扣模式，不能进行充值！"_s;
    return std::nullopt;
}

int TopUp::pointsFor(double amount, const Settings &settings)
{
    // A zero step would make every top-up worth infinite points.
    if (!settings.topUpsEarnPoints || settings.moneyPerStep <= 0)
        return 0;
    // Rounded to 6 places first, so that 250 / 100 is exactly the half it means.
    const double steps = std::nearbyint(Formats::round(6, amount / settings.moneyPerStep));
    return int(steps) * settings.pointsPerStep;
}

std::optional<TopUp::Refusal> TopUp::check(Database &db, const QString &memberId, double amount)
{
    const QString id = memberId.trimmed();
    if (id.isEmpty())
        return Refusal{u"请填写会员编号！"_s, Field::Member};
    const auto member = db.query(u"select memmode from clientinfo where clientid=:cid"_s, {id});
    if (member.isEmpty())
        return Refusal{u"无此会员信息！"_s, Field::Member};
    if (member.text(u"memmode"_s) == DiscountMode)
        return Refusal{u"此会员为折扣模式不能充值！"_s, Field::Member};
    // Below half a fen is nothing to top up.
    if (Formats::amount(amount) <= 0)
        return Refusal{u"请填写充值金额！"_s, Field::Amount};
    return std::nullopt;
}

TopUp::Done TopUp::save(Database &db, const Request &request, const Settings &settings,
                        const QDateTime &now)
{
    const QString id = request.memberId.trimmed();
    // The transaction opens before check, so its reads and every write below belong to the same
    // unit of work.
    DbTransaction work(db);
    if (const auto refusal = check(db, id, request.amount))
        throw AppError(refusal->message);

    Done done;
    // Stored value moves by whole fen; the points are earned on what is stored.
    done.amount = Formats::amount(request.amount);
    // before is read ahead of the insert and after once the points are written, both inside the
    // transaction.
    done.before = DataRoutines::storedValueBalance(db, id);
    db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,remark,"
               "operid) values(:cid,:em,:et,:ed,:rm,:operid)"_s,
               {id, done.amount, QString::fromUtf8(EventType), Formats::dateTime(now),
                Formats::storedText(request.remark), request.operatorId});
    // Points follow the rounded amount, so 99.996 is stored as 100.00 and earns points on 100.
    done.points = pointsFor(done.amount, settings);
    // Without topUpsEarnPoints, no points are written and the level is left as it is.
    if (settings.topUpsEarnPoints) {
        db.execute(u"update clientinfo set integral=integral+:ig where clientid=:cid"_s,
                   {done.points, id});
        if (settings.levelFollowsPoints)
            LevelAssignment::assign(db, id);
    }
    done.after = DataRoutines::storedValueBalance(db, id);
    work.commit();
    return done;
}

QString TopUp::doneMessage(const Done &done)
{
    // Each figure is shown with two decimals.
    return u"充值完成,充值前金额：%1,充值金额：%2,充值后金额：%3"_s.arg(done.before, 0, 'f', 2)
        .arg(done.amount, 0, 'f', 2)
        .arg(done.after, 0, 'f', 2);
}

} // namespace smpos

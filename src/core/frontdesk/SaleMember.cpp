/*
 * Builds SaleMember values from clientinfo rows joined to their level, looks members up by exact
 * number, then by contained text, and checks whether a number exists. The join on levelid is what
 * keeps a member with a missing level out of find, while isKnown queries clientinfo alone.
 */
#include "core/frontdesk/SaleMember.h"

#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
const QString kMemberColumns =
    u"select T1.clientid,T1.clientname,T1.rebate,T1.buyprice,"
    "T1.memmode,T1.integral,T2.levelname,T2.mrebate "
    "from clientinfo T1,mem_level_info T2 where T1.levelid=T2.levelid "_s;

QList<SaleMember> members(const RecordSet &rs)
{
    QList<SaleMember> found;
    for (const auto &row : rs) {
        SaleMember m;
        m.id = row.text(u"clientid"_s);
        m.name = row.text(u"clientname"_s);
        m.levelName = row.text(u"levelname"_s);
        // A null rebate means no personal discount and reads as 1; a stored 0 stays 0.
        m.personalRate = row.value(u"rebate"_s).isNull() ? 1 : row.number(u"rebate"_s);
        m.levelRate = row.value(u"mrebate"_s).isNull() ? 1 : row.number(u"mrebate"_s);
        // buyprice is kept inside the four price columns, so 5 becomes 3 and -2 becomes 0.
        m.priceColumn = std::clamp(row.integer(u"buyprice"_s), 0, 3);
        m.mode = row.text(u"memmode"_s);
        m.points = row.number(u"integral"_s);
        found.append(m);
    }
    return found;
}
} // namespace

bool MemberLookup::isDropped(QChar c)
{
    // Each of these six characters is dropped from the member field.
    return u"%+-;=?"_s.contains(c);
}

QString MemberLookup::withoutDropped(const QString &text)
{
    QString kept;
    for (QChar c : text) {
        if (!isDropped(c))
            kept.append(c);
    }
    return kept;
}

QList<SaleMember> MemberLookup::find(Database &db, const QString &text, Match match)
{
    // Exact keeps the text as given, surrounding spaces included.
    const QString key = match == Match::Search ? text.trimmed() : text;
    // A card number is the usual case and finds its member by the key alone.
    QList<SaleMember> found = members(db.query(kMemberColumns + u"and T1.clientid=:cid"_s, {key}));
    // Exact returns even an empty result. A search goes on to the wider match only when no number
    // equals the text.
    if (match == Match::Exact || !found.isEmpty())
        return found;
    const QString pattern = u"%"_s + key + u"%"_s;
    return members(db.query(kMemberColumns +
                                u"and (T1.clientid like :cid or T1.clientname like :cn or "
                                "T1.jianma like :jm or T1.mobile like :mb) "
                                "order by T1.clientid limit 2"_s,
                            {pattern, pattern, pattern, pattern}));
}

bool MemberLookup::isKnown(Database &db, const QString &id)
{
    const QString key = id.trimmed();
    // A blank or all-space number is never known, and no query is run for it.
    return !key.isEmpty() &&
           db.exists(u"select clientid from clientinfo where clientid=:cid"_s, {key});
}

} // namespace smpos

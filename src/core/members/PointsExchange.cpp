/*
 * Holds one points exchange in memory: the chosen member and a LineTable of gift lines. add checks
 * the member, the gift's stock and the points the lines already claim before appending a
 * quantity-1 line. totalPoints sums the cintegral column. save reads the member's points again
 * under a lock, logs each line, lowers each gift's stock and deducts the total in one transaction,
 * then clears the state. A member must be set before add accepts anything.
 */
#include "core/members/PointsExchange.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

// These column names are the keys add writes and save reads back, so renaming one here must be
// matched in both.
PointsExchange::PointsExchange()
    : m_lines({u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"spec"_s, u"curnum"_s, u"cintegral"_s})
{
}

bool PointsExchange::isDropped(QChar c)
{
    // A character is dropped only when it is one of the six listed; letters, digits and spaces
    // pass through.
    return u"%+-;=?"_s.contains(c);
}

QString PointsExchange::withoutDropped(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (!isDropped(c))
            kept.append(c);
    }
    return kept;
}

QList<PointsExchange::Member> PointsExchange::findMembers(Database &db, const QString &text)
{
    // The cleaned key is bound to all three placeholders, so it must equal the card number, name
    // or short code exactly rather than match part of one.
    const QString key = withoutDropped(text).trimmed();
    QList<Member> found;
    auto rs = db.query(u"select clientid as memid,clientname as mname,integral from clientinfo "
                       "where clientid=:memid or clientname=:nm or jianma=:jm order by clientid"_s,
                       {key, key, key});
    for (const auto &row : rs) {
        // Points are cut to a whole number here, and that figure is what add later checks the
        // lines against.
        found.append({row.text(u"memid"_s), row.text(u"mname"_s), int(row.number(u"integral"_s))});
    }
    return found;
}

std::optional<PointsExchange::Refusal> PointsExchange::add(const Gift &gift)
{
    if (!m_member)
        return Refusal{noMemberMessage(), Field::Member};
    // Only an empty counter blocks: the gift's stock is a count kept by hand.
    if (gift.stock == 0)
        return Refusal{noStockMessage(), Field::None};
    // The check counts the lines already added. For example, 300 points with lines worth 200
    // refuses a gift of 150 (350 > 300) but takes one of 100. The points are those read when the
    // member was found; save checks again.
    if (m_member->points < totalPoints() + gift.points)
        return Refusal{tooFewPointsMessage(), Field::None};
    m_lines.append({{u"goodsid"_s, gift.id},
                    {u"goodsname"_s, gift.name},
                    {u"unit"_s, gift.unit},
                    {u"spec"_s, gift.spec},
                    {u"curnum"_s, 1},
                    {u"cintegral"_s, gift.points}});
    return std::nullopt;
}

void PointsExchange::removeLine(int row)
{
    // A row outside the table is ignored rather than reported.
    if (row >= 0 && row < m_lines.count())
        m_lines.remove(row);
}

int PointsExchange::totalPoints() const
{
    return int(m_lines.sum(u"cintegral"_s));
}

void PointsExchange::save(Database &db, const QString &operatorId, const QDateTime &now)
{
    if (!m_member || m_lines.isEmpty())
        return;
    const QString memberId = m_member->id.trimmed();
    const int total = totalPoints();
    // Everything from here to commit() belongs to this unit of work, so a Refused thrown below
    // leaves it uncommitted.
    DbTransaction work(db);
    // Another counter may be spending the same points: on PostgreSQL the
    // member's row stays locked until the commit; SQLite's transaction holds
    // the write lock already.
    const QString lock = db.engine() == Engine::PostgreSQL ? u" for update"_s : QString();
    const auto held =
        db.query(u"select integral from clientinfo where clientid=:cid"_s + lock, {memberId});
    if (held.isEmpty())
        throw Refused({memberNotFoundMessage(), Field::Member});
    // The fresh figure is compared with the total of all lines, not line by line.
    if (held.number(u"integral"_s) < total)
        throw Refused({tooFewPointsMessage(), Field::None});
    const QString when = Formats::dateTime(now);
    for (int row = 0; row < m_lines.count(); ++row) {
        const QString giftId = m_lines.text(row, u"goodsid"_s);
        const int quantity = int(m_lines.number(row, u"curnum"_s));
        db.execute(u"insert into changegoodslog(goodsid,memid,changedate,cgintegral,cgnum,operid) "
                   "values(:gid,:mid,:cd,:cg,:cm,:opid)"_s,
                   {giftId, memberId, when, int(m_lines.number(row, u"cintegral"_s)), quantity,
                    operatorId});
        db.execute(u"update changegoodsinfo set curnum=curnum-:cn where goodsid=:gid"_s,
                   {quantity, giftId});
    }
    // The points come off once, as the total, after every line's log row and stock change.
    db.execute(u"update clientinfo set integral=integral-:ig where clientid=:mid"_s,
               {total, memberId});
    work.commit();
    // clear() runs only after the commit, so a save that throws keeps the member and lines for
    // another try.
    clear();
}

void PointsExchange::clear()
{
    m_member.reset();
    m_lines.clear();
}

} // namespace smpos

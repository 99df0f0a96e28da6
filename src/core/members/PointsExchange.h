#pragma once

#include "core/base/Refusal.h"
#include "core/grid/LineTable.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace smpos {

class Database;

// One exchange at the counter: the member found by his card number, name or
// short code, and the gifts collected for him, one line of quantity 1 per
// gift added. Nothing reaches the database before save(), which writes the
// log rows, the gifts' stock and the member's points as one unit of work.
class PointsExchange
{
public:
    struct Member
    {
        QString id;   // memid
        QString name; // mname
        int points = 0;
    };

    // A gift as the gift grid shows it.
    struct Gift
    {
        QString id;
        QString name;
        QString unit;
        QString spec;
        int stock = 0;  // curnum
        int points = 0; // cintegral
    };

    // The input a refusal sends the focus to.
    enum class Field
    {
        None,
        Member // the member search box
    };
    using Refusal = smpos::Refusal<Field>;
    using Refused = smpos::Refused<Field>;

    PointsExchange();

    // The characters the member search box discards as they are typed: what
    // a card reader sends around the number.
    static bool isDropped(QChar c);
    static QString withoutDropped(const QString &text);
    // The members whose number, name or short code equal the trimmed text.
    static QList<Member> findMembers(Database &db, const QString &text);

    // The member the exchange is for; the lines are kept.
    void setMember(const Member &member) { m_member = member; }
    const std::optional<Member> &member() const { return m_member; }

    // Adds one line of the gift, or says why not.
    std::optional<Refusal> add(const Gift &gift);
    void removeLine(int row);
    // The sum of the lines' points.
    int totalPoints() const;

    // The lines: goodsid, goodsname, unit, spec, curnum (the quantity of the
    // line), cintegral.
    LineTable &lines() { return m_lines; }

    // Writes the exchange and starts afresh with no member and no lines.
    // The member's points are read again inside the transaction: points spent
    // meanwhile at another counter refuse the save with "积分不足！" and
    // nothing is written. Raises Refused, or DbError with the database's text.
    void save(Database &db, const QString &operatorId,
              const QDateTime &now = QDateTime::currentDateTime());
    // Drops the member and the lines.
    void clear();

    static QString noMemberMessage() { return QStringLiteral("请先查找会员！"); }
    static QString noStockMessage() { return QStringLiteral("此商品库存不足！"); }
    static QString tooFewPointsMessage() { return QStringLiteral("积分不足！"); }
    static QString memberNotFoundMessage() { return QStringLiteral("没有此会员信息！"); }

private:
    std::optional<Member> m_member;
    LineTable m_lines;
};

} // namespace smpos

#pragma once

#include <QList>
#include <QString>

namespace smpos {

class Database;

// The member a bill is sold to, as the sale screen looked him up. Every bill
// has one: the walk-in client "000" until the cashier names another.
struct SaleMember
{
    static constexpr const char *WalkInId = "000";
    static constexpr const char *DiscountMode = "折扣模式";
    static constexpr const char *StoredValueMode = "储值模式";

    QString id = QString::fromLatin1(WalkInId);
    QString name = QStringLiteral("零散客户");
    QString levelName = QStringLiteral("普通会员");
    double personalRate = 1; // clientinfo.rebate
    double levelRate = 1;    // mem_level_info.mrebate
    int priceColumn = 0;     // buyprice: 0..3 for saleprice1..saleprice4
    QString mode = QString::fromUtf8(DiscountMode);
    double points = 0;

    bool isWalkIn() const { return id == QLatin1String(WalkInId); }
    // Members in any mode but the discount mode pay from stored value.
    bool paysFromStoredValue() const { return mode != QString::fromUtf8(DiscountMode); }
    // The discount a line gets: the smaller of the personal and level rates.
    double lineRate() const { return levelRate >= personalRate ? personalRate : levelRate; }
};

// Finds the member the cashier typed or the program named. A member whose
// level no longer exists is never found.
class MemberLookup
{
public:
    enum class Match
    {
        // Typed by the cashier: a member whose number is the text, else every
        // member whose number, name, short code or mobile holds it.
        Search,
        // Named by the program: the member with this number.
        Exact
    };

    // Characters the member field drops as they are typed.
    static bool isDropped(QChar c);
    static QString withoutDropped(const QString &text);

    // The members found; a search stops at two, which is enough for the
    // window to know it must let the cashier choose.
    static QList<SaleMember> find(Database &db, const QString &text, Match match);

    // Whether a client has the number (trimmed), whatever his level: a bill
    // is checked out or held only under a known member.
    static bool isKnown(Database &db, const QString &id);

    static QString notFoundMessage() { return QStringLiteral("没有此会员信息！"); }
};

} // namespace smpos

/*
 * Builds and saves random sales against a shop. The constructor caches the sellable goods ids, the
 * discount-mode members and the payment modes. bill draws a member and distinct in-stock goods
 * with the seeded generator, and save pays the bill by card and cash through Checkout, timing only
 * the save. The same seed on the same shop draws the same sequence.
 */
#include "TillSale.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QElapsedTimer>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace smpos;

TillSale::TillSale(Database &db, quint32 seed) : m_db(db), m_random(seed)
{
    for (const auto &row : db.query(u"select goodsid from goodsinfo where isstop=false"_s))
        m_goods << row.text(u"goodsid"_s);
    for (const auto &row :
         db.query(u"select clientid from clientinfo where memmode=:m and isdef=false"_s,
                  {QString::fromUtf8(SaleMember::DiscountMode)}))
        m_members << row.text(u"clientid"_s);
    // A shop without goods or discount-mode members cannot yield a bill.
    if (m_goods.isEmpty() || m_members.isEmpty())
        throw AppError(u"商店中没有可卖的商品或折扣模式的会员"_s);
    m_modes = Checkout::paymentModes(db);
}

Checkout::Settings TillSale::settings()
{
    Checkout::Settings s;
    s.discountMembersEarnPoints = true;
    s.saleMoneyPerPoints = 1;
    s.pointsPerSaleMoney = 1;
    s.levelFollowsPoints = true;
    return s;
}

Checkout::PaymentMode TillSale::mode(const QString &name) const
{
    // A linear search by name; a missing mode throws.
    for (const Checkout::PaymentMode &m : m_modes) {
        if (m.name == name)
            return m;
    }
    throw AppError(u"没有付款方式 %1"_s.arg(name));
}

std::unique_ptr<SaleBill> TillSale::bill(int lines)
{
    auto bill = std::make_unique<SaleBill>(SaleBill::Rules{});
    const QString memberId = m_members.at(int(m_random.bounded(qsizetype(m_members.size()))));
    const QList<SaleMember> found = MemberLookup::find(m_db, memberId, MemberLookup::Match::Search);
    // The drawn member must resolve to exactly one match.
    if (found.size() != 1)
        throw AppError(MemberLookup::notFoundMessage());
    bill->setMember(found.first());
    QSet<QString> taken;
    // Goods are drawn until the bill has enough lines. Each goods id is tried only once, so goods
    // dropped for short stock are never drawn again. After lines × 20 draws, counting duplicates
    // (200 for 10 lines), it gives up.
    for (int tries = 0; bill->lines().count() < lines; ++tries) {
        if (tries > lines * 20)
            throw AppError(u"找不到足够的有库存商品"_s);
        const QString goodsId = m_goods.at(int(m_random.bounded(qsizetype(m_goods.size()))));
        if (taken.contains(goodsId))
            continue;
        taken.insert(goodsId);
        bill->enter(m_db, goodsId, true);
        // The till stops goods short of stock before payment; another is taken.
        if (bill->firstLineShortOfStock(m_db) >= 0)
            bill->removeLine(bill->lines().count() - 1);
    }
    return bill;
}

Checkout::Saved TillSale::save(const SaleBill &bill, qint64 *nanoseconds)
{
    Checkout checkout(Checkout::Kind::Sale, bill);
    // Part by card, the rest in cash rounded up to ten yuan.
    const double card = std::floor(bill.amount() / 2);
    if (card > 0) {
        checkout.setPending(card);
        if (const auto refusal = checkout.enterAmount(m_db, mode(u"银行卡"_s)))
            throw AppError(refusal->message);
    }
    checkout.setPending(std::ceil((bill.amount() - card) / 10) * 10);
    if (const auto refusal = checkout.enterAmount(m_db, mode(u"现金"_s)))
        throw AppError(refusal->message);

    // The timer starts only after the payments are entered, so it measures checkout.save alone.
    QElapsedTimer timer;
    timer.start();
    Checkout::Saved saved = checkout.save(m_db, settings(), u"000"_s, false, {});
    if (nanoseconds)
        *nanoseconds = timer.nsecsElapsed();
    return saved;
}

#pragma once

#include "core/frontdesk/Checkout.h"
#include "core/frontdesk/SaleBill.h"

#include <QRandomGenerator>
#include <QStringList>

#include <memory>

namespace smpos {
class Database;
}

// Sales as a till makes them on a generated shop: a member looked up by his
// card number, goods entered by number into the bill, the stock checked, the
// bill paid by bank card and cash and saved by the checkout, points and all.
class TillSale
{
public:
    TillSale(smpos::Database &db, quint32 seed);

    // A bill of that many lines of different goods, every one in stock, for a
    // member who earns points.
    std::unique_ptr<smpos::SaleBill> bill(int lines);

    // Pays the bill and saves it; the time of the save alone in *nanoseconds.
    smpos::Checkout::Saved save(const smpos::SaleBill &bill, qint64 *nanoseconds = nullptr);

    // What the till's settings say: points for every yuan, levels by points.
    static smpos::Checkout::Settings settings();

private:
    smpos::Checkout::PaymentMode mode(const QString &name) const;

    smpos::Database &m_db;
    QRandomGenerator m_random;
    QStringList m_goods;
    QStringList m_members;
    QList<smpos::Checkout::PaymentMode> m_modes;
};

/*
 * Keeps one TestShop for the running QTest function. get() makes a new shop when none exists or
 * the function's name changes, db() runs its fixture only on that first call, and release() drops
 * the shop.
 */
#include "FunctionShop.h"

#include <QtTest>

TestShop &FunctionShop::get(bool *made)
{
    const QByteArray function = QTest::currentTestFunction();
    // Returning to an earlier function also counts as a change and makes a new shop.
    const bool fresh = !m_shop || function != m_function;
    if (fresh) {
        m_shop.reset(); // the last function's database goes before the next is made
        m_shop = std::make_unique<TestShop>();
        m_function = function;
    }
    if (made)
        *made = fresh;
    return *m_shop;
}

smpos::Database &FunctionShop::db(const std::function<void(smpos::Database &)> &fixture)
{
    bool made = false;
    smpos::Database &db = get(&made).db();
    if (made && fixture)
        fixture(db);
    return db;
}

void FunctionShop::release()
{
    m_shop.reset();
    m_function.clear();
}

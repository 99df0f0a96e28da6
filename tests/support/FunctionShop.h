#pragma once

#include "TestShop.h"

#include <QByteArray>

#include <functional>
#include <memory>

// One shop for all data rows of a test function: rows that only look
// something up need no database of their own, which on PostgreSQL costs a
// database per row. The shop is made on the function's first row and given up
// when another function asks for one, or by release() at the end of the test.
class FunctionShop
{
public:
    // The shop of the running test function. *made tells whether it was just
    // made, so that a fixture all rows share is added once.
    TestShop &get(bool *made = nullptr);
    // The database of that shop, the fixture added when the shop is new.
    smpos::Database &db(const std::function<void(smpos::Database &)> &fixture);
    void release();

private:
    QByteArray m_function;
    std::unique_ptr<TestShop> m_shop;
};

/*
 * Checks two BillMath functions through data tables: discountFor turns a unit price and a
 * reference price into a discount rounded to two places, and settles says whether a payment closes
 * the amount due.
 */
#include "core/documents/BillMath.h"

#include <QtTest>

using namespace smpos;

class TestBillMath : public QObject
{
    Q_OBJECT

private slots:
    void discountFor_data()
    {
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        // 8.46 / 10 = 0.846, which rounds to 0.85.
        QTest::newRow("rounded to two places") << 8.46 << 10.0 << 0.85;
        QTest::newRow("no discount") << 10.0 << 10.0 << 1.0;
        // With a reference price of 0 the expected discount is 1, whatever the unit price.
        QTest::newRow("free goods, a unit price typed") << 5.0 << 0.0 << 1.0;
        QTest::newRow("free goods, free") << 0.0 << 0.0 << 1.0;
    }

    void discountFor()
    {
        QFETCH(double, unitPrice);
        QFETCH(double, price);
        QFETCH(double, discount);
        QCOMPARE(BillMath::discountFor(unitPrice, price), discount);
    }

    void settles_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<bool>("settled");
        // As doubles, 0.1 + 0.2 comes to 0.30000000000000004, and it must still settle a due
        // amount of 0.3.
        QTest::newRow("exact, float noise") << 0.3 << 0.1 + 0.2 << false << true;
        // One fen short does not settle unless the rest may stay owed. With owed true even nothing
        // paid settles, and overpaying settles too.
        QTest::newRow("a fen short") << 10.0 << 9.99 << false << false;
        QTest::newRow("short, rest owed") << 10.0 << 0.0 << true << true;
        QTest::newRow("overpaid") << 10.0 << 20.0 << false << true;
    }

    void settles()
    {
        QFETCH(double, due);
        QFETCH(double, paid);
        QFETCH(bool, owed);
        QFETCH(bool, settled);
        QCOMPARE(BillMath::settles(due, paid, owed), settled);
    }
};

QTEST_GUILESS_MAIN(TestBillMath)
#include "tst_billmath.moc"

/*
 * Checks BillPrices, the five linked figures of a goods-entry line. follow recomputes the other
 * figures after one was changed, under the rule for a stock change, for a purchase or wholesale
 * bill, or for a split or assembly. completeReference fills in a missing reference price after an
 * entry. Each row states all five figures before and after as a Figures list. pricesOf and
 * figuresOf convert between that list and the struct, so one comparison checks every figure,
 * including those that must stay unchanged.
 */
#include "core/documents/BillPrices.h"

#include <QtTest>

using namespace smpos;

using Changed = BillPrices::Changed;
using Rule = BillPrices::Rule;
using Figures = QList<double>; // quantity, reference price, discount, unit price, amount
Q_DECLARE_METATYPE(BillPrices::Changed)
Q_DECLARE_METATYPE(BillPrices::Rule)

namespace {
// Builds the struct by position, in the order of the Figures comment; every list given here must
// hold all five numbers.
BillPrices pricesOf(const Figures &f)
{
    return {f[0], f[1], f[2], f[3], f[4]};
}

// Reads the figures back in the same order, taking the discount from rebate.
Figures figuresOf(const BillPrices &p)
{
    return {p.quantity, p.referencePrice, p.rebate, p.unitPrice, p.amount};
}
} // namespace

// The figures of the goods-entry panel following the one the user changed,
// by the rule of each bill window.
class TestBillPrices : public QObject
{
    Q_OBJECT

private slots:
    void follow_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<Changed>("changed");
        QTest::addColumn<Figures>("before");
        QTest::addColumn<Figures>("after");

        // Other stock changes.
        QTest::newRow("quantity") << Rule::StockChange << Changed::Quantity
                                  << Figures{5, 10, 0.8, 8, 8} << Figures{5, 10, 0.8, 8, 40};
        // A new discount sets the unit price to 10 × 0.5 = 5 and the amount to 2 × 5 = 10. In the
        // row above, a new quantity only redoes the amount: 5 × 8 = 40.
        QTest::newRow("discount") << Rule::StockChange << Changed::Rebate
                                  << Figures{2, 10, 0.5, 8, 16} << Figures{2, 10, 0.5, 5, 10};
        // The unit price becomes 20 × 0.5 = 10 and the amount 2 × 10 = 20.
        QTest::newRow("reference price")
            << Rule::StockChange << Changed::ReferencePrice << Figures{2, 20, 0.5, 5, 10}
            << Figures{2, 20, 0.5, 10, 20};
        // The discount becomes 7 / 10 = 0.7 and the amount 3 × 7 = 21.
        QTest::newRow("unit price gives the discount")
            << Rule::StockChange << Changed::UnitPrice << Figures{3, 10, 1, 7, 30}
            << Figures{3, 10, 0.7, 7, 21};
        // 12 / 10 would give 1.2, but the discount is held at 1; the amount still follows: 1 × 12
        // = 12.
        QTest::newRow("unit price above the reference keeps the discount at 1")
            << Rule::StockChange << Changed::UnitPrice << Figures{1, 10, 0.5, 12, 5}
            << Figures{1, 10, 1, 12, 12};
        // With no reference price a stock change recomputes nothing, not even the amount, which
        // stays 0.
        QTest::newRow("unit price without a reference price")
            << Rule::StockChange << Changed::UnitPrice << Figures{2, 0, 1, 7, 0}
            << Figures{2, 0, 1, 7, 0};
        // The unit price becomes 32 / 4 = 8, then the discount 8 / 10 = 0.8.
        QTest::newRow("amount gives unit price and discount")
            << Rule::StockChange << Changed::Amount << Figures{4, 10, 1, 10, 32}
            << Figures{4, 10, 0.8, 8, 32};
        // With a quantity of 0 the figures stay as they were, so the amount is not divided by it.
        QTest::newRow("amount of no quantity")
            << Rule::StockChange << Changed::Amount << Figures{0, 10, 1, 10, 32}
            << Figures{0, 10, 1, 10, 32};

        // Purchase and wholesale: as stock changes while there is a reference
        // price; without one what is charged still holds together.
        QTest::newRow("trade quantity") << Rule::Trade << Changed::Quantity
                                        << Figures{5, 10, 0.8, 8, 8} << Figures{5, 10, 0.8, 8, 40};
        QTest::newRow("trade unit price gives the discount")
            << Rule::Trade << Changed::UnitPrice << Figures{3, 10, 1, 7, 30}
            << Figures{3, 10, 0.7, 7, 21};
        QTest::newRow("trade total gives unit price and discount")
            << Rule::Trade << Changed::Amount << Figures{4, 10, 1, 10, 32}
            << Figures{4, 10, 0.8, 8, 32};
        // Unlike a stock change, the trade rule still sets the amount, 2 × 7 = 14, and leaves the
        // discount of 0.9 alone.
        QTest::newRow("trade unit price without a reference: the total follows")
            << Rule::Trade << Changed::UnitPrice << Figures{2, 0, 0.9, 7, 0}
            << Figures{2, 0, 0.9, 7, 14};
        // The unit price becomes 20 / 4 = 5, and the discount stays 0.8.
        QTest::newRow("trade total without a reference: the unit price follows")
            << Rule::Trade << Changed::Amount << Figures{4, 0, 0.8, 0, 20}
            << Figures{4, 0, 0.8, 5, 20};
        QTest::newRow("trade total of no quantity without a reference")
            << Rule::Trade << Changed::Amount << Figures{0, 0, 1, 3, 20} << Figures{0, 0, 1, 3, 20};
        // A discount entered with no reference price gives a unit price of 0 × 0.5 = 0, and an
        // amount of 0 with it.
        QTest::newRow("trade discount without a reference")
            << Rule::Trade << Changed::Rebate << Figures{2, 0, 0.5, 7, 14}
            << Figures{2, 0, 0.5, 0, 0};

        // Split and assembly.
        QTest::newRow("split quantity") << Rule::SplitAssembly << Changed::Quantity
                                        << Figures{12, 8, 1, 9, 9} << Figures{12, 8, 1, 9, 108};
        // The discount becomes 6 / 10 = 0.6 and the amount 2 × 6 = 12.
        QTest::newRow("split unit price") << Rule::SplitAssembly << Changed::UnitPrice
                                          << Figures{2, 10, 1, 6, 20} << Figures{2, 10, 0.6, 6, 12};
        // With no reference price the discount stays 1, but the amount follows, 2 × 6 = 12, as
        // under the trade rule.
        QTest::newRow("split without a reference price keeps the discount at 1")
            << Rule::SplitAssembly << Changed::UnitPrice << Figures{2, 0, 1, 6, 0}
            << Figures{2, 0, 1, 6, 12};
        // The unit price becomes 108 / 12 = 9, then the discount 9 / 10 = 0.9.
        QTest::newRow("split amount")
            << Rule::SplitAssembly << Changed::Amount << Figures{12, 10, 1, 10, 108}
            << Figures{12, 10, 0.9, 9, 108};
        // A quantity of 0 is taken as 1, so the amount of 100 becomes the unit price. The other
        // two rules leave every figure unchanged in this case.
        QTest::newRow("split amount of no quantity counts one")
            << Rule::SplitAssembly << Changed::Amount << Figures{0, 0, 1, 0, 100}
            << Figures{1, 0, 1, 100, 100};
    }

    void follow()
    {
        QFETCH(Rule, rule);
        QFETCH(Changed, changed);
        QFETCH(Figures, before);
        QFETCH(Figures, after);
        QCOMPARE(figuresOf(BillPrices::follow(pricesOf(before), changed, rule)), after);
    }

    // Enter in the unit price or the amount while there is no reference price.
    void completeReference_data()
    {
        QTest::addColumn<Changed>("entered");
        QTest::addColumn<Figures>("before");
        QTest::addColumn<Figures>("after");
        // The reference price becomes 4 / 0.5 = 8, and the amount follows too: 3 × 4 = 12.
        QTest::newRow("unit price")
            << Changed::UnitPrice << Figures{3, 0, 0.5, 4, 0} << Figures{3, 8, 0.5, 4, 12};
        // The unit price becomes 20 / 4 = 5, then the reference price 5 / 0.5 = 10.
        QTest::newRow("amount") << Changed::Amount << Figures{4, 0, 0.5, 0, 20}
                                << Figures{4, 10, 0.5, 5, 20};
        // With a reference price of 6 already set, nothing moves, not even the amount of 0.
        QTest::newRow("a reference price stays")
            << Changed::UnitPrice << Figures{3, 6, 0.5, 4, 0} << Figures{3, 6, 0.5, 4, 0};
        // Nothing divides by a discount or a quantity of 0.
        QTest::newRow("discount 0")
            << Changed::UnitPrice << Figures{3, 0, 0, 4, 0} << Figures{3, 0, 0, 4, 0};
        QTest::newRow("amount of no quantity")
            << Changed::Amount << Figures{0, 0, 1, 0, 20} << Figures{0, 0, 1, 0, 20};
        // Only an entry in the unit price or the amount completes the reference price.
        QTest::newRow("another figure entered")
            << Changed::Quantity << Figures{3, 0, 0.5, 4, 0} << Figures{3, 0, 0.5, 4, 0};
    }

    void completeReference()
    {
        QFETCH(Changed, entered);
        QFETCH(Figures, before);
        QFETCH(Figures, after);
        QCOMPARE(figuresOf(BillPrices::completeReference(pricesOf(before), entered)), after);
    }
};

QTEST_GUILESS_MAIN(TestBillPrices)
#include "tst_billprices.moc"

/*
 * Checks PriceAdjustment, which moves chosen sale prices of goods by a share of each item's
 * purchase price. factor turns the percentage into a fraction rounded to two places. apply adds
 * factor times inprice to each chosen saleprice column, skips stopped or special goods when asked,
 * and returns how many goods rows it changed. The helpers write goods rows with raw SQL and read
 * the four prices back. Each test that applies also checks that no transaction is left open,
 * including when apply throws AppError because no price was chosen.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/masterdata/PriceAdjustment.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Prices = QList<double>;

// The price adjustment over the whole goods table, on the engine ctest names.
class TestPriceAdjustment : public QObject
{
    Q_OBJECT

private:
    // Writes one goods row in category "1". prices must hold four values, and the flags are
    // QVariants so that a null flag can be stored.
    static void addGoods(Database &db, const QString &id, double inprice, const Prices &prices,
                         const QVariant &isstop, const QVariant &isspec)
    {
        db.execute(u"insert into goodsinfo(goodsid,goodsname,categoryid,inprice,saleprice1,"
                   "saleprice2,saleprice3,saleprice4,isstop,isspec) "
                   "values(:id,:n,'1',:ip,:s1,:s2,:s3,:s4,:st,:sp)"_s,
                   {id, u"商品"_s + id, inprice, prices[0], prices[1], prices[2], prices[3], isstop,
                    isspec});
    }

    // Returns an empty list when the id has no row, which comparePrices then reports as a size
    // mismatch.
    static Prices pricesOf(Database &db, const QString &id)
    {
        const auto rows = db.query(u"select saleprice1,saleprice2,saleprice3,saleprice4 "
                                   "from goodsinfo where goodsid=:id"_s,
                                   {id});
        if (rows.isEmpty())
            return {};
        Prices prices;
        for (int i = 1; i <= 4; ++i)
            prices << rows.value(u"saleprice%1"_s.arg(i)).toDouble();
        return prices;
    }

    // Uses qFuzzyCompare because results such as 32.4 come from floating arithmetic. QVERIFY2 and
    // QFAIL only leave this helper, so callers check QTest::currentTestFailed afterwards.
    static void comparePrices(const Prices &actual, const Prices &expected, const char *goods)
    {
        QVERIFY2(actual.size() == 4, goods);
        for (int i = 0; i < 4; ++i) {
            if (!qFuzzyCompare(actual[i], expected[i])) {
                const QByteArray what = QByteArray(goods) + " saleprice" +
                                        QByteArray::number(i + 1) + ": " +
                                        QByteArray::number(actual[i]) + " instead of " +
                                        QByteArray::number(expected[i]);
                QFAIL(what.constData());
            }
        }
    }

private slots:
    void factor_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("expected");
        QTest::newRow("10 % is 0.1") << 10.0 << 0.1;
        QTest::newRow("-5 % is -0.05") << -5.0 << -0.05;
        // 12.345 / 100 = 0.12345, which rounds to 0.12 at two places.
        QTest::newRow("12.345 % is cut to 0.12") << 12.345 << 0.12;
        // 0.005 rounds up to 0.01, while 0.004 in the next row rounds to 0.
        QTest::newRow("half a percent rounds up to 0.01") << 0.5 << 0.01;
        QTest::newRow("0.4 % rounds to nothing") << 0.4 << 0.0;
    }

    void factor()
    {
        QFETCH(double, percent);
        QFETCH(double, expected);
        PriceAdjustment adjustment;
        adjustment.percent = percent;
        QCOMPARE(adjustment.factor(), expected);
    }

    // Goods: "plain" (in 20; 30, 31, 28, 29), "stopped" (isstop), "special"
    // (isspec) and "unset" (both flags null), the last three at in 100, all
    // prices 200.
    void apply_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QList<bool>>("chosen");
        QTest::addColumn<bool>("leaveStopped");
        QTest::addColumn<bool>("leaveSpecial");
        QTest::addColumn<int>("changed");
        QTest::addColumn<Prices>("plain");
        QTest::addColumn<Prices>("stopped");
        QTest::addColumn<Prices>("special");
        QTest::addColumn<Prices>("unset");

        const QList<bool> oneAndThree{true, false, true, false};
        const QList<bool> all{true, true, true, true};
        const QList<bool> first{true, false, false, false};
        const Prices untouched{200, 200, 200, 200};
        const Prices firstRaised{210, 200, 200, 200};

        // The factor 0.1 times plain's inprice of 20 adds 2 to prices 1 and 3, so 30 becomes 32
        // and 28 becomes 30. The others add 0.1 × 100 = 10, so 200 becomes 210. All four rows
        // change.
        QTest::newRow("10 % on prices 1 and 3, every goods item")
            << 10.0 << oneAndThree << false << false << 4 << Prices{32, 31, 30, 29}
            << Prices{210, 200, 210, 200} << Prices{210, 200, 210, 200}
            << Prices{210, 200, 210, 200};
        // 0.12 × 20 = 2.4 and 0.12 × 100 = 12.
        QTest::newRow("12.345 % adds 0.12 of the purchase price")
            << 12.345 << all << false << false << 4 << Prices{32.4, 33.4, 30.4, 31.4}
            << Prices{212, 212, 212, 212} << Prices{212, 212, 212, 212}
            << Prices{212, 212, 212, 212};
        // -0.05 × 20 = -1 and -0.05 × 100 = -5.
        QTest::newRow("a negative percentage lowers")
            << -5.0 << first << false << false << 4 << Prices{29, 31, 28, 29}
            << Prices{195, 200, 200, 200} << Prices{195, 200, 200, 200}
            << Prices{195, 200, 200, 200};
        // Three rows change. Stopped is skipped, but unset with null flags still changes, so a
        // null isstop counts as not stopped.
        QTest::newRow("stopped goods keep their prices")
            << 10.0 << first << true << false << 3 << Prices{32, 31, 28, 29} << untouched
            << firstRaised << firstRaised;
        QTest::newRow("special-price goods keep their prices")
            << 10.0 << first << false << true << 3 << Prices{32, 31, 28, 29} << firstRaised
            << untouched << firstRaised;
        // Only plain and unset change, so a null isspec counts as not special too.
        QTest::newRow("both options leave both kinds")
            << 10.0 << first << true << true << 2 << Prices{32, 31, 28, 29} << untouched
            << untouched << firstRaised;
    }

    void apply()
    {
        QFETCH(double, percent);
        QFETCH(QList<bool>, chosen);
        QFETCH(bool, leaveStopped);
        QFETCH(bool, leaveSpecial);
        QFETCH(int, changed);

        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"plain"_s, 20, {30, 31, 28, 29}, false, false);
        addGoods(db, u"stopped"_s, 100, {200, 200, 200, 200}, true, false);
        addGoods(db, u"special"_s, 100, {200, 200, 200, 200}, false, true);
        addGoods(db, u"unset"_s, 100, {200, 200, 200, 200}, QVariant(), QVariant());

        PriceAdjustment adjustment;
        adjustment.percent = percent;
        // chosen[i] selects saleprice i+1; the prices container is indexed by size_t, hence the
        // cast.
        for (int i = 0; i < 4; ++i)
            adjustment.prices[static_cast<size_t>(i)] = chosen[i];
        adjustment.leaveStoppedGoods = leaveStopped;
        adjustment.leaveSpecialGoods = leaveSpecial;
        QCOMPARE(adjustment.apply(db), changed);
        QVERIFY(!db.inTransaction());

        QFETCH(Prices, plain);
        QFETCH(Prices, stopped);
        QFETCH(Prices, special);
        QFETCH(Prices, unset);
        const QList<std::pair<const char *, Prices>> expected{
            {"plain", plain}, {"stopped", stopped}, {"special", special}, {"unset", unset}};
        for (const auto &[goods, prices] : expected) {
            comparePrices(pricesOf(db, QString::fromLatin1(goods)), prices, goods);
            // Stops at the first goods item that fails, since comparePrices cannot end the test
            // itself.
            if (QTest::currentTestFailed())
                return;
        }
    }

    void applyTwiceAddsTwice()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"plain"_s, 20, {30, 31, 28, 29}, false, false);
        PriceAdjustment adjustment;
        adjustment.percent = 10;
        adjustment.prices = {false, true, false, false};
        adjustment.apply(db);
        // The step comes from inprice, not from the current price, so both runs add 0.1 × 20 = 2:
        // 31 becomes 33, then 35.
        adjustment.apply(db);
        comparePrices(pricesOf(db, u"plain"_s), {30, 35, 28, 29}, "plain");
    }

    void noPriceChosenIsRefused()
    {
        TestShop shop;
        Database &db = shop.db();
        addGoods(db, u"plain"_s, 20, {30, 31, 28, 29}, false, false);
        // No price is selected here, which apply must refuse before touching any row.
        PriceAdjustment adjustment;
        adjustment.percent = 10;
        try {
            adjustment.apply(db);
            QFAIL("an adjustment without a chosen price ran");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), u"请选择调价内容！"_s);
        }
        // After the throw, no transaction is left open and every price is unchanged.
        QVERIFY(!db.inTransaction());
        comparePrices(pricesOf(db, u"plain"_s), {30, 31, 28, 29}, "plain");
    }
};

QTEST_GUILESS_MAIN(TestPriceAdjustment)
#include "tst_priceadjustment.moc"

/*
 * Checks that saving sales stays correct when several connections write at once, against the
 * database engine TestShop reports. Each test builds a fresh TestShop and seeds goods and stock
 * through plain SQL on the shop's own connection. It then drives SaleBill and Checkout from extra
 * threads, each opening its own Database from shop.settings(). std::latch objects hold the threads
 * back until their competing writes can overlap, and the static number helper reads the results
 * back. The deadlock test needs PostgreSQL's lock views and skips itself on SQLite.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"
#include "core/data/StockTotals.h"
#include "core/frontdesk/Checkout.h"
#include "core/frontdesk/SaleBill.h"

#include <QSet>
#include <QtTest>

#include <array>
#include <chrono>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;
using namespace smpos;

// Tills saving sales at the same time, each through its own connection, on
// the engine ctest names.
class TestConcurrentSales : public QObject
{
    Q_OBJECT

private:
    // Each till saves this many sales. With one of each of the four goods per sale, the two tills
    // take 2 × 15 = 30 from every stock of 100, leaving 70.
    static constexpr int SalesPerTill = 15;
    // Cash handed over per sale, well above the 25 each bill comes to, so the amount entered
    // covers the bill.
    static constexpr double Received = 1000;

    // Reads the first column of the result as a double, giving 0 when the query returns no rows.
    // Counts, sums and single stock values are all read this way.
    static double number(Database &db, const QString &sql, const QVariantList &params = {})
    {
        const auto rs = db.query(sql, params);
        return rs.isEmpty() ? 0 : rs.value(rs.fields().first()).toDouble();
    }

    // One till's sales, all in one minute: the goods in the order given, one
    // of each, paid in cash. The numbers saved, or the first failure.
    static QStringList sell(const ConnectionSettings &settings, const QStringList &goods,
                            const QDateTime &minute, std::latch &start, QString *failure)
    {
        QStringList numbers;
        try {
            Database db(settings);
            db.open(true);
            Checkout::PaymentMode cash;
            // Picks the cash payment mode out of the shop's modes by its name, before the latch,
            // so the lookup does not delay one till's sales against the other's.
            for (const Checkout::PaymentMode &mode : Checkout::paymentModes(db)) {
                if (mode.name == u"现金"_s)
                    cash = mode;
            }
            // Both tills block here until each has its connection and payment mode ready, so their
            // sales start together and their saves overlap.
            start.arrive_and_wait();
            for (int n = 0; n < SalesPerTill; ++n) {
                SaleBill bill({});
                for (const QString &id : goods) {
                    // Every goods must enter as a new line. Any other outcome ends this till's run
                    // through the catch below.
                    if (bill.enter(db, id, true) != SaleBill::Entry::Added)
                        throw AppError(u"goods %1 not entered"_s.arg(id));
                }
                Checkout checkout(Checkout::Kind::Sale, bill);
                checkout.setPending(Received);
                if (const auto refusal = checkout.enterAmount(db, cash))
                    throw AppError(refusal->message);
                // Each sale is stamped one second later within the same minute (seconds 0 to 14).
                // The other till uses the same stamps, so both propose the same document numbers
                // and the save has to settle the clash.
                numbers
                    << checkout.save(db, {}, u"001"_s, false, {}, minute.addSecs(n)).documentNumber;
            }
        } catch (const AppError &e) {
            *failure = e.message();
        }
        // Returns the numbers saved so far even when a failure stopped the loop early, so the size
        // check below shows how far the tills got.
        return numbers;
    }

private slots:
    // Two tills in the same minute propose the same numbers and, on
    // PostgreSQL, take the same stock rows in opposite order: every sale is
    // saved once, under a number of its own, with all its lines and its
    // payment, and the stock totals follow the lines.
    void twoTillsInOneMinute()
    {
        TestShop shop;
        Database &db = shop.db();
        const QStringList goods{u"G1"_s, u"G2"_s, u"G3"_s, u"G4"_s};
        // A purchase document of 100 of each goods gives the starting stock that the final checks
        // count down from.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,operid,inoutflag) "
                   "values('CG202603010001','采购入库','2026-03-01 09:00:00','000',1)"_s);
        for (int i = 0; i < goods.size(); ++i) {
            // Prices come out as 2.5, 5, 7.5 and 10, so one of each makes a bill of 25, the
            // payment sum checked for every sale.
            db.execute(u"insert into goodsinfo(goodsid,goodsname,unit,saleprice1,costprice) "
                       "values(:id,:n,'个',:p,1)"_s,
                       {goods.at(i), u"商品"_s + goods.at(i), 2.5 * (i + 1)});
            db.execute(u"insert into transdetail(transcode,goodsid,num,nmoney) "
                       "values('CG202603010001',:g,100,100)"_s,
                       {goods.at(i)});
        }

        const QDateTime minute(QDate(2026, 3, 15), QTime(14, 30));
        // The second till enters the goods in the opposite order, so its stock rows are taken in
        // the reverse sequence of the first till's.
        QStringList reversed = goods;
        std::reverse(reversed.begin(), reversed.end());
        std::latch start(2);
        std::array<QString, 2> failures;
        std::array<QStringList, 2> numbers;
        {
            // The two jthreads join when this block ends, so every check below runs only after
            // both tills have finished.
            std::jthread one(
                [&] { numbers[0] = sell(shop.settings(), goods, minute, start, &failures[0]); });
            std::jthread other(
                [&] { numbers[1] = sell(shop.settings(), reversed, minute, start, &failures[1]); });
        }
        QCOMPARE(failures[0], QString());
        QCOMPARE(failures[1], QString());

        const QStringList all = numbers[0] + numbers[1];
        QCOMPARE(all.size(), 2 * SalesPerTill);
        // A set of the numbers is as large as the list only when no number was saved twice.
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        for (const QString &code : all) {
            // Every number must carry the prefix of the minute both tills used. Each must name
            // exactly one header, four lines and 25 paid.
            QVERIFY2(code.startsWith(u"XS2603151430"_s), qPrintable(code));
            QCOMPARE(number(db, u"select count(*) from transinfo where transcode=:tc"_s, {code}),
                     1.0);
            QCOMPARE(number(db, u"select count(*) from transdetail where transcode=:tc"_s, {code}),
                     4.0);
            QCOMPARE(number(db,
                            u"select coalesce(sum(paymoney),0) from trans_money_list "
                            "where transcode=:tc"_s,
                            {code}),
                     25.0);
        }
        // Exactly 30 sales exist in all, so no attempt left an extra document behind.
        QCOMPARE(number(db, u"select count(*) from transinfo where transtype='销售出库'"_s),
                 2.0 * SalesPerTill);
        for (const QString &id : goods) {
            QCOMPARE(number(db, u"select num from goods_stock where goodsid=:g"_s, {id}),
                     100.0 - 2 * SalesPerTill);
        }
        // StockTotals::differences lists any mismatch between the stored stock totals and the
        // document lines; none may remain after the concurrent saves.
        QVERIFY(StockTotals::differences(db).isEmpty());
    }

    // Another session holds the last goods' stock row and then asks for the
    // first one, which the save holds: the server fails the save (its check
    // runs first), and the save runs again whole, under a newly proposed number,
    // once the other session is through.
    void aDeadlockedSaveRunsAgain()
    {
        if (TestShop::engine() == Engine::SQLite)
            QSKIP("SQLite's writers queue up at the begin and cannot deadlock");
        TestShop shop;
        Database &db = shop.db();
        const QStringList goods{u"G1"_s, u"G2"_s};
        for (const QString &id : goods) {
            db.execute(u"insert into goodsinfo(goodsid,goodsname,unit,saleprice1) "
                       "values(:id,:n,'个',10)"_s,
                       {id, u"商品"_s + id});
            // Stock of 50 for each goods, entered as lines of a purchase document 'CG1' that has
            // no header row.
            db.execute(u"insert into transdetail(transcode,goodsid,num) values('CG1',:g,50)"_s,
                       {id});
        }
        SaleBill bill({});
        for (const QString &id : goods)
            QCOMPARE(bill.enter(db, id, true), SaleBill::Entry::Added);
        Checkout checkout(Checkout::Kind::Sale, bill);
        checkout.setPending(20);
        // The 20 pending covers the two goods at 10 each, so entering it with the first payment
        // mode is not refused.
        QVERIFY(!checkout.enterAmount(db, Checkout::paymentModes(db).first()));
        QStringList proposed;
        // Records every number the save proposes. A rerun after the deadlock adds a second one.
        checkout.setNumberProposedHook([&](const QString &number) { proposed << number; });

        // Released once the other session holds G2's stock row, or when that session fails. The
        // save below therefore starts only after the row is held, and does not wait forever if the
        // session fails.
        std::latch holdsLast(1);
        QString otherFailure;
        std::jthread other([&] {
            try {
                Database session(shop.settings());
                session.open(true);
                // A second connection polls pg_stat_activity, so the polls run outside the
                // transaction that holds the row.
                Database watcher(shop.settings());
                watcher.open(true);
                // The save is to find the deadlock, not this session.
                session.execute(u"set deadlock_timeout = '10s'"_s);
                DbTransaction work(session);
                session.execute(u"update goods_stock set num=num+1 where goodsid='G2'"_s);
                holdsLast.count_down();
                const auto saveWaits = [&] {
                    return number(watcher,
                                  u"select count(*) from pg_stat_activity where "
                                  "datname=current_database() and wait_event_type='Lock'"_s) > 0;
                };
                // Polls every 10 ms until some session in this database waits on a lock, that is,
                // until the save blocks on G2. After 3000 polls, about 30 seconds, the session
                // gives up.
                for (int polls = 0; !saveWaits(); ++polls) {
                    if (polls == 3000)
                        throw AppError(u"the save never waited for the stock row"_s);
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                // Closes the cycle: this update waits for G1, which the save holds while the save
                // waits for G2. The save's side is failed, which frees G1, so this update and the
                // commit go through.
                session.execute(u"update goods_stock set num=num+1 where goodsid='G1'"_s);
                work.commit();
            } catch (const AppError &e) {
                otherFailure = e.message();
                holdsLast.count_down();
            }
        });
        holdsLast.wait();
        const Checkout::Saved saved = checkout.save(db, {}, u"001"_s, false, {});
        // Waits for the other session's commit before the checks read the stock.
        other.join();

        QCOMPARE(otherFailure, QString());
        // Two proposed numbers: one for the attempt the deadlock failed, and one for the rerun,
        // whose number is the one saved.
        QCOMPARE(proposed.size(), 2);
        QCOMPARE(saved.documentNumber, proposed.last());
        // A single header in the whole table shows the failed attempt left nothing behind.
        QCOMPARE(number(db, u"select count(*) from transinfo"_s), 1.0);
        QCOMPARE(number(db, u"select count(*) from transdetail where transcode=:tc"_s,
                        {saved.documentNumber}),
                 2.0);
        // The other session's +1 and the sale's -1 on each.
        for (const QString &id : goods)
            QCOMPARE(number(db, u"select num from goods_stock where goodsid=:g"_s, {id}), 50.0);
    }
};

QTEST_GUILESS_MAIN(TestConcurrentSales)
#include "tst_concurrentsales.moc"

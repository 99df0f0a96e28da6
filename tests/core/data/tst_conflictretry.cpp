#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/ConflictRetry.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

#include <QtTest>

#include <atomic>
#include <latch>
#include <thread>

using namespace Qt::StringLiterals;
using namespace smpos;

// Work that meets another till's locks is run again whole; other failures are
// the caller's, on the engine ctest names.
class TestConflictRetry : public QObject
{
    Q_OBJECT

private:
    static double stockOf(Database &db, const QString &goods)
    {
        return db.query(u"select num from goods_stock where goodsid=:g"_s, {goods})
            .number(u"num"_s);
    }

private slots:
    // Two tills take the same two stock rows in opposite order: the server
    // breaks the deadlock by failing one, whose work then runs again and
    // finds the other's changes.
    void deadlockedWorkRunsAgain()
    {
        if (TestShop::engine() == Engine::SQLite)
            QSKIP("SQLite's writers queue up at the begin and cannot deadlock");
        TestShop shop;
        shop.db().execute(u"insert into goods_stock(goodsid,num) values('a',0),('b',0)"_s);
        std::latch bothHoldOne(2);
        std::atomic<int> runs{0};
        const auto till = [&](const QString &first, const QString &second) {
            Database db(shop.settings());
            db.open(true);
            bool waited = false;
            ConflictRetry::run(db, [&] {
                ++runs;
                DbTransaction work(db);
                db.execute(u"update goods_stock set num=num+1 where goodsid=:g"_s, {first});
                if (!waited) {
                    waited = true;
                    bothHoldOne.arrive_and_wait();
                }
                db.execute(u"update goods_stock set num=num+1 where goodsid=:g"_s, {second});
                work.commit();
            });
        };
        std::jthread one(till, u"a"_s, u"b"_s);
        std::jthread other(till, u"b"_s, u"a"_s);
        one.join();
        other.join();
        QCOMPARE(runs.load(), 3);
        QCOMPARE(stockOf(shop.db(), u"a"_s), 2.0);
        QCOMPARE(stockOf(shop.db(), u"b"_s), 2.0);
    }

    // The codes the engine gives when it gave up on a transaction, and one it
    // gives when the work itself is refused.
    void boundedAndOnlyForConflicts_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("sqliteRuns");
        QTest::addColumn<int>("postgresRuns");
        QTest::newRow("deadlock") << u"40P01"_s << 1 << ConflictRetry::Attempts;
        QTest::newRow("serialization failure") << u"40001"_s << 1 << ConflictRetry::Attempts;
        QTest::newRow("unique violation") << u"23505"_s << 1 << 1;
        QTest::newRow("no code") << QString() << 1 << 1;
    }

    void boundedAndOnlyForConflicts()
    {
        QFETCH(QString, code);
        QFETCH(int, sqliteRuns);
        QFETCH(int, postgresRuns);
        TestShop shop;
        Database &db = shop.db();
        int runs = 0;
        try {
            ConflictRetry::run(db, [&] {
                ++runs;
                DbTransaction work(db);
                db.execute(u"insert into syslog(eventtype,operid) values('try','001')"_s);
                throw DbError(u"refused"_s, u"insert"_s, code);
            });
            QFAIL("the last failure did not reach the caller");
        } catch (const DbError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(runs, TestShop::engine() == Engine::SQLite ? sqliteRuns : postgresRuns);
        QVERIFY(!db.exists(u"select eventtype from syslog"_s));
    }

    // Work inside a transaction that is still open cannot be run again whole.
    void workInAnOpenTransactionIsNotRunAgain()
    {
        TestShop shop;
        Database &db = shop.db();
        DbTransaction outer(db);
        int runs = 0;
        QVERIFY_THROWS_EXCEPTION(DbError, ConflictRetry::run(db, [&] {
                                     ++runs;
                                     throw DbError(u"deadlock"_s, u"update"_s, u"40P01"_s);
                                 }));
        QCOMPARE(runs, 1);
    }
};

QTEST_GUILESS_MAIN(TestConflictRetry)
#include "tst_conflictretry.moc"

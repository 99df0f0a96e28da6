#include "TestShop.h"

#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

#include <QtTest>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace smpos;

// Two tills writing one SQLite file: the second writer waits for the first
// instead of failing.
class TestSqliteConcurrency : public QObject
{
    Q_OBJECT

private slots:
    void secondWriterWaitsForTheFirst()
    {
        TestShop shop;
        const ConnectionSettings settings = shop.settings();
        std::promise<void> locked;
        std::future<void> lockedSignal = locked.get_future();

        // The first till holds its write transaction for a while (a jthread, so a
        // failing test still joins it).
        std::jthread firstTill([&settings, &locked] {
            Database db(settings);
            db.open(true);
            DbTransaction work(db);
            db.execute(u"insert into syslog(eventtype,operid) values('first','001')"_s);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            work.commit();
        });
        lockedSignal.wait();

        // The second till reads, then writes, in one transaction: the read must
        // already see the first till's row, or the write would be based on a
        // stale snapshot.
        Database &db = shop.db();
        DbTransaction work(db);
        const int seen = db.query(u"select count(*) as n from syslog"_s).integer(u"n"_s);
        db.execute(u"insert into syslog(eventtype,operid) values('second','002')"_s);
        work.commit();
        firstTill.join();

        QCOMPARE(seen, 1);
        QCOMPARE(db.query(u"select count(*) as n from syslog"_s).integer(u"n"_s), 2);
    }

    void fileRunsInWalMode()
    {
        TestShop shop;
        QCOMPARE(shop.db().query(u"PRAGMA journal_mode"_s).text(u"journal_mode"_s), u"wal"_s);
    }
};

QTEST_GUILESS_MAIN(TestSqliteConcurrency)
#include "tst_sqliteconcurrency.moc"

#include "RecordedBusyWait.h"
#include "SqliteLock.h"
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

#include <QDir>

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

    // Another program holding the file locked for longer than a till's
    // transaction: the work waits for it through BusyWait and goes on when it
    // is free; a wait given up says the database is occupied (in Chinese,
    // naming the file) and leaves no transaction open, and the next unit
    // works once the lock has gone.
    void anotherProgramsLockIsWaitedFor_data()
    {
        QTest::addColumn<SqliteLock::Mode>("mode");
        QTest::addColumn<bool>("freedWhileWaiting");
        QTest::newRow("a write, freed while waiting") << SqliteLock::Mode::Write << true;
        QTest::newRow("a write, held on") << SqliteLock::Mode::Write << false;
        // The till reconnects to a file another program has taken for itself.
        QTest::newRow("a reconnect, freed while waiting") << SqliteLock::Mode::Exclusive << true;
        QTest::newRow("a reconnect, held on") << SqliteLock::Mode::Exclusive << false;
    }

    void anotherProgramsLockIsWaitedFor()
    {
        QFETCH(SqliteLock::Mode, mode);
        QFETCH(bool, freedWhileWaiting);
        TestShop shop;
        Database &db = shop.db();
        const QString file = QDir::toNativeSeparators(shop.settings().sqliteFile);
        // A connection that is open holds the file shared; nobody takes it
        // for himself then.
        if (mode == SqliteLock::Mode::Exclusive)
            db.close();
        SqliteLock lock(shop.settings().sqliteFile, mode);
        QVERIFY(lock.isLocked());
        RecordedBusyWait busy(1000);
        if (freedWhileWaiting)
            busy.during = [&lock] { lock.release(); };

        const auto save = [&db] {
            DbTransaction work(db);
            db.execute(u"insert into syslog(eventtype,operid) values('waited','001')"_s);
            work.commit();
        };
        if (!freedWhileWaiting) {
            try {
                save();
                QFAIL("the save went through a lock another program holds");
            } catch (const DbError &e) {
                QCOMPARE(e.kind(), DbError::Kind::Busy);
                QVERIFY2(e.message().contains(u"正被其它程序占用"_s), qPrintable(e.message()));
                QVERIFY2(e.message().contains(file), qPrintable(e.message()));
                QVERIFY2(!e.message().contains(u"locked"_s), qPrintable(e.message()));
            }
            QVERIFY(!db.inTransaction());
            lock.release();
        }
        save();
        QCOMPARE(busy.waitedFor.size(), 1);
        QVERIFY2(busy.waitedFor.first().contains(file), qPrintable(busy.waitedFor.first()));
        QCOMPARE(db.query(u"select count(*) as n from syslog where eventtype='waited'"_s)
                     .integer(u"n"_s),
                 1);
    }

    void fileRunsInWalMode()
    {
        TestShop shop;
        QCOMPARE(shop.db().query(u"PRAGMA journal_mode"_s).text(u"journal_mode"_s), u"wal"_s);
    }
};

QTEST_GUILESS_MAIN(TestSqliteConcurrency)
#include "tst_sqliteconcurrency.moc"

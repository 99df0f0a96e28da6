#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/data/DbTransaction.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

Q_DECLARE_METATYPE(smpos::DbError::Kind)

// The query helper and the transaction routines, on the engine ctest names.
class TestDatabase : public QObject
{
    Q_OBJECT

private:
    static int syslogRows(Database &db)
    {
        const auto rs = db.query(u"select count(*) as n from syslog"_s);
        return rs.integer(u"n"_s);
    }

    static void addLog(Database &db, const QString &type)
    {
        db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
                   "values('2026-12-12 10:00:00',:et,'',:op)"_s,
                   {type, u"000"_s});
    }

    // Ends the server session of a connection from another one, as a server
    // restart or an administrator does, and waits until it is gone.
    static void endSession(Database &db, Database &other)
    {
        const int pid = db.query(u"select pg_backend_pid() as pid"_s).integer(u"pid"_s);
        QVERIFY(other.query(u"select pg_terminate_backend(:pid) as ended"_s, {pid})
                    .boolean(u"ended"_s));
        QTRY_VERIFY(!other.exists(u"select pid from pg_stat_activity where pid=:pid"_s, {pid}));
    }

    static void checkSays(const DbError &e, DbError::Kind kind, const QString &says)
    {
        QCOMPARE(e.kind(), kind);
        QVERIFY2(e.message().contains(says), qPrintable(e.message()));
        // The engine's words are kept for the log, not shown.
        QVERIFY(!e.databaseText().isEmpty());
        QVERIFY2(!e.message().contains(e.databaseText()), qPrintable(e.message()));
    }

private slots:
    void noRowGivesAnEmptySet()
    {
        TestShop shop;
        Database &db = shop.db();
        const RecordSet rows =
            db.query(u"select * from goodsinfo where goodsid=:gid"_s, {u"nothing"_s});
        QVERIFY(rows.isEmpty());
        QCOMPARE(rows.count(), 0);
        // Without fields either: a grid handed the set shows no columns.
        QVERIFY(rows.fields().isEmpty());
        QVERIFY(rows.begin() == rows.end());
        QVERIFY_THROWS_EXCEPTION(AppError, rows.text(u"goodsid"_s));
        // A statement that returns no rows answers with an empty set as well.
        QVERIFY(db.query(u"update paymodeinfo set remark=remark where pmid=:id"_s, {u"PM001"_s})
                    .isEmpty());
    }

    void rowsAreReadByFieldNameInAnyCase()
    {
        TestShop shop;
        const auto rs = shop.db().query(
            u"select pmid, paymode, issys from paymodeinfo where pmid=:id"_s, {u"PM001"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.count(), 1);
        QCOMPARE(rs.fieldIndex(u"PayMode"_s), 1);
        QCOMPARE(rs.text(u"PAYMODE"_s), u"现金"_s);
        QCOMPARE(rs.boolean(u"issys"_s), true);
        QVERIFY_THROWS_EXCEPTION(AppError, rs.value(u"nosuchfield"_s));
        int rows = 0;
        for (const auto &row : rs) {
            QCOMPARE(row.text(u"PmId"_s), u"PM001"_s);
            QVERIFY_THROWS_EXCEPTION(AppError, row.value(u"nosuchfield"_s));
            ++rows;
        }
        QCOMPARE(rows, 1);
    }

    void rangeForWalksTheRowsInOrder()
    {
        TestShop shop;
        Database &db = shop.db();
        for (const QString &id : {u"13"_s, u"11"_s, u"12"_s})
            db.execute(u"insert into goods_category(categoryid,category) values(:id,:name)"_s,
                       {id, u"类别"_s + id});
        QStringList ids;
        QStringList names;
        QList<int> places;
        for (const auto &row : db.query(u"select categoryid,category from goods_category "
                                        "where category like :name order by categoryid desc"_s,
                                        {u"类别%"_s})) {
            ids << row.text(u"categoryid"_s);
            names << row.text(u"CATEGORY"_s);
            places << row.index();
        }
        QCOMPARE(ids, (QStringList{u"13"_s, u"12"_s, u"11"_s}));
        QCOMPARE(names, (QStringList{u"类别13"_s, u"类别12"_s, u"类别11"_s}));
        QCOMPARE(places, (QList<int>{0, 1, 2}));
    }

    void setReadsItsFirstRow()
    {
        TestShop shop;
        Database &db = shop.db();
        addLog(db, u"甲"_s);
        addLog(db, u"乙"_s);
        QCOMPARE(db.query(u"select count(*) as n from syslog"_s).integer(u"n"_s), 2);
        const RecordSet rs = db.query(u"select pmid,paymode from paymodeinfo order by pmid"_s);
        QCOMPARE(rs.count(), 5);
        QCOMPARE(rs.text(u"pmid"_s), u"PM001"_s);
        QCOMPARE(rs.text(u"paymode"_s), u"现金"_s);
        QCOMPARE(rs.row(4).text(u"pmid"_s), u"PM005"_s);
    }

    void existsTellsWhetherARowCameBack()
    {
        TestShop shop;
        Database &db = shop.db();
        const QString sql = u"select pmid from paymodeinfo where pmid=:id and paymode=:pm"_s;
        QVERIFY(db.exists(sql, {u"PM001"_s, u"现金"_s}));
        QVERIFY(!db.exists(sql, {u"PM001"_s, u"支付宝"_s}));
        QVERIFY(!db.exists(sql, {u"none"_s, u"现金"_s}));
        QVERIFY(db.exists(u"select pmid from paymodeinfo"_s));
        QVERIFY(!db.exists(u"update paymodeinfo set remark=remark where pmid='none'"_s));
        QVERIFY_THROWS_EXCEPTION(AppError, db.exists(sql, {u"PM001"_s}));
        QVERIFY_THROWS_EXCEPTION(DbError, db.exists(u"select * from no_such_table"_s));
    }

    // Each engine hands booleans back its own way: SQLite as 0/1, PostgreSQL
    // as bool; either reads as the flag stored, and so does text.
    void booleansReadOnEitherEngine()
    {
        TestShop shop;
        Database &db = shop.db();
        db.execute(u"insert into goodsinfo(goodsid,goodsname,isstop) values(:a,'甲',:t),"
                   "(:b,'乙',:f)"_s,
                   {u"g1"_s, true, u"g2"_s, false});
        QStringList flags;
        for (const auto &row :
             db.query(u"select goodsid,isstop from goodsinfo where goodsid in (:a,:b) "
                      "order by goodsid"_s,
                      {u"g1"_s, u"g2"_s}))
            flags << u"%1 %2"_s.arg(row.text(u"goodsid"_s)).arg(int(row.boolean(u"ISSTOP"_s)));
        QCOMPARE(flags, (QStringList{u"g1 1"_s, u"g2 0"_s}));

        const RecordSet texts =
            db.query(u"select 'true' as t, 'TRUE' as u, '1' as o, 'false' as f, '0' as z"_s);
        QVERIFY(texts.boolean(u"t"_s));
        QVERIFY(texts.boolean(u"u"_s));
        QVERIFY(texts.boolean(u"o"_s));
        QVERIFY(!texts.boolean(u"f"_s));
        QVERIFY(!texts.boolean(u"z"_s));
    }

    void parametersBindInOrderOfFirstAppearance()
    {
        TestShop shop;
        Database &db = shop.db();
        // The values follow the order in which the names appear, not their names.
        db.execute(u"insert into goods_category(remark,categoryid,category) values(:zz,:aa,:mm)"_s,
                   {u"备注"_s, u"07"_s, u"饮料"_s});
        const auto rs = db.query(u"select * from goods_category where categoryid=:id"_s, {u"07"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"remark"_s), u"备注"_s);
        QCOMPARE(rs.text(u"category"_s), u"饮料"_s);

        // A name used twice takes its one value at both places.
        const auto both = db.query(u"select categoryid from goods_category "
                                   "where categoryid=:id or category=:id"_s,
                                   {u"07"_s});
        QVERIFY(!both.isEmpty());
        QCOMPARE(both.count(), 1);
    }

    void quotedColonsAreNotParameters()
    {
        TestShop shop;
        Database &db = shop.db();
        db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) "
                   "values('2026-12-12 10:00:00',:et,'a :b c','000')"_s,
                   {u"测试"_s});
        const auto rs =
            db.query(u"select eventcontent from syslog where eventtype=:et"_s, {u"测试"_s});
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"eventcontent"_s), u"a :b c"_s);
    }

    void wrongParameterCountIsRefused()
    {
        TestShop shop;
        QVERIFY_THROWS_EXCEPTION(
            AppError, shop.db().query(u"select * from goodsinfo where goodsid=:gid"_s, {}));
    }

    void databaseErrorCarriesItsText()
    {
        TestShop shop;
        try {
            shop.db().query(u"select * from no_such_table"_s);
            QFAIL("the statement should have been refused");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains(u"no_such_table"_s), qPrintable(e.message()));
            QCOMPARE(e.statement(), u"select * from no_such_table"_s);
        }
    }

    void textComparesWithoutCase()
    {
        TestShop shop;
        Database &db = shop.db();
        db.execute(
            u"insert into goodsinfo(goodsid,goodsname,jianma) values('g1','可口可乐','KKKL')"_s);
        QVERIFY(db.exists(u"select goodsid from goodsinfo where jianma like :jm"_s, {u"kkk%"_s}));
        QVERIFY(db.exists(u"select goodsid from goodsinfo where jianma=:jm"_s, {u"kkkl"_s}));
        QVERIFY(db.exists(u"select goodsid from goodsinfo where goodsid=:id"_s, {u"G1"_s}));
    }

    void valuesKeepTheirKinds()
    {
        TestShop shop;
        Database &db = shop.db();
        db.execute(u"insert into goodsinfo(goodsid,goodsname,saleprice1,isstop) "
                   "values(:id,:n,:p,:s)"_s,
                   {u"g1"_s, u"可乐"_s, 2.5, true});
        const auto rs = db.query(u"select saleprice1,isstop,maxcount,remark from goodsinfo"_s);
        QCOMPARE(rs.number(u"saleprice1"_s), 2.5);
        QCOMPARE(rs.boolean(u"isstop"_s), true);
        QCOMPARE(rs.number(u"maxcount"_s), 0.0); // money and numbers default to 0
        QVERIFY(rs.value(u"remark"_s).isNull());
        QVERIFY(db.exists(u"select goodsid from goodsinfo where isstop=true"_s));
        QVERIFY(!db.exists(u"select goodsid from goodsinfo where isstop=false"_s));
    }

    void executeCountsTouchedRows()
    {
        TestShop shop;
        QCOMPARE(shop.db().execute(u"update paymodeinfo set remark=:r"_s, {u"x"_s}), 5);
        QCOMPARE(shop.db().execute(u"delete from paymodeinfo where pmid='none'"_s), 0);
    }

    void guardRollsBackUnlessCommitted()
    {
        TestShop shop;
        Database &db = shop.db();
        try {
            DbTransaction work(db);
            addLog(db, u"lost"_s);
            db.query(u"select * from no_such_table"_s); // a failing statement mid-document
            work.commit();
            QFAIL("the statement should have been refused");
        } catch (const DbError &) {
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(syslogRows(db), 0);

        {
            DbTransaction work(db);
            addLog(db, u"kept"_s);
            work.commit();
        }
        QCOMPARE(syslogRows(db), 1);
    }

    void commitSaysWhetherTheRowsWereKept()
    {
        // A save that caught a failing statement and commits anyway. PostgreSQL
        // abandons the whole transaction at the error, so the commit must fail;
        // SQLite keeps the rows before the error and commits them.
        TestShop shop;
        Database &db = shop.db();
        bool committed = true;
        {
            DbTransaction work(db);
            addLog(db, u"line"_s);
            QVERIFY_THROWS_EXCEPTION(DbError, db.query(u"select * from no_such_table"_s));
            try {
                work.commit();
            } catch (const DbError &e) {
                committed = false;
                QVERIFY(!e.message().isEmpty());
            }
        }
        QCOMPARE(committed, TestShop::engine() == Engine::SQLite);
        QVERIFY(!db.inTransaction());
        QCOMPARE(syslogRows(db), committed ? 1 : 0);

        // The connection takes the next unit as usual.
        {
            DbTransaction work(db);
            addLog(db, u"next"_s);
            work.commit();
        }
        QCOMPARE(syslogRows(db), committed ? 2 : 1);
    }

    // The engine ends a unit on its own: the disk fills up (SQLite at its
    // size limit: the same error as a full disk), the server ends the session
    // (as a restart does). The error says so in Chinese; a caller that goes on
    // anyway runs nothing more outside the unit, nothing of it is kept, and
    // once the trouble is gone the next unit works on the same connection.
    void unitEndedByTheEngine_data()
    {
        QTest::addColumn<bool>("insideTheUnit");
        QTest::addColumn<DbError::Kind>("kind");
        QTest::addColumn<QString>("says");
        if (TestShop::engine() == Engine::SQLite) {
            QTest::newRow("disk full") << true << DbError::Kind::DiskFull << u"磁盘已满"_s;
        } else {
            QTest::newRow("session ended inside the unit")
                << true << DbError::Kind::ConnectionLost << u"连接已断开"_s;
            QTest::newRow("session ended between units")
                << false << DbError::Kind::ConnectionLost << u"连接已断开"_s;
        }
    }

    void unitEndedByTheEngine()
    {
        QFETCH(bool, insideTheUnit);
        QFETCH(DbError::Kind, kind);
        QFETCH(QString, says);
        TestShop shop;
        Database &db = shop.db();
        Database other(shop.settings());
        other.open(true);
        const bool sqlite = TestShop::engine() == Engine::SQLite;
        // The fault strikes at the statement after it.
        const auto strike = [&] {
            if (sqlite) {
                const int pages = db.query(u"PRAGMA page_count"_s).integer(u"page_count"_s);
                db.execute(u"PRAGMA max_page_count=%1"_s.arg(pages));
            } else {
                endSession(db, other);
            }
        };
        const auto bigLog = [&db] {
            db.execute(u"insert into syslog(eventtype,eventcontent,operid) "
                       "values('big',:content,'000')"_s,
                       {QString(100000, u'x')});
        };

        if (insideTheUnit) {
            DbTransaction work(db);
            addLog(db, u"before"_s);
            strike();
            try {
                bigLog();
                QFAIL("the statement went through");
            } catch (const DbError &e) {
                checkSays(e, kind, says);
            }
            QVERIFY_THROWS_EXCEPTION(DbError, addLog(db, u"after"_s));
            QVERIFY_THROWS_EXCEPTION(DbError, work.commit());
        } else {
            strike();
            try {
                DbTransaction work(db);
                QFAIL("the unit began");
            } catch (const DbError &e) {
                checkSays(e, kind, says);
            }
        }
        QVERIFY(!db.inTransaction());
        if (sqlite)
            db.execute(u"PRAGMA max_page_count=1073741823"_s);
        QCOMPARE(syslogRows(other), 0);

        {
            DbTransaction work(db);
            addLog(db, u"next"_s);
            bigLog();
            work.commit();
        }
        QCOMPARE(syslogRows(other), 2);
    }

    void unitsDoNotNest()
    {
        TestShop shop;
        Database &db = shop.db();
        Database other(shop.settings());
        other.open(true);
        {
            DbTransaction document(db);
            addLog(db, u"head"_s);
            // A routine that opens a unit of its own inside the save is refused,
            // instead of committing the half-written document.
            QVERIFY_THROWS_EXCEPTION(AppError, [&db] { DbTransaction inner(db); }());
            QVERIFY(db.inTransaction());
            QCOMPARE(syslogRows(other), 0);
            addLog(db, u"lines"_s);
        } // given up without a commit
        QVERIFY(!db.inTransaction());
        QCOMPARE(syslogRows(db), 0);
    }

    // A unit of work cut off by a closing connection is never half kept.
    void closingRollsBackAndTheHelperReopens()
    {
        TestShop shop;
        Database &db = shop.db();
        {
            DbTransaction work(db);
            addLog(db, u"half written"_s);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"rolled back"_s));
            db.close();
            QVERIFY(!db.isOpen());
            QVERIFY(!db.inTransaction());
            QCOMPARE(syslogRows(db), 0); // reopened by the helper; the row is gone
            QVERIFY(db.isOpen());
            work.commit(); // nothing left to commit
        }
        QCOMPARE(syslogRows(db), 0);
    }

    void secondConnectionSeesCommittedRowsOnly()
    {
        TestShop shop;
        Database other(shop.settings());
        other.open(true);
        DbTransaction work(shop.db());
        addLog(shop.db(), u"pending"_s);
        QCOMPARE(syslogRows(other), 0);
        work.commit();
        QCOMPARE(syslogRows(other), 1);
    }

    // A read-only connection reads what others wrote and writes nothing, in a
    // transaction or not, also after the helper reopened it. A SQLite file
    // keeps its journal mode.
    void readOnlyConnectionOnlyReads()
    {
        TestShop shop;
        addLog(shop.db(), u"written"_s);
        const bool sqlite = TestShop::engine() == Engine::SQLite;
        if (sqlite)
            shop.db().execute(u"PRAGMA journal_mode=DELETE"_s);
        Database reader(shop.settings(), Database::Access::ReadOnly);
        reader.open();
        QCOMPARE(syslogRows(reader), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, addLog(reader, u"refused"_s));
        {
            DbTransaction work(reader);
            QVERIFY_THROWS_EXCEPTION(DbError, reader.execute(u"delete from syslog"_s));
        }
        reader.close();
        QVERIFY_THROWS_EXCEPTION(DbError, reader.execute(u"delete from syslog"_s));
        QCOMPARE(syslogRows(shop.db()), 1);
        if (sqlite) {
            QCOMPARE(reader.query(u"PRAGMA journal_mode"_s).text(u"journal_mode"_s), u"delete"_s);
        }
    }

    void readOnlyOpenOfAMissingFileMakesNothing()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("files are a SQLite matter");
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/data"_s;
        Database reader(ConnectionSettings::sqlite(folder + u"/mudb.db"_s),
                        Database::Access::ReadOnly);
        try {
            reader.open();
            QFAIL("a missing file opened");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(u"数据库文件不存在"_s), qPrintable(e.message()));
        }
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"

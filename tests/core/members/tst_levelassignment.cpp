/*
 * Checks LevelAssignment::assign, which moves one member to the level with the highest points
 * threshold his points reach. Each data row builds a fresh shop with its own level table L1, L2,
 * ... and two members who start on the same level. It runs assign for the first member and then
 * compares the levels of both. A second test runs assign on the shared shop for an id that does
 * not exist.
 */
#include "FunctionShop.h"

#include "core/data/Database.h"
#include "core/members/LevelAssignment.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Returns an empty string when the member has no row, so a missing member compares unequal to any
// level name.
QString levelOf(Database &db, const QString &clientId)
{
    const auto rs = db.query(u"select levelid from clientinfo where clientid=:cid"_s, {clientId});
    return rs.isEmpty() ? QString() : rs.text(u"levelid"_s);
}
} // namespace

// The level a member's points reach.
class TestLevelAssignment : public QObject
{
    Q_OBJECT

    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void levelFollowsPoints_data()
    {
        QTest::addColumn<QList<double>>("thresholds"); // levels L1, L2, ... in this order
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QList<double> steps{0, 1000, 5000};
        // Thresholds 0, 1000 and 5000 belong to L1, L2 and L3. 999 reaches 0 but not 1000, so L3
        // drops to L1.
        QTest::newRow("999 reaches the lowest") << steps << 999.0 << u"L3"_s << u"L1"_s;
        QTest::newRow("exactly a threshold") << steps << 1000.0 << u"L1"_s << u"L2"_s;
        QTest::newRow("5000 reaches the highest") << steps << 5000.0 << u"L1"_s << u"L3"_s;
        QTest::newRow("far above the highest") << steps << 88888.0 << u"L2"_s << u"L3"_s;
        QTest::newRow("fallen points move down") << steps << 20.0 << u"L3"_s << u"L1"_s;
        // With thresholds 100 and 1000, 99 reaches neither, so assign leaves the level as it was
        // instead of picking the lowest.
        QTest::newRow("below every threshold keeps the level")
            << QList<double>{100, 1000} << 99.0 << u"L2"_s << u"L2"_s;
        QTest::newRow("below every threshold, a level no longer listed")
            << QList<double>{100, 1000} << 0.0 << u"GONE"_s << u"GONE"_s;
        // Stored out of threshold order: the walk goes by threshold, not by id.
        QTest::newRow("thresholds not in id order")
            << QList<double>{5000, 0, 1000} << 1200.0 << u"L2"_s << u"L3"_s;
        // L2 and L3 share 1000: the last of them in ascending order wins.
        QTest::newRow("equal thresholds")
            << QList<double>{0, 1000, 1000} << 1500.0 << u"L1"_s << u"L3"_s;
    }

    void levelFollowsPoints()
    {
        QFETCH(QList<double>, thresholds);
        QFETCH(double, points);
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestShop shop;
        Database &db = shop.db();
        // The table is emptied first, so only this row's levels take part in the walk and the
        // levels of the shop as made do not.
        db.execute(u"delete from mem_level_info"_s);
        for (int i = 0; i < thresholds.size(); ++i) {
            db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                       "values(:id,:n,1,:ig)"_s,
                       {u"L%1"_s.arg(i + 1), u"级别%1"_s.arg(i + 1), thresholds.at(i)});
        }
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,levelid,integral,"
                   "memmode) values('M001','1','张三',:lv,:ig,'折扣模式')"_s,
                   {before, points});
        // M002 starts on the same level with 0 points. In most rows it would move if assign
        // touched more than the named member.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,levelid,integral,"
                   "memmode) values('M002','1','李四',:lv,0,'折扣模式')"_s,
                   {before});

        LevelAssignment::assign(db, u"M001"_s);

        QCOMPARE(levelOf(db, u"M001"_s), after);
        QCOMPARE(levelOf(db, u"M002"_s), before); // only the member named
    }

    void unknownMemberChangesNothing()
    {
        Database &db = m_shops.get().db();
        LevelAssignment::assign(db, u"NOBODY"_s);
        // The shared shop is expected to hold only member 000 on MV01. The count of 1 shows that
        // no row was added for the unknown id.
        QCOMPARE(levelOf(db, u"000"_s), u"MV01"_s);
        const auto rs = db.query(u"select count(*) as n from clientinfo"_s);
        QCOMPARE(rs.integer(u"n"_s), 1);
    }
};

QTEST_GUILESS_MAIN(TestLevelAssignment)
#include "tst_levelassignment.moc"

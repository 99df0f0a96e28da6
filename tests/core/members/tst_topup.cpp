/*
 * Checks TopUp, which stores money on a stored-value member. check refuses a missing or
 * discount-mode member, or an amount under a fen. pointsFor turns the amount into points. save
 * writes the money row, adds the points and, if set, moves the level, all or nothing. The settings
 * record holds whether points are earned, the money per step, the points per step and whether the
 * level follows the points. Tests that read or are refused share a shop made with addMembers;
 * tests that write use a fresh TestShop.
 */
#include "FunctionShop.h"
#include "StoredMoney.h"

#include "core/base/AppError.h"
#include "core/data/DataRoutines.h"
#include "core/data/Database.h"
#include "core/members/TopUp.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Levels 0 / 1000 / 5000; SV is a stored-value member with 900 points on the
// lowest level, DM a discount-mode member.
void addMembers(Database &db)
{
    // MV01, which every member here starts on, comes with the shop as made. Only the two higher
    // levels are added.
    db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
               "values('MV02','银卡',0.95,1000),('MV03','金卡',0.9,5000)"_s);
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,levelid,integral,"
               "memmode,tel,address) values('SV01','1','王小明','WXM','MV01',900,'储值模式',"
               "'123','北京')"_s);
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,levelid,integral,"
               "memmode) values('SV02','1','王小红','WXH','MV01',0,'储值模式')"_s);
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,levelid,integral,"
               "memmode) values('DM01','1','李四','LS','MV01',0,'折扣模式')"_s);
}

double pointsOf(Database &db, const QString &id)
{
    return db.query(u"select integral from clientinfo where clientid=:c"_s, {id})
        .number(u"integral"_s);
}

QString levelOf(Database &db, const QString &id)
{
    return db.query(u"select levelid from clientinfo where clientid=:c"_s, {id}).text(u"levelid"_s);
}
} // namespace

// Topping up a stored-value member: money, points and level in one go.
class TestTopUp : public QObject
{
    Q_OBJECT

    FunctionShop m_shops;

    Database &shop() { return m_shops.db(addMembers); }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void pointsRoundHalvesToEven_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("moneyPerStep");
        QTest::addColumn<int>("pointsPerStep");
        QTest::addColumn<int>("points");
        // 250 at 100 a step is 2.5 steps, and the half goes to the even side, giving 2. 350 is 3.5
        // steps, rounded to 4.
        QTest::newRow("250 per 100 is 2") << 250.0 << 100.0 << 1 << 2;
        QTest::newRow("350 per 100 is 4") << 350.0 << 100.0 << 1 << 4;
        // 251 is 2.51 steps, above the half, so it gives 3.
        QTest::newRow("251 per 100 is 3") << 251.0 << 100.0 << 1 << 3;
        QTest::newRow("two points a step") << 300.0 << 100.0 << 2 << 6;
        // 88.5 steps round to the even 88.
        QTest::newRow("a yuan a point") << 88.5 << 1.0 << 1 << 88;
        // A money step of 0 earns 0 points.
        QTest::newRow("zero step earns nothing") << 500.0 << 0.0 << 1 << 0;
    }

    void pointsRoundHalvesToEven()
    {
        QFETCH(double, amount);
        QFETCH(double, moneyPerStep);
        QFETCH(int, pointsPerStep);
        QFETCH(int, points);
        QCOMPARE(TopUp::pointsFor(amount, {true, moneyPerStep, pointsPerStep, false}), points);
        // With earning switched off, the result is 0 whatever the amount.
        QCOMPARE(TopUp::pointsFor(amount, {false, moneyPerStep, pointsPerStep, false}), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const int member = int(TopUp::Field::Member), amount = int(TopUp::Field::Amount);
        // A member id made only of spaces counts as none.
        QTest::newRow("no number") << u"  "_s << 100.0 << u"请填写会员编号！"_s << member;
        QTest::newRow("unknown") << u"NOBODY"_s << 100.0 << u"无此会员信息！"_s << member;
        QTest::newRow("discount mode") << u"DM01"_s << 100.0 << u"此会员为折扣模式不能充值！"_s
                                       << member;
        QTest::newRow("zero") << u"SV01"_s << 0.0 << u"请填写充值金额！"_s << amount;
        QTest::newRow("negative") << u"SV01"_s << -50.0 << u"请填写充值金额！"_s << amount;
        // 0.004 rounds to 0.00 at the fen, so it is refused like zero.
        QTest::newRow("below a fen") << u"SV01"_s << 0.004 << u"请填写充值金额！"_s << amount;
    }

    void refusals()
    {
        QFETCH(QString, member);
        QFETCH(double, amount);
        QFETCH(QString, message);
        QFETCH(int, focus);
        Database &db = shop();
        const auto refusal = TopUp::check(db, member, amount);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(int(refusal->focus), focus);
        try {
            // save runs the same checks and throws AppError with the same message. The final check
            // shows that no money row was written.
            TopUp::save(db, {member, amount, {}, u"000"_s}, {true, 1, 1, true});
            QFAIL("a refused top-up was saved");
        } catch (const AppError &e) {
            QCOMPARE(e.message(), message);
        }
        QVERIFY(!db.exists(u"select clientid from client_fill_money"_s));
    }

    void topUpWritesMoneyPointsAndLevel_data()
    {
        QTest::addColumn<bool>("earnPoints");
        QTest::addColumn<bool>("levelFollows");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("level");
        // 150 at 100 per step is 1.5 -> 2 points.
        QTest::newRow("points and level") << true << true << 902.0 << u"MV01"_s;
        // With earning off no points are added, so the level setting has nothing to act on and the
        // points stay at 900.
        QTest::newRow("no points: level setting has no effect") << false << true << 900.0
                                                                << u"MV01"_s;
        // 902 is below MV02's threshold of 1000, so the level stays MV01 in every row.
        QTest::newRow("points without level") << true << false << 902.0 << u"MV01"_s;
    }

    void topUpWritesMoneyPointsAndLevel()
    {
        QFETCH(bool, earnPoints);
        QFETCH(bool, levelFollows);
        QFETCH(double, points);
        QFETCH(QString, level);
        TestShop fresh;
        Database &db = fresh.db();
        addMembers(db);
        // A spending row of -20 makes the balance before the top-up -20, so storing 150 gives 130.
        db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,remark,"
                   "operid) values('SV01',-20,'消费','2026-01-01 10:00:00','','000')"_s);
        const QDateTime when(QDate(2026, 3, 5), QTime(9, 30, 0));

        // The member id and the remark are passed with spaces around them; the row shows both
        // stored trimmed.
        const TopUp::Done done = TopUp::save(db, {u" SV01 "_s, 150, u" 生日 "_s, u"000"_s},
                                             {earnPoints, 100, 1, levelFollows}, when);

        QCOMPARE(done.before, -20.0);
        QCOMPARE(done.after, 130.0);
        QCOMPARE(done.points, earnPoints ? 2 : 0);
        QCOMPARE(pointsOf(db, u"SV01"_s), points);
        QCOMPARE(levelOf(db, u"SV01"_s), level);
        const auto row = db.query(u"select * from client_fill_money where eventtype='充值'"_s);
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.count(), 1);
        QCOMPARE(row.text(u"clientid"_s), u"SV01"_s);
        QCOMPARE(row.number(u"eventmoney"_s), 150.0);
        QCOMPARE(row.text(u"eventdate"_s), u"2026-03-05 09:30:00"_s);
        QCOMPARE(row.text(u"remark"_s), u"生日"_s);
        QCOMPARE(row.text(u"operid"_s), u"000"_s);
        // doneMessage shows the three amounts with two decimals each.
        QCOMPARE(TopUp::doneMessage(done),
                 u"充值完成,充值前金额：-20.00,充值金额：150.00,充值后金额：130.00"_s);
    }

    // The stored value moves by whole fen, the balance after is the balance
    // before plus what was stored, to the digit, and the points are earned
    // on the stored amount (149.996 is 150.00: 1.5 steps of 100, 2 points).
    void topUpStoredToTheFen_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("points"); // at 100 a step
        // 149.996 stores 150.00, which is 1.5 steps of 100, halved to the even 2.
        QTest::newRow("149.996") << 149.996 << 150.0 << 2;
        // Storing 0.30 is 0.003 steps, which gives 0 points.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 0.3 << 0;
        // 333.33 is 3.33 steps, which gives 3 points.
        QTest::newRow("a third of 1000") << 1000.0 / 3 << 333.33 << 3;
        // 50.004 stores 50.00, exactly half a step, which goes to the even 0.
        QTest::newRow("50.004") << 50.004 << 50.0 << 0;
    }

    void topUpStoredToTheFen()
    {
        QFETCH(double, amount);
        QFETCH(double, stored);
        QFETCH(int, points);
        TestShop fresh;
        Database &db = fresh.db();
        addMembers(db);
        // A balance from older movements that do not add up in binary.
        for (const double older : {0.1, 0.2})
            db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,"
                       "remark,operid) values('SV02',:em,'充值','2026-01-01 10:00:00','','000')"_s,
                       {older});

        // This earns points at 100 a step and leaves the level alone, so only money and points are
        // compared.
        const TopUp::Done done = TopUp::save(db, {u"SV02"_s, amount, {}, u"000"_s},
                                             {true, 100, 1, false}, QDateTime::currentDateTime());

        QCOMPARE(exactly(done.amount), exactly(stored));
        // The balance before is 0.1 + 0.2 as stored, and it must read as exactly 0.3.
        QCOMPARE(exactly(done.before), exactly(0.3));
        QCOMPARE(done.points, points);
        QCOMPARE(pointsOf(db, u"SV02"_s), double(points));
        const auto row = db.query(u"select eventmoney from client_fill_money "
                                  "where clientid='SV02' and eventdate<>'2026-01-01 10:00:00'"_s);
        QVERIFY(!row.isEmpty());
        QCOMPARE(exactly(row.number(u"eventmoney"_s)), exactly(stored));
        // In whole fen, the balance after is the balance before plus the stored amount, with no
        // binary remainder. toTheFen confirms it has no digits below the fen.
        QCOMPARE(fen(done.after), fen(0.3) + fen(stored));
        QVERIFY2(toTheFen(done.after), qPrintable(exactly(done.after)));
        // The balance worked out from all movements agrees with what save reported.
        QCOMPARE(exactly(DataRoutines::storedValueBalance(db, u"SV02"_s)), exactly(done.after));
    }

    void pointsReachingALevelUpgrade()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addMembers(db);
        // 100 at 1 a step earns 100 points, and 900 + 100 = 1000 is exactly MV02's threshold, so
        // the level moves up.
        TopUp::save(db, {u"SV01"_s, 100, {}, u"000"_s}, {true, 1, 1, true});
        QCOMPARE(pointsOf(db, u"SV01"_s), 1000.0);
        QCOMPARE(levelOf(db, u"SV01"_s), u"MV02"_s);
    }

    // Money without its points must never stay behind.
    void failingPointsLeaveNoMoney()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addMembers(db);
        // Without the level table the level step fails after the money row
        // and the points went in.
        db.execute(u"drop table mem_level_info"_s);
        // The money row and the points are written before the level step fails, yet neither is
        // left afterwards: save undoes the whole top-up when a later step throws.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 TopUp::save(db, {u"SV01"_s, 100, {}, u"000"_s},
                                             {true, 1, 1, true}));
        QVERIFY(!db.exists(u"select clientid from client_fill_money"_s));
        QCOMPARE(pointsOf(db, u"SV01"_s), 900.0);
    }

    void lookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("part of a name") << u"王小"_s << false << QStringList{u"SV01"_s, u"SV02"_s};
        QTest::newRow("short code, any case") << u"wxm"_s << false << QStringList{u"SV01"_s};
        // M0 appears inside DM01 only; neither SV01 nor SV02 contains it.
        QTest::newRow("part of a number") << u"M0"_s << false << QStringList{u"DM01"_s};
        QTest::newRow("exact number") << u"SV01"_s << true << QStringList{u"SV01"_s};
        // An exact lookup wants the whole number, so SV0 finds nothing.
        QTest::newRow("exact wants the whole number") << u"SV0"_s << true << QStringList{};
        QTest::newRow("quote stays text") << u"'"_s << false << QStringList{};
    }

    void lookup()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(QStringList, found);
        QStringList ids;
        for (const auto &row : TopUp::find(shop(), text, exact)) {
            ids << row.text(u"clientid"_s);
            // Each found row carries its level name, joined from the level table.
            QVERIFY(!row.text(u"levelname"_s).isEmpty());
        }
        QCOMPARE(ids, found);
    }

    void discountModeFoundIsRefused()
    {
        // lookupRefusal judges by the member mode text alone. It gives a refusal for discount mode
        // and none for stored-value mode.
        QCOMPARE(TopUp::lookupRefusal(u"折扣模式"_s), u"此会员为折扣模式，不能进行充值！"_s);
        QVERIFY(!TopUp::lookupRefusal(u"储值模式"_s));
    }
};

QTEST_GUILESS_MAIN(TestTopUp)
#include "tst_topup.moc"

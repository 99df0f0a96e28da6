/*
 * Exercises HeldBills, which parks a SaleBill in transsubinfo and transsubdetail and brings it
 * back. The static helpers seed two goods and member M001 (fill), build a two-line member bill
 * (build) and count table rows (count). Each test starts from a fresh TestShop and fill, since
 * build needs those rows. A refusing hold or checkRecall returns a refusal carrying the message
 * and the input to focus, while an empty result means the hold went through. Recall moves the
 * parked lines back onto an empty bill and removes the parked rows.
 */
#include "TestShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/frontdesk/HeldBills.h"
#include "core/frontdesk/SaleBill.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Lets HeldBills::Field be a column of the refusals data table.
Q_DECLARE_METATYPE(smpos::HeldBills::Field)

// Bills parked and recalled at the till.
class TestHeldBills : public QObject
{
    Q_OBJECT

    static void fill(Database &db)
    {
        // Two goods with all four sale prices set to the same value, neither of them stopped.
        for (const auto &[id, name, price] :
             {std::tuple{u"G001"_s, u"可乐"_s, 3.0}, std::tuple{u"G002"_s, u"雪碧"_s, 2.5}}) {
            db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,unit,costprice,"
                       "saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,NoIntegral) "
                       "values(:id,'1',:n,'瓶',1.5,:p,:p2,:p3,:p4,false,false,false)"_s,
                       {id, name, price, price, price, price});
        }
        // Member M001 is the only member seeded, so the refusal rows rely on any other id being
        // absent.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,rebate,levelid,"
                   "integral,buyprice,memmode) values('M001','1','张三',0.9,'MV01',0,0,"
                   "'折扣模式')"_s);
    }

    // A bill of two cola at a changed price and one sprite, sold to M001.
    static void build(Database &db, SaleBill &bill)
    {
        // value(0) takes the first exact match for M001.
        bill.setMember(MemberLookup::find(db, u"M001"_s, MemberLookup::Match::Exact).value(0));
        bill.enter(db, u"G001"_s);
        bill.changeLine(0, 2, 0.8, 3.5, 2.8);
        bill.enter(db, u"G002"_s);
    }

    static int count(Database &db, const QString &table)
    {
        // The count is aliased n so the result can be read by name.
        return db.query(u"select count(*) as n from "_s + table).integer(u"n"_s);
    }

private slots:
    // Two bills held in the same second get codes that differ only in their last four digits, 0001
    // then 0002. The stored date text, the member and the 2 × 2 = 4 parked lines are checked too.
    void holdsInTheSameSecondGetTheNextSequence()
    {
        TestShop shop;
        fill(shop.db());
        const QDateTime now(QDate(2026, 12, 12), QTime(9, 30, 15));
        for (int i = 0; i < 2; ++i) {
            SaleBill bill({});
            build(shop.db(), bill);
            QVERIFY(!HeldBills::hold(shop.db(), bill, now));
        }
        const auto rs = shop.db().query(
            u"select transcode,transdate,csid from transsubinfo order by transcode"_s);
        QCOMPARE(rs.text(u"transcode"_s), u"GD202612120930150001"_s);
        QCOMPARE(rs.text(u"transdate"_s), u"26-12-12 09:30:15"_s);
        QCOMPARE(rs.text(u"csid"_s), u"M001"_s);
        QCOMPARE(rs.row(1).text(u"transcode"_s), u"GD202612120930150002"_s);
        QCOMPARE(count(shop.db(), u"transsubdetail"_s), 4);
    }

    // The recalled bill must match the held one field by field on both lines, keep the reprice 2.8
    // that build's changeLine set, and come to the same amount. Both parked tables must end up
    // empty.
    void recallBringsBackMemberAndLinesAndRemovesTheBill()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill held({});
        build(db, held);
        QVERIFY(!HeldBills::hold(db, held));
        const auto listed = HeldBills::list(db);
        QCOMPARE(listed.count(), 1);
        QCOMPARE(listed.text(u"clientname"_s), u"张三"_s);

        SaleBill bill({});
        const auto recalled = HeldBills::recall(db, listed.text(u"transcode"_s), bill);
        QVERIFY(recalled.refusals.isEmpty());
        QCOMPARE(bill.member().id, u"M001"_s);
        QCOMPARE(bill.lines().count(), 2);
        for (const QString &field : {u"goodsid"_s, u"saleprice"_s, u"rebate"_s, u"salecount"_s,
                                     u"totalmoney"_s, u"ckprice"_s}) {
            for (int row = 0; row < 2; ++row)
                QCOMPARE(bill.lines().value(row, field), held.lines().value(row, field));
        }
        QCOMPARE(bill.lines().number(0, u"reprice"_s), 2.8);
        QCOMPARE(bill.amount(), held.amount());
        QCOMPARE(count(db, u"transsubinfo"_s), 0);
        QCOMPARE(count(db, u"transsubdetail"_s), 0);
    }

    // G001 is stopped after the hold. Recall refuses that line with the stop message and brings
    // back only G002.
    void recallSkipsGoodsStoppedMeanwhile()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill held({});
        build(db, held);
        QVERIFY(!HeldBills::hold(db, held));
        db.execute(u"update goodsinfo set isstop=true where goodsid='G001'"_s);
        SaleBill bill({});
        const auto recalled = HeldBills::recall(db, HeldBills::list(db).text(u"transcode"_s), bill);
        QCOMPARE(recalled.refusals, QStringList{u"此商品停用！"_s});
        QCOMPARE(bill.lines().count(), 1);
        QCOMPARE(bill.lines().text(0, u"goodsid"_s), u"G002"_s);
    }

    // Each refusal, the input it sends the focus to, and nothing held.
    void refusals_data()
    {
        // action picks HeldBills::hold or HeldBills::checkRecall. lines says whether the bill gets
        // build's two lines.
        QTest::addColumn<QString>("action"); // hold, recall
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("message");
        QTest::addColumn<HeldBills::Field>("field");
        const QString unknown = u"会员编号不存在，请填选择会员！"_s;
        QTest::newRow("hold of an empty bill")
            << u"hold"_s << u"M001"_s << false << u"没有要挂单数据！"_s << HeldBills::Field::None;
        QTest::newRow("hold for an unknown member")
            << u"hold"_s << u"NOBODY"_s << true << unknown << HeldBills::Field::Member;
        QTest::newRow("hold without a member number")
            << u"hold"_s << u"  "_s << true << unknown << HeldBills::Field::Member;
        // The member is checked first: an empty bill of a stranger names him.
        QTest::newRow("empty bill of an unknown member")
            << u"hold"_s << u"NOBODY"_s << false << unknown << HeldBills::Field::Member;
        QTest::newRow("recall onto a bill with lines")
            << u"recall"_s << u"M001"_s << true
            << u"当前销售列表有未结帐数据，请先结帐或是取消当前数据，不能取单！"_s
            << HeldBills::Field::None;
    }

    void refusals()
    {
        QFETCH(QString, action);
        QFETCH(QString, memberId);
        QFETCH(bool, lines);
        QFETCH(QString, message);
        QFETCH(HeldBills::Field, field);
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        if (lines)
            build(db, bill);
        // The member id is overwritten after build, so a bill with lines can carry an unknown or
        // blank id.
        SaleMember member = bill.member();
        member.id = memberId;
        bill.setMember(member);

        // checkRecall looks only at the bill, so the recall row tests a bill that still has lines.
        const auto refusal =
            action == u"hold"_s ? HeldBills::hold(db, bill) : HeldBills::checkRecall(bill);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, field);
        // Whatever the refusal, nothing was parked.
        QCOMPARE(count(db, u"transsubinfo"_s), 0);
    }

    void aFailedHoldWritesNothing()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        build(db, bill);
        // Dropping the detail table makes the hold throw DbError. Zero headers afterwards show no
        // header row remains either, and the bill keeps its two lines.
        db.execute(u"drop table transsubdetail"_s);
        QVERIFY_THROWS_EXCEPTION(DbError, HeldBills::hold(db, bill));
        QCOMPARE(count(db, u"transsubinfo"_s), 0);
        QCOMPARE(bill.lines().count(), 2);
    }

    void aDeletedClientsBillIsNotListed()
    {
        TestShop shop;
        Database &db = shop.db();
        fill(db);
        SaleBill bill({});
        build(db, bill);
        QVERIFY(!HeldBills::hold(db, bill));
        // Once M001's client row is deleted, list no longer shows the bill held for that member.
        db.execute(u"delete from clientinfo where clientid='M001'"_s);
        QVERIFY(HeldBills::list(db).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHeldBills)
#include "tst_heldbills.moc"

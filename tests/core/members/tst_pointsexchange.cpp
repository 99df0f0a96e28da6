/*
 * Checks the gift catalogue (Gifts), the exchange counter (PointsExchange) and the exchange log
 * query (ExchangeHistory). A PointsExchange holds a member and a list of gift lines. Its add
 * checks each gift against the member, the stock and the points, and returns either a refusal or
 * nothing. Its save writes the lines, takes stock and points, logs each line and clears the
 * counter, or it throws Refused and keeps everything. Tests that only read or are refused use the
 * fixture shop; tests that write build a fresh TestShop with the same fixture.
 */
#include "FunctionShop.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"
#include "core/members/ExchangeHistory.h"
#include "core/members/Gifts.h"
#include "core/members/PointsExchange.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Registered so that the refusal's focus field can be used as a QTest data column.
Q_DECLARE_METATYPE(smpos::PointsExchange::Field)

namespace {
// Members 12345 (100 points), 王五 twice by name; gifts G60, G50 (60 and 50
// points), G00 with no stock left.
void addFixture(Database &db)
{
    db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,levelid,integral,"
               "memmode) values('12345','1','张三','ZS','MV01',100,'折扣模式'),"
               "('W1','1','王五','WW','MV01',10,'折扣模式'),"
               "('W2','1','王五','WW2','MV01',10,'折扣模式')"_s);
    Gifts gifts(db);
    // Gifts::save returns a refusal when it refuses and nothing when it saves, hence the negation.
    // G00 is saved with a stock of 0 so that it can test the no-stock refusal.
    QVERIFY(!gifts.save(EditMode::Add, {u"G60"_s, u"保温杯"_s, u"690001"_s, u"个"_s, 5, 60}));
    QVERIFY(!gifts.save(EditMode::Add, {u"G50"_s, u"雨伞"_s, {}, u"把"_s, 5, 50}));
    QVERIFY(!gifts.save(EditMode::Add, {u"G00"_s, u"毛巾"_s, {}, u"条"_s, 0, 10}));
}

// Reads the stored gift and dereferences it without a check, so the id must exist. The fourth
// field of the line is left empty.
PointsExchange::Gift giftOf(Database &db, const QString &id)
{
    const auto g = Gifts(db).read(id);
    return {g->id, g->name, g->unit, {}, g->stock, g->points};
}

double number(Database &db, const QString &sql, const QString &id)
{
    return db.query(sql, {id}).number(u"n"_s);
}
} // namespace

// Gifts, the exchange counter and its history.
class TestPointsExchange : public QObject
{
    Q_OBJECT

    FunctionShop m_shops;

    // Used only by tests that read or are refused, so the data addFixture wrote stays unchanged
    // between rows.
    Database &shop() { return m_shops.db(addFixture); }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void giftEditorRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const int add = int(EditMode::Add);
        // A number of one space counts as none, so save trims the value before checking it.
        QTest::newRow("no number") << add << u" "_s << u"杯"_s << u"请填写商品编号！"_s;
        QTest::newRow("no name") << add << u"G99"_s << u" "_s << u"请填写商品名称！"_s;
        // On Add, an id already in the catalogue is refused. G60 comes from the fixture.
        QTest::newRow("number taken") << add << u"G60"_s << u"杯"_s << u"此商品编号已存在！"_s;
    }

    void giftEditorRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        const auto refusal = Gifts(shop()).save(EditMode(mode), {id, name, {}, {}, 1, 1});
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
    }

    void giftEditKeepsNumberAndMakesShortCode()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addFixture(db);
        // On Edit, the last argument names the gift to change. The id inside the record is not
        // written, as the final check shows. The name is stored trimmed, and the short code is
        // made from it.
        QVERIFY(!Gifts(db).save(EditMode::Edit, {u"IGNORED"_s, u" 玻璃杯 "_s, u"1"_s, u"只"_s, 7, 65},
                                u"G60"_s));
        const auto rs = db.query(u"select * from changegoodsinfo where goodsid='G60'"_s);
        QCOMPARE(rs.text(u"goodsname"_s), u"玻璃杯"_s);
        QCOMPARE(rs.text(u"gjianma"_s), u"BLB"_s);
        QCOMPARE(rs.integer(u"curnum"_s), 7);
        QCOMPARE(rs.integer(u"cintegral"_s), 65);
        QVERIFY(!db.exists(u"select goodsid from changegoodsinfo where goodsid='IGNORED'"_s));
    }

    void memberSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        // The leading ';' and trailing '?' are stripped, and the number must then match whole:
        // 1234 finds nothing even though 12345 exists.
        QTest::newRow("card reader marks dropped") << u";12345?"_s << 1;
        // Lower-case zs still finds short code ZS.
        QTest::newRow("short code") << u"zs"_s << 1;
        // Two members share this name, and both are returned.
        QTest::newRow("two by name") << u"王五"_s << 2;
        QTest::newRow("part of a number finds nothing") << u"1234"_s << 0;
    }

    void memberSearch()
    {
        QFETCH(QString, typed);
        QFETCH(int, found);
        QCOMPARE(PointsExchange::findMembers(shop(), typed).size(), found);
        // withoutDropped removes %, +, -, ;, = and ?, and keeps the digits in their order.
        QCOMPARE(PointsExchange::withoutDropped(u"%1+2-3;4=5?"_s), u"12345"_s);
    }

    // A gift is added only for a member, with stock left and points enough
    // for it and the lines before it; a refusal adds nothing.
    void addingChecksMemberStockAndPoints_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<QStringList>("before"); // gifts already on the lines
        QTest::addColumn<QString>("gift");
        QTest::addColumn<QString>("message"); // empty: added
        QTest::addColumn<PointsExchange::Field>("field");
        QTest::addColumn<int>("points"); // of the lines afterwards
        using Field = PointsExchange::Field;
        // Without a member, the refusal points the focus at the member field. The other refusals
        // leave the focus at None.
        QTest::newRow("no member yet") << false << QStringList{} << u"G60"_s
                                       << PointsExchange::noMemberMessage() << Field::Member << 0;
        QTest::newRow("no stock left") << true << QStringList{} << u"G00"_s
                                       << PointsExchange::noStockMessage() << Field::None << 0;
        // 60 fits within member 12345's 100 points, so the line is added and the total is 60.
        QTest::newRow("within his points")
            << true << QStringList{} << u"G60"_s << QString() << Field::None << 60;
        // 60 + 50 is more than the 100 points he has.
        QTest::newRow("the lines' points count too")
            << true << QStringList{u"G60"_s} << u"G50"_s << PointsExchange::tooFewPointsMessage()
            << Field::None << 60;
    }

    void addingChecksMemberStockAndPoints()
    {
        QFETCH(bool, member);
        QFETCH(QStringList, before);
        QFETCH(QString, gift);
        QFETCH(QString, message);
        QFETCH(PointsExchange::Field, field);
        QFETCH(int, points);
        Database &db = shop();
        PointsExchange exchange;
        // findMembers on the exact number returns the one member 12345.
        if (member)
            exchange.setMember(PointsExchange::findMembers(db, u"12345"_s).first());
        // The earlier gifts must be accepted, so a refusal in the checked add comes from the sum,
        // not from them.
        for (const QString &id : std::as_const(before))
            QVERIFY(!exchange.add(giftOf(db, id)));

        const auto refusal = exchange.add(giftOf(db, gift));
        QCOMPARE(refusal ? refusal->message : QString(), message);
        if (refusal)
            QCOMPARE(refusal->focus, field);
        // A refused add leaves both the line count and the total as they were.
        QCOMPARE(exchange.lines().count(), before.size() + (message.isEmpty() ? 1 : 0));
        QCOMPARE(exchange.totalPoints(), points);
    }

    void giftTwiceIsTwoLinesAndOneSave()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addFixture(db);
        PointsExchange exchange;
        exchange.setMember(PointsExchange::findMembers(db, u"12345"_s).first());
        QVERIFY(!exchange.add(giftOf(db, u"G50"_s)));
        // Adding the same gift again makes a second line of quantity 1, not one line of 2. Index 1
        // of lines() is the second line.
        QVERIFY(!exchange.add(giftOf(db, u"G50"_s)));
        QCOMPARE(exchange.lines().count(), 2);
        QCOMPARE(exchange.lines().number(1, u"curnum"_s), 1.0);

        // The timestamp is passed in so that the log date can be compared exactly.
        exchange.save(db, u"000"_s, QDateTime(QDate(2026, 5, 1), QTime(8, 0)));

        // A successful save clears both the member and the lines.
        QVERIFY(!exchange.member());
        QVERIFY(exchange.lines().isEmpty());
        // A stock of 5 minus the two lines gives 3. Points of 100 minus 50 twice give 0. There is
        // one log row per line, each for one gift at 50 points.
        QCOMPARE(number(db, u"select curnum as n from changegoodsinfo where goodsid=:g"_s, u"G50"_s),
                 3.0);
        QCOMPARE(number(db, u"select integral as n from clientinfo where clientid=:c"_s,
                        u"12345"_s),
                 0.0);
        const auto log = db.query(u"select * from changegoodslog order by id"_s);
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.text(u"memid"_s), u"12345"_s);
        QCOMPARE(log.integer(u"cgintegral"_s), 50);
        QCOMPARE(log.integer(u"cgnum"_s), 1);
        // The date is stored as text in the form yyyy-MM-dd hh:mm:ss.
        QCOMPARE(log.text(u"changedate"_s), u"2026-05-01 08:00:00"_s);
    }

    // Points spent at another counter since the lookup: nothing is written.
    void pointsSpentMeanwhileRefuseTheWholeSave()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addFixture(db);
        PointsExchange exchange;
        exchange.setMember(PointsExchange::findMembers(db, u"12345"_s).first());
        QVERIFY(!exchange.add(giftOf(db, u"G60"_s)));
        // Another counter spends points after the lookup. The table now holds 50, while this
        // counter still holds the member as read with 100.
        db.execute(u"update clientinfo set integral=50 where clientid='12345'"_s);

        try {
            // save checks the points again against the table. 60 are needed and 50 are left, so it
            // throws before anything is kept.
            exchange.save(db, u"000"_s);
            QFAIL("points spent twice");
        } catch (const PointsExchange::Refused &e) {
            QCOMPARE(e.message(), PointsExchange::tooFewPointsMessage());
            QCOMPARE(e.refusal().focus, PointsExchange::Field::None);
        }
        // No log row and an unchanged stock show that no part of the save was kept.
        QVERIFY(!db.exists(u"select id from changegoodslog"_s));
        QCOMPARE(number(db, u"select curnum as n from changegoodsinfo where goodsid=:g"_s, u"G60"_s),
                 5.0);
        QCOMPARE(exchange.lines().count(), 1); // kept for another try
    }

    void exchangedGiftCannotBeDeleted()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addFixture(db);
        PointsExchange exchange;
        exchange.setMember(PointsExchange::findMembers(db, u"12345"_s).first());
        QVERIFY(!exchange.add(giftOf(db, u"G50"_s)));
        exchange.save(db, u"000"_s);

        Gifts gifts(db);
        // value_or gives an empty message when no refusal comes back, so the comparison fails
        // instead of dereferencing nothing. G50 has a log row from the save above; G60 has none in
        // this fresh shop.
        QCOMPARE(gifts.checkRemove(u"G50"_s).value_or(Gifts::Refusal{}).message,
                 u"此兑换商品已使用不能删除！"_s);
        QVERIFY(!gifts.checkRemove(u"G60"_s));
        gifts.remove(u"G60"_s);
        QVERIFY(!gifts.read(u"G60"_s));
    }

    void history_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("rows");
        const QDate may1(2026, 5, 1), may31(2026, 5, 31);
        const int all = int(ExchangeHistory::Mode::All), member = int(ExchangeHistory::Mode::ByMember),
                  gift = int(ExchangeHistory::Mode::ByGift);
        // In the data, member 12345 takes G50 and G60 on May 1, and W1 takes G50 on May 20. In All
        // mode the text is not used, so May gives all 3 rows.
        QTest::newRow("all of May") << all << u"ignored"_s << may1 << may31 << 3;
        // A range of one day includes both of its ends, so May 1 alone gives the 2 rows of that
        // day.
        QTest::newRow("one day") << all << QString() << may1 << may1 << 2;
        QTest::newRow("April") << all << QString() << QDate(2026, 4, 1) << QDate(2026, 4, 30) << 0;
        // ww matches the short codes of both W1 and W2, but only W1 made an exchange, so there is
        // 1 row.
        QTest::newRow("member by short code") << member << u"ww"_s << may1 << may31 << 1;
        QTest::newRow("member by name") << member << u"张"_s << may1 << may31 << 2;
        // This matches the name of G50, which was exchanged twice.
        QTest::newRow("gift by name") << gift << u"雨"_s << may1 << may31 << 2;
        QTest::newRow("gift by number") << gift << u"G60"_s << may1 << may31 << 1;
        // The quote is matched as plain text, so the condition it spells is never run and nothing
        // matches.
        QTest::newRow("a quote is only text") << gift << u"' or '1'='1"_s << may1 << may31 << 0;
    }

    void history()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, rows);
        bool made = false;
        // made is set when the shop is newly made, so the three exchanges are written once and
        // later rows reuse them.
        Database &db = m_shops.get(&made).db();
        if (made) {
            addFixture(db);
            // Every member gets 1000 points so that no exchange is refused for points.
            db.execute(u"update clientinfo set integral=1000"_s);
            const auto exchangeOne = [&](const QString &member, const QString &gift, int day) {
                PointsExchange exchange;
                exchange.setMember(PointsExchange::findMembers(db, member).first());
                QVERIFY(!exchange.add(giftOf(db, gift)));
                exchange.save(db, u"000"_s, QDateTime(QDate(2026, 5, day), QTime(10, 0)));
            };
            exchangeOne(u"12345"_s, u"G50"_s, 1);
            exchangeOne(u"12345"_s, u"G60"_s, 1);
            exchangeOne(u"W1"_s, u"G50"_s, 20);
        }
        const auto rs = ExchangeHistory::find(db, from, to, ExchangeHistory::Mode(mode), text);
        QCOMPARE(rs.count(), rows);
        if (!rs.isEmpty()) {
            // Each row carries a member name and the operator's name, both looked up from ids.
            QVERIFY(!rs.text(u"mname"_s).isEmpty());
            QCOMPARE(rs.text(u"opername"_s), u"系统管理员"_s);
        }
    }
};

QTEST_GUILESS_MAIN(TestPointsExchange)
#include "tst_pointsexchange.moc"

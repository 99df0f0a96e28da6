/*
 * Exercises MemberLevels over test shops. Add mode assigns MV ids by the member-level key rule and
 * stores trimmed names, and edit rewrites one level. Blank names are refused by both the static
 * check and save. A zero discount is only flagged for a question, and a level that any client
 * holds cannot be removed. Tests that need a known table build their own TestShop; saveRefused and
 * zeroDiscount share one from m_shops.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/MemberLevels.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = MemberLevels::EditMode;
using Field = MemberLevels::Field;
using Level = MemberLevels::Level;

// Makes the edit mode usable as a QTest column type for saveRefused_data.
Q_DECLARE_METATYPE(MemberLevels::EditMode)

namespace {
// Collects level ids in the order all() returns them, so comparisons also check order.
QStringList levelIds(MemberLevels &levels)
{
    QStringList result;
    for (const Level &level : levels.all())
        result << level.id;
    return result;
}
} // namespace

// Member levels: add with their ids, edit, the refusals and the zero
// discount question's rule, delete, on the engine ctest names. A new shop
// has MV01 "普通会员".
class TestMemberLevels : public QObject
{
    Q_OBJECT

private:
    // Shared shop for saveRefused and zeroDiscount, released in cleanupTestCase.
    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void addAndEdit()
    {
        TestShop shop;
        MemberLevels levels(shop.db());
        QCOMPARE(levelIds(levels), QStringList{u"MV01"_s});

        QString id;
        // With only MV01 present, one row plus one gives MV02. The "ignored" id is passed over in
        // add mode, and the name is trimmed.
        QVERIFY(!levels.save(Mode::Add, {u"ignored"_s, u" 金卡会员 "_s, 0.9, 1000}, &id));
        QCOMPARE(id, u"MV02"_s);
        auto gold = levels.read(u"MV02"_s);
        QVERIFY(gold);
        QCOMPARE(gold->name, u"金卡会员"_s);
        QCOMPARE(gold->discount, 0.9);
        QCOMPARE(gold->points, 1000.0);

        QVERIFY(!levels.save(Mode::Edit, {u"MV02"_s, u"白金会员"_s, 0.85, 3000}));
        gold = levels.read(u"MV02"_s);
        QCOMPARE(gold->name, u"白金会员"_s);
        QCOMPARE(gold->discount, 0.85);
        QCOMPARE(gold->points, 3000.0);
        QCOMPARE(levels.read(u"MV01"_s)->name, u"普通会员"_s);
        QCOMPARE(levels.read(u"MV01"_s)->discount, 1.0);

        const auto rows = levels.list();
        QCOMPARE(rows.count(), 2);
        // The first row of list() is the built-in MV01.
        QCOMPARE(rows.text(u"levelname"_s), u"普通会员"_s);
    }

    // A new level takes its id by the member-level rule: the row count plus
    // one, counted on while that id is taken.
    void newIds_data()
    {
        // Beside the shop's MV01.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("next");

        QTest::newRow("only MV01") << QStringList() << u"MV02"_s;
        // Two rows give MV03, which is taken, so counting on gives MV04.
        QTest::newRow("MV01 and MV03") << QStringList{u"MV03"_s} << u"MV04"_s;
    }

    void newIds()
    {
        QFETCH(QStringList, added);
        QFETCH(QString, next);

        TestShop shop;
        Database &db = shop.db();
        for (const QString &id : added)
            db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
                       "values(:lid,:lv,1,0)"_s,
                       {id, u"级别"_s + id});

        MemberLevels levels(db);
        QString id;
        QVERIFY(!levels.save(Mode::Add, {QString(), u"新级别"_s, 1, 0}, &id));
        QCOMPARE(id, next);
        QCOMPARE(levels.read(next)->name, u"新级别"_s);
        // MV01, the added rows and the new level.
        QCOMPARE(levels.all().size(), added.size() + 2);
    }

    // A blank name is refused with the focus on it, before anything is
    // written; a discount of 0 is not refused but asked about.
    void saveRefused_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("name");

        QTest::newRow("add, empty") << Mode::Add << u""_s;
        QTest::newRow("add, blanks") << Mode::Add << u"  "_s;
        QTest::newRow("edit, blanks") << Mode::Edit << u" \t"_s;
    }

    void saveRefused()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, name);

        // Needs no seeding, since every shop starts with MV01. The input uses MV01 so that an edit
        // would change it, which the checks below rule out.
        MemberLevels levels(m_shops.get().db());
        const Level input{u"MV01"_s, name, 0.5, 10};
        // check is static and needs no database; save must give the same refusal before writing.
        const auto checked = MemberLevels::check(input);
        QVERIFY(checked);
        QCOMPARE(checked->message, u"请填写级别名称！"_s);
        QCOMPARE(checked->focus, Field::Name);
        const auto refusal = levels.save(mode, input);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, u"请填写级别名称！"_s);
        QCOMPARE(refusal->focus, Field::Name);
        QCOMPARE(levelIds(levels), QStringList{u"MV01"_s});
        QCOMPARE(levels.read(u"MV01"_s)->name, u"普通会员"_s);
        QCOMPARE(levels.read(u"MV01"_s)->discount, 1.0);
    }

    void zeroDiscount_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<bool>("asked");

        QTest::newRow("zero") << 0.0 << true;
        // Only exactly zero asks; 0.01 does not.
        QTest::newRow("a little") << 0.01 << false;
        QTest::newRow("none") << 1.0 << false;
    }

    void zeroDiscount()
    {
        QFETCH(double, discount);
        QFETCH(bool, asked);
        QCOMPARE(MemberLevels::needsZeroDiscountQuestion(discount), asked);
        QCOMPARE(MemberLevels::zeroDiscountQuestion(), u"折扣为零，是否继续？"_s);

        // Once answered Yes, a level of 0 saves like any other.
        MemberLevels levels(m_shops.get().db());
        QString id;
        // save does not refuse a discount of 0 and leaves the question to the caller. Each data
        // row adds one more level to the shared shop, so the read goes by the returned id.
        QVERIFY(!levels.save(Mode::Add, {QString(), u"员工"_s, discount, 0}, &id));
        QCOMPARE(levels.read(id)->discount, discount);
    }

    // A level any client has is refused and kept; else it goes.
    void remove_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("refused");

        // Refused though only a client on MV02 is inserted below, so this row counts on a client
        // the new shop already has on MV01.
        QTest::newRow("the built-in client's") << u"MV01"_s << true;
        QTest::newRow("another client's") << u"MV02"_s << true;
        QTest::newRow("nobody's") << u"MV03"_s << false;
    }

    void remove()
    {
        QFETCH(QString, id);
        QFETCH(bool, refused);

        TestShop shop;
        Database &db = shop.db();
        MemberLevels levels(db);
        // These take MV02 and MV03 by the count rule: one row plus one, then two plus one.
        QVERIFY(!levels.save(Mode::Add, {QString(), u"金卡会员"_s, 0.9, 1000}));
        QVERIFY(!levels.save(Mode::Add, {QString(), u"银卡会员"_s, 0.95, 500}));
        // Only MV02 gets a client here, which leaves MV03 unused.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,levelid) "
                   "values('C1','1','张三','MV02')"_s);
        QCOMPARE(MemberLevels::removeQuestion(), u"确定要删除此级别吗？"_s);

        const auto refusal = levels.checkRemove(id);
        if (refused) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, u"此级别已使用，不能删除！"_s);
            QVERIFY(levels.read(id));
            return;
        }
        QVERIFY(!refusal);
        levels.remove(id);
        QVERIFY(!levels.read(id));
        // Removing MV03 leaves the two levels that clients hold.
        QCOMPARE(levelIds(levels), (QStringList{u"MV01"_s, u"MV02"_s}));
    }
};

QTEST_GUILESS_MAIN(TestMemberLevels)
#include "tst_memberlevels.moc"

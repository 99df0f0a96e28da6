/*
 * Drives GoodsCategories against test shop databases. It checks that add mode hands out numeric
 * text keys, that an edit rewrites one row, and that a blank name is refused with the name field
 * to focus. It also checks that a delete is refused while a goods row points at the category. Each
 * test builds a GoodsCategories over a shop's db(), writes through save or raw SQL, and reads back
 * through read, all or rows. save and checkRemove return an empty result when the step goes
 * through and a refusal with a message otherwise, so each QVERIFY(!...) asserts that a write
 * happened.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/GoodsCategories.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = GoodsCategories::EditMode;
using Field = GoodsCategories::Field;
using Category = GoodsCategories::Category;

// Makes the edit mode usable as a QTest column type, which saveRefused_data and QFETCH need.
Q_DECLARE_METATYPE(GoodsCategories::EditMode)

// Goods categories: add with their keys, edit, delete and the refusals, on
// the engine ctest names.
class TestGoodsCategories : public QObject
{
    Q_OBJECT

private:
    // A shop that lives across test functions; saveRefused takes it through get, and
    // cleanupTestCase releases it after the last slot.
    FunctionShop m_shops;

    // Keeps the order all() returns, so comparing the result also checks ordering, e.g. "1","2"
    // after "3" is deleted from three adds.
    static QStringList ids(GoodsCategories &categories)
    {
        QStringList result;
        for (const Category &category : categories.all())
            result.append(category.id);
        return result;
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Adds take 1, 2, … and store the trimmed inputs; an edit by the key's
    // number changes every field and leaves the other row alone.
    void addAndEdit()
    {
        TestShop shop;
        GoodsCategories categories(shop.db());
        QVERIFY(categories.all().isEmpty());

        QString id;
        // In add mode the "ignored" id is passed over: the key comes from the key rule and is
        // written back through the pointer, "1" on an empty table. Name, unit and remark are
        // stored trimmed, as the reads below show.
        QVERIFY(!categories.save(
            Mode::Add, {u"ignored"_s, u" 饮料 "_s, u" 瓶 "_s, 200, 10, u" 冷藏 "_s}, &id));
        QCOMPARE(id, u"1"_s);
        // Unit and remark left null here still read back equal to empty text.
        QVERIFY(
            !categories.save(Mode::Add, {QString(), u"零食"_s, QString(), 0, 0, QString()}, &id));
        QCOMPARE(id, u"2"_s);

        auto drinks = categories.read(u"1"_s);
        QVERIFY(drinks);
        QCOMPARE(drinks->name, u"饮料"_s);
        QCOMPARE(drinks->unit, u"瓶"_s);
        QCOMPARE(drinks->maxCount, 200.0);
        QCOMPARE(drinks->minCount, 10.0);
        QCOMPARE(drinks->remark, u"冷藏"_s);
        const auto snacks = categories.read(u"2"_s);
        QVERIFY(snacks);
        QCOMPARE(snacks->unit, u""_s);
        QCOMPARE(snacks->remark, u""_s);

        // An edit finds its row by the input's id, so that id must be an existing key.
        QVERIFY(!categories.save(Mode::Edit, {u"1"_s, u"酒水"_s, u"箱"_s, 50.5, 2.5, u"常温"_s}));
        drinks = categories.read(u"1"_s);
        QCOMPARE(drinks->name, u"酒水"_s);
        QCOMPARE(drinks->unit, u"箱"_s);
        QCOMPARE(drinks->maxCount, 50.5);
        QCOMPARE(drinks->minCount, 2.5);
        QCOMPARE(drinks->remark, u"常温"_s);
        QCOMPARE(categories.read(u"2"_s)->name, u"零食"_s);

        const QList<Category> all = categories.all();
        QCOMPARE(all.size(), 2);
        // footer takes the row count as an int, hence the cast from the list's size.
        QCOMPARE(GoodsCategories::footer(static_cast<int>(all.size())), u"共有记录：2条"_s);
        QCOMPARE(GoodsCategories::savedMessage(), u"操作完成！"_s);
    }

    // The list grid's rows: every column of the editor under its column name,
    // by the number in the key; no rows at all before the first add.
    void rows()
    {
        TestShop shop;
        GoodsCategories categories(shop.db());
        QVERIFY(categories.rows().isEmpty());
        for (int i = 1; i <= 10; ++i)
            QVERIFY(!categories.save(Mode::Add, {QString(), u"类别%1"_s.arg(i), {}, 0, 0, {}}));
        QVERIFY(!categories.save(Mode::Edit, {u"9"_s, u"饮料"_s, u"瓶"_s, 200, 10, u"冷藏"_s}));

        const RecordSet rows = categories.rows();
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.count(), 10);
        QStringList keys;
        for (const auto &row : rows)
            keys << row.text(u"categoryid"_s);
        // Numeric order puts "10" after "9", not after "1" as text order would.
        QCOMPARE(keys, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s,
                                    u"9"_s, u"10"_s}));
        // Zero-based position of the row with key "9" in that order.
        const int nine = 8;
        // Reads a value of that row by column name, so the test does not depend on column
        // positions.
        const auto at = [&rows, nine](const QString &field) {
            return rows.at(nine, rows.fieldIndex(field));
        };
        QCOMPARE(at(u"category"_s).toString(), u"饮料"_s);
        QCOMPARE(at(u"unit"_s).toString(), u"瓶"_s);
        QCOMPARE(at(u"maxcount"_s).toDouble(), 200.0);
        QCOMPARE(at(u"mincount"_s).toDouble(), 10.0);
        QCOMPARE(at(u"remark"_s).toString(), u"冷藏"_s);
    }

    // The next key is the highest number plus one, compared as a number, so a
    // deleted highest key is handed out again and a gap below it is not.
    void keys_data()
    {
        QTest::addColumn<int>("adds");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("first ever") << 0 << QStringList() << u"1"_s << QStringList();
        QTest::newRow("highest deleted")
            << 3 << QStringList{u"3"_s} << u"3"_s << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("gap below the highest")
            << 3 << QStringList{u"2"_s} << u"4"_s << QStringList{u"1"_s, u"3"_s};
        // Ten adds, then "1" to "7" deleted, leaves 8, 9 and 10. The highest as a number is 10, so
        // next is "11". As text, "9" would be highest and give "10", which is taken.
        QTest::newRow("past nine")
            << 10 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s} << u"11"_s
            << QStringList{u"8"_s, u"9"_s, u"10"_s};
    }

    void keys()
    {
        QFETCH(int, adds);
        QFETCH(QStringList, deleted);
        QFETCH(QString, next);
        QFETCH(QStringList, order);

        TestShop shop;
        GoodsCategories categories(shop.db());
        for (int i = 0; i < adds; ++i)
            QVERIFY(!categories.save(Mode::Add, {QString(), u"类别%1"_s.arg(i), {}, 0, 0, {}}));
        for (const QString &id : deleted) {
            // Each delete goes through checkRemove first; no goods exist in this test, so none is
            // refused.
            QVERIFY(!categories.checkRemove(id));
            categories.remove(id);
        }
        QCOMPARE(ids(categories), order);

        QString id;
        QVERIFY(!categories.save(Mode::Add, {QString(), u"新类别"_s, {}, 0, 0, {}}, &id));
        QCOMPARE(id, next);
        QCOMPARE(categories.read(next)->name, u"新类别"_s);
    }

    // A blank name is refused with the focus on it, in either mode, and
    // nothing is written.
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

        bool made = false;
        // Data rows share this shop. The seed category "1" is added only when get sets made, so
        // later rows find it already there.
        TestShop &shop = m_shops.get(&made);
        GoodsCategories categories(shop.db());
        if (made)
            QVERIFY(!categories.save(Mode::Add, {QString(), u"饮料"_s, u"瓶"_s, 1, 0, {}}));

        // Uses id "1" so that an edit would target the seed row; the checks after it show neither
        // mode wrote anything.
        const auto refusal = categories.save(mode, {u"1"_s, name, u"箱"_s, 9, 9, u"备注"_s});
        QVERIFY(refusal);
        QCOMPARE(refusal->message, u"请填写类别名称！"_s);
        QCOMPARE(refusal->focus, Field::Name);
        QCOMPARE(ids(categories), QStringList{u"1"_s});
        const auto stored = categories.read(u"1"_s);
        QCOMPARE(stored->name, u"饮料"_s);
        QCOMPARE(stored->unit, u"瓶"_s);
        QCOMPARE(stored->maxCount, 1.0);
    }

    // A category that goods use is refused and kept; goods of another
    // category do not stand in the way.
    void remove_data()
    {
        QTest::addColumn<QString>("goodsCategory");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<bool>("refused");

        QTest::newRow("used") << u"2"_s << u"2"_s << true;
        QTest::newRow("used, highest key") << u"10"_s << u"10"_s << true;
        // Goods on category "1" must not block removing "10", so the use check must match the
        // whole key.
        QTest::newRow("other category used") << u"1"_s << u"10"_s << false;
        QTest::newRow("no goods") << QString() << u"2"_s << false;
    }

    void remove()
    {
        QFETCH(QString, goodsCategory);
        QFETCH(QString, removed);
        QFETCH(bool, refused);

        TestShop shop;
        Database &db = shop.db();
        GoodsCategories categories(db);
        for (int i = 1; i <= 10; ++i)
            QVERIFY(!categories.save(Mode::Add, {QString(), u"类别%1"_s.arg(i), {}, 0, 0, {}}));
        // A null goodsCategory means no goods row is written at all.
        if (!goodsCategory.isNull())
            db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname) "
                       "values('0001',:cid,'可口可乐 500ml')"_s,
                       {goodsCategory});
        QCOMPARE(GoodsCategories::removeQuestion(), u"确定删除此记录吗？"_s);

        // checkRemove only reports. The refused branch shows the row and all ten categories
        // remain, and remove is called only after no refusal came back.
        const auto refusal = categories.checkRemove(removed);
        if (refused) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, u"此类别已使用，不能删除！"_s);
            QVERIFY(categories.read(removed));
            QCOMPARE(categories.all().size(), 10);
            return;
        }
        QVERIFY(!refusal);
        categories.remove(removed);
        QVERIFY(!categories.read(removed));
        QCOMPARE(categories.all().size(), 9);
    }
};

QTEST_GUILESS_MAIN(TestGoodsCategories)
#include "tst_goodscategories.moc"

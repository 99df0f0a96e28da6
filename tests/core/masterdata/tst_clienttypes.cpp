/*
 * Tests ClientTypes against a shop database: adding types with generated keys, editing, listing,
 * refusing blank names, and refusing to delete a type that a client uses. Each test builds a
 * ClientTypes on a shop's Database. save returns nothing on success, or a refusal that carries a
 * message and a focus field. checkRemove is asked before remove. Tests that write data use their
 * own TestShop. saveRefused reuses the shared shop from m_shops, because a refused save must leave
 * the data unchanged.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/ClientTypes.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = ClientTypes::EditMode;
using Field = ClientTypes::Field;
using Type = ClientTypes::Type;

// Registers the enum so QTest::addColumn and QFETCH can carry it in data rows.
Q_DECLARE_METATYPE(ClientTypes::EditMode)

namespace {
// Keeps the ids in the order all() returns them, so each comparison also checks that order.
QStringList ids(ClientTypes &types)
{
    QStringList result;
    for (const Type &type : types.all())
        result << type.id;
    return result;
}
} // namespace

// Client types: add with their keys, edit, delete and the refusals, on the
// engine ctest names. A new shop has type 1 "零散客户".
class TestClientTypes : public QObject
{
    Q_OBJECT

private:
    // Hands out one shop shared by the test functions that must not change it; cleanupTestCase
    // releases it after the last test.
    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void addAndEdit()
    {
        TestShop shop;
        ClientTypes types(shop.db());
        // A new shop holds exactly the built-in type 1.
        QCOMPARE(ids(types), QStringList{u"1"_s});

        QString id;
        // On Add the id in the record is ignored and the generated key is written through the out
        // pointer; the name is stored trimmed, so the blanks around it are gone when read back.
        QVERIFY(!types.save(Mode::Add, {u"ignored"_s, u" 批发客户 "_s}, &id));
        QCOMPARE(id, u"2"_s);
        QCOMPARE(types.read(u"2"_s)->name, u"批发客户"_s);

        // Edit picks its row by the id in the record; the checks after it show that type 1 keeps
        // its name.
        QVERIFY(!types.save(Mode::Edit, {u"2"_s, u"团购客户"_s}));
        QCOMPARE(types.read(u"2"_s)->name, u"团购客户"_s);
        QCOMPARE(types.read(u"1"_s)->name, u"零散客户"_s);

        const auto rows = types.list();
        QCOMPARE(rows.count(), 2);
        // The first row read from list() is type 1, with its key under categoryid and its name
        // under category.
        QCOMPARE(rows.text(u"categoryid"_s), u"1"_s);
        QCOMPARE(rows.text(u"category"_s), u"零散客户"_s);
    }

    // The highest number plus one, compared as a number: a deleted highest
    // key is handed out again, a gap below it is not.
    void keys_data()
    {
        QTest::addColumn<int>("adds");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QStringList>("order");

        QTest::newRow("highest deleted")
            << 2 << QStringList{u"3"_s} << u"3"_s << QStringList{u"1"_s, u"2"_s};
        QTest::newRow("gap below the highest")
            << 2 << QStringList{u"2"_s} << u"4"_s << QStringList{u"1"_s, u"3"_s};
        // After nine adds the keys are 1 to 10; deleting 2 to 8 leaves 1, 9, 10, so the next key
        // is 10 + 1 = 11, and 9 is listed before 10, which a text sort would reverse.
        QTest::newRow("past nine, listed by number")
            << 9 << QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s} << u"11"_s
            << QStringList{u"1"_s, u"9"_s, u"10"_s};
    }

    void keys()
    {
        QFETCH(int, adds);
        QFETCH(QStringList, deleted);
        QFETCH(QString, next);
        QFETCH(QStringList, order);

        TestShop shop;
        ClientTypes types(shop.db());
        // The shop already holds type 1, so these adds get keys 2 to adds + 1; for example, 2 adds
        // give 2 and 3.
        for (int i = 0; i < adds; ++i)
            QVERIFY(!types.save(Mode::Add, {QString(), u"类型%1"_s.arg(i)}));
        for (const QString &id : deleted) {
            // No client uses these types, so checkRemove must not refuse any of them.
            QVERIFY(!types.checkRemove(id));
            types.remove(id);
        }
        QCOMPARE(ids(types), order);

        QString id;
        QVERIFY(!types.save(Mode::Add, {QString(), u"新类型"_s}, &id));
        QCOMPARE(id, next);
        QCOMPARE(types.read(next)->name, u"新类型"_s);
    }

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

        // A refused save must write nothing, so this shared shop is left as every row expects to
        // find it.
        ClientTypes types(m_shops.get().db());
        // Every row names id 1, so an Edit row that got past the blank check would rename type 1,
        // and the last check would catch it.
        const auto refusal = types.save(mode, {u"1"_s, name});
        QVERIFY(refusal);
        QCOMPARE(refusal->message, u"请填写类别名称！"_s);
        QCOMPARE(refusal->focus, Field::Name);
        QCOMPARE(ids(types), QStringList{u"1"_s});
        QCOMPARE(types.read(u"1"_s)->name, u"零散客户"_s);
    }

    // A type any client has is refused and kept; else it goes.
    void remove_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("refused");

        QTest::newRow("the built-in client's") << u"1"_s << true;
        QTest::newRow("another client's") << u"2"_s << true;
        QTest::newRow("nobody's") << u"3"_s << false;
    }

    void remove()
    {
        QFETCH(QString, id);
        QFETCH(bool, refused);

        TestShop shop;
        Database &db = shop.db();
        ClientTypes types(db);
        QVERIFY(!types.save(Mode::Add, {QString(), u"批发客户"_s}));
        QVERIFY(!types.save(Mode::Add, {QString(), u"团购客户"_s}));
        // Client C1 takes type 2, so type 2 is in use alongside the built-in client's type 1, and
        // only type 3 is free.
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,levelid) "
                   "values('C1','2','张三','MV01')"_s);
        // removeQuestion is static and takes no id, so the question is the same for every type.
        QCOMPARE(ClientTypes::removeQuestion(), u"确定删除此记录吗？"_s);

        const auto refusal = types.checkRemove(id);
        if (refused) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, u"此类别已使用，不能删除！"_s);
            QVERIFY(types.read(id));
            return;
        }
        QVERIFY(!refusal);
        types.remove(id);
        QVERIFY(!types.read(id));
        // Removing type 3 leaves types 1 and 2 in key order.
        QCOMPARE(ids(types), (QStringList{u"1"_s, u"2"_s}));
    }
};

QTEST_GUILESS_MAIN(TestClientTypes)
#include "tst_clienttypes.moc"

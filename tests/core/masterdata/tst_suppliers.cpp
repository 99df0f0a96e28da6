/*
 * Checks the supplier records. It covers saving in add and edit modes, reading back every column,
 * the editor's short-code rule, the ordered refusals with their focus field, and the delete check
 * with its question. `save` and `checkRemove` return an optional refusal that is empty on success.
 * The delete test calls `remove` only after `checkRemove` has returned no refusal. The refusal and
 * delete tests get their shops from a `FunctionShop`, while the add-and-edit test builds its own
 * empty shop.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/Suppliers.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = Suppliers::EditMode;
using Field = Suppliers::Field;

Q_DECLARE_METATYPE(Suppliers::EditMode)
Q_DECLARE_METATYPE(Suppliers::Field)

namespace {
// Builds a record with only number, name and join date set; the other columns stay
// default-constructed.
Suppliers::Record supplier(const QString &id, const QString &name)
{
    Suppliers::Record record;
    record.id = id;
    record.name = name;
    record.joined = QDate(2025, 3, 1);
    return record;
}

// Counts the rows the list returns; used to show that a refused save or delete wrote nothing.
int rowCount(Suppliers &suppliers)
{
    return suppliers.list().count();
}
} // namespace

// The supplier list and editor: add, read and edit of every column, the
// editor's refusals, and the delete with its question and refusal, on the
// engine ctest names.
class TestSuppliers : public QObject
{
    Q_OBJECT

private:
    // Shops handed out by `get` persist between the data rows of a test, as `saveRefused` relies
    // on its first row inserting S001. `cleanupTestCase` releases them.
    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Every input is stored trimmed and read back; the date as YYYY-MM-DD.
    // An edit rewrites every column but keeps the number it was opened with.
    void addReadAndEdit()
    {
        // A fresh shop of its own, so the count starts at zero whatever other tests did.
        TestShop shop;
        Suppliers suppliers(shop.db());
        QCOMPARE(rowCount(suppliers), 0);

        // Fields in declared order: number, name, short code, contact, phone, mobile, fax,
        // address, postcode, area, join date, email, homepage, bank name, bank account, tax code
        // and remark. Every text carries spaces so the trimming can be checked.
        Suppliers::Record input{
            u" S001 "_s,       u" 可口可乐公司 "_s, u" KKKLGS "_s,    u" 张三 "_s,   u" 010-1 "_s,
            u" 139 "_s,        u" 010-2 "_s,        u" 北京路1号 "_s, u" 100000 "_s, u" 北京 "_s,
            QDate(2025, 3, 1), u" a@b.cn "_s,       u" www.b.cn "_s,  u" 工行 "_s,   u" 6222 "_s,
            u" 91110 "_s,      u" 老客户 "_s};
        // An empty refusal means the row was written.
        QVERIFY(!suppliers.save(Mode::Add, input));
        QVERIFY(!suppliers.save(Mode::Add, supplier(u"S002"_s, u"百事"_s)));
        QCOMPARE(rowCount(suppliers), 2);

        auto read = suppliers.read(u"S001"_s);
        QVERIFY(read);
        QCOMPARE(read->id, u"S001"_s);
        QCOMPARE(read->name, u"可口可乐公司"_s);
        QCOMPARE(read->shortCode, u"KKKLGS"_s);
        QCOMPARE(read->linker, u"张三"_s);
        QCOMPARE(read->tel, u"010-1"_s);
        QCOMPARE(read->mobile, u"139"_s);
        QCOMPARE(read->fax, u"010-2"_s);
        QCOMPARE(read->address, u"北京路1号"_s);
        QCOMPARE(read->postcode, u"100000"_s);
        QCOMPARE(read->area, u"北京"_s);
        QCOMPARE(read->joined, QDate(2025, 3, 1));
        QCOMPARE(read->email, u"a@b.cn"_s);
        QCOMPARE(read->homepage, u"www.b.cn"_s);
        QCOMPARE(read->bankName, u"工行"_s);
        QCOMPARE(read->bankCode, u"6222"_s);
        QCOMPARE(read->taxCode, u"91110"_s);
        QCOMPARE(read->remark, u"老客户"_s);
        // Queries the table directly, bypassing `read`, so the stored form of the date is checked
        // and not just the round trip.
        const auto stored =
            shop.db().query(u"select indate from Supplierinfo where Supplierid='S001'"_s);
        QCOMPARE(stored.text(u"indate"_s), u"2025-03-01"_s);

        // Columns the editor left empty read back as empty text.
        const auto plain = suppliers.read(u"S002"_s);
        QCOMPARE(plain->linker, u""_s);
        QVERIFY(!plain->linker.isNull());

        // The number inside the record is ignored on edit; the third argument to `save` picks the
        // row.
        Suppliers::Record changed{u"ignored"_s,  u"可口可乐饮料"_s,   u"KKKLYL"_s,
                                  u"李四"_s,     u"020-1"_s,          u"138"_s,
                                  u"020-2"_s,    u"广州路2号"_s,      u"510000"_s,
                                  u"广州"_s,     QDate(2024, 12, 31), u"c@d.cn"_s,
                                  u"www.d.cn"_s, u"农行"_s,           u"6228"_s,
                                  u"91440"_s,    u"换了地址"_s};
        QVERIFY(!suppliers.save(Mode::Edit, changed, u"S001"_s));
        // No row with the number "ignored" appears, which shows the edit neither added a row nor
        // renamed the key.
        QVERIFY(!suppliers.read(u"ignored"_s));
        read = suppliers.read(u"S001"_s);
        changed.id = u"S001"_s;
        QCOMPARE(read->name, changed.name);
        QCOMPARE(read->shortCode, changed.shortCode);
        QCOMPARE(read->linker, changed.linker);
        QCOMPARE(read->tel, changed.tel);
        QCOMPARE(read->mobile, changed.mobile);
        QCOMPARE(read->fax, changed.fax);
        QCOMPARE(read->address, changed.address);
        QCOMPARE(read->postcode, changed.postcode);
        QCOMPARE(read->area, changed.area);
        QCOMPARE(read->joined, changed.joined);
        QCOMPARE(read->email, changed.email);
        QCOMPARE(read->homepage, changed.homepage);
        QCOMPARE(read->bankName, changed.bankName);
        QCOMPARE(read->bankCode, changed.bankCode);
        QCOMPARE(read->taxCode, changed.taxCode);
        QCOMPARE(read->remark, changed.remark);
        // The other supplier is untouched and the count stays at two.
        QCOMPARE(suppliers.read(u"S002"_s)->name, u"百事"_s);
        QCOMPARE(rowCount(suppliers), 2);
    }

    // The editor fills "拼音简码：" from the name by the goods rule.
    void shortCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");

        QTest::newRow("chinese") << u"可口可乐公司"_s << u"KKKLGS"_s;
        // Spaces at both ends are dropped and Latin letters and digits are kept uppercased, so
        // 500ml becomes 500ML after KKKL.
        QTest::newRow("mixed, trimmed") << u" 可口可乐 500ml "_s << u"KKKL500ML"_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }

    void shortCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(Suppliers::shortCodeFor(name), code);
    }

    // Refusals in their order with the focus; nothing is written. A taken
    // number is refused before the insert, whatever its case or spaces.
    void saveRefused_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("focus");

        // The missing-number and missing-name texts apply in both modes; the edit row shows the
        // name is still required there.
        const QString noNumber = u"请填写客户编号！"_s;
        const QString noName = u"请填写客户名称！"_s;
        const QString taken = u"供应商编号已存在，请更换！"_s;
        QTest::newRow("no number") << Mode::Add << u""_s << u"百事"_s << noNumber << Field::Number;
        // Number and name are both blank, but the number is checked first, so its message and
        // focus win.
        QTest::newRow("blank number and name")
            << Mode::Add << u"  "_s << u" "_s << noNumber << Field::Number;
        QTest::newRow("no name") << Mode::Add << u"S009"_s << u"  "_s << noName << Field::Name;
        QTest::newRow("edit without name")
            << Mode::Edit << u"S001"_s << u""_s << noName << Field::Name;
        QTest::newRow("number taken")
            << Mode::Add << u"S001"_s << u"百事"_s << taken << Field::Number;
        // " s001 " matches S001 after trimming and case folding, so it counts as taken.
        QTest::newRow("number taken, other case and spaces")
            << Mode::Add << u" s001 "_s << u"百事"_s << taken << Field::Number;
        // With an empty name and a taken number the name message wins, so the duplicate check runs
        // last.
        QTest::newRow("no name before number taken")
            << Mode::Add << u"S001"_s << u""_s << noName << Field::Name;
    }

    void saveRefused()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(Field, focus);

        bool made = false;
        TestShop &shop = m_shops.get(&made);
        Suppliers suppliers(shop.db());
        // Only the shop's first row inserts S001. Every row then expects that row to be unchanged
        // and to be the only one.
        if (made)
            QVERIFY(!suppliers.save(Mode::Add, supplier(u"S001"_s, u"可口可乐公司"_s)));

        // The same text serves as the record number and as the edited key, so the edit row
        // addresses S001.
        const auto refusal = suppliers.save(mode, supplier(id, name), id);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        // Still one row with the original name, so no refusal wrote anything.
        QCOMPARE(rowCount(suppliers), 1);
        QCOMPARE(suppliers.read(u"S001"_s)->name, u"可口可乐公司"_s);
    }

    // A supplier named by a document or a held bill is kept; otherwise it is
    // deleted after the question.
    void remove_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("usedIn");
        QTest::addColumn<bool>("removed");

        // Each row adds a different number, so rows that share a shop do not collide.
        QTest::newRow("unused") << u"S001"_s << QString() << true;
        QTest::newRow("named by a document") << u"S002"_s << u"transinfo"_s << false;
        QTest::newRow("named by a held bill") << u"S003"_s << u"transsubinfo"_s << false;
    }

    void remove()
    {
        QFETCH(QString, id);
        QFETCH(QString, usedIn);
        QFETCH(bool, removed);

        Database &db = m_shops.get().db();
        Suppliers suppliers(db);
        QVERIFY(!suppliers.save(Mode::Add, supplier(id, u"供应商"_s + id)));
        // The same number in another case, as the key compares.
        const QVariantList use{u"CG250101120001"_s, id.toLower()};
        if (usedIn == u"transinfo"_s)
            db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                       "values(:tc,'采购入库','2025-01-01 12:00:00',:cs,'000')"_s,
                       use);
        else if (usedIn == u"transsubinfo"_s)
            db.execute(u"insert into transsubinfo(transcode,transdate,csid) "
                       "values(:tc,'2025-01-01 12:00:00',:cs)"_s,
                       use);
        const int before = rowCount(suppliers);

        // `removeQuestion` is static and built from the name alone, without touching the database.
        QCOMPARE(Suppliers::removeQuestion(u"供应商"_s + id),
                 u"确定要删除供应商【供应商"_s + id + u"】吗？"_s);
        const auto refusal = suppliers.checkRemove(id);
        if (!removed) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, u"供应商【供应商"_s + id + u"】已被使用，不能删除。"_s);
            // A supplier whose delete was refused must still read back.
            QVERIFY(suppliers.read(id));
            return;
        }
        QVERIFY(!refusal);
        // Called only after `checkRemove` returned no refusal.
        suppliers.remove(id);
        QVERIFY(!suppliers.read(id));
        // Exactly one row fewer, so only the chosen supplier went.
        QCOMPARE(rowCount(suppliers), before - 1);
    }
};

QTEST_GUILESS_MAIN(TestSuppliers)
#include "tst_suppliers.moc"

/*
 * Checks the editable type lists of three kinds: payment modes, income/expense types and stock
 * change types. All go through one `TypeList` built over a database and a kind. `save` takes an
 * entry of key, name, direction and remark and returns an optional refusal; in add mode it assigns
 * the next key of that kind and can report it through an out pointer. Deleting takes two calls:
 * `checkRemove` says whether a row may go, and `remove` then deletes it. Tests that need exact
 * counts build a fresh shop each, while `saveRefused` reuses one from the `FunctionShop`.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/TypeList.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Kind = TypeList::Kind;
using Mode = TypeList::EditMode;
using Field = TypeList::Field;

// Registers the enums so they can be columns of test data.
Q_DECLARE_METATYPE(TypeList::Kind)
Q_DECLARE_METATYPE(TypeList::EditMode)
Q_DECLARE_METATYPE(TypeList::Field)

namespace {
// How a row is in use before the delete is tried.
enum class Use
{
    None,
    Used,
    // Used first, then renamed before the delete; for stock change types the reference by the old
    // name then no longer holds the row.
    UsedThenRenamed
};
} // namespace

Q_DECLARE_METATYPE(Use)

// Payment modes, income/expense types and stock change types: add with their
// keys, edit, delete and the refusals, on the engine ctest names.
class TestTypeList : public QObject
{
    Q_OBJECT

private:
    // Shared only by `saveRefused`, whose rows never change the data; every other test builds its
    // own `TestShop`.
    FunctionShop m_shops;

    // A document, payment row or income entry that uses the row.
    static void putInUse(Database &db, Kind kind, const TypeList::Entry &entry)
    {
        // Payment rows and income entries refer to a type by its key, but a stock document refers
        // to it by name. That is why only a stock change type is freed by a later rename.
        switch (kind) {
        case Kind::PaymentModes:
            db.execute(u"insert into trans_money_list(transcode,paymode,paymoney) "
                       "values('XS250101120001',:pm,10)"_s,
                       {entry.id});
            break;
        case Kind::IncomeExpenseTypes:
            db.execute(u"insert into costinfo(cid,eventdate,inmoney,outmoney,operid,remark,inout) "
                       "values(:cid,'2025-01-01 12:00:00',10,0,'000','','收入')"_s,
                       {entry.id});
            break;
        case Kind::StockChangeTypes:
            db.execute(u"insert into transinfo(transcode,transtype,transdate,operid) "
                       "values('QT250101120001',:tt,'2025-01-01 12:00:00','000')"_s,
                       {entry.name});
            break;
        }
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Two adds take consecutive keys and store the trimmed inputs; an edit
    // changes name, direction and remark where the list keeps them.
    void addAndEdit_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("storedRemark");

        // A fresh shop holds the built-in modes PM001 … PM005 and four
        // common kinds of each of the other two.
        QTest::newRow("payment modes")
            << Kind::PaymentModes << QString() << QStringList{u"PM006"_s, u"PM007"_s} << u""_s;
        QTest::newRow("income/expense types")
            << Kind::IncomeExpenseTypes << u"支出"_s << QStringList{u"5"_s, u"6"_s} << u"房租"_s;
        QTest::newRow("stock change types") << Kind::StockChangeTypes << u"入库"_s
                                            << QStringList{u"qtct05"_s, u"qtct06"_s} << u""_s;
    }

    void addAndEdit()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, direction);
        QFETCH(QStringList, ids);
        QFETCH(QString, storedRemark);

        TestShop shop;
        TypeList list(shop.db(), kind);
        // Counted before adding, since a fresh shop already holds built-in or common rows.
        const int before = static_cast<int>(list.all().size());

        QString id;
        // The key passed in add mode is replaced by the assigned one, which is written to `id`;
        // name and remark are stored trimmed.
        QVERIFY(!list.save(Mode::Add, {u"ignored"_s, u" 报损 "_s, direction, u" 房租 "_s}, &id));
        QCOMPARE(id, ids.at(0));
        QVERIFY(!list.save(Mode::Add, {QString(), u"报溢"_s, direction, QString()}, &id));
        QCOMPARE(id, ids.at(1));
        QCOMPARE(list.all().size(), before + 2);

        auto first = list.read(ids.at(0));
        QVERIFY(first);
        QCOMPARE(first->name, u"报损"_s);
        QCOMPARE(first->direction, direction);
        // Only income/expense types keep a remark, so the other kinds read back an empty one.
        QCOMPARE(first->remark, storedRemark);
        QCOMPARE(first->builtIn, false);

        // `value(0)` yields an empty string for a kind with no directions instead of failing.
        const QString otherDirection = TypeList::directions(kind).value(0);
        QVERIFY(!list.save(Mode::Edit, {ids.at(0), u"盘亏"_s, otherDirection, u"改"_s}));
        first = list.read(ids.at(0));
        QCOMPARE(first->name, u"盘亏"_s);
        QCOMPARE(first->direction, otherDirection);
        // An edited remark shows only for income/expense types; the others still read the empty
        // stored remark.
        QCOMPARE(first->remark, kind == Kind::IncomeExpenseTypes ? u"改"_s : storedRemark);
        QCOMPARE(list.read(ids.at(1))->name, u"报溢"_s);
    }

    // The list grid's rows under the table's column names, the added row
    // last with what each kind keeps of it.
    void rows_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("added");

        QTest::newRow("payment modes")
            << Kind::PaymentModes << QStringList{u"pmid"_s, u"paymode"_s, u"remark"_s, u"issys"_s}
            << QVariantList{u"PM006"_s, u"礼券"_s, u""_s, false};
        QTest::newRow("income/expense types")
            << Kind::IncomeExpenseTypes
            << QStringList{u"categoryid"_s, u"category"_s, u"inout"_s, u"remark"_s}
            << QVariantList{u"5"_s, u"礼券"_s, u"支出"_s, u"房租"_s};
        QTest::newRow("stock change types")
            << Kind::StockChangeTypes << QStringList{u"categoryid"_s, u"category"_s, u"inout"_s}
            << QVariantList{u"qtct05"_s, u"礼券"_s, u"入库"_s};
    }

    void rows()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, added);

        TestShop shop;
        TypeList list(shop.db(), kind);
        // `keyField` and `nameField` are static and must name the first two grid columns.
        QCOMPARE(TypeList::keyField(kind), fields.at(0));
        QCOMPARE(TypeList::nameField(kind), fields.at(1));
        // Every kind comes with rows of its own.
        QVERIFY(!list.rows().isEmpty());
        // `value(1)` picks the second direction, or an empty string when the kind has fewer than
        // two.
        QVERIFY(!list.save(Mode::Add,
                           {QString(), u"礼券"_s, TypeList::directions(kind).value(1), u"房租"_s}));

        const RecordSet rows = list.rows();
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.fields(), fields);
        // The grid shows exactly as many rows as `all` returns.
        QCOMPARE(rows.count(), static_cast<int>(list.all().size()));
        const int last = rows.count() - 1;
        QVariantList values;
        for (int column = 0; column < fields.size(); ++column)
            values << rows.at(last, column);
        QCOMPARE(values, added);
        // The first payment mode is built-in, so its issys column reads true.
        if (kind == Kind::PaymentModes)
            QCOMPARE(rows.at(0, 3).toBool(), true);
    }

    // A new shop starts with the kinds of stock change and of income and
    // expense every small shop records, which the shop may delete like its own.
    void freshShopHasTheCommonKinds_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("entries"); // name:direction
        QTest::newRow("stock change types")
            << Kind::StockChangeTypes
            << QStringList{u"报损:出库"_s, u"报溢:入库"_s, u"领用:出库"_s, u"赠送:出库"_s};
        QTest::newRow("income/expense types")
            << Kind::IncomeExpenseTypes
            << QStringList{u"房租:支出"_s, u"水电费:支出"_s, u"工资:支出"_s, u"其它收入:收入"_s};
    }

    void freshShopHasTheCommonKinds()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, entries);
        TestShop shop;
        TypeList list(shop.db(), kind);
        QStringList found;
        // The common rows arrive in the listed order and none is marked built-in, so the first one
        // can be deleted like any other.
        for (const TypeList::Entry &entry : list.all()) {
            found << entry.name + u':' + entry.direction;
            QVERIFY(!entry.builtIn);
        }
        QCOMPARE(found, entries);
        const QString first = list.all().first().id;
        // No refusal for a common row that nothing uses.
        QVERIFY(!list.checkRemove(first));
        list.remove(first);
        QCOMPARE(list.all().size(), entries.size() - 1);
    }

    // Refusals of the editor and of the list's "修改", with the focus and
    // nothing written.
    void saveRefused_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("focus");

        QTest::newRow("payment mode without name")
            << Kind::PaymentModes << Mode::Add << QString() << u"  "_s << u"请填写付款方式！"_s
            << Field::Name;
        QTest::newRow("income type without name")
            << Kind::IncomeExpenseTypes << Mode::Add << QString() << u""_s << u"请填写类别名称！"_s
            << Field::Name;
        QTest::newRow("stock change type without name")
            << Kind::StockChangeTypes << Mode::Add << QString() << u" "_s << u"请填写类别名称！"_s
            << Field::Name;
        QTest::newRow("built-in payment mode edited")
            << Kind::PaymentModes << Mode::Edit << u"PM001"_s << u"现金支付"_s
            << u"系统默认项不能修改！"_s << Field::None;
    }

    void saveRefused()
    {
        QFETCH(Kind, kind);
        QFETCH(Mode, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(Field, focus);

        TypeList list(m_shops.get().db(), kind);
        const QList<TypeList::Entry> before = list.all();
        // For an edit, `checkEdit`, which the list's edit action uses, must give the same message
        // that `save` gives.
        if (mode == Mode::Edit)
            QCOMPARE(list.checkEdit(id)->message, message);
        // A built-in payment mode is refused with focus `None`, since the refusal concerns the row
        // and not an input field.
        const auto refusal =
            list.save(mode, {id, name, TypeList::directions(kind).value(0), QString()});
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        const QList<TypeList::Entry> after = list.all();
        QCOMPARE(after.size(), before.size());
        // Comparing names one by one shows that nothing was added or renamed.
        for (qsizetype i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i).name, before.at(i).name);
    }

    // A delete is refused while the row is in use (a stock change type by its
    // present name) and for built-in payment modes; otherwise it goes through.
    void remove_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<Use>("use");
        QTest::addColumn<QString>("message");

        const QString inUse = u"此类型已发生业务，不能删除！"_s;
        // Built-in and used payment modes each have their own message; the other two kinds share
        // one in-use text.
        QTest::newRow("built-in payment mode")
            << Kind::PaymentModes << true << Use::None << u"系统默认项不能删除！"_s;
        QTest::newRow("payment mode with payments")
            << Kind::PaymentModes << false << Use::Used << u"此项目已使用，不能删除！"_s;
        QTest::newRow("unused payment mode")
            << Kind::PaymentModes << false << Use::None << QString();
        QTest::newRow("income type with an entry")
            << Kind::IncomeExpenseTypes << false << Use::Used << inUse;
        QTest::newRow("unused income type")
            << Kind::IncomeExpenseTypes << false << Use::None << QString();
        QTest::newRow("stock change type named by a document")
            << Kind::StockChangeTypes << false << Use::Used << inUse;
        // The document still exists but names the old type name, so the renamed row may go.
        QTest::newRow("stock change type renamed after its document")
            << Kind::StockChangeTypes << false << Use::UsedThenRenamed << QString();
        QTest::newRow("unused stock change type")
            << Kind::StockChangeTypes << false << Use::None << QString();
    }

    void remove()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, builtIn);
        QFETCH(Use, use);
        QFETCH(QString, message);

        TestShop shop;
        Database &db = shop.db();
        TypeList list(db, kind);
        const QString direction = TypeList::directions(kind).value(0);
        // PM001 is the built-in mode used directly. Otherwise the added row's assigned key
        // replaces it.
        QString id = u"PM001"_s;
        if (!builtIn)
            QVERIFY(!list.save(Mode::Add, {QString(), u"报损"_s, direction, QString()}, &id));
        // Another row of the list that must survive every delete.
        QVERIFY(!list.save(Mode::Add, {QString(), u"其它"_s, direction, QString()}));
        const TypeList::Entry entry = *list.read(id);
        // The reference is made before any rename, so for stock change types it carries the old
        // name.
        if (use != Use::None)
            putInUse(db, kind, entry);
        // Renaming keeps the key, so only a reference by name is left pointing at nothing.
        if (use == Use::UsedThenRenamed)
            QVERIFY(!list.save(Mode::Edit, {id, u"报废"_s, entry.direction, QString()}));
        const qsizetype before = list.all().size();

        const auto refusal = list.checkRemove(id);
        if (!message.isEmpty()) {
            QVERIFY(refusal);
            QCOMPARE(refusal->message, message);
            QVERIFY(list.read(id));
            return;
        }
        QVERIFY(!refusal);
        // Payment modes have no delete question; the other two kinds ask the same one.
        QCOMPARE(TypeList::removeQuestion(kind),
                 kind == Kind::PaymentModes ? QString() : u"确定要删除吗？"_s);
        list.remove(id);
        QVERIFY(!list.read(id));
        // Exactly one row fewer, so the extra row survived.
        QCOMPARE(list.all().size(), before - 1);
    }
};

QTEST_GUILESS_MAIN(TestTypeList)
#include "tst_typelist.moc"

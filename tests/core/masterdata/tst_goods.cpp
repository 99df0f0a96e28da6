/*
 * Tests Goods: the list's search by text and status, the per-category tree listing, the column
 * texts the grid shows, reading and saving records with their refusals, deletion guarded by
 * checkRemove, and the static helpers for proposed numbers and short codes. Read-only and refused
 * cases share one shop from m_shops, which filledShop fills once with three categories and four
 * goods; cases that write use their own TestShop. save returns nothing on success or a refusal
 * with message and focus, and refusal tests check that the goods count and item 6901 are
 * unchanged.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/Goods.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = Goods::EditMode;
using Field = Goods::Field;
using Status = Goods::Status;

// These registrations let the enums travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(Goods::EditMode)
Q_DECLARE_METATYPE(Goods::Field)
Q_DECLARE_METATYPE(Goods::Status)

namespace {
// Fills only number, name, category and the short code derived from the name; every other field
// keeps Record's defaults.
Goods::Record item(const QString &id, const QString &name, const QString &categoryId)
{
    Goods::Record record;
    record.id = id;
    record.name = name;
    record.categoryId = categoryId;
    record.shortCode = Goods::shortCodeFor(name);
    return record;
}

// Sorts the ids so the comparisons do not depend on the order the query returns rows.
QStringList ids(const RecordSet &rs)
{
    QStringList result;
    for (const auto &row : rs)
        result.append(row.text(u"goodsid"_s));
    result.sort();
    return result;
}

// Counts rows straight from goodsinfo, without going through Goods, so a refused save can be shown
// to have added nothing.
int goodsCount(Database &db)
{
    return db.query(u"select count(*) as n from goodsinfo"_s).integer(u"n"_s);
}

// Writes the category directly with an empty unit and remark and zero counts; id and name bind to
// :cid and :cg in that order.
void addCategory(Database &db, const QString &id, const QString &name)
{
    db.execute(u"insert into goods_category(categoryid,category,unit,maxcount,mincount,remark) "
               "values(:cid,:cg,'',0,0,'')"_s,
               {id, name});
}

// Two categories with goods in use and stopped, and a third category that was
// deleted under its goods.
void fillShop(Database &db)
{
    addCategory(db, u"1"_s, u"饮料"_s);
    addCategory(db, u"2"_s, u"零食"_s);
    addCategory(db, u"3"_s, u"旧类别"_s);
    Goods goods(db);
    Goods::Record cola = item(u"6901"_s, u"可口可乐 500ml"_s, u"1"_s);
    cola.barcode = u"6901234567890"_s;
    Goods::Record pepsi = item(u"6902"_s, u"百事可乐"_s, u"1"_s);
    pepsi.barcode = u"6909876543210"_s;
    pepsi.stopped = true;
    pepsi.special = true;
    const Goods::Record chips = item(u"7001"_s, u"薯片"_s, u"2"_s);
    const Goods::Record orphan = item(u"9001"_s, u"旧可乐"_s, u"3"_s);
    // All four are saved while category 3 still exists, since save refuses an unknown category;
    // deleting it afterwards leaves 9001 as goods whose category is gone.
    for (const Goods::Record &record : {cola, pepsi, chips, orphan})
        QVERIFY(!goods.save(Mode::Add, record));
    db.execute(u"delete from goods_category where categoryid='3'"_s);
}
} // namespace

// The goods list's searches, the goods editor's read and save with its
// refusals, the delete, and the proposed numbers, on the engine ctest names.
class TestGoods : public QObject
{
    Q_OBJECT

private:
    FunctionShop m_shops;

    // Fills the shared shop only when get reports it was just made. search and ofCategory expect
    // only the four goods. They are declared before saveRefused and
    // duplicateNameAndBarcodeAccepted, which add A100 and 6901-2 to this same shop, and QtTest
    // runs slots in declaration order.
    Database &filledShop()
    {
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made)
            fillShop(db);
        return db;
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Number, name, barcode and short code are searched anywhere in them and
    // without regard to case; the status box picks goods in use, stopped or
    // both. Goods of a deleted category never show.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QStringList>("found");

        // KKKL is the short code item derived from the name of 6901; 6902 matches by name too but
        // is stopped.
        QTest::newRow("short code") << u"KKKL"_s << Status::InUse << QStringList{u"6901"_s};
        QTest::newRow("short code in lower case")
            << u"kkkl"_s << Status::InUse << QStringList{u"6901"_s};
        // 23456 lies inside 6901's barcode 6901234567890 only.
        QTest::newRow("part of a barcode") << u"23456"_s << Status::InUse << QStringList{u"6901"_s};
        // 001 ends both 7001 and 9001, but 9001 is left out because its category was deleted.
        QTest::newRow("part of a number")
            << u"001"_s << Status::All << QStringList{u"7001"_s}; // 9001's category is gone
        QTest::newRow("name, in use") << u"可乐"_s << Status::InUse << QStringList{u"6901"_s};
        QTest::newRow("name, stopped") << u"可乐"_s << Status::Stopped << QStringList{u"6902"_s};
        QTest::newRow("name, all") << u"可乐"_s << Status::All << QStringList{u"6901"_s, u"6902"_s};
        // The blanks around the text are dropped before matching.
        QTest::newRow("padded text") << u"  薯片 "_s << Status::InUse << QStringList{u"7001"_s};
        QTest::newRow("everything")
            << u""_s << Status::All << QStringList{u"6901"_s, u"6902"_s, u"7001"_s};
        QTest::newRow("every item in use")
            << u""_s << Status::InUse << QStringList{u"6901"_s, u"7001"_s};
        QTest::newRow("goods of a deleted category") << u"旧可乐"_s << Status::All << QStringList{};
        QTest::newRow("nothing") << u"矿泉水"_s << Status::All << QStringList{};
        // Each column is matched on its own, so text that runs from the end of one column into the
        // next finds nothing.
        QTest::newRow("number running into name") << u"6901可"_s << Status::All << QStringList{};
        QTest::newRow("name running into short code")
            << u"500mlKK"_s << Status::All << QStringList{};
        // A percent sign acts as a wildcard inside one column, and case is ignored, so ML still
        // matches 500ml in the name.
        QTest::newRow("wildcard within a name")
            << u"可口%ML"_s << Status::All << QStringList{u"6901"_s};
        QTest::newRow("wildcard across columns") << u"6901%可"_s << Status::All << QStringList{};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(Status, status);
        QFETCH(QStringList, found);
        Goods goods(filledShop());
        const auto rs = goods.search(text, status);
        // Checks emptiness on its own so that an empty result is told apart from a wrong list of
        // ids.
        QCOMPARE(rs.isEmpty(), found.isEmpty());
        QCOMPARE(ids(rs), found);
    }

    // A tree node lists its category's goods whatever their status; the root
    // lists every goods item that has a category.
    void ofCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("found");

        // An empty category id stands for the root of the tree.
        QTest::newRow("root") << u""_s << QStringList{u"6901"_s, u"6902"_s, u"7001"_s};
        QTest::newRow("with a stopped item") << u"1"_s << QStringList{u"6901"_s, u"6902"_s};
        QTest::newRow("another") << u"2"_s << QStringList{u"7001"_s};
        // Category 3 no longer exists, so 9001 is not listed even though its row still names 3.
        QTest::newRow("deleted category") << u"3"_s << QStringList{};
    }

    void ofCategory()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, found);
        Goods goods(filledShop());
        QCOMPARE(ids(goods.ofCategory(category)), found);
    }

    // The grid reads the category's name and the two flags in the same words
    // on both engines.
    void listColumns()
    {
        Goods goods(filledShop());
        // Only 6902 matches this text; its category column carries the category's name, not its
        // id, and its flags come back as words rather than booleans.
        auto rs = goods.search(u"百事"_s, Status::All);
        QVERIFY(!rs.isEmpty());
        QCOMPARE(rs.text(u"category"_s), u"饮料"_s);
        QCOMPARE(rs.text(u"isstop"_s), u"是"_s);
        QCOMPARE(rs.text(u"isspec"_s), u"是"_s);
        QCOMPARE(rs.text(u"barcode"_s), u"6909876543210"_s);
        rs = goods.ofCategory(u"2"_s);
        QCOMPARE(rs.text(u"isstop"_s), u"否"_s);
        QCOMPARE(rs.text(u"isspec"_s), u"否"_s);
        QCOMPARE(rs.text(u"category"_s), u"零食"_s);
    }

    // Every input is stored trimmed and read back with every number and flag;
    // an edit rewrites every column of the row its number names.
    void addReadAndEdit()
    {
        TestShop shop;
        addCategory(shop.db(), u"1"_s, u"饮料"_s);
        addCategory(shop.db(), u"2"_s, u"零食"_s);
        Goods goods(shop.db());

        Goods::Record input;
        input.id = u" 6901 "_s;
        input.categoryId = u"1"_s;
        input.name = u" 可口可乐 500ml "_s;
        input.shortCode = u" KKKL500ML "_s;
        input.unit = u" 瓶 "_s;
        input.barcode = u" 6901234567890 "_s;
        input.spec = u" 500ml "_s;
        input.maxCount = 200;
        input.minCount = 12.5;
        input.salePrices = {3.5, 3.4, 3.3, 3.2};
        input.minSalePrice = 3;
        input.inPrice = 2.25;
        input.costPrice = 2.3;
        input.priorPrice = 2.2;
        input.remark = u" 冷藏 "_s;
        input.special = true;
        input.stopped = false;
        input.noPoints = true;
        // Every text field is padded with blanks to show that save trims each one.
        QVERIFY(!goods.save(Mode::Add, input));

        auto read = goods.read(u"6901"_s);
        QVERIFY(read);
        QCOMPARE(read->id, u"6901"_s);
        QCOMPARE(read->categoryId, u"1"_s);
        QCOMPARE(read->category, u"饮料"_s);
        QCOMPARE(read->name, u"可口可乐 500ml"_s);
        QCOMPARE(read->shortCode, u"KKKL500ML"_s);
        QCOMPARE(read->unit, u"瓶"_s);
        QCOMPARE(read->barcode, u"6901234567890"_s);
        QCOMPARE(read->spec, u"500ml"_s);
        QCOMPARE(read->maxCount, 200.0);
        QCOMPARE(read->minCount, 12.5);
        // The four sale prices are compared as one array, so their order matters.
        QCOMPARE(read->salePrices, (std::array<double, 4>{3.5, 3.4, 3.3, 3.2}));
        QCOMPARE(read->minSalePrice, 3.0);
        QCOMPARE(read->inPrice, 2.25);
        QCOMPARE(read->costPrice, 2.3);
        QCOMPARE(read->priorPrice, 2.2);
        QCOMPARE(read->remark, u"冷藏"_s);
        QVERIFY(read->special);
        QVERIFY(!read->stopped);
        QVERIFY(read->noPoints);

        Goods::Record changed;
        changed.id = u"6901"_s;
        // The category id is padded too; Edit trims it before looking up the category, which then
        // reads back as 2 with its name.
        changed.categoryId = u" 2 "_s;
        changed.name = u"可口可乐 1L"_s;
        changed.shortCode = u"KKKL1L"_s;
        changed.unit = u"桶"_s;
        changed.barcode = u"6901111111111"_s;
        changed.spec = u"1L"_s;
        changed.maxCount = 50;
        changed.minCount = 5;
        changed.salePrices = {6.5, 6.4, 6.3, 6.2};
        changed.minSalePrice = 6;
        changed.inPrice = 4.5;
        changed.costPrice = 4.6;
        changed.priorPrice = 4.4;
        changed.remark = u""_s;
        changed.special = false;
        changed.stopped = true;
        changed.noPoints = false;
        QVERIFY(!goods.save(Mode::Edit, changed));

        read = goods.read(u"6901"_s);
        QCOMPARE(read->categoryId, u"2"_s);
        QCOMPARE(read->category, u"零食"_s);
        QCOMPARE(read->name, changed.name);
        QCOMPARE(read->shortCode, changed.shortCode);
        QCOMPARE(read->unit, changed.unit);
        QCOMPARE(read->barcode, changed.barcode);
        QCOMPARE(read->spec, changed.spec);
        QCOMPARE(read->maxCount, 50.0);
        QCOMPARE(read->minCount, 5.0);
        QCOMPARE(read->salePrices, changed.salePrices);
        QCOMPARE(read->minSalePrice, 6.0);
        QCOMPARE(read->inPrice, 4.5);
        QCOMPARE(read->costPrice, 4.6);
        QCOMPARE(read->priorPrice, 4.4);
        QCOMPARE(read->remark, u""_s);
        // QCOMPARE treats a null and an empty string as equal, so this check is what shows the
        // empty remark comes back as an empty, non-null string.
        QVERIFY(!read->remark.isNull());
        QVERIFY(!read->special);
        QVERIFY(read->stopped);
        QVERIFY(!read->noPoints);
        // Edit rewrote the one row in place instead of adding a second, and reading an unknown
        // number gives nothing.
        QCOMPARE(goodsCount(shop.db()), 1);
        QVERIFY(!goods.read(u"6902"_s));
    }

    // Refusals in their order with the focus; nothing is written. A taken
    // number is refused before the insert, whatever its case or blanks; a
    // name or barcode already used is accepted.
    void saveRefused_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("focus");

        const QString noName = u"请填写商品品名！"_s;
        const QString noNumber = u"请填写商品编号！"_s;
        const QString noCategory = u"请选择商品类别！"_s;
        const QString taken = u"商品编号已存在，请更换！"_s;
        QTest::newRow("nothing typed")
            << Mode::Add << u""_s << u""_s << u""_s << noName << Field::Name;
        // The name is checked before the number, so a blank name and a blank number give the name
        // message.
        QTest::newRow("blank name before number")
            << Mode::Add << u" "_s << u"  "_s << u"1"_s << noName << Field::Name;
        QTest::newRow("no number")
            << Mode::Add << u" "_s << u"雪碧"_s << u""_s << noNumber << Field::Number;
        QTest::newRow("no category")
            << Mode::Add << u"6903"_s << u"雪碧"_s << u""_s << noCategory << Field::Category;
        QTest::newRow("unknown category")
            << Mode::Add << u"6903"_s << u"雪碧"_s << u"99"_s << noCategory << Field::Category;
        // Category 3 was deleted in fillShop, so it is refused like one that never existed.
        QTest::newRow("deleted category")
            << Mode::Add << u"6903"_s << u"雪碧"_s << u"3"_s << noCategory << Field::Category;
        // Category comes before the taken-number check: 6901 exists, yet the blank category is
        // reported.
        QTest::newRow("no category before number taken")
            << Mode::Add << u"6901"_s << u"雪碧"_s << u" "_s << noCategory << Field::Category;
        QTest::newRow("number taken")
            << Mode::Add << u"6901"_s << u"可口可乐 500ml"_s << u"1"_s << taken << Field::Number;
        // " a100 " is trimmed and matched against A100, which saveRefused adds, regardless of
        // case.
        QTest::newRow("number taken, other case and blanks")
            << Mode::Add << u" a100 "_s << u"雪碧"_s << u"1"_s << taken << Field::Number;
        QTest::newRow("edit without name")
            << Mode::Edit << u"6901"_s << u""_s << u"1"_s << noName << Field::Name;
        // Edit passes through the same category check as Add.
        QTest::newRow("edit to an unknown category")
            << Mode::Edit << u"6901"_s << u"可口可乐"_s << u"99"_s << noCategory << Field::Category;
    }

    void saveRefused()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(Field, focus);

        Database &db = filledShop();
        Goods goods(db);
        // The rows share one shop, so A100 is added only by the first row; a second Add would
        // itself be refused as taken.
        if (!goods.read(u"A100"_s))
            QVERIFY(!goods.save(Mode::Add, item(u"A100"_s, u"雪碧"_s, u"1"_s)));
        const int before = goodsCount(db);

        const auto refusal = goods.save(mode, item(id, name, category));
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        // An unchanged count and an unchanged 6901 show that nothing was written, including by the
        // Edit rows aimed at 6901.
        QCOMPARE(goodsCount(db), before);
        const auto cola = goods.read(u"6901"_s);
        QCOMPARE(cola->name, u"可口可乐 500ml"_s);
        QCOMPARE(cola->categoryId, u"1"_s);
    }

    // Same name and barcode as another item: only the number must differ.
    void duplicateNameAndBarcodeAccepted()
    {
        Database &db = filledShop();
        Goods goods(db);
        Goods::Record twin = item(u"6901-2"_s, u"可口可乐 500ml"_s, u"1"_s);
        twin.barcode = u"6901234567890"_s;
        QVERIFY(!goods.save(Mode::Add, twin));
        // The barcode search returns both items, which shows the second save was accepted. 6901-2
        // then stays in the shared shop.
        QCOMPARE(ids(goods.search(u"6901234567890"_s, Status::All)),
                 (QStringList{u"6901"_s, u"6901-2"_s}));
    }

    // Goods on a line of any document are kept; lines of held bills do not
    // keep them.
    void remove_data()
    {
        QTest::addColumn<QString>("usedIn");
        QTest::addColumn<QString>("transType");
        QTest::addColumn<bool>("removed");

        QTest::newRow("unused") << QString() << QString() << true;
        QTest::newRow("on a sale") << u"transdetail"_s << u"前台销售"_s << false;
        QTest::newRow("on a purchase") << u"transdetail"_s << u"采购入库"_s << false;
        QTest::newRow("on a held bill only") << u"transsubdetail"_s << QString() << true;
    }

    void remove()
    {
        QFETCH(QString, usedIn);
        QFETCH(QString, transType);
        QFETCH(bool, removed);

        TestShop shop;
        Database &db = shop.db();
        addCategory(db, u"1"_s, u"饮料"_s);
        Goods goods(db);
        QVERIFY(!goods.save(Mode::Add, item(u"6901"_s, u"可口可乐"_s, u"1"_s)));
        QVERIFY(!goods.save(Mode::Add, item(u"6902"_s, u"百事可乐"_s, u"1"_s)));
        // A transdetail line needs a transinfo header; both document types given are refused
        // alike, so the type has no effect on the result.
        if (usedIn == u"transdetail"_s) {
            db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                       "values('XS250101120001',:tt,'2025-01-01 12:00:00','','000')"_s,
                       {transType});
            db.execute(u"insert into transdetail(transcode,goodsid,goodscost,goodsprice,rebate,"
                       "reprice,num,nmoney) values('XS250101120001','6901',2,3,1,3,1,3)"_s);
        } else if (usedIn == u"transsubdetail"_s) {
            // A held bill, with its header not finished and one line naming 6901, does not block
            // the delete.
            db.execute(u"insert into transsubinfo(transcode,transdate,csid,finished) "
                       "values('GD250101120001','2025-01-01 12:00:00','',false)"_s);
            db.execute(u"insert into transsubdetail(transcode,goodsid,goodsname,unit,goodscost,"
                       "goodsprice,rebate,num,nmoney,outnum) "
                       "values('GD250101120001','6901','可口可乐','瓶',2,3,1,1,3,0)"_s);
        }

        // removeQuestion is static and puts the given name between the brackets.
        QCOMPARE(Goods::removeQuestion(u"可口可乐"_s), u"确定要删除商品【可口可乐】吗？"_s);
        const auto refusal = goods.checkRemove(u"6901"_s);
        if (!removed) {
            QVERIFY(refusal);
            // The refusal names the item by its name, not its number.
            QCOMPARE(refusal->message, u"商品【可口可乐】已被使用，不能删除。"_s);
            QVERIFY(goods.read(u"6901"_s));
            return;
        }
        QVERIFY(!refusal);
        goods.remove(u"6901"_s);
        QVERIFY(!goods.read(u"6901"_s));
        QVERIFY(goods.read(u"6902"_s));
        // Only 6901 is gone; the other item is untouched.
        QCOMPARE(goodsCount(db), 1);
    }

    // The category's number and the milliseconds since start, at least four
    // digits.
    void autoNumber_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("number");

        // Category 12 followed by 345 padded to four digits, 0345, gives 120345.
        QTest::newRow("padded") << u"12"_s << qint64(345) << u"120345"_s;
        // 86400123 is longer than four digits and is kept whole after the 3.
        QTest::newRow("longer than four") << u"3"_s << qint64(86400123) << u"386400123"_s;
        QTest::newRow("exactly four") << u"7"_s << qint64(1234) << u"71234"_s;
        // Zero pads to 0000, giving 100000.
        QTest::newRow("zero") << u"10"_s << qint64(0) << u"100000"_s;
    }

    void autoNumber()
    {
        QFETCH(QString, category);
        QFETCH(qint64, ms);
        QFETCH(QString, number);
        QCOMPARE(Goods::autoNumber(category, ms), number);
    }

    // The machine's own time since start follows the same rule.
    void autoNumberNow()
    {
        // Reading the clock before and after the call brackets the value it used; mid(2) drops the
        // two-character category 12 to recover it.
        const qint64 before = Goods::msSinceBoot();
        const QString number = Goods::autoNumber(u"12"_s);
        const qint64 after = Goods::msSinceBoot();
        QVERIFY(before > 0);
        QVERIFY(number.startsWith(u"12"_s));
        const qint64 ms = number.mid(2).toLongLong();
        QVERIFY2(ms >= before && ms <= after, qPrintable(number));
    }

    void shortCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");

        // The blanks around the name are dropped, and 500ml ends as 500ML, so the code comes out
        // upper case.
        QTest::newRow("mixed, trimmed") << u" 可口可乐 500ml "_s << u"KKKL500ML"_s;
        // A name with no letters or digits gives an empty short code.
        QTest::newRow("punctuation only") << u" ，。! "_s << u""_s;
    }

    void shortCode()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QCOMPARE(Goods::shortCodeFor(name), code);
    }
};

QTEST_GUILESS_MAIN(TestGoods)
#include "tst_goods.moc"

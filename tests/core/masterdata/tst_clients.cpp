/*
 * Tests Clients, the store of clients and members. It covers search, ofType and balance for the
 * list, read and save for the editor, checkRemove and remove, and clearing every client's points.
 * save returns an empty optional on success, or a refusal with a message and the field to focus.
 * Tests that may share a shop take it from m_shops and add their fixture only when get reports the
 * shop was just made; the others build their own TestShop. The built-in client 000 exists in every
 * shop and appears in the expected lists.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/Clients.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Mode = Clients::EditMode;
using Field = Clients::Field;
using Record = Clients::Record;

// Declared so that both enums can serve as QTest data columns.
Q_DECLARE_METATYPE(Clients::EditMode)
Q_DECLARE_METATYPE(Clients::Field)

namespace {
Record client(const QString &id, const QString &name, const QString &type = u"1"_s,
              const QString &level = u"MV01"_s)
{
    // Defaults to type 1 and level MV01, joined on 2025-03-01, with the first member mode on
    // offer; every save of such a record in these tests is accepted.
    Record record;
    record.id = id;
    record.name = name;
    record.categoryId = type;
    record.levelId = level;
    record.joined = QDate(2025, 3, 1);
    record.memberMode = Clients::memberModes().at(0);
    return record;
}

// The clientid of each row, in the order the rows come.
QStringList ids(const RecordSet &rows)
{
    QStringList result;
    for (const auto &row : rows)
        result << row.text(u"clientid"_s);
    return result;
}

// The value of a field in the row of a client.
QVariant cell(const RecordSet &rows, const QString &id, const QString &field)
{
    for (const auto &row : rows) {
        if (row.text(u"clientid"_s) == id)
            return row.value(field);
    }
    // Returns a text that no expected value equals, so a missing client fails the comparison and
    // also fails an isNull check instead of reading as null.
    return u"<no row>"_s;
}

void addTypeAndLevel(Database &db)
{
    // Adds type 2 and level MV02 beside type 1 and MV01, which the shop already holds.
    db.execute(u"insert into client_category(categoryid,category) values('2','批发客户')"_s);
    db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
               "values('MV02','金卡会员',0.9,1000)"_s);
}

void addMoney(Database &db, const QString &id, double amount)
{
    // Adds one stored-value movement of the given amount. A client's balance is the sum, for
    // example 100 + (-30.5) = 69.5.
    db.execute(u"insert into client_fill_money(clientid,eventmoney,eventtype,eventdate,remark,"
               "operid) values(:cid,:m,'会员充值','2025-03-01 10:00:00','','000')"_s,
               {id, amount});
}
} // namespace

// Clients and members: the list's search with type, level and balance, the
// editor's read and save with its refusals, delete and clearing points, on
// the engine ctest names.
class TestClients : public QObject
{
    Q_OBJECT

private:
    // Hands out a shop across calls: get(&made) sets made when it has just built one, and
    // cleanupTestCase releases it.
    FunctionShop m_shops;

    // Beside the built-in 000: two listed clients, one of another type and
    // level with stored value, and two that lost their type or level.
    static void addSearchFixture(Database &db)
    {
        addTypeAndLevel(db);
        Clients clients(db);
        Record first = client(u"C1001"_s, u"张三超市"_s);
        first.shortCode = u"ZSCS"_s;
        first.linker = u"李四"_s;
        first.tel = u"010-88886666"_s;
        first.mobile = u"13900001111"_s;
        QVERIFY(!clients.save(Mode::Add, first));
        Record second = client(u"C2002"_s, u"王五商店"_s, u"2"_s, u"MV02"_s);
        second.shortCode = u"WWSD"_s;
        second.linker = u"赵六"_s;
        second.tel = u"020-1234"_s;
        QVERIFY(!clients.save(Mode::Add, second));
        addMoney(db, u"C2002"_s, 100);
        addMoney(db, u"C2002"_s, -30.5);
        // Both are saved valid and then pointed at type 99 and level MV99, which do not exist,
        // bypassing save. Their names contain 张三, yet the search never lists them.
        QVERIFY(!clients.save(Mode::Add, client(u"C3003"_s, u"张三无类别"_s)));
        QVERIFY(!clients.save(Mode::Add, client(u"C4004"_s, u"张三无级别"_s)));
        db.execute(u"update clientinfo set categoryid='99' where clientid='C3003'"_s);
        db.execute(u"update clientinfo set levelid='MV99' where clientid='C4004'"_s);
    }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Every input is stored trimmed (the member mode as given) and read
    // back; the date as YYYY-MM-DD. An edit rewrites every column but keeps
    // the number it was opened with.
    void addReadAndEdit()
    {
        TestShop shop;
        addTypeAndLevel(shop.db());
        Clients clients(shop.db());

        // Positional initialisation in Record's member order: id, type, name, short code, joined,
        // discount, sale price, member mode, level, points, remark, contact, tel, mobile, fax,
        // address, postcode, homepage, email, area. The reads below check each field.
        const Record input{u" M001 "_s,
                           u" 2 "_s,
                           u" 张三 "_s,
                           u" ZS "_s,
                           QDate(2025, 3, 1),
                           0.95,
                           2,
                           u"储值模式"_s,
                           u" MV02 "_s,
                           120,
                           u" 老客户 "_s,
                           u" 李四 "_s,
                           u" 010-1 "_s,
                           u" 139 "_s,
                           u" 010-2 "_s,
                           u" 北京路1号 "_s,
                           u" 100000 "_s,
                           u" www.b.cn "_s,
                           u" a@b.cn "_s,
                           u" 北京 "_s};
        QVERIFY(!clients.save(Mode::Add, input));

        auto read = clients.read(u"M001"_s);
        QVERIFY(read);
        QCOMPARE(read->id, u"M001"_s);
        QCOMPARE(read->categoryId, u"2"_s);
        QCOMPARE(read->name, u"张三"_s);
        QCOMPARE(read->shortCode, u"ZS"_s);
        QCOMPARE(read->joined, QDate(2025, 3, 1));
        QCOMPARE(read->discount, 0.95);
        QCOMPARE(read->salePrice, 2);
        QCOMPARE(read->memberMode, u"储值模式"_s);
        QCOMPARE(read->levelId, u"MV02"_s);
        QCOMPARE(read->points, 120.0);
        QCOMPARE(read->remark, u"老客户"_s);
        QCOMPARE(read->linker, u"李四"_s);
        QCOMPARE(read->tel, u"010-1"_s);
        QCOMPARE(read->mobile, u"139"_s);
        QCOMPARE(read->fax, u"010-2"_s);
        QCOMPARE(read->address, u"北京路1号"_s);
        QCOMPARE(read->postcode, u"100000"_s);
        QCOMPARE(read->homepage, u"www.b.cn"_s);
        QCOMPARE(read->email, u"a@b.cn"_s);
        QCOMPARE(read->area, u"北京"_s);
        QVERIFY(!read->builtIn);
        // The date column holds the text 2025-03-01, and isdef was written for the added client.
        const auto stored =
            shop.db().query(u"select indate,isdef from clientinfo where clientid='M001'"_s);
        QCOMPARE(stored.text(u"indate"_s), u"2025-03-01"_s);
        QVERIFY(!stored.value(u"isdef"_s).isNull());

        const Record changed{u"ignored"_s,
                             u"1"_s,
                             u"张三丰"_s,
                             u"ZSF"_s,
                             QDate(2024, 12, 31),
                             1,
                             0,
                             u"折扣模式"_s,
                             u"MV01"_s,
                             7,
                             u"换了地址"_s,
                             u"王五"_s,
                             u"020-1"_s,
                             u"138"_s,
                             u"020-2"_s,
                             u"广州路2号"_s,
                             u"510000"_s,
                             u"www.d.cn"_s,
                             u"c@d.cn"_s,
                             u"广州"_s};
        // The record's own id is not used: the third argument picks the row, so no client
        // "ignored" appears.
        QVERIFY(!clients.save(Mode::Edit, changed, u"M001"_s));
        QVERIFY(!clients.read(u"ignored"_s));
        read = clients.read(u"M001"_s);
        QCOMPARE(read->categoryId, changed.categoryId);
        QCOMPARE(read->name, changed.name);
        QCOMPARE(read->shortCode, changed.shortCode);
        QCOMPARE(read->joined, changed.joined);
        QCOMPARE(read->discount, changed.discount);
        QCOMPARE(read->salePrice, changed.salePrice);
        QCOMPARE(read->memberMode, changed.memberMode);
        QCOMPARE(read->levelId, changed.levelId);
        QCOMPARE(read->points, changed.points);
        QCOMPARE(read->remark, changed.remark);
        QCOMPARE(read->linker, changed.linker);
        QCOMPARE(read->tel, changed.tel);
        QCOMPARE(read->mobile, changed.mobile);
        QCOMPARE(read->fax, changed.fax);
        QCOMPARE(read->address, changed.address);
        QCOMPARE(read->postcode, changed.postcode);
        QCOMPARE(read->homepage, changed.homepage);
        QCOMPARE(read->email, changed.email);
        QCOMPARE(read->area, changed.area);
        // The built-in client is untouched.
        QCOMPARE(clients.read(u"000"_s)->name, u"零散客户"_s);
        QVERIFY(clients.read(u"000"_s)->builtIn);
    }

    // The search looks in number, name, short code, contact and phones,
    // without regard to case; clients whose type or level is gone never show.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");

        // Empty text lists every shown client in number order, with the built-in 000 first.
        QTest::newRow("everything") << u""_s << QStringList{u"000"_s, u"C1001"_s, u"C2002"_s};
        QTest::newRow("short code, other case") << u"zscs"_s << QStringList{u"C1001"_s};
        QTest::newRow("part of the name") << u"张三"_s << QStringList{u"C1001"_s};
        QTest::newRow("part of the number") << u"200"_s << QStringList{u"C2002"_s};
        QTest::newRow("contact") << u"赵六"_s << QStringList{u"C2002"_s};
        QTest::newRow("part of the phone") << u"8888"_s << QStringList{u"C1001"_s};
        QTest::newRow("mobile") << u"1390000"_s << QStringList{u"C1001"_s};
        // Quote text finds nothing instead of matching every row.
        QTest::newRow("pattern signs are bound, not spliced") << u"' or '1'='1"_s << QStringList();
        QTest::newRow("nothing") << u"不存在"_s << QStringList();
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);

        // The fixture is added only when get has just made the shop, so rows that reuse it do not
        // insert the same clients twice.
        bool made = false;
        Database &db = m_shops.get(&made).db();
        if (made)
            addSearchFixture(db);
        const auto rows = Clients(db).search(text);
        QCOMPARE(ids(rows), found);
        // isEmpty must agree with whether the expected list is empty.
        QCOMPARE(!rows.isEmpty(), !found.isEmpty());
    }

    // Each row carries its type and level names and its stored-value
    // balance, empty without movements.
    void typeLevelAndBalanceColumns()
    {
        TestShop shop;
        addSearchFixture(shop.db());
        Clients clients(shop.db());
        const auto rows = clients.search(QString());
        QCOMPARE(cell(rows, u"C2002"_s, u"category"_s).toString(), u"批发客户"_s);
        QCOMPARE(cell(rows, u"C2002"_s, u"levelname"_s).toString(), u"金卡会员"_s);
        // C2002's remain is 100 - 30.5 = 69.5. C1001 has no movements, so its remain is null in
        // the list while balance gives 0.
        QCOMPARE(cell(rows, u"C2002"_s, u"remain"_s).toDouble(), 69.5);
        QCOMPARE(cell(rows, u"C1001"_s, u"category"_s).toString(), u"零散客户"_s);
        QCOMPARE(cell(rows, u"C1001"_s, u"levelname"_s).toString(), u"普通会员"_s);
        QVERIFY(cell(rows, u"C1001"_s, u"remain"_s).isNull());
        QCOMPARE(cell(rows, u"C1001"_s, u"tel"_s).toString(), u"010-88886666"_s);

        QCOMPARE(clients.balance(u"C2002"_s), 69.5);
        QCOMPARE(clients.balance(u"C1001"_s), 0.0);

        // A type's clients carry the same columns; the one whose level is
        // gone stays out there too.
        const auto ofType = clients.ofType(u"1"_s);
        // C4004 has type 1 but level MV99, so it is missing here. C3003 has type 99, which is why
        // ofType("99") is empty.
        QCOMPARE(ids(ofType), (QStringList{u"000"_s, u"C1001"_s}));
        QCOMPARE(cell(ofType, u"C1001"_s, u"levelname"_s).toString(), u"普通会员"_s);
        const auto second = clients.ofType(u"2"_s);
        QCOMPARE(ids(second), QStringList{u"C2002"_s});
        QCOMPARE(cell(second, u"C2002"_s, u"remain"_s).toDouble(), 69.5);
        QVERIFY(clients.ofType(u"99"_s).isEmpty());
    }

    // buyprice shows the name of its sale price; the other columns and a
    // value without a name stay as they were.
    void priceNames()
    {
        TestShop shop;
        Database &db = shop.db();
        Clients clients(db);
        // Sale prices 0 to 4 against four names: prices 0 to 3 map to names[0] to names[3], and 4
        // has no name.
        for (int price = 0; price < 5; ++price) {
            Record record = client(u"P%1"_s.arg(price), u"客户%1"_s.arg(price));
            record.salePrice = price;
            QVERIFY(!clients.save(Mode::Add, record));
        }
        const QStringList names{u"零售价"_s, u"会员价"_s, u"批发价"_s, u"团购价"_s};
        const auto rows = Clients::withPriceNames(clients.search(u"P"_s), names);
        QCOMPARE(ids(rows), (QStringList{u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s, u"P4"_s}));
        for (int price = 0; price < 4; ++price)
            QCOMPARE(cell(rows, u"P%1"_s.arg(price), u"buyprice"_s).toString(), names[price]);
        // Without a name, the number stays and reads back as 4.
        QCOMPARE(cell(rows, u"P4"_s, u"buyprice"_s).toInt(), 4);
        QCOMPARE(cell(rows, u"P1"_s, u"clientname"_s).toString(), u"客户1"_s);
        QCOMPARE(cell(rows, u"P1"_s, u"levelname"_s).toString(), u"普通会员"_s);
        // An empty set stays empty.
        QVERIFY(Clients::withPriceNames(RecordSet(), names).isEmpty());
    }

    // Refusals in their order with the focus; nothing is written.
    void saveRefused_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Field>("focus");

        const QString noNumber = u"请填写客户编号！"_s;
        const QString noName = u"请填写客户名称！"_s;
        const QString noType = u"请选择客户类型！"_s;
        const QString noLevel = u"请选择会员级别！"_s;
        const QString taken = u"客户编号已经存在，请更换客户编号！"_s;
        const QString t = u"1"_s;
        const QString l = u"MV01"_s;
        // The rows show the order of checks: number, name, type, level, then whether the number is
        // taken. Each "before" row puts two faults in one record and expects the earlier one.
        QTest::newRow("no number")
            << Mode::Add << u""_s << u"李四"_s << t << l << noNumber << Field::Number;
        QTest::newRow("blank number before the rest")
            << Mode::Add << u"  "_s << u" "_s << u""_s << u""_s << noNumber << Field::Number;
        QTest::newRow("no name") << Mode::Add << u"K9"_s << u"  "_s << t << l << noName
                                 << Field::Name;
        QTest::newRow("no name before no type")
            << Mode::Add << u"K9"_s << u""_s << u""_s << l << noName << Field::Name;
        QTest::newRow("no type") << Mode::Add << u"K9"_s << u"李四"_s << u""_s << l << noType
                                 << Field::Type;
        QTest::newRow("no type before no level")
            << Mode::Add << u"K9"_s << u"李四"_s << u" "_s << u""_s << noType << Field::Type;
        QTest::newRow("no level") << Mode::Add << u"K9"_s << u"李四"_s << t << u""_s << noLevel
                                  << Field::Level;
        QTest::newRow("edit without level")
            << Mode::Edit << u"K1"_s << u"李四"_s << t << u""_s << noLevel << Field::Level;
        QTest::newRow("number taken")
            << Mode::Add << u"K1"_s << u"李四"_s << t << l << taken << Field::Number;
        // The taken check trims and ignores case, so " k1 " collides with K1.
        QTest::newRow("number taken, other case and spaces")
            << Mode::Add << u" k1 "_s << u"李四"_s << t << l << taken << Field::Number;
        QTest::newRow("built-in number taken")
            << Mode::Add << u"000"_s << u"李四"_s << t << l << taken << Field::Number;
        // A missing level is refused before the duplicate number K1 is noticed.
        QTest::newRow("no level before number taken")
            << Mode::Add << u"K1"_s << u"李四"_s << t << u""_s << noLevel << Field::Level;
    }

    void saveRefused()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, level);
        QFETCH(QString, message);
        QFETCH(Field, focus);

        bool made = false;
        TestShop &shop = m_shops.get(&made);
        Clients clients(shop.db());
        // K1 is added once per shop and must survive every refused row unchanged.
        if (made)
            QVERIFY(!clients.save(Mode::Add, client(u"K1"_s, u"张三"_s)));

        // id is both the record's number and, for Edit, the number the editor was opened with.
        const auto refusal = clients.save(mode, client(id, name, type, level), id);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        // After a refusal, only 000 and K1 are listed, and K1 keeps its name and level.
        QCOMPARE(ids(clients.search(QString())), (QStringList{u"000"_s, u"K1"_s}));
        QCOMPARE(clients.read(u"K1"_s)->name, u"张三"_s);
        QCOMPARE(clients.read(u"K1"_s)->levelId, u"MV01"_s);
    }

    // Only the built-in client and clients named by a sale or sale return
    // are kept; stored value, gift exchanges and other documents do not
    // stand in the way.
    void remove_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("usedIn");
        QTest::addColumn<QString>("refusal");

        // The name is 客户 plus the number, as saved below, so R2 expects 客户【客户R2】.
        const QString used = u"客户【客户%1】已被使用，不能删除。"_s;
        QTest::newRow("unused") << u"R1"_s << QString() << QString();
        QTest::newRow("built in") << u"000"_s << QString()
                                  << u"客户【零散客户】为系统默认客户，不能删除。"_s;
        QTest::newRow("front-desk sale") << u"R2"_s << u"前台销售"_s << used.arg(u"R2"_s);
        QTest::newRow("wholesale") << u"R3"_s << u"销售出库"_s << used.arg(u"R3"_s);
        QTest::newRow("sale return") << u"R4"_s << u"销售退货"_s << used.arg(u"R4"_s);
        // A purchase document naming the client number does not block removal.
        QTest::newRow("purchase naming the number") << u"R5"_s << u"采购入库"_s << QString();
        QTest::newRow("stored value only") << u"R6"_s << u"stored value"_s << QString();
        QTest::newRow("gift exchange only") << u"R7"_s << u"gift"_s << QString();
    }

    void remove()
    {
        QFETCH(QString, id);
        QFETCH(QString, usedIn);
        QFETCH(QString, refusal);

        Database &db = m_shops.get().db();
        Clients clients(db);
        // 000 is built in, so only other ids are added.
        if (id != u"000"_s)
            QVERIFY(!clients.save(Mode::Add, client(id, u"客户"_s + id)));
        // usedIn picks what refers to the client: a stored-value movement, a gift exchange in
        // changegoodslog, or a transinfo document whose transtype is usedIn and whose csid is the
        // client.
        if (usedIn == u"stored value"_s) {
            addMoney(db, id, 50);
        } else if (usedIn == u"gift"_s) {
            db.execute(u"insert into changegoodslog(memid,goodsid,changedate,cgnum,cgintegral,"
                       "operid) values(:m,'G1','2025-03-01 10:00:00',1,100,'000')"_s,
                       {id});
        } else if (!usedIn.isEmpty()) {
            db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                       "values(:tc,:tt,'2025-03-01 12:00:00',:cs,'000')"_s,
                       {u"D"_s + id, usedIn, id});
        }
        // Counted before removal, so a successful remove must lower the count by one.
        const int before = clients.search(QString()).count();
        const QString name = clients.read(id)->name;
        // The question puts the name between the marks.
        QCOMPARE(Clients::removeQuestion(name), u"确定要删除客户【"_s + name + u"】吗？"_s);

        // checkRemove only reports. On a refusal the client is still readable and the row ends
        // there.
        const auto refused = clients.checkRemove(id);
        if (!refusal.isEmpty()) {
            QVERIFY(refused);
            QCOMPARE(refused->message, refusal);
            QVERIFY(clients.read(id));
            return;
        }
        QVERIFY(!refused);
        clients.remove(id);
        QVERIFY(!clients.read(id));
        QCOMPARE(clients.search(QString()).count(), before - 1);
    }

    // Every client's points go to 0; levels stay as they were.
    void clearPoints()
    {
        TestShop shop;
        Database &db = shop.db();
        addTypeAndLevel(db);
        Clients clients(db);
        Record gold = client(u"G1"_s, u"金卡"_s, u"2"_s, u"MV02"_s);
        gold.points = 1500;
        QVERIFY(!clients.save(Mode::Add, gold));
        Record plain = client(u"G2"_s, u"普通"_s);
        plain.points = 35.5;
        QVERIFY(!clients.save(Mode::Add, plain));

        QCOMPARE(Clients::clearPointsQuestion(), u"清除后将不能恢复，是否将会员积分清零？"_s);
        // All three rows, the built-in 000 included, end at 0 points, and each level stays: G1
        // keeps MV02 although its 1500 points are gone.
        clients.clearAllPoints();
        const auto rows = db.query(u"select clientid,levelid,integral from clientinfo "
                                   "order by clientid"_s);
        QCOMPARE(rows.count(), 3);
        for (const auto &row : rows)
            QCOMPARE(row.number(u"integral"_s), 0.0);
        QCOMPARE(clients.read(u"G1"_s)->levelId, u"MV02"_s);
        QCOMPARE(clients.read(u"G2"_s)->levelId, u"MV01"_s);
        QCOMPARE(clients.read(u"000"_s)->levelId, u"MV01"_s);
    }
};

QTEST_GUILESS_MAIN(TestClients)
#include "tst_clients.moc"

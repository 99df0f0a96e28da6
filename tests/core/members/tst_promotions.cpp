/*
 * Checks Promotions and LabelGoods. Promotions keeps promotion prices for one goods over a date
 * range, stored by id. It lists them by search text and by whether they are over, and looks up
 * goods for its editor. LabelGoods lists goods with one of their four prices for labels and tests
 * barcodes for EAN-13. Tests that read or are refused share the fixture shop; the edit test uses a
 * fresh one.
 */
#include "FunctionShop.h"

#include "core/data/Database.h"
#include "core/members/LabelGoods.h"
#include "core/members/Promotions.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Goods G1 可乐 (category C1, prices 3/2.9/2.8/2.7), G2 雪碧 (C2), G3 停用 (stopped);
// promotions of G1 for January and May 2026.
void addFixture(Database &db)
{
    const auto goods = [&](const QString &id, const QString &category, const QString &name,
                           const QString &code, const QString &barcode, bool stopped) {
        // Every goods row gets the same prices: 3, 2.9, 2.8 and 2.7 in saleprice1 to saleprice4.
        // The label tests pick one of them by index 0 to 3.
        db.execute(u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,spec,"
                   "costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop) "
                   "values(:id,:c,:n,:jm,:bc,'瓶','500ml',2,3,2.9,2.8,2.7,false,:st)"_s,
                   {id, category, name, code, barcode, stopped});
    };
    goods(u"G1"_s, u"C1"_s, u"可乐"_s, u"KL"_s, u"6901234567892"_s, false);
    goods(u"G2"_s, u"C2"_s, u"雪碧"_s, u"XB"_s, u"ABC-1"_s, false);
    goods(u"G3"_s, u"C1"_s, u"停用可乐"_s, u"TYKL"_s, u"6900000000000"_s, true);
    Promotions promotions(db);
    // The record holds the id, the goods, the first day, the last day, four prices and whether
    // discounts are allowed. The id is 0 on Add, and the operator id comes last.
    QVERIFY(!promotions.save(EditMode::Add,
                             {0, u"G1"_s, QDate(2026, 1, 1), QDate(2026, 1, 31), {2, 2, 2, 2}, false},
                             u"000"_s));
    QVERIFY(!promotions.save(EditMode::Add,
                             {0, u"G1"_s, QDate(2026, 5, 1), QDate(2026, 5, 31), {2.5, 2.4, 2.3, 2.2},
                              true},
                             u"000"_s));
}

// Finds a promotion by its first day, given as yyyy-MM-dd text. Each fixture promotion begins on a
// different day.
int idOf(Database &db, const QString &firstDay)
{
    return db.query(u"select id from goodsactionlog where actionbegin=:b"_s, {firstDay})
        .integer(u"id"_s);
}
} // namespace

// Promotions kept by id, and the goods the label window lists.
class TestPromotions : public QObject
{
    Q_OBJECT

    FunctionShop m_shops;

    Database &shop() { return m_shops.db(addFixture); }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    void currentOrOver_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("over");
        QTest::addColumn<int>("rows");
        // Not over means the last day is today or later, so May's promotion is still listed on May
        // 31. January's promotion ended on the 31st and counts as over.
        QTest::newRow("last day of May is not over") << QDate(2026, 5, 31) << false << 1;
        QTest::newRow("on the last day of May only January is over") << QDate(2026, 5, 31) << true << 1;
        QTest::newRow("the day after, both over") << QDate(2026, 6, 1) << true << 2;
        QTest::newRow("the day after, none current") << QDate(2026, 6, 1) << false << 0;
        // Promotions that have not begun yet are listed among those not over, so both show in
        // December 2025.
        QTest::newRow("future ones are listed as not over") << QDate(2025, 12, 1) << false << 2;
    }

    void currentOrOver()
    {
        QFETCH(QDate, today);
        QFETCH(bool, over);
        QFETCH(int, rows);
        const auto rs = Promotions(shop()).list(QString(), over, today);
        QCOMPARE(rs.count(), rows);
        if (!rs.isEmpty())
            QCOMPARE(rs.text(u"goodsname"_s), u"可乐"_s);
    }

    void listSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        // With a date before both promotions, every match lists both promotions of G1. kl matches
        // KL in any case.
        QTest::newRow("short code") << u"kl"_s << 2;
        // 4567 appears inside G1's barcode.
        QTest::newRow("barcode part") << u"4567"_s << 2;
        QTest::newRow("other goods") << u"雪碧"_s << 0;
        QTest::newRow("goods number, any case") << u"g1"_s << 2;
        QTest::newRow("name") << u"可乐"_s << 2;
        // The text is matched against each column on its own, so the end of a name joined to a
        // short code matches nothing.
        QTest::newRow("not across two columns") << u"乐KL"_s << 0;
        QTest::newRow("quote") << u"'"_s << 0;
    }

    void listSearch()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        const auto rs = Promotions(shop()).list(text, false, QDate(2025, 1, 1));
        QCOMPARE(rs.count(), rows);
    }

    // Editing May's promotion leaves January's as it was.
    void editTouchesOnlyItsOwnPromotion()
    {
        TestShop fresh;
        Database &db = fresh.db();
        addFixture(db);
        Promotions promotions(db);
        auto may = promotions.read(idOf(db, u"2026-05-01"_s));
        QVERIFY(may);
        QCOMPARE(may->prices[1], 2.4);
        QVERIFY(may->allowDiscount);
        // The read record is edited and saved by its id, so only the May row changes.
        may->lastDay = QDate(2026, 5, 15);
        may->prices = {1.5, 1.5, 1.5, 1.5};
        QVERIFY(!promotions.save(EditMode::Edit, *may, u"000"_s));

        const auto january = promotions.read(idOf(db, u"2026-01-01"_s));
        QCOMPARE(january->lastDay, QDate(2026, 1, 31));
        QCOMPARE(january->prices[0], 2.0);
        QVERIFY(!january->allowDiscount);
        const auto edited = promotions.read(may->id);
        QCOMPARE(edited->lastDay, QDate(2026, 5, 15));
        QCOMPARE(edited->prices[3], 1.5);

        // remove also works by id, and it leaves January's promotion in place.
        promotions.remove(may->id);
        QVERIFY(!promotions.read(may->id));
        QVERIFY(promotions.read(january->id));
    }

    void editorRefusals_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QString>("message");
        const QDate d(2026, 7, 1);
        QTest::newRow("no goods") << u" "_s << d << d << u"请填写商品编号！"_s;
        QTest::newRow("unknown goods") << u"NOPE"_s << d << d << u"没有此商品信息！"_s;
        // d.addDays(-1) is June 30, one day before the first day.
        QTest::newRow("ends before it begins") << u"G2"_s << d << d.addDays(-1)
                                               << u"结束日期不能早于开始日期！"_s;
    }

    void editorRefusals()
    {
        QFETCH(QString, goods);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QString, message);
        Database &db = shop();
        const auto refusal =
            Promotions(db).save(EditMode::Add, {0, goods, first, last, {}, false}, u"000"_s);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        // Refused saves add nothing: the fixture's two promotions are still the only rows.
        QCOMPARE(db.query(u"select count(*) as n from goodsactionlog"_s).integer(u"n"_s), 2);
    }

    void goodsLookup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("rows");
        // Without exact, findGoods matches part of the name, barcode or short code in any case,
        // and skips stopped goods. 可乐 finds G1 but not G3.
        QTest::newRow("typed part finds goods in use") << u"可乐"_s << false << 1;
        QTest::newRow("barcode part") << u"ABC"_s << false << 1;
        QTest::newRow("barcode part, any case") << u"abc-"_s << false << 1;
        QTest::newRow("short code, any case, in use only") << u"kl"_s << false << 1;
        QTest::newRow("stopped goods are not found") << u"停用"_s << false << 0;
        QTest::newRow("not across two columns") << u"乐KL"_s << false << 0;
        // With exact, the whole goods number must match, and stopped goods are found too.
        QTest::newRow("exact number of a stopped one") << u"G3"_s << true << 1;
        QTest::newRow("exact wants the whole number") << u"G"_s << true << 0;
    }

    void goodsLookup()
    {
        QFETCH(QString, text);
        QFETCH(bool, exact);
        QFETCH(int, rows);
        const auto rs = Promotions(shop()).findGoods(text, exact);
        QCOMPARE(rs.count(), rows);
        // isDropped is checked on single characters: + and - are dropped, while letters such as G
        // are kept.
        QVERIFY(Promotions::isDropped(u'+') && Promotions::isDropped(u'-'));
        QVERIFY(!Promotions::isDropped(u'G'));
    }

    void labelGoods_data()
    {
        QTest::addColumn<int>("priceIndex");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<double>("firstPrice");
        QTest::newRow("all, price 1")
            << 0 << QString() << QString() << QStringList{u"G1"_s, u"G2"_s, u"G3"_s} << 3.0;
        QTest::newRow("third price")
            << 2 << QString() << QString() << QStringList{u"G1"_s, u"G2"_s, u"G3"_s} << 2.8;
        QTest::newRow("category with stopped goods")
            << 0 << u"C1"_s << QString() << QStringList{u"G1"_s, u"G3"_s} << 3.0;
        // The category is bound as a value, so the quote inside it matches no category and the
        // list is empty.
        QTest::newRow("category id is only a value")
            << 0 << u"C1' or '1'='1"_s << QString() << QStringList{} << 0.0;
        QTest::newRow("search by short code")
            << 3 << QString() << u"xb"_s << QStringList{u"G2"_s} << 2.7;
        // 690 appears inside the barcodes of G1 and G3 but not inside G2's. Unlike findGoods, this
        // search keeps stopped goods.
        QTest::newRow("search by barcode part, stopped goods too")
            << 0 << QString() << u"690"_s << QStringList{u"G1"_s, u"G3"_s} << 3.0;
        QTest::newRow("search by short code of four, any case")
            << 1 << QString() << u"tykl"_s << QStringList{u"G3"_s} << 2.9;
        QTest::newRow("search not across two columns")
            << 0 << QString() << u"乐KL"_s << QStringList{} << 0.0;
    }

    void labelGoods()
    {
        QFETCH(int, priceIndex);
        QFETCH(QString, category);
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        QFETCH(double, firstPrice);
        Database &db = shop();
        // An empty text lists goods by category; any other text searches.
        auto rs = text.isEmpty() ? LabelGoods::ofCategory(db, priceIndex, category)
                                 : LabelGoods::search(db, priceIndex, text);
        QStringList found;
        // Only the first row's price is compared. All goods share the same prices, so this shows
        // which price the index picked.
        if (!rs.isEmpty())
            QCOMPARE(rs.number(u"price"_s), firstPrice);
        for (const auto &row : rs)
            found << row.text(u"goodsid"_s);
        QCOMPARE(found, ids);
    }

    void ean13_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("ean13");
        // EAN-13 check: the digits of 690123456789 in odd places sum to 26, and those in even
        // places sum to 34, which times 3 is 102. The total of 128 needs 2 to reach 130, so 2 is
        // the check digit and a code ending in 1 fails.
        QTest::newRow("valid") << u"6901234567892"_s << true;
        QTest::newRow("wrong check digit") << u"6901234567891"_s << false;
        QTest::newRow("twelve digits") << u"690123456789"_s << false;
        QTest::newRow("goods number") << u"G1"_s << false;
        // Full-width digits are refused even though they read as the valid code above.
        QTest::newRow("full-width digits") << u"６９０１２３４５６７８９２"_s << false;
    }

    void ean13()
    {
        QFETCH(QString, code);
        QFETCH(bool, ean13);
        QCOMPARE(LabelGoods::isEan13(code), ean13);
    }
};

QTEST_GUILESS_MAIN(TestPromotions)
#include "tst_promotions.moc"

/*
 * Checks how BillGoods::find looks goods up for the bill windows, in a database that m_shops
 * supplies with addGoods passed in to fill it. Most cases are rows of found_data, each a typed
 * text, a Match mode, a Scope and the expected goods numbers in sorted order; found runs one row
 * and compares the sorted ids that come back. Two more slots check that a search stops after two
 * results and that a found item carries every field of its goodsinfo row.
 */
#include "FunctionShop.h"

#include "core/data/Database.h"
#include "core/documents/BillGoods.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

using Match = BillGoods::Match;
using Scope = BillGoods::Scope;
// Registering Match and Scope as meta-types lets addColumn and QFETCH carry them as column values.
Q_DECLARE_METATYPE(BillGoods::Match)
Q_DECLARE_METATYPE(BillGoods::Scope)

namespace {
// Five goods picked to tell the modes apart: G1 has a short code, a spec and four different sale
// prices, G2 an empty barcode, and G3 is stopped through isstop; X5 is a goods number that A0 also
// holds as its barcode.
void addGoods(Database &db)
{
    db.execute(u"insert into goodsinfo(goodsid,goodsname,jianma,barcode,unit,spec,inprice,"
               "costprice,saleprice1,saleprice2,saleprice3,saleprice4,isstop) values"
               "('G1','可乐','KELE','690123','瓶','500ml',2,1.8,3,3.5,4,4.5,false),"
               "('G2','雪碧汽水','XB','','瓶','',2,2,3,3,3,3,false),"
               "('G3','停售饮料','TSYL','690999','瓶','',2,2,3,3,3,3,true),"
               "('X5','盒装','HZ','6905','盒','',5,5,6,6,6,6,false),"
               // Its barcode is the number of the goods above.
               "('A0','别的','BD','X5','个','',1,1,1,1,1,1,false)"_s);
}
} // namespace

// Goods as the bill windows look them up: typed text anywhere in the number,
// name or barcode, a code that is a number or a barcode, and a number alone;
// the purchase and wholesale bills offer only goods in use.
class TestBillGoods : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Containing rows show that the text is trimmed and the number matched in any case. Number,
    // name and barcode are matched anywhere in them, but the jianma short code is not searched
    // even when the text equals it. Scope::InUse leaves out G3, while Scope::All keeps it.
    void found_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Match>("match");
        QTest::addColumn<Scope>("scope");
        QTest::addColumn<QStringList>("found");
        const Match containing = Match::Containing;
        QTest::newRow("part of a name")
            << u" 可乐 "_s << containing << Scope::InUse << QStringList{u"G1"_s};
        QTest::newRow("three characters of a name")
            << u"碧汽水"_s << containing << Scope::InUse << QStringList{u"G2"_s};
        // 6901 begins G1's barcode 690123, and neither G3's 690999 nor X5's 6905 contains it.
        QTest::newRow("part of a barcode")
            << u"6901"_s << containing << Scope::InUse << QStringList{u"G1"_s};
        QTest::newRow("a number in another case")
            << u"g1"_s << containing << Scope::InUse << QStringList{u"G1"_s};
        // G also begins G3's number, but InUse leaves the stopped G3 out, so only G1 and G2
        // remain.
        QTest::newRow("several") << u"G"_s << containing << Scope::InUse
                                 << QStringList{u"G1"_s, u"G2"_s};
        QTest::newRow("the short code is not searched")
            << u"kele"_s << containing << Scope::InUse << QStringList{};
        QTest::newRow("a short short code neither")
            << u"XB"_s << containing << Scope::InUse << QStringList{};
        QTest::newRow("stopped goods are not offered")
            << u"停售"_s << containing << Scope::InUse << QStringList{};
        QTest::newRow("stopped goods where all are")
            << u"停售"_s << containing << Scope::All << QStringList{u"G3"_s};

        // In Code mode the trimmed text must equal a whole number or a whole barcode, and the
        // goods number comes back.
        QTest::newRow("code: a number")
            << u"G1"_s << Match::Code << Scope::All << QStringList{u"G1"_s};
        QTest::newRow("code: a barcode gives the number")
            << u" 690123 "_s << Match::Code << Scope::All << QStringList{u"G1"_s};
        QTest::newRow("code: stopped goods too")
            << u"G3"_s << Match::Code << Scope::All << QStringList{u"G3"_s};
        QTest::newRow("code: stopped goods left out of those in use")
            << u"690999"_s << Match::Code << Scope::InUse << QStringList{};
        // X5 is both X5's number and A0's barcode; only X5 is expected, so a number match wins.
        QTest::newRow("code: a number wins over a barcode")
            << u"X5"_s << Match::Code << Scope::All << QStringList{u"X5"_s};
        QTest::newRow("code: part of a number is no match")
            << u"G"_s << Match::Code << Scope::All << QStringList{};
        // Goods without a barcode have an empty one.
        QTest::newRow("code: empty") << u"  "_s << Match::Code << Scope::All << QStringList{};

        // Number mode compares the trimmed text with the whole number only, in any case, so a
        // barcode or a prefix finds nothing.
        QTest::newRow("number") << u"G2"_s << Match::Number << Scope::InUse << QStringList{u"G2"_s};
        QTest::newRow("number in another case")
            << u" g1 "_s << Match::Number << Scope::All << QStringList{u"G1"_s};
        QTest::newRow("number: the whole of it")
            << u"G"_s << Match::Number << Scope::InUse << QStringList{};
        QTest::newRow("number: a barcode is none")
            << u"690123"_s << Match::Number << Scope::All << QStringList{};
        QTest::newRow("number of stopped goods in use")
            << u"G3"_s << Match::Number << Scope::InUse << QStringList{};
        QTest::newRow("number of stopped goods")
            << u"G3"_s << Match::Number << Scope::All << QStringList{u"G3"_s};
    }

    // Sorting the returned ids makes the check independent of the order find returns goods in.
    void found()
    {
        QFETCH(QString, text);
        QFETCH(Match, match);
        QFETCH(Scope, scope);
        QFETCH(QStringList, found);
        Database &db = m_shops.db(addGoods);
        const QList<BillGoods> goods = BillGoods::find(db, text, match, scope);
        QStringList ids;
        for (const BillGoods &g : goods)
            ids << g.id;
        ids.sort();
        QCOMPARE(ids, found);
    }

    // A search stops at two, enough to tell one goods item from several:
    // here an empty text, which every goods item holds.
    void searchStopsAtTwo()
    {
        Database &db = m_shops.db(addGoods);
        // Four goods are in use and all hold the empty text, yet exactly two are expected, so the
        // result is capped rather than filtered.
        QCOMPARE(BillGoods::find(db, u" "_s, Match::Containing, Scope::InUse).size(), 2);
    }

    // What a goods item brings into the panel and onto its line.
    void goodsFields()
    {
        Database &db = m_shops.db(addGoods);
        // G1's row gives inprice 2 and costprice 1.8, so reading one column into the other field
        // would fail here.
        const QList<BillGoods> goods = BillGoods::find(db, u"G1"_s, Match::Number, Scope::InUse);
        QCOMPARE(goods.size(), 1);
        const BillGoods &g = goods.first();
        QCOMPARE(g.name, u"可乐"_s);
        QCOMPARE(g.unit, u"瓶"_s);
        QCOMPARE(g.spec, u"500ml"_s);
        QCOMPARE(g.barcode, u"690123"_s);
        QCOMPARE(g.inPrice, 2.0);
        QCOMPARE(g.costPrice, 1.8);
        // The std::array is compared element by element, so the prices must come in order from
        // saleprice1 to saleprice4.
        QCOMPARE(g.salePrices, (std::array<double, 4>{3, 3.5, 4, 4.5}));
    }

private:
    FunctionShop m_shops;
};

// Builds a main that runs every private slot without a GUI application. The moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestBillGoods)
#include "tst_billgoods.moc"

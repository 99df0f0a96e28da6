/*
 * Checks KeyRule, which works out the next free key for a master-data table from the keys already
 * in its column. Each rule is chosen through a local enum so data rows can name it. The test
 * writes keys straight into the rule's table() and column() before calling next. All rows share
 * one shop from m_shops and empty the table first, so no row sees another's keys.
 */
#include "FunctionShop.h"
#include "TestShop.h"

#include "core/masterdata/KeyRule.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Names each KeyRule factory so a data row can carry the choice; Q_DECLARE_METATYPE below makes it
// a column type.
enum class Rule
{
    GoodsCategory,
    ClientCategory,
    IncomeExpenseType,
    PaymentMode,
    StockChangeType,
    MemberLevel
};

// MemberLevel breaks out to the return after the switch, which also covers a value outside the
// enum, so every path returns a rule.
KeyRule ruleFor(Rule rule)
{
    switch (rule) {
    case Rule::GoodsCategory:
        return KeyRule::goodsCategory();
    case Rule::ClientCategory:
        return KeyRule::clientCategory();
    case Rule::IncomeExpenseType:
        return KeyRule::incomeExpenseType();
    case Rule::PaymentMode:
        return KeyRule::paymentMode();
    case Rule::StockChangeType:
        return KeyRule::stockChangeType();
    case Rule::MemberLevel:
        break;
    }
    return KeyRule::memberLevel();
}
} // namespace

Q_DECLARE_METATYPE(Rule)

// The keys that new master-data rows get, on the engine ctest names.
class TestKeyRule : public QObject
{
    Q_OBJECT

private:
    FunctionShop m_shops;

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // Each row empties the rule's table, writes the keys present, deletes the
    // ones removed since, and asks for the next key; asking twice without a
    // new row gives the same key.
    void nextKey_data()
    {
        QTest::addColumn<Rule>("rule");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QString>("expected");

        const auto G = Rule::GoodsCategory;
        QTest::newRow("first category") << G << QStringList{} << QStringList{} << u"1"_s;
        QTest::newRow("category after 1 2 3")
            << G << QStringList{u"1"_s, u"2"_s, u"3"_s} << QStringList{} << u"4"_s;
        QTest::newRow("highest category deleted, its id comes back")
            << G << QStringList{u"1"_s, u"2"_s, u"3"_s} << QStringList{u"3"_s} << u"3"_s;
        // 9, 10 and 2 compared as numbers peak at 10, giving 11; compared as text "9" would be
        // highest.
        QTest::newRow("category 10 counts above 9")
            << G << QStringList{u"9"_s, u"10"_s, u"2"_s} << QStringList{} << u"11"_s;
        QTest::newRow("client category")
            << Rule::ClientCategory << QStringList{u"1"_s} << QStringList{} << u"2"_s;
        QTest::newRow("first income/expense type")
            << Rule::IncomeExpenseType << QStringList{} << QStringList{} << u"1"_s;

        const auto P = Rule::PaymentMode;
        QTest::newRow("PM001..PM005 then PM006")
            << P << QStringList{u"PM001"_s, u"PM002"_s, u"PM003"_s, u"PM004"_s, u"PM005"_s}
            << QStringList{} << u"PM006"_s;
        // The number after PM is taken plus one and padded to three digits: 9 becomes PM010.
        QTest::newRow("PM009 then PM010")
            << P << QStringList{u"PM001"_s, u"PM009"_s} << QStringList{} << u"PM010"_s;
        QTest::newRow("no payment mode: PM001")
            << P << QStringList{} << QStringList{} << u"PM001"_s;
        // PM1000 is read as 1000, so the next key grows to four digits rather than being cut to
        // three.
        QTest::newRow("PM1000 counts above PM999")
            << P << QStringList{u"PM999"_s, u"PM1000"_s} << QStringList{} << u"PM1001"_s;

        const auto S = Rule::StockChangeType;
        QTest::newRow("first stock change type: qtct01")
            << S << QStringList{} << QStringList{} << u"qtct01"_s;
        QTest::newRow("qtct09 then qtct10")
            << S << QStringList{u"qtct01"_s, u"qtct09"_s} << QStringList{} << u"qtct10"_s;
        // Two-digit padding as with qtct01, but qtct100 is read as 100 and the next key is
        // qtct101.
        QTest::newRow("qtct100 counts above qtct99")
            << S << QStringList{u"qtct99"_s, u"qtct100"_s} << QStringList{} << u"qtct101"_s;

        const auto M = Rule::MemberLevel;
        QTest::newRow("first level: MV01") << M << QStringList{} << QStringList{} << u"MV01"_s;
        QTest::newRow("MV01 MV03 then MV04")
            << M << QStringList{u"MV01"_s, u"MV03"_s} << QStringList{} << u"MV04"_s;
        // Member levels use a different rule. There are two rows, and two plus one is 3, so MV03
        // is free. With MV01 and MV03, the count also gives 3, which is taken, so the rule counts
        // on to MV04.
        QTest::newRow("MV01 MV05: count 2 gives MV03")
            << M << QStringList{u"MV01"_s, u"MV05"_s} << QStringList{} << u"MV03"_s;
        // Three rows remain after the delete, so the count gives MV04, which is taken, and the
        // rule counts on to MV05.
        QTest::newRow("MV02 MV03 MV04 after MV01 deleted: MV05")
            << M << QStringList{u"MV01"_s, u"MV02"_s, u"MV03"_s, u"MV04"_s}
            << QStringList{u"MV01"_s} << u"MV05"_s;
    }

    void nextKey()
    {
        QFETCH(Rule, rule);
        QFETCH(QStringList, present);
        QFETCH(QStringList, removed);
        QFETCH(QString, expected);

        Database &db = m_shops.get().db();
        const KeyRule keys = ruleFor(rule);
        // Emptied first because every data row runs against the same shared shop.
        db.execute(u"delete from %1"_s.arg(keys.table()));
        for (const QString &key : present)
            db.execute(u"insert into %1(%2) values(:k)"_s.arg(keys.table(), keys.column()), {key});
        // Deletes run after the inserts, so a row can test a key freed by removal.
        for (const QString &key : removed)
            db.execute(u"delete from %1 where %2=:k"_s.arg(keys.table(), keys.column()), {key});

        // next only reads: asked twice with no row written between, it must return the same key.
        QCOMPARE(keys.next(db), expected);
        QCOMPARE(keys.next(db), expected);
        // The key is free: a row can be written with it.
        db.execute(u"insert into %1(%2) values(:k)"_s.arg(keys.table(), keys.column()), {expected});
    }
};

QTEST_GUILESS_MAIN(TestKeyRule)
#include "tst_keyrule.moc"

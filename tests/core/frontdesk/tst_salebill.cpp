/*
 * Exercises SaleBill, the bill model at the till, along with ScaleLabel parsing and the
 * GoodsLookup and MemberLookup searches. They run against one database that fill() populates with
 * a few goods, one member level and three members. Each test builds a fresh bill from
 * SaleBill::Rules and may attach a member found by exact lookup. It then enters scanned or typed
 * text and reads the lines back by column name: salecount, saleprice, rebate, reprice and
 * totalmoney. Every test function shares the database through shop(), so the expected prices
 * depend on the fixed rows from fill().
 */
#include "FunctionShop.h"
#include "StoredMoney.h"

#include "core/data/Database.h"
#include "core/frontdesk/SaleBill.h"
#include "core/frontdesk/SaleGoods.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// A small shop: goods at 10 (prices 10/9/8/7), weighed goods at 12.80 per kg
// with scale code 12345, special-price goods, stopped goods, members with
// their discounts.
void fill(Database &db)
{
    // Writes one goodsinfo row whose four sale prices step down by one from the given price. A
    // price of 10 gives 10, 9, 8 and 7, so the third price of each 10-priced goods is 8.
    const auto goods = [&](const QString &id, const QString &name, const QString &code,
                           const QString &barcode, double price, bool special, bool stopped) {
        db.execute(
            u"insert into goodsinfo(goodsid,categoryid,goodsname,jianma,barcode,unit,spec,"
            "costprice,saleprice1,saleprice2,saleprice3,saleprice4,isspec,isstop,"
            "NoIntegral) values(:id,'1',:n,:jm,:bc,'个','',6,:p1,:p2,:p3,:p4,:sp,:st,"
            "false)"_s,
            {id, name, code, barcode, price, price - 1, price - 2, price - 3, special, stopped});
    };
    goods(u"G001"_s, u"可口可乐 500ml"_s, u"KKKL500ML"_s, u"6901234567890"_s, 10, false, false);
    goods(u"G002"_s, u"可口可乐 2L"_s, u"KKKL2L"_s, u"6901234567891"_s, 10, false, false);
    goods(u"W001"_s, u"猪肉"_s, u"ZR"_s, u"12345"_s, 12.8, false, false);
    goods(u"S001"_s, u"特价鸡蛋"_s, u"TJJD"_s, u"6900000000001"_s, 10, true, false);
    goods(u"X001"_s, u"停用饮料"_s, u"TYYL"_s, u"6900000000002"_s, 10, false, true);

    db.execute(u"insert into mem_level_info(levelid,levelname,mrebate,integral) "
               "values('MV02','金卡',0.9,1000)"_s);
    // Writes one clientinfo row; column goes into buyprice and, judging by the expected prices
    // below, picks the sale price the member pays: 0 gives the first, 2 the third. Rate is the
    // member's own discount, which sits beside his level's 0.9.
    const auto member = [&](const QString &id, const QString &name, const QString &mobile,
                            double rate, const QString &level, int column) {
        db.execute(u"insert into clientinfo(clientid,categoryid,clientname,jianma,mobile,rebate,"
                   "levelid,integral,buyprice,memmode) values(:id,'1',:n,'',:mb,:r,:lv,12,:bp,"
                   "'折扣模式')"_s,
                   {id, name, mobile, rate, level, column});
    };
    member(u"M001"_s, u"张三"_s, u"13800001111"_s, 0.95, u"MV02"_s, 0);
    // M002's own 0.8 is below the level's 0.9, while M001's 0.95 is above it; the tests expect the
    // lower of the two to apply.
    member(u"M002"_s, u"李四"_s, u"13900002222"_s, 0.8, u"MV02"_s, 2);
    member(u"M003"_s, u"王五"_s, u"13700003333"_s, 1, u"MV09"_s, 0); // level gone
}

// Builds rules that read scale labels; amountLabels decides whether a label's value is read as
// money rather than as a weight, as the two rows of scaleLabelsSetQuantityAndAmount show.
SaleBill::Rules scaleRules(bool amountLabels)
{
    SaleBill::Rules rules;
    rules.useScaleLabels = true;
    rules.amountLabels = amountLabels;
    return rules;
}
} // namespace

// The bill at the till: what a scan or a typed text puts on it, at which
// price and discount, and the member lookup that decides them.
class TestSaleBill : public QObject
{
    Q_OBJECT

    FunctionShop m_shops;

    // get() reports through made whether this call created the shop, so fill() runs once and every
    // later test function sees the same rows plus whatever earlier tests left behind.
    Database &shop()
    {
        bool made = false;
        TestShop &s = m_shops.get(&made);
        if (made)
            fill(s.db());
        return s.db();
    }

private slots:
    // Releases the shared shop after the last test function.
    void cleanupTestCase() { m_shops.release(); }

    void scaleLabelsAreReadByTheirFormat_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<int>("codeDigits");
        QTest::addColumn<bool>("isLabel");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("value");
        // With flag 99 and five code digits, 9912345012346 gives code 12345 and the value 12.34
        // from the digits after the code.
        QTest::newRow("defaults") << u"9912345012346"_s << u"99"_s << 5 << true << u"12345"_s
                                  << 12.34;
        // Flag 28 does not match the text's leading 99, so the text is no label at all and no code
        // or value is read.
        QTest::newRow("another flag")
            << u"9912345012346"_s << u"28"_s << 5 << false << QString() << 0.0;
        QTest::newRow("four code digits")
            << u"281234001255"_s << u"28"_s << 4 << true << u"1234"_s << 1.25;
        // The x spoils only the integer part, which counts as 0, while the decimals 34 still give
        // 0.34; the text remains a label.
        QTest::newRow("integer part not a number")
            << u"99123450x2345"_s << u"99"_s << 5 << true << u"12345"_s << 0.34;
        // A text that ends three digits after the code gives 12 with no fraction rather than
        // failing the parse.
        QTest::newRow("no decimals left")
            << u"9912345012"_s << u"99"_s << 5 << true << u"12345"_s << 12.0;
    }

    void scaleLabelsAreReadByTheirFormat()
    {
        QFETCH(QString, text);
        QFETCH(QString, flag);
        QFETCH(int, codeDigits);
        QFETCH(bool, isLabel);
        QFETCH(QString, code);
        QFETCH(double, value);
        ScaleLabel::Format format;
        format.flag = flag;
        format.codeDigits = codeDigits;
        const auto label = ScaleLabel::parse(text, format);
        QCOMPARE(label.has_value(), isLabel);
        if (label) {
            QCOMPARE(label->goodsCode, code);
            QCOMPARE(label->value, value);
        }
    }

    void scanningTheSameGoodsTwice_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QList<double>>("quantities");
        QTest::newRow("merged") << true << QList<double>{2};
        QTest::newRow("two lines") << false << QList<double>{1, 1};
    }

    void scanningTheSameGoodsTwice()
    {
        QFETCH(bool, merge);
        QFETCH(QList<double>, quantities);
        SaleBill::Rules rules;
        rules.mergeSameGoods = merge;
        SaleBill bill(rules);
        QCOMPARE(bill.enter(shop(), u"6901234567890"_s), SaleBill::Entry::Added);
        // The blanks around the second scan are ignored, so it names the same goods: with merging
        // on it adds to the first line, otherwise it opens a second line of one.
        QCOMPARE(bill.enter(shop(), u" 6901234567890 "_s),
                 merge ? SaleBill::Entry::Merged : SaleBill::Entry::Added);
        QList<double> got;
        for (int row = 0; row < bill.lines().count(); ++row)
            got << bill.lines().number(row, u"salecount"_s);
        QCOMPARE(got, quantities);
        // Either way two units at 10 make 20, so merging changes only how the lines are laid out,
        // not the amount.
        QCOMPARE(bill.amount(), 20.0);
    }

    void scaleLabelsSetQuantityAndAmount_data()
    {
        QTest::addColumn<bool>("amountLabel");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("amount");
        // 12.80 per kg; the member's 0.9 does not touch an amount label.
        QTest::newRow("weight 1.25 kg") << false << u"9912345001257"_s << 1.25 << 14.4;
        // Dividing the amount 16.00 by 12.80 per kg gives the quantity 1.25, and the line keeps
        // 16.00 as its amount.
        QTest::newRow("amount 16.00") << true << u"9912345016007"_s << 1.25 << 16.0;
    }

    void scaleLabelsSetQuantityAndAmount()
    {
        QFETCH(bool, amountLabel);
        QFETCH(QString, label);
        QFETCH(double, quantity);
        QFETCH(double, amount);
        SaleBill bill(scaleRules(amountLabel));
        // M001's level rate 0.9 is below his own 0.95, so the weight row expects 1.25 × 12.8 × 0.9
        // = 14.4.
        bill.setMember(MemberLookup::find(shop(), u"M001"_s, MemberLookup::Match::Exact).value(0));
        QCOMPARE(bill.enter(shop(), label), SaleBill::Entry::Added);
        QCOMPARE(bill.lines().text(0, u"goodsid"_s), u"W001"_s);
        QCOMPARE(bill.lines().number(0, u"salecount"_s), quantity);
        QCOMPARE(bill.lines().number(0, u"totalmoney"_s), amount);
        // Weighed again: a new line, whatever merging says.
        QCOMPARE(bill.enter(shop(), label), SaleBill::Entry::Added);
        QCOMPARE(bill.lines().count(), 2);
    }

    void weightLabelAtTheListPriceCostsPriceTimesWeight()
    {
        SaleBill bill(scaleRules(false));
        // Without a member there is no discount, so reprice stays at the list price 12.8 and the
        // amount is 1.25 × 12.8 = 16.
        QCOMPARE(bill.enter(shop(), u"9912345001257"_s), SaleBill::Entry::Added);
        QCOMPARE(bill.lines().number(0, u"reprice"_s), 12.8);
        QCOMPARE(bill.lines().number(0, u"totalmoney"_s), 16.0);
    }

    void takingOneOff_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QList<double>>("after");
        // Taking one off a line of 2 leaves 1, and a second take leaves it at 1 rather than 0.
        QTest::newRow("2 stops at 1") << 2.0 << QList<double>{1, 1};
        // From 1.5 the first take leaves 0.5 and the second still removes a whole unit, down to
        // -0.5.
        QTest::newRow("1.5 goes below 0") << 1.5 << QList<double>{0.5, -0.5};
    }

    void takingOneOff()
    {
        QFETCH(double, start);
        QFETCH(QList<double>, after);
        SaleBill bill({});
        bill.enter(shop(), u"G001"_s);
        // As the calls in this file pass them, the arguments are row, quantity, rate, list price
        // and discounted price; here the line gets start units at 10 with no discount.
        bill.changeLine(0, start, 1, 10, 10);
        QList<double> got;
        for (int i = 0; i < after.size(); ++i) {
            bill.takeOne(0);
            got << bill.lines().number(0, u"salecount"_s);
        }
        QCOMPARE(got, after);
        // The amount follows the last quantity at 10 each, so -0.5 gives -5.
        QCOMPARE(bill.lines().number(0, u"totalmoney"_s), after.last() * 10);
    }

    // A line's amount is kept to the fen however the line came about, so the
    // grid, the receipt and the stored document agree and the bill's amount
    // is their sum: 12.80 per kg at the member's 0.9.
    void lineAmountsToTheFen_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<double>("amount");
        // 3 × 12.8 × 0.9 is 34.56000000000001 in binary.
        QTest::newRow("entered three times") << u"enter enter enter"_s << 34.56;
        // 0.335 × 11.52 is 3.8592.
        QTest::newRow("changed to 0.335 kg") << u"enter change:0.335"_s << 3.86;
        // 1.5 × 12.8 × 0.9 is 17.280000000000005.
        QTest::newRow("one taken off 2.5 kg") << u"enter change:2.5 takeone"_s << 17.28;
    }

    void lineAmountsToTheFen()
    {
        QFETCH(QString, steps);
        QFETCH(double, amount);
        // Default rules and member M001, whose 0.9 makes the discounted price 12.8 × 0.9 = 11.52,
        // the same figures the change steps pass.
        SaleBill bill({});
        bill.setMember(MemberLookup::find(shop(), u"M001"_s, MemberLookup::Match::Exact).value(0));
        for (const QString &step : steps.split(u' ')) {
            if (step == u"enter"_s)
                QVERIFY(bill.enter(shop(), u"W001"_s) != SaleBill::Entry::NotFound);
            else if (step == u"takeone"_s)
                QVERIFY(bill.takeOne(0));
            else
                bill.changeLine(0, step.section(u':', 1).toDouble(), 0.9, 12.8, 11.52);
        }
        QCOMPARE(bill.lines().count(), 1);
        // QCOMPARE compares doubles fuzzily and would accept 34.56000000000001 as 34.56, so both
        // sides go through exactly() to check that the line and the bill are held to the fen.
        QCOMPARE(exactly(bill.lines().number(0, u"totalmoney"_s)), exactly(amount));
        QCOMPARE(exactly(bill.amount()), exactly(amount));
    }

    void memberPricesAndDiscounts_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discounted");
        // The walk-in client pays the first price with no discount.
        QTest::newRow("walk-in") << u"000"_s << u"G001"_s << 10.0 << 1.0 << 10.0;
        // M001 pays the first price of 10; his level's 0.9 is below his own 0.95, so 10 × 0.9 = 9.
        QTest::newRow("level rate below personal") << u"M001"_s << u"G001"_s << 10.0 << 0.9 << 9.0;
        // M002 pays the third price of 8, and his own 0.8 is below the level's 0.9, so 8 × 0.8 =
        // 6.4.
        QTest::newRow("personal rate below level") << u"M002"_s << u"G001"_s << 8.0 << 0.8 << 6.4;
        // Special-price goods keep rate 1, even for a member whose rate would bring them down to
        // 9.
        QTest::newRow("special price") << u"M001"_s << u"S001"_s << 10.0 << 1.0 << 10.0;
    }

    void memberPricesAndDiscounts()
    {
        QFETCH(QString, member);
        QFETCH(QString, goods);
        QFETCH(double, price);
        QFETCH(double, rate);
        QFETCH(double, discounted);
        SaleBill bill({});
        const auto found = MemberLookup::find(shop(), member, MemberLookup::Match::Exact);
        QCOMPARE(found.size(), 1);
        bill.setMember(found.first());
        QCOMPARE(bill.enter(shop(), goods), SaleBill::Entry::Added);
        QCOMPARE(bill.lines().number(0, u"saleprice"_s), price);
        QCOMPARE(bill.lines().number(0, u"rebate"_s), rate);
        QCOMPARE(bill.lines().number(0, u"reprice"_s), discounted);
        QCOMPARE(bill.amount(), discounted);
    }

    void promotionsPriceTheGoodsWhileTheyRun_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("rate");
        // The member buys at the third price (8) with his own 0.8.
        QTest::newRow("before any") << QDate(2026, 4, 30) << 8.0 << 0.8;
        // Only the May 1–31 promotion runs, so its third price of 5 replaces the member's 8, and
        // its isrebate true keeps his 0.8.
        QTest::newRow("first day of May") << QDate(2026, 5, 1) << 5.0 << 0.8;
        // The May 1 and May 2 promotions both run, and the one that starts later, at 3, is taken.
        QTest::newRow("the later start wins") << QDate(2026, 5, 5) << 3.0 << 0.8;
        // Four promotions run and two start on May 10; of those, the one inserted last, at 2, wins
        // over the one at 4.
        QTest::newRow("same start: the later entry") << QDate(2026, 5, 10) << 2.0 << 0.8;
        // On May 11 the latest start is the May 10–12 promotion, whose isrebate false drops the
        // member's rate to 1 along with setting its price of 4.
        QTest::newRow("without discount") << QDate(2026, 5, 11) << 4.0 << 1.0;
        // The end day still counts as inside the promotion, so May 31 keeps the first promotion's
        // 5.
        QTest::newRow("last day of May") << QDate(2026, 5, 31) << 5.0 << 0.8;
        QTest::newRow("after all") << QDate(2026, 6, 1) << 8.0 << 0.8;
    }

    void promotionsPriceTheGoodsWhileTheyRun()
    {
        QFETCH(QDate, day);
        QFETCH(double, price);
        QFETCH(double, rate);
        Database &db = shop();
        // The database is shared between data rows, so the promotions are cleared before being
        // inserted again for each day.
        db.execute(u"delete from goodsactionlog"_s);
        const auto promotion = [&](const QString &begin, const QString &end, double third,
                                   bool keepsDiscount) {
            db.execute(u"insert into goodsactionlog(goodsid,actionbegin,actionend,actionprice1,"
                       "actionprice2,actionprice3,actionprice4,isrebate,operid) "
                       "values('G002',:b,:e,1,1,:p3,1,:r,'000')"_s,
                       {begin, end, third, keepsDiscount});
        };
        // Each promotion sets only the third price, the one M002 buys at, and the insert order
        // decides the row where two promotions start on the same day.
        promotion(u"2026-05-01"_s, u"2026-05-31"_s, 5, true);
        promotion(u"2026-05-10"_s, u"2026-05-12"_s, 4, false);
        promotion(u"2026-05-02"_s, u"2026-05-20"_s, 3, true);
        promotion(u"2026-05-10"_s, u"2026-05-10"_s, 2, true);
        SaleBill bill({});
        bill.setMember(MemberLookup::find(db, u"M002"_s, MemberLookup::Match::Exact).value(0));
        // The fourth argument is the sale day the promotions are matched against.
        QCOMPARE(bill.enter(db, u"G002"_s, true, day), SaleBill::Entry::Added);
        QCOMPARE(bill.lines().number(0, u"saleprice"_s), price);
        QCOMPARE(bill.lines().number(0, u"rebate"_s), rate);
    }

    void goodsEntryOutcomes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("entry");
        // Text made only of blanks adds nothing and asks for checkout instead.
        QTest::newRow("nothing typed") << u"  "_s << int(SaleBill::Entry::Checkout);
        QTest::newRow("unknown") << u"不存在"_s << int(SaleBill::Entry::NotFound);
        QTest::newRow("stopped") << u"X001"_s << int(SaleBill::Entry::Stopped);
        // kkkl matches the short codes of both G001 and G002, so nothing is added and the result
        // reports several.
        QTest::newRow("several by short code") << u"kkkl"_s << int(SaleBill::Entry::Several);
        // 2L matches only G002, through its name and short code, so that single goods is added.
        QTest::newRow("one by part of the name") << u"2L"_s << int(SaleBill::Entry::Added);
        // A goods number typed in lower case still names G001 directly.
        QTest::newRow("number straight through") << u"g001"_s << int(SaleBill::Entry::Added);
    }

    void goodsEntryOutcomes()
    {
        QFETCH(QString, typed);
        QFETCH(int, entry);
        SaleBill bill({});
        QCOMPARE(int(bill.enter(shop(), typed)), entry);
        QCOMPARE(bill.lines().count(), entry == int(SaleBill::Entry::Added) ? 1 : 0);
        // The Stopped message is checked on every row, although it does not depend on the row's
        // data.
        QCOMPARE(SaleBill::messageFor(SaleBill::Entry::Stopped), u"此商品停用！"_s);
    }

    // A typed text finds the goods whose number, name, short code or barcode
    // holds it, whatever its case, the same on both engines; never by a match
    // that starts in one column and ends in the next. Of several the till
    // reads two, any two, to know there are several.
    void goodsSearchByPartOfAnyColumn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("part of a name") << u"可乐 2"_s << QStringList{u"G002"_s};
        QTest::newRow("name in the other case") << u"500ML"_s << QStringList{u"G001"_s};
        QTest::newRow("two characters") << u"猪肉"_s << QStringList{u"W001"_s};
        QTest::newRow("two letters in mixed case") << u"zR"_s << QStringList{u"W001"_s};
        QTest::newRow("one letter") << u"l"_s << QStringList{u"G001"_s, u"G002"_s, u"X001"_s};
        QTest::newRow("one digit") << u"5"_s << QStringList{u"G001"_s, u"G002"_s, u"W001"_s};
        QTest::newRow("short code in lower case") << u"tjj"_s << QStringList{u"S001"_s};
        QTest::newRow("part of a barcode") << u"4567891"_s << QStringList{u"G002"_s};
        QTest::newRow("part of a number") << u"w00"_s << QStringList{u"W001"_s};
        QTest::newRow("stopped goods are found too") << u"停用"_s << QStringList{u"X001"_s};
        // Four goods hold 001 in their number; the lookup returns only two of them, and which two
        // is not fixed.
        QTest::newRow("no more than two of several")
            << u"001"_s << QStringList{u"G001"_s, u"S001"_s, u"W001"_s, u"X001"_s};
        // 1猪 occurs only where W001's number would meet its name, so a match spanning the two
        // columns must find nothing.
        QTest::newRow("number into name") << u"1猪"_s << QStringList{};
        QTest::newRow("name into short code") << u"肉zr"_s << QStringList{};
        QTest::newRow("short code into barcode") << u"ZR12"_s << QStringList{};
        QTest::newRow("wildcard within a name") << u"可口%2l"_s << QStringList{u"G002"_s};
        // The % wildcard works within one column only, so W in the number and 猪 in the name do not
        // join.
        QTest::newRow("wildcard across columns") << u"W%猪"_s << QStringList{};
        QTest::newRow("one-character wildcard") << u"猪_"_s << QStringList{u"W001"_s};
        // A quote is matched as a literal character, and no name holds one.
        QTest::newRow("a quote is text") << u"猪'肉"_s << QStringList{};
        QTest::newRow("nothing holds it") << u"不存在"_s << QStringList{};
    }

    void goodsSearchByPartOfAnyColumn()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QStringList ids;
        for (const SaleGoods &g : GoodsLookup::find(shop(), typed, GoodsLookup::Match::Search))
            ids << g.id;
        // At most two ids come back: the full count when fewer than two goods hold the text,
        // otherwise exactly two.
        QCOMPARE(ids.size(), std::min<qsizetype>(found.size(), 2));
        for (const QString &id : std::as_const(ids))
            QVERIFY2(found.contains(id), qPrintable(id));
        // The set is as large as the list, so no goods appears twice, even when the text matches
        // several of its columns.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    }

    void memberLookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("card number") << u"M001"_s << QStringList{u"M001"_s};
        QTest::newRow("mobile part") << u"0002222"_s << QStringList{u"M002"_s};
        QTest::newRow("several") << u"M00"_s << QStringList{u"M001"_s, u"M002"_s};
        // M003 exists, but his level MV09 has no mem_level_info row, so the search leaves him out.
        QTest::newRow("level gone") << u"M003"_s << QStringList{};
        QTest::newRow("dropped characters only")
            << MemberLookup::withoutDropped(u"%"_s) << QStringList{};
    }

    void memberLookup()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QStringList ids;
        // An empty text is not searched at all, and the row then expects no members.
        if (!typed.isEmpty()) {
            for (const SaleMember &m :
                 MemberLookup::find(shop(), typed, MemberLookup::Match::Search))
                ids << m.id;
        }
        // Sorting makes the comparison independent of the order in which the search returns
        // members.
        ids.sort();
        QCOMPARE(ids, found);
        // A question mark is dropped from typed member text; a digit is not.
        QVERIFY(MemberLookup::isDropped(u'?'));
        QVERIFY(!MemberLookup::isDropped(u'1'));
    }

    // A bill is checked out or held only under a client that exists, whatever
    // became of his level; only his whole number names him.
    void knownMember_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("known");
        QTest::newRow("card number") << u"M001"_s << true;
        QTest::newRow("blanks around it") << u" M002 "_s << true;
        QTest::newRow("any case") << u"m001"_s << true;
        // isKnown accepts M003 even though his level is gone, unlike the search above.
        QTest::newRow("level gone") << u"M003"_s << true;
        // Part of a card number does not count; only the whole number, trimmed and in any case,
        // names a client.
        QTest::newRow("part of a number") << u"M00"_s << false;
        QTest::newRow("a name") << u"张三"_s << false;
        QTest::newRow("nothing typed") << u"  "_s << false;
    }

    void knownMember()
    {
        QFETCH(QString, typed);
        QFETCH(bool, known);
        QCOMPARE(MemberLookup::isKnown(shop(), typed), known);
    }

    void goodsNeverMovedFailTheStockCheck()
    {
        Database &db = shop();
        // A purchase document is written with no detail yet, so at first neither goods has any
        // stock moved in.
        db.execute(u"insert into transinfo(transcode,transtype,transdate,csid,operid) "
                   "values('CG1','采购入库','2026-01-05 09:00:00','S01','000')"_s);
        SaleBill bill({});
        // Each of the two lines holds one unit.
        bill.enter(db, u"G001"_s);
        bill.enter(db, u"G002"_s);
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('CG1','G001',5)"_s);
        // G001 now has 5 in but G002 has none, so the second line, index 1, is the first one
        // short.
        QCOMPARE(bill.firstLineShortOfStock(db), 1);
        db.execute(u"insert into transdetail(transcode,goodsid,num) values('CG1','G002',1)"_s);
        // With one G002 in, the single unit on each line is covered, and -1 means no line is
        // short.
        QCOMPARE(bill.firstLineShortOfStock(db), -1);
        bill.changeLine(1, 2, 1, 10, 10);
        // Raising the G002 line to 2 against the 1 in makes it short again.
        QCOMPARE(bill.firstLineShortOfStock(db), 1);
        QCOMPARE(SaleBill::shortOfStockMessage(u"雪碧"_s), u"【雪碧】库存不足，停止销售！"_s);
        // Both tables are cleared so that later tests start with no stock moves.
        db.execute(u"delete from transdetail"_s);
        db.execute(u"delete from transinfo"_s);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestSaleBill)
#include "tst_salebill.moc"

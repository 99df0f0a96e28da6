/*
 * Tests the number and text helpers in Formats and the SQL rewriting done by toPositional.
 * Formats::round is checked for rounding halves away from zero on a value's decimal reading.
 * Formats::amount and Formats::price are checked for the exact doubles written to money columns,
 * and the date helpers for their fixed layouts. toPositional must turn :name parameters into ?
 * marks while leaving quoted text, quoted identifiers, comments and :: casts alone. It must also
 * report each distinct name once, plus a per-mark index into that list.
 */
#include "core/data/SqlParameters.h"
#include "core/text/Formats.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void round_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero stays") << 2 << 0.0 << 0.0;
        // A negative place count is expected to return the value untouched rather than round to
        // tens.
        QTest::newRow("negative places leave the value") << -1 << 1.23456 << 1.23456;
        QTest::newRow("exact half goes up") << 0 << 2.5 << 3.0;
        // Halves go away from zero, so -2.5 mirrors 2.5 and becomes -3.
        QTest::newRow("exact half of a negative goes down") << 0 << -2.5 << -3.0;
        QTest::newRow("exact half at two places") << 2 << 0.125 << 0.13;
        // The nearest double to 1.005 lies just below it, yet the row expects 1.01.
        QTest::newRow("1.005 on its 15 digits is a half") << 2 << 1.005 << 1.01;
        QTest::newRow("3 x 1.15 is 3.45, not the binary 3.4499") << 2 << 3 * 1.15 << 3.45;
        // 1.0049999 is below the half even on its decimal reading, so it goes down to 1.00.
        QTest::newRow("just below the half") << 2 << 1.0049999 << 1.0;
        QTest::newRow("2.345 is stored above the half") << 2 << 2.345 << 2.35;
        // The carry from the third place runs through both nines into the units: 9.995000001
        // becomes 10.00.
        QTest::newRow("carry through nines") << 2 << 9.995000001 << 10.0;
        QTest::newRow("whole number") << 0 << 1234.4999 << 1234.0;
        QTest::newRow("five places") << 5 << 3.333333333 << 3.33333;
        // A 14-digit amount still fits within 15 significant digits, so .994 goes down to .99 with
        // no noise from the binary form.
        QTest::newRow("large amount") << 2 << 99999999999.994 << 99999999999.99;
        QTest::newRow("tiny value rounds to zero") << 2 << 0.004 << 0.0;
    }

    void round()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(double, expected);
        // QCOMPARE on doubles is not an exact bit comparison, which is why storedMoney compares
        // 17-digit strings instead.
        QCOMPARE(Formats::round(decimals, value), expected);
    }

    // What money columns are written with: amounts to the fen, prices to
    // four places, each the very double of its decimal and never -0.
    void storedMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("price");
        QTest::newRow("3 x 1.15") << 3 * 1.15 << u"3.45"_s << u"3.45"_s;
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << u"0.3"_s << u"0.3"_s;
        // 0.335 x 12.99 is 4.35165: two places give 4.35, and four places give 4.3517 because the
        // fifth digit is a 5.
        QTest::newRow("a weighed line") << 0.335 * 12.99 << u"4.35"_s << u"4.3517"_s;
        // As a price the three places survive, but as an amount the half goes away from zero to
        // -1.01.
        QTest::newRow("a negative half") << -1.005 << u"-1.01"_s << u"-1.005"_s;
        // A small negative rounded to zero must come out as +0, since the 17-digit text of -0 is
        // "-0" and would not match "0".
        QTest::newRow("below half a fen") << -0.004 << u"0"_s << u"-0.004"_s;
        QTest::newRow("below half a place") << -0.00004 << u"0"_s << u"0"_s;
        QTest::newRow("-0") << -0.0 << u"0"_s << u"0"_s;
    }

    void storedMoney()
    {
        QFETCH(double, value);
        QFETCH(QString, amount);
        QFETCH(QString, price);
        // 17 digits tell 3.45 from the binary 3.4499999999999997, and 0 from -0.
        QCOMPARE(QString::number(Formats::amount(value), 'g', 17),
                 QString::number(amount.toDouble(), 'g', 17));
        QCOMPARE(QString::number(Formats::price(value), 'g', 17),
                 QString::number(price.toDouble(), 'g', 17));
    }

    void dateTexts()
    {
        const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
        // 3:04:05 checks that each field is zero-padded to two digits in 24-hour form.
        QCOMPARE(Formats::dateTime(when), u"2026-01-02 03:04:05"_s);
        QCOMPARE(Formats::date(when.date()), u"2026-01-02"_s);
    }

    void namedToPositional_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("positional");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("placeholders");
        QTest::newRow("in order of appearance")
            << u"insert into t(a,b) values(:zz,:aa)"_s << u"insert into t(a,b) values(?,?)"_s
            << QStringList{u"zz"_s, u"aa"_s} << QList<int>{0, 1};
        // Each mark points into names, so a repeated name reuses the index of its first use: x is
        // 0 both times.
        QTest::newRow("a name used twice") << u"select * from t where a=:x or b=:y or c=:x"_s
                                           << u"select * from t where a=? or b=? or c=?"_s
                                           << QStringList{u"x"_s, u"y"_s} << QList<int>{0, 1, 0};
        // Colons inside single quotes, inside double quotes, or after -- up to the newline are not
        // parameters. The comment ends at \n, so :e after it is one.
        QTest::newRow("colons in text, names and comments")
            << u"select ':a', \"b:c\" from t -- :d\nwhere e=:e"_s
            << u"select ':a', \"b:c\" from t -- :d\nwhere e=?"_s << QStringList{u"e"_s}
            << QList<int>{0};
        // A doubled single quote stays inside the text, so :no is still quoted and untouched.
        QTest::newRow("doubled quote inside text")
            << u"select 'it''s :no' where a=:yes"_s << u"select 'it''s :no' where a=?"_s
            << QStringList{u"yes"_s} << QList<int>{0};
        // A double colon is a cast, and the colons in a quoted time stay as they are.
        QTest::newRow("cast and time text")
            << u"select x::text from t where d='10:30:00' and n=:n1"_s
            << u"select x::text from t where d='10:30:00' and n=?"_s << QStringList{u"n1"_s}
            << QList<int>{0};
        QTest::newRow("no parameters")
            << u"select 1"_s << u"select 1"_s << QStringList{} << QList<int>{};
    }

    void namedToPositional()
    {
        QFETCH(QString, sql);
        QFETCH(QString, positional);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, placeholders);
        // The result holds the rewritten SQL, the distinct names in first-use order, and for each
        // ? the index of its name.
        const PositionalStatement st = toPositional(sql);
        QCOMPARE(st.sql, positional);
        QCOMPARE(st.names, names);
        QCOMPARE(st.placeholderNames, placeholders);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"

/*
 * Data-driven checks of NumberFormat. fixed turns a double into text with a set number of
 * decimals, and format lays a value out by a picture string. Each _data slot builds a table of
 * rows, and QtTest runs the matching slot once per row; QFETCH takes the columns by the names
 * given to addColumn. The rows pin the rounding rules. Halves round away from zero, judged by the
 * decimal value written rather than the nearest double. A carry can add a whole digit, and a
 * negative that rounds to zero loses its sign.
 */
#include "core/text/NumberFormat.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestNumberFormat : public QObject
{
    Q_OBJECT

private slots:
    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pads decimals") << 1234.5 << 2 << u"1234.50"_s;
        // 2.675 is stored as a double slightly below 2.675, so 2.68 here shows rounding follows
        // the decimal written, not the binary value.
        QTest::newRow("decimal half rounds up") << 2.675 << 2 << u"2.68"_s;
        // 3 * 1.15 evaluates to a double just under 3.45, and it must still print as 3.45.
        QTest::newRow("binary product") << 3 * 1.15 << 2 << u"3.45"_s;
        QTest::newRow("half away from zero") << -2.5 << 0 << u"-3"_s;
        // The carry out of the last decimal ripples into the whole part: 9.995 becomes 10.00, one
        // digit longer.
        QTest::newRow("carry adds a digit") << 9.995 << 2 << u"10.00"_s;
        QTest::newRow("half of the last place") << 0.005 << 2 << u"0.01"_s;
        QTest::newRow("below the last place") << 0.004 << 2 << u"0.00"_s;
        // -0.001 rounds to zero at two places and is printed with no minus sign.
        QTest::newRow("negative rounding to zero") << -0.001 << 2 << u"0.00"_s;
        // Even with twelve whole digits the last decimal place still rounds half up: .345 gives
        // .35.
        QTest::newRow("large") << 123456789012.345 << 2 << u"123456789012.35"_s;
    }

    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(NumberFormat::fixed(value, decimals), expected);
    }

    void format_data()
    {
        // Sections are split by ';'. The first is for positives, and the second is for negatives
        // with its own sign. A ',' before the digits turns on thousands grouping.
        const QString money = u"￥,0.00;-￥,0.00"_s;
        QTest::addColumn<QString>("picture");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << money << 1234.5 << u"￥1,234.50"_s;
        QTest::newRow("money negative") << money << -1234.5 << u"-￥1,234.50"_s;
        QTest::newRow("money zero") << money << 0.0 << u"￥0.00"_s;
        QTest::newRow("money millions") << money << 1234567.891 << u"￥1,234,567.89"_s;
        // 999.999 rounds to 1000.00 first, so a group separator appears that the unrounded value
        // would not need.
        QTest::newRow("money under a thousand") << money << 999.999 << u"￥1,000.00"_s;
        // With a single section, a negative reuses it with a leading minus.
        QTest::newRow("one section, negative") << u",0.00"_s << -1000.0 << u"-1,000.00"_s;
        QTest::newRow("negative section") << u"0.00;(0.00)"_s << -3.0 << u"(3.00)"_s;
        // The section is chosen after rounding, so -0.001 takes the positive section and shows no
        // parentheses.
        QTest::newRow("negative that rounds to zero") << u"0.00;(0.00)"_s << -0.001 << u"0.00"_s;
        // A third section serves zero; text in single quotes is copied literally.
        QTest::newRow("zero section") << u"0.00;-0.00;'零'"_s << 0.0 << u"零"_s;
        // '#' is an optional decimal: trailing zeros are dropped, and digits that are present are
        // kept or rounded.
        QTest::newRow("optional decimals shown") << u"0.##"_s << 12.5 << u"12.5"_s;
        QTest::newRow("optional decimals hidden") << u"0.##"_s << 12.0 << u"12"_s;
        QTest::newRow("optional decimals rounded") << u"0.##"_s << 12.345 << u"12.35"_s;
        // '0' decimals are always printed, '#' ones only when nonzero, so 2.0 keeps one zero.
        QTest::newRow("some decimals required") << u"0.0#"_s << 2.0 << u"2.0"_s;
        // '#' before the point lets a zero whole part vanish, leaving ".5".
        QTest::newRow("optional whole part") << u"#.##"_s << 0.5 << u".5"_s;
        // Each '0' is a required digit, so 7 is padded to three places.
        QTest::newRow("padded whole part") << u"000"_s << 7.0 << u"007"_s;
        // Double-quoted text is copied as is, point included, and a plain blank after it is kept
        // too.
        QTest::newRow("quoted prefix") << u"\"Fr.\" 0.00"_s << 3.0 << u"Fr. 3.00"_s;
        QTest::newRow("suffix") << u"0.00元"_s << 3.0 << u"3.00元"_s;
    }

    void format()
    {
        QFETCH(QString, picture);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(NumberFormat::format(picture, value), expected);
    }
};

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"

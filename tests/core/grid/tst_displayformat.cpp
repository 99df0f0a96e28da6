/*
 * Tests DisplayFormat, which turns values into the text grids and footers show and tells numbers,
 * texts and empty cells apart. It also translates the grid's picture formats into spreadsheet
 * number formats. excelFormat(format) translates the picture alone. The three-argument form takes
 * the value and its kind and changes the translation where a spreadsheet would show that value
 * differently from the grid.
 */
#include "core/grid/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The display formats of grids and footers, and the kinds exports tell apart.
class TestDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void number_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("money") << u"￥0.00"_s << 12.5 << u"￥12.50"_s;
        QTest::newRow("negative money") << u"￥0.00"_s << -3.456 << u"-￥3.46"_s;
        // 3 × 1.15 is just under 3.45 as a double, yet shows as 3.45: rounding follows the decimal
        // value as typed.
        QTest::newRow("3 x 1.15 shows as typed, not as stored")
            << u"￥0.00"_s << 3 * 1.15 << u"￥3.45"_s;
        // Rounding 9.995 carries through every digit and adds one, giving 10.00.
        QTest::newRow("carry through nines") << u"0.00"_s << 9.995 << u"10.00"_s;
        // −2.25 rounds to −2.3, away from zero, not to the even −2.2.
        QTest::newRow("half away from zero") << u"0.0"_s << -2.25 << u"-2.3"_s;
        // A negative value that rounds to zero loses its minus sign, so −0.004 shows as 0.00,
        // never −0.00.
        QTest::newRow("rounds to zero without a sign") << u"0.00"_s << -0.004 << u"0.00"_s;
        QTest::newRow("rounds to zero without a sign, money")
            << u"￥0.00"_s << -0.004 << u"￥0.00"_s;
        QTest::newRow("rounds to zero without a sign, whole") << u"0"_s << -0.4 << u"0"_s;
        QTest::newRow("rounds to zero without a sign, grouped")
            << u",0.00"_s << -0.001 << u"0.00"_s;
        // −0.005 still shows a sign, as −0.01, because it rounds away from zero.
        QTest::newRow("half a cent rounds away from zero") << u"0.00"_s << -0.005 << u"-0.01"_s;
        QTest::newRow("thousands") << u"#,##0.00"_s << 1234567.891 << u"1,234,567.89"_s;
        QTest::newRow("thousands, negative") << u"#,##0.00"_s << -1234.5 << u"-1,234.50"_s;
        QTest::newRow("thousands, small") << u"#,##0.00"_s << 12.0 << u"12.00"_s;
        QTest::newRow("optional digits") << u"#.##"_s << 3.0 << u"3"_s;
        // With only optional digits, 0.5 shows no leading zero.
        QTest::newRow("optional whole digit") << u"#.##"_s << 0.5 << u".5"_s;
        QTest::newRow("row count") << u"0条记录"_s << 5.0 << u"5条记录"_s;
        QTest::newRow("row count with text before")
            << u"共有记录：0条"_s << 12.0 << u"共有记录：12条"_s;
        QTest::newRow("no goods") << u"0个品种"_s << 0.0 << u"0个品种"_s;
        // Text in single quotes is copied literally.
        QTest::newRow("quoted text") << u"'No.'0"_s << 7.0 << u"No.7"_s;
        // Sections separated by semicolons apply in turn to positive, negative and zero values.
        // The negative section shows the absolute value, so −5 becomes (5.00).
        QTest::newRow("negative section") << u"0.00;(0.00);零"_s << -5.0 << u"(5.00)"_s;
        QTest::newRow("zero section") << u"0.00;(0.00);零"_s << 0.0 << u"零"_s;
        QTest::newRow("no format: shortest") << QString() << 2.5 << u"2.5"_s;
        QTest::newRow("no format: whole number") << QString() << 3.0 << u"3"_s;
        // 0.1 + 0.2 is not exactly 0.3 as a double. Shown with 15 significant digits, it reads
        // 0.3.
        QTest::newRow("no format: 15 digits") << QString() << 0.1 + 0.2 << u"0.3"_s;
    }

    void number()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::number(value, format), expected);
    }

    void textAndKind_data()
    {
        using Kind = DisplayFormat::Kind;
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("null") << QVariant() << u"￥0.00"_s << QString() << Kind::Empty;
        // A null value and an empty string both count as Empty and show nothing.
        QTest::newRow("empty text") << QVariant(QString()) << QString() << QString() << Kind::Empty;
        // Text ignores the number format and keeps its leading zeros.
        QTest::newRow("text keeps its form")
            << QVariant(u"0012"_s) << u"￥0.00"_s << u"0012"_s << Kind::Text;
        QTest::newRow("integer") << QVariant(7) << QString() << u"7"_s << Kind::Integer;
        // An integer is formatted by the picture when one is given: 7 with 0.0 shows as 7.0.
        QTest::newRow("integer with a format")
            << QVariant(7) << u"0.0"_s << u"7.0"_s << Kind::Integer;
        QTest::newRow("64-bit integer")
            << QVariant(qlonglong(123456789012)) << QString() << u"123456789012"_s << Kind::Integer;
        QTest::newRow("real") << QVariant(2.0) << QString() << u"2"_s << Kind::Number;
        QTest::newRow("real money")
            << QVariant(1234.5) << u"￥0.00"_s << u"￥1234.50"_s << Kind::Number;
        // Dates show in ISO form and time stamps as yyyy-MM-dd HH:mm:ss. Both count as Text.
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << QString() << u"2024-02-29"_s
                              << Kind::Text;
        QTest::newRow("time stamp") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 3)))
                                    << QString() << u"2024-02-29 08:05:03"_s << Kind::Text;
    }

    void textAndKind()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QFETCH(DisplayFormat::Kind, kind);
        QCOMPARE(DisplayFormat::text(value, format), expected);
        QCOMPARE(DisplayFormat::kind(value), kind);
    }

    void excelFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // Literal text goes in double quotes in a spreadsheet format.
        QTest::newRow("money") << u"￥0.00"_s << u"\"￥\"0.00"_s;
        QTest::newRow("thousands stay") << u"#,##0.00"_s << u"#,##0.00"_s;
        QTest::newRow("count") << u"0条记录"_s << u"0\"条记录\""_s;
        QTest::newRow("text on both sides") << u"共有记录：0条"_s << u"\"共有记录：\"0\"条\""_s;
        QTest::newRow("sections") << u"0.00;(0.00)"_s << u"0.00;\"(\"0.00\")\""_s;
        QTest::newRow("single quotes") << u"'No.'0"_s << u"\"No.\"0"_s;
        // Excel groups only with a comma between digit places.
        QTest::newRow("leading comma groups") << u",0.00"_s << u"#,##0.00"_s;
        // A leading comma becomes #,##0, because a spreadsheet groups digits only when the comma
        // stands between digit places.
        QTest::newRow("leading comma, whole") << u",0"_s << u"#,##0"_s;
        QTest::newRow("grouped with a prefix") << u"￥,0.00"_s << u"\"￥\"#,##0.00"_s;
        QTest::newRow("optional digits") << u"#.##"_s << u"#.##"_s;
        // An empty negative section is "the first with a minus" to the grid,
        // "show nothing" to Excel.
        QTest::newRow("empty negative section") << u"0.00;;零"_s << u"0.00;-0.00;\"零\""_s;
        // A bare % in a spreadsheet format would multiply the value by 100, so it is quoted as
        // text.
        QTest::newRow("percent is literal") << u"0%"_s << u"0\"%\""_s;
        // A double quote given in single quotes becomes a backslash-escaped quote.
        QTest::newRow("quote in the text") << u"0'\"'"_s << u"0\\\""_s;
    }

    void excelFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::excelFormat(format), expected);
    }

    // Where a spreadsheet would pick another section than the grid (by the
    // stored value's sign rather than the rounded value), or show a point
    // the grid leaves out, the value gets a format of the grid's section
    // alone; a spreadsheet shows a second section without its own sign.
    void excelFormatForValue_data()
    {
        using Kind = DisplayFormat::Kind;
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as the picture") << u"￥0.00"_s << -3.456 << Kind::Number << u"\"￥\"0.00"_s;
        // A spreadsheet picks the section by the stored sign and would show −0.00. Repeating the
        // positive section for negatives shows 0.00, as the grid does.
        QTest::newRow("negative rounding to zero: no -0.00")
            << u"0.00"_s << -0.004 << Kind::Number << u"0.00;0.00"_s;
        QTest::newRow("negative rounding to zero, money")
            << u"￥0.00"_s << -0.004 << Kind::Number << u"\"￥\"0.00;\"￥\"0.00"_s;
        QTest::newRow("half a cent is not zero")
            << u"0.00"_s << -0.005 << Kind::Number << u"0.00"_s;
        // 0.004 rounds to zero in the grid, which then shows the zero section. A spreadsheet would
        // pick the positive section by the stored value, so both sections carry the zero text.
        QTest::newRow("rounding to zero takes the zero section")
            << u"0.00;(0.00);零"_s << 0.004 << Kind::Number << u"\"零\";\"零\""_s;
        QTest::newRow("negative rounding to zero takes the zero section")
            << u"0.00;(0.00);零"_s << -0.004 << Kind::Number << u"\"零\";\"零\""_s;
        // An exact zero already gets the zero section from the spreadsheet, so the full translated
        // format is kept.
        QTest::newRow("exact zero takes the zero section anyway")
            << u"0.00;(0.00);零"_s << 0.0 << Kind::Number << u"0.00;\"(\"0.00\")\";\"零\""_s;
        // The grid shows 3.0 as "3" without a point, so the point is dropped. The second section
        // repeats it without a sign of its own.
        QTest::newRow("no point without decimals") << u"#.##"_s << 3.0 << Kind::Number << u"#;#"_s;
        // −3.001 rounds to −3, so the negative section is an explicit −#.
        QTest::newRow("no point without decimals, negative")
            << u"#.##"_s << -3.001 << Kind::Number << u"#;-#"_s;
        QTest::newRow("point with decimals") << u"#.##"_s << 3.1 << Kind::Number << u"#.##"_s;
        // A whole number with no picture gets "0", so 1e12 shows in full and not in exponent form.
        QTest::newRow("whole number in full") << QString() << 1e12 << Kind::Integer << u"0"_s;
        // A real with no picture returns an empty format, which leaves the spreadsheet's General
        // format.
        QTest::newRow("real without a picture: General")
            << QString() << 2.5 << Kind::Number << QString();
    }

    void excelFormatForValue()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(DisplayFormat::Kind, kind);
        QFETCH(QString, expected);
        QCOMPARE(DisplayFormat::excelFormat(format, value, kind), expected);
    }
};

QTEST_APPLESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"

/*
 * Checks ChineseMoney::capitals, which writes a double amount in capital numerals, against fixed
 * expected strings. It also checks that amounts the function will not render give back the
 * caller's default text unchanged. The capitals rows all pass the default "default", so a row that
 * fell out of range would fail by returning that word. The outOfRange rows compare against their
 * own default, and one of those defaults is empty.
 */
#include "core/text/ChineseMoney.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestChineseMoney : public QObject
{
    Q_OBJECT

private slots:
    void capitals_data();
    void capitals();
    void outOfRange_data();
    void outOfRange();
};

// Rows cover runs of zero digits inside and between the four-digit groups, each run expected as a
// single 零. They also cover the 元整 ending when nothing follows the units, and three places below
// the yuan.
void TestChineseMoney::capitals_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0.0 << u"零元整"_s;
    QTest::newRow("0.03") << 0.03 << u"零元零叁分"_s;
    QTest::newRow("0.5") << 0.5 << u"零元伍角"_s;
    QTest::newRow("1.05") << 1.05 << u"壹元零伍分"_s;
    QTest::newRow("101") << 101.0 << u"壹佰零壹元整"_s;
    QTest::newRow("1000.01") << 1000.01 << u"壹仟元零壹分"_s;
    QTest::newRow("10001") << 10001.0 << u"壹万零壹元整"_s;
    QTest::newRow("100000") << 100000.0 << u"壹拾万元整"_s;
    QTest::newRow("1010101") << 1010101.0 << u"壹佰零壹万零壹佰零壹元整"_s;
    QTest::newRow("100010000") << 100010000.0 << u"壹亿零壹万元整"_s;
    QTest::newRow("20010.5") << 20010.5 << u"贰万零壹拾元伍角"_s;
    // With no 角 or 分 before it, 1.004 expects one 零 and then the 厘 digit.
    QTest::newRow("1.004") << 1.004 << u"壹元零肆厘"_s;

    // Negative zero is expected to read as zero, unlike every negative value in outOfRange_data.
    QTest::newRow("negative zero") << -0.0 << u"零元整"_s;
    QTest::newRow("all small units") << 0.123 << u"零元壹角贰分叁厘"_s;
    QTest::newRow("empty ten-thousands group") << 100001000.0 << u"壹亿零壹仟元整"_s;
    QTest::newRow("empty ten-thousands after units") << 100000001.0 << u"壹亿零壹元整"_s;
    // 1e12 expects the 兆 group above 亿, so the groups step by four digits up to 99 兆.
    QTest::newRow("trillion") << 1e12 << u"壹兆元整"_s;
    QTest::newRow("zero ten-thousands digit")
        << 12345678901234.5 << u"壹拾贰兆叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元伍角"_s;
    // Held as 99999999999999.984375, hence the closing 捌分肆厘.
    QTest::newRow("near the limit")
        << 99999999999999.98
        << u"玖拾玖兆玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角捌分肆厘"_s;

    // Halves at the 厘 place go to the even neighbour.
    QTest::newRow("half down to even 0.0025") << 0.0025 << u"零元零贰厘"_s;
    QTest::newRow("half up to even 0.0035") << 0.0035 << u"零元零肆厘"_s;
    // 1.0005 rounds to 1.000, so no small unit is written and the text ends in 元整.
    QTest::newRow("half down to even 1.0005") << 1.0005 << u"壹元整"_s;
    QTest::newRow("half up to even 0.1235") << 0.1235 << u"零元壹角贰分肆厘"_s;
}

void TestChineseMoney::capitals()
{
    QFETCH(double, amount);
    QFETCH(QString, text);
    QCOMPARE(ChineseMoney::capitals(amount, u"default"_s), text);
}

// Rows cover values below zero, values at or above 1e14, and non-finite values. -0.0001 is
// expected to be rejected even though at three places it would round to zero.
void TestChineseMoney::outOfRange_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("defaultText");

    QTest::newRow("negative") << -0.01 << u"负数"_s;
    // An empty default must also come back as it is.
    QTest::newRow("negative, empty default") << -100.0 << QString();
    QTest::newRow("rounds to 0 but negative") << -0.0001 << u"x"_s;
    // 99999999999999.999 has no double of its own: it is stored as 1e14.
    QTest::newRow("the limit as written") << 99999999999999.999 << u"x"_s;
    QTest::newRow("1e14") << 1e14 << u"x"_s;
    QTest::newRow("huge") << 1e300 << u"x"_s;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << u"x"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"x"_s;
}

void TestChineseMoney::outOfRange()
{
    QFETCH(double, amount);
    QFETCH(QString, defaultText);
    QCOMPARE(ChineseMoney::capitals(amount, defaultText), defaultText);
}

QTEST_GUILESS_MAIN(TestChineseMoney)
#include "tst_chinesemoney.moc"

/*
 * Tests LunarCalendar, which maps a Gregorian date from 1901-01-01 to 2050-12-31 to a lunar month
 * and day, and writes such a pair as Chinese text. Leap months are negative month numbers, and
 * dates outside the table give month and day 0. Spot rows cover leap months, including one that
 * runs across a Gregorian new year, plus the table's ends. A whole-range test walks every day
 * against a month list from a second calendar, after moving four month starts where the two
 * sources differ.
 */
#include "core/text/LunarCalendar.h"

#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

// Comparing these strings rather than Day values lets QCOMPARE print both months and days when a
// row fails.
QString describe(const LunarCalendar::Day &day)
{
    return u"month %1 day %2"_s.arg(day.month).arg(day.day);
}

} // namespace

class TestLunarCalendar : public QObject
{
    Q_OBJECT

private slots:
    void fromDate_data();
    void fromDate();
    void wholeRangeAgreesWithSecondSource();
    void text_data();
    void text();
    void textOfDate_data();
    void textOfDate();
};

void TestLunarCalendar::fromDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");

    QTest::newRow("2007-01-01 in month 11") << QDate(2007, 1, 1) << 11 << 13;
    QTest::newRow("2009-01-01 in month 12") << QDate(2009, 1, 1) << 12 << 6;
    QTest::newRow("2009 month 5") << QDate(2009, 6, 22) << 5 << 30;
    // Month 5 of 2009 ends on day 30, so the next day begins its leap month, -5 day 1, which runs
    // 29 days to 07-21.
    QTest::newRow("2009 leap month 5 begins") << QDate(2009, 6, 23) << -5 << 1;
    QTest::newRow("2009 leap month 5 ends") << QDate(2009, 7, 21) << -5 << 29;
    QTest::newRow("2009 month 6 follows") << QDate(2009, 7, 22) << 6 << 1;
    QTest::newRow("new year 2027") << QDate(2027, 2, 6) << 1 << 1;
    QTest::newRow("new year 2030") << QDate(2030, 2, 3) << 1 << 1;
    QTest::newRow("leap month 11 begins in December") << QDate(2033, 12, 22) << -11 << 1;
    // 1 January 2034 still lies in the leap month begun the year before.
    QTest::newRow("leap month carried into January") << QDate(2034, 1, 1) << -11 << 11;
    // Counting 2033-12-22 as day 1, 2034-01-01 is day 11 and 01-19 is day 29, so month 12 starts
    // on 01-20.
    QTest::newRow("month 12 after the carried leap month") << QDate(2034, 1, 20) << 12 << 1;
    // python3-lunardate gets these four months a day wrong; the new moon fell
    // in China Standard Time on the day that begins the month here.
    QTest::newRow("1933 new moon 00:03 on 7-23") << QDate(1933, 7, 22) << -5 << 30;
    // These rows are the four entries of the settled array below. Each shows, under the UTC+8
    // new-moon rule, the last day of one month or the first day of the next.
    QTest::newRow("1933 month 6 begins") << QDate(1933, 7, 23) << 6 << 1;
    QTest::newRow("1954 new moon 20:31 on 11-25") << QDate(1954, 11, 25) << 11 << 1;
    // Starting on 11-25 rather than 11-26 makes this month's 30th day fall on 12-24.
    QTest::newRow("1954 month 11 has 30 days") << QDate(1954, 12, 24) << 11 << 30;
    QTest::newRow("1956 new moon 16:12 on 12-2") << QDate(1956, 12, 2) << 11 << 1;
    QTest::newRow("1956 month 11 has 30 days") << QDate(1956, 12, 31) << 11 << 30;
    QTest::newRow("1978 new moon 00:09 on 9-3") << QDate(1978, 9, 2) << 7 << 30;
    QTest::newRow("1978 month 8 begins") << QDate(1978, 9, 3) << 8 << 1;
    // The table begins partway through a month 11 and ends on day 18 of another month 11.
    QTest::newRow("first day of the table") << QDate(1901, 1, 1) << 11 << 11;
    QTest::newRow("last day of the table") << QDate(2050, 12, 31) << 11 << 18;
    // Dates outside the table and invalid dates give {0, 0}, and isValid is expected to be false
    // exactly then.
    QTest::newRow("before the table") << QDate(1900, 12, 31) << 0 << 0;
    QTest::newRow("after the table") << QDate(2051, 1, 1) << 0 << 0;
    QTest::newRow("invalid date") << QDate() << 0 << 0;
}

void TestLunarCalendar::fromDate()
{
    QFETCH(QDate, date);
    QFETCH(int, month);
    QFETCH(int, day);
    const LunarCalendar::Day lunar = LunarCalendar::fromDate(date);
    QCOMPARE(describe(lunar), describe({month, day}));
    QCOMPARE(lunar.isValid(), month != 0);
}

// The day list is a second source's calendar, python3-lunardate's, written by
// tools/dump_lunardate_months.py: the date of 1901-01-01, then every day on
// which a lunar month begins; the days between count on from the line before.
// The table comes from another source; where lunardate breaks the rule (a
// month begins on the day of the new moon in UTC+8), the month begins on the
// day tools/make_lunar_table.py settled.
void TestLunarCalendar::wholeRangeAgreesWithSecondSource()
{
    // Each entry moves one month start in the dumped list from the second source's day to the day
    // the new-moon rule gives.
    struct Settled
    {
        QDate lunardate; // where lunardate begins the month
        QDate rule;      // where the new moon begins it
    };
    const Settled settled[] = {
        {QDate(1933, 7, 22), QDate(1933, 7, 23)},   // new moon 1933-07-23 00:03
        {QDate(1954, 11, 26), QDate(1954, 11, 25)}, // new moon 1954-11-25 20:31
        {QDate(1956, 12, 3), QDate(1956, 12, 2)},   // new moon 1956-12-02 16:12
        {QDate(1978, 9, 2), QDate(1978, 9, 3)},     // new moon 1978-09-03 00:09
    };

    // The month list's path comes from the SMPOS_LUNAR_MONTHS macro, which QStringLiteral needs as
    // a string literal.
    QFile file(QStringLiteral(SMPOS_LUNAR_MONTHS));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));

    struct Line
    {
        QDate date;
        LunarCalendar::Day day;
    };
    QList<Line> lines;
    while (!file.atEnd()) {
        // Blank and # lines are skipped. Every other line must be an ISO date, a month and a day,
        // separated by single spaces.
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QStringList parts = text.split(u' ');
        QCOMPARE(parts.size(), 3);
        // Day is 1 on every line except the first, which starts partway into a month on
        // 1901-01-01.
        Line line{QDate::fromString(parts[0], Qt::ISODate), {parts[1].toInt(), parts[2].toInt()}};
        QVERIFY2(line.date.isValid() && line.day.isValid(), qPrintable(text));
        lines.append(line);
    }
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().date, QDate(1901, 1, 1));
    // The start to move is found by matching both its date and day 1. Not finding it means the
    // list and the settled table disagree, so the test stops.
    for (const Settled &month : settled) {
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const Line &l) {
            return l.date == month.lunardate && l.day.day == 1;
        });
        QVERIFY2(line != lines.end(), qPrintable(month.lunardate.toString(Qt::ISODate)));
        // Changing the date alone is enough: the month before gains or loses a day, because days
        // between lines count on from the previous line.
        line->date = month.rule;
    }

    // current is the line whose month contains the date being checked. Lines are in date order, so
    // it advances at most once per day.
    qsizetype current = 0;
    int days = 0;
    for (QDate date(1901, 1, 1); date <= QDate(2050, 12, 31); date = date.addDays(1)) {
        if (current + 1 < lines.size() && lines[current + 1].date == date)
            ++current;
        const Line &line = lines[current];
        // The day is the line's day plus the days since its date. For example, if the first line
        // reads month 11 day 11, then 1901-01-05 expects day 15.
        const LunarCalendar::Day expected{line.day.month,
                                          line.day.day + int(line.date.daysTo(date))};
        // A count above 30 means a month start is missing from the list, not a fault in
        // LunarCalendar.
        QVERIFY2(expected.day <= 30, qPrintable(date.toString(Qt::ISODate)));
        const LunarCalendar::Day got = LunarCalendar::fromDate(date);
        if (got != expected)
            QFAIL(qPrintable(u"%1: %2, expected %3"_s.arg(date.toString(Qt::ISODate), describe(got),
                                                          describe(expected))));
        ++days;
    }
    // Reaching the last line, and counting every day from 1901 through 2050 (daysTo excludes
    // 2051-01-01), shows the walk neither stopped early nor skipped a month.
    QCOMPARE(current, lines.size() - 1); // every line was reached
    QCOMPARE(days, int(QDate(1901, 1, 1).daysTo(QDate(2051, 1, 1))));
}

void TestLunarCalendar::text_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("text");

    // Days 1 to 10 take the 初 prefix and days 21 to 29 take 廿. Months 1, 11 and 12 have their own
    // names, and a negative month adds 闰 before the name.
    QTest::newRow("month 1, day 1") << 1 << 1 << u"正月初一"_s;
    QTest::newRow("month 2, day 10") << 2 << 10 << u"二月初十"_s;
    QTest::newRow("month 3, day 11") << 3 << 11 << u"三月十一"_s;
    QTest::newRow("month 10, day 20") << 10 << 20 << u"十月二十"_s;
    QTest::newRow("month 11, day 21") << 11 << 21 << u"冬月廿一"_s;
    QTest::newRow("month 12, day 30") << 12 << 30 << u"蜡月三十"_s;
    QTest::newRow("leap month 5") << -5 << 1 << u"闰五初一"_s;
    QTest::newRow("leap month 11") << -11 << 29 << u"闰冬廿九"_s;
    // Month 0, month 13, day 0 and day 31 all fall outside the accepted ranges and are expected to
    // give an empty string.
    QTest::newRow("no date") << 0 << 0 << QString();
    QTest::newRow("month 13") << 13 << 1 << QString();
    QTest::newRow("day 31") << 1 << 31 << QString();
    QTest::newRow("day 0") << 1 << 0 << QString();
}

void TestLunarCalendar::text()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, text);
    // Exercises the Day overload of text, while textOfDate below exercises the QDate overload.
    QCOMPARE(LunarCalendar::text(LunarCalendar::Day{month, day}), text);
}

void TestLunarCalendar::textOfDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");

    // The rows repeat dates from fromDate_data in text form, so 2009-07-01 is leap month 5, day 9.
    QTest::newRow("2007-01-01") << QDate(2007, 1, 1) << u"冬月十三"_s;
    QTest::newRow("2009 leap month") << QDate(2009, 7, 1) << u"闰五初九"_s;
    QTest::newRow("new year 2027") << QDate(2027, 2, 6) << u"正月初一"_s;
    // Years outside 1901 to 2050 and invalid dates give an empty string.
    QTest::newRow("1900") << QDate(1900, 6, 1) << QString();
    QTest::newRow("2051") << QDate(2051, 6, 1) << QString();
    QTest::newRow("invalid") << QDate() << QString();
}

void TestLunarCalendar::textOfDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(LunarCalendar::text(date), text);
}

QTEST_GUILESS_MAIN(TestLunarCalendar)
#include "tst_lunarcalendar.moc"

/*
 * Tests ClockText::format and ClockText::weekdayName by comparing them against fixed strings.
 * format is expected to join a zero-padded date and time, the weekday name, and the lunar date
 * after the 农历 label.
 */
#include "core/text/ClockText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestClockText : public QObject
{
    Q_OBJECT

private slots:
    void format_data();
    void format();
    void weekdayName_data();
    void weekdayName();
};

void TestClockText::format_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");

    QTest::newRow("morning") << QDateTime(QDate(2007, 1, 1), QTime(8, 30, 5))
                             << u"2007-01-01 08:30:05 星期一 农历：冬月十三"_s;
    QTest::newRow("leap month, afternoon") << QDateTime(QDate(2009, 7, 1), QTime(23, 59, 59))
                                           << u"2009-07-01 23:59:59 星期三 农历：闰五初九"_s;
    // Beyond 2050 only the lunar part is expected to be empty, while the label and the rest of the
    // line stay.
    QTest::newRow("beyond the lunar table")
        << QDateTime(QDate(2051, 1, 1), QTime(0, 0)) << u"2051-01-01 00:00:00 星期天 农历："_s;
    // An invalid QDateTime yields an empty string, not a partial line.
    QTest::newRow("invalid") << QDateTime() << QString();
}

void TestClockText::format()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(ClockText::format(when), text);
}

void TestClockText::weekdayName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");

    // 2023-01-01 was a Sunday.
    const QStringList names = {u"星期天"_s, u"星期一"_s, u"星期二"_s, u"星期三"_s,
                               u"星期四"_s, u"星期五"_s, u"星期六"_s};
    // Seven consecutive days from that Sunday pair each weekday with names[i], and each row is
    // named by its ISO date.
    for (int i = 0; i < 7; ++i) {
        const QDate date = QDate(2023, 1, 1).addDays(i);
        QTest::newRow(qPrintable(date.toString(Qt::ISODate))) << date << names[i];
    }
    // An invalid date has no weekday and is expected to give an empty name.
    QTest::newRow("invalid") << QDate() << QString();
}

void TestClockText::weekdayName()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(ClockText::weekdayName(date), name);
}

QTEST_GUILESS_MAIN(TestClockText)
#include "tst_clocktext.moc"

/*
 * Tests DatePresets: the names in the period combo, the start and end date each preset gives for a
 * reference day, and the text bounds of a whole day. range takes the day explicitly, so month and
 * year edges are tested without the clock.
 */
#include "core/grid/DatePresets.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The period choices of the report windows.
class TestDatePresets : public QObject
{
    Q_OBJECT

private slots:
    void namesInComboOrder()
    {
        QCOMPARE(DatePresets::names(),
                 (QStringList{u"当天"_s, u"当月"_s, u"上月"_s, u"当年"_s, u"上年"_s, u"所有"_s}));
        // The combo index of "所有" must equal DatePreset::All, so a name's position maps straight
        // to the enum.
        QCOMPARE(DatePresets::names().indexOf(u"所有"_s), int(DatePreset::All));
    }

    void range_data()
    {
        QTest::addColumn<DatePreset>("preset");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("pickersEnabled");
        const QDate midMay(2025, 5, 17);
        QTest::newRow("today") << DatePreset::Today << midMay << midMay << midMay << true;
        QTest::newRow("this month")
            << DatePreset::ThisMonth << midMay << QDate(2025, 5, 1) << QDate(2025, 5, 31) << true;
        QTest::newRow("this month on its first day")
            << DatePreset::ThisMonth << QDate(2025, 4, 1) << QDate(2025, 4, 1) << QDate(2025, 4, 30)
            << true;
        QTest::newRow("this month, leap February")
            << DatePreset::ThisMonth << QDate(2024, 2, 10) << QDate(2024, 2, 1)
            << QDate(2024, 2, 29) << true;
        // From 31 March, the previous month ends on its own last day, 29 February in a leap year.
        // It does not end 31 days back.
        QTest::newRow("last month from 31 March, leap year")
            << DatePreset::LastMonth << QDate(2024, 3, 31) << QDate(2024, 2, 1)
            << QDate(2024, 2, 29) << true;
        // In a common year the same step ends on 28 February.
        QTest::newRow("last month from 31 March")
            << DatePreset::LastMonth << QDate(2025, 3, 31) << QDate(2025, 2, 1)
            << QDate(2025, 2, 28) << true;
        QTest::newRow("last month from 31 May") << DatePreset::LastMonth << QDate(2025, 5, 31)
                                                << QDate(2025, 4, 1) << QDate(2025, 4, 30) << true;
        // January's previous month crosses into December of the year before.
        QTest::newRow("last month from January")
            << DatePreset::LastMonth << QDate(2025, 1, 15) << QDate(2024, 12, 1)
            << QDate(2024, 12, 31) << true;
        QTest::newRow("this year")
            << DatePreset::ThisYear << midMay << QDate(2025, 1, 1) << QDate(2025, 12, 31) << true;
        QTest::newRow("last year")
            << DatePreset::LastYear << midMay << QDate(2024, 1, 1) << QDate(2024, 12, 31) << true;
        // "All" spans 1900-01-01 to 9999-12-31 and turns the date pickers off.
        QTest::newRow("all") << DatePreset::All << midMay << QDate(1900, 1, 1)
                             << QDate(9999, 12, 31) << false;
    }

    void range()
    {
        QFETCH(DatePreset, preset);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, pickersEnabled);
        const DateRange r = DatePresets::range(preset, today);
        QCOMPARE(r.start, start);
        QCOMPARE(r.end, end);
        QCOMPARE(r.pickersEnabled, pickersEnabled);
    }

    void wholeDayBounds()
    {
        // A day runs from 00:00:00 to 23:59:59, as text in the form yyyy-MM-dd HH:mm:ss.
        QCOMPARE(DatePresets::dayStart(QDate(2025, 2, 1)), u"2025-02-01 00:00:00"_s);
        QCOMPARE(DatePresets::dayEnd(QDate(2025, 2, 28)), u"2025-02-28 23:59:59"_s);
    }
};

QTEST_APPLESS_MAIN(TestDatePresets)
#include "tst_datepresets.moc"

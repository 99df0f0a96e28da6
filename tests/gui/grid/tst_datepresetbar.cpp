/*
 * Checks DatePresetBar: the preset box and the two date pickers it exposes under fixed object
 * names, the dates each preset puts into the pickers, and reset. setToday fixes the date that
 * presets count from, so the second test does not depend on the real date.
 */
#include "gui/grid/DatePresetBar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The period controls of the report windows.
class TestDatePresetBar : public QObject
{
    Q_OBJECT

private slots:
    void startsAtTodayWithNamedControls()
    {
        DatePresetBar bar;
        // A findChild lookup by object name must return the same widgets as the accessors.
        QCOMPARE(bar.findChild<QComboBox *>(u"ComboBox1"_s), bar.presetBox());
        QCOMPARE(bar.findChild<QDateEdit *>(u"DateTimePicker1"_s), bar.startEdit());
        QCOMPARE(bar.findChild<QDateEdit *>(u"DateTimePicker2"_s), bar.endEdit());
        QCOMPARE(bar.presetBox()->count(), 6);
        QCOMPARE(bar.presetBox()->currentText(), u"当天"_s);
        QCOMPARE(bar.startDate(), QDate::currentDate());
        QCOMPARE(bar.endDate(), QDate::currentDate());
    }

    // A preset only sets the pickers; "所有" disables them until another
    // preset is chosen, and the user may still set them by hand.
    void presetsSetThePickers()
    {
        DatePresetBar bar;
        // From 2024-03-31 the previous month is February of a leap year, so it ends on the 29th.
        bar.setToday(QDate(2024, 3, 31));
        bar.presetBox()->setCurrentText(u"上月"_s);
        QCOMPARE(bar.startDate(), QDate(2024, 2, 1));
        QCOMPARE(bar.endDate(), QDate(2024, 2, 29));

        bar.presetBox()->setCurrentText(u"所有"_s);
        QCOMPARE(bar.startDate(), QDate(1900, 1, 1));
        QCOMPARE(bar.endDate(), QDate(9999, 12, 31));
        QVERIFY(!bar.startEdit()->isEnabled());
        QVERIFY(!bar.endEdit()->isEnabled());

        bar.presetBox()->setCurrentText(u"当月"_s);
        QVERIFY(bar.startEdit()->isEnabled());
        QVERIFY(bar.endEdit()->isEnabled());
        QCOMPARE(bar.startDate(), QDate(2024, 3, 1));
        QCOMPARE(bar.endDate(), QDate(2024, 3, 31));

        bar.endEdit()->setDate(QDate(2024, 3, 15));
        QCOMPARE(bar.endDate(), QDate(2024, 3, 15));

        // reset goes back to the first preset, 当天, computed from the date set above rather than
        // the system date.
        bar.reset();
        QCOMPARE(bar.presetBox()->currentIndex(), 0);
        QCOMPARE(bar.startDate(), QDate(2024, 3, 31));
        QCOMPARE(bar.endDate(), QDate(2024, 3, 31));
    }
};

QTEST_MAIN(TestDatePresetBar)
#include "tst_datepresetbar.moc"

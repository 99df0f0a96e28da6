/*
 * Tests Reminders, which stores reminders of four kinds (once, weekly, monthly, yearly) and
 * answers which are due on a date. Each test saves through save, which returns nothing on success
 * or a refusal with a message and a field to focus. The test then inspects dueOn, all, read,
 * search or the raw remind table. Every save names operator 000, whose worker name appears in the
 * listed rows.
 */
#include "TestShop.h"

#include "core/maintenance/Reminders.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Declared so that both types can serve as QTest data columns.
Q_DECLARE_METATYPE(Reminders::Record)
Q_DECLARE_METATYPE(Reminders::Field)

// Reminders saved through the editor's rule and found by the day they are due.
class TestReminders : public QObject
{
    Q_OBJECT

    static Reminders::Record once(const QDate &day)
    {
        // Each helper sets a fixed content and only the fields of its own kind; every other field
        // keeps the Record default.
        Reminders::Record r;
        r.content = u"交电费"_s;
        r.kind = Reminders::Kind::Once;
        r.date = day;
        return r;
    }
    static Reminders::Record weekly(std::array<bool, 7> days)
    {
        Reminders::Record r;
        r.content = u"盘点冷柜"_s;
        r.kind = Reminders::Kind::Weekly;
        r.weekdays = days;
        return r;
    }
    static Reminders::Record monthly(int day)
    {
        Reminders::Record r;
        r.content = u"付房租"_s;
        r.kind = Reminders::Kind::Monthly;
        r.monthDay = day;
        return r;
    }
    static Reminders::Record yearly(int month, int day)
    {
        Reminders::Record r;
        r.content = u"店庆"_s;
        r.kind = Reminders::Kind::Yearly;
        r.month = month;
        r.day = day;
        return r;
    }

    // Collects the id of every row in order; tests compare either its size or its order.
    static QList<int> ids(const RecordSet &rs)
    {
        QList<int> list;
        for (int row = 0; row < rs.count(); ++row)
            list << rs.at(row, rs.fieldIndex(u"id"_s)).toInt();
        return list;
    }

private slots:
    void dueOnTheDay_data()
    {
        QTest::addColumn<Reminders::Record>("reminder");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("due");

        // 2024-05-15 is a Wednesday.
        const QDate wednesday(2024, 5, 15);
        // Index 0 is Monday, so [2] is Wednesday and [5], [6] are Saturday and Sunday. The 18th
        // and 19th of May 2024 are the Saturday and Sunday after the 15th.
        std::array<bool, 7> midweek{};
        midweek[2] = true; // 星期三
        std::array<bool, 7> weekend{};
        weekend[5] = weekend[6] = true;
        std::array<bool, 7> sunday{};
        sunday[6] = true;

        QTest::newRow("once, on its date") << once(wednesday) << wednesday << true;
        QTest::newRow("once, dated yesterday") << once(wednesday.addDays(-1)) << wednesday << false;
        // A once reminder is due only on its exact date, not on the same day and month a year
        // later.
        QTest::newRow("once, same day next year")
            << once(wednesday) << wednesday.addYears(1) << false;
        QTest::newRow("weekly, its weekday ticked") << weekly(midweek) << wednesday << true;
        QTest::newRow("weekly, a week later") << weekly(midweek) << wednesday.addDays(7) << true;
        QTest::newRow("weekly, other days ticked") << weekly(weekend) << wednesday << false;
        QTest::newRow("weekly, Saturday") << weekly(weekend) << QDate(2024, 5, 18) << true;
        QTest::newRow("weekly, Sunday is the seventh column")
            << weekly(sunday) << QDate(2024, 5, 19) << true;
        // A default array has every day false, so the reminder is never due.
        QTest::newRow("weekly, no weekday ticked") << weekly({}) << wednesday << false;
        // Monthly matches the day of the month alone: day 15 is due on 2024-05-15 and 2025-02-15,
        // while days 14 and 5 are not due on the 15th.
        QTest::newRow("monthly, its day") << monthly(15) << wednesday << true;
        QTest::newRow("monthly, its day in another month")
            << monthly(15) << QDate(2025, 2, 15) << true;
        QTest::newRow("monthly, another day") << monthly(14) << wednesday << false;
        QTest::newRow("monthly, day 5 is not day 15") << monthly(5) << wednesday << false;
        QTest::newRow("yearly, its month and day") << yearly(5, 15) << wednesday << true;
        QTest::newRow("yearly, its day in another month") << yearly(6, 15) << wednesday << false;
        QTest::newRow("yearly, its month on another day") << yearly(5, 16) << wednesday << false;
        // 29 February is due in 2024. In 2025 it is due on neither 28 February nor 1 March.
        QTest::newRow("yearly, 29 February in a leap year")
            << yearly(2, 29) << QDate(2024, 2, 29) << true;
        QTest::newRow("yearly, 29 February not on 28 February")
            << yearly(2, 29) << QDate(2025, 2, 28) << false;
        QTest::newRow("yearly, 29 February not on 1 March")
            << yearly(2, 29) << QDate(2025, 3, 1) << false;
    }

    void dueOnTheDay()
    {
        QFETCH(Reminders::Record, reminder);
        QFETCH(QDate, day);
        QFETCH(bool, due);
        TestShop shop;
        Reminders reminders(shop.db());
        // save returns an empty optional on success, so the negation asserts the save was
        // accepted.
        QVERIFY(!reminders.save(EditMode::Add, 0, reminder, u"000"_s));
        const RecordSet rows = reminders.dueOn(day);
        // There is either no row or exactly one, carrying the content and the name of operator
        // 000.
        QCOMPARE(!rows.isEmpty(), due);
        if (due) {
            QCOMPARE(rows.count(), 1);
            QCOMPARE(rows.text(u"content"_s), reminder.content);
            QCOMPARE(rows.text(u"workername"_s), u"系统管理员"_s);
        }
        // Whatever the day, it stays in the list until deleted.
        QCOMPARE(ids(reminders.all()).size(), 1);
    }

    // Only the kind's own fields are written; the others stay empty, so a
    // reminder changed from yearly to monthly is not due on its old date.
    void savedAsItsKind()
    {
        TestShop shop;
        Reminders reminders(shop.db());
        QVERIFY(!reminders.save(EditMode::Add, 0, yearly(5, 15), u"000"_s));
        // The id of the only reminder, used to edit that same row.
        const int id = ids(reminders.all()).first();
        Reminders::Record changed = monthly(3);
        // Padded text checks that content and result are stored trimmed.
        changed.content = u"  付房租  "_s;
        changed.result = u" 已付 "_s;
        QVERIFY(!reminders.save(EditMode::Edit, id, changed, u"000"_s));

        // The old yearly date of 15 May no longer matches, while 3 July matches the new monthly
        // day 3.
        QVERIFY(reminders.dueOn(QDate(2024, 5, 15)).isEmpty());
        QCOMPARE(ids(reminders.dueOn(QDate(2024, 7, 3))), QList<int>{id});
        const RecordSet row = shop.db().query(u"select * from remind where id=:id"_s, {id});
        QCOMPARE(row.text(u"content"_s), u"付房租"_s);
        QCOMPARE(row.text(u"result"_s), u"已付"_s);
        // The category column holds the kind's text. The once and yearly columns are null after
        // the change.
        QCOMPARE(row.text(u"category"_s), u"每月"_s);
        QVERIFY(row.value(u"rdate"_s).isNull());
        QVERIFY(row.value(u"year_month"_s).isNull());
        QVERIFY(row.value(u"year_day"_s).isNull());

        // read returns an optional, filled here with the monthly kind, its day and the trimmed
        // result.
        const std::optional<Reminders::Record> read = reminders.read(id);
        QVERIFY(read);
        QCOMPARE(read->kind, Reminders::Kind::Monthly);
        QCOMPARE(read->monthDay, 3);
        QCOMPARE(read->result, u"已付"_s);
    }

    void readBackEveryKind()
    {
        TestShop shop;
        Reminders reminders(shop.db());
        std::array<bool, 7> days{};
        days[0] = days[4] = true;
        QVERIFY(!reminders.save(EditMode::Add, 0, once(QDate(2024, 12, 31)), u"000"_s));
        QVERIFY(!reminders.save(EditMode::Add, 0, weekly(days), u"000"_s));
        QVERIFY(!reminders.save(EditMode::Add, 0, yearly(2, 29), u"000"_s));
        // The test relies on all listing the reminders in the order they were saved: once, weekly,
        // yearly. An id 100 past the last matches nothing, so read returns an empty optional.
        const QList<int> saved = ids(reminders.all());
        QCOMPARE(saved.size(), 3);
        QCOMPARE(reminders.read(saved[0])->date, QDate(2024, 12, 31));
        QCOMPARE(reminders.read(saved[1])->weekdays, days);
        QCOMPARE(reminders.read(saved[2])->month, 2);
        QCOMPARE(reminders.read(saved[2])->day, 29);
        QVERIFY(!reminders.read(saved[2] + 100));
    }

    void refusals_data()
    {
        QTest::addColumn<Reminders::Record>("reminder");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Reminders::Field>("focus");
        // Monthly days stop at 28, while yearly accepts any day its month has, so 31 April and 30
        // February are refused but 29 February is not.
        Reminders::Record blank = monthly(1);
        blank.content = u"  \n "_s;
        QTest::newRow("blank text") << blank << u"请填写提醒内容！"_s << Reminders::Field::Content;
        QTest::newRow("monthly on the 29th")
            << monthly(29) << u"每月提醒的日期只能是1到28日！"_s << Reminders::Field::MonthDay;
        QTest::newRow("31 April") << yearly(4, 31) << u"4月没有31日！"_s << Reminders::Field::Day;
        QTest::newRow("30 February")
            << yearly(2, 30) << u"2月没有30日！"_s << Reminders::Field::Day;
        QTest::newRow("month 13") << yearly(13, 1) << u"每年提醒的月份只能是1到12月！"_s
                                  << Reminders::Field::Month;
    }

    void refusals()
    {
        QFETCH(Reminders::Record, reminder);
        QFETCH(QString, message);
        QFETCH(Reminders::Field, focus);
        TestShop shop;
        Reminders reminders(shop.db());
        // A refusal carries the message and the field to focus, and nothing is written.
        const auto refusal = reminders.save(EditMode::Add, 0, reminder, u"000"_s);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, message);
        QCOMPARE(refusal->focus, focus);
        QVERIFY(reminders.all().isEmpty());
    }

    void searchAndOperators()
    {
        TestShop shop;
        // A second operator, 007, who can log in, so that rows of two operators can be told apart.
        shop.db().execute(u"insert into workerinfo(workerid,workername,isoper) "
                          "values('007','张三',true)"_s);
        Reminders reminders(shop.db());
        Reminders::Record a = monthly(1);
        a.content = u"付房租"_s;
        a.result = u"已转账"_s;
        Reminders::Record b = monthly(1);
        b.content = u"交电费"_s;
        QVERIFY(!reminders.save(EditMode::Add, 0, a, u"000"_s));
        QVERIFY(!reminders.save(EditMode::Add, 0, b, u"007"_s));
        // The search text is trimmed and also looks in the result field: " 转账 " finds the reminder
        // whose result is 已转账.
        QCOMPARE(reminders.search(u" 转账 "_s).text(u"content"_s), u"付房租"_s);
        QCOMPARE(reminders.search(u"电"_s).text(u"workername"_s), u"张三"_s);
        // A quote, wildcard and statement text returns nothing, and the remind table is still
        // there for the queries below.
        QVERIFY(reminders.search(u"%'; drop table remind; --"_s).isEmpty());
        // Both monthly(1) reminders fall due on 1 June.
        QCOMPARE(ids(reminders.dueOn(QDate(2024, 6, 1))).size(), 2);

        // A reminder of an operator who was deleted is no longer found.
        shop.db().execute(u"delete from workerinfo where workerid='007'"_s);
        // Once operator 007's row is gone, that operator's reminder drops out of both all and
        // dueOn, while the reminder of 000 stays.
        QCOMPARE(ids(reminders.all()).size(), 1);
        QCOMPARE(ids(reminders.dueOn(QDate(2024, 6, 1))).size(), 1);

        const int id = ids(reminders.all()).first();
        // remove deletes by id, leaving the list empty.
        reminders.remove(id);
        QVERIFY(reminders.all().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"

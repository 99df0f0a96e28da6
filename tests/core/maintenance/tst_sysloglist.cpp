/*
 * Tests SysLogList's period listing, its operator list and its clear, against five log rows
 * written straight into syslog. The rows lie around 2024-05-15, and one belongs to an operator id
 * with no workerinfo row. The two added workers differ in isoper.
 */
#include "TestShop.h"

#include "core/maintenance/SysLogList.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// The system log as the viewer lists and clears it.
class TestSysLogList : public QObject
{
    Q_OBJECT

    static void fill(Database &db)
    {
        // 002 has isoper false, and 099 has no worker row at all. The 12:00 row of 099 on
        // 2024-05-15 never appears in any list below, so listing leaves out rows whose operator is
        // gone.
        db.execute(u"insert into workerinfo(workerid,workername,isoper) values"
                   "('001','收银员',true),('002','仓管',false)"_s);
        const QStringList rows{
            u"'2024-05-14 23:59:59','登录','a','000'"_s,
            u"'2024-05-15 08:00:00','登录','b','001'"_s,
            u"'2024-05-15 18:30:00','退出','c','002'"_s,
            u"'2024-05-16 00:00:00','登录','d','000'"_s,
            u"'2024-05-15 12:00:00','删除','e','099'"_s, // operator gone
        };
        for (const QString &row : rows) {
            db.execute(u"insert into syslog(eventdate,eventtype,eventcontent,operid) values("_s +
                       row + u")"_s);
        }
    }

    static QStringList contents(const RecordSet &rs)
    {
        QStringList list;
        for (int row = 0; row < rs.count(); ++row)
            list << rs.at(row, rs.fieldIndex(u"eventcontent"_s)).toString();
        return list;
    }

private slots:
    void rowsOfAPeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<QStringList>("listed");
        const QDate day(2024, 5, 15);
        // Whole days bound the period: 23:59:59 on the 14th and 00:00:00 on the 16th both fall
        // outside the 15th.
        QTest::newRow("one day, newest first")
            << day << day << QString() << QStringList{u"c"_s, u"b"_s};
        QTest::newRow("three days") << day.addDays(-1) << day.addDays(1) << QString()
                                    << QStringList{u"d"_s, u"c"_s, u"b"_s, u"a"_s};
        QTest::newRow("one operator")
            << day.addDays(-1) << day.addDays(1) << u"000"_s << QStringList{u"d"_s, u"a"_s};
        QTest::newRow("an operator who cannot log in still has rows")
            << day << day << u"002"_s << QStringList{u"c"_s};
        // The operator id is compared as given, so % matches no one.
        QTest::newRow("a pattern is no operator") << day << day << u"%"_s << QStringList();
        QTest::newRow("an empty period")
            << day.addDays(5) << day.addDays(6) << QString() << QStringList();
    }

    void rowsOfAPeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, operatorId);
        QFETCH(QStringList, listed);
        TestShop shop;
        fill(shop.db());
        QCOMPARE(contents(SysLogList(shop.db()).rows(from, to, operatorId)), listed);
    }

    void operatorsWhoCanLogIn()
    {
        TestShop shop;
        fill(shop.db());
        QStringList names;
        for (const SysLogList::Operator &o : SysLogList(shop.db()).operators())
            names << o.id + u" "_s + o.name;
        // Only workers with isoper true are offered, so 002 is left out and the built-in 000 comes
        // first.
        QCOMPARE(names, (QStringList{u"000 系统管理员"_s, u"001 收银员"_s}));
    }

    // Every row goes, those of other days and of deleted operators too, and
    // the one that records the clearing stays.
    void clearingLeavesOneRow()
    {
        TestShop shop;
        fill(shop.db());
        SysLogList log(shop.db());
        // clear takes the id and name of whoever clears the log. The remaining row is dated today,
        // as listing today finds it.
        log.clear(u"001"_s, u"收银员"_s);
        const RecordSet rows = shop.db().query(u"select * from syslog"_s);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.text(u"eventtype"_s), u"清空日志"_s);
        QCOMPARE(rows.text(u"eventcontent"_s), u"操作员【收银员】清空系统日志"_s);
        QCOMPARE(rows.text(u"operid"_s), u"001"_s);
        const QDate today = QDate::currentDate();
        QCOMPARE(contents(log.rows(today, today)), QStringList{u"操作员【收银员】清空系统日志"_s});
    }
};

QTEST_GUILESS_MAIN(TestSysLogList)
#include "tst_sysloglist.moc"

#include "FifoReader.h"
#include "PortPair.h"
#include "TestShop.h"

#include "core/app/StationSettings.h"
#include "core/frontdesk/CustomerDisplay.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {

QList<QStringList> logRows(Database &db, const QString &operatorId)
{
    QList<QStringList> rows;
    // One SQLite shop per test: rowid is the order of writing.
    auto rs = db.query(u"select eventtype,eventcontent from syslog where operid=:op "
                       "order by rowid"_s,
                       {operatorId});
    for (const auto &row : rs)
        rows.append({row.text(u"eventtype"_s), row.text(u"eventcontent"_s)});
    return rows;
}

const QStringList openedRow{u"串口初始化"_s, u"串口初始化成功"_s};
const QStringList openFailedRow{u"串口初始化"_s, u"串口初始化失败"_s};
const QStringList closedRow{u"串口关闭"_s, u"串口关闭成功"_s};
const QStringList closeFailedRow{u"串口关闭"_s, u"串口关闭失败"_s};

} // namespace

// The customer display: the bytes of each command as they arrive at the far
// end of the serial line, the ready flag, and the log rows of opening and
// closing the port.
class TestCustomerDisplay : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void totalAndIndicatorsReachTheDisplay()
    {
        PortPair ports(m_dir.path());
        QVERIFY(ports.started());
        FifoReader far(ports.farEnd(), false);
        QVERIFY(far.isOpen());
        TestShop shop;
        CustomerDisplay display;

        QVERIFY(display.open(ports.displayPort(), shop.db(), u"0001"_s));
        QVERIFY(display.isReady());
        display.showTotal(37.5);
        const QByteArray total("\x1b\x51\x41"
                               "37.50\r\x1b\x73\x32");
        QCOMPARE(far.read(total.size()), total);

        display.showTotal(0);
        display.showTotal(1234.005);
        display.indicatorOff();
        const QByteArray more("\x1b\x51\x41"
                              "0.00\r\x1b\x73\x32"
                              "\x1b\x51\x41"
                              "1234.01\r\x1b\x73\x32"
                              "\x1b\x73\x30");
        QCOMPARE(far.read(more.size()), more);

        display.close(shop.db(), u"0001"_s);
        QVERIFY(!display.isReady());
        QCOMPARE(logRows(shop.db(), u"0001"_s), (QList<QStringList>{openedRow, closedRow}));
    }

    // A missing port leaves the display not ready; every opening of the
    // sale window logs one failure and every closing one release.
    void missingPortLogsEachOpenAndClose()
    {
        TestShop shop;
        CustomerDisplay display;
        const QString missing = m_dir.filePath(u"ttyS9"_s);
        for (int shown = 0; shown < 2; ++shown) {
            QVERIFY(!display.open(missing, shop.db(), u"0002"_s));
            QVERIFY(!display.isReady());
            display.showTotal(37.5);
            display.indicatorOff();
            display.close(shop.db(), u"0002"_s);
            QVERIFY(!display.isReady());
        }
        QCOMPARE(
            logRows(shop.db(), u"0002"_s),
            (QList<QStringList>{openFailedRow, closeFailedRow, openFailedRow, closeFailedRow}));
    }

    // After the close nothing more is sent, and opening again starts afresh.
    void closedDisplaySendsNothing()
    {
        PortPair ports(m_dir.path());
        QVERIFY(ports.started());
        FifoReader far(ports.farEnd(), false);
        QVERIFY(far.isOpen());
        TestShop shop;
        CustomerDisplay display;

        QVERIFY(display.open(ports.displayPort(), shop.db(), u"0003"_s));
        display.indicatorOff();
        QCOMPARE(far.read(3), QByteArray("\x1b\x73\x30"));
        display.close(shop.db(), u"0003"_s);
        display.showTotal(5);
        QVERIFY(!display.isReady());
        QCOMPARE(far.available(), QByteArray());
    }

    // The settings' switch: off, the port is neither opened nor logged.
    void switchedOffOpensNothing()
    {
        PortPair ports(m_dir.path());
        QVERIFY(ports.started());
        TestShop shop;
        StationSettings settings(m_dir.filePath(u"setup.ini"_s));
        settings.useCustomerDisplay = false;
        settings.displayDevicePath = ports.displayPort();
        CustomerDisplay display;

        QVERIFY(!display.open(settings, shop.db(), u"0004"_s));
        display.close(settings, shop.db(), u"0004"_s);
        QCOMPARE(logRows(shop.db(), u"0004"_s), QList<QStringList>());

        settings.useCustomerDisplay = true;
        QVERIFY(display.open(settings, shop.db(), u"0004"_s));
        display.close(settings, shop.db(), u"0004"_s);
        QCOMPARE(logRows(shop.db(), u"0004"_s), (QList<QStringList>{openedRow, closedRow}));
    }
};

QTEST_GUILESS_MAIN(TestCustomerDisplay)
#include "tst_customerdisplay.moc"

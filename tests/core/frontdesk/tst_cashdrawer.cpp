#include "FakeCupsServer.h"
#include "FifoReader.h"

#include "core/app/StationSettings.h"
#include "core/frontdesk/CashDrawer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

Q_DECLARE_METATYPE(smpos::RawPrintJob::Result)

namespace {

// A sender standing in for CUPS that records each job and answers as told.
struct RecordingSender
{
    struct Job
    {
        QString printer;
        QString title;
        QByteArray data;
    };
    QList<Job> jobs;
    RawPrintJob::Result answer{true, true, 0, {}};

    RawPrintJob::Sender sender()
    {
        return [this](const QString &printer, const QString &title, const QByteArray &data) {
            jobs.append({printer, title, data});
            return answer;
        };
    }
};

} // namespace

// The drawer kick by each way of reaching the drawer, and the messages of
// the ways that can fail.
class TestCashDrawer : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    std::unique_ptr<StationSettings> settings(int interface)
    {
        auto s = std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s));
        s->useCashDrawer = true;
        s->drawerInterface = interface;
        return s;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void kickCommand()
    {
        QCOMPARE(CashDrawer::kickCommand(), QByteArray("\x1b\x70\x00\x3c\xff", 5));
    }

    // The five bytes reach the device (a FIFO standing in for /dev/lp0).
    void parallelPortWritesTheCommand()
    {
        const QString fifo = m_dir.filePath(u"lp-written"_s);
        FifoReader reader(fifo);
        QVERIFY(reader.isOpen());
        auto s = settings(CashDrawer::ParallelPort);
        s->drawerDevicePath = fifo;

        QCOMPARE(CashDrawer().open(*s), QString());
        QCOMPARE(reader.read(5), CashDrawer::kickCommand());
        QCOMPARE(reader.available(), QByteArray());
    }

    // A port that is not there fails with the message, and is not created:
    // the program may run as a user who could create files under /dev.
    void missingDeviceFails()
    {
        const QString missing = m_dir.filePath(u"lp9"_s);
        auto s = settings(CashDrawer::ParallelPort);
        s->drawerDevicePath = missing;

        QCOMPARE(CashDrawer().open(*s), u"打开钱箱失败！"_s);
        QVERIFY(!QFile::exists(missing));
    }

    // With the drawer switched off nothing is written, sent or said.
    void switchedOffDoesNothing_data()
    {
        QTest::addColumn<int>("interface");
        QTest::newRow("parallel port") << int(CashDrawer::ParallelPort);
        QTest::newRow("receipt printer") << int(CashDrawer::ThroughPrinter);
    }

    void switchedOffDoesNothing()
    {
        QFETCH(int, interface);
        const QString fifo = m_dir.filePath(u"lp-off-%1"_s.arg(interface));
        FifoReader reader(fifo);
        QVERIFY(reader.isOpen());
        auto s = settings(interface);
        s->useCashDrawer = false;
        s->drawerDevicePath = fifo;
        RecordingSender printer;
        printer.answer = {false, false, 1030, u"not found"_s};

        QCOMPARE(CashDrawer(printer.sender()).open(*s), QString());
        QCOMPARE(reader.available(), QByteArray());
        QCOMPARE(printer.jobs.size(), 0);
    }

    // The program is started with its arguments and not waited for.
    void programIsStarted()
    {
        const QString fifo = m_dir.filePath(u"drawer-program"_s);
        FifoReader reader(fifo);
        QVERIFY(reader.isOpen());
        auto s = settings(CashDrawer::Program);
        s->drawerProgram = u"sh -c \"printf 'drawer open' > '%1'\""_s.arg(fifo);

        QCOMPARE(CashDrawer().open(*s), QString());
        QCOMPARE(reader.read(11), QByteArray("drawer open"));
    }

    // Through the receipt printer: one raw job holding only the command.
    void receiptPrinterGetsTheCommandAlone()
    {
        auto s = settings(CashDrawer::ThroughPrinter);
        RecordingSender printer;

        QCOMPARE(CashDrawer(printer.sender()).open(*s), QString());
        QCOMPARE(printer.jobs.size(), 1);
        QCOMPARE(printer.jobs[0].title, u"正在打开钱箱..."_s);
        QCOMPARE(printer.jobs[0].data, CashDrawer::kickCommand());

        QCOMPARE(CashDrawer(printer.sender()).sendToPrinter(u"POS58"_s), QString());
        QCOMPARE(printer.jobs.size(), 2);
        QCOMPARE(printer.jobs[1].printer, u"POS58"_s);
    }

    // What the cashier is told when the receipt printer lets the kick down.
    void receiptPrinterTrouble_data()
    {
        QTest::addColumn<RawPrintJob::Result>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("kicked") << RawPrintJob::Result{true, true, 0, {}} << QString();
        QTest::newRow("paused: the kick waits in the queue")
            << RawPrintJob::Result{true, true, 0, {}, true}
            << u"错误： 小票打印机已暂停，恢复打印后钱箱才会打开"_s;
        QTest::newRow("no such printer")
            << RawPrintJob::Result{false, false, 1030, u"client-error-not-found"_s}
            << u"错误： 找不到小票打印机“POS58”"_s;
        QTest::newRow("not accepting jobs")
            << RawPrintJob::Result{false, true, 1286, u"server-error-not-accepting-jobs"_s}
            << u"错误： 小票打印机不接受打印任务"_s;
    }

    void receiptPrinterTrouble()
    {
        QFETCH(RawPrintJob::Result, answer);
        QFETCH(QString, message);
        RecordingSender printer;
        printer.answer = answer;
        QCOMPARE(CashDrawer(printer.sender()).sendToPrinter(u"POS58"_s), message);
        QCOMPARE(printer.jobs.size(), 1);
    }

    // The same through CUPS itself: the queues of a stand-in scheduler, the
    // kick byte for byte in the queue that took it.
    void throughCups_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("schedulerRunning");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("queued");
        QTest::newRow("ready") << u"POS58"_s << true << QString() << true;
        QTest::newRow("paused") << u"PAUSED"_s << true
                                << u"错误： 小票打印机已暂停，恢复打印后钱箱才会打开"_s << true;
        QTest::newRow("not accepting jobs")
            << u"REJECTING"_s << true << u"错误： 小票打印机不接受打印任务"_s << false;
        QTest::newRow("no such queue")
            << u"POS80"_s << true << u"错误： 找不到小票打印机“POS80”"_s << false;
        QTest::newRow("scheduler not running")
            << u"POS58"_s << false << u"错误： 无法连接打印服务（CUPS），请确认打印服务已启动"_s
            << false;
    }

    void throughCups()
    {
        QFETCH(QString, printer);
        QFETCH(bool, schedulerRunning);
        QFETCH(QString, message);
        QFETCH(bool, queued);
        FakeCupsServer cups(m_dir.filePath(u"cups.sock"_s));
        QVERIFY(cups.isListening());
        cups.addQueue(u"POS58"_s);
        cups.addQueue(u"PAUSED"_s, {.paused = true, .accepting = true});
        cups.addQueue(u"REJECTING"_s, {.paused = false, .accepting = false});
        if (!schedulerRunning)
            cups.stop();

        QCOMPARE(CashDrawer().sendToPrinter(printer), message);
        const QList<FakeCupsServer::Job> jobs = cups.jobs();
        QCOMPARE(jobs.size(), queued ? 1 : 0);
        if (queued) {
            QCOMPARE(jobs[0].printer, printer);
            QCOMPARE(jobs[0].title, u"正在打开钱箱..."_s);
            QCOMPARE(jobs[0].data, CashDrawer::kickCommand());
        }
    }
};

QTEST_GUILESS_MAIN(TestCashDrawer)
#include "tst_cashdrawer.moc"

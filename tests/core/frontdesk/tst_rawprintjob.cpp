/*
 * Sends raw print jobs through RawPrintJob::send to a FakeCupsServer listening on a socket in a
 * temporary folder, then reads back the jobs that server recorded. The cups helper replaces the
 * server before each use with one holding four queues in different states. cleanup drops it, so no
 * server outlives a test. Data-driven cases cover the bytes and title delivered, the Result fields
 * for each queue state, a stopped scheduler and an empty printer name. failureReason is checked
 * separately on hand-built Result values, turning each status into the message shown to the
 * cashier.
 */
#include "FakeCupsServer.h"

#include "core/frontdesk/RawPrintJob.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

Q_DECLARE_METATYPE(smpos::RawPrintJob::Result)

namespace {

// CUPS's status codes (ipp_status_t) the tests name.
constexpr int NotAuthorized = 0x0403;
constexpr int Timeout = 0x0405;
constexpr int NotFound = 0x0406;
constexpr int FormatNotSupported = 0x040A;
// Internal is 0x0500, which failureReason prints in decimal as 1280.
constexpr int Internal = 0x0500;
constexpr int ServiceUnavailable = 0x0502;
constexpr int DeviceError = 0x0504;
constexpr int NotAccepting = 0x0506;
constexpr int Busy = 0x0507;
constexpr int Deactivated = 0x050A;

const QByteArray receiptBytes("\xbb\xb6\xd3\xad\xb9\xe2\xc1\xd9\n--------\n\n\n\n\n\n");
// The length is given because the bytes contain a zero, where a plain C string would end.
const QByteArray drawerKick("\x1b\x70\x00\x3c\xff", 5);

} // namespace

// Raw jobs through the program's own CUPS calls to a stand-in scheduler: the
// bytes the queue gets, and what is reported for a queue that is paused,
// refuses jobs, does not exist, or a scheduler that is not there.
class TestRawPrintJob : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FakeCupsServer> m_cups;

    // Each call destroys any earlier server and starts a new one on the named socket. Its queues
    // are POS58 ready, PAUSED paused but accepting, REJECTING not accepting, and STOPPED both
    // paused and not accepting.
    FakeCupsServer &cups(const QString &socket)
    {
        m_cups = std::make_unique<FakeCupsServer>(m_dir.filePath(socket));
        m_cups->addQueue(u"POS58"_s);
        m_cups->addQueue(u"PAUSED"_s, {.paused = true, .accepting = true});
        m_cups->addQueue(u"REJECTING"_s, {.paused = false, .accepting = false});
        m_cups->addQueue(u"STOPPED"_s, {.paused = true, .accepting = false});
        return *m_cups;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    // Drops the server after every test function, so each test starts with none.
    void cleanup() { m_cups.reset(); }

    // The bytes arrive as they were given, as one raw document of the job.
    void jobReachesTheQueueAsSent_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("queue");
        QTest::newRow("receipt") << u"POS58"_s << u"pos print"_s << receiptBytes << u"POS58"_s;
        QTest::newRow("drawer kick")
            << u"POS58"_s << u"正在打开钱箱..."_s << drawerKick << u"POS58"_s;
        // A printer named with a slash prints on the queue before it: POS58/copy lands on POS58.
        QTest::newRow("an instance prints on its queue")
            << u"POS58/copy"_s << u"pos print"_s << receiptBytes << u"POS58"_s;
    }

    void jobReachesTheQueueAsSent()
    {
        QFETCH(QString, printer);
        QFETCH(QString, title);
        QFETCH(QByteArray, data);
        QFETCH(QString, queue);
        FakeCupsServer &server = cups(u"sent.sock"_s);
        QVERIFY(server.isListening());

        // A good send reports the printer opened and not paused, and the server holds one complete
        // job in raw format.
        const RawPrintJob::Result result = RawPrintJob::send(printer, title, data);
        QVERIFY(result.ok);
        QVERIFY(result.printerOpened);
        QVERIFY(!result.printerPaused);
        const QList<FakeCupsServer::Job> jobs = server.jobs();
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, queue);
        QCOMPARE(jobs[0].title, title);
        QCOMPARE(jobs[0].format, u"application/vnd.cups-raw"_s);
        QCOMPARE(jobs[0].data, data);
        QVERIFY(jobs[0].complete);
    }

    // What each state of the queue gives; a paused queue keeps the job.
    void queueStates_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("queued");
        // A paused queue still takes the job (ok, queued 1) and flags it paused. A queue not
        // accepting jobs is opened but refused with NotAccepting, even when it is also paused. An
        // unknown queue is not opened and gives NotFound.
        QTest::newRow("ready") << u"POS58"_s << true << true << false << 0 << 1;
        QTest::newRow("paused") << u"PAUSED"_s << true << true << true << 0 << 1;
        QTest::newRow("not accepting jobs")
            << u"REJECTING"_s << false << true << false << NotAccepting << 0;
        QTest::newRow("paused and not accepting")
            << u"STOPPED"_s << false << true << false << NotAccepting << 0;
        QTest::newRow("no such queue") << u"POS80"_s << false << false << false << NotFound << 0;
    }

    void queueStates()
    {
        QFETCH(QString, printer);
        QFETCH(bool, ok);
        QFETCH(bool, opened);
        QFETCH(bool, paused);
        QFETCH(int, status);
        QFETCH(int, queued);
        FakeCupsServer &server = cups(u"states.sock"_s);

        const RawPrintJob::Result result = RawPrintJob::send(printer, u"pos print"_s, drawerKick);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.printerOpened, opened);
        QCOMPARE(result.printerPaused, paused);
        QCOMPARE(result.errorNumber, status);
        QCOMPARE(server.jobs().size(), queued);
    }

    // A scheduler that is not running is told apart from a missing queue.
    void schedulerNotRunning()
    {
        // A first send proves the server works, so the failure after stop comes from the missing
        // scheduler: the printer is not opened and the status is ServiceUnavailable.
        FakeCupsServer &server = cups(u"gone.sock"_s);
        QVERIFY(RawPrintJob::send(u"POS58"_s, u"pos print"_s, drawerKick).ok);
        server.stop();

        const RawPrintJob::Result result =
            RawPrintJob::send(u"POS58"_s, u"pos print"_s, drawerKick);
        QVERIFY(!result.ok);
        QVERIFY(!result.printerOpened);
        QCOMPARE(result.errorNumber, ServiceUnavailable);
        QCOMPARE(RawPrintJob::failureReason(result, u"POS58"_s),
                 u"无法连接打印服务（CUPS），请确认打印服务已启动"_s);
    }

    void emptyPrinterNameFindsNoPrinter()
    {
        cups(u"empty.sock"_s);
        // With an empty name no job reaches the server, and the reason reads as no printer chosen.
        const RawPrintJob::Result result = RawPrintJob::send(QString(), u"pos print"_s, drawerKick);
        QVERIFY(!result.ok);
        QVERIFY(!result.printerOpened);
        QCOMPARE(RawPrintJob::failureReason(result, QString()), u"没有设置小票打印机"_s);
        QCOMPARE(m_cups->jobs().size(), 0);
    }

    // The trouble in the cashier's words, whatever CUPS said in its own.
    void failureReason_data()
    {
        QTest::addColumn<RawPrintJob::Result>("result");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("reason");
        // Builds a failed Result. By default the printer was opened and CUPS gave no text.
        const auto failed = [](int status, bool opened = true, const QString &text = {}) {
            return RawPrintJob::Result{false, opened, status, text};
        };
        // A successful result gives no reason, paused or not; the fifth field is printerPaused.
        QTest::newRow("printed") << RawPrintJob::Result{true, true, 0, {}} << u"POS58"_s
                                 << QString();
        QTest::newRow("printed into a paused queue")
            << RawPrintJob::Result{true, true, 0, {}, true} << u"POS58"_s << QString();
        // With the printer not opened, an empty name means none was chosen. NotFound or Internal
        // mean the printer is missing, and ServiceUnavailable means the scheduler is down.
        QTest::newRow("no printer chosen")
            << failed(NotFound, false) << QString() << u"没有设置小票打印机"_s;
        QTest::newRow("no such printer")
            << failed(NotFound, false) << u"POS58"_s << u"找不到小票打印机“POS58”"_s;
        QTest::newRow("printer gone another way") << failed(Internal, false, u"No such file"_s)
                                                  << u"POS58"_s << u"找不到小票打印机“POS58”"_s;
        QTest::newRow("scheduler not running")
            << failed(ServiceUnavailable, false) << u"POS58"_s
            << u"无法连接打印服务（CUPS），请确认打印服务已启动"_s;
        // CUPS's own text is dropped when the status has a message of its own.
        QTest::newRow("not accepting jobs")
            << failed(NotAccepting, true, u"server-error-not-accepting-jobs"_s) << u"POS58"_s
            << u"小票打印机不接受打印任务"_s;
        QTest::newRow("deactivated") << failed(Deactivated) << u"POS58"_s << u"小票打印机已停用"_s;
        QTest::newRow("not authorized")
            << failed(NotAuthorized) << u"POS58"_s << u"没有使用小票打印机的权限"_s;
        QTest::newRow("device error")
            << failed(DeviceError) << u"POS58"_s << u"小票打印机设备故障"_s;
        QTest::newRow("busy") << failed(Busy) << u"POS58"_s << u"小票打印机正忙，请稍后再试"_s;
        QTest::newRow("timeout") << failed(Timeout) << u"POS58"_s << u"小票打印机响应超时"_s;
        QTest::newRow("raw data refused")
            << failed(FormatNotSupported) << u"POS58"_s << u"小票打印机不接受原始数据打印"_s;
        // Statuses without their own message show the status in decimal, 1280 for Internal,
        // followed by CUPS's text when there is any.
        QTest::newRow("anything else keeps CUPS's words")
            << failed(Internal, true, u"Broken pipe"_s) << u"POS58"_s
            << u"小票打印机出错（CUPS 状态 1280 Broken pipe）"_s;
        QTest::newRow("anything else without words")
            << failed(Internal) << u"POS58"_s << u"小票打印机出错（CUPS 状态 1280）"_s;
    }

    void failureReason()
    {
        QFETCH(RawPrintJob::Result, result);
        QFETCH(QString, printer);
        QFETCH(QString, reason);
        QCOMPARE(RawPrintJob::failureReason(result, printer), reason);
    }
};

QTEST_GUILESS_MAIN(TestRawPrintJob)
#include "tst_rawprintjob.moc"

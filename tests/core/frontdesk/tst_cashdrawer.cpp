#include "FifoReader.h"

#include "core/app/StationSettings.h"
#include "core/frontdesk/CashDrawer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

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

    void receiptPrinterFailureShowsTheNumber()
    {
        auto s = settings(CashDrawer::ThroughPrinter);
        RecordingSender printer;
        printer.answer = {false, false, 1030, u"client-error-not-found"_s};
        QCOMPARE(CashDrawer(printer.sender()).open(*s), u"错误： 1030"_s);
    }

    // The same through CUPS itself, to a queue that does not exist.
    void unknownPrinterThroughCups()
    {
        const RawPrintJob::Result result = RawPrintJob::send(
            u"smpos-no-such-queue"_s, CashDrawer::jobTitle(), CashDrawer::kickCommand());
        QVERIFY(!result.ok);
        QVERIFY(!result.printerOpened);
        QVERIFY(result.errorNumber != 0);

        const QString message = CashDrawer().sendToPrinter(u"smpos-no-such-queue"_s);
        QCOMPARE(message, u"错误： "_s + QString::number(result.errorNumber));
    }
};

QTEST_GUILESS_MAIN(TestCashDrawer)
#include "tst_cashdrawer.moc"

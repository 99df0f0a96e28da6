#include "Controls.h"
#include "ScriptedPrompt.h"
#include "SqliteLock.h"
#include "TestShop.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/BusyWait.h"
#include "core/data/Database.h"
#include "core/frontdesk/SaleBill.h"
#include "gui/base/BusyWaitNotice.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/frontdesk/CheckoutDialog.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace smpos;

// A sale the database cannot take at the moment: the disk is full, another
// program holds the file, the server ended the session. The cashier is told
// so in Chinese, the bill and its payment stay on screen, and once the
// trouble is gone the next 确定 saves it, without a restart.
class TestCheckoutFaults : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<TestShop> m_shop;
    std::unique_ptr<StationSettings> m_station;
    std::unique_ptr<SaleBill> m_bill;
    std::unique_ptr<BusyWaitNotice> m_busyWait;

    Database &db() { return m_shop->db(); }

    int sales() { return db().query(u"select count(*) as n from transinfo"_s).integer(u"n"_s); }

    SaleBill &newBill()
    {
        m_bill = std::make_unique<SaleBill>(SaleBill::Rules{});
        SaleMember walkIn;
        walkIn.id = u"000"_s;
        walkIn.name = u"零售客户"_s;
        walkIn.mode = u"折扣模式"_s;
        m_bill->setMember(walkIn);
        SaleGoods goods;
        goods.id = u"G001"_s;
        goods.name = u"可乐"_s;
        goods.prices = {37.5, 37.5, 37.5, 37.5};
        m_bill->add(goods);
        return *m_bill;
    }

    // The cashier types 50 into the amount, presses Enter, then clicks 确定.
    static void payAndSave(CheckoutDialog &dialog)
    {
        auto *amount = control<MoneyEdit>(dialog, u"ATCurrencyEdit1"_s);
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, u"50"_s);
        QTest::keyClick(amount, Qt::Key_Return);
        clickOk(dialog);
    }

    static void clickOk(CheckoutDialog &dialog)
    {
        QTest::mouseClick(control<QPushButton>(dialog, u"BitBtn1"_s), Qt::LeftButton);
    }

    // Ends the till's server session from another connection, as a server
    // restart does, and waits until it is gone.
    void endSession()
    {
        Database other(m_shop->settings());
        other.open(true);
        const int pid = db().query(u"select pg_backend_pid() as pid"_s).integer(u"pid"_s);
        QVERIFY(other.query(u"select pg_terminate_backend(:pid) as ended"_s, {pid})
                    .boolean(u"ended"_s));
        QTRY_VERIFY(!other.exists(u"select pid from pg_stat_activity where pid=:pid"_s, {pid}));
    }

    // Sells until the till's connection finds the database at its size limit,
    // which SQLite reports as a full disk: the sales before fit in the pages
    // there are, the one after needs a page more.
    void fillUp(ScriptedPrompt &prompt)
    {
        const int pages = db().query(u"PRAGMA page_count"_s).integer(u"page_count"_s);
        db().execute(u"PRAGMA max_page_count=%1"_s.arg(pages));
        for (int sale = 0; sale < 500; ++sale) {
            CheckoutDialog dialog(Checkout::Kind::Sale, newBill());
            dialog.show();
            payAndSave(dialog);
            if (dialog.result() != QDialog::Accepted)
                break;
        }
        QVERIFY2(prompt.lastText().contains(u"磁盘已满"_s), qPrintable(prompt.lastText()));
        prompt.shown.clear();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void init()
    {
        m_shop = std::make_unique<TestShop>();
        Database::setShared(&db());
        m_station = std::make_unique<StationSettings>(m_dir.filePath(u"setup.ini"_s), m_dir.path());
        m_station->printReceiptByDefault = false;
        m_station->receiptThroughTemplate = false;
        m_station->useCashDrawer = false;
        StationSettings::setCurrent(m_station.get());
        Session::login(u"001"_s, u"收银员"_s, {});
        // The program's own wait, a little quicker to show.
        m_busyWait = std::make_unique<BusyWaitNotice>(300);
        BusyWait::install(m_busyWait.get());
    }

    void cleanup()
    {
        BusyWait::install(nullptr);
        m_busyWait.reset();
        Session::reset();
        StationSettings::setCurrent(nullptr);
        m_station.reset();
        Database::setShared(nullptr);
        m_bill.reset();
        m_shop.reset();
    }

    void saveFailsAndTheBillStays_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        if (TestShop::engine() == Engine::SQLite) {
            QTest::newRow("disk full") << u"full"_s << u"磁盘已满"_s;
            QTest::newRow("another program writes, the wait given up")
                << u"locked"_s << u"正被其它程序占用"_s;
            QTest::newRow("another program took the file for itself, the wait given up")
                << u"taken"_s << u"正被其它程序占用"_s;
        } else {
            QTest::newRow("the server ended the session") << u"ended"_s << u"连接已断开"_s;
        }
    }

    void saveFailsAndTheBillStays()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        ScriptedPrompt prompt;
        if (fault == u"full"_s)
            fillUp(prompt);
        if (QTest::currentTestFailed())
            return;
        const int before = sales();

        CheckoutDialog dialog(Checkout::Kind::Sale, newBill());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        std::unique_ptr<SqliteLock> lock;
        if (fault == u"locked"_s || fault == u"taken"_s) {
            // A connection that is open holds the file shared; nobody takes
            // it for himself then. The till reconnects at the save.
            if (fault == u"taken"_s)
                db().close();
            lock = std::make_unique<SqliteLock>(m_shop->settings().sqliteFile,
                                                fault == u"taken"_s ? SqliteLock::Mode::Exclusive
                                                                    : SqliteLock::Mode::Write);
            QVERIFY(lock->isLocked());
        } else if (fault == u"ended"_s) {
            endSession();
        }
        payAndSave(dialog);

        // Told in Chinese, as an error; the window, the bill and the payment stay.
        QVERIFY2(prompt.lastText().contains(says), qPrintable(prompt.texts().join(u'|')));
        QVERIFY2(prompt.lastText().contains(u"没有保存"_s), qPrintable(prompt.lastText()));
        QCOMPARE(prompt.shown.last().icon, Prompt::Icon::Error);
        if (lock) {
            // The wait was shown before it was given up, once.
            QCOMPARE(prompt.texts(), (QStringList{u"BusyWaitNotice"_s, prompt.lastText()}));
            QCOMPARE(prompt.shown.first().kind, u"dialog"_s);
        }
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.checkout().payments().size(), 1);
        QCOMPARE(dialog.checkout().received(), 50.0);
        QVERIFY(dialog.documentNumber().isEmpty());
        QVERIFY(!db().inTransaction());

        // The trouble goes: space is freed, the lock is let go, the server is
        // back. The same window saves the same bill.
        if (fault == u"full"_s)
            db().execute(u"PRAGMA max_page_count=1073741823"_s);
        if (lock)
            lock->release();
        prompt.shown.clear();
        clickOk(dialog);
        QCOMPARE(prompt.texts(), QStringList{u"数据保存完成！"_s});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(sales(), before + 1);
        const auto doc = db().query(u"select transmoney from transinfo where transcode=:tc"_s,
                                    {dialog.documentNumber()});
        QCOMPARE(doc.number(u"transmoney"_s), 37.5);
    }

    // A lock that goes while the wait is shown: the window says what it waits
    // for and the sale goes through by itself, once.
    void waitForAnotherProgramsLock()
    {
        if (TestShop::engine() != Engine::SQLite)
            QSKIP("file locks are a SQLite matter");
        ScriptedPrompt prompt;
        const QString file = m_shop->settings().sqliteFile;
        SqliteLock lock(file, SqliteLock::Mode::Write);
        QVERIFY(lock.isLocked());
        QString shownText;
        prompt.dialogs.enqueue([&](QDialog &notice) {
            shownText = control<QLabel>(notice, u"waitingText"_s)->text();
            lock.release();
            // The window tries again by itself and closes once through.
            if (!QTest::qWaitFor([&notice] { return notice.result() == QDialog::Accepted; }))
                qWarning("the wait did not end by itself");
            return notice.result();
        });

        CheckoutDialog dialog(Checkout::Kind::Sale, newBill());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        payAndSave(dialog);

        QVERIFY2(shownText.contains(u"正被其它程序占用"_s), qPrintable(shownText));
        QVERIFY2(shownText.contains(QDir::toNativeSeparators(file)), qPrintable(shownText));
        QCOMPARE(prompt.texts(), (QStringList{u"BusyWaitNotice"_s, u"数据保存完成！"_s}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(sales(), 1);
    }
};

QTEST_MAIN(TestCheckoutFaults)
#include "tst_checkoutfaults.moc"

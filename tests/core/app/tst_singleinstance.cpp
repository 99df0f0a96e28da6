/*
 * Tests the guard that lets one copy of each program kind run. The cases cover the argument check
 * that picks the cashier-station kind, taking a lock per kind in a shared folder, and freeing that
 * lock when the object is destroyed. A last case checks the rule that picks the program folder.
 */
#include "core/app/SingleInstance.h"
#include "core/base/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    // Only the exact pair of program name then POS is expected to select the cashier station;
    // letter case counts, and POS after another argument does not.
    void cashierStationArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("cashierStation");
        QTest::newRow("no argument") << QStringList{u"smpos"_s} << false;
        QTest::newRow("POS") << QStringList{u"smpos"_s, u"POS"_s} << true;
        QTest::newRow("lower case pos") << QStringList{u"smpos"_s, u"pos"_s} << false;
        QTest::newRow("another argument") << QStringList{u"smpos"_s, u"x"_s, u"POS"_s} << false;
    }

    void cashierStationArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, cashierStation);
        QCOMPARE(SingleInstance::isCashierStation(arguments), cashierStation);
    }

    // Each kind holds its own lock, so a second object of either kind fails while the first still
    // holds it, and one lock file per kind is expected in the folder under the names checked.
    void oneOfEachKind()
    {
        QTemporaryDir locks;
        SingleInstance full(SingleInstance::FullProgram, locks.path());
        SingleInstance station(SingleInstance::CashierStation, locks.path());
        QVERIFY(full.acquire());
        QVERIFY(station.acquire()); // the two kinds run side by side

        SingleInstance secondFull(SingleInstance::FullProgram, locks.path());
        QVERIFY(!secondFull.acquire());
        SingleInstance secondStation(SingleInstance::CashierStation, locks.path());
        QVERIFY(!secondStation.acquire());
        QVERIFY(QFile::exists(QDir(locks.path()).filePath(u"ZAVERA.lock"_s)));
        QVERIFY(QFile::exists(QDir(locks.path()).filePath(u"ZAVERAHEAD.lock"_s)));
    }

    // The inner scope ends first, and destroying first must free its lock so that next can take
    // it.
    void lockIsFreedWhenTheCopyEnds()
    {
        QTemporaryDir locks;
        {
            SingleInstance first(SingleInstance::FullProgram, locks.path());
            QVERIFY(first.acquire());
        }
        SingleInstance next(SingleInstance::FullProgram, locks.path());
        QVERIFY(next.acquire());
    }

    void programFolderRule()
    {
        QTemporaryDir root;
        const QString fallback = root.filePath(u"home/.local/share/smpos"_s);
        // A writable executable folder is the program folder, so the build tree
        // runs as a portable install.
        QCOMPARE(ProgramFolder::choose(root.path(), fallback), QDir(root.path()).absolutePath());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

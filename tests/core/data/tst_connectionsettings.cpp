/*
 * Checks how ConnectionSettings::fromProgramFolder reads the [database] section of a folder's
 * setup.ini, and what describe() reports for it. A missing file, a missing section or a missing
 * driver falls back to SQLite on the folder's database file. A postgresql driver is matched
 * without regard to case or surrounding blanks, and host, port, database and user get defaults
 * where they are absent. Values that are present but unusable, such as an unknown driver, a port
 * outside 1 to 65535 or a double quote inside a name, make the read throw an AppError that names
 * the key, the value and setup.ini.
 */
#include "core/base/AppError.h"
#include "core/base/ProgramFolder.h"
#include "core/data/ConnectionSettings.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using namespace smpos;

// Which database a till's setup.ini names.
class TestConnectionSettings : public QObject
{
    Q_OBJECT

private:
    // Overwrites the file that ProgramFolder::setupIni gives for the folder with the raw bytes, so
    // carriage returns and a byte order mark reach the reader exactly as written.
    static void writeIni(const QString &folder, const QByteArray &text)
    {
        QFile file(ProgramFolder::setupIni(folder));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

private slots:
    void named_data()
    {
        // The expected description, with %1 for the folder's data/mudb.db.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("expected");
        // A null byte array marks the row where no setup.ini is written at all, which named()
        // tells apart with isNull.
        QTest::newRow("no setup.ini") << QByteArray() << u"SQLite %1"_s;
        QTest::newRow("no database section")
            << QByteArray("[setup]\r\nXiaoshuW=2\r\n") << u"SQLite %1"_s;
        QTest::newRow("section without a driver")
            << QByteArray("[database]\r\nhost=192.168.1.10\r\n") << u"SQLite %1"_s;
        QTest::newRow("sqlite") << QByteArray("[database]\ndriver=sqlite\n") << u"SQLite %1"_s;
        QTest::newRow("postgresql with every key")
            << QByteArray("[database]\ndriver=postgresql\nhost=192.168.1.10\nport=5433\n"
                          "database=shop\nuser=till2\n")
            << u"PostgreSQL till2@192.168.1.10:5433/shop"_s;
        // Without host, port, database or user, the description shows localhost, 5432 and smpos,
        // with nothing before the @.
        QTest::newRow("postgres in capitals, defaults")
            << QByteArray("[database]\ndriver= PostgreSQL \n")
            << u"PostgreSQL @localhost:5432/smpos"_s;
        // The three bytes before [database] are the UTF-8 byte order mark; the section must still
        // be found behind them.
        QTest::newRow("saved with a byte order mark")
            << QByteArray("\xEF\xBB\xBF[database]\r\ndriver=postgresql\r\nhost=h\r\n")
            << u"PostgreSQL @h:5432/smpos"_s;
        QTest::newRow("highest port") << QByteArray("[database]\ndriver=postgresql\nport=65535\n")
                                      << u"PostgreSQL @localhost:65535/smpos"_s;
        QTest::newRow("port with spaces")
            << QByteArray("[database]\ndriver=postgresql\nport= 5433 \n")
            << u"PostgreSQL @localhost:5433/smpos"_s;
        // Names are taken as written, whatever libpq would make of them.
        QTest::newRow("names with = and spaces")
            << QByteArray("[database]\ndriver=postgresql\ndatabase=dbname=shop_base\n"
                          "user=till one\n")
            << u"PostgreSQL till one@localhost:5432/dbname=shop_base"_s;
        QTest::newRow("single quotes") << QByteArray("[database]\ndriver=postgresql\n"
                                                     "database=o'brien's shop\n")
                                       << u"PostgreSQL @localhost:5432/o'brien's shop"_s;
        QTest::newRow("value wrapped in double quotes")
            << QByteArray("[database]\ndriver=postgresql\ndatabase=\"shop base\"\n")
            << u"PostgreSQL @localhost:5432/shop base"_s;
    }

    void named()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, expected);
        // A fresh temporary folder for each row keeps one row's setup.ini from reaching another.
        QTemporaryDir dir;
        if (!ini.isNull())
            writeIni(dir.path(), ini);
        const ConnectionSettings settings = ConnectionSettings::fromProgramFolder(dir.path());
        // The folder's path goes into %1 only here, because the temporary folder's name is not
        // known while the rows are built.
        QCOMPARE(settings.describe(), expected.arg(ProgramFolder::databaseFile(dir.path())));
    }

    // A value that is written but unusable is refused by key and value: a
    // till must not quietly reach another database, or none.
    void unusableValueIsRefused_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("named");
        QTest::newRow("typo") << QByteArray("[database]\ndriver=postgre\nhost=10.0.0.2\n")
                              << u"“postgre”"_s;
        QTest::newRow("another engine") << QByteArray("[database]\ndriver=MySQL\n") << u"“MySQL”"_s;
        QTest::newRow("empty value") << QByteArray("[database]\ndriver=\n") << u"“”"_s;
        QTest::newRow("two names")
            << QByteArray("[database]\ndriver=postgresql, sqlite\n") << u"“postgresql, sqlite”"_s;
        QTest::newRow("port not a number")
            << QByteArray("[database]\ndriver=postgresql\nport=abc\n") << u"port=“abc”"_s;
        // A port that does not even fit in 32 bits is refused like any other out-of-range port,
        // rather than being taken in some reduced form.
        QTest::newRow("port beyond 32 bits")
            << QByteArray("[database]\ndriver=postgresql\nport=99999999999\n")
            << u"port=“99999999999”"_s;
        QTest::newRow("port 0") << QByteArray("[database]\ndriver=postgresql\nport=0\n")
                                << u"port=“0”"_s;
        QTest::newRow("port above 65535")
            << QByteArray("[database]\ndriver=postgresql\nport=70000\n") << u"port=“70000”"_s;
        QTest::newRow("negative port")
            << QByteArray("[database]\ndriver=postgresql\nport=-5432\n") << u"port=“-5432”"_s;
        QTest::newRow("empty port")
            << QByteArray("[database]\ndriver=postgresql\nport=\n") << u"port=“”"_s;
        QTest::newRow("port with decimals")
            << QByteArray("[database]\ndriver=postgresql\nport=5432.5\n") << u"port=“5432.5”"_s;
        // The reader would drop the quote and reach another database.
        QTest::newRow("double quote in a name")
            << QByteArray("[database]\ndriver=postgresql\ndatabase=shop\"base\n")
            << u"[database] 的 database 含有双引号"_s;
        QTest::newRow("double quote in the user")
            << QByteArray("[database]\ndriver=postgresql\nuser=\"till\"2\n")
            << u"[database] 的 user 含有双引号"_s;
    }

    void unusableValueIsRefused()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, named);
        QTemporaryDir dir;
        writeIni(dir.path(), ini);
        try {
            ConnectionSettings::fromProgramFolder(dir.path());
            // Reaching this line means the unusable value was accepted and a settings object was
            // built.
            QFAIL("an unusable value was taken");
        } catch (const AppError &e) {
            // The message must quote both the offending key or value and setup.ini; QVERIFY2
            // prints the whole message when either check fails.
            QVERIFY2(e.message().contains(named), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"setup.ini"_s), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestConnectionSettings)
#include "tst_connectionsettings.moc"

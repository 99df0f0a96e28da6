/*
 * Tests StationSettings against its setup.ini file and the shop database. A test-side table maps
 * each file key to a member, so every key is loaded, changed, saved and reloaded through its own
 * name. The saved file's raw text is read back by a small parser here rather than by the class.
 * Further cases cover hand-written bad values and how they are reported, which save writes which
 * keys, backup folder creation, scale label checks, device paths, receipt width, shop data in the
 * database and the installed current object.
 */
#include "TestShop.h"

#include "core/app/StationSettings.h"
#include "core/base/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// The test's own map from key to field, so a key the class reads or writes
// under a wrong name shows up against the file.
struct Access
{
    // get wraps the member in a QVariant; set converts the variant back with value<V>(), so a
    // variant that cannot convert to V stores a default-constructed V.
    std::function<QVariant(const StationSettings &)> get;
    std::function<void(StationSettings &, const QVariant &)> set;
};

// Both accessors come from one pointer to member, so the variant's type always follows the
// member's declared type V.
template <typename V> Access field(V StationSettings::*member)
{
    return {[member](const StationSettings &s) { return QVariant::fromValue(s.*member); },
            [member](StationSettings &s, const QVariant &v) { s.*member = v.value<V>(); }};
}

const QHash<QString, Access> &fields()
{
    using T = StationSettings;
    // Built once on first call and shared by both data-driven tests; each member's type decides
    // the QVariant type get returns, and so what the data columns must compare equal to.
    static const QHash<QString, Access> all{
        {u"CashierModRebate"_s, field(&T::cashierMayChangeDiscount)},
        {u"CashierModPrice"_s, field(&T::cashierMayChangePrice)},
        {u"QKSale"_s, field(&T::allowCreditSale)},
        {u"ZeroInOut"_s, field(&T::allowZeroPriceLines)},
        {u"ZeroSaleOut"_s, field(&T::allowIssueBeyondStock)},
        {u"ExitHint"_s, field(&T::exitAction)},
        {u"backpath"_s, field(&T::backupFolder)},
        {u"NoInstantEnquiry"_s, field(&T::searchOnEnterOnly)},
        {u"AutoPSm"_s, field(&T::printReceiptByDefault)},
        {u"AutoGoodsNo"_s, field(&T::proposeGoodsNumber)},
        {u"AutoFullScr"_s, field(&T::saleWindowFullScreen)},
        {u"XiaoshuW"_s, field(&T::decimalPlaces)},
        {u"bRawPrintPos"_s, field(&T::receiptThroughTemplate)},
        {u"bSameAdd"_s, field(&T::mergeSameGoods)},
        {u"bDispPrivBill"_s, field(&T::showPreviousSale)},
        {u"bPosReckonOffers"_s, field(&T::allowCheckoutDiscount)},
        {u"DefMemType"_s, field(&T::defaultMemberMode)},
        {u"UsedRebate"_s, field(&T::discountMembersEarnPoints)},
        {u"RMoney"_s, field(&T::saleMoneyPerPoints)},
        {u"RIntegral"_s, field(&T::pointsPerSaleMoney)},
        {u"usedFill"_s, field(&T::topUpsEarnPoints)},
        {u"FMoney"_s, field(&T::topUpMoneyPerPoints)},
        {u"FIntegral"_s, field(&T::pointsPerTopUpMoney)},
        {u"MemAutoUpgrade"_s, field(&T::levelFollowsPoints)},
        {u"SmallPrtIdx"_s, field(&T::receiptPrinterIndex)},
        {u"NormalPrtIdx"_s, field(&T::normalPrinterIndex)},
        {u"SmallTitle"_s, field(&T::receiptTitle)},
        {u"SmallFoot"_s, field(&T::receiptFooter)},
        {u"SmallPaper"_s, field(&T::receiptPaper)},
        {u"bUsedMoneyBox"_s, field(&T::useCashDrawer)},
        {u"PortType"_s, field(&T::drawerInterface)},
        {u"PortIdx"_s, field(&T::drawerPortIndex)},
        {u"PortDevice"_s, field(&T::drawerDevicePath)},
        {u"runcommand"_s, field(&T::drawerProgram)},
        {u"AutoRemind"_s, field(&T::remindAtStart)},
        {u"UsedElectronicScale"_s, field(&T::useScaleLabels)},
        {u"ElectronicScaleFlag"_s, field(&T::scaleLabelFlag)},
        {u"GoodsBarCount"_s, field(&T::scaleGoodsDigits)},
        {u"GoodsBarNum"_s, field(&T::scaleValueDigits)},
        {u"ElectronicIdx"_s, field(&T::scaleValueKind)},
        {u"ElectronicZS"_s, field(&T::scaleIntegerDigits)},
        {u"ElectronicXS"_s, field(&T::scaleDecimalDigits)},
        {u"UseDspLed"_s, field(&T::useCustomerDisplay)},
        {u"DspLedPort"_s, field(&T::displayPortIndex)},
        {u"DspLedDevice"_s, field(&T::displayDevicePath)},
    };
    return all;
}

void writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    // On failure QVERIFY returns only from this helper, so the calling test records the failure
    // but keeps running.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

QString readFile(const QString &path)
{
    QFile file(path);
    // A missing file reads as a null text, which rawValue then treats as holding no keys.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The raw text of key in [section]; a null text when the key is not there.
QString rawValue(const QString &path, const QString &key, const QString &section = u"setup"_s)
{
    // Name of the section in force; it stays empty until the first header, so lines before any
    // header match only when section is empty.
    QString current;
    const QStringList lines = readFile(path).split(u'\n');
    for (const QString &line : lines) {
        const QString l = line.trimmed();
        // A header line such as [setup] switches current, and later lines match only while current
        // equals section, as key followed directly by =. Spaces around = or a longer key sharing
        // the prefix do not match, and the first match wins. For [setup] then XiaoshuW=4, the key
        // XiaoshuW yields 4.
        if (l.startsWith(u'[') && l.endsWith(u']'))
            current = l.mid(1, l.size() - 2);
        else if (current == section && l.startsWith(key + u'='))
            return l.mid(key.size() + 1);
    }
    return QString();
}
} // namespace

class TestStationSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a key, the value a fresh load must produce with no file, another value to
    // store, and the exact text the save must leave. That last column pins the format: booleans as
    // 1 and 0, the double 100.0 as 100 and 2.5 as 2.5.
    void keyRoundTrips_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("defaultValue");
        QTest::addColumn<QVariant>("other");
        QTest::addColumn<QString>("written");

        const auto row = [](const QString &key, const QVariant &def, const QVariant &other,
                            const QString &written) {
            QTest::newRow(qPrintable(key)) << key << def << other << written;
        };
        row(u"CashierModRebate"_s, false, true, u"1"_s);
        row(u"CashierModPrice"_s, false, true, u"1"_s);
        row(u"QKSale"_s, false, true, u"1"_s);
        row(u"ZeroInOut"_s, false, true, u"1"_s);
        row(u"ZeroSaleOut"_s, false, true, u"1"_s);
        row(u"ExitHint"_s, 0, 2, u"2"_s);
        // "<folder>" stands for the program folder of the test.
        row(u"backpath"_s, u"<folder>/dbbak"_s, u"<folder>/备份"_s, u"<folder>/备份"_s);
        row(u"NoInstantEnquiry"_s, false, true, u"1"_s);
        row(u"AutoPSm"_s, false, true, u"1"_s);
        row(u"AutoGoodsNo"_s, false, true, u"1"_s);
        row(u"AutoFullScr"_s, true, false, u"0"_s);
        row(u"XiaoshuW"_s, 2, 3, u"3"_s);
        row(u"bRawPrintPos"_s, true, false, u"0"_s);
        row(u"bSameAdd"_s, true, false, u"0"_s);
        row(u"bDispPrivBill"_s, true, false, u"0"_s);
        row(u"bPosReckonOffers"_s, true, false, u"0"_s);
        row(u"DefMemType"_s, 0, 1, u"1"_s);
        row(u"UsedRebate"_s, true, false, u"0"_s);
        row(u"RMoney"_s, 1.0, 2.5, u"2.5"_s);
        row(u"RIntegral"_s, 1, 7, u"7"_s);
        row(u"usedFill"_s, false, true, u"1"_s);
        row(u"FMoney"_s, 1.0, 100.0, u"100"_s);
        row(u"FIntegral"_s, 1, 3, u"3"_s);
        row(u"MemAutoUpgrade"_s, false, true, u"1"_s);
        row(u"SmallPrtIdx"_s, 0, 2, u"2"_s);
        row(u"NormalPrtIdx"_s, 0, 1, u"1"_s);
        // The default title and footer are taken from the class itself, so the row checks that
        // load and the published default agree, without fixing their text.
        row(u"SmallTitle"_s, StationSettings::defaultReceiptTitle(), u"东街店/欢迎光临"_s,
            u"东街店/欢迎光临"_s);
        row(u"SmallFoot"_s, StationSettings::defaultReceiptFooter(), u"多谢/再会"_s,
            u"多谢/再会"_s);
        row(u"SmallPaper"_s, 0, 1, u"1"_s);
        row(u"bUsedMoneyBox"_s, false, true, u"1"_s);
        row(u"PortType"_s, 0, 1, u"1"_s);
        row(u"PortIdx"_s, 0, 2, u"2"_s);
        // Device paths default to a null text; with no path typed, the port index decides the
        // device, as the devices test expects.
        row(u"PortDevice"_s, QString(), u"/dev/usb/lp0"_s, u"/dev/usb/lp0"_s);
        row(u"runcommand"_s, QString(), u"/usr/local/bin/drawer"_s, u"/usr/local/bin/drawer"_s);
        row(u"AutoRemind"_s, true, false, u"0"_s);
        row(u"UsedElectronicScale"_s, false, true, u"1"_s);
        row(u"ElectronicScaleFlag"_s, u"99"_s, u"28"_s, u"28"_s);
        row(u"GoodsBarCount"_s, 5, 6, u"6"_s);
        row(u"GoodsBarNum"_s, 5, 4, u"4"_s);
        row(u"ElectronicIdx"_s, 0, 1, u"1"_s);
        row(u"ElectronicZS"_s, 3, 2, u"2"_s);
        row(u"ElectronicXS"_s, 2, 3, u"3"_s);
        row(u"UseDspLed"_s, false, true, u"1"_s);
        row(u"DspLedPort"_s, 0, 3, u"3"_s);
        row(u"DspLedDevice"_s, QString(), u"/dev/ttyUSB0"_s, u"/dev/ttyUSB0"_s);
    }

    void keyRoundTrips()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, defaultValue);
        QFETCH(QVariant, other);
        QFETCH(QString, written);
        // Checked before indexing because QHash's const operator[] yields a default Access for a
        // missing key, and its empty functions would throw when called.
        QVERIFY(fields().contains(key));
        const Access &access = fields()[key];
        QTemporaryDir dir;
        // Swaps the placeholder for the temporary folder, the folder holding setup.ini, where the
        // backup default dbbak is expected to resolve.
        const auto inFolder = [&dir](QVariant v) {
            if (v.typeId() == QMetaType::QString)
                v = v.toString().replace(u"<folder>"_s, dir.path());
            return v;
        };
        const QString ini = dir.filePath(u"setup.ini"_s);
        {
            // No file exists yet, so this load gives defaults; the object is scoped so it is gone
            // before the raw text is checked and a new object reads the file.
            StationSettings settings(ini);
            settings.loadIni();
            QCOMPARE(access.get(settings), inFolder(defaultValue));
            access.set(settings, inFolder(other));
            // NoInstantEnquiry has its own save because saveIni leaves that key alone, as
            // searchModeIsSavedAlone checks.
            QVERIFY(key == u"NoInstantEnquiry"_s ? settings.saveSearchMode() : settings.saveIni());
        }
        QCOMPARE(rawValue(ini, key), inFolder(written).toString());

        StationSettings again(ini);
        again.loadIni();
        // A second object must load back exactly the stored value, which catches a key written
        // under one name and read under another.
        QCOMPARE(access.get(again), inFolder(other));
    }

    void handWrittenValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        // Whether the value is reported as unusable, naming its key.
        QTest::addColumn<bool>("reported");
        // Rows fix the load rules. A bool is set by any number other than 0. A number that does
        // not parse or is out of range falls back to the default and is reported, while an empty
        // number falls back silently. Text keeps its commas. PortIdx accepts 0 to 2, DspLedPort 0
        // to 3 and SmallPaper 0 or 1; 99999999999 fails as an int.
        QTest::newRow("bool 1") << u"ZeroSaleOut"_s << u"1"_s << QVariant(true) << false;
        QTest::newRow("bool any other number is set")
            << u"ZeroSaleOut"_s << u"2"_s << QVariant(true) << false;
        QTest::newRow("bool not a number gives the default")
            << u"AutoFullScr"_s << u"yes"_s << QVariant(true) << true;
        QTest::newRow("int not a number gives the default")
            << u"XiaoshuW"_s << u"abc"_s << QVariant(2) << true;
        QTest::newRow("int empty gives the default")
            << u"GoodsBarCount"_s << QString() << QVariant(5) << false;
        QTest::newRow("float with trailing zero")
            << u"RMoney"_s << u"2.50"_s << QVariant(2.5) << false;
        QTest::newRow("float not a number gives the default")
            << u"FMoney"_s << u"lots"_s << QVariant(1.0) << true;
        QTest::newRow("text with commas stays one text")
            << u"SmallTitle"_s << u"欢迎, 光临"_s << QVariant(u"欢迎, 光临"_s) << false;
        QTest::newRow("empty text stays empty")
            << u"ElectronicScaleFlag"_s << QString() << QVariant(QString()) << false;
        QTest::newRow("drawer port beyond an int")
            << u"PortIdx"_s << u"99999999999"_s << QVariant(0) << true;
        QTest::newRow("drawer port past LPT3") << u"PortIdx"_s << u"3"_s << QVariant(0) << true;
        QTest::newRow("drawer port LPT3") << u"PortIdx"_s << u"2"_s << QVariant(2) << false;
        QTest::newRow("display port not a number")
            << u"DspLedPort"_s << u"abc"_s << QVariant(0) << true;
        QTest::newRow("display port negative") << u"DspLedPort"_s << u"-1"_s << QVariant(0) << true;
        QTest::newRow("display port COM4") << u"DspLedPort"_s << u"3"_s << QVariant(3) << false;
        QTest::newRow("receipt roll 80 mm") << u"SmallPaper"_s << u"1"_s << QVariant(1) << false;
        QTest::newRow("receipt roll past 80 mm")
            << u"SmallPaper"_s << u"2"_s << QVariant(0) << true;
    }

    void handWrittenValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        QFETCH(bool, reported);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        // The key is written raw under [setup] without going through the class's save, so load
        // sees exactly the text given, an empty one included.
        writeFile(ini, u"[setup]\n%1=%2\n"_s.arg(key, text));
        StationSettings settings(ini);
        settings.loadIni();
        QCOMPARE(fields()[key].get(settings), expected);
        if (reported) {
            // The single report names the key, the raw text and the default used; for example,
            // XiaoshuW=abc reports with 2 as the default.
            QCOMPARE(settings.invalidValues(),
                     QStringList{u"setup.ini 中 %1=%2 无效，已使用默认值 %3。"_s.arg(
                         key, text, expected.toString())});
        } else {
            QCOMPARE(settings.invalidValues(), QStringList());
        }
    }

    void emptyBackupFolderMeansTheProgramFolders()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        // A backpath of only spaces counts as empty and resolves to dbbak in the folder holding
        // setup.ini; backupFolderOrDefault trims its argument the same way and returns a trimmed
        // non-empty one as is.
        writeFile(ini, u"[setup]\nbackpath=  \n"_s);
        StationSettings settings(ini);
        settings.loadIni();
        QCOMPARE(settings.backupFolder, dir.filePath(u"dbbak"_s));
        QCOMPARE(settings.backupFolderOrDefault(u" "_s), dir.filePath(u"dbbak"_s));
        QCOMPARE(settings.backupFolderOrDefault(u" /srv/bak "_s), u"/srv/bak"_s);
    }

    void fileIsCreatedByTheFirstSave()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        StationSettings settings(ini);
        settings.loadIni();
        // Loading with no file does not create it; the first save does.
        QVERIFY(!QFile::exists(ini));
        QVERIFY(settings.saveIni());
        QVERIFY(QFile::exists(ini));
    }

    void searchModeIsSavedAlone()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        writeFile(ini, u"[setup]\nNoInstantEnquiry=1\n"_s);
        StationSettings settings(ini);
        settings.loadIni();
        QVERIFY(settings.searchOnEnterOnly);

        // The settings dialog's save leaves the goods dialog's choice alone ...
        settings.searchOnEnterOnly = false;
        settings.decimalPlaces = 4;
        QVERIFY(settings.saveIni());
        QCOMPARE(rawValue(ini, u"NoInstantEnquiry"_s), u"1"_s);
        QCOMPARE(rawValue(ini, u"XiaoshuW"_s), u"4"_s);

        // ... and the goods dialog's save writes nothing else.
        settings.decimalPlaces = 5;
        // saveSearchMode writes the in-memory false as 0, but XiaoshuW stays at the 4 from the
        // earlier save, not the 5 now in memory.
        QVERIFY(settings.saveSearchMode());
        QCOMPARE(rawValue(ini, u"NoInstantEnquiry"_s), u"0"_s);
        QCOMPARE(rawValue(ini, u"XiaoshuW"_s), u"4"_s);
    }

    void saveKeepsTheDatabaseSection()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        // Only a [database] section exists before the save. It must come through unchanged, and
        // the save adds [setup] with every key, ZeroSaleOut at its default 0 included.
        writeFile(ini, u"[database]\ndriver=postgresql\nhost=192.168.1.10\n"_s);
        StationSettings settings(ini);
        settings.loadIni();
        QVERIFY(settings.saveIni());
        QCOMPARE(rawValue(ini, u"driver"_s, u"database"_s), u"postgresql"_s);
        QCOMPARE(rawValue(ini, u"host"_s, u"database"_s), u"192.168.1.10"_s);
        QCOMPARE(rawValue(ini, u"ZeroSaleOut"_s), u"0"_s);
    }

    void loadSeesChangesMadeByAnotherWriter()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        StationSettings settings(ini);
        settings.loadIni();
        QCOMPARE(settings.decimalPlaces, 2);
        // Another writer changes the file between loads, so the second loadIni must read the file
        // again rather than keep the first result.
        writeFile(ini, u"[setup]\nXiaoshuW=4\n"_s);
        settings.loadIni();
        QCOMPARE(settings.decimalPlaces, 4);
    }

    void loadCreatesTheBackupFolder()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        {
            StationSettings settings(ini);
            settings.loadIni();
            // Load makes the default backup folder, and for a configured path it also makes every
            // missing parent, as a/b/c shows.
            QVERIFY(QDir(dir.filePath(u"dbbak"_s)).exists());
        }
        const QString nested = dir.filePath(u"a/b/c"_s);
        writeFile(ini, u"[setup]\nbackpath=%1\n"_s.arg(nested));
        StationSettings settings(ini);
        settings.loadIni();
        QVERIFY(QDir(nested).exists());

        // A folder that cannot be made is left for the backup to report.
        writeFile(dir.filePath(u"plain"_s), u"x"_s);
        const QString impossible = dir.filePath(u"plain/dbbak"_s);
        writeFile(ini, u"[setup]\nbackpath=%1\n"_s.arg(impossible));
        // A regular file named plain stands where a folder is needed, so creation fails; load
        // still keeps the configured path as given and does not fail.
        settings.loadIni();
        QCOMPARE(settings.backupFolder, impossible);
        QVERIFY(!QDir(impossible).exists());
    }

    void scaleLabelRefusal_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("zs");
        QTest::addColumn<int>("xs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString weight = u"商品重量码位数"_s;
        const QString amount = u"商品总金额位数"_s;
        // Expected rules: integer plus decimal digits may not exceed the value digits (num), and
        // code digits plus value digits may not exceed 10. When both fail, the digits rule is
        // reported, and an empty text means accepted. So 3+3=6 > 5 and 6+5=11 > 10 are refused,
        // while 4+6=10 and 2+2 < 5 pass. Each refusal embeds the name passed in.
        QTest::newRow("code 5, value 5 = 3 + 2") << 5 << 5 << 3 << 2 << weight << QString();
        QTest::newRow("value wider than its digits") << 5 << 5 << 2 << 2 << weight << QString();
        QTest::newRow("value 5 < 3 + 3") << 5 << 5 << 3 << 3 << weight
                                         << u"电子秤条码小数位与整数位和不能大于商品重量码位数！"_s;
        QTest::newRow("code 6 + value 5 > 10")
            << 6 << 5 << 3 << 2 << amount << u"电子秤条码位数与商品总金额位数和不能大于10！"_s;
        QTest::newRow("code 4 + value 6 = 10") << 4 << 6 << 4 << 2 << weight << QString();
        QTest::newRow("both wrong: digits first")
            << 6 << 5 << 3 << 3 << weight
            << u"电子秤条码小数位与整数位和不能大于商品重量码位数！"_s;
    }

    void scaleLabelRefusal()
    {
        QFETCH(int, count);
        QFETCH(int, num);
        QFETCH(int, zs);
        QFETCH(int, xs);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QCOMPARE(StationSettings::scaleLabelRefusal(count, num, zs, xs, name), refusal);
    }

    void devices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("drawer");
        QTest::addColumn<QString>("display");
        // With no typed path, the index picks the device by number, so index 2 gives /dev/lp2 and
        // /dev/ttyS2; a typed path is trimmed and used for both whatever the index.
        QTest::newRow("first ports") << 0 << QString() << u"/dev/lp0"_s << u"/dev/ttyS0"_s;
        QTest::newRow("third ports") << 2 << QString() << u"/dev/lp2"_s << u"/dev/ttyS2"_s;
        QTest::newRow("typed path wins")
            << 1 << u" /dev/usb/lp1 "_s << u"/dev/usb/lp1"_s << u"/dev/usb/lp1"_s;
    }

    void devices()
    {
        QFETCH(int, index);
        QFETCH(QString, typed);
        QFETCH(QString, drawer);
        QFETCH(QString, display);
        QTemporaryDir dir;
        // The constructor alone is enough here; nothing is loaded, and the fields are set
        // directly.
        StationSettings settings(dir.filePath(u"setup.ini"_s));
        settings.drawerPortIndex = index;
        settings.drawerDevicePath = typed;
        settings.displayPortIndex = index;
        settings.displayDevicePath = typed;
        QCOMPARE(settings.drawerDevice(), drawer);
        QCOMPARE(settings.displayDevice(), display);
    }

    // The roll's width in characters of the printer's standard font; a
    // station that never chose keeps the 58 mm roll.
    void receiptColumns_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("columns");
        QTest::newRow("not chosen") << QString() << 32;
        QTest::newRow("58 mm") << u"0"_s << 32;
        QTest::newRow("80 mm") << u"1"_s << 48;
    }

    void receiptColumns()
    {
        QFETCH(QString, stored);
        QFETCH(int, columns);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        // A null stored value writes a [setup] section without SmallPaper, so the not-chosen row
        // exercises the default.
        writeFile(ini,
                  stored.isNull() ? u"[setup]\n"_s : u"[setup]\nSmallPaper=%1\n"_s.arg(stored));
        StationSettings settings(ini);
        settings.loadIni();
        QCOMPARE(settings.receiptColumns(), columns);
        QCOMPARE(StationSettings::receiptPaperNames(),
                 (QStringList{u"58mm（32列）"_s, u"80mm（48列）"_s}));
    }

    void shopDataRoundTrips()
    {
        TestShop shop;
        QTemporaryDir dir;
        // Eleven fields in order, taken by position: the second becomes shopName and the eleventh
        // shopDescription. The last one holds a single quote, so the save to the database must
        // survive a quote inside the text.
        const QStringList values{u"01号收银台"_s, u"东街超市"_s, u"王五"_s,       u"100000"_s,
                                 u"东街1号"_s,    u"010-1234"_s, u"010-5678"_s,   u"工商银行"_s,
                                 u"6222"_s,       u"9111"_s,     u"O'Neil 的店"_s};
        StationSettings settings(dir.filePath(u"setup.ini"_s));
        settings.setShopData(values);
        QVERIFY(settings.saveShopData(shop.db()));

        StationSettings again(dir.filePath(u"setup.ini"_s));
        again.loadShopData(shop.db());
        QCOMPARE(again.shopData(), values);
        QCOMPARE(again.shopName, u"东街超市"_s);
        QCOMPARE(again.shopDescription, u"O'Neil 的店"_s);
        // The fifth value is checked straight in the baseinfo table's sec5 column, which pins
        // where it is stored and not only that it round-trips.
        const RecordSet row = shop.db().query(u"select sec5 from baseinfo"_s);
        QVERIFY(!row.isEmpty());
        QCOMPARE(row.text(u"sec5"_s), u"东街1号"_s);
    }

    void shopDataFailuresKeepPreviousValues()
    {
        QTemporaryDir dir;
        const QStringList previous{u"1"_s, u"2"_s, u"3"_s, u"4"_s,  u"5"_s, u"6"_s,
                                   u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s};
        StationSettings settings(dir.filePath(u"setup.ini"_s));
        settings.setShopData(previous);
        {
            // A database with no tables: load must leave the previous values, and save must report
            // failure.
            TestShop noTables(smpos::SchemaDefinition::CurrentVersion, TestShop::Tables::None);
            settings.loadShopData(noTables.db());
            QCOMPARE(settings.shopData(), previous);
            QVERIFY(!settings.saveShopData(noTables.db()));
        }
        TestShop noRow;
        // The table exists but holds no row, and load must again keep the previous values instead
        // of clearing them.
        noRow.db().execute(u"delete from baseinfo"_s);
        settings.loadShopData(noRow.db());
        QCOMPARE(settings.shopData(), previous);
    }

    void reloadReadsTheFileAndTheSharedDatabase()
    {
        TestShop shop;
        shop.db().execute(u"update baseinfo set sec2='西街店'"_s);
        QTemporaryDir dir;
        const QString ini = dir.filePath(u"setup.ini"_s);
        writeFile(ini, u"[setup]\nQKSale=1\n"_s);
        StationSettings settings(ini);
        // reload reads both the file and the database installed as shared; the shared slot is
        // cleared right after so it does not outlive shop.
        Database::setShared(&shop.db());
        settings.reload();
        Database::setShared(nullptr);
        QVERIFY(settings.allowCreditSale);
        QCOMPARE(settings.shopName, u"西街店"_s);
    }

    void currentIsTheInstalledObject()
    {
        // At the start no object is installed, and asking for one throws AppError instead of
        // handing back a reference.
        QVERIFY(!StationSettings::hasCurrent());
        QVERIFY_THROWS_EXCEPTION(AppError, StationSettings::current());
        QTemporaryDir dir;
        {
            StationSettings settings(dir.filePath(u"setup.ini"_s));
            // Installing a pointer makes current() return that same object, and the destructor at
            // the end of this scope must uninstall it.
            StationSettings::setCurrent(&settings);
            QCOMPARE(&StationSettings::current(), &settings);
        }
        // An object that is gone is never handed out.
        QVERIFY(!StationSettings::hasCurrent());
    }
};

QTEST_GUILESS_MAIN(TestStationSettings)
#include "tst_stationsettings.moc"

#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QSettings;

namespace smpos {

class Database;

// The settings of this till and of the shop. The workstation settings live in
// the [setup] section of setup.ini in the program folder, so each till can
// differ; the shop data (sec1..sec11) lives in the one row of baseinfo, shared
// by all tills. The program keeps one object for its whole run (current());
// windows read its fields directly and reload it only where the design says so.
class StationSettings
{
public:
    // iniPath: the setup.ini to read and write. The default backup folder is
    // "dbbak" in programFolder, which defaults to the folder of iniPath.
    explicit StationSettings(const QString &iniPath, const QString &programFolder = QString());
    ~StationSettings();
    StationSettings(const StationSettings &) = delete;
    StationSettings &operator=(const StationSettings &) = delete;

    QString iniPath() const;
    const QString &programFolder() const { return m_programFolder; }

    // Reads every key of [setup]; a missing key or one that does not read as
    // its type gives its default. Creates the backup folder when it is missing
    // (a failure shows later, when a backup is made).
    void loadIni();
    // Writes every key except NoInstantEnquiry; false when setup.ini could not
    // be written.
    bool saveIni();
    // Writes NoInstantEnquiry alone: the goods selection dialog stores it on
    // every click without touching the rest.
    bool saveSearchMode();

    // Takes sec1..sec11 from baseinfo; when the read fails or finds no row the
    // previous values stay.
    void loadShopData(Database &db);
    // Writes sec1..sec11 into baseinfo; false when the database refused it.
    bool saveShopData(Database &db);

    // What start-up, the main window and the settings dialog do before they
    // read: the ini keys, then the shop data from the program's connection.
    void reload();

    // sec1..sec11 in order.
    QStringList shopData() const;
    void setShopData(const QStringList &values);

    // The device the drawer command goes to and the customer display's serial
    // port: a typed device path when there is one, else the listed port.
    QString drawerDevice() const;
    QString displayDevice() const;
    // "LPT1".."LPT3" and "COM1".."COM4", as the settings dialog lists them.
    static QStringList parallelPortNames();
    static QStringList serialPortNames();
    // LPT1 is /dev/lp0, COM1 is /dev/ttyS0, and so on.
    static QString parallelPortDevice(int index);
    static QString serialPortDevice(int index);

    // A scale label has 13 digits: a 2-digit flag, the goods code, the value
    // field and a check digit. Returns the refusal for a layout that does not
    // fit, or an empty text. valueName is the caption of the value field.
    static QString scaleLabelRefusal(int goodsBarCount, int goodsBarNum, int integerDigits,
                                     int decimalDigits, const QString &valueName);

    static QString defaultSmallTitle();
    static QString defaultSmallFoot();

    // The program's one settings object.
    static StationSettings &current();
    static bool hasCurrent();
    static void setCurrent(StationSettings *settings);

    // [setup] keys, named as in the file, with their defaults in brackets.
    bool CashierModRebate{};     // cashier may change a line's discount [0]
    bool CashierModPrice{};      // cashier may change a line's price [0]
    bool QKSale{};               // a sale may be paid less than its amount [0]
    bool ZeroInOut{};            // documents may carry lines priced 0 [0]
    bool ZeroSaleOut{};          // goods may be issued beyond the stock [0]
    int ExitHint{};              // closing: 0 back up, 1 just exit, 2 ask [0]
    QString backpath;            // backup folder [program folder/dbbak]
    bool NoInstantEnquiry{};     // goods dialog searches on Enter only [0]
    bool AutoPSm{};              // checkout prints a receipt by default [0]
    bool AutoGoodsNo{};          // new goods get a proposed number [0]
    bool AutoFullScr{};          // sale window opens full screen [1]
    int XiaoshuW{};              // decimals of prices and amounts [2]
    bool bRawPrintPos{};         // receipts through the report template [1]
    bool bSameAdd{};             // the same goods adds to its line [1]
    bool bDispPrivBill{};        // sale window shows the previous sale [1]
    bool bPosReckonOffers{};     // checkout allows a discount on the total [1]
    int DefMemType{};            // new members: 0 discount, 1 stored value [0]
    bool UsedRebate{};           // discount members earn points on sales [1]
    double RMoney{};             // each RMoney yuan spent ... [1.0]
    int RIntegral{};             // ... earns RIntegral points [1]
    bool usedFill{};             // stored-value top-ups earn points [0]
    double FMoney{};             // each FMoney yuan topped up ... [1.0]
    int FIntegral{};             // ... earns FIntegral points [1]
    bool MemAutoUpgrade{};       // member level follows points [0]
    int SmallPrtIdx{};           // receipt printer, index in the printer list [0]
    int NormalPrtIdx{};          // normal printer, index in the printer list [0]
    QString SmallTitle;          // receipt title, '/' between lines [defaultSmallTitle()]
    QString SmallFoot;           // receipt footer, '/' between lines [defaultSmallFoot()]
    bool bUsedMoneyBox{};        // open the cash drawer after a sale [0]
    int PortType{};              // drawer: 0 parallel port, 1 program, 2 receipt printer [0]
    int PortIdx{};               // drawer port: 0 LPT1, 1 LPT2, 2 LPT3 [0]
    QString PortDevice;          // drawer device path typed instead of a listed port [empty]
    QString runcommand;          // program that opens the drawer [empty]
    bool AutoRemind{};           // daily reminders when the main window opens [1]
    bool UsedElectronicScale{};  // recognise scale labels [0]
    QString ElectronicScaleFlag; // leading digits of a scale label ["99"]
    int GoodsBarCount{};         // digits of the goods code in a label [5]
    int GoodsBarNum{};           // digits of the value field in a label [5]
    int ElectronicIdx{};         // value field: 0 weight, 1 total amount [0]
    int ElectronicZS{};          // integer digits of the value field [3]
    int ElectronicXS{};          // decimal digits of the value field [2]
    bool UseDspLed{};            // drive the customer display [0]
    int DspLedPort{};            // display port: 0 COM1 .. 3 COM4 [0]
    QString DspLedDevice;        // display device path typed instead of a listed port [empty]

    // baseinfo: till, shop name, manager, post code, address, phone, fax, bank,
    // account, tax number, description.
    QString sec1, sec2, sec3, sec4, sec5, sec6, sec7, sec8, sec9, sec10, sec11;

private:
    void restoreDefaults();
    QString defaultBackPath() const;

    QString m_programFolder;
    std::unique_ptr<QSettings> m_ini;
};

} // namespace smpos

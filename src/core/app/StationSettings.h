#pragma once

#include <QString>
#include <QStringList>

#include <QVariant>

#include <memory>
#include <variant>

class QSettings;

namespace smpos {

class Database;

// The settings of this till and of the shop. The workstation settings live in
// the [setup] section of setup.ini in the program folder, so each till can
// differ; the shop data (sec1..sec11) lives in the one row of baseinfo, shared
// by all tills. The program keeps one object for its whole run (current());
// windows read its fields directly and reload it only where they must.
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
    // The folder a backup goes to when chosen is the folder typed or stored:
    // an empty one means the program folder's dbbak.
    QString backupFolderOrDefault(const QString &chosen) const;
    const QString &programFolder() const { return m_programFolder; }

    // Reads every key of [setup]; a missing key or one that does not read as
    // its type gives its default. Creates the backup folder when it is missing
    // (a failure shows later, when a backup is made).
    void loadIni();
    // Writes every key except NoInstantEnquiry (searchOnEnterOnly); false when setup.ini could not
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
    // The receipt rolls the settings dialog offers, in the order of receiptPaper.
    static QStringList receiptPaperNames();
    // Characters of the printer's standard font on one line of the chosen
    // roll: 32 on 58 mm paper, 48 on 80 mm.
    int receiptColumns() const;
    // LPT1 is /dev/lp0, COM1 is /dev/ttyS0, and so on.
    static QString parallelPortDevice(int index);
    static QString serialPortDevice(int index);

    // A scale label has 13 digits: a 2-digit flag, the goods code, the value
    // field and a check digit. Returns the refusal for a layout that does not
    // fit, or an empty text. valueName is the caption of the value field.
    static QString scaleLabelRefusal(int goodsBarCount, int goodsBarNum, int integerDigits,
                                     int decimalDigits, const QString &valueName);

    static QString defaultReceiptTitle();
    static QString defaultReceiptFooter();

    // The program's one settings object.
    static StationSettings &current();
    static bool hasCurrent();
    static void setCurrent(StationSettings *settings);

    // One [setup] field, as the settings dialog binds its controls to them.
    using Field = std::variant<bool StationSettings::*, int StationSettings::*,
                               double StationSettings::*, QString StationSettings::*>;
    QVariant value(const Field &field) const;
    void setValue(const Field &field, const QVariant &value);

    // Values of setup.ini that were present but unusable at the last load
    // (not a number, out of range), one text each naming the key; those keys
    // took their defaults.
    const QStringList &invalidValues() const { return m_invalidValues; }

    // The [setup] keys. Each field's key in setup.ini and its default are
    // written once, in the key table of the source file.
    bool cashierMayChangeDiscount{};  // the cashier may change a line's discount [0]
    bool cashierMayChangePrice{};     // the cashier may change a line's price [0]
    bool allowCreditSale{};           // a sale may be paid less than its amount [0]
    bool allowZeroPriceLines{};       // documents may carry lines priced 0 [0]
    bool allowIssueBeyondStock{};     // goods may be issued beyond the stock [0]
    int exitAction{};                 // 0 back up, 1 just exit, 2 ask [0]
    QString backupFolder;             // where backups go [program folder/dbbak]
    bool searchOnEnterOnly{};         // goods dialog searches on Enter [0]
    bool printReceiptByDefault{};     // checkout prints a receipt by default [0]
    bool proposeGoodsNumber{};        // new goods get a proposed number [0]
    bool saleWindowFullScreen{};      // the sale window opens full screen [1]
    int decimalPlaces{};              // decimals of prices and amounts [2]
    bool receiptThroughTemplate{};    // receipts through the report template [1]
    bool mergeSameGoods{};            // the same goods adds to its line [1]
    bool showPreviousSale{};          // the sale window shows the previous sale [1]
    bool allowCheckoutDiscount{};     // a discount on the total [1]
    int defaultMemberMode{};          // 0 discount, 1 stored value [0]
    bool discountMembersEarnPoints{}; // discount members earn points on sales [1]
    double saleMoneyPerPoints{};      // each RMoney yuan spent ... [1.0]
    int pointsPerSaleMoney{};         // ... earns RIntegral points [1]
    bool topUpsEarnPoints{};          // stored-value top-ups earn points [0]
    double topUpMoneyPerPoints{};     // each FMoney yuan topped up ... [1.0]
    int pointsPerTopUpMoney{};        // ... earns FIntegral points [1]
    bool levelFollowsPoints{};        // the member level follows the points [0]
    int receiptPrinterIndex{};        // index in the printer list [0]
    int normalPrinterIndex{};         // index in the printer list [0]
    QString receiptTitle;             // '/' between lines [defaultReceiptTitle()]
    QString receiptFooter;            // '/' between lines [defaultReceiptFooter()]
    int receiptPaper{};               // 0 58 mm roll, 1 80 mm roll [0]
    bool useCashDrawer{};             // open the drawer after a sale [0]
    int drawerInterface{};            // 0 parallel port, 1 program, 2 printer [0]
    int drawerPortIndex{};            // 0 LPT1, 1 LPT2, 2 LPT3 [0]
    QString drawerDevicePath;         // a path typed instead of a listed port []
    QString drawerProgram;            // program that opens the drawer []
    bool remindAtStart{};             // daily reminders when the main window opens [1]
    bool useScaleLabels{};            // recognise scale labels [0]
    QString scaleLabelFlag;           // leading digits ["99"]
    int scaleGoodsDigits{};           // digits of the goods code in a scale label [5]
    int scaleValueDigits{};           // digits of the value field in a scale label [5]
    int scaleValueKind{};             // 0 weight, 1 total amount [0]
    int scaleIntegerDigits{};         // integer digits of the value field [3]
    int scaleDecimalDigits{};         // decimal digits of the value field [2]
    bool useCustomerDisplay{};        // drive the customer display [0]
    int displayPortIndex{};           // 0 COM1 .. 3 COM4 [0]
    QString displayDevicePath;        // a path typed instead of a listed port []

    // The shop data, baseinfo.sec1 .. sec11 in this order.
    QString tillName, shopName, manager, postCode, address, phone, fax, bank, bankAccount,
        taxNumber, shopDescription;

private:
    void restoreDefaults();
    QString defaultBackPath() const;

    QString m_programFolder;
    std::unique_ptr<QSettings> m_ini;
    QStringList m_invalidValues;
};

} // namespace smpos

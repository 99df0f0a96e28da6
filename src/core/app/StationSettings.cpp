/*
 * Loads and saves a station's settings: the [setup] section of setup.ini and the eleven shop
 * fields of the baseinfo table. One key table links each ini name to a member pointer, held in a
 * Field variant, and to a default; restoreDefaults, loadIni, saveIni and saveSearchMode all walk
 * it, while assign and writeKey choose the reading and writing rule from the member's type at
 * compile time. loadIni keeps a message for each unusable value in m_invalidValues. One instance
 * can be registered as current through a file-level pointer, which its destructor clears.
 */
#include "core/app/StationSettings.h"

#include "core/base/AppError.h"
#include "core/data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <array>
#include <optional>
#include <variant>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The instance registered by setCurrent; this file does not own it.
StationSettings *s_current = nullptr;

const QString Section = u"setup"_s;
const QString BackPathKey = u"backpath"_s;
const QString SearchModeKey = u"NoInstantEnquiry"_s;

using Field = StationSettings::Field;

// One [setup] entry. The fallback is converted to the field's type only when used, so 0 serves an
// int field and 1.0 a double one.
struct Key
{
    QString name;
    Field field;
    // The backup folder has no fixed default: it lies in the program folder.
    QVariant fallback;
    // An index into a fixed list (the ports) must lie in 0..maxIndex; -1: any number.
    int maxIndex = -1;
};

// Every [setup] key with its field and default; load and save both walk this,
// so a key cannot be read under one name and written under another.
const QList<Key> &keys()
{
    using T = StationSettings;
    // Built once, on the first call. Entries with a fourth value are range-checked: SmallPaper
    // 0..1, PortIdx 0..2, DspLedPort 0..3; every other number that parses is accepted.
    static const QList<Key> all{
        {u"CashierModRebate"_s, &T::cashierMayChangeDiscount, false},
        {u"CashierModPrice"_s, &T::cashierMayChangePrice, false},
        {u"QKSale"_s, &T::allowCreditSale, false},
        {u"ZeroInOut"_s, &T::allowZeroPriceLines, false},
        {u"ZeroSaleOut"_s, &T::allowIssueBeyondStock, false},
        {u"ExitHint"_s, &T::exitAction, 0},
        {BackPathKey, &T::backupFolder, QVariant()},
        {SearchModeKey, &T::searchOnEnterOnly, false},
        {u"AutoPSm"_s, &T::printReceiptByDefault, false},
        {u"AutoGoodsNo"_s, &T::proposeGoodsNumber, false},
        {u"AutoFullScr"_s, &T::saleWindowFullScreen, true},
        {u"XiaoshuW"_s, &T::decimalPlaces, 2},
        {u"bRawPrintPos"_s, &T::receiptThroughTemplate, true},
        {u"bSameAdd"_s, &T::mergeSameGoods, true},
        {u"bDispPrivBill"_s, &T::showPreviousSale, true},
        {u"bPosReckonOffers"_s, &T::allowCheckoutDiscount, true},
        {u"DefMemType"_s, &T::defaultMemberMode, 0},
        {u"UsedRebate"_s, &T::discountMembersEarnPoints, true},
        {u"RMoney"_s, &T::saleMoneyPerPoints, 1.0},
        {u"RIntegral"_s, &T::pointsPerSaleMoney, 1},
        {u"usedFill"_s, &T::topUpsEarnPoints, false},
        {u"FMoney"_s, &T::topUpMoneyPerPoints, 1.0},
        {u"FIntegral"_s, &T::pointsPerTopUpMoney, 1},
        {u"MemAutoUpgrade"_s, &T::levelFollowsPoints, false},
        {u"SmallPrtIdx"_s, &T::receiptPrinterIndex, 0},
        {u"NormalPrtIdx"_s, &T::normalPrinterIndex, 0},
        {u"SmallTitle"_s, &T::receiptTitle, StationSettings::defaultReceiptTitle()},
        {u"SmallFoot"_s, &T::receiptFooter, StationSettings::defaultReceiptFooter()},
        {u"SmallPaper"_s, &T::receiptPaper, 0, 1},
        {u"bUsedMoneyBox"_s, &T::useCashDrawer, false},
        {u"PortType"_s, &T::drawerInterface, 0},
        {u"PortIdx"_s, &T::drawerPortIndex, 0, 2},
        {u"PortDevice"_s, &T::drawerDevicePath, QString()},
        {u"runcommand"_s, &T::drawerProgram, QString()},
        {u"AutoRemind"_s, &T::remindAtStart, true},
        {u"UsedElectronicScale"_s, &T::useScaleLabels, false},
        {u"ElectronicScaleFlag"_s, &T::scaleLabelFlag, u"99"_s},
        {u"GoodsBarCount"_s, &T::scaleGoodsDigits, 5},
        {u"GoodsBarNum"_s, &T::scaleValueDigits, 5},
        {u"ElectronicIdx"_s, &T::scaleValueKind, 0},
        {u"ElectronicZS"_s, &T::scaleIntegerDigits, 3},
        {u"ElectronicXS"_s, &T::scaleDecimalDigits, 2},
        {u"UseDspLed"_s, &T::useCustomerDisplay, false},
        {u"DspLedPort"_s, &T::displayPortIndex, 0, 3},
        {u"DspLedDevice"_s, &T::displayDevicePath, QString()},
    };
    return all;
}

const std::array<QString StationSettings::*, 11> &shopFields()
{
    using T = StationSettings;
    // The order is that of sec1..sec11 in baseinfo and of the lists that shopData returns and
    // setShopData takes.
    static const std::array<QString T::*, 11> fields{
        &T::tillName, &T::shopName, &T::manager,     &T::postCode,  &T::address,        &T::phone,
        &T::fax,      &T::bank,     &T::bankAccount, &T::taxNumber, &T::shopDescription};
    return fields;
}

// Numbers are read the way they are written: a decimal text. Anything else in
// the file (a hand edit, "true", a number too large for its field) gives the
// default instead of a guess.
std::optional<int> readInt(const QVariant &stored)
{
    bool ok = false;
    // Trimmed first, so " 12 " reads as 12, while "1.5" or "abc" gives nothing.
    const int value = stored.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<double> readDouble(const QVariant &stored)
{
    bool ok = false;
    // For example " 2.50" reads as 2.5; "2,5" gives nothing.
    const double value = stored.toString().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString readText(const QVariant &stored, const QString &fallback)
{
    // Only a missing key takes the default; a key stored empty yields an empty text.
    if (!stored.isValid())
        return fallback;
    // QSettings splits an unquoted text at its commas; a receipt title may have some.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u", "_s);
    return stored.toString();
}

// Sets one field from what the file holds. Nothing stored gives the default;
// so does a value that does not read as its type or lies outside its range,
// and then the returned text names the key.
QString assign(StationSettings &settings, const Key &key, const QVariant &stored,
               const QString &defaultBackPath)
{
    // The backup folder's default comes from the caller, since it depends on the program folder.
    const QVariant fallback = key.name == BackPathKey ? QVariant(defaultBackPath) : key.fallback;
    bool usable = true;
    std::visit(
        [&](auto member) {
            // member is the pointer held by the variant, so field is this object's member and V
            // its own type.
            auto &field = settings.*member;
            using V = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<V, QString>) {
                field = readText(stored, fallback.toString());
                // An empty backup folder is the program folder's, never the working directory.
                if (key.name == BackPathKey && field.trimmed().isEmpty())
                    field = fallback.toString();
                return;
            } else {
                // An integer is widened into the double, so one range check serves both kinds of
                // number.
                std::optional<double> value;
                if constexpr (std::is_same_v<V, double>)
                    value = readDouble(stored);
                else if (const auto number = readInt(stored))
                    value = *number;
                // A key that is missing or blank counts as absent: it takes the default quietly
                // and yields no message.
                const bool absent = !stored.isValid() || stored.toString().trimmed().isEmpty();
                // For PortIdx with maxIndex 2: "1" is used, "5" and "abc" are unusable and give a
                // message, and an empty value is absent and simply takes the default.
                usable = absent ||
                         (value && (key.maxIndex < 0 || (*value >= 0 && *value <= key.maxIndex)));
                // Any nonzero number is true, "2" and "-1" included; "true" does not parse, so the
                // default applies and a message is returned.
                if constexpr (std::is_same_v<V, bool>)
                    field = usable && value ? *value != 0 : fallback.toBool();
                else
                    field = usable && value ? V(*value) : fallback.value<V>();
            }
        },
        key.field);
    if (usable)
        return QString();
    return u"setup.ini 中 %1=%2 无效，已使用默认值 %3。"_s.arg(key.name, stored.toString(),
                                                               fallback.toString());
}
} // namespace

// Without a program folder, the ini file's own folder is used, so dbbak lies beside setup.ini.
StationSettings::StationSettings(const QString &iniPath, const QString &programFolder)
    : m_programFolder(programFolder.isEmpty() ? QFileInfo(iniPath).absolutePath() : programFolder),
      m_ini(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    // Every field starts at its default; nothing is read from the file until loadIni.
    restoreDefaults();
}

StationSettings::~StationSettings()
{
    // Clears the pointer only when it names this instance, so another registered instance stays
    // current.
    if (s_current == this)
        s_current = nullptr;
}

QVariant StationSettings::value(const Field &field) const
{
    // The member is wrapped in a QVariant of its own type.
    return std::visit([this](auto member) { return QVariant::fromValue(this->*member); }, field);
}

void StationSettings::setValue(const Field &field, const QVariant &value)
{
    std::visit(
        [&](auto member) {
            auto &target = this->*member;
            // A value that cannot convert becomes the type's default-constructed value, such as 0
            // or an empty text, and is not refused.
            target = value.value<std::remove_reference_t<decltype(target)>>();
        },
        field);
}

QString StationSettings::iniPath() const
{
    return m_ini->fileName();
}

QString StationSettings::defaultBackPath() const
{
    // For the program folder /opt/shop this gives /opt/shop/dbbak.
    return QDir(m_programFolder).filePath(u"dbbak"_s);
}

QString StationSettings::backupFolderOrDefault(const QString &chosen) const
{
    const QString folder = chosen.trimmed();
    return folder.isEmpty() ? defaultBackPath() : folder;
}

void StationSettings::restoreDefaults()
{
    // An invalid QVariant makes assign take each default, and its messages, all empty, are
    // dropped.
    for (const Key &key : keys())
        assign(*this, key, QVariant(), defaultBackPath());
}

void StationSettings::loadIni()
{
    // Another copy or the administrator may have changed the file since.
    m_ini->sync();
    m_ini->beginGroup(Section);
    // The messages describe only the latest load.
    m_invalidValues.clear();
    for (const Key &key : keys()) {
        const QString problem = assign(*this, key, m_ini->value(key.name), defaultBackPath());
        if (!problem.isEmpty())
            m_invalidValues << problem;
    }
    m_ini->endGroup();

    // A backup folder named in the file but not present is created together with its parents.
    if (!backupFolder.isEmpty() && !QDir(backupFolder).exists())
        QDir().mkpath(backupFolder);
}

namespace {
// Booleans go out as 1 and 0 and doubles as text with 15 significant digits, so 1.0 is written "1"
// and 0.1 "0.1", both readable again by readDouble; other types pass to QSettings as they are.
void writeKey(QSettings &ini, const StationSettings &settings, const Key &key)
{
    std::visit(
        [&](auto member) {
            const auto &field = settings.*member;
            using V = std::remove_cvref_t<decltype(field)>;
            // Booleans are 0 and 1 in this file, not Qt's true and false.
            if constexpr (std::is_same_v<V, bool>)
                ini.setValue(key.name, field ? 1 : 0);
            else if constexpr (std::is_same_v<V, double>)
                ini.setValue(key.name, QString::number(field, 'g', 15));
            else
                ini.setValue(key.name, field);
        },
        key.field);
}
} // namespace

bool StationSettings::saveIni()
{
    m_ini->beginGroup(Section);
    for (const Key &key : keys()) {
        // The search-mode key keeps whatever the file holds here; only saveSearchMode writes it.
        if (key.name != SearchModeKey)
            writeKey(*m_ini, *this, key);
    }
    m_ini->endGroup();
    m_ini->sync();
    // Only an access error counts as a failure; a format error still returns true.
    return m_ini->status() != QSettings::AccessError;
}

bool StationSettings::saveSearchMode()
{
    m_ini->beginGroup(Section);
    for (const Key &key : keys()) {
        if (key.name == SearchModeKey)
            writeKey(*m_ini, *this, key);
    }
    m_ini->endGroup();
    m_ini->sync();
    // Same check as saveIni, for the one key written here.
    return m_ini->status() != QSettings::AccessError;
}

void StationSettings::loadShopData(Database &db)
{
    try {
        const RecordSet rows = db.query(u"select * from baseinfo"_s);
        // An empty baseinfo table leaves the current shop values as they are.
        if (rows.isEmpty())
            return;
        QStringList values;
        // Columns sec1..sec11 go, in order, onto the fields listed by shopFields.
        for (int i = 1; i <= 11; ++i)
            values << rows.text(u"sec%1"_s.arg(i));
        setShopData(values);
    } catch (const AppError &) {
        // The shop data only labels bills; the previous values serve.
    }
}

bool StationSettings::saveShopData(Database &db)
{
    try {
        // The statement has no where clause, so it sets every row of baseinfo.
        db.execute(u"update baseinfo set sec1=:sec1,sec2=:sec2,sec3=:sec3,sec4=:sec4,sec5=:sec5,"
                   "sec6=:sec6,sec7=:sec7,sec8=:sec8,sec9=:sec9,sec10=:sec10,sec11=:sec11"_s,
                   {tillName, shopName, manager, postCode, address, phone, fax, bank, bankAccount,
                    taxNumber, shopDescription});
        return true;
    } catch (const AppError &e) {
        // A failure is logged and reported through the return value instead of being raised.
        qWarning("shop data not saved: %s", qPrintable(e.message()));
        return false;
    }
}

void StationSettings::reload()
{
    loadIni();
    // Shop data is read only when a shared connection exists; otherwise the previous shop values
    // stay.
    if (Database::hasShared())
        loadShopData(Database::shared());
}

QStringList StationSettings::shopData() const
{
    QStringList values;
    for (QString StationSettings::*field : shopFields())
        values << this->*field;
    return values;
}

void StationSettings::setShopData(const QStringList &values)
{
    for (int i = 0; i < int(shopFields().size()); ++i)
        this->*shopFields()[i] = values.value(i);
}

QString StationSettings::drawerDevice() const
{
    const QString typed = drawerDevicePath.trimmed();
    // A typed path wins; otherwise the port index names the device, so index 1 gives /dev/lp1.
    return typed.isEmpty() ? parallelPortDevice(drawerPortIndex) : typed;
}

QString StationSettings::displayDevice() const
{
    const QString typed = displayDevicePath.trimmed();
    // Index 2 without a typed path gives /dev/ttyS2.
    return typed.isEmpty() ? serialPortDevice(displayPortIndex) : typed;
}

QStringList StationSettings::parallelPortNames()
{
    // Index 0 is LPT1, which parallelPortDevice turns into /dev/lp0.
    return {u"LPT1"_s, u"LPT2"_s, u"LPT3"_s};
}

QStringList StationSettings::serialPortNames()
{
    return {u"COM1"_s, u"COM2"_s, u"COM3"_s, u"COM4"_s};
}

QStringList StationSettings::receiptPaperNames()
{
    return {u"58mm（32列）"_s, u"80mm（48列）"_s};
}

// Any paper index other than 1 gives 32 columns.
int StationSettings::receiptColumns() const
{
    // The standard font of an ESC/POS roll printer: 32 characters on 58 mm
    // paper, 48 on 80 mm.
    return receiptPaper == 1 ? 48 : 32;
}

QString StationSettings::parallelPortDevice(int index)
{
    // A negative index counts as 0.
    return u"/dev/lp%1"_s.arg(qMax(index, 0));
}

QString StationSettings::serialPortDevice(int index)
{
    return u"/dev/ttyS%1"_s.arg(qMax(index, 0));
}

QString StationSettings::scaleLabelRefusal(int goodsBarCount, int goodsBarNum, int integerDigits,
                                           int decimalDigits, const QString &valueName)
{
    // With 5 value digits, 3 integer plus 2 decimal digits pass and 3 plus 3 are refused; after
    // that, 5 goods digits plus 5 make 10 and pass, while 6 plus 5 are refused.
    if (goodsBarNum < integerDigits + decimalDigits)
        return u"电子秤条码小数位与整数位和不能大于"_s + valueName + u"！"_s;
    if (goodsBarCount + goodsBarNum > 10)
        return u"电子秤条码位数与"_s + valueName + u"和不能大于10！"_s;
    return QString();
}

QString StationSettings::defaultReceiptTitle()
{
    return u"欢迎使用栖木超市POS销售系统/栖木软件/www.qimu.example"_s;
}

QString StationSettings::defaultReceiptFooter()
{
    return u"谢谢惠顾！请当面点清钱物并保留此单作为退换货依据。"_s;
}

StationSettings &StationSettings::current()
{
    // Called before any setCurrent, this raises AppError instead of returning null.
    if (!s_current)
        throw AppError(u"系统设置尚未载入！"_s);
    return *s_current;
}

bool StationSettings::hasCurrent()
{
    return s_current != nullptr;
}

void StationSettings::setCurrent(StationSettings *settings)
{
    // The caller keeps the instance alive while it is current; passing nullptr clears it.
    s_current = settings;
}

} // namespace smpos

#include "app/StationSettings.h"

#include "base/AppError.h"
#include "data/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <array>
#include <variant>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
StationSettings *s_current = nullptr;

const QString Section = u"setup"_s;
const QString BackPathKey = u"backpath"_s;
const QString SearchModeKey = u"NoInstantEnquiry"_s;

using Field = std::variant<bool StationSettings::*, int StationSettings::*, double StationSettings::*,
                           QString StationSettings::*>;

struct Key
{
    QString name;
    Field field;
    // The backup folder has no fixed default: it lies in the program folder.
    QVariant fallback;
};

// Every [setup] key with its field and default; load and save both walk this,
// so a key cannot be read under one name and written under another.
const QList<Key> &keys()
{
    using T = StationSettings;
    static const QList<Key> all{
        {u"CashierModRebate"_s, &T::CashierModRebate, false},
        {u"CashierModPrice"_s, &T::CashierModPrice, false},
        {u"QKSale"_s, &T::QKSale, false},
        {u"ZeroInOut"_s, &T::ZeroInOut, false},
        {u"ZeroSaleOut"_s, &T::ZeroSaleOut, false},
        {u"ExitHint"_s, &T::ExitHint, 0},
        {BackPathKey, &T::backpath, QVariant()},
        {SearchModeKey, &T::NoInstantEnquiry, false},
        {u"AutoPSm"_s, &T::AutoPSm, false},
        {u"AutoGoodsNo"_s, &T::AutoGoodsNo, false},
        {u"AutoFullScr"_s, &T::AutoFullScr, true},
        {u"XiaoshuW"_s, &T::XiaoshuW, 2},
        {u"bRawPrintPos"_s, &T::bRawPrintPos, true},
        {u"bSameAdd"_s, &T::bSameAdd, true},
        {u"bDispPrivBill"_s, &T::bDispPrivBill, true},
        {u"bPosReckonOffers"_s, &T::bPosReckonOffers, true},
        {u"DefMemType"_s, &T::DefMemType, 0},
        {u"UsedRebate"_s, &T::UsedRebate, true},
        {u"RMoney"_s, &T::RMoney, 1.0},
        {u"RIntegral"_s, &T::RIntegral, 1},
        {u"usedFill"_s, &T::usedFill, false},
        {u"FMoney"_s, &T::FMoney, 1.0},
        {u"FIntegral"_s, &T::FIntegral, 1},
        {u"MemAutoUpgrade"_s, &T::MemAutoUpgrade, false},
        {u"SmallPrtIdx"_s, &T::SmallPrtIdx, 0},
        {u"NormalPrtIdx"_s, &T::NormalPrtIdx, 0},
        {u"SmallTitle"_s, &T::SmallTitle, StationSettings::defaultSmallTitle()},
        {u"SmallFoot"_s, &T::SmallFoot, StationSettings::defaultSmallFoot()},
        {u"bUsedMoneyBox"_s, &T::bUsedMoneyBox, false},
        {u"PortType"_s, &T::PortType, 0},
        {u"PortIdx"_s, &T::PortIdx, 0},
        {u"PortDevice"_s, &T::PortDevice, QString()},
        {u"runcommand"_s, &T::runcommand, QString()},
        {u"AutoRemind"_s, &T::AutoRemind, true},
        {u"UsedElectronicScale"_s, &T::UsedElectronicScale, false},
        {u"ElectronicScaleFlag"_s, &T::ElectronicScaleFlag, u"99"_s},
        {u"GoodsBarCount"_s, &T::GoodsBarCount, 5},
        {u"GoodsBarNum"_s, &T::GoodsBarNum, 5},
        {u"ElectronicIdx"_s, &T::ElectronicIdx, 0},
        {u"ElectronicZS"_s, &T::ElectronicZS, 3},
        {u"ElectronicXS"_s, &T::ElectronicXS, 2},
        {u"UseDspLed"_s, &T::UseDspLed, false},
        {u"DspLedPort"_s, &T::DspLedPort, 0},
        {u"DspLedDevice"_s, &T::DspLedDevice, QString()},
    };
    return all;
}

const std::array<QString StationSettings::*, 11> &shopFields()
{
    using T = StationSettings;
    static const std::array<QString T::*, 11> fields{&T::sec1, &T::sec2,  &T::sec3, &T::sec4,
                                                     &T::sec5, &T::sec6,  &T::sec7, &T::sec8,
                                                     &T::sec9, &T::sec10, &T::sec11};
    return fields;
}

// Numbers are read the way they are written: a decimal text. Anything else in
// the file (a hand edit, "true") gives the default instead of a guess.
int readInt(const QVariant &stored, int fallback)
{
    bool ok = false;
    const int value = stored.toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

double readDouble(const QVariant &stored, double fallback)
{
    bool ok = false;
    const double value = stored.toString().trimmed().toDouble(&ok);
    return ok ? value : fallback;
}

QString readText(const QVariant &stored, const QString &fallback)
{
    if (!stored.isValid())
        return fallback;
    // QSettings splits an unquoted text at its commas; a receipt title may have some.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(u", "_s);
    return stored.toString();
}

// Sets one field from what the file holds; nothing stored, or a number that
// does not read as one, gives the default.
void assign(StationSettings &settings, const Key &key, const QVariant &stored,
            const QString &defaultBackPath)
{
    const QVariant fallback = key.name == BackPathKey ? QVariant(defaultBackPath) : key.fallback;
    std::visit(
        [&](auto member) {
            auto &field = settings.*member;
            using V = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<V, bool>)
                field = readInt(stored, fallback.toBool() ? 1 : 0) != 0;
            else if constexpr (std::is_same_v<V, int>)
                field = readInt(stored, fallback.toInt());
            else if constexpr (std::is_same_v<V, double>)
                field = readDouble(stored, fallback.toDouble());
            else
                field = readText(stored, fallback.toString());
        },
        key.field);
}
} // namespace

StationSettings::StationSettings(const QString &iniPath, const QString &programFolder)
    : m_programFolder(programFolder.isEmpty() ? QFileInfo(iniPath).absolutePath() : programFolder),
      m_ini(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
    restoreDefaults();
}

StationSettings::~StationSettings()
{
    if (s_current == this)
        s_current = nullptr;
}

QString StationSettings::iniPath() const
{
    return m_ini->fileName();
}

QString StationSettings::defaultBackPath() const
{
    return QDir(m_programFolder).filePath(u"dbbak"_s);
}

void StationSettings::restoreDefaults()
{
    for (const Key &key : keys())
        assign(*this, key, QVariant(), defaultBackPath());
}

void StationSettings::loadIni()
{
    // Another copy or the administrator may have changed the file since.
    m_ini->sync();
    m_ini->beginGroup(Section);
    for (const Key &key : keys())
        assign(*this, key, m_ini->value(key.name), defaultBackPath());
    m_ini->endGroup();

    if (!backpath.isEmpty() && !QDir(backpath).exists())
        QDir().mkpath(backpath);
}

namespace {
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
        if (key.name != SearchModeKey)
            writeKey(*m_ini, *this, key);
    }
    m_ini->endGroup();
    m_ini->sync();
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
    return m_ini->status() != QSettings::AccessError;
}

void StationSettings::loadShopData(Database &db)
{
    try {
        const RecordSetPtr rows = db.query(u"select * from baseinfo"_s);
        if (!rows)
            return;
        QStringList values;
        for (int i = 1; i <= 11; ++i)
            values << rows->text(u"sec%1"_s.arg(i));
        setShopData(values);
    } catch (const AppError &) {
        // The shop data only labels bills; the previous values serve.
    }
}

bool StationSettings::saveShopData(Database &db)
{
    try {
        db.execute(u"update baseinfo set sec1=:sec1,sec2=:sec2,sec3=:sec3,sec4=:sec4,sec5=:sec5,"
                   "sec6=:sec6,sec7=:sec7,sec8=:sec8,sec9=:sec9,sec10=:sec10,sec11=:sec11"_s,
                   {sec1, sec2, sec3, sec4, sec5, sec6, sec7, sec8, sec9, sec10, sec11});
        return true;
    } catch (const AppError &) {
        return false;
    }
}

void StationSettings::reload()
{
    loadIni();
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
    const QString typed = PortDevice.trimmed();
    return typed.isEmpty() ? parallelPortDevice(PortIdx) : typed;
}

QString StationSettings::displayDevice() const
{
    const QString typed = DspLedDevice.trimmed();
    return typed.isEmpty() ? serialPortDevice(DspLedPort) : typed;
}

QStringList StationSettings::parallelPortNames()
{
    return {u"LPT1"_s, u"LPT2"_s, u"LPT3"_s};
}

QStringList StationSettings::serialPortNames()
{
    return {u"COM1"_s, u"COM2"_s, u"COM3"_s, u"COM4"_s};
}

QString StationSettings::parallelPortDevice(int index)
{
    return u"/dev/lp%1"_s.arg(qMax(index, 0));
}

QString StationSettings::serialPortDevice(int index)
{
    return u"/dev/ttyS%1"_s.arg(qMax(index, 0));
}

QString StationSettings::scaleLabelRefusal(int goodsBarCount, int goodsBarNum, int integerDigits,
                                       int decimalDigits, const QString &valueName)
{
    if (goodsBarNum < integerDigits + decimalDigits)
        return u"电子秤条码小数位与整数位和不能大于"_s + valueName + u"！"_s;
    if (goodsBarCount + goodsBarNum > 10)
        return u"电子秤条码位数与"_s + valueName + u"和不能大于10！"_s;
    return QString();
}

QString StationSettings::defaultSmallTitle()
{
    return u"欢迎使用栖木超市POS销售系统/栖木软件/www.qimu.example"_s;
}

QString StationSettings::defaultSmallFoot()
{
    return u"谢谢惠顾！请当面点清钱物并保留此单作为退换货依据。"_s;
}

StationSettings &StationSettings::current()
{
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
    s_current = settings;
}

} // namespace smpos

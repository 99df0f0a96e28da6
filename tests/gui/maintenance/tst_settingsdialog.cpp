/*
 * Tests the maintenance settings dialog against a setup.ini in a temporary folder, a shared test
 * shop database and a scripted prompt that records messages and hands out queued file names. Each
 * test builds a Fixture, which writes the ini, installs the settings and database as the
 * program's, then builds and shows the dialog so it opens on that state. Tests change controls,
 * press the save or cancel button and read the file back line by line, so they check the stored
 * text itself. The binding table drives one data row per control, and the other tests cover
 * enabling rules, refusals and failures.
 */
#include "Controls.h"
#include "FunctionShop.h"
#include "ScriptedPrompt.h"
#include "TestShop.h"

#include "core/app/StationSettings.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/WidgetValue.h"
#include "gui/maintenance/SettingsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace smpos;

namespace {
// Handed to the dialog as its printer list; with two entries the last valid index is 1, so an
// index of 5 lies beyond it.
const QStringList Printers{u"办公室激光"_s, u"小票机"_s};

// One control of the dialog with the key it shows and saves: what the file
// holds, what the control shows for it, what the test changes it to and what
// the file then holds.
struct Binding
{
    QString control;
    QString key;
    QString stored;
    // Typed by control kind: bool for check boxes, int for combo indexes and spin edits, double
    // for currency edits, string for text edits.
    QVariant shown;
    QVariant changed;
    // Differs from changed where the save trims or formats: "  /tmp/smpos-other  " is saved as
    // "/tmp/smpos-other", and 10.0 as "10".
    QString saved;
};

// Every stored value differs from its default, so a control that is not
// filled from its key shows up; the scale digits fit a label after each
// single change.
const QList<Binding> &bindings()
{
    // Built once on first call and returned by reference, so every caller and every data row sees
    // the same order; each key appears once, so storedKeys holds one entry per binding.
    static const QList<Binding> all{
        {u"CheckBox1"_s, u"CashierModPrice"_s, u"1"_s, true, false, u"0"_s},
        {u"CheckBox2"_s, u"CashierModRebate"_s, u"0"_s, false, true, u"1"_s},
        {u"CheckBox3"_s, u"QKSale"_s, u"1"_s, true, false, u"0"_s},
        {u"CheckBox4"_s, u"ZeroInOut"_s, u"1"_s, true, false, u"0"_s},
        {u"CheckBox5"_s, u"ZeroSaleOut"_s, u"1"_s, true, false, u"0"_s},
        {u"ComboBox2"_s, u"ExitHint"_s, u"2"_s, 2, 1, u"1"_s},
        {u"LabeledEdit1"_s, u"backpath"_s, u"/tmp/smpos-bak"_s, u"/tmp/smpos-bak"_s,
         u"  /tmp/smpos-other  "_s, u"/tmp/smpos-other"_s},
        {u"CheckBox10"_s, u"AutoPSm"_s, u"1"_s, true, false, u"0"_s},
        {u"CheckBox11"_s, u"AutoGoodsNo"_s, u"1"_s, true, false, u"0"_s},
        {u"CheckBox12"_s, u"AutoFullScr"_s, u"0"_s, false, true, u"1"_s},
        {u"CheckBox14"_s, u"bDispPrivBill"_s, u"0"_s, false, true, u"1"_s},
        {u"CheckBox15"_s, u"bPosReckonOffers"_s, u"0"_s, false, true, u"1"_s},
        {u"se1"_s, u"XiaoshuW"_s, u"4"_s, 4, 3, u"3"_s},
        {u"chk1"_s, u"bRawPrintPos"_s, u"0"_s, false, true, u"1"_s},
        {u"CheckBox13"_s, u"bSameAdd"_s, u"0"_s, false, true, u"1"_s},
        {u"CheckBox17"_s, u"UseDspLed"_s, u"1"_s, true, false, u"0"_s},
        {u"ComboBox9"_s, u"DspLedPort"_s, u"3"_s, 3, 1, u"1"_s},
        {u"ComboBox3"_s, u"DefMemType"_s, u"1"_s, 1, 0, u"0"_s},
        {u"CheckBox6"_s, u"UsedRebate"_s, u"0"_s, false, true, u"1"_s},
        {u"ATCurrencyEdit1"_s, u"RMoney"_s, u"2.5"_s, 2.5, 10.0, u"10"_s},
        {u"SpinEdit1"_s, u"RIntegral"_s, u"3"_s, 3, 5, u"5"_s},
        {u"CheckBox7"_s, u"usedFill"_s, u"1"_s, true, false, u"0"_s},
        {u"ATCurrencyEdit2"_s, u"FMoney"_s, u"50"_s, 50.0, 20.5, u"20.5"_s},
        {u"SpinEdit2"_s, u"FIntegral"_s, u"2"_s, 2, 4, u"4"_s},
        {u"CheckBox8"_s, u"MemAutoUpgrade"_s, u"1"_s, true, false, u"0"_s},
        {u"ComboBox5"_s, u"SmallPrtIdx"_s, u"1"_s, 1, 0, u"0"_s},
        {u"ComboBox4"_s, u"NormalPrtIdx"_s, u"1"_s, 1, 0, u"0"_s},
        {u"EdtSmallTitle"_s, u"SmallTitle"_s, u"东街店/欢迎"_s, u"东街店/欢迎"_s,
         u"西街店/欢迎光临"_s, u"西街店/欢迎光临"_s},
        {u"EdtSmallFoot"_s, u"SmallFoot"_s, u"多谢"_s, u"多谢"_s, u"再会/多谢"_s, u"再会/多谢"_s},
        {u"ComboBoxPaper"_s, u"SmallPaper"_s, u"1"_s, 1, 0, u"0"_s},
        {u"CheckBox9"_s, u"bUsedMoneyBox"_s, u"1"_s, true, false, u"0"_s},
        {u"ComboBox6"_s, u"PortType"_s, u"1"_s, 1, 2, u"2"_s},
        {u"ComboBox7"_s, u"PortIdx"_s, u"2"_s, 2, 1, u"1"_s},
        {u"ButtonEdit1"_s, u"runcommand"_s, u"/opt/drawer"_s, u"/opt/drawer"_s, u" /opt/kick "_s,
         u"/opt/kick"_s},
        {u"CheckBox16"_s, u"UsedElectronicScale"_s, u"1"_s, true, false, u"0"_s},
        {u"EdtScaleFlag"_s, u"ElectronicScaleFlag"_s, u"28"_s, u"28"_s, u" 2"_s, u"2"_s},
        {u"SpinEdit3"_s, u"GoodsBarCount"_s, u"4"_s, 4, 5, u"5"_s},
        {u"SpinEdit4"_s, u"GoodsBarNum"_s, u"5"_s, 5, 6, u"6"_s},
        {u"ComboBox8"_s, u"ElectronicIdx"_s, u"1"_s, 1, 0, u"0"_s},
        {u"SpinEdit6"_s, u"ElectronicZS"_s, u"3"_s, 3, 2, u"2"_s},
        {u"SpinEdit5"_s, u"ElectronicXS"_s, u"2"_s, 2, 1, u"1"_s},
    };
    return all;
}

// Writes a single [setup] section with one key=value line per entry, in QMap's sorted key order;
// for example {"b":"2","a":"1"} gives "[setup]\na=1\nb=2\n".
QString iniText(const QMap<QString, QString> &keys)
{
    QString text = u"[setup]\n"_s;
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        text += it.key() + u'=' + it.value() + u'\n';
    return text;
}

// Reads the file directly instead of through StationSettings, so a test sees exactly what was
// written. It returns an empty string when the file cannot be opened or the key is not in [setup].
QString rawValue(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    bool inSetup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        // A line starting with '[' switches sections; only a trimmed "[setup]" turns matching on,
        // so keys in other sections are ignored.
        if (line.startsWith(u'['))
            inSetup = line.trimmed() == u"[setup]"_s;
        else if (inSetup && line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    }
    return QString();
}

// A setup.ini, the settings object installed as the program's, the scripted
// prompt and the dialog, opened on that state and the given shop database.
struct Fixture
{
    // With no keys no file is written, which lets tests prove a cancel or refusal saved nothing by
    // checking that the ini does not exist. A failed write throws instead of letting the test run
    // on the wrong state.
    explicit Fixture(TestShop &shopDatabase, const QMap<QString, QString> &keys = {},
                     const QStringList &printers = Printers)
        : shop(shopDatabase)
    {
        ini = dir.filePath(u"setup.ini"_s);
        if (!keys.isEmpty()) {
            QFile file(ini);
            if (!file.open(QIODevice::WriteOnly))
                throw std::runtime_error("cannot write setup.ini");
            file.write(iniText(keys).toUtf8());
        }
        // The settings object is constructed after the file is written, so it reads the keys
        // given.
        settings = std::make_unique<StationSettings>(ini);
        // Both globals are installed before the dialog is built and shown, so it opens on this
        // test's settings and shop.
        StationSettings::setCurrent(settings.get());
        Database::setShared(&shop.db());
        form = std::make_unique<SettingsDialog>();
        // The lambda copies the list, so the source stays valid after the constructor's argument
        // is gone.
        form->setPrinterSource([printers] { return printers; });
        form->show();
    }

    // The dialog goes first, while the settings and database it used are still installed; then
    // both globals are cleared so the next fixture never sees pointers into a destroyed one.
    ~Fixture()
    {
        form.reset();
        StationSettings::setCurrent(nullptr);
        Database::setShared(nullptr);
    }

    // Looks a child up by object name through control<T>; T defaults to QWidget for checks that
    // need only enabling.
    template <typename T = QWidget> T *get(const QString &name) const
    {
        return control<T>(*form, name);
    }

    // BitBtn1 is the dialog's save button, BitBtn2 its cancel.
    void save() const { get<QPushButton>(u"BitBtn1"_s)->click(); }

    TestShop &shop;
    // Removed with the fixture, so each fixture's setup.ini and backup path start fresh.
    QTemporaryDir dir;
    QString ini;
    std::unique_ptr<StationSettings> settings;
    // Records every message and file dialog the dialog asks for, and answers file requests from
    // fileNames.
    ScriptedPrompt prompt;
    std::unique_ptr<SettingsDialog> form;
};

// Opening on this map puts every control on a non-default value, so a control that ignores its key
// fails its row.
QMap<QString, QString> storedKeys()
{
    QMap<QString, QString> keys;
    for (const Binding &b : bindings())
        keys.insert(b.key, b.stored);
    return keys;
}
} // namespace

class TestSettingsDialog : public QObject
{
    Q_OBJECT

private:
    // One shop per test function. The rows of a table share it: they only
    // read the shop data, and a save writes back what it read.
    FunctionShop m_shops;

    TestShop &shop() { return m_shops.get(); }

private slots:
    void cleanupTestCase() { m_shops.release(); }

    // One row per binding, named by control and key, e.g. "CheckBox1 CashierModPrice".
    void controlShowsAndSavesItsKey_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("shown");
        QTest::addColumn<QVariant>("changed");
        QTest::addColumn<QString>("saved");
        for (const Binding &b : bindings()) {
            QTest::addRow("%s %s", qPrintable(b.control), qPrintable(b.key))
                << b.control << b.key << b.shown << b.changed << b.saved;
        }
    }

    // For CheckBox1 the file holds CashierModPrice=1, the box shows true, is set to false, and
    // after save the file holds "0" while all other keys keep their stored text.
    void controlShowsAndSavesItsKey()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(QVariant, shown);
        QFETCH(QVariant, changed);
        QFETCH(QString, saved);
        Fixture f(shop(), storedKeys());
        QWidget *w = f.get(control);
        QCOMPARE(WidgetValue::get(w), shown);

        WidgetValue::set(w, changed);
        f.save();
        // A successful save closes the dialog.
        QVERIFY(!f.form->isVisible());
        QCOMPARE(rawValue(f.ini, key), saved);
        // The other keys keep what they held.
        for (const Binding &b : bindings()) {
            if (b.key != key)
                QCOMPARE(rawValue(f.ini, b.key), b.stored);
        }
        // The same completion message is shown whatever control changed.
        QCOMPARE(f.prompt.lastText(), u"保存完成,部分功能重启软件后生效！"_s);
    }

    void shopDataShowsAndSaves()
    {
        Fixture f(shop());
        // Written after the dialog first opened, so only the reload on hide and show can put these
        // values on screen.
        f.shop.db().execute(u"update baseinfo set sec1='01',sec2='东街超市',sec11='老店'"_s);
        f.form->hide();
        f.form->show(); // reloads on every opening
        QCOMPARE(f.get<LabeledEdit>(u"EdtSec1"_s)->text(), u"01"_s);
        QCOMPARE(f.get<LabeledEdit>(u"EdtSec2"_s)->text(), u"东街超市"_s);
        QCOMPARE(f.get<LabeledEdit>(u"EdtSec11"_s)->text(), u"老店"_s);
        // The caption is checked along with the text, so the edit must be the labeled shop-name
        // field.
        QCOMPARE(f.get<LabeledEdit>(u"EdtSec2"_s)->caption(), u"名  称："_s);

        f.get<LabeledEdit>(u"EdtSec2"_s)->setText(u"西街超市"_s);
        f.get<LabeledEdit>(u"EdtSec6"_s)->setText(u"010-1234"_s);
        f.save();
        const RecordSet row = f.shop.db().query(u"select * from baseinfo"_s);
        QVERIFY(!row.isEmpty());
        // Fields left untouched are written back as read, and the settings' shop name follows the
        // saved name.
        QCOMPARE(row.text(u"sec1"_s), u"01"_s);
        QCOMPARE(row.text(u"sec2"_s), u"西街超市"_s);
        QCOMPARE(row.text(u"sec6"_s), u"010-1234"_s);
        QCOMPARE(f.settings->shopName, u"西街超市"_s);

        // Exactly one message, an information box titled 系统提示, and the dialog accepted.
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown[0].kind, u"message"_s);
        QCOMPARE(f.prompt.shown[0].title, u"系统提示"_s);
        QCOMPARE(f.prompt.shown[0].text, u"保存完成,部分功能重启软件后生效！"_s);
        QCOMPARE(f.prompt.shown[0].icon, Prompt::Icon::Information);
        QCOMPARE(f.form->result(), int(QDialog::Accepted));
    }

    // Dropping baseinfo makes the shop save fail; the dialog still closes and setup.ini still gets
    // QKSale=1, so only the completion message is dropped.
    void failedShopSaveOnlySuppressesTheMessage()
    {
        Fixture f(shop());
        f.get<QCheckBox>(u"CheckBox3"_s)->setChecked(true);
        f.shop.db().execute(u"drop table baseinfo"_s);
        f.save();
        QVERIFY(f.prompt.shown.isEmpty());
        QVERIFY(!f.form->isVisible());
        QCOMPARE(rawValue(f.ini, u"QKSale"_s), u"1"_s);
    }

    // A file that cannot be written keeps the dialog open with one error naming the ini path.
    void unwritableSetupIsReportedAndTheDialogStays()
    {
        Fixture f(shop());
        f.get<QCheckBox>(u"CheckBox3"_s)->setChecked(true);
        // A folder where the file should be: no user, root included, can write it.
        QVERIFY(QDir().mkdir(f.ini));
        f.save();
        QCOMPARE(f.prompt.texts(), QStringList{u"系统设置保存失败，无法写入文件：%1"_s.arg(f.ini)});
        QCOMPARE(f.prompt.shown[0].icon, Prompt::Icon::Error);
        QVERIFY(f.form->isVisible());
    }

    void scaleChecks_data()
    {
        // The first four columns go to the four scale spin edits; valueKind is the index chosen in
        // ComboBox8.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("zs");
        QTest::addColumn<int>("xs");
        QTest::addColumn<int>("valueKind");
        QTest::addColumn<QString>("refusal");
        // The rule is StationSettings::scaleLabelRefusal's, tested in
        // tst_stationsettings; here the dialog asks it with its inputs and
        // names the value by the caption chosen in its list.
        // Refused if the dialog mixed up the code and value digits.
        QTest::newRow("4 + 6 with 3 + 3") << 4 << 6 << 3 << 3 << 0 << QString();
        QTest::newRow("6 + 5, total amount")
            << 6 << 5 << 3 << 2 << 1 << u"电子秤条码位数与商品总金额位数和不能大于10！"_s;
    }

    // CheckBox1 and the scale flag are changed too, so an accepted save proves all values were
    // written and a refused one proves none were.
    void scaleChecks()
    {
        QFETCH(int, count);
        QFETCH(int, num);
        QFETCH(int, zs);
        QFETCH(int, xs);
        QFETCH(int, valueKind);
        QFETCH(QString, refusal);
        Fixture f(shop());
        f.get<QCheckBox>(u"CheckBox1"_s)->setChecked(true);
        f.get<LabeledEdit>(u"EdtScaleFlag"_s)->setText(u"99"_s);
        f.get<QSpinBox>(u"SpinEdit3"_s)->setValue(count);
        f.get<QSpinBox>(u"SpinEdit4"_s)->setValue(num);
        f.get<QSpinBox>(u"SpinEdit6"_s)->setValue(zs);
        f.get<QSpinBox>(u"SpinEdit5"_s)->setValue(xs);
        f.get<QComboBox>(u"ComboBox8"_s)->setCurrentIndex(valueKind);
        f.save();
        if (refusal.isEmpty()) {
            QVERIFY(!f.form->isVisible());
            QCOMPARE(rawValue(f.ini, u"GoodsBarCount"_s), QString::number(count));
            QCOMPARE(rawValue(f.ini, u"ElectronicXS"_s), QString::number(xs));
            QCOMPARE(rawValue(f.ini, u"ElectronicScaleFlag"_s), u"99"_s);
            return;
        }
        QCOMPARE(f.prompt.shown.size(), 1);
        QCOMPARE(f.prompt.shown[0].text, refusal);
        QCOMPARE(f.prompt.shown[0].title, u"系统提示"_s);
        QCOMPARE(f.prompt.shown[0].icon, Prompt::Icon::Error);
        QVERIFY(f.form->isVisible());
        // No file, and the running settings keep their values: 5 is what scaleGoodsDigits holds
        // when no file was read.
        QVERIFY(!QFile::exists(f.ini));
        // Nothing reached the running program's settings either.
        QVERIFY(!f.settings->cashierMayChangePrice);
        QCOMPARE(f.settings->scaleGoodsDigits, 5);

        // After a refusal, cancel still closes the dialog without applying anything.
        f.get<QPushButton>(u"BitBtn2"_s)->click();
        QVERIFY(!f.form->isVisible());
        QVERIFY(!f.settings->cashierMayChangePrice);
    }

    // Cancel rejects the dialog, writes no file, leaves the settings as read and shows no message.
    void cancelClosesWithoutSaving()
    {
        Fixture f(shop());
        f.get<QCheckBox>(u"CheckBox1"_s)->setChecked(true);
        f.get<LabeledEdit>(u"EdtSec2"_s)->setText(u"西街超市"_s);
        f.get<QPushButton>(u"BitBtn2"_s)->click();
        QCOMPARE(f.form->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(f.ini));
        QVERIFY(!f.settings->cashierMayChangePrice);
        QVERIFY(f.settings->shopName.isEmpty());
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void drawerCheckResetsInterfaceType()
    {
        Fixture f(shop(), {{u"bUsedMoneyBox"_s, u"1"_s}, {u"PortType"_s, u"1"_s}});
        auto *drawer = f.get<QCheckBox>(u"CheckBox9"_s);
        auto *type = f.get<QComboBox>(u"ComboBox6"_s);
        // PortType 1 opens on the program entry.
        QCOMPARE(type->currentText(), u"指定程序"_s);

        // Unchecking the drawer resets the type to index 0 and disables it.
        drawer->click();
        QVERIFY(!drawer->isChecked());
        QCOMPARE(type->currentText(), u"并口(LPT)"_s);
        QVERIFY(!type->isEnabled());

        // Checking again, choosing type 2, then unchecking and checking again still ends on the
        // LPT type, with the three-port list enabled and the program edit disabled.
        drawer->click();
        type->setCurrentIndex(2);
        drawer->click();
        drawer->click();
        QVERIFY(drawer->isChecked());
        QCOMPARE(type->currentText(), u"并口(LPT)"_s);
        auto *ports = f.get<QComboBox>(u"ComboBox7"_s);
        QCOMPARE(ports->count(), 3);
        QCOMPARE(ports->itemText(0), u"LPT1"_s);
        QCOMPARE(ports->itemText(2), u"LPT3"_s);
        QVERIFY(ports->isEnabled());
        QVERIFY(!f.get(u"ButtonEdit1"_s)->isEnabled());
    }

    void interfaceTypeEnabling_data()
    {
        // Expected enabling: the port controls only for type 0, the program controls only for type
        // 1, and with the drawer off everything but the drawer box itself is disabled.
        QTest::addColumn<bool>("drawer");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("program");
        QTest::newRow("并口(LPT)") << true << 0 << true << false;
        QTest::newRow("指定程序") << true << 1 << false << true;
        QTest::newRow("其它方式") << true << 2 << false << false;
        QTest::newRow("drawer off, 并口(LPT)") << false << 0 << false << false;
        QTest::newRow("drawer off, 指定程序") << false << 1 << false << false;
    }

    void interfaceTypeEnabling()
    {
        QFETCH(bool, drawer);
        QFETCH(int, type);
        QFETCH(bool, port);
        QFETCH(bool, program);
        // Opened on each type, and switched to it from another.
        for (const int start : {type, (type + 1) % 3}) {
            Fixture f(shop(), {{u"bUsedMoneyBox"_s, drawer ? u"1"_s : u"0"_s},
                               {u"PortType"_s, QString::number(start)}});
            f.get<QComboBox>(u"ComboBox6"_s)->setCurrentIndex(type);
            QCOMPARE(f.get(u"ComboBox6"_s)->isEnabled(), drawer);
            QCOMPARE(f.get(u"LblPortType"_s)->isEnabled(), drawer);
            QCOMPARE(f.get(u"LblPort"_s)->isEnabled(), port);
            QCOMPARE(f.get(u"ComboBox7"_s)->isEnabled(), port);
            QCOMPARE(f.get(u"LblPortNote"_s)->isEnabled(), port);
            QCOMPARE(f.get(u"LblProgram"_s)->isEnabled(), program);
            QCOMPARE(f.get(u"ButtonEdit1"_s)->isEnabled(), program);
            QVERIFY(f.get(u"CheckBox9"_s)->isEnabled());
        }
    }

    void controlsFollowTheirBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("启用折扣卡消费积分")
            << u"CheckBox6"_s << QStringList{u"ATCurrencyEdit1"_s, u"SpinEdit1"_s};
        QTest::newRow("启用储值卡充值积分")
            << u"CheckBox7"_s << QStringList{u"ATCurrencyEdit2"_s, u"SpinEdit2"_s};
        QTest::newRow("启用顾客显示屏")
            << u"CheckBox17"_s << QStringList{u"ComboBox9"_s, u"LblDspLedPort"_s};
    }

    void controlsFollowTheirBoxes()
    {
        QFETCH(QString, box);
        QFETCH(QStringList, controls);
        for (const bool stored : {false, true}) {
            // QString::number on the bool gives "0" or "1", so all three boxes open together
            // unchecked or checked.
            Fixture f(shop(), {{u"UsedRebate"_s, QString::number(stored)},
                               {u"usedFill"_s, QString::number(stored)},
                               {u"UseDspLed"_s, QString::number(stored)}});
            auto *check = f.get<QCheckBox>(box);
            QCOMPARE(check->isChecked(), stored);
            for (const QString &name : controls)
                QCOMPARE(f.get(name)->isEnabled(), stored);
            // One click flips the box, and each dependent control follows it.
            check->click();
            for (const QString &name : controls)
                QCOMPARE(f.get(name)->isEnabled(), !stored);
        }
    }

    // The receipt roll is chosen with the receipt's title and footer; a
    // station that never chose prints on 58 mm paper.
    void receiptPaperOffersBothRolls()
    {
        Fixture f(shop());
        auto *paper = f.get<QComboBox>(u"ComboBoxPaper"_s);
        QStringList rolls;
        for (int i = 0; i < paper->count(); ++i)
            rolls << paper->itemText(i);
        QCOMPARE(rolls, (QStringList{u"58mm（32列）"_s, u"80mm（48列）"_s}));
        // With no file the 58 mm roll is chosen.
        QCOMPARE(paper->currentIndex(), 0);
        QVERIFY(f.get<QLineEdit>(u"EdtSmallFoot"_s)->parentWidget()->isAncestorOf(paper));
    }

    void printerIndexBeyondTheList()
    {
        // SmallPrtIdx 5 points past the two printers while NormalPrtIdx 1 is valid.
        Fixture f(shop(), {{u"SmallPrtIdx"_s, u"5"_s}, {u"NormalPrtIdx"_s, u"1"_s}});
        auto *receipt = f.get<QComboBox>(u"ComboBox5"_s);
        auto *normal = f.get<QComboBox>(u"ComboBox4"_s);
        QCOMPARE(receipt->count(), 2);
        QCOMPARE(receipt->itemText(1), u"小票机"_s);
        // An index beyond the list selects nothing rather than clamping to an entry.
        QCOMPARE(receipt->currentIndex(), -1);
        QCOMPARE(normal->currentText(), u"小票机"_s);
        // Saving while the printer is away does not lose the choice.
        f.save();
        // The stored 5 is kept instead of the -1 shown.
        QCOMPARE(rawValue(f.ini, u"SmallPrtIdx"_s), u"5"_s);
    }

    void typedDevicePaths_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("indexKey");
        QTest::addColumn<QString>("deviceKey");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("device");
        // A typed path saves index 2 with the path as the device; "lpt2" matches the second named
        // port, saving index 1 and no device.
        QTest::newRow("drawer path") << u"ComboBox7"_s << u"/dev/usb/lp0"_s << u"PortIdx"_s
                                     << u"PortDevice"_s << u"2"_s << u"/dev/usb/lp0"_s;
        QTest::newRow("drawer port typed") << u"ComboBox7"_s << u"lpt2"_s << u"PortIdx"_s
                                           << u"PortDevice"_s << u"1"_s << QString();
        QTest::newRow("display path") << u"ComboBox9"_s << u"/dev/ttyUSB0"_s << u"DspLedPort"_s
                                      << u"DspLedDevice"_s << u"2"_s << u"/dev/ttyUSB0"_s;
    }

    void typedDevicePaths()
    {
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, indexKey);
        QFETCH(QString, deviceKey);
        QFETCH(QString, index);
        QFETCH(QString, device);
        // The fixture lives in the inner scope, so the text shown on reopening is captured before
        // the dialog is destroyed.
        QString shown;
        {
            Fixture f(shop(), {{u"bUsedMoneyBox"_s, u"1"_s},
                               {u"UseDspLed"_s, u"1"_s},
                               {u"PortIdx"_s, u"2"_s},
                               {u"DspLedPort"_s, u"2"_s}});
            auto *box = f.get<QComboBox>(control);
            box->setEditText(typed);
            f.save();
            QCOMPARE(rawValue(f.ini, indexKey), index);
            QCOMPARE(rawValue(f.ini, deviceKey), device);

            // The next opening shows what was typed.
            f.form->hide();
            f.form->show();
            shown = box->currentText();
        }
        // With no device stored the named entry shows: "lpt2" was saved as index 1 and reopens as
        // "LPT2".
        QCOMPARE(shown, device.isEmpty() ? u"LPT2"_s : device);
    }

    void programButtonPicksAFile()
    {
        Fixture f(shop());
        auto *edit = f.get<QLineEdit>(u"ButtonEdit1"_s);
        auto *button = f.get<QAction>(u"ButtonEdit1Button"_s);
        // One queued name answers the first request; the second trigger finds the queue empty, is
        // treated as cancelled and leaves the text as it was.
        f.prompt.fileNames.enqueue(u"/usr/local/bin/kick-drawer"_s);
        button->trigger();
        QCOMPARE(edit->text(), u"/usr/local/bin/kick-drawer"_s);
        QCOMPARE(f.prompt.shown.last().kind, u"open"_s);
        // For the open dialog the recorded text is the file filter.
        QCOMPARE(f.prompt.shown.last().text, u"程序文件 (*)"_s);
        button->trigger(); // cancelled
        QCOMPARE(edit->text(), u"/usr/local/bin/kick-drawer"_s);
    }

    void browseChoosesTheBackupFolder()
    {
        Fixture f(shop());
        auto *edit = f.get<LabeledEdit>(u"LabeledEdit1"_s);
        // With no backpath stored the edit shows dbbak beside setup.ini in the temporary folder.
        QCOMPARE(edit->text(), f.dir.filePath(u"dbbak"_s));
        f.prompt.fileNames.enqueue(u"/srv/backup"_s);
        f.get<QPushButton>(u"BtnBrowse"_s)->click();
        QCOMPARE(f.prompt.shown.last().kind, u"folder"_s);
        QCOMPARE(f.prompt.shown.last().title, u"请选择数据备份路径："_s);
        QCOMPARE(edit->text(), u"/srv/backup"_s);
    }
};

// Generates main for the test class; the moc include is needed because Q_OBJECT is declared in
// this source file.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"

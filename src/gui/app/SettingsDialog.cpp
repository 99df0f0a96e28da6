/*
 * A five-tab settings dialog over m_settings. Each page builder creates its widgets into named
 * members. FormShow loads the ini file and the shop data into them each time the program shows the
 * dialog. BitBtn1Click checks the scale label layout, copies every widget back through takeOver,
 * and saves the ini file and, when a shared database exists, the shop data. The points, display
 * and cash-drawer groups are enabled from their check boxes, and the drawer's type box further
 * chooses between the port row and the program row. Printer names come from a replaceable source,
 * PrinterList::names by default.
 */
#include "app/SettingsDialog.h"

#include "app/PrinterList.h"
#include "app/Prompt.h"
#include "app/StationSettings.h"
#include "app/Tag.h"
#include "controls/MoneyEdit.h"
#include "controls/LabeledEdit.h"
#include "data/Database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The program path and its label are enabled only by the interface type.
constexpr int ProgramTag = 1;

// Indexes of ComboBox6's items, in their order. Other enables neither the port row nor the program
// row.
enum PortType
{
    ParallelPort = 0,
    Program = 1,
    Other = 2
};

// Sets the object name and hands the widget back with its own type, so a widget can be created and
// named in one expression.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QCheckBox *checkBox(const QString &name, const QString &caption, QWidget *parent)
{
    return named(new QCheckBox(caption, parent), name);
}

QComboBox *comboBox(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

QSpinBox *spinBox(const QString &name, int minimum, int maximum, QWidget *parent)
{
    auto *spin = named(new QSpinBox(parent), name);
    spin->setRange(minimum, maximum);
    return spin;
}

// A port list that also takes a device path typed in.
QComboBox *portBox(const QString &name, const QStringList &ports, QWidget *parent)
{
    auto *box = comboBox(name, ports, parent);
    box->setEditable(true);
    // NoInsert keeps typed paths out of the list. takePort reads them back from currentText.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void setChildrenEnabled(QWidget *group, bool enabled)
{
    // The group box itself stays enabled and only the widgets directly inside it change, so its
    // title never greys out.
    const QList<QWidget *> children = group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setEnabled(enabled);
}

// A list without a selection (a printer that has gone, say) keeps what was stored.
int chosenIndex(const QComboBox *box, int stored)
{
    // For example, a printer list left with no selection and a stored value of 2 returns 2.
    return box->currentIndex() >= 0 ? box->currentIndex() : stored;
}

void showPort(QComboBox *box, int index, const QString &device)
{
    box->setCurrentIndex(index);
    // The index is set first; a stored device path then replaces the shown text, so a typed path
    // survives a reload.
    if (!device.isEmpty())
        box->setEditText(device);
}

// A listed port name chosen or typed gives its index; any other text is a
// device path of its own, kept beside the index.
void takePort(const QComboBox *box, int &index, QString &device)
{
    const QString text = box->currentText().trimmed();
    // MatchFixedString matches without regard to case, so a listed name typed in other case still
    // selects that entry and clears the device. Empty text gives -1, which falls through below
    // with an empty device.
    const int listed = text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString);
    if (listed >= 0) {
        index = listed;
        device.clear();
        return;
    }
    // For unlisted text, the index stays as chosen or stored, and the text becomes the device. For
    // example, a typed path keeps the previous index beside it.
    index = chosenIndex(box, index);
    device = text;
}
} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : BaseForm(parent), m_settings(StationSettings::current()), m_printerNames(&PrinterList::names)
{
    setObjectName(u"TSysSetFrm"_s);
    setWindowTitle(u"系统设置"_s);

    // The pages are built first because they create the members used below, such as LabeledEdit1,
    // CheckBox9 and ComboBox6.
    auto *pages = named(new QTabWidget(this), u"PageControl1"_s);
    pages->addTab(createSystemPage(), u"系统设置"_s);
    pages->addTab(createShopPage(), u"基本资料"_s);
    pages->addTab(createMemberPage(), u"会员设置"_s);
    pages->addTab(createPrintPage(), u"打印设置"_s);
    pages->addTab(createScalePage(), u"电子秤条码设置"_s);

    // Created after the pages, so the loop below turns off auto-default for the browse button as
    // well as these two.
    BitBtn1 = named(new QPushButton(u"保存"_s, this), u"BitBtn1"_s);
    BitBtn2 = named(new QPushButton(u"取消"_s, this), u"BitBtn2"_s);
    // Enter moves between the edits; it never saves by itself.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    // Only these edits are chained here; the shop edits are passed one by one in createShopPage.
    moveOnEnter({LabeledEdit1->lineEdit(), m_smallTitle, m_smallFoot, ButtonEdit1,
                 m_scaleFlag->lineEdit()});
    connect(BitBtn1, &QPushButton::clicked, this, &SettingsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(600, 520);

    // Each toggle of either box re-applies both points groups from both boxes.
    connect(CheckBox6, &QCheckBox::toggled, this, &SettingsDialog::applyPointsEnabling);
    connect(CheckBox7, &QCheckBox::toggled, this, &SettingsDialog::applyPointsEnabling);
    connect(CheckBox17, &QCheckBox::toggled, this, &SettingsDialog::applyDisplayEnabling);
    // Only the user's click resets the interface type; loading the box does not.
    connect(CheckBox9, &QCheckBox::clicked, this, &SettingsDialog::CheckBox9Click);
    // This also fires for the setCurrentIndex calls in FormShow and CheckBox9Click. Those methods
    // also call ComboBox6Change directly, for the case where the index is unchanged and no signal
    // is emitted.
    connect(ComboBox6, &QComboBox::currentIndexChanged, this, &SettingsDialog::ComboBox6Change);
}

void SettingsDialog::setPrinterSource(std::function<QStringList()> source)
{
    // FormShow calls the source on every show, so a source set before showing takes effect on the
    // next show.
    m_printerNames = std::move(source);
}

QWidget *SettingsDialog::createSystemPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *sale = new QGroupBox(page);
    auto *saleLayout = new QGridLayout(sale);
    CheckBox1 = checkBox(u"CheckBox1"_s, u"允许前台修改价格"_s, sale);
    CheckBox2 = checkBox(u"CheckBox2"_s, u"允许前台修改折扣"_s, sale);
    CheckBox3 = checkBox(u"CheckBox3"_s, u"允许欠款销售"_s, sale);
    CheckBox4 = checkBox(u"CheckBox4"_s, u"允许零价格出入库"_s, sale);
    CheckBox5 = checkBox(u"CheckBox5"_s, u"允许零库存出库"_s, sale);
    CheckBox11 = checkBox(u"CheckBox11"_s, u"自动商品编号"_s, sale);
    CheckBox12 = checkBox(u"CheckBox12"_s, u"前台开启后全屏"_s, sale);
    CheckBox13 = checkBox(u"CheckBox13"_s, u"采购销售时同一商品累加"_s, sale);
    CheckBox14 = checkBox(u"CheckBox14"_s, u"前台显示上单费用"_s, sale);
    CheckBox15 = checkBox(u"CheckBox15"_s, u"允许前台结帐优惠"_s, sale);
    const QList<QCheckBox *> boxes{CheckBox1,  CheckBox2,  CheckBox3,  CheckBox4,  CheckBox5,
                                   CheckBox11, CheckBox12, CheckBox13, CheckBox14, CheckBox15};
    for (int i = 0; i < boxes.size(); ++i)
        saleLayout->addWidget(boxes[i], i / 2, i % 2);
    se1 = spinBox(u"se1"_s, 0, 10, sale);
    auto *decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(u"系统小数位数"_s, sale));
    decimals->addWidget(se1);
    decimals->addStretch(1);
    // Two boxes to a row: the tenth box, index 9, lands at row 4, column 1. The decimals row then
    // goes below it at row (10 + 1) / 2 = 5, spanning both columns.
    saleLayout->addLayout(decimals, int(boxes.size() + 1) / 2, 0, 1, 2);
    layout->addWidget(sale);

    auto *display = new QHBoxLayout;
    CheckBox17 = checkBox(u"CheckBox17"_s, u"启用顾客显示屏"_s, page);
    m_displayPortLabel = named(new QLabel(u"顾客显示屏端口："_s, page), u"LblDspLedPort"_s);
    ComboBox9 = portBox(u"ComboBox9"_s, StationSettings::serialPortNames(), page);
    m_displayPortLabel->setBuddy(ComboBox9);
    display->addWidget(CheckBox17);
    display->addSpacing(16);
    display->addWidget(m_displayPortLabel);
    display->addWidget(ComboBox9, 1);
    layout->addLayout(display);

    auto *exitRow = new QHBoxLayout;
    // The item order is the ExitHint index that FormShow and takeOver exchange with the settings.
    ComboBox2 = comboBox(
        u"ComboBox2"_s,
        {u"自动备份，不弹出提示"_s, u"直接退出，不弹出提示"_s, u"弹出提示，确认后退出"_s}, page);
    exitRow->addWidget(new QLabel(u"退出系统时："_s, page));
    exitRow->addWidget(ComboBox2, 1);
    layout->addLayout(exitRow);

    auto *backupRow = new QHBoxLayout;
    LabeledEdit1 = named(new LabeledEdit(u"备份数据存放目录："_s, page), u"LabeledEdit1"_s);
    auto *browse = named(new QPushButton(u"浏览"_s, page), u"BtnBrowse"_s);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::BrowseBackPathClick);
    backupRow->addWidget(LabeledEdit1, 1);
    backupRow->addWidget(browse);
    layout->addLayout(backupRow);
    auto *note = new QLabel(u"默认存放在程序目录下的dbbak文件夹中，备份文件以备份时间命名，"
                            "扩展名为.dbbak"_s,
                            page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createShopPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    const QStringList captions{u"收银台："_s, u"名  称："_s, u"负责人："_s, u"邮  编："_s,
                               u"地  址："_s, u"电  话："_s, u"传  真："_s, u"开户行："_s,
                               u"帐  号："_s, u"税  号："_s, u"介  绍："_s};
    for (int i = 0; i < captions.size(); ++i) {
        // The names run from EdtSec1 to EdtSec11 in caption order. The same order maps each edit
        // to its shopData entry in FormShow and takeOver.
        auto *edit = named(new LabeledEdit(captions[i], page), u"EdtSec%1"_s.arg(i + 1));
        m_shopEdits << edit;
        layout->addWidget(edit);
    }
    // The captions differ in width; the edits line up all the same.
    int captionWidth = 0;
    // This takes two passes: first the widest caption hint is found, then every label gets it as
    // its minimum. For example, hints of 48, 60 and 54 give all three labels 60.
    for (const LabeledEdit *edit : std::as_const(m_shopEdits))
        captionWidth = qMax(captionWidth, edit->editLabel()->sizeHint().width());
    for (LabeledEdit *edit : std::as_const(m_shopEdits)) {
        edit->editLabel()->setMinimumWidth(captionWidth);
        moveOnEnter({edit->lineEdit()});
    }
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createMemberPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *modeRow = new QHBoxLayout;
    ComboBox3 = comboBox(u"ComboBox3"_s, {u"折扣模式"_s, u"储值模式"_s}, page);
    modeRow->addWidget(new QLabel(u"默认会员模式："_s, page));
    modeRow->addWidget(ComboBox3);
    modeRow->addStretch(1);
    layout->addLayout(modeRow);

    // One points rule: "每消费 [money] 元，积 [points] 分".
    const auto rule = [page](const QString &name, const QString &verb, MoneyEdit *&money,
                             QSpinBox *&points, const QString &moneyName,
                             const QString &pointsName) {
        auto *group = new QGroupBox(name, page);
        auto *row = new QHBoxLayout(group);
        row->addWidget(new QLabel(verb, group));
        // money and points are reference parameters, so each call of rule fills its own pair of
        // members.
        money = named(new MoneyEdit(group), moneyName);
        row->addWidget(money);
        row->addWidget(new QLabel(u"元，积"_s, group));
        points = spinBox(pointsName, 0, 1000000, group);
        row->addWidget(points);
        row->addWidget(new QLabel(u"分"_s, group));
        row->addStretch(1);
        return group;
    };
    CheckBox6 = checkBox(u"CheckBox6"_s, u"启用折扣卡消费积分"_s, page);
    // The returned group is kept so that applyPointsEnabling can switch its children from
    // CheckBox6.
    m_rebatePoints = rule(u"折扣卡积分"_s, u"每消费"_s, ATCurrencyEdit1, SpinEdit1,
                          u"ATCurrencyEdit1"_s, u"SpinEdit1"_s);
    CheckBox7 = checkBox(u"CheckBox7"_s, u"启用储值卡充值积分"_s, page);
    m_fillPoints = rule(u"充值卡积分"_s, u"每充值"_s, ATCurrencyEdit2, SpinEdit2,
                        u"ATCurrencyEdit2"_s, u"SpinEdit2"_s);
    CheckBox8 = checkBox(u"CheckBox8"_s, u"会员按积分自动升级"_s, page);
    layout->addWidget(CheckBox6);
    layout->addWidget(m_rebatePoints);
    layout->addWidget(CheckBox7);
    layout->addWidget(m_fillPoints);
    layout->addWidget(CheckBox8);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createPrintPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *printers = new QFormLayout;
    // Both printer lists start empty. FormShow fills them from m_printerNames on each show.
    ComboBox4 = comboBox(u"ComboBox4"_s, {}, page);
    ComboBox5 = comboBox(u"ComboBox5"_s, {}, page);
    printers->addRow(u"普通打印机"_s, ComboBox4);
    printers->addRow(u"小票打印机"_s, ComboBox5);
    layout->addLayout(printers);

    auto *options = new QHBoxLayout;
    CheckBox10 = checkBox(u"CheckBox10"_s, u"默认打印小票"_s, page);
    chk1 = checkBox(u"chk1"_s, u"前台小票使用报表打印"_s, page);
    options->addWidget(CheckBox10);
    options->addWidget(chk1);
    options->addStretch(1);
    layout->addLayout(options);

    auto *receipt = new QGroupBox(u"小票设置（换行符号：“/”）"_s, page);
    auto *receiptLayout = new QFormLayout(receipt);
    m_smallTitle = named(new QLineEdit(receipt), u"EdtSmallTitle"_s);
    m_smallFoot = named(new QLineEdit(receipt), u"EdtSmallFoot"_s);
    receiptLayout->addRow(u"小票标题："_s, m_smallTitle);
    receiptLayout->addRow(u"小票页脚："_s, m_smallFoot);
    layout->addWidget(receipt);

    m_drawer = named(new QGroupBox(u"钱箱设置"_s, page), u"GroupBoxDrawer"_s);
    auto *drawer = new QGridLayout(m_drawer);
    CheckBox9 = checkBox(u"CheckBox9"_s, u"启用钱箱"_s, m_drawer);
    auto *typeLabel = named(new QLabel(u"钱箱接口类型："_s, m_drawer), u"LblPortType"_s);
    ComboBox6 = comboBox(u"ComboBox6"_s, {u"并口(LPT)"_s, u"指定程序"_s, u"其它方式"_s}, m_drawer);
    m_portLabel = named(new QLabel(u"钱箱端口："_s, m_drawer), u"LblPort"_s);
    ComboBox7 = portBox(u"ComboBox7"_s, StationSettings::parallelPortNames(), m_drawer);
    m_portNote =
        named(new QLabel(u"（住：目前支持ESC/POS标准指令集）"_s, m_drawer), u"LblPortNote"_s);
    m_programLabel = named(new QLabel(u"程序路径："_s, m_drawer), u"LblProgram"_s);
    ButtonEdit1 = named(new QLineEdit(m_drawer), u"ButtonEdit1"_s);
    // The folder icon sits inside the edit as a trailing action, and its trigger opens the file
    // picker.
    QAction *pick = ButtonEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                           QLineEdit::TrailingPosition);
    pick->setObjectName(u"ButtonEdit1Button"_s);
    connect(pick, &QAction::triggered, this, &SettingsDialog::ButtonEdit1ButtonClick);
    // applyDrawerEnabling keeps every widget tagged this way disabled. Only ComboBox6Change
    // enables them, for type Program.
    Tag::set(m_programLabel, ProgramTag);
    Tag::set(ButtonEdit1, ProgramTag);
    typeLabel->setBuddy(ComboBox6);
    m_portLabel->setBuddy(ComboBox7);
    m_programLabel->setBuddy(ButtonEdit1);
    drawer->addWidget(CheckBox9, 0, 0, 1, 2);
    drawer->addWidget(typeLabel, 1, 0);
    drawer->addWidget(ComboBox6, 1, 1);
    drawer->addWidget(m_portLabel, 2, 0);
    drawer->addWidget(ComboBox7, 2, 1);
    drawer->addWidget(m_portNote, 3, 1);
    drawer->addWidget(m_programLabel, 4, 0);
    drawer->addWidget(ButtonEdit1, 4, 1);
    layout->addWidget(m_drawer);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createScalePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    CheckBox16 = checkBox(u"CheckBox16"_s, u"启用电子条码秤"_s, page);
    layout->addWidget(CheckBox16);

    auto *grid = new QGridLayout;
    m_scaleFlag = named(new LabeledEdit(u"电子秤标识："_s, page), u"EdtScaleFlag"_s);
    // Two characters at most, as the 99 in the label sketch below.
    m_scaleFlag->setMaxLength(2);
    // Each count is capped at 13. For example, the sketch's 2-digit flag, 5-digit code, 3 + 2
    // digit weight and 1 check digit make 13. BitBtn1Click checks the counts together.
    SpinEdit3 = spinBox(u"SpinEdit3"_s, 0, 13, page);
    ComboBox8 = comboBox(u"ComboBox8"_s, {u"商品重量码位数"_s, u"商品总金额位数"_s}, page);
    SpinEdit4 = spinBox(u"SpinEdit4"_s, 0, 13, page);
    SpinEdit6 = spinBox(u"SpinEdit6"_s, 0, 13, page);
    SpinEdit5 = spinBox(u"SpinEdit5"_s, 0, 13, page);
    grid->addWidget(m_scaleFlag, 0, 0, 1, 2);
    grid->addWidget(new QLabel(u"商品条码位数："_s, page), 1, 0);
    grid->addWidget(SpinEdit3, 1, 1);
    grid->addWidget(ComboBox8, 2, 0);
    grid->addWidget(SpinEdit4, 2, 1);
    grid->addWidget(new QLabel(u"整数位："_s, page), 3, 0);
    grid->addWidget(SpinEdit6, 3, 1);
    grid->addWidget(new QLabel(u"小数位："_s, page), 4, 0);
    grid->addWidget(SpinEdit5, 4, 1);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    // The layout of a 13-digit scale label.
    auto *picture = named(new QLabel(page), u"Image1"_s);
    picture->setTextFormat(Qt::RichText);
    picture->setText(
        u"<table border='1' cellspacing='0' cellpadding='6' style='text-align:center'>"
        "<tr><td>99</td><td>12345</td><td>012.50</td><td>8</td></tr>"
        "<tr><td>电子秤标识</td><td>商品条码</td><td>重量或总金额<br>(整数位+小数位)</td>"
        "<td>校验位</td></tr></table>"_s);
    layout->addWidget(picture);
    layout->addStretch(1);
    return page;
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    // The base handler runs first. FormShow then reloads every widget, discarding anything changed
    // but not saved before the dialog was last hidden.
    BaseForm::showEvent(event);
    // A window restored from the task bar is not opened anew.
    if (!event->spontaneous())
        FormShow();
}

void SettingsDialog::FormShow()
{
    // The printer lists are filled before the stored indexes are applied to ComboBox5 and
    // ComboBox4 below; in empty lists those indexes would select nothing.
    const QStringList printers = m_printerNames();
    for (QComboBox *box : {ComboBox4, ComboBox5}) {
        box->clear();
        box->addItems(printers);
    }

    StationSettings &s = m_settings;
    // The ini file is read again on every show, so the widgets always start from what is stored.
    s.loadIni();
    CheckBox1->setChecked(s.CashierModPrice);
    CheckBox2->setChecked(s.CashierModRebate);
    CheckBox3->setChecked(s.QKSale);
    CheckBox4->setChecked(s.ZeroInOut);
    CheckBox5->setChecked(s.ZeroSaleOut);
    ComboBox2->setCurrentIndex(s.ExitHint);
    LabeledEdit1->setText(s.backpath);
    CheckBox10->setChecked(s.AutoPSm);
    CheckBox11->setChecked(s.AutoGoodsNo);
    CheckBox12->setChecked(s.AutoFullScr);
    CheckBox14->setChecked(s.bDispPrivBill);
    CheckBox15->setChecked(s.bPosReckonOffers);
    se1->setValue(s.XiaoshuW);
    chk1->setChecked(s.bRawPrintPos);
    CheckBox13->setChecked(s.bSameAdd);
    CheckBox17->setChecked(s.UseDspLed);
    showPort(ComboBox9, s.DspLedPort, s.DspLedDevice);
    ComboBox3->setCurrentIndex(s.DefMemType);
    CheckBox6->setChecked(s.UsedRebate);
    ATCurrencyEdit1->setValue(s.RMoney);
    SpinEdit1->setValue(s.RIntegral);
    CheckBox7->setChecked(s.usedFill);
    ATCurrencyEdit2->setValue(s.FMoney);
    SpinEdit2->setValue(s.FIntegral);
    CheckBox8->setChecked(s.MemAutoUpgrade);
    // A stored index the list no longer has leaves no selection. On save, chosenIndex turns that
    // back into the stored value.
    ComboBox5->setCurrentIndex(s.SmallPrtIdx);
    ComboBox4->setCurrentIndex(s.NormalPrtIdx);
    m_smallTitle->setText(s.SmallTitle);
    m_smallFoot->setText(s.SmallFoot);
    CheckBox9->setChecked(s.bUsedMoneyBox);
    // The order matters. The whole group is enabled from the check box first; then the type is set
    // and ComboBox6Change narrows the port and program rows. It is called directly in case the
    // index did not change.
    applyDrawerEnabling();
    ComboBox6->setCurrentIndex(s.PortType);
    ComboBox6Change();
    // The port is shown after ComboBox6Change, because for a parallel type that call refills
    // ComboBox7 and would overwrite the stored selection.
    showPort(ComboBox7, s.PortIdx, s.PortDevice);
    ButtonEdit1->setText(s.runcommand);

    // Without a shared database, the shop edits show whatever shopData already holds.
    if (Database::hasShared())
        s.loadShopData(Database::shared());
    const QStringList shop = s.shopData();
    for (int i = 0; i < m_shopEdits.size(); ++i)
        m_shopEdits[i]->setText(shop.value(i));

    CheckBox16->setChecked(s.UsedElectronicScale);
    m_scaleFlag->setText(s.ElectronicScaleFlag);
    SpinEdit3->setValue(s.GoodsBarCount);
    SpinEdit4->setValue(s.GoodsBarNum);
    ComboBox8->setCurrentIndex(s.ElectronicIdx);
    SpinEdit6->setValue(s.ElectronicZS);
    SpinEdit5->setValue(s.ElectronicXS);

    // Called explicitly because setChecked with an unchanged state emits no toggled signal, so the
    // connected slots would not run.
    applyPointsEnabling();
    applyDisplayEnabling();
}

void SettingsDialog::applyPointsEnabling()
{
    setChildrenEnabled(m_rebatePoints, CheckBox6->isChecked());
    setChildrenEnabled(m_fillPoints, CheckBox7->isChecked());
}

void SettingsDialog::applyDisplayEnabling()
{
    m_displayPortLabel->setEnabled(CheckBox17->isChecked());
    ComboBox9->setEnabled(CheckBox17->isChecked());
}

void SettingsDialog::applyDrawerEnabling()
{
    const bool on = CheckBox9->isChecked();
    const QList<QWidget *> children = m_drawer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // The check box itself is skipped, so the drawer can always be switched back on.
        // Program-tagged widgets stay off here and are left to ComboBox6Change.
        if (qobject_cast<QCheckBox *>(child))
            continue;
        child->setEnabled(on && Tag::of(child) != ProgramTag);
    }
}

void SettingsDialog::CheckBox9Click()
{
    applyDrawerEnabling();
    // A user click resets the type to parallel port and reapplies the rows. For example, ticking
    // the drawer back on after Program was chosen shows the port row, not the program path.
    ComboBox6->setCurrentIndex(ParallelPort);
    ComboBox6Change();
}

void SettingsDialog::fillParallelPorts()
{
    // The index and text are saved before clear(), which empties both. A typed text not in the new
    // list is put back as edit text.
    const int index = ComboBox7->currentIndex();
    const QString text = ComboBox7->currentText();
    ComboBox7->clear();
    ComboBox7->addItems(StationSettings::parallelPortNames());
    // qMax turns -1 (nothing chosen) into 0, the first port.
    ComboBox7->setCurrentIndex(qMax(index, 0));
    if (!text.isEmpty() && ComboBox7->findText(text) < 0)
        ComboBox7->setEditText(text);
}

void SettingsDialog::ComboBox6Change()
{
    // With the drawer off the whole group stays disabled, whatever the type.
    const bool on = CheckBox9->isChecked();
    const int type = ComboBox6->currentIndex();
    // The list is read again from parallelPortNames every time the parallel type is applied.
    if (type == ParallelPort)
        fillParallelPorts();
    // For example, with the drawer on and type Program, the port row is off and the program row
    // on. With the drawer off, both rows are off.
    const bool port = on && type == ParallelPort;
    const bool program = on && type == Program;
    m_portLabel->setEnabled(port);
    ComboBox7->setEnabled(port);
    m_portNote->setEnabled(port);
    m_programLabel->setEnabled(program);
    ButtonEdit1->setEnabled(program);
}

void SettingsDialog::ButtonEdit1ButtonClick()
{
    const QString file =
        Prompt::current().openFileName(this, QString(), ButtonEdit1->text(), u"程序文件 (*)"_s);
    // An empty result leaves the stored path unchanged; the same holds for the folder picker
    // below.
    if (!file.isEmpty())
        ButtonEdit1->setText(file);
}

void SettingsDialog::BrowseBackPathClick()
{
    const QString folder =
        Prompt::current().folder(this, u"请选择数据备份路径："_s, LabeledEdit1->text());
    if (!folder.isEmpty())
        LabeledEdit1->setText(folder);
}

void SettingsDialog::takeOver()
{
    // Copies every widget into m_settings without saving anything. Combo indexes go through
    // chosenIndex and the two port boxes through takePort, so a list with no selection does not
    // replace a stored index with -1.
    StationSettings &s = m_settings;
    s.CashierModPrice = CheckBox1->isChecked();
    s.CashierModRebate = CheckBox2->isChecked();
    s.QKSale = CheckBox3->isChecked();
    s.ZeroInOut = CheckBox4->isChecked();
    s.ZeroSaleOut = CheckBox5->isChecked();
    s.ExitHint = chosenIndex(ComboBox2, s.ExitHint);
    // The paths and the scale flag are trimmed. The receipt title and footer are kept exactly as
    // typed.
    s.backpath = LabeledEdit1->text().trimmed();
    s.AutoPSm = CheckBox10->isChecked();
    s.AutoGoodsNo = CheckBox11->isChecked();
    s.AutoFullScr = CheckBox12->isChecked();
    s.bDispPrivBill = CheckBox14->isChecked();
    s.bPosReckonOffers = CheckBox15->isChecked();
    s.XiaoshuW = se1->value();
    s.bRawPrintPos = chk1->isChecked();
    s.bSameAdd = CheckBox13->isChecked();
    s.UseDspLed = CheckBox17->isChecked();
    takePort(ComboBox9, s.DspLedPort, s.DspLedDevice);
    s.DefMemType = chosenIndex(ComboBox3, s.DefMemType);
    s.UsedRebate = CheckBox6->isChecked();
    s.RMoney = ATCurrencyEdit1->value();
    s.RIntegral = SpinEdit1->value();
    s.usedFill = CheckBox7->isChecked();
    s.FMoney = ATCurrencyEdit2->value();
    s.FIntegral = SpinEdit2->value();
    s.MemAutoUpgrade = CheckBox8->isChecked();
    s.SmallPrtIdx = chosenIndex(ComboBox5, s.SmallPrtIdx);
    s.NormalPrtIdx = chosenIndex(ComboBox4, s.NormalPrtIdx);
    s.SmallTitle = m_smallTitle->text();
    s.SmallFoot = m_smallFoot->text();
    s.bUsedMoneyBox = CheckBox9->isChecked();
    s.PortType = chosenIndex(ComboBox6, s.PortType);
    takePort(ComboBox7, s.PortIdx, s.PortDevice);
    s.runcommand = ButtonEdit1->text().trimmed();

    s.UsedElectronicScale = CheckBox16->isChecked();
    s.ElectronicScaleFlag = m_scaleFlag->text().trimmed();
    s.GoodsBarCount = SpinEdit3->value();
    s.GoodsBarNum = SpinEdit4->value();
    s.ElectronicIdx = chosenIndex(ComboBox8, s.ElectronicIdx);
    s.ElectronicZS = SpinEdit6->value();
    s.ElectronicXS = SpinEdit5->value();

    QStringList shop;
    // Same order as the edits were built, so entry i goes back to the field it came from.
    for (const LabeledEdit *edit : std::as_const(m_shopEdits))
        shop << edit->text();
    s.setShopData(shop);
}

void SettingsDialog::BitBtn1Click()
{
    // Checked before anything is taken over, so that a refused layout followed
    // by "取消" leaves the running program's settings as they were.
    const QString refusal =
        StationSettings::scaleLabelRefusal(SpinEdit3->value(), SpinEdit4->value(), SpinEdit6->value(),
                                       SpinEdit5->value(), ComboBox8->currentText());
    if (!refusal.isEmpty()) {
        Prompt::error(this, refusal);
        return;
    }
    takeOver();
    // The shop data save does not depend on the ini result, so both are attempted.
    const bool iniSaved = m_settings.saveIni();
    const bool shopSaved = Database::hasShared() && m_settings.saveShopData(Database::shared());
    // The message appears only when both saves succeeded, and having no shared database counts as
    // not saved. The dialog closes with accept either way.
    if (iniSaved && shopSaved)
        Prompt::information(this, u"保存完成,部分功能重启软件后生效！"_s);
    accept();
}

} // namespace smpos

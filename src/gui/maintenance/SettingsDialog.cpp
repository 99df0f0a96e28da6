/*
 * Edits this till's settings across five tab pages, each control bound to a StationSettings field
 * through the bindings() table. Each non-spontaneous show refills the printer lists, reloads
 * setup.ini and, when a shared database exists, the shop data. WidgetValue then copies every bound
 * field into its control, and the enabling helpers are rerun. The two port combos and the shop
 * edits sit outside the table, because a port holds an index plus an optional device path and the
 * shop data is a positional list. save() checks the scale-label layout, copies the controls into
 * m_settings through takeOver(), and then writes the ini file and the shop data. m_settings is the
 * program's own settings object, so takeOver changes the running program's values even when
 * writing later fails.
 */
#include "gui/maintenance/SettingsDialog.h"

#include "core/app/PrinterList.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "gui/base/Prompt.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/WidgetValue.h"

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
// Indices of the drawer interface combo's three items, in the order they are added.
enum PortType
{
    ParallelPort = 0,
    Program = 1,
    Other = 2
};

// Returns the same typed pointer, so a widget can be created, named and assigned in one
// expression.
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
    // NoInsert keeps typed text out of the list; it stays only as edit text, which takePort reads
    // back through currentText.
    auto *box = comboBox(name, ports, parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

void setChildrenEnabled(QWidget *group, bool enabled)
{
    // Only direct children are switched, so the group box itself and its title stay enabled.
    const QList<QWidget *> children = group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        child->setEnabled(enabled);
}

// A list without a selection (a printer that has gone, say) keeps what was stored.
int chosenIndex(const QComboBox *box, int stored)
{
    return box->currentIndex() >= 0 ? box->currentIndex() : stored;
}

void showPort(QComboBox *box, int index, const QString &device)
{
    // The index is set first. A non-empty device path then replaces the shown text, while an empty
    // one leaves the listed item showing.
    box->setCurrentIndex(index);
    if (!device.isEmpty())
        box->setEditText(device);
}

// A listed port name chosen or typed gives its index; any other text is a
// device path of its own, kept beside the index.
void takePort(const QComboBox *box, int &index, QString &device)
{
    // Example with the list {LPT1, LPT2}: typing "lpt2" matches item 1, because MatchFixedString
    // ignores case, so index becomes 1 and device is cleared. Typing "/dev/ttyUSB0" matches
    // nothing, so the index stays and the text becomes the device. Empty text keeps the index and
    // clears the device.
    const QString text = box->currentText().trimmed();
    const int listed = text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString);
    if (listed >= 0) {
        index = listed;
        device.clear();
        return;
    }
    index = chosenIndex(box, index);
    device = text;
}
} // namespace

// m_settings refers to the shared object and is not a copy. Printer names come from
// PrinterList::names unless setPrinterSource replaces them.
SettingsDialog::SettingsDialog(QWidget *parent)
    : BaseForm(parent), m_settings(StationSettings::current()), m_printerNames(&PrinterList::names)
{
    setObjectName(u"TSysSetFrm"_s);
    setWindowTitle(u"系统设置"_s);

    // The pages must be built before the lines below, which use members created inside them.
    auto *pages = named(new QTabWidget(this), u"PageControl1"_s);
    pages->addTab(createSystemPage(), u"系统设置"_s);
    pages->addTab(createShopPage(), u"基本资料"_s);
    pages->addTab(createMemberPage(), u"会员设置"_s);
    pages->addTab(createPrintPage(), u"打印设置"_s);
    pages->addTab(createScalePage(), u"电子秤条码设置"_s);

    m_save = named(new QPushButton(u"保存"_s, this), u"BitBtn1"_s);
    m_cancel = named(new QPushButton(u"取消"_s, this), u"BitBtn2"_s);
    // Enter moves between the edits; it never saves by itself.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    moveOnEnter({m_backupFolder->lineEdit(), m_receiptTitle, m_receiptFooter, m_drawerProgram,
                 m_scaleLabelFlag->lineEdit()});
    connect(m_save, &QPushButton::clicked, this, &SettingsDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    QHBoxLayout *buttons = buttonRow({m_save, m_cancel});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(600, 520);

    // These signals also fire while loadSettings sets the controls. loadSettings still reruns
    // every enabling helper itself, so the result does not depend on which signals fired.
    connect(m_discountMembersEarnPoints, &QCheckBox::toggled, this,
            &SettingsDialog::applyPointsEnabling);
    connect(m_topUpsEarnPoints, &QCheckBox::toggled, this, &SettingsDialog::applyPointsEnabling);
    connect(m_useCustomerDisplay, &QCheckBox::toggled, this, &SettingsDialog::applyDisplayEnabling);
    // Only the user's click resets the interface type; loading the box does not.
    connect(m_useCashDrawer, &QCheckBox::clicked, this, &SettingsDialog::drawerClicked);
    // Also fires when drawerClicked or loading changes the index; an unchanged index does not fire
    // it.
    connect(m_drawerInterface, &QComboBox::currentIndexChanged, this,
            &SettingsDialog::drawerInterfaceChanged);
}

// Takes effect at the next loadSettings, that is, the next time the dialog is shown.
void SettingsDialog::setPrinterSource(std::function<QStringList()> source)
{
    m_printerNames = std::move(source);
}

QWidget *SettingsDialog::createSystemPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *sale = new QGroupBox(page);
    auto *saleLayout = new QGridLayout(sale);
    m_cashierMayChangePrice = checkBox(u"CheckBox1"_s, u"允许前台修改价格"_s, sale);
    m_cashierMayChangeDiscount = checkBox(u"CheckBox2"_s, u"允许前台修改折扣"_s, sale);
    m_allowCreditSale = checkBox(u"CheckBox3"_s, u"允许欠款销售"_s, sale);
    m_allowZeroPriceLines = checkBox(u"CheckBox4"_s, u"允许零价格出入库"_s, sale);
    m_allowIssueBeyondStock = checkBox(u"CheckBox5"_s, u"允许零库存出库"_s, sale);
    m_proposeGoodsNumber = checkBox(u"CheckBox11"_s, u"自动商品编号"_s, sale);
    m_saleWindowFullScreen = checkBox(u"CheckBox12"_s, u"前台开启后全屏"_s, sale);
    m_mergeSameGoods = checkBox(u"CheckBox13"_s, u"采购销售时同一商品累加"_s, sale);
    m_showPreviousSale = checkBox(u"CheckBox14"_s, u"前台显示上单费用"_s, sale);
    m_allowCheckoutDiscount = checkBox(u"CheckBox15"_s, u"允许前台结帐优惠"_s, sale);
    const QList<QCheckBox *> boxes{m_cashierMayChangePrice, m_cashierMayChangeDiscount,
                                   m_allowCreditSale,       m_allowZeroPriceLines,
                                   m_allowIssueBeyondStock, m_proposeGoodsNumber,
                                   m_saleWindowFullScreen,  m_mergeSameGoods,
                                   m_showPreviousSale,      m_allowCheckoutDiscount};
    // Two columns, filled row by row: box 9 goes to row 4, column 1.
    for (int i = 0; i < boxes.size(); ++i)
        saleLayout->addWidget(boxes[i], i / 2, i % 2);
    m_decimalPlaces = spinBox(u"se1"_s, 0, 10, sale);
    auto *decimals = new QHBoxLayout;
    decimals->addWidget(new QLabel(u"系统小数位数"_s, sale));
    decimals->addWidget(m_decimalPlaces);
    decimals->addStretch(1);
    // With 10 boxes, (10 + 1) / 2 = 5 is the first free row; an odd count such as 11 gives 6,
    // which is also free.
    saleLayout->addLayout(decimals, int(boxes.size() + 1) / 2, 0, 1, 2);
    layout->addWidget(sale);

    auto *display = new QHBoxLayout;
    m_useCustomerDisplay = checkBox(u"CheckBox17"_s, u"启用顾客显示屏"_s, page);
    m_displayPortLabel = named(new QLabel(u"顾客显示屏端口："_s, page), u"LblDspLedPort"_s);
    m_displayPort = portBox(u"ComboBox9"_s, StationSettings::serialPortNames(), page);
    m_displayPortLabel->setBuddy(m_displayPort);
    display->addWidget(m_useCustomerDisplay);
    display->addSpacing(16);
    display->addWidget(m_displayPortLabel);
    display->addWidget(m_displayPort, 1);
    layout->addLayout(display);

    auto *exitRow = new QHBoxLayout;
    m_exitAction = comboBox(
        u"ComboBox2"_s,
        {u"自动备份，不弹出提示"_s, u"直接退出，不弹出提示"_s, u"弹出提示，确认后退出"_s}, page);
    exitRow->addWidget(new QLabel(u"退出系统时："_s, page));
    exitRow->addWidget(m_exitAction, 1);
    layout->addLayout(exitRow);

    auto *backupRow = new QHBoxLayout;
    m_backupFolder = named(new LabeledEdit(u"备份数据存放目录："_s, page), u"LabeledEdit1"_s);
    auto *browse = named(new QPushButton(u"浏览"_s, page), u"BtnBrowse"_s);
    connect(browse, &QPushButton::clicked, this, &SettingsDialog::pickBackupFolder);
    backupRow->addWidget(m_backupFolder, 1);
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
    // Caption order is the position in the shop data list, which loadSettings and takeOver both
    // map by index.
    const QStringList captions{u"收银台："_s, u"名  称："_s, u"负责人："_s, u"邮  编："_s,
                               u"地  址："_s, u"电  话："_s, u"传  真："_s, u"开户行："_s,
                               u"帐  号："_s, u"税  号："_s, u"介  绍："_s};
    for (int i = 0; i < captions.size(); ++i) {
        auto *edit = named(new LabeledEdit(captions[i], page), u"EdtSec%1"_s.arg(i + 1));
        m_shopEdits << edit;
        layout->addWidget(edit);
    }
    LabeledEdit::alignCaptions(m_shopEdits);
    for (LabeledEdit *edit : std::as_const(m_shopEdits))
        moveOnEnter({edit->lineEdit()});
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createMemberPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *modeRow = new QHBoxLayout;
    m_defaultMemberMode = comboBox(u"ComboBox3"_s, {u"折扣模式"_s, u"储值模式"_s}, page);
    modeRow->addWidget(new QLabel(u"默认会员模式："_s, page));
    modeRow->addWidget(m_defaultMemberMode);
    modeRow->addStretch(1);
    layout->addLayout(modeRow);

    // One points rule: "每消费 [money] 元，积 [points] 分".
    const auto rule = [page](const QString &name, const QString &verb, MoneyEdit *&money,
                             QSpinBox *&points, const QString &moneyName,
                             const QString &pointsName) {
        auto *group = new QGroupBox(name, page);
        auto *row = new QHBoxLayout(group);
        row->addWidget(new QLabel(verb, group));
        money = named(new MoneyEdit(group), moneyName);
        row->addWidget(money);
        row->addWidget(new QLabel(u"元，积"_s, group));
        points = spinBox(pointsName, 0, 1000000, group);
        row->addWidget(points);
        row->addWidget(new QLabel(u"分"_s, group));
        row->addStretch(1);
        return group;
    };
    m_discountMembersEarnPoints = checkBox(u"CheckBox6"_s, u"启用折扣卡消费积分"_s, page);
    m_salePoints = rule(u"折扣卡积分"_s, u"每消费"_s, m_saleMoneyPerPoints, m_pointsPerSaleMoney,
                        u"ATCurrencyEdit1"_s, u"SpinEdit1"_s);
    m_topUpsEarnPoints = checkBox(u"CheckBox7"_s, u"启用储值卡充值积分"_s, page);
    m_topUpPoints = rule(u"充值卡积分"_s, u"每充值"_s, m_topUpMoneyPerPoints, m_pointsPerTopUpMoney,
                         u"ATCurrencyEdit2"_s, u"SpinEdit2"_s);
    m_levelFollowsPoints = checkBox(u"CheckBox8"_s, u"会员按积分自动升级"_s, page);
    layout->addWidget(m_discountMembersEarnPoints);
    layout->addWidget(m_salePoints);
    layout->addWidget(m_topUpsEarnPoints);
    layout->addWidget(m_topUpPoints);
    layout->addWidget(m_levelFollowsPoints);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createPrintPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);

    auto *printers = new QFormLayout;
    // Both printer lists stay empty until loadSettings fills them from m_printerNames.
    m_normalPrinter = comboBox(u"ComboBox4"_s, {}, page);
    m_receiptPrinter = comboBox(u"ComboBox5"_s, {}, page);
    printers->addRow(u"普通打印机"_s, m_normalPrinter);
    printers->addRow(u"小票打印机"_s, m_receiptPrinter);
    layout->addLayout(printers);

    auto *options = new QHBoxLayout;
    m_printReceiptByDefault = checkBox(u"CheckBox10"_s, u"默认打印小票"_s, page);
    m_receiptThroughTemplate = checkBox(u"chk1"_s, u"前台小票使用报表打印"_s, page);
    options->addWidget(m_printReceiptByDefault);
    options->addWidget(m_receiptThroughTemplate);
    options->addStretch(1);
    layout->addLayout(options);

    auto *receipt = new QGroupBox(u"小票设置（换行符号：“/”）"_s, page);
    auto *receiptLayout = new QFormLayout(receipt);
    m_receiptTitle = named(new QLineEdit(receipt), u"EdtSmallTitle"_s);
    m_receiptFooter = named(new QLineEdit(receipt), u"EdtSmallFoot"_s);
    m_receiptPaper = comboBox(u"ComboBoxPaper"_s, StationSettings::receiptPaperNames(), receipt);
    receiptLayout->addRow(u"小票标题："_s, m_receiptTitle);
    receiptLayout->addRow(u"小票页脚："_s, m_receiptFooter);
    receiptLayout->addRow(u"小票纸宽："_s, m_receiptPaper);
    layout->addWidget(receipt);

    // Every widget in the drawer settings is parented directly to this group, because
    // applyDrawerEnabling walks its direct children. The browse action is a QAction, not a child
    // widget, and follows its line edit.
    m_drawer = named(new QGroupBox(u"钱箱设置"_s, page), u"GroupBoxDrawer"_s);
    auto *drawer = new QGridLayout(m_drawer);
    m_useCashDrawer = checkBox(u"CheckBox9"_s, u"启用钱箱"_s, m_drawer);
    auto *typeLabel = named(new QLabel(u"钱箱接口类型："_s, m_drawer), u"LblPortType"_s);
    m_drawerInterface =
        comboBox(u"ComboBox6"_s, {u"并口(LPT)"_s, u"指定程序"_s, u"其它方式"_s}, m_drawer);
    m_drawerPortLabel = named(new QLabel(u"钱箱端口："_s, m_drawer), u"LblPort"_s);
    m_drawerPort = portBox(u"ComboBox7"_s, StationSettings::parallelPortNames(), m_drawer);
    m_drawerPortNote =
        named(new QLabel(u"（住：目前支持ESC/POS标准指令集）"_s, m_drawer), u"LblPortNote"_s);
    m_drawerProgramLabel = named(new QLabel(u"程序路径："_s, m_drawer), u"LblProgram"_s);
    m_drawerProgram = named(new QLineEdit(m_drawer), u"ButtonEdit1"_s);
    QAction *pick = m_drawerProgram->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                               QLineEdit::TrailingPosition);
    pick->setObjectName(u"ButtonEdit1Button"_s);
    connect(pick, &QAction::triggered, this, &SettingsDialog::pickDrawerProgram);
    typeLabel->setBuddy(m_drawerInterface);
    m_drawerPortLabel->setBuddy(m_drawerPort);
    m_drawerProgramLabel->setBuddy(m_drawerProgram);
    drawer->addWidget(m_useCashDrawer, 0, 0, 1, 2);
    drawer->addWidget(typeLabel, 1, 0);
    drawer->addWidget(m_drawerInterface, 1, 1);
    drawer->addWidget(m_drawerPortLabel, 2, 0);
    drawer->addWidget(m_drawerPort, 2, 1);
    drawer->addWidget(m_drawerPortNote, 3, 1);
    drawer->addWidget(m_drawerProgramLabel, 4, 0);
    drawer->addWidget(m_drawerProgram, 4, 1);
    layout->addWidget(m_drawer);
    layout->addStretch(1);
    return page;
}

QWidget *SettingsDialog::createScalePage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_useScaleLabels = checkBox(u"CheckBox16"_s, u"启用电子条码秤"_s, page);
    layout->addWidget(m_useScaleLabels);

    auto *grid = new QGridLayout;
    m_scaleLabelFlag = named(new LabeledEdit(u"电子秤标识："_s, page), u"EdtScaleFlag"_s);
    // The scale-label flag is limited to two characters, as in the sample label below.
    m_scaleLabelFlag->setMaxLength(2);
    // Digit counts are limited to 0..13, the length of the label shown below.
    m_scaleGoodsDigits = spinBox(u"SpinEdit3"_s, 0, 13, page);
    m_scaleValueKind = comboBox(u"ComboBox8"_s, {u"商品重量码位数"_s, u"商品总金额位数"_s}, page);
    m_scaleValueDigits = spinBox(u"SpinEdit4"_s, 0, 13, page);
    m_scaleIntegerDigits = spinBox(u"SpinEdit6"_s, 0, 13, page);
    m_scaleDecimalDigits = spinBox(u"SpinEdit5"_s, 0, 13, page);
    grid->addWidget(m_scaleLabelFlag, 0, 0, 1, 2);
    grid->addWidget(new QLabel(u"商品条码位数："_s, page), 1, 0);
    grid->addWidget(m_scaleGoodsDigits, 1, 1);
    grid->addWidget(m_scaleValueKind, 2, 0);
    grid->addWidget(m_scaleValueDigits, 2, 1);
    grid->addWidget(new QLabel(u"整数位："_s, page), 3, 0);
    grid->addWidget(m_scaleIntegerDigits, 3, 1);
    grid->addWidget(new QLabel(u"小数位："_s, page), 4, 0);
    grid->addWidget(m_scaleDecimalDigits, 4, 1);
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

// Every show by the program reloads the stored values, so edits left behind with "取消" are gone the
// next time the dialog opens.
void SettingsDialog::showEvent(QShowEvent *event)
{
    BaseForm::showEvent(event);
    // A window restored from the task bar is not opened anew.
    if (!event->spontaneous())
        loadSettings();
}

// Built anew on each call. loadSettings and takeOver walk the same list, so a new setting needs
// one entry here. The trimmed flag marks text fields whose spaces are cut before saving.
QList<SettingsDialog::Binding> SettingsDialog::bindings() const
{
    using S = StationSettings;
    return {
        {m_cashierMayChangePrice, &S::cashierMayChangePrice},
        {m_cashierMayChangeDiscount, &S::cashierMayChangeDiscount},
        {m_allowCreditSale, &S::allowCreditSale},
        {m_allowZeroPriceLines, &S::allowZeroPriceLines},
        {m_allowIssueBeyondStock, &S::allowIssueBeyondStock},
        {m_exitAction, &S::exitAction},
        {m_backupFolder, &S::backupFolder, true},
        {m_printReceiptByDefault, &S::printReceiptByDefault},
        {m_proposeGoodsNumber, &S::proposeGoodsNumber},
        {m_saleWindowFullScreen, &S::saleWindowFullScreen},
        {m_showPreviousSale, &S::showPreviousSale},
        {m_allowCheckoutDiscount, &S::allowCheckoutDiscount},
        {m_decimalPlaces, &S::decimalPlaces},
        {m_receiptThroughTemplate, &S::receiptThroughTemplate},
        {m_mergeSameGoods, &S::mergeSameGoods},
        {m_useCustomerDisplay, &S::useCustomerDisplay},
        {m_defaultMemberMode, &S::defaultMemberMode},
        {m_discountMembersEarnPoints, &S::discountMembersEarnPoints},
        {m_saleMoneyPerPoints, &S::saleMoneyPerPoints},
        {m_pointsPerSaleMoney, &S::pointsPerSaleMoney},
        {m_topUpsEarnPoints, &S::topUpsEarnPoints},
        {m_topUpMoneyPerPoints, &S::topUpMoneyPerPoints},
        {m_pointsPerTopUpMoney, &S::pointsPerTopUpMoney},
        {m_levelFollowsPoints, &S::levelFollowsPoints},
        {m_receiptPrinter, &S::receiptPrinterIndex},
        {m_normalPrinter, &S::normalPrinterIndex},
        {m_receiptTitle, &S::receiptTitle},
        {m_receiptFooter, &S::receiptFooter},
        {m_receiptPaper, &S::receiptPaper},
        {m_useCashDrawer, &S::useCashDrawer},
        {m_drawerInterface, &S::drawerInterface},
        {m_drawerProgram, &S::drawerProgram, true},
        {m_useScaleLabels, &S::useScaleLabels},
        {m_scaleLabelFlag, &S::scaleLabelFlag, true},
        {m_scaleGoodsDigits, &S::scaleGoodsDigits},
        {m_scaleValueDigits, &S::scaleValueDigits},
        {m_scaleValueKind, &S::scaleValueKind},
        {m_scaleIntegerDigits, &S::scaleIntegerDigits},
        {m_scaleDecimalDigits, &S::scaleDecimalDigits},
    };
}

void SettingsDialog::loadSettings()
{
    // The printer lists are refilled before the bindings are applied, so a stored printer index
    // can find its item.
    const QStringList printers = m_printerNames();
    for (QComboBox *box : {m_normalPrinter, m_receiptPrinter}) {
        box->clear();
        box->addItems(printers);
    }

    // Without a shared database, the shop data keeps whatever m_settings already held.
    m_settings.loadIni();
    if (Database::hasShared())
        m_settings.loadShopData(Database::shared());
    for (const Binding &b : bindings())
        WidgetValue::set(b.control, m_settings.value(b.field));
    showPort(m_displayPort, m_settings.displayPortIndex, m_settings.displayDevicePath);
    showPort(m_drawerPort, m_settings.drawerPortIndex, m_settings.drawerDevicePath);
    const QStringList shop = m_settings.shopData();
    for (int i = 0; i < m_shopEdits.size(); ++i)
        m_shopEdits[i]->setText(shop.value(i));

    // applyDrawerEnabling always disables the program path. drawerInterfaceChanged then enables
    // the port or the program by type, so this order matters.
    applyDrawerEnabling();
    drawerInterfaceChanged();
    applyPointsEnabling();
    applyDisplayEnabling();
}

void SettingsDialog::applyPointsEnabling()
{
    setChildrenEnabled(m_salePoints, m_discountMembersEarnPoints->isChecked());
    setChildrenEnabled(m_topUpPoints, m_topUpsEarnPoints->isChecked());
}

void SettingsDialog::applyDisplayEnabling()
{
    m_displayPortLabel->setEnabled(m_useCustomerDisplay->isChecked());
    m_displayPort->setEnabled(m_useCustomerDisplay->isChecked());
}

void SettingsDialog::applyDrawerEnabling()
{
    const bool on = m_useCashDrawer->isChecked();
    const QList<QWidget *> children = m_drawer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        if (qobject_cast<QCheckBox *>(child))
            continue;
        // The program path and its label follow the interface type alone.
        const bool programPath = child == m_drawerProgramLabel || child == m_drawerProgram;
        // Example with the drawer ticked: the type combo and its label are enabled, but the
        // program path stays disabled until drawerInterfaceChanged sees type Program.
        child->setEnabled(on && !programPath);
    }
}

void SettingsDialog::drawerClicked()
{
    applyDrawerEnabling();
    // If the index is already ParallelPort, no change signal fires, hence the explicit call below.
    m_drawerInterface->setCurrentIndex(ParallelPort);
    drawerInterfaceChanged();
}

void SettingsDialog::fillParallelPorts()
{
    // The list is rebuilt while keeping the current position, with -1 raised to 0. Typed text that
    // is not a listed port is put back as edit text.
    const int index = m_drawerPort->currentIndex();
    const QString text = m_drawerPort->currentText();
    m_drawerPort->clear();
    m_drawerPort->addItems(StationSettings::parallelPortNames());
    m_drawerPort->setCurrentIndex(qMax(index, 0));
    if (!text.isEmpty() && m_drawerPort->findText(text) < 0)
        m_drawerPort->setEditText(text);
}

void SettingsDialog::drawerInterfaceChanged()
{
    // With the drawer off the whole group stays disabled, whatever the type.
    const bool on = m_useCashDrawer->isChecked();
    const int type = m_drawerInterface->currentIndex();
    if (type == ParallelPort)
        fillParallelPorts();
    // Type Other enables neither the port nor the program path.
    const bool port = on && type == ParallelPort;
    const bool program = on && type == Program;
    m_drawerPortLabel->setEnabled(port);
    m_drawerPort->setEnabled(port);
    m_drawerPortNote->setEnabled(port);
    m_drawerProgramLabel->setEnabled(program);
    m_drawerProgram->setEnabled(program);
}

void SettingsDialog::pickDrawerProgram()
{
    const QString file =
        Prompt::current().openFileName(this, QString(), m_drawerProgram->text(), u"程序文件 (*)"_s);
    // A cancelled picker returns an empty name, and the path is left as it was.
    if (!file.isEmpty())
        m_drawerProgram->setText(file);
}

void SettingsDialog::pickBackupFolder()
{
    const QString folder =
        Prompt::current().folder(this, u"请选择数据备份路径："_s, m_backupFolder->text());
    if (!folder.isEmpty())
        m_backupFolder->setText(folder);
}

void SettingsDialog::takeOver()
{
    for (const Binding &b : bindings()) {
        QVariant value = WidgetValue::get(b.control);
        // A list without a selection (a printer that has gone, say) keeps what was stored.
        if (!value.isValid())
            continue;
        // Applied after the validity check, so an invalid value is never turned into an empty
        // string.
        if (b.trimmed)
            value = value.toString().trimmed();
        m_settings.setValue(b.field, value);
    }
    // Ports are taken after the table, since they set both index and device path directly on
    // m_settings.
    takePort(m_displayPort, m_settings.displayPortIndex, m_settings.displayDevicePath);
    takePort(m_drawerPort, m_settings.drawerPortIndex, m_settings.drawerDevicePath);
    QStringList shop;
    for (const LabeledEdit *edit : std::as_const(m_shopEdits))
        shop << edit->text();
    // Edit order gives the list order read back by loadSettings.
    m_settings.setShopData(shop);
}

void SettingsDialog::save()
{
    // Checked before anything is taken over, so that a refused layout followed
    // by "取消" leaves the running program's settings as they were.
    const QString refusal = StationSettings::scaleLabelRefusal(
        m_scaleGoodsDigits->value(), m_scaleValueDigits->value(), m_scaleIntegerDigits->value(),
        m_scaleDecimalDigits->value(), m_scaleValueKind->currentText());
    if (!refusal.isEmpty()) {
        Prompt::error(this, refusal);
        return;
    }
    takeOver();
    // A refused setup.ini leaves the dialog open, so nothing chosen is lost.
    if (!m_settings.saveIni()) {
        Prompt::error(this, u"系统设置保存失败，无法写入文件：%1"_s.arg(m_settings.iniPath()));
        return;
    }
    // The notice appears only when the shop data was written. The dialog is accepted either way
    // once setup.ini was saved.
    if (Database::hasShared() && m_settings.saveShopData(Database::shared()))
        Prompt::information(this, u"保存完成,部分功能重启软件后生效！"_s);
    accept();
}

} // namespace smpos

/*
 * Runs the cashier's sale window. The constructor builds the widgets over a SaleBill whose line
 * table is the grid's model, and buildToolbar registers each command as a window action whose
 * handler runs inside Prompt::guard. Every key pressed in the window or in a child that exists at
 * the end of construction goes through handleKey first, which maps function keys, Esc, Delete,
 * arrows, keypad +/- and Enter to those commands. Text from the two search fields flows into
 * MemberLookup and SaleBill, and every change of the bill pushes its total to the customer
 * display. Checkout, hold, recall and cancel end by resetting the bill to the walk-in member or by
 * turning the display's indicator off.
 */
#include "gui/frontdesk/SaleWindow.h"

#include "core/app/Session.h"
#include "core/app/StationSettings.h"
#include "core/data/Database.h"
#include "core/frontdesk/CashDrawer.h"
#include "core/frontdesk/CustomerDisplay.h"
#include "core/frontdesk/HeldBills.h"
#include "core/text/ClockText.h"
#include "gui/base/CommandRegistry.h"
#include "gui/base/Prompt.h"
#include "gui/bills/LineEditDialog.h"
#include "gui/controls/LabeledEdit.h"
#include "gui/controls/MoneyEdit.h"
#include "gui/controls/NumberEdit.h"
#include "gui/controls/ToolRow.h"
#include "gui/frontdesk/CheckoutDialog.h"
#include "gui/frontdesk/HeldBillsDialog.h"
#include "gui/grid/DataGrid.h"
#include "gui/records/ClientEditor.h"
#include "gui/records/ClientSelectionDialog.h"
#include "gui/records/GoodsSelectionDialog.h"
#include "gui/records/TopUpDialog.h"
#include "gui/session/LockScreenDialog.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Copies the station's sale settings into the bill's rules once; the window reads them only at
// construction, so later setting changes do not reach this bill.
SaleBill::Rules billRules(const StationSettings &s)
{
    SaleBill::Rules rules;
    rules.decimals = s.decimalPlaces;
    rules.mergeSameGoods = s.mergeSameGoods;
    rules.useScaleLabels = s.useScaleLabels;
    rules.scale.flag = s.scaleLabelFlag;
    rules.scale.codeDigits = s.scaleGoodsDigits;
    rules.scale.integerDigits = s.scaleIntegerDigits;
    rules.scale.decimalDigits = s.scaleDecimalDigits;
    // amountLabels is true only for scaleValueKind 1; 0 or any other value gives false.
    rules.amountLabels = s.scaleValueKind == 1;
    return rules;
}

// Member and goods fields: the typed text, selected whole on entering.
QLineEdit *searchField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMinimumWidth(200);
    return edit;
}

// Read-only money boxes for the previous-bill panel; they take no focus, so Tab and the arrow keys
// never land on them.
MoneyEdit *shownMoney(const QString &name, QWidget *parent)
{
    auto *edit = new MoneyEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setDisableFocus(true);
    edit->setZeroEmpty(false);
    return edit;
}

// Shown by showHelp (F1). The keys listed here must match those bound in buildToolbar and
// handleKey.
const QString kHelp =
    u"1、按F4键定位到会员编号 \n2、按F5键定位到商品查找\n3、按F8挂起当前单据\n"
    "4、按F9取已挂起单据\n5、按F7打开收款窗口\n6、按F3打开钱箱\n7、按F12锁定屏幕\n"
    "8、双击选择记录可以修改商品数量、单价以及折扣\n"
    "9、按小键盘“+”号可以修改商品数量、价格或折扣\n"
    "10、按小键盘“-”号可以减少商品数量\n11、按“ESC”键取消当前消费单\n"
    "12、按F11可以修改选择商品数量、单价以及折扣"_s;
} // namespace

// Every widget is parented to the window, so Qt deletes them with it. The bill gets its rules from
// the settings as they stand now.
SaleWindow::SaleWindow(const QString &programFolder, QWidget *parent)
    : QDialog(parent), m_programFolder(programFolder),
      m_bill(new SaleBill(billRules(StationSettings::current()), this)), m_title(new QLabel(this)),
      m_memberSearch(searchField(u"EdtClt"_s, this)), m_chooseMember(new QToolButton(this)),
      m_points(new NumberEdit(this)), m_memberName(new LabeledEdit(u"会员姓名："_s, this)),
      m_levelName(new LabeledEdit(u"会员级别："_s, this)), m_lines(new DataGrid(this)),
      m_goodsSearch(searchField(u"EdtGoods"_s, this)), m_chooseGoods(new QToolButton(this)),
      m_previousBill(new QWidget(this)), m_previousAmount(shownMoney(u"atceSBillMoney"_s, this)),
      m_previousPaid(shownMoney(u"atceSPay"_s, this)),
      m_previousChange(shownMoney(u"atceChange"_s, this)),
      m_previousOffers(shownMoney(u"atceOffers"_s, this)), m_operator(new QLabel(this)),
      m_clock(new QLabel(this)), m_clockTimer(new QTimer(this))
{
    // Read here for the title, the previous-bill panel and the window flags; showEvent reads the
    // settings again on the first show.
    const StationSettings &settings = StationSettings::current();
    setObjectName(u"TPosSaleFrm"_s);
    setWindowTitle(u"栖木进销存前台POS销售"_s);
    // Closing only hides the window; whoever created it decides when to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_title->setObjectName(u"Panel1"_s);
    m_title->setText(settings.tillName);
    m_title->setAlignment(Qt::AlignCenter);
    // Title font: the default size plus 8 points, bold.
    QFont big = m_title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    m_title->setFont(big);

    m_chooseMember->setObjectName(u"SpeedButton1"_s);
    m_chooseMember->setText(u"..."_s);
    m_chooseGoods->setObjectName(u"SpeedButton2"_s);
    m_chooseGoods->setText(u"..."_s);
    m_points->setObjectName(u"VelNumEdit1"_s);
    m_memberName->setObjectName(u"LabeledEdit3"_s);
    m_levelName->setObjectName(u"LabeledEdit2"_s);
    // The casts give the list a single element type, since the three pointers have different
    // types. The window background role makes these fields look like labels.
    for (QWidget *shown : {static_cast<QWidget *>(m_points), static_cast<QWidget *>(m_memberName),
                           static_cast<QWidget *>(m_levelName)}) {
        shown->setFocusPolicy(Qt::NoFocus);
        shown->setBackgroundRole(QPalette::Window);
    }
    m_points->setReadOnly(true);
    m_memberName->setReadOnly(true);
    m_levelName->setReadOnly(true);

    m_lines->setObjectName(u"DBGridEh_Goods"_s);
    m_lines->setColumns({
        {u"goodsid"_s, u"编号"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"品名"_s, {}, {}, true, 300},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"spec"_s, u"规格"_s, {}, {}, true, 80},
        {u"saleprice"_s, u"单价"_s, u"0.00"_s, {}, true, 70},
        {u"rebate"_s, u"折扣"_s, u"0.00"_s, {}, true, 60},
        {u"reprice"_s, u"折后价"_s, u"0.00"_s, {}, true, 70},
        {u"salecount"_s, u"数量"_s, {}, GridColumn::Footer::sum(), true, 60},
        {u"totalmoney"_s, u"金额"_s, u"0.00"_s, GridColumn::Footer::sum(), true, 90},
    });
    // The name takes the room the figures leave.
    m_lines->setFitToWidth(true);
    // The grid shows the bill's own line table, so the grid's current row is what editLine,
    // deleteLine, takeOneOff and the arrow keys pass to the bill as a line index.
    m_lines->setModel(&m_bill->lines());
    m_lines->setRowNumbers(true);
    m_lines->setSortable(false);
    m_lines->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-click menu on the current row. The click position arrives in viewport coordinates,
    // which is why the viewport maps it to the screen. menu.exec blocks until an item is chosen or
    // the menu is dismissed.
    connect(m_lines->view(), &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        QMenu menu(this);
        menu.addAction(u"修改"_s, this, [this] { Prompt::guard(this, [this] { editLine(); }); });
        menu.addAction(u"删除"_s, this, [this] { Prompt::guard(this, [this] { deleteLine(); }); });
        menu.exec(m_lines->view()->viewport()->mapToGlobal(at));
    });
    connect(m_lines, &DataGrid::rowDoubleClicked, this,
            [this] { Prompt::guard(this, [this] { editLine(); }); });

    // Layout: title, toolbar, member row, lines, goods row, previous bill, status.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    auto *bar = new QWidget(this);
    bar->setObjectName(u"ToolBar1"_s);
    // Also registers every keyed command as an action of the window, not only the toolbar buttons.
    buildToolbar(bar);
    layout->addWidget(bar);

    auto *memberRow = new QHBoxLayout;
    auto *memberCaption = new QLabel(u"会员编号【F4】："_s, this);
    memberCaption->setBuddy(m_memberSearch);
    memberRow->addWidget(memberCaption);
    memberRow->addWidget(m_memberSearch);
    memberRow->addWidget(m_chooseMember);
    memberRow->addWidget(new QLabel(u"会员积分："_s, this));
    memberRow->addWidget(m_points);
    memberRow->addWidget(m_memberName);
    memberRow->addWidget(m_levelName);
    memberRow->addStretch(1);
    layout->addLayout(memberRow);
    // Stretch factor 1: the line grid takes all the vertical space the other rows leave.
    layout->addWidget(m_lines, 1);

    auto *bottom = new QHBoxLayout;
    auto *goodsColumn = new QVBoxLayout;
    auto *goodsRow = new QHBoxLayout;
    auto *goodsCaption = new QLabel(u"商品查找【F5】："_s, this);
    goodsCaption->setBuddy(m_goodsSearch);
    goodsRow->addWidget(goodsCaption);
    goodsRow->addWidget(m_goodsSearch, 1);
    goodsRow->addWidget(m_chooseGoods);
    goodsColumn->addLayout(goodsRow);
    auto *hint =
        new QLabel(u"(查找内容为商品编号、条码、简码、名称，输入后按回车键即可。)"_s, this);
    hint->setWordWrap(true);
    goodsColumn->addWidget(hint);
    bottom->addLayout(goodsColumn, 1);
    // The previous bill in two rows, so that a narrow till shows it whole.
    m_previousBill->setObjectName(u"Panel6"_s);
    auto *previous = new QGridLayout(m_previousBill);
    // The caption spans both rows of column 0.
    previous->addWidget(new QLabel(u"上单费用"_s, m_previousBill), 0, 0, 2, 1);
    const std::pair<QString, MoneyEdit *> shown[] = {{u"帐单金额："_s, m_previousAmount},
                                                     {u"客户支付："_s, m_previousPaid},
                                                     {u"找    零："_s, m_previousChange},
                                                     {u"优惠金额："_s, m_previousOffers}};
    // Two boxes per row: row = at/2, caption column = 1 + (at%2)*2, box in the next column. At 0
    // the caption goes to (0,1) and the box to (0,2); at 1 to (0,3) and (0,4); at 2 to (1,1) and
    // (1,2); at 3 to (1,3) and (1,4).
    int at = 0;
    for (const auto &[caption, edit] : shown) {
        previous->addWidget(new QLabel(caption, m_previousBill), at / 2, 1 + (at % 2) * 2);
        // Moved from the window into the panel, so hiding the panel also hides the boxes.
        edit->setParent(m_previousBill);
        edit->setMaximumWidth(110);
        previous->addWidget(edit, at / 2, 2 + (at % 2) * 2);
        ++at;
    }
    bottom->addWidget(m_previousBill);
    layout->addLayout(bottom);

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(u"当前操作员："_s, this));
    // Only sets the label's text, so it can run before the label is added to the status bar.
    showOperator();
    status->addWidget(m_operator);
    status->addWidget(new QLabel(u"系统时间："_s, this));
    m_operator->setObjectName(u"OperatorPanel"_s);
    m_clock->setObjectName(u"ClockPanel"_s);
    status->addWidget(m_clock, 1);
    layout->addWidget(status);

    m_previousBill->setVisible(settings.showPreviousSale);
    // Full screen means frameless and always on top; showEvent maximizes the window on its first
    // show.
    if (settings.saleWindowFullScreen)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    else
        setWindowFlags(Qt::Window);
    // Starting size; the maximize in showEvent replaces it in full-screen mode.
    resize(1000, 700);

    connect(m_chooseMember, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseMember(); }); });
    connect(m_chooseGoods, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { chooseGoods(); }); });
    // Each change of the bill sends the new total to the customer display, when the station uses
    // one.
    connect(m_bill, &SaleBill::changed, this, &SaleWindow::showTotalOnDisplay);
    connect(m_clockTimer, &QTimer::timeout, this, &SaleWindow::updateClock);
    // One tick per second; the direct call fills the clock before the first tick.
    m_clockTimer->start(1000);
    updateClock();

    // The window sees every key first, wherever the focus is.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Starts with the walk-in id looked up exactly. If it is not found, lookUpMember shows the
    // error and falls back to backToWalkIn.
    m_memberSearch->setText(QString::fromLatin1(SaleMember::WalkInId));
    Prompt::guard(this, [this] { lookUpMember(true); });
}

SaleWindow::~SaleWindow() = default;

// The action belongs to the window, so its shortcut fires whenever the window is active. The
// handler runs guarded, just like the buttons.
QAction *SaleWindow::addCommand(const QString &caption, const QKeySequence &key,
                                void (SaleWindow::*handler)())
{
    auto *action = new QAction(caption, this);
    action->setShortcut(key);
    connect(action, &QAction::triggered, this,
            [this, handler] { Prompt::guard(this, [this, handler] { (this->*handler)(); }); });
    addAction(action);
    return action;
}

// Buttons added to m_hiddenWhenNarrow are hidden by fitNarrowScreen: help, points exchange,
// relogin, add client, top-up and some separators. Lock, hold, recall, pay, return, drawer and
// exit always stay visible.
void SaleWindow::buildToolbar(QWidget *bar)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // The buttons leave the focus in the goods box; the narrow screen wants
    // them no wider than their captions.
    ToolRow tools(this, row, 0);
    tools.setButtonsTakeFocus(false);
    const auto command = [&](const QString &objectName, const QString &caption,
                             const QKeySequence &key, void (SaleWindow::*handler)()) {
        return tools.add(objectName, addCommand(caption, key, handler));
    };
    // An empty key sequence: these commands have a button but no key.
    const QKeySequence none;
    m_hiddenWhenNarrow << command(u"ToolButton1"_s, u"操作帮助[F1]"_s, Qt::Key_F1,
                                  &SaleWindow::showHelp)
                       << tools.addSeparator();
    command(u"ToolButton2"_s, u"锁屏[F12]"_s, Qt::Key_F12, &SaleWindow::lockScreen);
    command(u"ToolButton12"_s, u"挂单[F8]"_s, Qt::Key_F8, &SaleWindow::holdBill);
    command(u"ToolButton13"_s, u"取单[F9]"_s, Qt::Key_F9, &SaleWindow::recallBill);
    tools.addSeparator();
    command(u"ToolButton3"_s, u"收款[F7]"_s, Qt::Key_F7, &SaleWindow::pay);
    command(u"ToolButton9"_s, u"退货[F10]"_s, Qt::Key_F10, &SaleWindow::takeBack);
    command(u"ToolButton4"_s, u"打开钱箱[F3]"_s, Qt::Key_F3, &SaleWindow::openDrawer);
    m_hiddenWhenNarrow << tools.addSeparator();
    QToolButton *exchange =
        command(u"ToolButton8"_s, u"积分兑换"_s, none, &SaleWindow::exchangePoints);
    // The member services' window comes from the program that opened the till.
    exchange->defaultAction()->setEnabled(CommandRegistry::contains(PointsExchangeCommand));
    m_hiddenWhenNarrow << exchange
                       << command(u"ToolButton7"_s, u"操作员交班"_s, none, &SaleWindow::relogin)
                       << command(u"ToolButton16"_s, u"添加客户"_s, none, &SaleWindow::addClient);
    m_hiddenWhenNarrow << command(u"ToolButton18"_s, u"客户充值"_s, none, &SaleWindow::topUp)
                       << tools.addSeparator();
    command(u"ToolButton11"_s, u"退出系统"_s, none, &SaleWindow::leave);
    tools.addStretch();

    // Keys without a button of their own.
    addCommand(u"会员编号"_s, Qt::Key_F4, &SaleWindow::focusMemberSearch);
    addCommand(u"商品查找"_s, Qt::Key_F5, &SaleWindow::focusGoodsSearch);
    addCommand(u"修改"_s, Qt::Key_F11, &SaleWindow::editLine);
}

void SaleWindow::focusMemberSearch()
{
    m_memberSearch->setFocus();
}

void SaleWindow::focusGoodsSearch()
{
    m_goodsSearch->setFocus();
}

// The setup below runs only on the first show; m_shown skips it when the window is hidden and
// shown again.
void SaleWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    const StationSettings &settings = StationSettings::current();
    if (settings.saleWindowFullScreen)
        setWindowState(windowState() | Qt::WindowMaximized);
    // A screen under 900 pixels wide (800x600, for example) gets the narrow layout.
    if (const QScreen *screen = this->screen(); screen && screen->size().width() < 900)
        fitNarrowScreen();
    if (settings.useCustomerDisplay) {
        // Guarded, so a display that fails to open shows an error while the window still opens.
        Prompt::guard(this, [&] {
            CustomerDisplay::instance().open(settings, Database::shared(), Session::operatorId());
        });
        // The display starts where the footer does: 0.00, no bill going on.
        showIdleOnDisplay();
    }
    m_goodsSearch->setFocus();
}

// Hides the spec column and shrinks the name column from 300 to 180 pixels, along with the toolbar
// items collected for this.
void SaleWindow::fitNarrowScreen()
{
    m_lines->setColumnVisible(m_lines->columnOf(u"spec"_s), false);
    m_lines->view()->setColumnWidth(m_lines->columnOf(u"goodsname"_s), 180);
    for (QWidget *w : std::as_const(m_hiddenWhenNarrow))
        w->hide();
}

// An open bill asks first, with No as the default answer; ignoring the event keeps the window open
// with the bill untouched.
void SaleWindow::closeEvent(QCloseEvent *event)
{
    if (!m_bill->isEmpty() &&
        !Prompt::ask(this, u"当前有未结账数据，确定退出前台吗？"_s, Prompt::Answer::No)) {
        event->ignore();
        return;
    }
    // Whether the display is closed depends on the settings as they stand at close time.
    if (StationSettings::current().useCustomerDisplay)
        Prompt::guard(this, [] {
            CustomerDisplay::instance().close(StationSettings::current(), Database::shared(),
                                              Session::operatorId());
        });
    QDialog::closeEvent(event);
}

void SaleWindow::leave()
{
    close();
}

// Esc cancels the bill; it must not close the window as a dialog's Esc would.
void SaleWindow::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

// True from handleKey consumes the key before the focused child sees it.
bool SaleWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusIn) {
        // selectAll is queued for the event loop so it runs after the focus change is complete; a
        // mouse click that gives the focus would otherwise place the cursor and clear the
        // selection.
        if (watched == m_memberSearch || watched == m_goodsSearch)
            QTimer::singleShot(0, static_cast<QLineEdit *>(watched), &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key is consumed.
bool SaleWindow::handleKey(QKeyEvent *key)
{
    const bool keypad = key->modifiers() & Qt::KeypadModifier;
    const auto run = [this](void (SaleWindow::*handler)()) {
        Prompt::guard(this, [this, handler] { (this->*handler)(); });
        return true;
    };
    // A function key runs its command. The shortcut runs it first while the
    // window is active; this serves the keys that reach the window otherwise.
    if (const QKeySequence pressed(key->key());
        key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35) {
        for (QAction *action : actions()) {
            if (action->shortcut() == pressed) {
                if (action->isEnabled())
                    action->trigger();
                return true;
            }
        }
    }
    QWidget *focus = QApplication::focusWidget();
    switch (key->key()) {
    case Qt::Key_Escape:
        return run(&SaleWindow::cancelBill);
    case Qt::Key_Delete:
        return run(&SaleWindow::deleteLine);
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The grid handles its own arrows when it has the focus. The empty check also keeps
        // clamp's upper bound (count - 1) from falling below 0.
        if (focus == m_lines->view() || m_bill->isEmpty())
            return false;
        // Moves one row and stays inside the bill: with 3 lines, Down on row 2 gives clamp(3, 0,
        // 2) = 2, and Up with no current row (-1) gives 0.
        m_lines->setCurrentRow(
            std::clamp(m_lines->currentRow() + (key->key() == Qt::Key_Up ? -1 : 1), 0,
                       m_bill->lines().count() - 1));
        return true;
    case Qt::Key_Plus:
        if (keypad)
            return run(&SaleWindow::editLine);
        // The fields drop '+' and '-' as they are typed.
        return focus == m_goodsSearch || focus == m_memberSearch;
    case Qt::Key_Minus:
        if (keypad)
            return run(&SaleWindow::takeOneOff);
        return focus == m_goodsSearch || focus == m_memberSearch;
    // Enter depends on the focus: member search, goods search, or editing the grid's current line.
    // Anywhere else the key passes through.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (focus == m_memberSearch)
            return run(&SaleWindow::searchMember);
        if (focus == m_goodsSearch)
            return run(&SaleWindow::searchGoods);
        if (focus == m_lines->view())
            return run(&SaleWindow::editLine);
        return false;
    default:
        break;
    }
    // Characters that MemberLookup drops are never typed into the member field.
    if (focus == m_memberSearch && !key->text().isEmpty() &&
        MemberLookup::isDropped(key->text().at(0)))
        return true;
    return false;
}

void SaleWindow::searchMember()
{
    lookUpMember(false);
}

void SaleWindow::searchGoods()
{
    enterGoods(false);
}

void SaleWindow::pay()
{
    checkout(false);
}

void SaleWindow::takeBack()
{
    checkout(true);
}

// Dropped characters are removed from the text before the search. With no match, the field falls
// back to the walk-in id; with several, the picker opens instead.
void SaleWindow::lookUpMember(bool exact)
{
    const QString text = MemberLookup::withoutDropped(m_memberSearch->text());
    const QList<SaleMember> found = MemberLookup::find(
        Database::shared(), text, exact ? MemberLookup::Match::Exact : MemberLookup::Match::Search);
    if (found.isEmpty()) {
        Prompt::error(this, MemberLookup::notFoundMessage());
        m_memberSearch->setFocus();
        backToWalkIn();
        return;
    }
    if (found.size() > 1) {
        chooseMember();
        return;
    }
    setMember(found.first());
    m_goodsSearch->setFocus();
}

// The bill gets the member first; the three read-only fields only mirror it.
void SaleWindow::setMember(const SaleMember &member)
{
    m_bill->setMember(member);
    m_memberSearch->setText(member.id);
    m_memberName->setText(member.name);
    m_levelName->setText(member.levelName);
    m_points->setValue(member.points);
}

void SaleWindow::backToWalkIn()
{
    m_memberSearch->setText(QString::fromLatin1(SaleMember::WalkInId));
    const QList<SaleMember> found =
        MemberLookup::find(Database::shared(), m_memberSearch->text(), MemberLookup::Match::Exact);
    // If the walk-in record itself is missing, the bill gets a default-constructed member.
    setMember(found.isEmpty() ? SaleMember() : found.first());
}

// Cancelling leaves the current member. Accepting puts the chosen clientid in the field and looks
// it up exactly.
void SaleWindow::chooseMember()
{
    ClientSelectionDialog pick(this);
    pick.searchBox()->setText(m_memberSearch->text().trimmed());
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    m_memberSearch->setText(pick.value(u"clientid"_s).toString());
    lookUpMember(true);
}

// The bill decides the outcome from the field's text. Only Added and Merged fall through to select
// the last line and clear the field for the next scan.
void SaleWindow::enterGoods(bool exact)
{
    const SaleBill::Entry entry = m_bill->enter(Database::shared(), m_goodsSearch->text(), exact);
    switch (entry) {
    case SaleBill::Entry::Checkout:
        checkout(false);
        return;
    case SaleBill::Entry::Several:
        chooseGoods();
        return;
    case SaleBill::Entry::NotFound:
    case SaleBill::Entry::Stopped:
        Prompt::error(this, SaleBill::messageFor(entry));
        m_goodsSearch->setFocus();
        // The rejected text stays selected, so the next scan replaces it.
        m_goodsSearch->selectAll();
        return;
    case SaleBill::Entry::Added:
    case SaleBill::Entry::Merged:
        break;
    }
    m_lines->setCurrentRow(m_bill->lastLine());
    m_goodsSearch->clear();
    m_goodsSearch->setFocus();
}

// Prefilled with the typed text; the chosen goodsid is then entered exactly.
void SaleWindow::chooseGoods()
{
    GoodsSelectionDialog pick(this);
    pick.searchBox()->setText(m_goodsSearch->text().trimmed());
    if (Prompt::current().exec(pick) != QDialog::Accepted)
        return;
    m_goodsSearch->setText(pick.value(u"goodsid"_s).toString());
    enterGoods(true);
}

// Checks the text now in the member field, not the bill's member, so an id that was edited but
// never looked up is also refused.
bool SaleWindow::memberIsKnown()
{
    if (MemberLookup::isKnown(Database::shared(), m_memberSearch->text()))
        return true;
    Prompt::error(this, HeldBills::unknownMemberMessage());
    backToWalkIn();
    m_memberSearch->setFocus();
    return false;
}

// Returns skip the stock check; a sale stops at the first line short of stock and names its goods.
// The display indicator goes off whether or not the checkout saved.
void SaleWindow::checkout(bool isReturn)
{
    if (m_bill->isEmpty()) {
        Prompt::error(this, u"没有要结帐数据！"_s);
        return;
    }
    if (!memberIsKnown())
        return;
    if (!isReturn && !StationSettings::current().allowIssueBeyondStock) {
        const int row = m_bill->firstLineShortOfStock(Database::shared());
        if (row >= 0) {
            Prompt::error(this,
                          SaleBill::shortOfStockMessage(m_bill->lines().text(row, u"goodsname"_s)));
            return;
        }
    }
    runCheckout(isReturn);
    turnDisplayOff();
}

void SaleWindow::runCheckout(bool isReturn)
{
    // The dialog works on the bill itself. billSettled fills the previous-bill panel, and the
    // connection ends with the stack-allocated dialog.
    CheckoutDialog dialog(isReturn ? Checkout::Kind::Return : Checkout::Kind::Sale, *m_bill, this);
    connect(&dialog, &CheckoutDialog::billSettled, this, &SaleWindow::showPreviousBill);
    if (Prompt::current().exec(dialog) == QDialog::Accepted)
        resetBill();
}

void SaleWindow::holdBill()
{
    // A refusal carries the message and the field at fault; a refused member also sends the window
    // back to the walk-in client.
    if (const auto refused = HeldBills::hold(Database::shared(), *m_bill)) {
        Prompt::error(this, refused->message);
        if (refused->focus == HeldBills::Field::Member) {
            backToWalkIn();
            m_memberSearch->setFocus();
        }
        return;
    }
    // Emptying the bill shows 0.00 with the total light on; the light goes
    // off after it.
    resetBill();
    turnDisplayOff();
}

void SaleWindow::recallBill()
{
    // Checked against the current bill before the picker opens.
    if (const auto refused = HeldBills::checkRecall(*m_bill)) {
        Prompt::error(this, refused->message);
        return;
    }
    HeldBillsDialog pick(this);
    const bool chosen = Prompt::current().exec(pick) == QDialog::Accepted;
    if (chosen) {
        const HeldBills::Recalled recalled =
            HeldBills::recall(Database::shared(), pick.transcode(), *m_bill);
        setMember(m_bill->member());
        for (const QString &refusal : recalled.refusals)
            Prompt::error(this, refusal);
    }
    // Runs even when the picker is cancelled.
    turnDisplayOff();
    m_goodsSearch->setFocus();
}

void SaleWindow::openDrawer()
{
    // An empty message means the drawer opened.
    const QString message = CashDrawer().open(StationSettings::current());
    if (!message.isEmpty())
        Prompt::error(this, message);
}

void SaleWindow::editLine()
{
    const int row = m_lines->currentRow();
    if (row < 0)
        return;
    const LineTable &lines = m_bill->lines();
    LineEditDialog editor(this);
    // The editor starts from the line's quantity, discount, price and discounted price. The
    // settings decide which of the price and discount fields the cashier may change.
    editor.setLine(lines.number(row, u"salecount"_s), lines.number(row, u"rebate"_s),
                   lines.number(row, u"saleprice"_s), lines.number(row, u"reprice"_s));
    const StationSettings &settings = StationSettings::current();
    editor.setChangeable(settings.cashierMayChangePrice, settings.cashierMayChangeDiscount);
    if (Prompt::current().exec(editor) != QDialog::Accepted)
        return;
    m_bill->changeLine(row, editor.quantity(), editor.discount(), editor.price(),
                       editor.unitPrice());
}

void SaleWindow::deleteLine()
{
    const int row = m_lines->currentRow();
    if (m_bill->isEmpty() || row < 0)
        return;
    // Names the goods and defaults to No; declining keeps the line.
    if (!Prompt::ask(this,
                     u"确定删除【"_s + m_bill->lines().text(row, u"goodsname"_s) + u"】吗？"_s,
                     Prompt::Answer::No))
        return;
    m_bill->removeLine(row);
}

void SaleWindow::takeOneOff()
{
    // Keypad '-': takes one off the current line; without a current row nothing happens.
    const int row = m_lines->currentRow();
    if (row >= 0)
        m_bill->takeOne(row);
}

void SaleWindow::cancelBill()
{
    // An empty bill is left alone without asking.
    if (m_bill->isEmpty() || !Prompt::ask(this, u"是否取消当前消费单？"_s, Prompt::Answer::No))
        return;
    resetBill();
    turnDisplayOff();
}

// Also leaves the goods field empty and focused, ready for the next bill's first scan.
void SaleWindow::resetBill()
{
    m_bill->clear();
    backToWalkIn();
    m_goodsSearch->clear();
    m_goodsSearch->setFocus();
}

// The parameters come in the order of CheckoutDialog::billSettled, which differs from the panel's
// display order.
void SaleWindow::showPreviousBill(double discount, double change, double received, double amount)
{
    m_previousOffers->setValue(discount);
    m_previousChange->setValue(change);
    m_previousPaid->setValue(received);
    m_previousAmount->setValue(amount);
}

void SaleWindow::showHelp()
{
    Prompt::current().message(this, kHelp, u"操作帮助"_s, Prompt::Icon::Information);
}

void SaleWindow::lockScreen()
{
    LockScreenDialog lock(this);
    Prompt::current().exec(lock);
}

void SaleWindow::relogin()
{
    // A receiver on a direct connection finishes before this returns, so showOperator reads the
    // session after the switch.
    emit reloginRequested(this);
    // The sales from now on are saved under whoever logged in.
    showOperator();
}

void SaleWindow::showOperator()
{
    // Shown as "[id]name".
    m_operator->setText(u"[%1]%2"_s.arg(Session::operatorId(), Session::operatorName()));
}

void SaleWindow::addClient()
{
    // An add-mode editor with no client id.
    ClientEditor editor(EditMode::Add, QString(), m_programFolder, this);
    Prompt::current().exec(editor);
}

void SaleWindow::exchangePoints()
{
    CommandRegistry::run(PointsExchangeCommand, this);
}

void SaleWindow::topUp()
{
    TopUpDialog topUp(this);
    Prompt::current().exec(topUp);
}

void SaleWindow::updateClock()
{
    m_clock->setText(ClockText::format(QDateTime::currentDateTime()));
}

void SaleWindow::showTotalOnDisplay()
{
    // Called on every bill change through SaleBill::changed.
    if (StationSettings::current().useCustomerDisplay)
        CustomerDisplay::instance().showTotal(m_bill->amount());
}

void SaleWindow::turnDisplayOff()
{
    if (StationSettings::current().useCustomerDisplay)
        CustomerDisplay::instance().indicatorOff();
}

void SaleWindow::showIdleOnDisplay()
{
    showTotalOnDisplay();
    turnDisplayOff();
}

} // namespace smpos

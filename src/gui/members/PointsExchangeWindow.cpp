/*
 * Runs a points exchange for one member. The member is looked up from the search box, gifts are
 * added from the gift grid as lines of the exchange, and save writes them. PointsExchange holds
 * the member and the lines: the lower grid shows its line table directly, and the read-only fields
 * mirror its member through showMember. An event filter turns Enter into the next step in each box
 * (find the member, move to the gift grid, add the gift) and swallows the characters
 * PointsExchange drops. After a save the form is reset for the next member and the gift list is
 * reloaded.
 */
#include "gui/members/PointsExchangeWindow.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/members/Gifts.h"
#include "gui/base/Prompt.h"
#include "gui/base/RefusalPrompt.h"
#include "gui/grid/DataGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Read-only and out of the tab order, so focus moves only among the inputs.
QLineEdit *shownField(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The main Return key and the keypad Enter both count.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

PointsExchangeWindow::PointsExchangeWindow(QWidget *parent)
    : BaseForm(parent), m_memberSearch(new QLineEdit(this)),
      m_memberId(shownField(u"edtMemID"_s, this)), m_memberName(shownField(u"edtname"_s, this)),
      m_points(shownField(u"edtIntegral"_s, this)), m_giftSearch(new QLineEdit(this)),
      m_gifts(new DataGrid(this)), m_lines(new DataGrid(this)),
      m_save(new QPushButton(u"保存"_s, this)), m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(u"TDuiHuanFrm"_s);
    setWindowTitle(u"积分兑换商品"_s);

    m_memberSearch->setObjectName(u"edtFindMem"_s);
    m_memberSearch->setPlaceholderText(u"输入查找内容，按回车键确认。"_s);
    m_memberSearch->setToolTip(m_memberSearch->placeholderText());
    // The window filters the two search boxes and the gift grid's view for Enter and for dropped
    // keys.
    m_memberSearch->installEventFilter(this);
    m_giftSearch->setObjectName(u"edtFindGoods"_s);
    m_giftSearch->installEventFilter(this);

    m_gifts->setObjectName(u"DBGridEh1"_s);
    m_gifts->setColumns({
        {u"goodsid"_s, u"商品编号"_s, {}, GridColumn::Footer::count(u"共有：0种商品"_s), true, 110},
        {u"goodsname"_s, u"商品名称"_s, {}, {}, true, 180},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"curnum"_s, u"库存数量"_s, {}, {}, true, 70},
        {u"cintegral"_s, u"兑换积分"_s, {}, {}, true, 70},
    });
    m_gifts->view()->installEventFilter(this);
    m_lines->setObjectName(u"DBGridEh2"_s);
    m_lines->setColumns({
        {u"goodsid"_s, u"商品编号"_s, {}, GridColumn::Footer::fixed(u"合计："_s), true, 110},
        {u"goodsname"_s, u"商品名称"_s, {}, {}, true, 180},
        {u"unit"_s, u"单位"_s, {}, {}, true, 50},
        {u"curnum"_s, u"数量"_s, {}, {}, true, 60},
        {u"cintegral"_s, u"兑换积分"_s, {}, GridColumn::Footer::sum(), true, 70},
    });
    // The exchange grid shows the exchange's own line table, so lines that are added or removed
    // appear without a reload.
    m_lines->setModel(&m_exchange.lines());
    // With sorting off, a grid row number stays the line index that removeLine hands to the
    // exchange.
    m_lines->setSortable(false);

    m_save->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    m_save->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *memberBox = new QGroupBox(u"会员信息"_s, this);
    memberBox->setObjectName(u"GroupBox1"_s);
    // The member in two rows, so that the lists below keep their room.
    auto *memberForm = new QGridLayout(memberBox);
    // Puts a caption at the given column and its field just right of it, spanning span columns:
    // the search spans columns 1 to 5 of row 0, and the three member fields sit in columns 1, 3
    // and 5 of row 1.
    const auto place = [memberBox, memberForm](const QString &caption, QWidget *field, int row,
                                               int column, int span) {
        auto *label = new QLabel(caption, memberBox);
        label->setBuddy(field);
        memberForm->addWidget(label, row, column);
        memberForm->addWidget(field, row, column + 1, 1, span);
    };
    place(u"会员查找（卡号、名称、简码）："_s, m_memberSearch, 0, 0, 5);
    place(u"会员卡号："_s, m_memberId, 1, 0, 1);
    place(u"会员名称："_s, m_memberName, 1, 2, 1);
    place(u"当前积分："_s, m_points, 1, 4, 1);
    // Only the field columns stretch; the captions keep their width.
    for (int column : {1, 3, 5})
        memberForm->setColumnStretch(column, 1);

    auto *giftBox = new QGroupBox(u"兑换商品（双击选择记录添加到兑换记录）"_s, this);
    giftBox->setObjectName(u"GroupBox2"_s);
    auto *giftLayout = new QVBoxLayout(giftBox);
    auto *giftSearchRow = new QHBoxLayout;
    giftSearchRow->addWidget(new QLabel(u"查找（编号、名称、简码）："_s, giftBox));
    giftSearchRow->addWidget(m_giftSearch, 1);
    giftLayout->addLayout(giftSearchRow);
    giftLayout->addWidget(m_gifts, 1);

    auto *lineBox = new QGroupBox(u"兑换记录（双击删除选择记录）"_s, this);
    lineBox->setObjectName(u"GroupBox3"_s);
    (new QVBoxLayout(lineBox))->addWidget(m_lines);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memberBox);
    layout->addWidget(giftBox, 3);
    // The gift list gets three parts of the spare height to the exchange list's two.
    layout->addWidget(lineBox, 2);
    layout->addLayout(buttonRow({m_save, m_cancel}));
    resize(700, 700);

    connect(m_giftSearch, &QLineEdit::textChanged, this, [this](const QString &text) {
        Prompt::guard(this, [this, text] { searchGifts(text); });
    });
    connect(m_gifts, &DataGrid::rowDoubleClicked, this,
            [this] { Prompt::guard(this, [this] { addGift(); }); });
    // Removing a line is not run through Prompt::guard.
    connect(m_lines, &DataGrid::rowDoubleClicked, this, [this] { removeLine(); });
    connect(m_save, &QPushButton::clicked, this,
            [this] { Prompt::guard(this, [this] { save(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The gift grid starts filled by a search on empty text, and the focus starts in the member
    // search.
    Prompt::guard(this, [this] { searchGifts(QString()); });
    m_memberSearch->setFocus();
}

PointsExchangeWindow::~PointsExchangeWindow()
{
    // The list grid shows the exchange's lines; it must let go of them first.
    m_lines->setModel(nullptr);
}

bool PointsExchangeWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a key text of one character is checked against PointsExchange::isDropped; any other key
    // that is not Enter falls through to the base filter.
    if (watched == m_memberSearch && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && PointsExchange::isDropped(typed.front()))
            return true;
        if (isEnter(event)) {
            Prompt::guard(this, [this] { findMember(); });
            return true;
        }
    } else if (watched == m_giftSearch && isEnter(event)) {
        m_gifts->view()->setFocus();
        return true;
    } else if (watched == m_gifts->view() && isEnter(event)) {
        Prompt::guard(this, [this] { addGift(); });
        return true;
    }
    return BaseForm::eventFilter(watched, event);
}

void PointsExchangeWindow::findMember()
{
    const QList<PointsExchange::Member> found =
        PointsExchange::findMembers(Database::shared(), m_memberSearch->text());
    // For an unknown member the text is left selected, so the next scan or typing replaces it.
    if (found.isEmpty()) {
        Prompt::error(this, PointsExchange::memberNotFoundMessage());
        m_memberSearch->setFocus();
        m_memberSearch->selectAll();
        return;
    }
    // A name shared by several members picks none of them.
    if (found.size() > 1)
        return;
    // Exactly one match: it becomes the exchange's member, and focus moves on to the gift search.
    m_exchange.setMember(found.first());
    showMember();
    m_giftSearch->setFocus();
}

void PointsExchangeWindow::showMember()
{
    const auto &member = m_exchange.member();
    // With no member, all three fields are blanked.
    m_memberId->setText(member ? member->id : QString());
    m_memberName->setText(member ? member->name : QString());
    m_points->setText(member ? QString::number(member->points) : QString());
}

void PointsExchangeWindow::searchGifts(const QString &text)
{
    m_gifts->setRecordSet(Gifts(Database::shared()).search(text));
}

void PointsExchangeWindow::addGift()
{
    // currentRow is negative when no gift row is current, and then nothing is added.
    if (m_gifts->currentRow() < 0)
        return;
    const auto field = [this](const QString &name) { return m_gifts->currentValue(name); };
    // The line is built from the current gift row's values, with stock and points read as
    // integers.
    const PointsExchange::Gift gift{
        field(u"goodsid"_s).toString(), field(u"goodsname"_s).toString(),
        field(u"unit"_s).toString(),    field(u"spec"_s).toString(),
        field(u"curnum"_s).toInt(),     field(u"cintegral"_s).toInt()};
    // The exchange may refuse the line; a refusal that names the member field points at the member
    // search box.
    showRefusal(this, m_exchange.add(gift), {{PointsExchange::Field::Member, m_memberSearch}});
}

void PointsExchangeWindow::removeLine()
{
    // The grid's current row passes straight through as the line index, since the rows keep the
    // exchange's line order.
    m_exchange.removeLine(m_lines->currentRow());
}

void PointsExchangeWindow::save()
{
    // An empty exchange is not saved, and the form stays as it is.
    if (m_exchange.lines().isEmpty())
        return;
    m_exchange.save(Database::shared(), Session::operatorId());
    // Refreshes the member fields from whatever member the exchange holds after the save.
    showMember();
    m_memberSearch->clear();
    // The gifts' stock has changed.
    if (m_giftSearch->text().isEmpty())
        searchGifts(QString());
    else
        m_giftSearch->clear();
    m_memberSearch->setFocus();
}

} // namespace smpos

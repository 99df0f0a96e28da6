/*
 * The operators list window. It holds a read-only five-column grid filled from Operators::all, a
 * toolbar for add, edit, remove and enable/disable, and a rights tree built from the Rights rows.
 * Each toolbar action runs inside Prompt::guard, acts on the operator of the current row, and ends
 * with requery. requery refills the grid and puts the selection back. syncEnableButton runs on
 * each row change and at the end of each requery, so m_enableMode and the toggle's caption follow
 * the current row.
 */
#include "app/OperatorsWindow.h"

#include "app/CheckTree.h"
#include "app/Operators.h"
#include "app/Prompt.h"
#include "data/Rights.h"
#include "app/OperatorEditDialog.h"
#include "data/Database.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
QToolButton *toolButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}
} // namespace

OperatorsWindow::OperatorsWindow(QWidget *parent)
    : BaseForm(parent), ToolButton1(toolButton(u"ToolButton1"_s, u"添加"_s, this)),
      ToolButton4(toolButton(u"ToolButton4"_s, u"修改"_s, this)),
      ToolButton2(toolButton(u"ToolButton2"_s, u"删除"_s, this)),
      ToolButton3(toolButton(u"ToolButton3"_s, u"停用"_s, this)),
      ToolButton5(toolButton(u"ToolButton5"_s, u"返回系统"_s, this)),
      DBGridEh1(new QTableView(this)), GroupBox1(new QGroupBox(u"操作员权限"_s, this)),
      CheckTree1(new CheckTree(GroupBox1)), m_model(new QStandardItemModel(0, 5, this))
{
    setObjectName(u"TOperSetFrm"_s);
    setWindowTitle(u"操作员设置"_s);
    DBGridEh1->setObjectName(u"DBGridEh1"_s);
    GroupBox1->setObjectName(u"GroupBox1"_s);
    CheckTree1->setObjectName(u"CheckTree1"_s);

    m_model->setHorizontalHeaderLabels(
        {u"编号"_s, u"名称"_s, u"可用状态"_s, u"联系电话"_s, u"备注"_s});
    DBGridEh1->setModel(m_model);
    // Read-only, whole-row, single selection, so the current index always stands for one operator
    // row.
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    for (QToolButton *button : {ToolButton1, ToolButton4, ToolButton2, ToolButton3, ToolButton5})
        toolbar->addWidget(button);
    toolbar->addStretch(1);
    layout->addLayout(toolbar);
    auto *body = new QHBoxLayout;
    body->addWidget(DBGridEh1, 3);
    auto *group = new QVBoxLayout(GroupBox1);
    group->addWidget(CheckTree1);
    body->addWidget(GroupBox1, 2);
    layout->addLayout(body, 1);
    resize(900, 560);

    connect(ToolButton1, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { ToolButton1Click(); }); });
    connect(ToolButton4, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { ToolButton4Click(); }); });
    connect(ToolButton2, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { ToolButton2Click(); }); });
    connect(ToolButton3, &QToolButton::clicked, this,
            [this] { Prompt::guard(this, [this] { ToolButton3Click(); }); });
    connect(ToolButton5, &QToolButton::clicked, this, &QDialog::reject);
    // Connected after setModel, because setting a model gives the view a new selection model, and
    // an earlier connection would be to the old one.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OperatorsWindow::syncEnableButton);

    // At this point no row is current, so requery's kept id is empty and the first row becomes
    // current.
    requery();
    CheckTree1->build(Rights::load(Database::shared()));
}

void OperatorsWindow::requery()
{
    // Read before the rows are removed, because removing them drops the current index.
    const QString keep = selectedId();
    const QList<Operators::Record> records = Operators(Database::shared()).all();
    m_model->removeRows(0, m_model->rowCount());
    // Defaults to the first row, or -1 when there are no records. A row whose id matches the kept
    // one overrides this below.
    int current = records.isEmpty() ? -1 : 0;
    for (const Operators::Record &record : records) {
        auto *active = new QStandardItem;
        active->setCheckState(record.active ? Qt::Checked : Qt::Unchecked);
        // rowCount before appendRow is the index the new row will get. For example, the third
        // record appended gets row 2.
        if (record.id == keep)
            current = m_model->rowCount();
        m_model->appendRow({new QStandardItem(record.id), new QStandardItem(record.name), active,
                            new QStandardItem(record.tel), new QStandardItem(record.remark)});
    }
    if (current >= 0)
        DBGridEh1->setCurrentIndex(m_model->index(current, NameColumn));
    // Called directly as well, so the caption is right even when no currentRowChanged signal
    // arrives.
    syncEnableButton();
}

QString OperatorsWindow::selectedId() const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    // Every row has all five items because requery appends them together, so item() is not null
    // for a valid index.
    return current.isValid() ? m_model->item(current.row(), IdColumn)->text() : QString();
}

QString OperatorsWindow::selectedName() const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    return current.isValid() ? m_model->item(current.row(), NameColumn)->text() : QString();
}

// The button offers the opposite of the selected operator's state.
void OperatorsWindow::syncEnableButton()
{
    const QModelIndex current = DBGridEh1->currentIndex();
    // With no current row this is false, so the button reads 停用.
    m_enableMode = current.isValid() &&
                   m_model->item(current.row(), ActiveColumn)->checkState() != Qt::Checked;
    ToolButton3->setText(m_enableMode ? u"启用"_s : u"停用"_s);
}

void OperatorsWindow::ToolButton1Click()
{
    openEditor(OperatorEditDialog::Add, QString());
}

void OperatorsWindow::ToolButton4Click()
{
    const QString id = selectedId();
    if (!id.isEmpty())
        openEditor(OperatorEditDialog::Edit, id);
}

void OperatorsWindow::openEditor(int mode, const QString &id)
{
    // Built on the stack, so the editor and its connection are destroyed when openEditor returns.
    OperatorEditDialog editor(mode, id, *CheckTree1, this);
    // Each saved signal refills the grid while the editor is still open, so several operators
    // added in a row appear one by one.
    connect(&editor, &OperatorEditDialog::saved, this,
            [this] { Prompt::guard(this, [this] { requery(); }); });
    Prompt::current().exec(editor);
}

void OperatorsWindow::ToolButton2Click()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    Operators operators(Database::shared());
    // A refusal is shown and the method stops before anything is asked or removed.
    if (const auto refusal = operators.checkRemove(id)) {
        Prompt::error(this, refusal->message);
        return;
    }
    // The name comes from the grid row, so the question names the operator the user sees selected.
    if (!Prompt::ask(this, Operators::removeQuestion(selectedName())))
        return;
    operators.remove(id);
    requery();
}

void OperatorsWindow::ToolButton3Click()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    Operators operators(Database::shared());
    if (const auto refusal = operators.checkSetActive(id)) {
        Prompt::error(this, refusal->message);
        return;
    }
    // Taken from the mode set for the current row. For example, an inactive row makes enable true,
    // and the question asks to switch the operator on.
    const bool enable = m_enableMode;
    if (!Prompt::ask(this, Operators::setActiveQuestion(selectedName(), enable)))
        return;
    operators.setActive(id, enable);
    requery();
}

} // namespace smpos

/*
 * Shows the operators in a read-only grid with single-row selection, beside a rights tree built
 * from Rights::load. Add, edit, delete and enable/disable each go through Operators on the shared
 * database and end in requery(). requery() refills the five-column model and restores the
 * selection by id. syncEnableButton keeps m_enableMode and the toggle button's caption in step
 * with the current row, and toggleActive reads m_enableMode to decide which way to switch. The
 * editor dialog receives this rights tree, so the marks set here preset a new operator's rights.
 */
#include "gui/maintenance/OperatorsWindow.h"

#include "core/app/Operators.h"
#include "core/data/Database.h"
#include "core/data/Rights.h"
#include "gui/base/Prompt.h"
#include "gui/controls/CheckTree.h"
#include "gui/controls/ToolRow.h"
#include "gui/maintenance/OperatorEditDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

OperatorsWindow::OperatorsWindow(QWidget *parent)
    : BaseForm(parent), m_grid(new QTableView(this)),
      m_rightsGroup(new QGroupBox(u"操作员权限"_s, this)), m_rights(new CheckTree(m_rightsGroup)),
      m_model(new QStandardItemModel(0, 5, this))
{
    setObjectName(u"TOperSetFrm"_s);
    setWindowTitle(u"操作员设置"_s);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_rightsGroup->setObjectName(u"GroupBox1"_s);
    m_rights->setObjectName(u"CheckTree1"_s);

    // The five captions follow the Column enum order, which requery fills and the id, name and
    // state lookups read by index.
    m_model->setHorizontalHeaderLabels(
        {u"编号"_s, u"名称"_s, u"可用状态"_s, u"联系电话"_s, u"备注"_s});
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);

    auto *layout = new QVBoxLayout(this);
    auto *toolbar = new QHBoxLayout;
    ToolRow tools(this, toolbar);
    tools.add(u"ToolButton1"_s, u"添加"_s, [this] { addOperator(); });
    tools.add(u"ToolButton4"_s, u"修改"_s, [this] { editOperator(); });
    tools.add(u"ToolButton2"_s, u"删除"_s, [this] { deleteOperator(); });
    m_toggleActive = tools.add(u"ToolButton3"_s, u"停用"_s, [this] { toggleActive(); });
    tools.addClose(u"ToolButton5"_s);
    tools.addStretch();
    layout->addLayout(toolbar);
    auto *body = new QHBoxLayout;
    body->addWidget(m_grid, 3);
    auto *group = new QVBoxLayout(m_rightsGroup);
    group->addWidget(m_rights);
    body->addWidget(m_rightsGroup, 2);
    layout->addLayout(body, 1);
    resize(900, 560);

    // Moving the current row updates the toggle caption; requery also calls syncEnableButton
    // itself after refilling.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &OperatorsWindow::syncEnableButton);

    requery();
    m_rights->build(Rights::load(Database::shared()));
}

void OperatorsWindow::requery()
{
    // The id is read before the rows are removed, because removing them drops the current index.
    const QString keep = selectedId();
    const QList<Operators::Record> records = Operators(Database::shared()).all();
    m_model->removeRows(0, m_model->rowCount());
    // The kept id decides the row; if it is gone, the first row is taken. Example: the kept
    // operator as the third record gives current 2, a deleted one falls back to 0, and an empty
    // result gives -1 and no selection.
    int current = records.isEmpty() ? -1 : 0;
    for (const Operators::Record &record : records) {
        auto *active = new QStandardItem;
        active->setCheckState(record.active ? Qt::Checked : Qt::Unchecked);
        // rowCount before the append is the index this record is about to get.
        if (record.id == keep)
            current = m_model->rowCount();
        m_model->appendRow({new QStandardItem(record.id), new QStandardItem(record.name), active,
                            new QStandardItem(record.tel), new QStandardItem(record.remark)});
    }
    if (current >= 0)
        m_grid->setCurrentIndex(m_model->index(current, NameColumn));
    // With an empty list no row is current, so this sets m_enableMode to false and the caption to
    // 停用.
    syncEnableButton();
}

QString OperatorsWindow::selectedId() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->item(current.row(), IdColumn)->text() : QString();
}

QString OperatorsWindow::selectedName() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? m_model->item(current.row(), NameColumn)->text() : QString();
}

// The button offers the opposite of the selected operator's state.
void OperatorsWindow::syncEnableButton()
{
    const QModelIndex current = m_grid->currentIndex();
    // True only for a selected row whose state box is unchecked, that is, an inactive operator;
    // with no selection it is false.
    m_enableMode = current.isValid() &&
                   m_model->item(current.row(), ActiveColumn)->checkState() != Qt::Checked;
    m_toggleActive->setText(m_enableMode ? u"启用"_s : u"停用"_s);
}

void OperatorsWindow::addOperator()
{
    openEditor(OperatorEditDialog::Add, QString());
}

void OperatorsWindow::editOperator()
{
    const QString id = selectedId();
    if (!id.isEmpty())
        openEditor(OperatorEditDialog::Edit, id);
}

void OperatorsWindow::openEditor(OperatorEditDialog::Mode mode, const QString &id)
{
    // The editor lives only for the modal exec below; its constructor copies this window's rights
    // tree.
    OperatorEditDialog editor(mode, id, *m_rights, this);
    // Each save re-reads the grid while the editor is still open, so in Add mode the list grows
    // behind it.
    connect(&editor, &OperatorEditDialog::saved, this,
            [this] { Prompt::guard(this, [this] { requery(); }); });
    Prompt::current().exec(editor);
}

void OperatorsWindow::deleteOperator()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    Operators operators(Database::shared());
    // A refusal from checkRemove is shown as an error, and nothing is deleted or asked.
    if (const auto refusal = operators.checkRemove(id)) {
        Prompt::error(this, refusal->message);
        return;
    }
    // The question defaults to No here, while the enable/disable question defaults to Yes.
    if (!Prompt::ask(this, Operators::removeQuestion(selectedName()), Prompt::Answer::No))
        return;
    operators.remove(id);
    requery();
}

void OperatorsWindow::toggleActive()
{
    const QString id = selectedId();
    if (id.isEmpty())
        return;
    Operators operators(Database::shared());
    if (const auto refusal = operators.checkSetActive(id)) {
        Prompt::error(this, refusal->message);
        return;
    }
    // The direction is what the caption shows: 启用 (m_enableMode true) enables, 停用 disables.
    const bool enable = m_enableMode;
    if (!Prompt::ask(this, Operators::setActiveQuestion(selectedName(), enable),
                     Prompt::Answer::Yes))
        return;
    operators.setActive(id, enable);
    // Refilling also recomputes m_enableMode and flips the caption for the now-changed state.
    requery();
}

} // namespace smpos

/*
 * Base of the pick-a-row dialogs: a search row, an optional category tree, the grid, caller
 * options, and 选择 and 取消. Subclasses give the rows and categories; the dialog fills them once, on
 * first show, through opening(). Keys are routed through one event filter: Enter searches or
 * chooses, arrows from other controls move to the grid, and the caller reads the chosen row
 * through value() after accept.
 */
#include "gui/records/SelectionDialog.h"

#include "gui/base/Prompt.h"
#include "gui/grid/DataGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

SelectionDialog::SelectionDialog(const Shape &shape, QWidget *parent)
    : BaseForm(parent), m_grid(new DataGrid(this)), m_searchBox(new QLineEdit(this)),
      m_options(new QVBoxLayout), m_choose(new QPushButton(u"选择"_s, this)),
      m_cancel(new QPushButton(u"取消"_s, this))
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(shape.columns);
    m_searchBox->setObjectName(u"Edit1"_s);
    m_searchBox->setMinimumWidth(220);
    m_choose->setObjectName(u"BitBtn1"_s);
    m_cancel->setObjectName(u"BitBtn2"_s);
    m_choose->setAutoDefault(false);
    m_cancel->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    auto *searchRow = new QHBoxLayout;
    auto *caption = new QLabel(u"万能模糊查询："_s, this);
    caption->setBuddy(m_searchBox);
    searchRow->addWidget(caption);
    searchRow->addWidget(m_searchBox);
    searchRow->addWidget(new QLabel(u"（可以是名称、编号、联系人、电话、地区等内容）"_s, this));
    searchRow->addStretch(1);
    layout->addLayout(searchRow);
    if (shape.tree) {
        m_tree = CategoryTree::besideGrid(m_grid, layout);
        connect(m_tree, &CategoryTree::chosen, this, [this](const QString &id) {
            // Choosing a node replaces the rows without changing the search text.
            Prompt::guard(this, [this, id] { showRows(rowsOfCategory(id)); });
        });
    } else {
        layout->addWidget(m_grid, 1);
    }
    layout->addLayout(m_options);
    layout->addLayout(buttonRow({m_choose, m_cancel}));
    resize(shape.tree ? 820 : 640, 480);

    // Tab goes the way the eye reads: search, tree, grid, options, buttons.
    QWidget::setTabOrder(m_searchBox, m_tree ? static_cast<QWidget *>(m_tree) : m_grid->view());
    if (m_tree)
        QWidget::setTabOrder(m_tree, m_grid->view());
    QWidget::setTabOrder(m_grid->view(), m_choose);
    QWidget::setTabOrder(m_choose, m_cancel);
    // Options added later are chained in after this widget, just before the buttons.
    m_lastBeforeButtons = m_grid->view();

    // A caller's text put in before the dialog opens is searched once, at
    // opening, not on every change of the box.
    connect(m_searchBox, &QLineEdit::textChanged, this, [this] {
        // m_opened is false until the first show, so text set by the caller beforehand triggers no
        // search here; opening() searches it once.
        if (m_opened && m_instant)
            search();
    });
    connect(m_choose, &QPushButton::clicked, this, &SelectionDialog::choose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &SelectionDialog::choose);
    // The arrow keys lead to the grid from wherever the focus is.
    for (QWidget *watched : QList<QWidget *>{m_searchBox, m_grid->view(), m_choose, m_cancel})
        watched->installEventFilter(this);
    if (m_tree)
        m_tree->installEventFilter(this);
}

SelectionDialog::~SelectionDialog() = default;

QVariant SelectionDialog::value(const QString &field) const
{
    return m_grid->currentValue(field);
}

void SelectionDialog::search()
{
    Prompt::guard(this, [this] { showRows(rows(m_searchBox->text().trimmed())); });
}

void SelectionDialog::choose()
{
    // With no current row, for example on an empty grid, the dialog stays open.
    if (m_grid->currentRow() >= 0)
        accept();
}

RecordSet SelectionDialog::rowsOfCategory(const QString &id)
{
    Q_UNUSED(id);
    // Default for dialogs without a category query: every node lists what an empty search lists.
    return rows(QString());
}

void SelectionDialog::opening()
{
    // The tree is filled before the first search.
    fillTree();
    search();
}

void SelectionDialog::addOption(QWidget *option)
{
    m_options->addWidget(option);
    option->installEventFilter(this);
    // Each option is inserted after the previous one, so Tab runs grid, the options in the order
    // added, then the buttons.
    QWidget::setTabOrder(m_lastBeforeButtons, option);
    m_lastBeforeButtons = option;
}

void SelectionDialog::fillTree()
{
    if (m_tree)
        Prompt::guard(this, [this] { m_tree->setCategories(categories()); });
}

void SelectionDialog::showRows(RecordSet rows)
{
    m_grid->setRecordSet(std::move(rows));
}

void SelectionDialog::showEvent(QShowEvent *event)
{
    BaseForm::showEvent(event);
    // showEvent runs again after a hide and re-show; the flag keeps focus setting and opening() to
    // the first show.
    if (!m_opened) {
        m_opened = true;
        // Typing goes to the search box first; in the client dialog a key
        // in the grid would pick a row.
        m_searchBox->setFocus();
        opening();
    }
}

bool SelectionDialog::moveToGrid()
{
    // On an empty grid the arrow is not consumed and goes on to the control as usual.
    if (m_grid->rowCount() == 0)
        return false;
    m_grid->view()->setFocus();
    return true;
}

bool SelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return BaseForm::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_searchBox) {
        if (enter) {
            // In instant mode the rows already match the text, so Enter only moves to the grid.
            if (!m_instant)
                search();
            m_grid->view()->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            return moveToGrid();
    } else if (watched == m_grid->view()) {
        // A key counts as a character when its text begins with a printable character; arrows and
        // Enter carry no such text.
        const bool character = !key->text().isEmpty() && key->text().at(0).isPrint();
        // When m_pickOnAnyKey is set, any printable key in the grid also chooses the current row.
        if (enter || (m_pickOnAnyKey && character)) {
            choose();
            return true;
        }
    } else if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && moveToGrid()) {
        return true;
    }
    // Enter in the tree moves on as in every form; buttons and options keep
    // their own keys.
    if (watched == m_tree)
        return BaseForm::eventFilter(watched, event);
    return QDialog::eventFilter(watched, event);
}

} // namespace smpos

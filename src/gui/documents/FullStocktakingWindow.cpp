/*
 * The full stocktaking window loads every goods line into an editable StocktakingLines model and
 * shows it in a grid whose count column is edited through a plain text delegate. After each
 * committed count, the cursor moves down one row to the next item. save refuses an empty list,
 * writes the count through Stocktaking::save, clears the lines, reports and closes, while export
 * and print reuse StocktakingWindow's helpers.
 */
#include "gui/documents/FullStocktakingWindow.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/documents/Stocktaking.h"
#include "core/documents/StocktakingLines.h"
#include "gui/base/Prompt.h"
#include "gui/bills/BillControls.h"
#include "gui/documents/StocktakingWindow.h"
#include "gui/grid/DataGrid.h"
#include "gui/templates/PrintTemplate.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// The counted quantity is typed as text and read as a number, to as many
// places as typed: a spin box would round weighed goods to its own decimals.
class CountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A frameless, right-aligned line edit looks like the cell itself; the default delegate passes
    // its text back to the model.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    }
};
} // namespace

FullStocktakingWindow::FullStocktakingWindow(QWidget *parent)
    : BaseForm(parent), m_lines(new StocktakingLines(this)), m_grid(new DataGrid(this))
{
    setObjectName(u"TAllPDFrm"_s);
    setWindowTitle(u"库存全面盘点"_s);

    QHBoxLayout *bar = BillControls::toolBar(this, {
        {u"ToolButton1"_s, u"保存单据"_s, [this] { save(); }},
        {u"ToolButton2"_s, u"导出数据"_s, [this] { exportData(); }},
        {u"ToolButton3"_s, u"打印单据"_s, [this] { print(); }},
        {u"ToolButton5"_s, u"返回系统"_s, {}},
    });

    // The count column is made editable and all lines are loaded before the model reaches the
    // grid.
    m_lines->setCountEditable(true);
    m_lines->loadAll(Database::shared());
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(StocktakingWindow::gridColumns(true));
    // Sorting is off, so the next view row is the next model row and the move-down below follows
    // the loaded order.
    m_grid->setSortable(false);
    m_grid->setModel(m_lines);
    const int counted = m_grid->columnOf(u"pdcount"_s);
    auto *count = new CountDelegate(m_grid->view());
    // The text delegate is used only in the counted column; the other columns keep the view's
    // default editing.
    m_grid->view()->setItemDelegateForColumn(counted, count);
    // Enter after a typed count goes on to the next goods item.
    connect(count, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Only SubmitModelCache, the Enter commit, moves down; Tab, Escape and other
                // endings leave the cursor where the view puts it.
                if (hint != QAbstractItemDelegate::SubmitModelCache)
                    return;
                QTableView *view = m_grid->view();
                const QModelIndex at = view->currentIndex();
                const QModelIndex below = at.sibling(at.row() + 1, at.column());
                // On the last row there is no row below, so the cursor stays.
                if (below.isValid())
                    view->setCurrentIndex(below);
            });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);
    resize(860, 600);
    // Ready for the first count.
    m_grid->setCurrentRow(0);
    // The cursor starts in the count column of the first row, so typing begins a count at once.
    m_grid->view()->setCurrentIndex(m_grid->view()->model()->index(0, counted));
    setFocusProxy(m_grid);
}

void FullStocktakingWindow::save()
{
    // An empty list is refused before anything is written.
    if (m_lines->isEmpty()) {
        Prompt::error(this, Stocktaking::noLinesMessage());
        return;
    }
    Stocktaking::save(Database::shared(), *m_lines, Session::operatorId(), true);
    // Lines are cleared after a successful write; if save throws, they stay and the window stays
    // open.
    m_lines->clear();
    Prompt::information(this, Stocktaking::savedMessage());
    accept();
}

void FullStocktakingWindow::exportData()
{
    // Export and print do nothing while there are no lines.
    if (!m_lines->isEmpty())
        StocktakingWindow::exportGrid(*m_grid, this);
}

void FullStocktakingWindow::print()
{
    if (!m_lines->isEmpty())
        StocktakingWindow::report(*m_lines).preview(this);
}

} // namespace smpos

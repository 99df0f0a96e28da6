/*
 * Builds the shared list window: the toolbar, an optional search row, an optional category tree
 * beside the grid, and the grid itself. Subclasses supply rows, rowsOfCategory and the add, edit
 * and delete actions. Every query result passes through showRows, which keeps the cursor on the
 * same key. The window remembers its last query, either a search text or a tree node, so that
 * requery after a save repeats whichever was shown. A subclass adds its tools and filters in its
 * constructor and then calls start.
 */
#include "gui/records/ListWindow.h"

#include "gui/base/RequiredRight.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridExportCommand.h"
#include "gui/grid/GridPrinter.h"
#include "gui/records/RecordEditor.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace smpos {

ListWindow::ListWindow(const Shape &shape, QWidget *parent)
    : BaseForm(parent), m_keyField(shape.keyField), m_toolLayout(new QHBoxLayout),
      m_tools(this, m_toolLayout, 64), m_grid(new DataGrid(this))
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(shape.columns);
    // A double click edits the row as 修改 does, but runs inside Prompt::guard, and does nothing
    // when the key is empty.
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] {
        if (const QString key = currentKey(); !key.isEmpty())
            Prompt::guard(this, [this, key] { editRow(key); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_toolLayout);
    if (!shape.searchHint.isEmpty()) {
        m_filters = new QHBoxLayout;
        auto *caption = new QLabel(u"万能模糊查询："_s, this);
        m_searchBox = new QLineEdit(this);
        m_searchBox->setObjectName(u"Edit1"_s);
        m_searchBox->setMinimumWidth(220);
        // The filter turns Enter in the box into a move to the grid.
        m_searchBox->installEventFilter(this);
        caption->setBuddy(m_searchBox);
        auto *hint = new QLabel(shape.searchHint, this);
        hint->setObjectName(u"Label2"_s);
        m_filters->addWidget(caption);
        m_filters->addWidget(m_searchBox);
        m_filters->addWidget(hint);
        m_filters->addStretch(1);
        layout->addLayout(m_filters);
        connect(m_searchBox, &QLineEdit::textChanged, this, &ListWindow::onSearchEdited);
    }
    if (shape.tree) {
        m_tree = CategoryTree::besideGrid(m_grid, layout);
        connect(m_tree, &CategoryTree::chosen, this, [this](const QString &id) {
            Prompt::guard(this, [this, id] {
                // Recording the node makes requery repeat this category instead of the last text;
                // search clears it again.
                m_node = id;
                showRows(rowsOfCategory(id));
            });
        });
    } else {
        layout->addWidget(m_grid, 1);
    }
    resize(shape.tree ? 980 : 860, 560);
}

ListWindow::~ListWindow() = default;

QToolButton *ListWindow::addTool(Tool tool)
{
    switch (tool) {
    case Tool::Add:
        return m_tools.add(
            u"BtnAdd"_s, u"添加"_s, [this] { addRow(); }, Right::AddRecord);
    case Tool::Edit:
        return m_tools.add(
            u"BtnEdit"_s, u"修改"_s,
            [this] {
                if (const QString key = currentKey(); !key.isEmpty())
                    editRow(key);
            },
            Right::EditRecord);
    case Tool::Delete:
        return m_tools.add(
            u"BtnDelete"_s, u"删除"_s,
            [this] {
                if (const QString key = currentKey(); !key.isEmpty())
                    removeRow(key);
            },
            Right::DeleteRecord);
    case Tool::Refresh:
        return m_tools.add(u"BtnRefresh"_s, u"刷新"_s, [this] { search(QString()); });
    case Tool::Export:
        return m_tools.add(
            u"BtnExport"_s, u"导出"_s,
            [this] {
                GridExportCommand::run(*m_grid, this,
                                       QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
            },
            Right::ExportRecords);
    case Tool::Print:
        return m_tools.add(
            u"BtnPrint"_s, u"打印"_s, [this] { print(); }, Right::PrintRecords);
    case Tool::Close:
        return m_tools.addClose(u"BtnClose"_s);
    }
    return nullptr;
}

void ListWindow::addFilter(QWidget *label, QWidget *control)
{
    Q_ASSERT(m_filters);
    // The search row ends with its stretch, so new widgets go just before it. With caption, box,
    // hint and stretch, count is 4: the label goes in at 3 and the control at 4, and the stretch
    // stays last.
    const int beforeStretch = m_filters->count() - 1;
    m_filters->insertWidget(beforeStretch, label);
    m_filters->insertWidget(beforeStretch + 1, control);
}

void ListWindow::start(bool applyRights)
{
    // Runs after the subclass's addTool calls, so the stretch follows every standard tool.
    m_tools.addStretch();
    if (m_tree)
        m_tree->setCategories(categories());
    search(QString());
    if (applyRights)
        RequiredRight::apply(this);
}

RecordSet ListWindow::rowsOfCategory(const QString &id)
{
    Q_UNUSED(id);
    // Default for windows without a category query: every node shows what an empty search shows.
    return rows(QString());
}

QString ListWindow::currentKey() const
{
    return m_grid->currentValue(m_keyField).toString();
}

void ListWindow::search(const QString &text)
{
    // A text search leaves tree mode, so requery repeats the text.
    m_node.reset();
    m_lastText = text.trimmed();
    showRows(rows(m_lastText));
}

void ListWindow::requery()
{
    showRows(m_node ? rowsOfCategory(*m_node) : rows(m_lastText));
}

void ListWindow::showRows(RecordSet rows)
{
    // The key is read before the record set is replaced; after the swap the grid's current row
    // belongs to the new rows. Example: with the cursor on key 0012 and 0012 now the third shown
    // row, the cursor moves to that row; if 0012 is gone, the grid keeps whatever row setRecordSet
    // left.
    const QString keep = currentKey();
    m_grid->setRecordSet(std::move(rows));
    if (keep.isEmpty())
        return;
    // Only rows the grid shows are searched for the kept key.
    for (int row : m_grid->shownRows()) {
        if (m_grid->value(row, m_keyField).toString() == keep) {
            m_grid->setCurrentRow(row);
            break;
        }
    }
}

void ListWindow::onSearchEdited()
{
    // Each change of the text runs a full search.
    Prompt::guard(this, [this] { search(m_searchBox->text()); });
}

void ListWindow::print()
{
    GridPrinter(m_grid->snapshot(), {printHeader()}).preview(this);
}

void ListWindow::openEditor(RecordEditor &editor)
{
    // In add mode the editor emits saved once per stored row, so the list is refreshed after each
    // one while the editor stays open.
    connect(&editor, &RecordEditor::saved, this,
            [this](EditMode mode) { Prompt::guard(this, [this, mode] { afterSave(mode); }); });
    Prompt::current().exec(editor);
}

void ListWindow::afterSave(EditMode mode)
{
    Q_UNUSED(mode);
    // The default ignores the mode and requeries, keeping the cursor on its key when it is still
    // listed.
    requery();
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter moves the focus to the grid and is consumed, so it is not passed on to
        // BaseForm::eventFilter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_grid->view()->setFocus();
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

} // namespace smpos

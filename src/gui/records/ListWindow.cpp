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
    : BaseForm(parent), m_keyField(shape.keyField), m_tools(new QHBoxLayout),
      m_grid(new DataGrid(this))
{
    setObjectName(shape.objectName);
    setWindowTitle(shape.caption);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setColumns(shape.columns);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, [this] {
        if (const QString key = currentKey(); !key.isEmpty())
            Prompt::guard(this, [this, key] { editRow(key); });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_tools);
    if (!shape.searchHint.isEmpty()) {
        m_filters = new QHBoxLayout;
        auto *caption = new QLabel(u"万能模糊查询："_s, this);
        m_searchBox = new QLineEdit(this);
        m_searchBox->setObjectName(u"Edit1"_s);
        m_searchBox->setMinimumWidth(220);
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
        return addTool(u"BtnAdd"_s, u"添加"_s, 310, [this] { addRow(); });
    case Tool::Edit:
        return addTool(u"BtnEdit"_s, u"修改"_s, 311, [this] {
            if (const QString key = currentKey(); !key.isEmpty())
                editRow(key);
        });
    case Tool::Delete:
        return addTool(u"BtnDelete"_s, u"删除"_s, 312, [this] {
            if (const QString key = currentKey(); !key.isEmpty())
                removeRow(key);
        });
    case Tool::Refresh:
        return addTool(u"BtnRefresh"_s, u"刷新"_s, 0, [this] { search(QString()); });
    case Tool::Export:
        return addTool(u"BtnExport"_s, u"导出"_s, 314, [this] {
            GridExportCommand::run(*m_grid, this,
                                   QDateTime::currentDateTime().toString(u"yyMMddHHmmss"_s));
        });
    case Tool::Print:
        return addTool(u"BtnPrint"_s, u"打印"_s, 313, [this] { print(); });
    case Tool::Close: {
        QToolButton *close = addTool(u"BtnClose"_s, u"返回系统"_s, 0, {});
        connect(close, &QToolButton::clicked, this, &QDialog::reject);
        return close;
    }
    }
    return nullptr;
}

QToolButton *ListWindow::addTool(const QString &objectName, const QString &caption, int right,
                                 const std::function<void()> &handler)
{
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumWidth(64);
    RequiredRight::set(button, right);
    if (handler)
        connect(button, &QToolButton::clicked, this,
                [this, handler] { Prompt::guard(this, handler); });
    m_tools->addWidget(button);
    return button;
}

void ListWindow::addFilter(QWidget *label, QWidget *control)
{
    Q_ASSERT(m_filters);
    const int beforeStretch = m_filters->count() - 1;
    m_filters->insertWidget(beforeStretch, label);
    m_filters->insertWidget(beforeStretch + 1, control);
}

void ListWindow::start(bool applyRights)
{
    m_tools->addStretch(1);
    if (m_tree)
        m_tree->setCategories(categories());
    search(QString());
    if (applyRights)
        RequiredRight::apply(this);
}

RecordSetPtr ListWindow::rowsOfCategory(const QString &id)
{
    Q_UNUSED(id);
    return rows(QString());
}

QString ListWindow::currentKey() const
{
    return m_grid->currentValue(m_keyField).toString();
}

void ListWindow::search(const QString &text)
{
    m_node.reset();
    m_lastText = text.trimmed();
    showRows(rows(m_lastText));
}

void ListWindow::requery()
{
    showRows(m_node ? rowsOfCategory(*m_node) : rows(m_lastText));
}

void ListWindow::showRows(RecordSetPtr rows)
{
    const QString keep = currentKey();
    m_grid->setRecordSet(std::move(rows));
    if (keep.isEmpty())
        return;
    for (int row : m_grid->shownRows()) {
        if (m_grid->value(row, m_keyField).toString() == keep) {
            m_grid->setCurrentRow(row);
            break;
        }
    }
}

void ListWindow::onSearchEdited()
{
    Prompt::guard(this, [this] { search(m_searchBox->text()); });
}

void ListWindow::print()
{
    GridPrinter(m_grid->snapshot(), {printHeader()}).preview(this);
}

void ListWindow::openEditor(RecordEditor &editor)
{
    connect(&editor, &RecordEditor::saved, this,
            [this](EditMode mode) { Prompt::guard(this, [this, mode] { afterSave(mode); }); });
    Prompt::current().exec(editor);
}

void ListWindow::afterSave(EditMode mode)
{
    Q_UNUSED(mode);
    requery();
}

bool ListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_grid->view()->setFocus();
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

} // namespace smpos

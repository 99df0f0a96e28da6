#pragma once

#include "core/base/EditMode.h"
#include "core/base/Refusal.h"
#include "core/data/RecordSet.h"
#include "core/grid/GridColumn.h"
#include "gui/base/BaseForm.h"
#include "gui/base/Prompt.h"
#include "gui/controls/ToolRow.h"
#include "gui/records/CategoryTree.h"

#include <functional>
#include <optional>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace smpos {

class DataGrid;
class RecordEditor;

// The list windows of the master data: a toolbar, an optional category tree,
// an optional search box that searches while the user types, and the
// read-only grid with its footer. A window states its columns and key field,
// the query behind the search (and behind a tree node), and what add, edit
// and delete do; the base keeps the row under the cursor across requeries,
// opens editors, exports and prints.
//
// The subclass builds its tools in its constructor and ends it with start(),
// which fills the tree, runs the first search and applies the rights.
class ListWindow : public BaseForm
{
    Q_OBJECT

public:
    ~ListWindow() override;

    DataGrid *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_searchBox; }
    CategoryTree *tree() const { return m_tree; }

    // The key of the row under the cursor; empty when the grid is empty.
    QString currentKey() const;

    // Lists the rows the search finds for the text (the box keeps its own
    // text), as "刷新" does with an empty one.
    void search(const QString &text);
    // Runs the last search or tree node again, keeping the row under the
    // cursor when it is still listed.
    void requery();

protected:
    struct Shape
    {
        QString objectName;
        QString caption;
        QString keyField;
        QList<GridColumn> columns;
        bool tree = false;
        // The hint beside "万能模糊查询："; empty: the window has no search box.
        QString searchHint{};
    };

    // The standard tools, with their captions and rights: 添加 310, 修改 311,
    // 删除 312, 刷新, 导出 314, 打印 313, 返回系统. Edit and delete act on the
    // row under the cursor and do nothing on an empty grid.
    enum class Tool
    {
        Add,
        Edit,
        Delete,
        Refresh,
        Export,
        Print,
        Close
    };

    ListWindow(const Shape &shape, QWidget *parent);

    QToolButton *addTool(Tool tool);
    // The toolbar, for a window's own tools.
    ToolRow &tools() { return m_tools; }
    // A control of the window's own beside the search box, such as a status filter.
    void addFilter(QWidget *label, QWidget *control);

    void start(bool applyRights = true);

    // The rows the search finds; text is trimmed.
    virtual RecordSet rows(const QString &text) = 0;
    virtual QList<CategoryTree::Node> categories() { return {}; }
    // The rows of a tree node; an empty id is the root.
    virtual RecordSet rowsOfCategory(const QString &id);

    virtual void addRow() {}
    virtual void editRow(const QString &key) { Q_UNUSED(key); }
    virtual void removeRow(const QString &key) { Q_UNUSED(key); }
    // "打印": the grid in the print preview under this header.
    virtual QString printHeader() const { return {}; }
    virtual void print();

    // Shows the editor modally; each save runs afterSave with its mode.
    void openEditor(RecordEditor &editor);
    virtual void afterSave(EditMode mode);

    // Shows a refusal as an error; true when there was one.
    template <typename Field> bool refused(const std::optional<Refusal<Field>> &refusal)
    {
        if (!refusal)
            return false;
        Prompt::error(this, refusal->message);
        return true;
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows(RecordSet rows);
    void onSearchEdited();

    QString m_keyField;
    QHBoxLayout *m_toolLayout;
    ToolRow m_tools;
    QHBoxLayout *m_filters = nullptr;
    CategoryTree *m_tree = nullptr;
    QLineEdit *m_searchBox = nullptr;
    DataGrid *m_grid;
    // The last query: a search text, or a tree node when m_node is set.
    QString m_lastText;
    std::optional<QString> m_node;
};

} // namespace smpos

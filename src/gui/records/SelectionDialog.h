#pragma once

#include "core/data/RecordSet.h"
#include "core/grid/GridColumn.h"
#include "gui/base/BaseForm.h"
#include "gui/records/CategoryTree.h"

#include <QVariant>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace smpos {

class DataGrid;

// The dialogs that let a window pick one goods item, client or supplier. The
// caller may put a text into the search box, runs the dialog modally and, when
// it ends accepted, reads the fields it needs from the chosen row:
//
//     GoodsSelectionDialog pick(this);
//     pick.searchBox()->setText(typed);
//     if (Prompt::current().exec(pick) == QDialog::Accepted)
//         addLine(pick.value(u"goodsid"_s).toString());
//
// It ends accepted only through "选择" (a double click, Enter in the grid)
// while the grid has a row; "取消" and Esc cancel. Enter in the search box
// and the arrow keys anywhere move to the grid.
class SelectionDialog : public BaseForm
{
    Q_OBJECT

public:
    ~SelectionDialog() override;

    DataGrid *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_searchBox; }
    CategoryTree *tree() const { return m_tree; }

    // A field of the chosen row; invalid when the grid is empty.
    QVariant value(const QString &field) const;

    // Lists what the trimmed text of the search box finds.
    void search();
    // "选择": accepts when the grid has a row.
    void choose();

protected:
    struct Shape
    {
        QString objectName;
        QString caption;
        QList<GridColumn> columns;
        bool tree = false;
    };

    SelectionDialog(const Shape &shape, QWidget *parent);

    virtual RecordSet rows(const QString &text) = 0;
    virtual QList<CategoryTree::Node> categories() { return {}; }
    // The rows of a tree node; an empty id is the root.
    virtual RecordSet rowsOfCategory(const QString &id);
    // What the dialog does when first shown: by default it fills the tree
    // and searches for the caller's text.
    virtual void opening();

    // Off: typing does not search; Enter in the search box does.
    void setInstant(bool on) { m_instant = on; }
    bool isInstant() const { return m_instant; }
    // On: any character key in the grid picks the row, not only Enter.
    void setPickOnAnyKey(bool on) { m_pickOnAnyKey = on; }
    // A control of the dialog's own under the grid, after the grid in tab order.
    void addOption(QWidget *option);
    void fillTree();
    void showRows(RecordSet rows);

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool moveToGrid();

    DataGrid *m_grid;
    QLineEdit *m_searchBox;
    CategoryTree *m_tree = nullptr;
    QVBoxLayout *m_options;
    QPushButton *m_choose;
    QPushButton *m_cancel;
    QWidget *m_lastBeforeButtons = nullptr;
    bool m_instant = true;
    bool m_pickOnAnyKey = false;
    bool m_opened = false;
};

} // namespace smpos

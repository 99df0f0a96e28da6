#pragma once

#include "core/data/RecordSet.h"
#include "core/grid/GridColumn.h"
#include "core/grid/GridSnapshot.h"

#include <QFrame>

class QAbstractItemModel;
class QScrollBar;
class QTableView;

namespace smpos {

class DataGridFooter;
class DataGridHeader;
class GridModel;
class GridSortModel;
class RecordSetModel;

// The data grid of every list, bill and report window. The window names its
// columns, then hands the grid a query's rows or its bill's line table:
//
//     grid->setColumns({
//         {u"goodsid"_s, u"商品编码"_s, {}, GridColumn::Footer::fixed(u"合计："_s)},
//         {u"cmoney"_s, u"金额"_s, u"￥0.00"_s, GridColumn::Footer::sum()},
//     });
//     grid->setRecordSet(db.query(sql, params)); // no row: an empty grid
//
// Rows are selected whole. Clicking a title sorts the shown rows by it (again
// for the other direction) without a new query; Ctrl+F opens the find dialog.
// Rows are told by their place in the query result or line table ("source
// row"), whatever order they are shown in.
class DataGrid : public QFrame
{
    Q_OBJECT

public:
    enum class Match
    {
        Anywhere, // the text occurs in the cell
        Whole,    // the cell is the text
        Beginning // the cell starts with the text
    };

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;
    // -1 when no column shows the field.
    int columnOf(const QString &field) const;
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;
    void setColumnReadOnly(int column, bool readOnly);
    int columnWidth(int column) const;

    // Shows a query's rows; an empty set (no row came back) shows none.
    void setRecordSet(RecordSet rows);
    // The rows shown from a query; an empty set while the grid shows another model.
    const RecordSet &recordSet() const;
    // Shows another model's rows, such as a bill's line table; not owned.
    void setModel(QAbstractItemModel *model);

    int rowCount() const;
    // Source rows in the order shown.
    QList<int> shownRows() const;
    // The displayed text of a cell, by source row.
    QString text(int row, int column) const;
    // Any field of a source row, shown in a column or not.
    QVariant value(int row, const QString &field) const;

    // The row under the cursor, -1 when the grid is empty.
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString &field) const;

    // The footer cell's text ("合计：", "12条记录", "￥35.00").
    QString footerText(int column) const;

    void setSortable(bool sortable);
    void sortByColumn(int column, Qt::SortOrder order);
    // Back to the order of the query or line table.
    void clearSort();

    // Scales the shown columns, keeping their proportions, so that together
    // they fill the grid's width, as report windows want.
    void setFitToWidth(bool on);

    // Numbers the shown rows from 1 in a column at the left.
    void setRowNumbers(bool on);
    bool hasRowNumbers() const;

    // Finds the next shown row after the current one (going round to the top)
    // whose cell in `column` (-1: any shown column) matches; it becomes the
    // current row. False when no row matches.
    bool find(const QString &text, int column = -1, Match match = Match::Anywhere,
              bool caseSensitive = false);
    // The find dialog, through the prompt service.
    void showFind();

    // The column layout (order, widths, visibility) and row height kept in an
    // INI file such as goodsdbgridlayout.ini.
    void saveLayout(const QString &iniFile,
                    const QString &section = QStringLiteral("gridlayout")) const;
    void restoreLayout(const QString &iniFile,
                       const QString &section = QStringLiteral("gridlayout"));

    // The grid as it stands, for export and print: shown columns in their
    // order with their widths, rows in the shown order, the footer.
    GridSnapshot snapshot() const;

    QTableView *view() const { return m_view; }
    DataGridHeader *header() const { return m_header; }
    DataGridFooter *footer() const { return m_footer; }
    GridModel *gridModel() const { return m_model; }

signals:
    void currentRowChanged(int row);
    void rowDoubleClicked(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Sizes the columns so that their titles, values and totals show whole:
    // fitted to the grid's width, or grown where the defined width is too
    // narrow (but for widths the user set).
    void fitColumns();
    void growToContent();
    // What each column's title, values and footer need.
    void measureContent();
    int sourceRow(int shownRow) const;
    int shownRow(int sourceRow) const;
    void updateEditTriggers();
    void updateFooter();
    void ensureCurrentRow();

    GridModel *m_model;
    GridSortModel *m_sort;
    RecordSetModel *m_rows;
    QTableView *m_view;
    DataGridHeader *m_header;
    DataGridFooter *m_footer;
    QScrollBar *m_scroll;
    QString m_lastFind;
    bool m_sortable = true;
    bool m_fitToWidth = false;
    bool m_fitting = false;
    bool m_measurePending = false;
    // The widths fitting keeps the proportions of: as defined, restored or
    // set by the user; 0 for a column that takes the width of its content.
    QList<int> m_baseWidths;
    // What each column's title, values and footer want, and the least they
    // must have (a long name may be cut to a short one).
    QList<int> m_contentWidths;
    QList<int> m_leastWidths;
    QList<bool> m_userWidths;
};

} // namespace smpos

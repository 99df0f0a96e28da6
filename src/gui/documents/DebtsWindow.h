#pragma once

#include "core/documents/Debts.h"
#include "gui/base/BaseForm.h"
#include "gui/templates/PrintTemplate.h"

class QLineEdit;
class QTabWidget;
class QToolButton;

namespace smpos {

class DataGrid;

// "应收应付管理": the open documents of clients (first page) and suppliers
// (second page), searched while typing, and the settlements on them: one
// document, a total over a party's oldest documents, the record of one
// document and the log of a period. Prints and exports the page's list.
class DebtsWindow : public BaseForm
{
    Q_OBJECT

public:
    using Side = Debts::Side;

    explicit DebtsWindow(QWidget *parent = nullptr);

    // The page shown: receivables or payables.
    Side side() const;
    void showSide(Side side);
    DataGrid *grid(Side side) const;
    QLineEdit *searchEdit(Side side) const;

    // The page's list for its search text.
    void query(Side side, const QString &search);
    // The shown page's list with an empty search box.
    void requery();
    // "应收款冲减" / "应付款冲减", for the row under the cursor.
    void settleDocument();
    // "汇总冲减".
    void settleTotal();
    // "查看冲减记录", for the row under the cursor.
    void showSettlements();
    // "查看历史冲减".
    void showLog();
    // "打印数据" and the template it fills.
    void printList();
    PrintTemplate listReport() const;
    // "导出数据".
    void exportList();

private:
    QWidget *buildPage(Side side);
    void pageChanged();

    QTabWidget *m_pages;
    DataGrid *m_grids[2];
    QLineEdit *m_searches[2];
    QToolButton *m_settleButton;
};

} // namespace smpos

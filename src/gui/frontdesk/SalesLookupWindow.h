#pragma once

#include "core/frontdesk/RawPrintJob.h"
#include "core/frontdesk/SalesLookup.h"
#include "gui/base/BaseForm.h"
#include "gui/templates/PrintTemplate.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace smpos {

class DataGrid;
class DatePresetBar;

// "销售单查询" (or, for purchases, "采购单查询"): saved documents by date,
// party, number and type, the lines of the one under the cursor, and the
// commands on it: delete with a reason, print the list, the document or a
// receipt copy, export the list. Reads the shop's connection, the station
// settings and the logged-in operator.
class SalesLookupWindow : public BaseForm
{
    Q_OBJECT

public:
    using Kind = SalesLookup::Kind;

    explicit SalesLookupWindow(Kind kind, QWidget *parent = nullptr);
    ~SalesLookupWindow() override;

    Kind kind() const { return m_lookup.kind(); }
    DatePresetBar *dateBar() const { return m_dates; }
    DataGrid *documentGrid() const { return m_documents; } // DBGridEh2
    DataGrid *lineGrid() const { return m_lines; }         // DBGridEh1

    // "查询": the documents of the criteria; the lines follow the cursor.
    void query();
    // The name field's button: the client (supplier) selection dialog puts
    // the chosen name into the field.
    void chooseName();
    // "删除" and "删除单据": asks, takes a reason, deletes, queries again.
    void removeDocument();
    // "打印单据列表", "打印单据", "打印小票", "导出EXCEL".
    void printList();
    void printDocument();
    void printReceipt();
    void exportList();

    // The two templates filled as the print commands show them.
    PrintTemplate listReport() const;
    PrintTemplate documentReport() const;

    // How a receipt copy reaches a receipt printer that takes text.
    void setReceiptSender(RawPrintJob::Sender sender) { m_receiptSender = std::move(sender); }

private:
    void buildToolbar(QVBoxLayout *layout);
    QWidget *buildCriteria();
    void showLines();
    QString currentDocument() const;

    SalesLookup m_lookup;
    RawPrintJob::Sender m_receiptSender = &RawPrintJob::send;
    DatePresetBar *m_dates;     // ComboBox1, DateTimePicker1, DateTimePicker2
    QLabel *m_nameLabel;        // "客户名称：" / "供 应 商："
    QLineEdit *m_name;          // ButtonEdit1
    QLineEdit *m_number;        // Edit1
    QGroupBox *m_typeBox;       // RadioGroup1
    QButtonGroup *m_types;      // ids follow SalesLookup::Types
    QPushButton *m_queryButton; // "查询"
    QGroupBox *m_documentBox;   // "销售单列表"
    QGroupBox *m_lineBox;       // "销售单据明细"
    DataGrid *m_documents;
    DataGrid *m_lines;
    QToolButton *m_deleteButton; // right 222
    bool m_querying = false;
};

} // namespace smpos

#pragma once

#include "gui/base/BaseForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace smpos {

class DataGrid;
class LabeledEdit;
class LineTable;
class PrintTemplate;
class StockEntryPanel;

// "其它库存变动": goods taken in or given out for a reason the shop keeps as a
// stock change type (a loss, a gift, an overflow). The type's direction
// decides whether the lines come in or go out; its name is the document's
// type. No party, no payment.
class OtherStockChangeWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit OtherStockChangeWindow(QWidget *parent = nullptr);

    LineTable &lines() { return *m_lines; }
    StockEntryPanel &entryPanel() { return *m_entry; }

    // "添加": the panel's goods as a line, or onto the line of the same goods
    // when the station merges them.
    void addLine();
    void deleteLine();
    // The line editor on the current line.
    void editLine();
    void save();
    void print();
    // The bill as "打印单据" prints it.
    PrintTemplate report() const;

    // Asks before unsaved lines are thrown away.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTypes();
    void newBill();

    LineTable *m_lines;
    QLineEdit *m_number; // Edit1
    QDateEdit *m_date;   // DateTimePicker1
    QComboBox *m_types;  // ComboBox2
    StockEntryPanel *m_entry;
    DataGrid *m_grid;      // DBGridEh1
    LabeledEdit *m_remark; // LabeledEdit1
    // The number the window proposed; one the user typed over is his own.
    QString m_proposed;
};

} // namespace smpos

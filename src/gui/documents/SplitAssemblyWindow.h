#pragma once

#include "gui/base/BaseForm.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace smpos {

class DataGrid;
class LabeledEdit;
class LineTable;
class PrintTemplate;
class StockEntryPanel;

// "拆分与组装": stock of one goods item turned into stock of others. A split
// takes the head goods of the upper panel out and brings the lines in (a
// carton into pieces), setting the pieces' last price and weighted cost; an
// assembly takes the lines out and brings the head goods in.
class SplitAssemblyWindow : public BaseForm
{
    Q_OBJECT

public:
    enum class Mode
    {
        Split,
        Assembly,
    };

    explicit SplitAssemblyWindow(QWidget *parent = nullptr);

    Mode mode() const;
    void setMode(Mode mode);

    LineTable &lines() { return *m_lines; }
    // The head goods.
    StockEntryPanel &upperPanel() { return *m_upper; }
    // The goods that become lines.
    StockEntryPanel &lowerPanel() { return *m_lower; }

    void addLine();
    void deleteLine();
    void save();
    void print();
    // The bill as "打印单据" prints it.
    PrintTemplate report() const;

private:
    void modeChosen();
    void newBill();

    LineTable *m_lines;
    QLineEdit *m_number;      // Edit1
    QDateEdit *m_date;        // DateTimePicker1
    QRadioButton *m_split;    // RadioButton1
    QRadioButton *m_assembly; // RadioButton2
    StockEntryPanel *m_upper; // GroupBox2
    StockEntryPanel *m_lower; // GroupBox3
    DataGrid *m_grid;         // DBGridEh1
    LabeledEdit *m_remark;    // LabeledEdit1
    QString m_proposed;
};

} // namespace smpos

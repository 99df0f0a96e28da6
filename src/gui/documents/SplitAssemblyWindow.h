#pragma once

#include "gui/bills/BillLinesWindow.h"

class QRadioButton;

namespace smpos {

class GoodsEntryPanel;

// "拆分与组装": stock of one goods item turned into stock of others. A split
// takes the head goods of the upper panel out and brings the lines in (a
// carton into pieces), setting the pieces' last price and weighted cost; an
// assembly takes the lines out and brings the head goods in.
class SplitAssemblyWindow : public BillLinesWindow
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

    // The head goods.
    GoodsEntryPanel &upperPanel() { return *m_upper; }
    // The goods that become lines.
    GoodsEntryPanel &lowerPanel() { return *m_lower; }

    void save();
    PrintTemplate report() const override;

protected:
    void newBill() override;

private:
    void modeChosen();

    QRadioButton *m_split;    // RadioButton1
    QRadioButton *m_assembly; // RadioButton2
    GoodsEntryPanel *m_upper; // GroupBox2
    GoodsEntryPanel *m_lower; // GroupBox3
};

} // namespace smpos

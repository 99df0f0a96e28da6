#pragma once

#include "core/data/RecordSet.h"
#include "core/grid/LineTable.h"
#include "gui/base/BaseForm.h"

#include <optional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace smpos {

class CategoryTree;
class DataGrid;
class PrintTemplate;

// "条码打印": price labels for goods found by category or search. The
// working list holds each goods item with the chosen sale price and a tick;
// its cells may be changed for the labels without touching the goods. The
// ticked rows print through the barcoderpt template, each label encoding the
// goods number or the goods barcode.
class LabelPrintWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit LabelPrintWindow(const QString &programFolder, QWidget *parent = nullptr);
    ~LabelPrintWindow() override;

    DataGrid *grid() const { return m_grid; }
    CategoryTree *tree() const { return m_tree; }
    // issel, goodsid, goodsname, barcode, isstop, price.
    LineTable &workingList() { return m_rows; }

    // Fills the working list, ticks cleared.
    void search(const QString &text);
    void showCategory(const QString &categoryId);
    // "全选" and "全部取消".
    void tickAll(bool ticked);
    // The labels of the ticked rows; nothing when none is ticked.
    std::optional<PrintTemplate> labels() const;
    // "打印": the labels in the preview.
    void print();

private:
    int priceIndex() const;
    void fill(const RecordSet &rows);

    QString m_programFolder;
    LineTable m_rows;
    CategoryTree *m_tree;        // TV1
    QLineEdit *m_search;         // Edit1
    QComboBox *m_price;          // ComboBox1
    QRadioButton *m_byNumber;    // "商品编号"
    QRadioButton *m_byBarcode;   // "商品条码"
    DataGrid *m_grid;            // DBGridEh1
};

} // namespace smpos

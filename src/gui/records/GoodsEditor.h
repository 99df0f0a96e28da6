#pragma once

#include "core/masterdata/Goods.h"
#include "gui/records/RecordEditor.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace smpos {

class MoneyEdit;
class NumberEdit;

// "商品资料编辑": one goods item. Choosing a category brings its unit and stock
// bounds (and, when the station proposes numbers, a number); the short code
// follows the name; sale price 1 is copied into the other sale prices and the
// lowest price, and a new item's purchase price into its cost and last
// purchase price. In add mode the editor stays open after a save, keeping the
// category and proposing the next number, so that goods of one category go in
// one after another.
class GoodsEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the item with the given number. programFolder holds
    // defItem.dat, the shop's sale-price names.
    GoodsEditor(EditMode mode, const QString &goodsId, const QString &programFolder,
                QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCategories();
    void load();
    void categoryChosen();
    void copySalePrice();
    void copyPurchasePrice();
    void editPriceNames();
    QString categoryId() const;

    QString m_goodsId;
    QString m_programFolder;
    QComboBox *m_category;
    QLineEdit *m_name;
    QLineEdit *m_shortCode;
    QLineEdit *m_unit;
    QLineEdit *m_number;
    QLineEdit *m_barcode;
    QLineEdit *m_spec;
    NumberEdit *m_maxCount;
    NumberEdit *m_minCount;
    std::array<MoneyEdit *, 4> m_salePrices{};
    MoneyEdit *m_minSalePrice;
    MoneyEdit *m_inPrice;
    MoneyEdit *m_costPrice;
    MoneyEdit *m_priorPrice;
    QLabel *m_priceNames;
    QPlainTextEdit *m_remark;
    QCheckBox *m_special;
    QCheckBox *m_stopped;
    QCheckBox *m_noPoints;
};

} // namespace smpos

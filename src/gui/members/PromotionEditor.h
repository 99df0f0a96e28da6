#pragma once

#include "gui/records/RecordEditor.h"

#include <array>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace smpos {

class MoneyEdit;

// "商品促销编辑": one promotion, addressed by its id. The goods item is found
// by Enter in its number (or picked with the button), which presets the
// promotion prices to its sale prices. After an add the editor stays open
// for the next promotion, keeping the dates and the discount choice.
class PromotionEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the promotion with the given id.
    PromotionEditor(EditMode mode, int promotionId, QWidget *parent = nullptr);

    // Enter in the goods number: part of the number, name, short code or barcode.
    void lookUpGoods();
    // The button beside the number: the goods selection dialog.
    void chooseGoods();

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override { return {}; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void showGoods(const QString &text, bool exact, bool presetPrices);
    void pickAmong(const QString &text);

    int m_promotionId;
    QLineEdit *m_goods;        // VelLabeledEdit1
    QToolButton *m_choose;     // SpeedButton1
    QLineEdit *m_name;         // VelLabeledEdit2
    QLineEdit *m_barcode;      // VelLabeledEdit3
    QLineEdit *m_spec;         // VelLabeledEdit4
    QDateEdit *m_firstDay;     // DateTimePicker1
    QDateEdit *m_lastDay;      // DateTimePicker2
    std::array<MoneyEdit *, 4> m_prices{}; // ATCurrencyEdit1..4
    QCheckBox *m_allowDiscount; // CheckBox1
};

} // namespace smpos

#pragma once

#include "gui/records/RecordEditor.h"

class QLineEdit;

namespace smpos {

class NumberEdit;

// "兑换商品编辑": one gift. The number is fixed once the gift exists; after
// an add the editor stays open, cleared, for the next gift.
class GiftEditor : public RecordEditor
{
    Q_OBJECT

public:
    // Edit mode loads the gift with the given number.
    GiftEditor(EditMode mode, const QString &giftId, QWidget *parent = nullptr);

protected:
    bool store() override;
    void prepareNext() override;
    QString savedMessage() const override;

private:
    void load();

    QString m_giftId;
    QLineEdit *m_number;   // edtGoodsid
    QLineEdit *m_name;     // edtName
    QLineEdit *m_barcode;  // edtBarcode
    QLineEdit *m_unit;     // edtUnit
    NumberEdit *m_stock;   // cneCurnum
    NumberEdit *m_points;  // cneIntegral
};

} // namespace smpos

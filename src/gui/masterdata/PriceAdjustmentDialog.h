#pragma once

#include "gui/base/BaseForm.h"

#include <array>

class QCheckBox;
class QPushButton;

namespace smpos {

class NumberEdit;

// Raises (or lowers) the chosen sale prices of all goods by a percentage of
// each item's purchase price. The price boxes carry the shop's sale-price
// names. Each "确定" applies again to the prices as they stand; the dialog
// stays open until "取消".
class PriceAdjustmentDialog : public BaseForm
{
    Q_OBJECT

public:
    explicit PriceAdjustmentDialog(const QString &programFolder, QWidget *parent = nullptr);

    // Presses "确定".
    void adjust();

private:
    NumberEdit *m_percent;
    std::array<QCheckBox *, 4> m_prices{};
    QCheckBox *m_leaveStopped;
    QCheckBox *m_leaveSpecial;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

} // namespace smpos

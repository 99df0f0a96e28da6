#pragma once

#include "gui/documents/BillWindow.h"

#include <array>

class QComboBox;

namespace smpos {

// "销售开单" and "销售退货": goods sold to a client outside the front desk or
// taken back from him. The client brings his price level and discount; a line
// keeps the level's price and the goods' cost price, and the goods' prices
// stay as they are. A sale is refused while stock does not cover a line,
// unless the station lets goods go beyond stock. In edit mode the window
// shows a stored document and its save replaces it.
class WholesaleWindow : public BillWindow
{
    Q_OBJECT

public:
    enum Mode
    {
        Sale,
        Return
    };
    Q_ENUM(Mode)

    explicit WholesaleWindow(Mode mode, QWidget *parent = nullptr);
    // Edit mode: shows a stored document (DocumentPosting::stored), a sale
    // return as a return and anything else as a sale. The first save replaces
    // it, under its own number unless another is typed; then the window goes
    // on as a new bill.
    explicit WholesaleWindow(const Document &stored, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isEditing() const { return !replacedNumber().isEmpty(); }

    // The party box: the client selection, bringing his discount and level.
    void chooseParty() override;
    // "新增客户": the client editor in add mode.
    void addClient();
    // The price level box, 0 = 售价1 .. 3 = 售价4.
    void setPriceLevel(int level);
    int priceLevel() const;

protected:
    double takeGoods(const BillEntry::Goods &goods) override;
    void addEntryFields(QVariantMap &line) const override;
    double entryDiscount() const override { return m_clientDiscount; }
    void clearEntryExtras() override;
    void billReset() override;
    void addVariables(TemplateVariables &variables) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static Shape shapeOf(Mode mode);
    void levelChosen();

    Mode m_mode;
    QLineEdit *m_spec;    // edtspec
    QLineEdit *m_barcode; // edtbarcode, hidden
    QComboBox *m_level;   // ComboBox3
    // The sale prices of the goods last looked up, by level.
    std::array<double, 4> m_salePrices{};
    double m_costPrice = 0;      // of the goods last looked up
    double m_clientDiscount = 1; // the chosen client's
    bool m_forwardingKey = false;
};

} // namespace smpos

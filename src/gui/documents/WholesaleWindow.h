#pragma once

#include "gui/documents/BillWindow.h"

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
    void billReset() override;
    void addVariables(TemplateVariables &variables) const override;

private:
    static Shape shapeOf(Mode mode);

    Mode m_mode;
};

} // namespace smpos

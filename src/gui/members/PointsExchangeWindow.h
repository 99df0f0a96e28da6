#pragma once

#include "core/members/PointsExchange.h"
#include "gui/base/BaseForm.h"

class QLineEdit;
class QPushButton;

namespace smpos {

class DataGrid;

// "积分兑换商品": the exchange counter. A member is found by his card number,
// name or short code (a card reader's framing characters are dropped as they
// come), gifts are collected from the gift grid into the exchange list, and
// "保存" writes the exchange as one unit of work.
class PointsExchangeWindow : public BaseForm
{
    Q_OBJECT

public:
    explicit PointsExchangeWindow(QWidget *parent = nullptr);
    ~PointsExchangeWindow() override;

    DataGrid *giftGrid() const { return m_gifts; }       // DBGridEh1
    DataGrid *exchangeGrid() const { return m_lines; }   // DBGridEh2
    const PointsExchange &exchange() const { return m_exchange; }

    // Enter in the member search.
    void findMember();
    // Lists the gifts whose number, name or short code hold the text.
    void searchGifts(const QString &text);
    // Double click or Enter on the gift grid: a line of the gift under the cursor.
    void addGift();
    // Double click on the exchange list.
    void removeLine();
    // "保存".
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showMember();

    PointsExchange m_exchange;
    QLineEdit *m_memberSearch; // edtFindMem
    QLineEdit *m_memberId;     // edtMemID
    QLineEdit *m_memberName;   // edtname
    QLineEdit *m_points;       // edtIntegral
    QLineEdit *m_giftSearch;   // edtFindGoods
    DataGrid *m_gifts;
    DataGrid *m_lines;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

} // namespace smpos

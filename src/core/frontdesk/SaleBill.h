#pragma once

#include "core/frontdesk/SaleGoods.h"
#include "core/frontdesk/SaleMember.h"
#include "core/frontdesk/ScaleLabel.h"
#include "core/grid/LineTable.h"

#include <QObject>

namespace smpos {

class Database;

// The bill the cashier is building: its lines and its member. It lives in
// memory until the checkout writes it; nothing here writes to the database.
//
// The lines are a LineTable with the fields the grid, the checkout, the held
// bills and the receipt read: goodsid, goodsname, unit, saleprice (the
// member's price), ckprice (cost when entered), rebate, totalmoney, salecount,
// reprice (price after discount), spec, NoIntegral, barcode. A line's
// totalmoney is kept to the fen (Formats::amount) whenever it is worked out,
// so the grid, the receipt and the stored document show the same amounts
// and the bill's amount is their sum.
class SaleBill : public QObject
{
    Q_OBJECT

public:
    // What the till's settings say about entering goods.
    struct Rules
    {
        int decimals = 2;           // XiaoshuW
        bool mergeSameGoods = true; // bSameAdd
        bool useScaleLabels = false;
        ScaleLabel::Format scale;
        bool amountLabels = false; // scale labels carry the amount, not the weight
    };

    enum class Entry
    {
        Added,    // a new line
        Merged,   // one more of a line already on the bill
        Checkout, // nothing typed: the cashier wants to pay
        NotFound, // "没有此商品信息！"
        Several,  // the cashier must choose in the goods dialog
        Stopped   // "此商品停用！"
    };

    explicit SaleBill(const Rules &rules, QObject *parent = nullptr);

    const Rules &rules() const { return m_rules; }
    LineTable &lines() { return m_lines; }
    const LineTable &lines() const { return m_lines; }
    bool isEmpty() const { return m_lines.isEmpty(); }

    const SaleMember &member() const { return m_member; }
    void setMember(const SaleMember &member) { m_member = member; }

    // The Enter of the goods field: a scale label, a search for what was
    // typed, or (exact) the goods number the program chose.
    Entry enter(Database &db, const QString &text, bool exact = false,
                const QDate &today = QDate::currentDate());
    static QString messageFor(Entry entry);

    // Puts the goods on the bill at the member's price and discount: one more
    // of its line when same goods merge, else a new line (always a new one for
    // a scale label).
    Entry add(const SaleGoods &goods, const std::optional<ScaleLabel> &label = std::nullopt);

    // The line editor's values; the amount follows the discounted price.
    void changeLine(int row, double quantity, double rate, double price, double discountedPrice);
    // One fewer, unless the quantity is exactly 1; false when nothing changed.
    bool takeOne(int row);
    void removeLine(int row);
    void clear();

    // The line the last goods entry added or merged into; -1 before any.
    int lastLine() const { return m_lastLine; }

    // The sum of the line amounts as the document stores them, what the
    // member pays and the document's transmoney.
    double amount() const;
    double quantity() const; // the sum of the quantities

    // The first line, in bill order, whose goods lack the stock for its
    // quantity (each line on its own); -1 when every line is covered.
    int firstLineShortOfStock(Database &db) const;
    static QString shortOfStockMessage(const QString &goodsName);

signals:
    // After any change of the lines, for the display of the total.
    void changed();

private:
    Rules m_rules;
    LineTable m_lines;
    SaleMember m_member;
    int m_lastLine = -1;
};

} // namespace smpos

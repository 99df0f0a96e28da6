/*
 * Holds the sale being rung up: a line table with fixed columns, the member, and the till's rules.
 * enter turns typed text into a single goods item, reading a scale label when the rules allow one,
 * and passes it to add. add either raises the quantity of a matching line or appends a new line,
 * and records the touched row in m_lastLine for callers such as a recall. Every method that
 * changes the lines emits changed. amount, quantity and firstLineShortOfStock read the table for
 * checkout.
 */
#include "core/frontdesk/SaleBill.h"

#include "core/data/DataRoutines.h"
#include "core/text/Formats.h"

using namespace Qt::StringLiterals;

namespace smpos {

// The table is parented to the bill; these names are the keys every other method reads and writes.
SaleBill::SaleBill(const Rules &rules, QObject *parent)
    : QObject(parent), m_rules(rules),
      m_lines({u"goodsid"_s, u"goodsname"_s, u"unit"_s, u"saleprice"_s, u"ckprice"_s, u"rebate"_s,
               u"totalmoney"_s, u"salecount"_s, u"reprice"_s, u"spec"_s, u"NoIntegral"_s,
               u"barcode"_s},
              this)
{
}

SaleBill::Entry SaleBill::enter(Database &db, const QString &text, bool exact, const QDate &today)
{
    const QString typed = text.trimmed();
    // Confirming an empty box means "check out", not "look up".
    if (typed.isEmpty())
        return Entry::Checkout;
    std::optional<ScaleLabel> label;
    if (!exact && m_rules.useScaleLabels)
        label = ScaleLabel::parse(typed, m_rules.scale);
    // Exact lookup for recalls, the label's goods code when a label parsed, otherwise a free
    // search.
    const auto match = exact   ? GoodsLookup::Match::Exact
                       : label ? GoodsLookup::Match::ScaleCode
                               : GoodsLookup::Match::Search;
    const QList<SaleGoods> found =
        GoodsLookup::find(db, label ? label->goodsCode : typed, match, today);
    // The refusals come in this order: nothing found, more than one match, then a stopped item.
    if (found.isEmpty())
        return Entry::NotFound;
    if (found.size() > 1)
        return Entry::Several;
    if (found.first().stopped)
        return Entry::Stopped;
    return add(found.first(), label);
}

QString SaleBill::messageFor(Entry entry)
{
    switch (entry) {
    case Entry::NotFound:
        return u"没有此商品信息！"_s;
    case Entry::Stopped:
        return u"此商品停用！"_s;
    default:
        return {};
    }
}

SaleBill::Entry SaleBill::add(const SaleGoods &goods, const std::optional<ScaleLabel> &label)
{
    const double price = goods.priceFor(m_member.priceColumn);
    // Label lines are never merged because each label carries its own weight or amount. A merge
    // adds one unit and recomputes the total from saleprice and rebate. For example, 2 at 5.00
    // with rebate 0.9 becomes 3 × 5 × 0.9 = 13.5.
    if (m_rules.mergeSameGoods && !label) {
        const int row = m_lines.locate(u"goodsid"_s, goods.id.trimmed());
        if (row >= 0) {
            const double quantity = m_lines.number(row, u"salecount"_s) + 1;
            m_lines.setValues(
                row,
                {{u"salecount"_s, quantity},
                 {u"totalmoney"_s, Formats::amount(quantity * m_lines.number(row, u"saleprice"_s) *
                                                   m_lines.number(row, u"rebate"_s))}});
            m_lastLine = row;
            emit changed();
            return Entry::Merged;
        }
    }
    // Goods that take no discount keep the full price (rate 1) for any member.
    const double rate = goods.takesDiscount() ? m_member.lineRate() : 1.0;
    const double discounted = Formats::round(m_rules.decimals, rate * price);
    double quantity = 1;
    double amount = 0;
    // An amount label yields its quantity from price. For example, a label worth 12.60 at price
    // 4.20 gives quantity 3. A zero price gives quantity 0 rather than dividing by zero.
    if (label && m_rules.amountLabels) {
        // The label's amount is what the member pays; it already holds any
        // price the scale knew, so the member's discount does not apply.
        quantity = price == 0 ? 0 : Formats::round(m_rules.decimals, label->value / price);
        amount = Formats::amount(label->value);
    } else {
        // A weight label's value is the quantity. For example, 0.5 at a discounted price of 9
        // gives 4.5. A typed code always gives quantity 1.
        quantity = label ? label->value : 1.0;
        amount = Formats::amount(discounted * quantity);
    }
    m_lines.append({{u"goodsid"_s, goods.id},
                    {u"goodsname"_s, goods.name},
                    {u"unit"_s, goods.unit},
                    {u"saleprice"_s, price},
                    {u"ckprice"_s, goods.costPrice},
                    {u"rebate"_s, rate},
                    {u"totalmoney"_s, amount},
                    {u"salecount"_s, quantity},
                    {u"reprice"_s, discounted},
                    {u"spec"_s, goods.spec},
                    {u"NoIntegral"_s, goods.noPoints},
                    {u"barcode"_s, goods.barcode}});
    // The appended row is the last one; this is what lastLine reports to recall.
    m_lastLine = m_lines.count() - 1;
    emit changed();
    return Entry::Added;
}

void SaleBill::changeLine(int row, double quantity, double rate, double price,
                          double discountedPrice)
{
    // The caller supplies the discounted price; the total is computed from it and is not
    // recomputed from price × rate.
    m_lines.setValues(row, {{u"salecount"_s, quantity},
                            {u"rebate"_s, rate},
                            {u"saleprice"_s, price},
                            {u"reprice"_s, discountedPrice},
                            {u"totalmoney"_s, Formats::amount(discountedPrice * quantity)}});
    emit changed();
}

bool SaleBill::takeOne(int row)
{
    const double quantity = m_lines.number(row, u"salecount"_s);
    // A line of exactly one is refused (false), so the caller decides whether to remove it. For
    // example, 3 at 5.00 with rebate 0.9 becomes 2, totalling 9.
    if (quantity == 1)
        return false;
    m_lines.setValues(row, {{u"salecount"_s, quantity - 1},
                            {u"totalmoney"_s,
                             Formats::amount((quantity - 1) * m_lines.number(row, u"saleprice"_s) *
                                             m_lines.number(row, u"rebate"_s))}});
    emit changed();
    return true;
}

void SaleBill::removeLine(int row)
{
    m_lines.remove(row);
    // Rows after the removed one shift up, so no remembered row stays valid.
    m_lastLine = -1;
    emit changed();
}

void SaleBill::clear()
{
    m_lines.clear();
    m_lastLine = -1;
    emit changed();
}

double SaleBill::amount() const
{
    // Each line as the document stores it, to the fen; the sum to the fen
    // too, without the binary dust of adding them.
    double sum = 0;
    for (int row = 0; row < m_lines.count(); ++row)
        sum += Formats::amount(m_lines.number(row, u"totalmoney"_s));
    return Formats::amount(sum);
}

double SaleBill::quantity() const
{
    // The quantities are summed as stored, so weighed fractions count as they are.
    return m_lines.sum(u"salecount"_s);
}

int SaleBill::firstLineShortOfStock(Database &db) const
{
    for (int row = 0; row < m_lines.count(); ++row) {
        // Each line is checked on its own quantity. The first row that falls short is returned; -1
        // means every line has enough stock.
        if (!DataRoutines::stockSuffices(db, m_lines.text(row, u"goodsid"_s),
                                         m_lines.number(row, u"salecount"_s)))
            return row;
    }
    return -1;
}

QString SaleBill::shortOfStockMessage(const QString &goodsName)
{
    return u"【"_s + goodsName + u"】库存不足，停止销售！"_s;
}

} // namespace smpos

#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace smpos {

class Database;

// A goods item as the till sells it: its four sale prices and, while a
// promotion runs, the promotion's.
struct SaleGoods
{
    struct Promotion
    {
        std::array<double, 4> prices{};
        bool keepsDiscount = false; // isrebate: the member's discount still applies
    };

    QString id;
    QString name;
    QString unit;
    QString spec;
    QString barcode;
    double costPrice = 0;
    std::array<double, 4> prices{}; // saleprice1..saleprice4
    bool special = false;           // isspec: never discounted
    bool stopped = false;           // isstop: not sold
    bool noPoints = false;          // NoIntegral: earns no points
    std::optional<Promotion> promotion;

    // The price of the member's price column (0..3), the promotion's while one runs.
    double priceFor(int column) const;
    // Whether a member's discount applies to the line.
    bool takesDiscount() const;
};

// Finds the goods the cashier typed or scanned, or the program named.
class GoodsLookup
{
public:
    enum class Match
    {
        // Typed or scanned: the goods whose number or barcode is the text,
        // else every goods item whose number, name, short code or barcode
        // holds it.
        Search,
        // The scale code of a scale label, which weighed goods carry as barcode.
        ScaleCode,
        // Named by the program: the goods with this number.
        Exact
    };

    // The goods found, each with the promotion running on `today`; a search
    // stops at two, which is enough for the window to let the cashier choose.
    static QList<SaleGoods> find(Database &db, const QString &text, Match match,
                                 const QDate &today = QDate::currentDate());

    // The promotion of a goods item running on the day: of several, the one
    // that began last, then the one entered last.
    static std::optional<SaleGoods::Promotion> promotion(Database &db, const QString &goodsId,
                                                         const QDate &day);
};

} // namespace smpos

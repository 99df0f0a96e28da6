#pragma once

#include "core/data/RecordSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

namespace smpos {

class Database;
struct Document;

// The count lines of the stocktaking windows: per goods item its cost price
// (saleprice), book stock (sumnum), counted quantity (pdcount), difference
// (cycount = pdcount − sumnum) and its value (cymoney = cycount × saleprice).
// Its column headers are the field names, so a data grid binds to it.
//
// The full count holds every goods item of the shop, 100k in a large one: the
// rows are kept as plain values and loaded in one reset, and only the counted
// quantity can be edited in place.
class StocktakingLines : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        GoodsId,
        GoodsName,
        Unit,
        Price,
        Book,
        Counted,
        Difference,
        DifferenceMoney,
        ColumnCount
    };

    struct Line
    {
        QString goodsId;
        QString goodsName;
        QString unit;
        double price = 0; // the goods' cost price
        double book = 0;
        double counted = 0;

        double difference() const { return counted - book; }
        double differenceMoney() const { return difference() * price; }
    };

    explicit StocktakingLines(QObject *parent = nullptr);

    static QString fieldName(Column column);

    int count() const { return static_cast<int>(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const Line &line(int row) const { return m_lines.at(row); }

    // Adds a counted goods item; one that is already counted counts the
    // quantity on top of its line. Returns the row.
    int add(const Line &line);
    void setCounted(int row, double counted);
    void remove(int row);
    void clear();

    // Every goods item, stopped ones too, counted as its book stock.
    void loadAll(Database &db);

    // Whether the counted quantities can be typed into the grid.
    void setCountEditable(bool on) { m_countEditable = on; }

    // The sum of the difference values, the grid's footer.
    double differenceMoney() const;

    // The stocktaking document of these lines. With onlyDifferences the
    // lines that match the book are left out.
    Document document(const QString &operatorId, bool onlyDifferences) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The counted quantity as typed: a text that is no number counts 0.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    void rowChanged(int row);

    QList<Line> m_lines;
    bool m_countEditable = false;
};

} // namespace smpos

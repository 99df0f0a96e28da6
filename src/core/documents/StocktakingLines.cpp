/*
 * A Qt table model of stocktaking lines, one per goods item, each holding book stock and price,
 * the counted quantity, and a difference and difference money derived from them. add() and
 * loadAll() fill it, setCounted() and setData() change only the counted value, and every change
 * goes through the model's insert, remove, reset or dataChanged notifications so attached views
 * stay in step. document() turns the lines into a stocktaking Document whose quantities and
 * amounts are the lines' differences.
 */
#include "core/documents/StocktakingLines.h"

#include "core/data/Database.h"
#include "core/documents/Document.h"

using namespace Qt::StringLiterals;

namespace smpos {

namespace {
// Indexed by Column, so the order must follow that enum; the names double as the horizontal header
// labels.
const char *const Fields[] = {"goodsid", "goodsname", "unit",    "saleprice",
                              "sumnum",  "pdcount",   "cycount", "cymoney"};
} // namespace

StocktakingLines::StocktakingLines(QObject *parent) : QAbstractTableModel(parent) {}

QString StocktakingLines::fieldName(Column column)
{
    // The column must be below ColumnCount; headerData checks the range before calling.
    return QString::fromLatin1(Fields[column]);
}

int StocktakingLines::add(const Line &line)
{
    const QString goodsId = line.goodsId.trimmed();
    for (int row = 0; row < count(); ++row) {
        // Ids are compared exactly after trimming, so a repeated scan of the same goods adds to
        // its one line.
        if (m_lines.at(row).goodsId == goodsId) {
            // The book stock and price stay those taken when first entered.
            m_lines[row].counted += line.counted;
            // Only the counted value and what follows from it changed, so no row insert is
            // signalled.
            rowChanged(row);
            return row;
        }
    }
    Line added = line;
    added.goodsId = goodsId;
    added.goodsName = line.goodsName.trimmed();
    added.unit = line.unit.trimmed();
    // The current count is the row the new line will take.
    const int at = count();
    beginInsertRows({}, at, at);
    m_lines.append(added);
    endInsertRows();
    return at;
}

void StocktakingLines::setCounted(int row, double counted)
{
    // Row must be a valid index; only the counted value changes, book and price stay.
    m_lines[row].counted = counted;
    rowChanged(row);
}

void StocktakingLines::remove(int row)
{
    // Row must be a valid index.
    beginRemoveRows({}, row, row);
    m_lines.removeAt(row);
    endRemoveRows();
}

void StocktakingLines::clear()
{
    beginResetModel();
    m_lines.clear();
    endResetModel();
}

void StocktakingLines::loadAll(Database &db)
{
    // One query and one reset: a view told of 100k single inserts would
    // take longer than the query.
    const auto rs = db.query(u"select T1.goodsid,T1.goodsname,T1.unit,T1.costprice,"
                             "coalesce(T4.num,0) as sumnum from goodsinfo T1 "
                             "left join goods_stock T4 on T1.goodsid=T4.goodsid "
                             "order by T1.goodsid"_s);
    QList<Line> lines;
    if (!rs.isEmpty()) {
        lines.reserve(rs.count());
        const int id = rs.fieldIndex(u"goodsid"_s);
        const int name = rs.fieldIndex(u"goodsname"_s);
        const int unit = rs.fieldIndex(u"unit"_s);
        const int price = rs.fieldIndex(u"costprice"_s);
        const int book = rs.fieldIndex(u"sumnum"_s);
        for (int row = 0; row < rs.count(); ++row) {
            Line line;
            line.goodsId = rs.at(row, id).toString();
            line.goodsName = rs.at(row, name).toString();
            line.unit = rs.at(row, unit).toString();
            line.price = rs.at(row, price).toDouble();
            line.book = rs.at(row, book).toDouble();
            // Counted starts equal to book, so an untouched line has a difference of 0 and is left
            // out when only differences are saved.
            line.counted = line.book;
            lines.append(std::move(line));
        }
    }
    // The reset runs even when the query found nothing, which leaves the table empty.
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

double StocktakingLines::differenceMoney() const
{
    double sum = 0;
    for (const Line &line : m_lines)
        sum += line.differenceMoney();
    return sum;
}

Document StocktakingLines::document(const QString &operatorId, bool onlyDifferences) const
{
    Document doc;
    doc.kind = Document::Kind::Stocktaking;
    doc.operatorId = operatorId;
    for (const Line &line : m_lines) {
        // With onlyDifferences, a line whose difference is exactly 0 writes nothing.
        if (onlyDifferences && line.difference() == 0)
            continue;
        Document::Line out;
        out.goodsId = line.goodsId;
        out.goodsName = line.goodsName;
        // The line's price serves as both reference and unit price, and the quantity and amount
        // are the line's difference and difference money.
        out.referencePrice = line.price;
        out.unitPrice = line.price;
        out.quantity = line.difference();
        out.amount = line.differenceMoney();
        doc.lines << out;
    }
    return doc;
}

int StocktakingLines::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no rows.
    return parent.isValid() ? 0 : count();
}

int StocktakingLines::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StocktakingLines::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Line &line = m_lines.at(index.row());
    // Difference and difference money are worked out on every call, never stored.
    switch (static_cast<Column>(index.column())) {
    case GoodsId:
        return line.goodsId;
    case GoodsName:
        return line.goodsName;
    case Unit:
        return line.unit;
    case Price:
        return line.price;
    case Book:
        return line.book;
    case Counted:
        return line.counted;
    case Difference:
        return line.difference();
    case DifferenceMoney:
        return line.differenceMoney();
    case ColumnCount:
        break;
    }
    return {};
}

bool StocktakingLines::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the counted column takes edits, and only while m_countEditable is set.
    if (role != Qt::EditRole || !index.isValid() || index.column() != Counted || !m_countEditable)
        return false;
    bool ok = false;
    double counted = value.toString().trimmed().toDouble(&ok);
    // Text that is no number sets the count to 0 instead of refusing: "abc" counts 0 and the edit
    // still reports success.
    if (!ok)
        counted = 0;
    setCounted(index.row(), counted);
    return true;
}

Qt::ItemFlags StocktakingLines::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // The editable flag follows the same rule as setData, so views offer an editor only where an
    // edit would be taken.
    if (m_countEditable && index.column() == Counted)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant StocktakingLines::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < ColumnCount ? QVariant(fieldName(Column(section)))
                                                     : QVariant();
    // The vertical header shows row numbers starting at 1.
    return section + 1;
}

void StocktakingLines::rowChanged(int row)
{
    // The span from Counted to DifferenceMoney covers the count and the two figures derived from
    // it.
    emit dataChanged(index(row, Counted), index(row, DifferenceMoney));
}

} // namespace smpos

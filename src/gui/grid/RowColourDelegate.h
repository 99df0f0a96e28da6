#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include <functional>

namespace smpos {

// Paints the rows of a grid whose value in one column the rule picks in a
// colour of their own, and the others white: a list shows which rows are
// returns, or unpaid, at a glance.
class RowColourDelegate : public QStyledItemDelegate
{
public:
    using Rule = std::function<bool(const QVariant &value)>;

    RowColourDelegate(int column, Rule picks, const QColor &colour, QObject *parent);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_column;
    Rule m_picks;
    QColor m_colour;
};

} // namespace smpos

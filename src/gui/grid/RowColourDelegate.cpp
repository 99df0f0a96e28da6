/*
 * Sets each cell's background from the rule's verdict on its row's value in one column, so every
 * cell of a row gets the same colour.
 */
#include "gui/grid/RowColourDelegate.h"

namespace smpos {

RowColourDelegate::RowColourDelegate(int column, Rule picks, const QColor &colour, QObject *parent)
    : QStyledItemDelegate(parent), m_column(column), m_picks(std::move(picks)), m_colour(colour)
{
}

void RowColourDelegate::initStyleOption(QStyleOptionViewItem *option,
                                        const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The rule sees the edit-role data, not the text shown.
    const QVariant value = index.siblingAtColumn(m_column).data(Qt::EditRole);
    option->backgroundBrush = m_picks(value) ? m_colour : QColor(Qt::white);
}

} // namespace smpos

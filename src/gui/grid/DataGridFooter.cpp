/*
 * Paints a grid's footer row: a fixed yellow strip with a line along its top, then one cell per
 * shown column in displayed order. Each cell is placed at its section's position in the horizontal
 * header, shifted right by the view's frame and row-number column, so it stays under its column.
 * Texts come from GridModel::footerCell. Any header resize, move or geometry change, any
 * horizontal scroll and any footer change of the model schedule a repaint, and the widget keeps
 * nothing but its view and model pointers.
 */
#include "gui/grid/DataGridFooter.h"

#include "core/grid/GridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace smpos {

namespace {

// The text is always painted black, which stays readable only because this colour does not follow
// the palette.
const QColor FooterColour(255, 255, 0);

QFont bold(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

DataGridFooter::DataGridFooter(QTableView *view, GridModel *model, QWidget *parent)
    : QWidget(parent), m_view(view), m_model(model)
{
    setFont(bold(font()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // update() only schedules a paint, so several signals in one pass cost one repaint.
    auto repaint = [this] { update(); };
    QHeaderView *header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    // The row-number column widening or narrowing moves where the cells start.
    connect(view->verticalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(model, &GridModel::footerChanged, this, repaint);
}

QSize DataGridFooter::sizeHint() const
{
    // One line of the bold font plus 8 pixels; the width is nominal, as the layout stretches the
    // footer to the grid's width.
    return QSize(100, fontMetrics().height() + 8);
}

int DataGridFooter::left() const
{
    const QHeaderView *rows = m_view->verticalHeader();
    // For example, a 1-pixel frame and a 30-pixel row-number column put the first cell at x = 31.
    return m_view->frameWidth() + (rows->isVisible() ? rows->width() : 0);
}

QRect DataGridFooter::cellRect(int column) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    // A hidden or out-of-range column gives a null rectangle, which paintEvent skips.
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return {};
    // sectionViewportPosition already subtracts the horizontal scroll, so after scrolling a cell
    // may begin left of left().
    return QRect(left() + header->sectionViewportPosition(column), 0, header->sectionSize(column),
                 height());
}

void DataGridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), FooterColour);
    const QColor line = palette().color(QPalette::Mid);
    painter.setPen(line);
    painter.drawLine(0, 0, width(), 0);

    const int start = left();
    // The clip keeps cells scrolled to the left from painting over the row-number area.
    painter.setClipRect(QRect(start, 0, width() - start, height()));
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const QRect cell = cellRect(column);
        if (cell.isEmpty())
            continue;
        painter.setPen(line);
        // The divider is drawn for every shown cell, even one with no text.
        painter.drawLine(cell.right(), 0, cell.right(), height());
        const GridSnapshot::Cell value = m_model->footerCell(column);
        if (value.text.isEmpty())
            continue;
        const bool number =
            value.kind == DisplayFormat::Kind::Integer || value.kind == DisplayFormat::Kind::Number;
        // 4 pixels of padding each side; a text too long for the rest is cut with an ellipsis.
        const QRect text = cell.adjusted(4, 0, -4, 0);
        painter.setPen(Qt::black); // on yellow, whatever the theme
        painter.drawText(text, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                         fontMetrics().elidedText(value.text, Qt::ElideRight, text.width()));
    }
}

} // namespace smpos

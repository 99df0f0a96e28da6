#include "gui/grid/DataGridHeader.h"

#include "core/grid/GridModel.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace smpos {

DataGridHeader::DataGridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    // A band is centred over all its columns, so any change of a section moves
    // the band text across the neighbours too.
    auto repaint = [this] { viewport()->update(); };
    connect(this, &QHeaderView::sectionResized, this, repaint);
    connect(this, &QHeaderView::sectionMoved, this, repaint);
}

QString DataGridHeader::band(int logicalIndex) const
{
    return model()
               ? model()->headerData(logicalIndex, Qt::Horizontal, GridModel::BandRole).toString()
               : QString();
}

bool DataGridHeader::hasBands() const
{
    for (int i = 0; i < count(); ++i) {
        if (!band(i).isEmpty())
            return true;
    }
    return false;
}

QSize DataGridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (hasBands())
        size.setHeight(size.height() * 2);
    return size;
}

QRect DataGridHeader::bandRect(int logicalIndex) const
{
    const QString name = band(logicalIndex);
    if (name.isEmpty() || isSectionHidden(logicalIndex))
        return {};
    // Hidden columns do not break a band: it joins the shown ones around them.
    auto sameBand = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        return isSectionHidden(logical) || band(logical) == name;
    };
    int first = visualIndex(logicalIndex);
    int last = first;
    while (first > 0 && sameBand(first - 1))
        --first;
    while (last + 1 < count() && sameBand(last + 1))
        ++last;
    while (isSectionHidden(this->logicalIndex(first)))
        ++first;
    while (isSectionHidden(this->logicalIndex(last)))
        --last;
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int lastLogical = this->logicalIndex(last);
    const int right = sectionViewportPosition(lastLogical) + sectionSize(lastLogical);
    return QRect(left, 0, right - left, std::max(1, height() / 2));
}

void DataGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QRect band = bandRect(logicalIndex);
    if (band.isNull()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    const int half = rect.height() / 2;
    QHeaderView::paintSection(painter, rect.adjusted(0, half, 0, 0), logicalIndex);

    // Every section of the band paints the whole band clipped to itself, so
    // the pieces join into one cell with its text centred across them.
    painter->save();
    painter->setClipRect(QRect(rect.left(), rect.top(), rect.width(), half));
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(band.left(), rect.top(), band.width(), half);
    option.section = logicalIndex;
    option.text = this->band(logicalIndex);
    option.textAlignment = Qt::AlignCenter;
    option.position = QStyleOptionHeader::Middle;
    option.sortIndicator = QStyleOptionHeader::None;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

} // namespace smpos

#pragma once

#include "core/grid/DisplayFormat.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace smpos {

// A grid as it stands, independent of any widget: the visible columns in their
// order, every row in the order shown, each cell's displayed text with what it
// holds, and the footer row. Exports and the grid print read only this.
struct GridSnapshot
{
    struct Cell
    {
        DisplayFormat::Kind kind = DisplayFormat::Kind::Empty;
        QString text;      // as the grid shows it ("￥12.50")
        double number = 0; // the value, for Integer and Number cells
        QString format;    // the display format that made the text of a number
    };

    struct Column
    {
        QString title; // as it stands, "band|title" included
        int width = 0; // in pixels, 0 when unknown
    };

    QList<Column> columns;
    QList<QList<Cell>> rows;
    // One cell per column; empty when the grid has no footer row.
    QList<Cell> footer;

    int columnCount() const { return static_cast<int>(columns.size()); }
    bool hasFooter() const { return !footer.isEmpty(); }
    bool hasBands() const;
    // The two parts of a two-level title; the band is empty for a plain title.
    QString band(int column) const;
    QString caption(int column) const;
};

} // namespace smpos

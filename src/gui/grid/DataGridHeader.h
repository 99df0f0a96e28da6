#pragma once

#include <QHeaderView>

namespace smpos {

// The title row of a data grid. When any column has a two-level title
// ("库存信息|数量") the row is twice as high: the band is drawn once across
// the neighbouring columns that share it, each column's own title below, and
// the plain titles span both rows.
class DataGridHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit DataGridHeader(QWidget *parent = nullptr);

    bool hasBands() const;
    QSize sizeHint() const override;

    // Where a section's band is drawn, in viewport coordinates: the union of
    // the shown neighbours with the same band. Empty for a plain title.
    QRect bandRect(int logicalIndex) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QString band(int logicalIndex) const;
};

} // namespace smpos

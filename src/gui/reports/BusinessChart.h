#pragma once

#include "core/reports/BusinessSummary.h"

#include <QChartView>
#include <QString>

class QLineSeries;

namespace smpos {

class RecordSet;

// The business summary drawn beside its grid: actual sales, margin and
// purchases per day or month, one line each, from the rows the grid holds.
class BusinessChart : public QChartView
{
    Q_OBJECT

public:
    explicit BusinessChart(BusinessSummary::Period period, QWidget *parent = nullptr);

    // Draws the rows of a run; an empty set leaves an empty chart.
    void showRows(const RecordSet &rows);

    // The line of a summary column ("ly", "ml" or "cg"); nullptr for others.
    QLineSeries *series(const QString &field) const;

private:
    bool m_daily; // a point per day, else per month
    QList<QPair<QString, QLineSeries *>> m_lines;
};

} // namespace smpos

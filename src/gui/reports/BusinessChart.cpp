/*
 * Draws the rows of a business summary as three line series over time, with a date axis and a
 * money axis. The constructor builds the chart, attaches each series listed in Figures to both
 * axes and keeps them in m_lines. It then draws an empty set so the axes start out sane.
 * showRows() turns each row's "transdate" into milliseconds, fills every series from its column
 * and resizes both axes to fit what was drawn.
 */
#include "gui/reports/BusinessChart.h"

#include "core/data/RecordSet.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace smpos {

namespace {

// The summary columns drawn, with the titles their grid columns carry.
const QList<QPair<QString, QString>> Figures = {
    {u"ly"_s, u"实际销售"_s},
    {u"ml"_s, u"销售毛利"_s},
    {u"cg"_s, u"采购金额"_s},
};

} // namespace

BusinessChart::BusinessChart(BusinessSummary::Period period, QWidget *parent)
    : QChartView(parent), m_daily(period == BusinessSummary::Period::Day)
{
    auto *chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto *time = new QDateTimeAxis(chart);
    // Day charts label points by month and day; month charts label them by year and month.
    time->setFormat(m_daily ? u"MM-dd"_s : u"yyyy-MM"_s);
    auto *money = new QValueAxis(chart);
    money->setLabelFormat(u"%.0f"_s);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(money, Qt::AlignLeft);
    for (const auto &[field, title] : Figures) {
        auto *line = new QLineSeries(chart);
        line->setName(title);
        line->setPointsVisible(true);
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(money);
        m_lines.append({field, line});
    }
    setChart(chart); // the view owns the chart from here
    setRenderHint(QPainter::Antialiasing);
    setMinimumWidth(300);
    // An empty draw gives the chart a one-day span at today and a scale of 0 to 10 from the start.
    showRows(RecordSet());
}

QLineSeries *BusinessChart::series(const QString &field) const
{
    for (const auto &[name, line] : m_lines)
        if (name == field)
            return line;
    return nullptr;
}

void BusinessChart::showRows(const RecordSet &rows)
{
    // Without a "transdate" column, times stays empty and every series is cleared.
    const int periodColumn = rows.fieldIndex(u"transdate"_s);
    const QString format = m_daily ? u"yyyy-MM-dd"_s : u"yyyy-MM"_s;
    QList<qint64> times;
    if (periodColumn >= 0) {
        for (const auto &row : rows) {
            const QDate date = QDate::fromString(row.at(periodColumn).toString(), format);
            // An unreadable period becomes -1 rather than being dropped, so times keeps the same
            // index as rows; the loop below skips it.
            times.append(date.isValid() ? QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch() : -1);
        }
    }

    // Both bounds start at zero, so the money axis always includes zero even when every value is
    // positive.
    double low = 0;
    double high = 0;
    for (const auto &[field, line] : m_lines) {
        QList<QPointF> points;
        const int column = rows.fieldIndex(field);
        // A row-set lacking a figure's column leaves that line empty.
        for (int row = 0; column >= 0 && row < times.size(); ++row) {
            if (times[row] < 0)
                continue;
            const double value = rows.at(row, column).toDouble();
            points.append(QPointF(double(times[row]), value));
            low = std::min(low, value);
            high = std::max(high, value);
        }
        line->replace(points);
    }

    const auto timeAxes = chart()->axes(Qt::Horizontal);
    const auto moneyAxes = chart()->axes(Qt::Vertical);
    // Each axis is found again from the chart; the constructor added exactly one horizontal axis
    // and one vertical axis.
    auto *time = qobject_cast<QDateTimeAxis *>(timeAxes.value(0));
    auto *money = qobject_cast<QValueAxis *>(moneyAxes.value(0));
    const auto valid = [](qint64 t) { return t >= 0; };
    QList<qint64> shown;
    std::copy_if(times.begin(), times.end(), std::back_inserter(shown), valid);
    if (shown.isEmpty()) {
        const QDateTime today(QDate::currentDate(), QTime(0, 0));
        time->setRange(today, today.addDays(1));
    } else {
        const auto [first, last] = std::minmax_element(shown.begin(), shown.end());
        // A single period still gets a span to stand in.
        const qint64 margin = *first < *last ? 0
                              : m_daily      ? 12LL * 3600 * 1000
                                             : 15LL * 86400 * 1000;
        // A single day spans from 12 hours before it to 12 hours after; a single month spans 15
        // days either side.
        time->setRange(QDateTime::fromMSecsSinceEpoch(*first - margin),
                       QDateTime::fromMSecsSinceEpoch(*last + margin));
    }
    // Five labels at most: more run into one another at the chart's usual width.
    time->setTickCount(std::clamp(int(shown.size()) + 1, 2, 5));
    // No figures, or all alike: a plain scale of whole yuan rather than ticks
    // of a fraction that whole-yuan labels would show as "1 1 1 0 0 0".
    if (high - low < 10)
        high = low + 10;
    money->setRange(low, high);
    // applyNiceNumbers may widen the range further to round tick values.
    money->applyNiceNumbers();
}

} // namespace smpos

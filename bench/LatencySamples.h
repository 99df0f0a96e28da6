#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Durations of one kind of operation, in milliseconds, with their percentiles.
class LatencySamples
{
public:
    // The durations of the call made times times over.
    static LatencySamples of(int times, const std::function<void()> &call);

    void add(qint64 nanoseconds) { m_ms.append(double(nanoseconds) / 1e6); }
    void addMs(double milliseconds) { m_ms.append(milliseconds); }
    qsizetype count() const { return m_ms.size(); }

    // The nearest-rank percentile: the smallest sample that at least p per
    // cent of the samples do not exceed; 0 without samples.
    double percentile(double p) const;

    // "p50 0.41 ms, p99 1.20 ms, n=1000"
    QString summary() const;
    static QString ms(double value);

    // Every sample, in milliseconds to the microsecond, in the order added.
    QStringList values() const;

private:
    QList<double> m_ms;
};

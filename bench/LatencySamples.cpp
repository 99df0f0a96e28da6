/*
 * Collects call durations converted to milliseconds and reports nearest-rank percentiles. Each
 * percentile is computed on a sorted copy, so the stored samples stay in the order they were
 * added.
 */
#include "LatencySamples.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The timer restarts before each call, so only the call itself is measured.
LatencySamples LatencySamples::of(int times, const std::function<void()> &call)
{
    LatencySamples samples;
    QElapsedTimer timer;
    for (int i = 0; i < times; ++i) {
        timer.start();
        call();
        samples.add(timer.nsecsElapsed());
    }
    return samples;
}

double LatencySamples::percentile(double p) const
{
    if (m_ms.isEmpty())
        return 0;
    QList<double> sorted = m_ms;
    std::sort(sorted.begin(), sorted.end());
    // With 1000 samples, p = 99 gives rank 990, the 990th smallest. p = 0 gives rank 0, which is
    // clamped to the smallest.
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(sorted.size())));
    return sorted.at(std::clamp<qsizetype>(rank - 1, 0, sorted.size() - 1));
}

// Two decimals below 10 ms, one from there on.
QString LatencySamples::ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1);
}

QString LatencySamples::summary() const
{
    return u"p50 %1 ms, p99 %2 ms, n=%3"_s.arg(ms(percentile(50)), ms(percentile(99))).arg(count());
}

QStringList LatencySamples::values() const
{
    QStringList texts;
    texts.reserve(m_ms.size());
    for (const double value : m_ms)
        texts.append(QString::number(value, 'f', 3));
    return texts;
}

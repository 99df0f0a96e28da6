#pragma once

#include "core/data/BusyWait.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// The BusyWait of a core test, installed for its lifetime: it records what it
// waited for, runs `during` once at the start of its first wait (to free the
// lock, say) and then waits quietly up to limitMs, so that a lock that stays
// is given up soon.
class RecordedBusyWait : public smpos::BusyWait
{
public:
    explicit RecordedBusyWait(int limitMs) : m_limitMs(limitMs) { install(this); }
    ~RecordedBusyWait() override { install(nullptr); }
    RecordedBusyWait(const RecordedBusyWait &) = delete;
    RecordedBusyWait &operator=(const RecordedBusyWait &) = delete;

    QStringList waitedFor;
    std::function<void()> during;

    bool wait(const QString &database, const std::function<bool()> &attempt) override
    {
        waitedFor << database;
        if (during)
            std::exchange(during, {})();
        return waitQuietly(attempt, m_limitMs);
    }

private:
    int m_limitMs;
};

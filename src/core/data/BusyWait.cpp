#include "core/data/BusyWait.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace smpos {

namespace {
class QuietWait : public BusyWait
{
public:
    bool wait(const QString &, const std::function<bool()> &attempt) override
    {
        return waitQuietly(attempt, QuietLimitMs);
    }
};

std::atomic<BusyWait *> s_installed = nullptr;
} // namespace

BusyWait::~BusyWait() = default;

BusyWait &BusyWait::current()
{
    static QuietWait quiet;
    BusyWait *installed = s_installed.load();
    return installed ? *installed : quiet;
}

void BusyWait::install(BusyWait *waiter)
{
    s_installed = waiter;
}

bool BusyWait::waitQuietly(const std::function<bool()> &attempt, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QElapsedTimer took;
        took.start();
        if (attempt())
            return true;
        // An attempt waits for the lock a moment itself; one the engine
        // turned away at once is not run again straight away.
        if (took.elapsed() < PauseMs)
            QThread::msleep(PauseMs);
    } while (waited.elapsed() < limitMs);
    return false;
}

} // namespace smpos

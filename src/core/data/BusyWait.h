#pragma once

#include <QString>

#include <functional>

namespace smpos {

// How a statement waits while another program holds the database locked. The
// connection itself waits only a moment for a lock (a till's transaction
// takes milliseconds); a statement still locked out after that is handed to
// the waiter installed here, which runs it again until it gets through or the
// waiter gives up. Without a window the default waits quietly, up to
// QuietLimitMs; the program installs one that tells the user it is waiting
// and lets them give up.
class BusyWait
{
public:
    static constexpr int QuietLimitMs = 30000;
    // The least time between two attempts.
    static constexpr int PauseMs = 50;

    virtual ~BusyWait();

    // Runs attempt until it returns true (it got through). Each attempt
    // waits a moment for the lock itself and raises any other error, which
    // ends the wait. False when the waiter gave up. `database` names what is
    // locked, for the user.
    virtual bool wait(const QString &database, const std::function<bool()> &attempt) = 0;

    // The waiter statements use now.
    static BusyWait &current();
    // Installs another waiter (the program's or a test's); nullptr puts the
    // quiet one back.
    static void install(BusyWait *waiter);

    // The quiet wait: attempts until one gets through or limitMs have passed.
    static bool waitQuietly(const std::function<bool()> &attempt, int limitMs);
};

} // namespace smpos

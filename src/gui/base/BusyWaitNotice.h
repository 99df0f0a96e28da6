#pragma once

#include "core/data/BusyWait.h"

namespace smpos {

// The program's way of waiting for a database another program holds locked.
// A short lock passes unnoticed; after quietMs a small window says what the
// program is waiting for and how long it has waited, tries again all the
// while, and goes by itself once the database is free. 放弃 (or Esc) gives
// up, and the work that waited fails with the message that the database is
// occupied. Away from the window thread it waits quietly, as without a window.
class BusyWaitNotice : public BusyWait
{
public:
    explicit BusyWaitNotice(int quietMs = 1500);

    bool wait(const QString &database, const std::function<bool()> &attempt) override;

private:
    int m_quietMs;
};

} // namespace smpos

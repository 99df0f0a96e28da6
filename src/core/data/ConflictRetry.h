#pragma once

#include "core/base/AppError.h"

#include <type_traits>
#include <utility>

namespace smpos {

class Database;

// Runs a unit of work that opens and commits its own transaction, again from
// the start when the engine gave up on it because of another session: on
// PostgreSQL two tills that lock the same stock rows in opposite order
// deadlock and the server fails one of them (40P01), and a serializable
// transaction may be refused (40001). Neither says anything about the work,
// so it is run whole once more after a short random pause, a bounded number
// of times; any other error, and the last conflict, reach the caller.
//
//   const Saved saved = ConflictRetry::run(db, [&] { return saveOnce(db); });
class ConflictRetry
{
public:
    static constexpr int Attempts = 5;

    // Whether the error is such a conflict and the work's transaction is over,
    // so that running it again starts afresh.
    static bool isConflict(const Database &db, const DbError &error);

    template <typename Work>
    static std::invoke_result_t<Work &> run(Database &db, Work &&work, int attempts = Attempts)
    {
        for (int attempt = 1;; ++attempt) {
            try {
                return work();
            } catch (const DbError &e) {
                if (attempt >= attempts || !isConflict(db, e))
                    throw;
            }
            pause(attempt);
        }
    }

private:
    // A few milliseconds, more after each failure and never the same for two
    // tills, so that they do not meet again in step.
    static void pause(int attempt);
};

} // namespace smpos

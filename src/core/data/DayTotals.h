#pragma once

#include <QList>
#include <QString>

namespace smpos {

class Database;

// The documents summed per day and type (trans_day_total) beside the
// documents and their lines, which stay the truth. Triggers on transinfo and
// transdetail keep it exact, in the form each engine takes; this builds
// it from the documents where there was none before, and compares the two.
class DayTotals
{
public:
    // A day and type whose stored sums are not what its documents add up to,
    // or that only one side has.
    struct Difference
    {
        QString day;
        QString type;
    };

    // Differences smaller than this are the rounding of adding the same
    // amounts in another order, not a fault.
    static constexpr double Tolerance = 0.005;

    static void installTriggers(Database &db);
    static void removeTriggers(Database &db);

    // Replaces every row with the sums of the documents, inside the caller's
    // transaction.
    static void rebuild(Database &db);

    // The days and types whose stored sums differ from their documents.
    static QList<Difference> differences(Database &db);

    // Builds the table again when it differs, in one transaction with other
    // writers held off; returns what differed.
    static QList<Difference> repair(Database &db);
};

} // namespace smpos

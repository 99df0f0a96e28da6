/*
 * Moves a member to the highest level whose points threshold his current points reach. It reads
 * his points, then every level in ascending threshold order, and walks the levels from the top
 * down so that the first reachable one wins. It writes only when some level is reached and opens
 * no transaction of its own.
 */
#include "core/members/LevelAssignment.h"

#include "core/data/Database.h"

using namespace Qt::StringLiterals;

namespace smpos {

void LevelAssignment::assign(Database &db, const QString &clientId)
{
    const auto member =
        db.query(u"select levelid,integral from clientinfo where clientid=:cid"_s, {clientId});
    if (member.isEmpty())
        return;
    const double points = member.number(u"integral"_s);

    // Equal thresholds come back in the same order on both engines, so the
    // same one wins everywhere.
    const auto levels = db.query(
        u"select levelid,integral from mem_level_info order by integral asc,levelid asc"_s);
    if (levels.isEmpty())
        return;
    const int idColumn = levels.fieldIndex(u"levelid"_s);
    const int thresholdColumn = levels.fieldIndex(u"integral"_s);
    // Walking down from the last row makes the first match the answer. For example, thresholds 0,
    // 100, 100, 500 with 250 points skip 500 and take the second 100, the one with the higher
    // level id.
    for (int row = levels.count() - 1; row >= 0; --row) {
        if (levels.at(row, thresholdColumn).toDouble() <= points) {
            db.execute(u"update clientinfo set levelid=:lid where clientid=:cid"_s,
                       {levels.at(row, idColumn).toString(), clientId});
            return;
        }
    }
}

} // namespace smpos

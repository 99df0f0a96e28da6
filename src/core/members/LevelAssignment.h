#pragma once

#include <QString>

namespace smpos {

class Database;

// Gives a member the level his points reach, after a top-up or a sale that
// earned points. The level follows the points both ways: points that fell
// (an exchange, points cleared) move him down when this runs next.
//
// It opens no transaction of its own: inside the checkout's unit of work its
// statements belong to it, and a top-up runs it on its own.
class LevelAssignment
{
public:
    // The highest level whose threshold the points reach; among levels with
    // the same threshold, the last one in ascending order (by level id). A
    // member below every threshold keeps his level; an unknown member is left
    // alone.
    static void assign(Database &db, const QString &clientId);
};

} // namespace smpos

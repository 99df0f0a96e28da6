#pragma once

#include "core/data/Right.h"

#include <QString>
#include <QStringList>

namespace smpos {

// The logged-in operator of this program run. Every document, log row and
// money row carries his id.
class Session
{
public:
    static const QString &operatorId();
    static const QString &operatorName();
    static const QStringList &rights();
    static bool hasRight(Right right);

    static void login(const QString &id, const QString &name, const QStringList &rights);
    static void reset();
};

} // namespace smpos

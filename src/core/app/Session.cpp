/*
 * Keeps the logged-in operator in one function-static State, created on first use. login replaces
 * id, name and rights together and reset empties them; the getters return references into that
 * state, which the next login or reset overwrites.
 */
#include "core/app/Session.h"

namespace smpos {

namespace {
struct State
{
    QString id;
    QString name;
    QStringList rights;
};

State &state()
{
    static State s;
    return s;
}
} // namespace

const QString &Session::operatorId()
{
    return state().id;
}

const QString &Session::operatorName()
{
    return state().name;
}

const QStringList &Session::rights()
{
    return state().rights;
}

bool Session::hasRight(Right right)
{
    return state().rights.contains(rightKey(right));
}

void Session::login(const QString &id, const QString &name, const QStringList &rights)
{
    state() = State{id, name, rights};
}

void Session::reset()
{
    state() = State{};
}

} // namespace smpos

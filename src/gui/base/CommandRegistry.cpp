#include "gui/base/CommandRegistry.h"

#include <QHash>

namespace smpos {

namespace {
QHash<QString, CommandRegistry::Opener> &openers()
{
    static QHash<QString, CommandRegistry::Opener> all;
    return all;
}
} // namespace

void CommandRegistry::add(const QString &id, Opener opener)
{
    openers().insert(id, std::move(opener));
}

void CommandRegistry::clear()
{
    openers().clear();
}

bool CommandRegistry::contains(const QString &id)
{
    return openers().contains(id);
}

void CommandRegistry::run(const QString &id, QWidget *parent)
{
    const auto opener = openers().constFind(id);
    if (opener != openers().constEnd())
        (*opener)(parent);
}

} // namespace smpos

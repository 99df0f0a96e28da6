/*
 * Stores the right a control needs in a dynamic Qt property and enables widgets and actions by
 * whether the session holds that right. apply runs applyTo on root and then on every descendant.
 */
#include "gui/base/RequiredRight.h"

#include "core/app/Session.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace smpos {

namespace {
const char *const Property = "requiredRight";

void applyTo(QObject *object)
{
    const Right right = RequiredRight::of(object);
    if (right == Right::None)
        return;
    const bool granted = Session::hasRight(right);
    // An object that is neither a widget nor an action is left as it is, even when it carries a
    // right.
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setEnabled(granted);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setEnabled(granted);
}
} // namespace

Right RequiredRight::of(const QObject *object)
{
    return static_cast<Right>(object->property(Property).toInt());
}

void RequiredRight::set(QObject *object, Right right)
{
    object->setProperty(Property, rightId(right));
}

void RequiredRight::apply(QObject *root)
{
    applyTo(root);
    const QList<QObject *> all = root->findChildren<QObject *>();
    for (QObject *object : all)
        applyTo(object);
}

} // namespace smpos

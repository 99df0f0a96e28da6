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
    const int right = RequiredRight::of(object);
    if (right <= 0)
        return;
    const bool granted = Session::hasRight(right);
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setEnabled(granted);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setEnabled(granted);
}
} // namespace

int RequiredRight::of(const QObject *object)
{
    return object->property(Property).toInt();
}

void RequiredRight::set(QObject *object, int right)
{
    object->setProperty(Property, right);
}

void RequiredRight::apply(QObject *root)
{
    applyTo(root);
    const QList<QObject *> all = root->findChildren<QObject *>();
    for (QObject *object : all)
        applyTo(object);
}

} // namespace smpos

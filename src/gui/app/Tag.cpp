/*
 * Keeps each object's tag in a dynamic Qt property. applyRights walks root and every descendant,
 * enabling or disabling each widget or action whose tag is a right according to Session::hasRight.
 */
#include "app/Tag.h"

#include "app/Session.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace smpos {

namespace {
const char *const TagProperty = "Tag";

void applyTo(QObject *object)
{
    const int tag = Tag::of(object);
    // A missing or non-numeric property reads as 0 and is skipped, so 100 is the lowest tag ever
    // checked.
    if (tag <= 99)
        return;
    const bool granted = Session::hasRight(tag);
    if (auto *widget = qobject_cast<QWidget *>(object))
        widget->setEnabled(granted);
    else if (auto *action = qobject_cast<QAction *>(object))
        action->setEnabled(granted);
}
} // namespace

int Tag::of(const QObject *object)
{
    return object->property(TagProperty).toInt();
}

void Tag::set(QObject *object, int tag)
{
    object->setProperty(TagProperty, tag);
}

void Tag::applyRights(QObject *root)
{
    applyTo(root);
    const QList<QObject *> all = root->findChildren<QObject *>();
    for (QObject *object : all)
        applyTo(object);
}

} // namespace smpos

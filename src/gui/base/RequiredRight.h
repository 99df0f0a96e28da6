#pragma once

#include "core/data/Right.h"

class QObject;

namespace smpos {

// The right a button or menu item needs, kept in its "requiredRight" property
// (Right::None: none). Windows and commands set it where they are built; one call then
// enables everything a window holds by the logged-in operator's rights.
class RequiredRight
{
public:
    static Right of(const QObject *object);
    static void set(QObject *object, Right right);

    // Enables every control and menu item below root (root included) that
    // requires a right, exactly when the logged-in operator holds it. Objects
    // that require none are left alone.
    static void apply(QObject *root);
};

} // namespace smpos

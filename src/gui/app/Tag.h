#pragma once

class QObject;

namespace smpos {

// The integer every control, menu item and window may carry: on a control or
// menu item a number above 99 is the right that guards it; on a window it is
// the mode its opener chose.
class Tag
{
public:
    static int of(const QObject *object);
    static void set(QObject *object, int tag);

    // Enables every control and menu item below root (root included) whose tag
    // is a right, exactly when the logged-in operator holds it. Tags of 99 or
    // less are left alone.
    static void applyRights(QObject *root);
};

} // namespace smpos

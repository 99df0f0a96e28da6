#pragma once

class QObject;

namespace smpos {

// The right a button or menu item needs, kept in its "requiredRight" property
// (0: none). Windows and commands set it where they are built; one call then
// enables everything a window holds by the logged-in operator's rights.
class RequiredRight
{
public:
    static int of(const QObject *object);
    static void set(QObject *object, int right);

    // Enables every control and menu item below root (root included) that
    // requires a right, exactly when the logged-in operator holds it. Objects
    // that require none are left alone.
    static void apply(QObject *root);
};

} // namespace smpos

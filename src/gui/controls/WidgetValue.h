#pragma once

#include <QVariant>

class QWidget;

namespace smpos {

// The value a data-entry control holds, as windows bind it to a setting or a
// column: a check box gives a bool, a combo box its item index, a spin box or a
// number edit its number, a line edit or labelled edit its text.
class WidgetValue
{
public:
    // An invalid QVariant for a combo box with no item chosen, so that a
    // binding keeps what was stored.
    static QVariant get(const QWidget *control);
    static void set(QWidget *control, const QVariant &value);
};

} // namespace smpos

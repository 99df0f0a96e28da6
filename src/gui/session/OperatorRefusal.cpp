/*
 * Turns an optional refusal into an error prompt and puts focus on the matching input. No refusal
 * shows nothing and returns false.
 */
#include "gui/session/OperatorRefusal.h"

#include "gui/base/Prompt.h"

#include <QWidget>

namespace smpos {

bool showRefusal(QWidget *window, const std::optional<Operators::Refusal> &refusal,
                 std::initializer_list<std::pair<Operators::Field, QWidget *>> inputs)
{
    if (!refusal)
        return false;
    Prompt::error(window, refusal->message);
    for (const auto &[field, input] : inputs) {
        // A refused field with no matching input leaves focus unchanged.
        if (field == refusal->focus)
            input->setFocus();
    }
    return true;
}

} // namespace smpos

#pragma once

#include "core/base/Refusal.h"
#include "gui/base/Prompt.h"

#include <QWidget>

#include <initializer_list>
#include <optional>
#include <utility>

namespace smpos {

// Shows a refusal of the core's rules over the window and puts the focus on
// the input its field names (none for a field the list leaves out). True
// when there was a refusal.
//
//   if (showRefusal(this, TopUp::check(db, id, amount),
//                   {{TopUp::Field::Member, m_member}, {TopUp::Field::Amount, m_amount}}))
//       return;
template <typename Field>
bool showRefusal(QWidget *window, const std::optional<Refusal<Field>> &refusal,
                 std::initializer_list<std::pair<Field, QWidget *>> inputs)
{
    if (!refusal)
        return false;
    Prompt::error(window, refusal->message);
    for (const auto &[field, input] : inputs) {
        if (field == refusal->focus)
            input->setFocus();
    }
    return true;
}

} // namespace smpos

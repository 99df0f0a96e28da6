#pragma once

#include "core/app/Operators.h"

#include <initializer_list>
#include <optional>
#include <utility>

class QWidget;

namespace smpos {

// Shows a refusal of the operator rules and puts the focus on the input it
// names. True when there was a refusal.
bool showRefusal(QWidget *window, const std::optional<Operators::Refusal> &refusal,
                 std::initializer_list<std::pair<Operators::Field, QWidget *>> inputs);

} // namespace smpos

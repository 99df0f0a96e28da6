#pragma once

#include <QString>

namespace smpos {

// Why a save or delete was refused, as the user is told, and the input the
// window puts the focus on (Field::None: none). Each class names its own fields.
template <typename Field> struct Refusal
{
    QString message;
    Field focus = Field::None;
};

} // namespace smpos

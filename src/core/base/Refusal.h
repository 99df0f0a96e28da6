#pragma once

#include "core/base/AppError.h"

#include <QString>

#include <utility>

namespace smpos {

// Why a save or delete was refused, as the user is told, and the input the
// window puts the focus on (Field::None: none). Each class names its own fields.
template <typename Field> struct Refusal
{
    QString message;
    Field focus = Field::None;
};

// A refusal met where it cannot be returned, inside a save's transaction: an
// AppError like any other, so a handler that only shows the text still does,
// and a window that puts the focus catches it for the field.
template <typename Field> class Refused : public AppError
{
public:
    explicit Refused(Refusal<Field> refusal)
        : AppError(refusal.message), m_refusal(std::move(refusal))
    {
    }

    const Refusal<Field> &refusal() const noexcept { return m_refusal; }

private:
    Refusal<Field> m_refusal;
};

} // namespace smpos

#pragma once

namespace smpos {

// Whether an editor adds a new row or changes a stored one.
enum class EditMode
{
    Add = 0,
    Edit = 1
};

} // namespace smpos

#pragma once

#include "framework/widgets/FlagsMod.h"

namespace Vask
{

// The flags of one traversal: one set for widgets at or in front of the base modal widget, one
// for widgets behind it. mIsOver turns true once the traversal reaches the base modal widget.
struct ModalFlags
{
    int GetFlags() const { return mIsOver ? mOverFlags : mUnderFlags; }
    // Applies the change to both sets.
    void ModFlags(const FlagsMod& mod)
    {
        Vask::ModFlags(mOverFlags, mod);
        Vask::ModFlags(mUnderFlags, mod);
    }

    int mOverFlags = 0;
    int mUnderFlags = 0;
    bool mIsOver = false;
};

} // namespace Vask

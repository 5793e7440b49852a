#pragma once

#include "framework/widgets/ModalFlags.h"

namespace Vask
{

// Applies a change to both flag sets of a traversal for the length of a scope and restores the two
// sets afterwards. mIsOver is left as the traversal set it.
class AutoModalFlags
{
  public:
    AutoModalFlags(ModalFlags* flags, const FlagsMod& mod)
        : mModalFlags(flags), mOverFlags(flags->mOverFlags), mUnderFlags(flags->mUnderFlags)
    {
        flags->ModFlags(mod);
    }
    ~AutoModalFlags()
    {
        mModalFlags->mOverFlags = mOverFlags;
        mModalFlags->mUnderFlags = mUnderFlags;
    }
    AutoModalFlags(const AutoModalFlags&) = delete;
    AutoModalFlags& operator=(const AutoModalFlags&) = delete;

  private:
    ModalFlags* mModalFlags;
    int mOverFlags;
    int mUnderFlags;
};

} // namespace Vask

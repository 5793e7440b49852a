/*
 * Sets a master's starting name and guards access to its current frame.
 */
#include "game/records/CharacterInfo.h"

#include "framework/app/VaskAppBase.h"

namespace Vask
{

CharacterInfo::CharacterInfo()
    : mName(gVaskAppBase != nullptr ? gVaskAppBase->mLoc.GetString(63, L"Name") : std::wstring(L"Name"))
{
}

CharacterImage* CharacterInfo::GetCurImage()
{
    if (mCurImage < 0 || mCurImage >= static_cast<int>(mImages.size()))
        return nullptr;
    // Points into mImages, so growing that vector can invalidate it.
    return &mImages[static_cast<size_t>(mCurImage)];
}

} // namespace Vask

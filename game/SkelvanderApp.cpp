#include "game/SkelvanderApp.h"

#include "game/CharacterMgr.h"
#include "game/ImageMgr.h"
#include "game/ProfileMgr.h"

namespace Vask
{

SkelvanderApp::SkelvanderApp()
    : mCharacterMgr(new CharacterMgr()), mImageMgr(new ImageMgr()), mProfileMgr(new ProfileMgr())
{
}

SkelvanderApp::~SkelvanderApp()
{
    delete mProfileMgr;
    delete mImageMgr;
    delete mCharacterMgr;
}

} // namespace Vask

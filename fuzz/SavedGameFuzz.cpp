// Reads arbitrary bytes as a saved game into a board off screen (no renderer: images are never
// loaded), as the game continues one, and plays a few hundred frames of what was read: the field
// objects, the launcher, the masters, effects, floating texts, the rules, sounds and the frame.
//
// The board plays over the generated bundle when one is found ($VASK_BUNDLE_DIR, or the bundle of
// the build tree), so the catalogues of challenges and masters are there; without it a record
// naming a challenge is refused and the rest plays the same.

#include "FuzzScratch.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/Buffer.h"
#include "framework/core/MTRand.h"
#include "framework/graphics/ImageService.h"
#include "framework/widgets/WidgetManager.h"
#include "game/OffscreenApp.h"
#include "game/SkelvanderApp.h"
#include "game/play/Board.h"
#include "game/play/LevelSetup.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Vask;

namespace
{

constexpr int kFrames = 300;

struct Host
{
    Host()
    {
        const std::string docs = VaskFuzz::ScratchFolder();
        PlatformEnvironment::SetDocumentsDir(docs);
        Preferences::SetSharedDirectory(docs + "config");
        const char* bundle = std::getenv("VASK_BUNDLE_DIR");
        std::error_code error;
        if ((bundle == nullptr || *bundle == '\0') && std::filesystem::is_directory(VASK_FUZZ_BUNDLE, error))
            PlatformEnvironment::SetBundleDir(std::string(VASK_FUZZ_BUNDLE) + "/");
        VaskAppBase::mResPathPrefix = "480x320/";
        LoadCatalogues(*mApp.mStageMgr, *mApp.mTrophyMgr); // none without a bundle
        SetGameLevelPack(0);
        mProfile.mName = "Ann";
        mApp.mPlayerInfo = &mProfile;
        mApp.SetImageService(&mImages);
        mApp.mGameMode = GAMEMODE_QUICKPLAY;
    }

    ImageService mImages;
    OffscreenApp mApp;
    PlayerInfo mProfile;
};

Host& TheHost()
{
    // Never destroyed: the application outlives every input.
    static Host* const host = new Host();
    return *host;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Host& host = TheHost();
    gCommonMTRand.SRand(0);
    LevelSetup::ForgetRandomCharacters();
    host.mApp.mGameMode = GAMEMODE_QUICKPLAY;
    auto board = std::make_unique<Board>(&host.mApp);
    host.mApp.mBoard = board.get();
    host.mApp.mWidgetManager->AddWidget(board.get());

    Buffer buffer; // a copy of the bytes
    buffer.SetData(const_cast<uint8_t*>(data), int(size));
    if (board->Record().LoadGame(buffer))
        for (int i = 0; i < kFrames; ++i)
            board->Update();
    host.mApp.mWidgetManager->RemoveWidget(board.get());
    host.mApp.mBoard = nullptr;
    board.reset();
    return 0;
}

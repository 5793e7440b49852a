/*
 * Runs the loading screen's logic; drawing reads the state it leaves behind. Each update turns the
 * time since a process-wide start tick into a target for the bar, which stays short of full until
 * the app reports that loading has completed. The update that fills the bar unpacks the atlases,
 * then hands over to a replay, shows an error or reveals the start button. The ball, its sparks
 * and the logo clock advance in the same update. A press on the button asks for a profile if there
 * is none, then restores a saved game or opens the main menu.
 */
#include "game/screens/LoadingScreen.h"

#include "framework/core/VaskCommon.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>

namespace Vask
{

int LoadingScreen::sLiveCount = 0;

namespace
{

// The position in this table is also the offset of the phrase's string id, so reordering entries
// pairs ids with the wrong fallback. With fewer entries than kNumPhrases the rest would be null,
// which GetPhrase can't turn into a string.
const wchar_t* const kPhrases[LoadingScreen::kNumPhrases] = {
    L"Arranging the pegs...",
    L"Preparing the rainbows...",
    L"Adjusting finale music volume...",
    L"Doing Borrin Master stuff...",
    L"Loading Borrin Balls...",
    L"Coming up with witty sayings...",
    L"Calculating sparkles...",
    L"Fine-tuning bounciness...",
    L"Cranking awesomeness...",
    L"Sending good vibes...",
    L"Generating flow...",
    L"Maximizing fun factors...",
    L"Hoping this works...",
    L"Getting coffee...",
    L"Thinking about it...",
    L"Pushing electrons...",
    L"Polishing claws...",
    L"Summoning Zen...",
    L"Seeding random number generator...",
    L"Bioforming blasmatrons...",
    L"Playing with yarn...",
    L"Busting rad moves...",
    L"Printing diplomas...",
    L"Making lights blink...",
    L"Doing computery stuff...",
    L"Enacting syllogisms...",
    L"Bathing in sunshine...",
};

} // namespace

std::wstring GetPhrase(int index)
{
    if (index < 0 || index >= LoadingScreen::kNumPhrases)
        return std::wstring();
    if (gVaskAppBase == nullptr)
        return kPhrases[index];
    // Ids run from 269 for index 0 to 295 for index 26.
    return gVaskAppBase->mLoc.GetString(269 + index, kPhrases[index]);
}

// Cramer's rule. For x + y = 3 and x - y = 1, det is -2, x = (-3 - 1) / -2 = 2 and y = (1 - 3) /
// -2 = 1.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y)
{
    const float det = a1 * b2 - b1 * a2;
    if (det == 0.0f)
        return false;
    x = (c1 * b2 - b1 * c2) / det;
    y = (a1 * c2 - c1 * a2) / det;
    return true;
}

uint32_t& LoadingScreen::TickStart()
{
    // Outlives the screen, so a second loading screen carries on with the first one's clock unless
    // the tick is set back to 0.
    static uint32_t aTickStart = 0;
    return aTickStart;
}

LoadingScreen::LoadingScreen(AppRoles* app) : mApp(app)
{
    ++sLiveCount;
    mStartButton = new SkelvButton(nullptr, 0, this);
    if (Image* look = IMAGE_LOAD_PLAYNOW)
    {
        // Two looks stacked: normal on top, the finger-over look below.
        mStartButton->mNormalImage = look;
        const int height = look->mHeight / 2;
        mStartButton->mNormalRect = TRect<int>(0, 0, look->mWidth, height);
        mStartButton->mOverRect = TRect<int>(0, height, look->mWidth, height);
        mStartButton->Resize(0, 0, look->mWidth, height);
    }
    // The button belongs to the bar, which stands in the layout: a taller display letterboxes it.
    int y = LOADING_START_BUTTON_Y + mApp->mDisplay.letterboxY;
    if (mApp->mEveningStart)
        y += LOADING_DUSKLEN_LOAD_LIGHT_OFFSET;
    mStartButton->Move(LOADING_START_BUTTON_X + mApp->mDisplay.gutterWidth + mApp->mDisplay.letterboxX, y);
    // Stays hidden until Complete shows it.
    mStartButton->SetVisible(false);
    AddWidget(mStartButton);

    // Shuffling the indices 0 to 26 shows each phrase once before one repeats; later rounds keep
    // the same order.
    std::iota(std::begin(mPhraseOrder), std::end(mPhraseOrder), 0);
    std::mt19937 shuffle(static_cast<unsigned>(random()));
    std::shuffle(std::begin(mPhraseOrder), std::end(mPhraseOrder), shuffle);
    // LoadNextPhrase increments first, so -1 makes it start at entry 0.
    mPhraseIndex = -1;
    LoadNextPhrase();
}

LoadingScreen::~LoadingScreen()
{
    // Gone, it no longer draws the incoming menu's scenery: the menu draws its own.
    if (MainMenu* menu = MenuComingIn())
        menu->mSceneryFromBelow = false;
    RemoveAllWidgets(true, false);
    // Lowered before the unload call, so that LiveCount no longer includes this screen when the
    // app decides about the bar's art.
    --sLiveCount;
    mApp->UnloadLoadingBarResources();
}

// The menu counts as coming in only once the app's mLoadingScreen no longer points to this screen.
MainMenu* LoadingScreen::MenuComingIn() const
{
    MainMenu* menu = mApp->mMainMenu;
    return menu != nullptr && menu->mSceneryFromBelow && mApp->mLoadingScreen != this ? menu : nullptr;
}

void LoadingScreen::LoadNextPhrase()
{
    mPhraseTimer = 0;
    if (++mPhraseIndex >= kNumPhrases)
        mPhraseIndex = 0;
    mPhrase = GetPhrase(mPhraseOrder[mPhraseIndex]);
}

void LoadingScreen::Update()
{
    Widget::Update();
    const int n = mUpdateCount;

    uint32_t& tickStart = TickStart();
    uint32_t elapsed = 0;
    if (tickStart == 0)
        tickStart = Win32Emulation::GetTickCount();
    else
        elapsed = Win32Emulation::GetTickCount() - tickStart;
    // The bar's full time is 9885 ms: 4942 ms elapsed gives about 0.5.
    float fraction = float(elapsed) / (kBarSeconds * 1000.0f);
    // A restarted tick wraps the elapsed time: the clock stands still until loading ends.
    if (fraction > 50.0f)
        fraction = 0.0f;

    // Complete sets the count to 1 later in an update, so this first raises it on the following
    // one. DrawOverlay flashes the button while it is below 50.
    if (mDoneCount != 0)
        ++mDoneCount;
    if (n == 1)
    {
        std::printf("playing music...\n");
        mApp->PlayMusic(2, false);
    }
    UpdateBall();
    UpdateParticles();
    // Runs after UpdateBall, so a bounce that sets 1 is already 2 when drawn. Past 30 it returns
    // to 0, which means no flash.
    if (mBounceFlash > 0 && ++mBounceFlash > 30)
        mBounceFlash = 0;
    if (fraction > 0.0f)
        ++mLogoClock;

    // Until completion is reported the target stops at 0.9999, which lights int(24.9975) = 24 of
    // the 25 lights and keeps Complete from running. Afterwards the clock no longer matters: from
    // 0.5 the bar fills in 13 steps of at most 0.04.
    float target = 1.0f;
    if (!mApp->mLoadingCompletionReported)
        target = fraction >= 1.0f ? 0.9999f : fraction;
    // At 1 the progress can't be below the target again, so Complete runs once per screen.
    if (mProgress < target)
    {
        mProgress = std::min(mProgress + 0.04f, target);
        mNumLights = int(mProgress * kNumLights);
        if (mProgress >= 1.0f)
        {
            Complete(elapsed);
            if (!mApp->mReplayFileName.empty())
            {
                mApp->ShowReplay(false);
                return;
            }
        }
    }
    if (mShownProgress < mProgress)
        mShownProgress = mProgress;
    // The ball starts by itself just once, since it ends in state 3, not 0.
    if (mShownProgress >= 1.0f && n > 1400)
    {
        mShownProgress = 1.0f;
        if (mBallState == 0)
            DoBallBounce();
    }
    // In degrees, so a full turn takes 1800 updates. A nonzero angle also makes Draw add the sun's
    // head.
    if (mShownProgress >= 1.0f)
        mSunAngle += 0.2f;
    if (++mPhraseTimer == kPhraseUpdates)
        LoadNextPhrase();
}

void LoadingScreen::Complete(uint32_t elapsed)
{
    std::printf("ELAPSED = %lu\n", static_cast<unsigned long>(elapsed));
    mDoneCount = 1;
    ResourceManager* manager = mApp->mResourceManager;
    UnpackDialogAtlasImages(manager);
    UnpackDialog_locAtlasImages(manager);
    if (mApp->mEveningStart)
        UnpackMainMenuDusklenAtlasImages(manager);
    else
        UnpackMainMenuAtlasImages(manager);
    UnpackInterfaceAtlasImages(manager);
    UnpackFever_locAtlasImages(manager);
    UnpackLuckySpin_locAtlasImages(manager);
    UnpackMAINMENUCOMMONAtlasImages(manager);
    // The fever stars are sub-images of the interface atlas, which exist only from here on.
    if (!mApp->mLoadingFailed)
        mApp->MakeFeverStars();
    // With a replay waiting, neither the error text nor the button is set up; Update calls
    // ShowReplay right after this returns.
    if (!mApp->mReplayFileName.empty())
        return;
    // A failed load names its resource on the console and keeps the button away: there is
    // nothing to start.
    if (mApp->mLoadingFailed)
    {
        mLoadError =
            L"Loading failed: " + VaskCommon::UTF8StringToWString(mApp->mResourceManager->GetErrorText());
        return;
    }
    mStartButton->SetVisible(true);
    mStartButtonShown = true;
}

// Starts above the top edge, moving right. The 44th update takes it to y = 178 and bounces it at x
// = 403; the 146th takes it past 860. Calling this again restarts a ball in flight.
void LoadingScreen::DoBallBounce()
{
    mBallState = 1;
    mBallX = 205;
    mBallY = -20;
    mBallVelX = 4.5f;
    mBallVelY = 0;
    mBounceFlash = 0;
}

void LoadingScreen::UpdateBall()
{
    if (mBallState != 1 && mBallState != 2)
        return;
    mBallVelY += 0.2f;
    mBallX += mBallVelX;
    mBallY += mBallVelY;
    if (mBallY > 170 && mBallState == 1)
    {
        mBounceFlash = 1;
        // The state change, not the position, prevents a second bounce: after turning at 178 with
        // velocity -6.6, the ball is still at 171.6 on the next update, below the line.
        mBallState = 2;
        mBallVelY = -0.75f * mBallVelY;
    }
    else if (mBallX > 860)
    {
        mBallState = 3;
    }
    if (mBallX < 840)
        SpawnParticles();
}

void LoadingScreen::SpawnParticles()
{
    const double heading = std::atan2(double(mBallVelY), double(mBallVelX));
    // A quarter turn from the heading, so the sparks are laid out in a row across the ball's path.
    const double normal = heading + 1.5707963705062866;
    const double spread = double(4.3f);
    // Negative, so each spark drifts back towards the path from the side it was born on, faster
    // the further out it started.
    const double drift = double(-0.071f);
    for (int i = LOADING_SPAWN_PARTICLES_START; i <= LOADING_SPAWN_PARTICLES_END; ++i)
    {
        const int jitterX = int(random() % 30) - 15;
        const int jitterY = int(random() % 30) - 15;
        TrailParticle spark;
        spark.mX = float(mBallX + std::cos(normal) * spread * i + jitterX);
        spark.mY = float(mBallY + std::sin(normal) * spread * i + jitterY);
        spark.mVelX = float(std::cos(normal) * drift * i);
        spark.mVelY = float(std::sin(normal) * drift * i);
        spark.mAlpha = 255;
        spark.mTurnPositive = i > 0;
        spark.mHeading = float(heading);
        mParticles.push_back(spark);
    }
}

void LoadingScreen::UpdateParticles()
{
    for (size_t i = 0; i < mParticles.size();)
    {
        TrailParticle& spark = mParticles[i];
        spark.mAlpha -= 6;
        if (spark.mAlpha < 1)
        {
            // The last spark fills the gap and i stays put, so the moved spark still gets its
            // update in this pass. A spark starting at 255 survives 42 updates and goes on the
            // 43rd.
            spark = mParticles.back();
            mParticles.pop_back();
            continue;
        }
        // Extra speed along the ball's heading: 0.75 for a spark without drift, falling to 0 at a
        // drift of 0.5. The turn below keeps the drift's length, so this stays constant for a
        // spark's life.
        const float k = (0.25f - (spark.mVelY * spark.mVelY + spark.mVelX * spark.mVelX)) * 3.0f;
        spark.mY += spark.mVelY + k * std::sin(spark.mHeading);
        spark.mX += spark.mVelX + k * std::cos(spark.mHeading);
        const float r = spark.mTurnPositive ? 0.015f : -0.015f;
        // Both components must turn from the old velocity; writing mVelX first would otherwise
        // feed the new value into mVelY.
        const float vx = spark.mVelX;
        const float vy = spark.mVelY;
        spark.mVelX = std::cos(r) * vx + std::sin(r) * vy;
        spark.mVelY = -std::sin(r) * vx + std::cos(r) * vy;
        ++i;
    }
}

void LoadingScreen::KeyChar(wchar_t c)
{
    if (c == L'b')
        DoBallBounce();
}

void LoadingScreen::MouseDown(int, int, int)
{
    if (mStartButton->mVisible)
        ButtonDepress(0);
}

void LoadingScreen::ButtonDepress(int)
{
    // The profile comes first because the update check writes its notice into the current one.
    if (mApp->mPlayerInfo == nullptr)
    {
        mStartButton->SetDisabled(true);
        mApp->DoCreateUserDialog();
        return;
    }
    if (mApp->mRestoreLocation == 1)
    {
        // A failed restore falls back to the main menu. A successful one skips the menu, so the
        // menu art loaded for it is released, with the same day or night choice as in Complete.
        if (!mApp->RestoreGame())
        {
            CheckUpdateAvailible();
            mApp->ShowMainMenu();
        }
        else if (mApp->mResourceManager->IsGroupLoaded("MainMenuCommon"))
        {
            mApp->mResourceManager->DeleteResources("MainMenuCommon");
            mApp->mResourceManager->DeleteResources(mApp->mEveningStart ? "MainMenuDusklen"
                                                                        : "MainMenuBorrin");
        }
        return;
    }
    CheckUpdateAvailible();
    mApp->ShowMainMenu();
}

} // namespace Vask

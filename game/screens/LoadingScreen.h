#pragma once

#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

class Graphics;
class AppRoles;
class MainMenu;
class SkelvButton;

// One spark of the loading ball's trail, in design units (600 high).
struct TrailParticle
{
    float mX = 0;
    float mY = 0;
    int mAlpha = 255; // opacity and remaining life: 6 less each update
    float mVelX = 0;
    float mVelY = 0;
    bool mTurnPositive = false; // born on the positive side of the ball
    float mHeading = 0;         // the ball's direction at birth, radians
};

// The first screen: an animated scene, a bar of 25 lights that follows the clock and waits for
// the loading thread's completion, a changing loading phrase, a ball that bounces once off the
// logo, and the start button, which (or any touch while it shows) leads on to the next screen.
class LoadingScreen : public Widget, public ButtonListener
{
  public:
    // Asks the content updater for new content, then reads the announced version from the live
    // content folder into the current profile's update notice.
    void CheckUpdateAvailible();
    static constexpr int kNumPhrases = 27;
    static constexpr int kNumLights = 25;
    static constexpr int kPhraseUpdates = 300;
    static constexpr float kBarSeconds = 9.885f;

    explicit LoadingScreen(AppRoles* app);
    ~LoadingScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void DrawOverlay(Graphics* g) override;
    void KeyChar(wchar_t c) override;
    void MouseDown(int x, int y, int clickCount) override;
    using Widget::MouseDown;
    void ButtonPress(int, int) override {}
    using ButtonListener::ButtonPress;
    void ButtonDepress(int id) override;

    void LoadNextPhrase();
    void DoBallBounce();
    void UpdateBall();
    void SpawnParticles();
    void UpdateParticles();

    void DrawLight(Graphics* g, int i);
    void DrawParticles(Graphics* g);
    void PreflightNextImage(Graphics* g);
    // The main menu sliding in over this screen as it leaves, when that menu leaves its scenery
    // to it; else null.
    MainMenu* MenuComingIn() const;

    // Loading screens alive now: their art stays loaded while one exists.
    static int LiveCount() { return sLiveCount; }
    // The tick the bar's clock started from (0: not taken yet), process-wide; tests reset it.
    static uint32_t& TickStart();

    AppRoles* mApp;
    SkelvButton* mStartButton = nullptr;
    float mProgress = 0;
    float mSunAngle = 0;
    int mDoneCount = 0;
    float mShownProgress = 0;
    int mBallState = 0; // 0 none, 1 falling, 2 bounced, 3 gone
    int mBounceFlash = 0;
    float mBallX = 0;
    float mBallY = 0;
    float mBallVelX = 0;
    float mBallVelY = 0;
    std::vector<TrailParticle> mParticles;
    bool mStartButtonShown = false;
    std::wstring mPhrase;
    int mPhraseOrder[kNumPhrases] = {};
    int mPhraseIndex = -1;
    int mPhraseTimer = 0;
    int mLogoClock = 0;
    int mNumLights = 0;
    // Shown in the phrase's place when the loading thread failed: the manager's error text.
    std::wstring mLoadError;

  private:
    void Complete(uint32_t elapsed);

    static int sLiveCount;
};

// Phrase k (0 to 26) of the string table, with its English fallback; empty outside.
std::wstring GetPhrase(int index);
// Solves a1 x + b1 y = c1, a2 x + b2 y = c2; false (outputs untouched) when the determinant is 0.
bool Solve2Eq(float a1, float b1, float c1, float a2, float b2, float c2, float& x, float& y);

} // namespace Vask

#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/CurvedVal.h"
#include "framework/widgets/Widget.h"
#include "game/ui/AreaParticleEffect.h"
#include "game/ui/Particle.h"

#include <string>
#include <vector>

namespace Vask
{

class Image;
class MemoryImage;
class ScrollWidget;
class AppRoles;
class SkelvButton;
class StageInfo;
class TypingTextWidget;

// The adventure's full screen between stages. Story mode introduces the next stage: the page
// with title, heading and portrait, the story typing itself out, then NEXT sliding in and
// blinking. In the second level pack the story has two texts with a pause between them, in which
// the new master's portrait waves in with sparkles. Win mode (the adventure completed) scrolls the
// pack's credits in a box over a night sky while rockets burst into fireworks, and shows the
// Continue button. The screen can photograph itself and wave that picture out (the dream).
class StoryScreen : public Widget, public ButtonListener
{
  public:
    static constexpr int kStartPause = 20;
    static constexpr int kFadeSteps = 20;
    static constexpr unsigned kMasterFiveColor = 0xFFAC32;

    StoryScreen(AppRoles* app, bool forceWin, bool flag2);
    ~StoryScreen() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    void KeyDown(KeyCode) override {}
    void MouseDown(int x, int y, int clickCount) override;
    void ButtonDepress(int id) override;

    void InitText();
    void DoUpdate();
    void StopTyping();

    void DrawCharacterPlusFrame(Graphics* g, int index, int x, int y);
    void DrawNewCharacterPlusFrame(Graphics* g, int index, int x, int y, bool dream);
    void StartDreamTransition();

    // The first and last adventure stage of the current pack: the profile's, or the pack's own
    // range without a profile.
    void GetStageRange(int* first, int* last) const;
    // The story list a first-pack profile with that many adventure wins reads (random from 4 on).
    static int TextListForWins(int wins);
    // "Stage One" ... "Stage Twelve" for indexes 0 to 11, else "Stage <index + 1>".
    std::wstring GetTitle(int stageIndex) const;
    // The heading over the text: the stage's own (list 0) or the wisdom heading.
    std::wstring GetHeading() const;
    // Where the text sits: the scroll widget's rectangle when there is one, else the text's.
    TRect<int> GetTextBox() const;
    // The row NEXT rests on.
    int NextRowY() const;
    // The page's panel: the heading and the text's box under it, fitted to them and centred
    // between the title and NEXT.
    TRect<int> GetPanel() const;
    // The heading's top in the panel.
    int GetHeadingTop() const;
    // The colour the story's lines type in: a warm cream with a touch of the master's colour.
    static Color StoryInk(const Color& master);
    // The top-left corner of the second pack's portrait box.
    void GetPortraitBoxPos(int* x, int* y) const;
    // The master's card beside the panel, as tall as it: the first pack's master's bust stands
    // in it, the second pack's framed portraits in its middle.
    TRect<int> GetMasterCard() const;
    void DrawMasterCard(Graphics* g, int stageIndex);

    // Win mode (StoryScreenWin.cpp): one update step of the credits, the rocket and the particles;
    // the rocket's smoke and the particles' step; the burst at the rocket; the drawing.
    void UpdateWin();
    void UpdateParticles();
    void SpawnFireworks();
    void DrawWin(Graphics* g);
    // The credits' panel and its frame around the box they scroll in.
    void DrawCreditsPanel(Graphics* g, const TRect<int>& box);
    // Lays the credits out from y down through the box, drawing them with credits when it is not
    // null. Returns the foot of the lines' ink (the last line's descent) and their ink's top in top
    // when asked.
    int LayOutCredits(Graphics* credits, const TRect<int>& box, int y, int* top = nullptr);
    void DrawFireworks(Graphics* g);
    // Which of the last stage's credits lists the win screen shows: by pack and by what the
    // profile has achieved; 0 when that list is empty or missing.
    int GetCreditsList() const;
    // The box the credits scroll in, fixed the first time it is asked for.
    TRect<int> GetCreditsBox();
    // The win screen's sky of the pack shown, or null before its group is loaded.
    Image* WinSky();
    // Where the layout's area stands in the win screen: inside the sky, which stands centred on
    // the screen (gutter included; letterboxed on a taller display).
    TPoint<int> WinLayoutOrigin();

    static constexpr int kFirstRocketDelay = 200;

    AppRoles* mApp;
    SkelvButton* mNextButton = nullptr;
    SkelvButton* mContinueButton = nullptr;
    TypingTextWidget* mTypingText = nullptr;
    ScrollWidget* mScrollWidget = nullptr;
    StageInfo* mStageInfo = nullptr;
    int mStage = 0;
    int mNextRestX = 0;
    int mNextRestY = 0;
    bool mWin = false;
    int mTextIndex = 0;
    bool mAutoScroll = true;
    bool mTypingDone = false;
    bool mForceWin;
    bool mFlag2;
    int mPauseCounter = 0;
    int mFadeCounter = 0;
    int mPhase = 0;
    int mMaster = 0;     // whose colour the story takes
    int mTextHeight = 0; // the text's height in the panel (the scroll widget's when it scrolls)
    CurvedVal mRevealTime;
    CurvedVal mRevealAmp;
    CurvedVal mRevealPhase;
    MemoryImage* mDreamSnapshot = nullptr; // owned
    CurvedVal mDreamAlpha;
    CurvedVal mDreamAmp;
    CurvedVal mDreamPhase;
    bool mDreamStarted = false;
    int mDreamStart = 0;
    AreaParticleEffect mSparkles;
    float mRocketX = 0, mRocketY = 0;
    float mRocketVX = 0, mRocketVY = 0;
    int mRocketSteps = -1; // flight steps left; -1 before the first rocket
    int mRocketDelay = kFirstRocketDelay;
    std::vector<Particle> mParticles;
    float mCreditsPos = 0;
    // How far the list rises before the next pass stands where this one began: the list's height
    // and a gap; 0 until the list is laid out.
    float mCreditsPeriod = 0;
    bool mCreditsPeriodSet = false;
    bool mCreditsWrapped = false; // a pass has finished: the one before may still show at the top
    bool mFireworks = true;
    TRect<int> mCreditsBox;
    bool mCreditsBoxSet = false;

  private:
    void EnsureGroup(const char* group, bool (*extract)(class ResourceManager*, bool));
    void EndReveal();
    void DrawPage(Graphics* g);
    void DrawPortraits(Graphics* g);
    void DrawDream(Graphics* g);
    bool SecondPack() const;
};

} // namespace Vask

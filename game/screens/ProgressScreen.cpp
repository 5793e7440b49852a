/*
 * Runs a trophy room that unveils newly reached portraits, then newly won trophies, one at a time
 * under a spotlight, and afterwards rests until the player leaves. The constructor picks the first
 * state from the profile; updates move the spotlight and step the state machine, and SetState
 * restarts the count that times a state. A finished reveal is recorded in the profile, which then
 * decides whether another portrait, a trophy or rest follows. Drawing reads the same state, count
 * and duration, so the picture keeps pace with the reveal. Without a profile the screen simply
 * rests.
 */
#include "game/screens/ProgressScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/HyperlinkWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>
#include <cstdlib>

namespace Vask
{

namespace
{

// Subtracted from the profile's highest stage to count the portraits due here: a highest stage of
// 13 gives 2, so portraits 0 and 1.
constexpr int kFirstPackStages = 11;
constexpr int kLinkShowDelay = 20; // in state 1
// A touch in a state's first counts does not bring up the link; from count 6 on it does, even in
// the middle of a reveal.
constexpr int kTouchShowsLinkAfter = 5;
// Fractions of the spotlight's way at which a reveal begins. The light is still moving then, so
// the reveals also wait for it to pause before they finish.
constexpr float kSeekPortraitDone = 0.7f;
constexpr float kSeekTrophyDone = 0.8f;
// The tag of FONT_OVERLOAD10's layer cut for the nameplates.
const char* const kPlateFontTag = "NAMEPLATE";

} // namespace

// The first idle remark waits 150 to 1149 steps, so visits differ. The duration starts above zero
// and the reveal states replace it with their own.
ProgressScreen::ProgressScreen(AppRoles* app, ECloseTo closeTo)
    : mApp(app), mOkButton(nullptr), mState(STATE_NONE), mCloseTo(closeTo), mStateDuration(100),
      mSpawnHelix(false), mBubbles{}, mIdleTimer(150 + int(random() % 1000)), mLastHoveredTrophy(-1)
{
    // The room's pictures are loaded as a group of their own and given back in the destructor. A
    // failed load or extraction is reported but does not stop the construction, which is why
    // drawing checks the pictures for null.
    if (mApp->mResourceManager != nullptr)
    {
        if (!mApp->mResourceManager->LoadResources("TrophyRoomDusklen"))
            mApp->ShowResourceError(true);
        if (!ExtractTrophyRoomDusklenResources(mApp->mResourceManager, true))
            mApp->ShowResourceError(true);
    }
    mUpdateCount = 0;
    // The names engraved on the plates: the face rasterised for them, drawn at its own size.
    if (auto* face = dynamic_cast<ImageFont*>(FONT_OVERLOAD10))
    {
        // The tag is put on a private copy, so other users of the shared font are unaffected. A
        // zero width for "M" shows that the tagged copy has no usable letters; it is then deleted,
        // otherwise the screen owns it until its destructor.
        auto* plateFont = face->Duplicate();
        plateFont->AddTag(kPlateFontTag);
        if (plateFont->StringWidth(L"M") > 0)
            mPlateFont = plateFont;
        else
            delete plateFont;
    }
    mTrophies.SetDisplay(app->mDisplay);
    // The trophies borrow this screen's own spotlight and particles, so portraits and trophies
    // share a single light. SetState can call into the trophies, so these pointers are set before
    // the first state is chosen below.
    mTrophies.mSpotlight = &mSpotlight;
    mTrophies.mBurst = &mParticles;
    mTrophies.mProfile = Profile();

    // The way out: an underlined text link on a button face, hidden until the reveals allow it.
    // The link spans the whole face, so a touch anywhere on it counts.
    mOkButton = new HyperlinkWidget(kOkButtonId, this);
    Font* font = FONT_OVERLOAD16OUTLINE;
    mOkButton->SetFont(font);
    mOkButton->mColor = Color(0xFFFF88);
    mOkButton->mOverColor = Color(0x88FF88);
    mOkButton->mLabel =
        closeTo == CLOSE_TO_ADVENTURE_SCREEN ? PickerText(725, L"Back") : PickerText(593, L"Continue");
    mOkButton->mUnderlineSize = PROGRESS_OK_BT_UNDERLINE_SIZE;
    mOkButton->mUnderlineOffset = (font != nullptr ? font->GetDescent() : 0) - PROGRESS_OK_BT_UNDERLINE_SIZE;
    // Label width plus 8 pixels plus the face's padding on both sides. The position set here has
    // no room offset yet; Resize adds it and keeps this width.
    const int width = (font != nullptr ? font->StringWidth(mOkButton->mLabel) : 0) + 8 +
                      2 * kLinkFacePadding * LayoutUnit();
    mOkButton->Resize(PROGRESS_OK_BT_X - width / 2, PROGRESS_OK_BT_Y, width,
                      (font != nullptr ? font->GetHeight() : 0) + PROGRESS_OK_BT_PAD_H);
    AddWidget(mOkButton);
    // Has to come before the first SetState, which shows the link at once for STATE_RESTING.
    mOkButton->SetVisible(false);

    PlayerInfo* profile = Profile();
    if (profile == nullptr)
    {
        SetState(STATE_RESTING);
        return;
    }
    // Brings the won trophies up to date before GetNextTrophyToDisplay is asked for one to reveal.
    profile->RefreshTrophyWins();
    const int p = RevealedPortraits();
    const int r = ReachedStages();
    // Portraits go before trophies. With 1 revealed and 3 reached, portrait 1 is sought first; the
    // second test stops at the last frame in the room when more stages are reached than it has
    // portraits.
    if (p < r && p < kStages)
    {
        SetState(STATE_SEEKING_PORTRAIT);
        // Must follow SetState, which sets the count to zero. Later reveals in the same visit
        // start from that zero instead.
        mUpdateCount = kStartTimer;
    }
    else if (profile->GetNextTrophyToDisplay() != -1)
    {
        SetState(STATE_SEEKING_TROPHY);
        mUpdateCount = kStartTimer;
    }
    else
        SetState(STATE_RESTING);
}

ProgressScreen::~ProgressScreen()
{
    // The group is released only if there was a manager to load it, matching the constructor.
    if (mApp->mResourceManager != nullptr)
        mApp->UnloadGroups({"TrophyRoomDusklen"});
    for (SpeechBubble*& bubble : mBubbles)
        DeleteBubble(bubble);
    // Bubbles on their way out are kept apart from the current ones and need deleting as well.
    for (SpeechBubble*& bubble : mHidingBubbles)
        DeleteBubble(bubble);
    mHidingBubbles.clear();
    // The link is taken out of this container before it is deleted, so the container keeps no
    // pointer to it.
    RemoveWidget(mOkButton);
    delete mOkButton;
    delete mPlateFont;
}

PlayerInfo* ProgressScreen::Profile() const
{
    return mApp->mPlayerInfo;
}

int ProgressScreen::RevealedPortraits() const
{
    const PlayerInfo* profile = Profile();
    return profile != nullptr ? profile->mProgressPortrait : 0;
}

// Can be negative for a player below the first stage counted here; the test for a pending portrait
// then fails and nothing is unveiled.
int ProgressScreen::ReachedStages() const
{
    const PlayerInfo* profile = Profile();
    return profile != nullptr ? profile->GetmMaxStage() - kFirstPackStages : 0;
}

// A paused light travels on from where it rests, while one that is not paused is started afresh.
// Only the centre is needed, so the other results are passed as null.
void ProgressScreen::AimSpotlightAtPortrait(int stage)
{
    int x = 0, y = 0;
    GetPortraitCenterLoc(stage, x, y, nullptr, nullptr, nullptr, nullptr, nullptr);
    const VaskVector2 target{float(x), float(y)};
    if (mSpotlight.IsPaused())
        mSpotlight.Seek(target, GetPortraitExtraScaling(stage));
    else
        mSpotlight.Start(target, GetPortraitExtraScaling(stage));
}

// Enters a state and does its one-time setup. The count and the shake are reset first, so a caller
// that wants another starting count sets it after this call.
void ProgressScreen::SetState(EState state)
{
    mState = state;
    mUpdateCount = 0;
    mTrophies.mShake = false;
    switch (state)
    {
    case STATE_RESTING:
        mOkButton->SetVisible(true);
        break;
    case STATE_SEEKING_PORTRAIT:
        mApp->StopMusic();
        // The number of portraits already revealed is also the zero-based index of the next one,
        // so it serves directly as the target.
        if (RevealedPortraits() != ReachedStages())
            AimSpotlightAtPortrait(RevealedPortraits());
        break;
    case STATE_REVEALING_PORTRAIT:
        mStateDuration = kPortraitDuration;
        SetUpPortraitReveal(RevealedPortraits());
        MarkDirty();
        break;
    case STATE_SEEKING_TROPHY:
        // From the first trophy on, leaving goes to the main menu, whatever destination the screen
        // was opened with.
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        mApp->StopMusic();
        mTrophies.showNextTrophy(false);
        break;
    case STATE_REVEALING_TROPHY:
        mStateDuration = kTrophyDuration;
        mCloseTo = CLOSE_TO_MAIN_MENU_AFTER_TROPHY;
        // The trophies get the new duration before SetUpReveal runs.
        mTrophies.mRevealDuration = mStateDuration;
        mTrophies.SetUpReveal();
        MarkDirty();
        break;
    default:
        break;
    }
}

void ProgressScreen::Update()
{
    // Takes the focus again on each update, except while the story screen exists, which would
    // otherwise lose it.
    if (mApp->mWidgetManager != nullptr && mApp->mStoryScreen == nullptr)
        mApp->mWidgetManager->SetFocus(this);
    DoSingleUpdate();
}

void ProgressScreen::FinishPortraitReveal()
{
    PlayerInfo* profile = Profile();
    if (profile == nullptr)
    {
        SetState(STATE_RESTING_AFTER_REVEALS);
        return;
    }
    // Read before the profile is advanced, because the greeting needs the index of the portrait
    // just unveiled. With 1 revealed and 3 reached: Greet(1), the profile goes to 2 and is saved,
    // and portrait 2 is sought next.
    const int revealed = RevealedPortraits();
    if (revealed < ReachedStages())
        Greet(revealed);
    profile->mProgressPortrait = revealed + 1;
    profile->SaveDetails();
    const int p = RevealedPortraits();
    if (p < ReachedStages() && p < kStages)
        SetState(STATE_SEEKING_PORTRAIT);
    else if (profile->GetNextTrophyToDisplay() != -1)
    {
        SetState(STATE_SEEKING_TROPHY);
        // SetState has already called showNextTrophy(false); this second call passes true for a
        // trophy that follows another reveal, unlike the first one of a visit.
        mTrophies.showNextTrophy(true);
    }
    else
    {
        if (mSpotlight.IsPaused())
            mSpotlight.Finish();
        // Seeking a portrait stopped the music, so it is started again once nothing is left to
        // unveil.
        mApp->PlayMenuMusic();
        SetState(STATE_RESTING_AFTER_REVEALS);
    }
}

// The profile must not be null; DoSingleUpdate checks it before calling. A trophy of -1 or beyond
// the list marks nothing.
void ProgressScreen::FinishTrophyReveal(int trophy)
{
    PlayerInfo* profile = Profile();
    if (trophy >= 0 && size_t(trophy) < profile->mRoomTrophiesShown.size())
    {
        // Marked before the next trophy is asked for, so that the question is answered from the
        // updated list. Draw then shows this trophy in its place as an ordinary one.
        profile->mRoomTrophiesShown[size_t(trophy)] = 1;
        profile->SaveDetails();
    }
    if (profile->GetNextTrophyToDisplay() != -1)
    {
        SetState(STATE_SEEKING_TROPHY);
        mTrophies.showNextTrophy(true);
    }
    else
    {
        if (mSpotlight.IsPaused())
            mSpotlight.Finish();
        SetState(STATE_RESTING_AFTER_REVEALS);
    }
}

void ProgressScreen::DoSingleUpdate()
{
    // Cleared on each step and set again only while trophy 0 is being revealed, so the helix stops
    // being fed as soon as that state ends.
    mSpawnHelix = false;
    // Moved before the state machine runs, so the tests below see this step's position of the
    // light.
    mSpotlight.Update();
    Widget::Update();
    mParticles.Update();
    MarkDirty();
    mTrophies.UpdateTrophySparkles();

    switch (mState)
    {
    case STATE_RESTING_AFTER_REVEALS:
    case STATE_RESTING:
        // After reveals the link waits until count 21; in STATE_RESTING SetState has already shown
        // it.
        if (mState == STATE_RESTING_AFTER_REVEALS && mUpdateCount > kLinkShowDelay)
            mOkButton->SetVisible(true);
        // Idle remarks, sparkles and glow pause while the adventure screen exists.
        if (mApp->mAdventureScreen == nullptr)
        {
            TryAddIdleSpeech();
            mTrophies.CheckAddRandomTrophySparkle();
            WidgetManager* manager = mApp->mWidgetManager;
            const bool touching = manager != nullptr && manager->mLastMouseX >= 0;
            // The glow works in the room's coordinates, so the offsets are taken off the touch; -1
            // for x means that nothing is touched.
            mTrophies.UpdateGlow(touching ? manager->mLastMouseX - RoomOffsetX() : -1,
                                 manager != nullptr ? manager->mLastMouseY - RoomOffsetY() : -1);
        }
        break;
    case STATE_SEEKING_PORTRAIT:
        if (mSpotlight.GetSpotlightSeekPct() > kSeekPortraitDone)
            SetState(STATE_REVEALING_PORTRAIT);
        break;
    case STATE_REVEALING_PORTRAIT:
        MarkDirty();
        // Both conditions are needed: the reveal began before the light arrived, and either one
        // may be the last to finish.
        if (mSpotlight.IsPaused() && mUpdateCount > mStateDuration)
            FinishPortraitReveal();
        break;
    case STATE_SEEKING_TROPHY:
        if (mSpotlight.GetSpotlightSeekPct() > kSeekTrophyDone)
            SetState(STATE_REVEALING_TROPHY);
        break;
    case STATE_REVEALING_TROPHY:
    {
        MarkDirty();
        PlayerInfo* profile = Profile();
        if (profile == nullptr)
        {
            SetState(STATE_RESTING_AFTER_REVEALS);
            break;
        }
        const int trophy = profile->GetNextTrophyToDisplay();
        // Tested for equality so that the comments start on one step and are not started again on
        // the later ones.
        if (mUpdateCount == kTrophyCommentTime)
            StartTrophyRevealComments(trophy);
        if (mSpotlight.IsPaused() && mUpdateCount > mStateDuration)
            FinishTrophyReveal(trophy);
        else if (mUpdateCount <= mStateDuration)
            mSpawnHelix = trophy == 0;
        break;
    }
    default:
        break;
    }

    // These run after the state machine, so bubbles started and the helix flag set in this step
    // take effect at once.
    UpdateBubbles();
    mHelix.Update(mSpawnHelix);
}

void ProgressScreen::MouseDown(int x, int y, int)
{
    if (mUpdateCount > kTouchShowsLinkAfter)
        mOkButton->SetVisible(true);
    // Bubbles are drawn shifted by the room's offset, so a tap is shifted back before it is
    // compared with them.
    TapBubble(x - RoomOffsetX(), y - RoomOffsetY());
}

void ProgressScreen::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    // The link belongs to the screen and not to the shifted room drawing, so the room's offset is
    // added to its position here. It is computed from the constants each time, so repeated resizes
    // do not add up.
    mOkButton->Resize(PROGRESS_OK_BT_X - mOkButton->mWidth / 2 + RoomOffsetX(),
                      PROGRESS_OK_BT_Y + RoomOffsetY(), mOkButton->mWidth, mOkButton->mHeight);
}

int ProgressScreen::RoomOffsetX() const
{
    const Image* room = IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN;
    return room != nullptr ? CentredLayoutX(mWidth, room->mWidth, mApp->mDisplay.gutterWidth) : 0;
}

int ProgressScreen::RoomOffsetY() const
{
    const Image* room = IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN;
    return room != nullptr ? CentredLayoutY(mHeight, room->mHeight) : 0;
}

void ProgressScreen::ButtonDepress(int)
{
    // While the adventure screen exists the link does nothing.
    if (mApp->mAdventureScreen != nullptr)
        return;
    if (PlayerInfo* profile = Profile())
    {
        // Leaving early counts everything won or reached as shown, so skipped portraits are not
        // pending any more. The loop stops at the shorter of the two lists.
        for (size_t t = 0; t < profile->mRoomTrophiesShown.size() && t < profile->mRoomTrophiesWon.size();
             ++t)
            profile->mRoomTrophiesShown[t] = profile->mRoomTrophiesWon[t];
        profile->mProgressPortrait = ReachedStages();
    }
    HideAllBubbles();
    // The application replaces this screen: nothing of it is touched afterwards.
    switch (mCloseTo)
    {
    case CLOSE_TO_STORY:
        mApp->EndProgressScreen();
        break;
    case CLOSE_TO_ADVENTURE_SCREEN:
        mApp->ShowAdventureScreen(true);
        break;
    default:
        mApp->ShowMainMenu();
        break;
    }
}

void ProgressScreen::Draw(Graphics* g)
{
    g->PushState();
    g->ClearClipRect();
    int shakeX = 0, shakeY = 0;
    if (mTrophies.mShake)
    {
        // One random offset per axis and frame: a remainder of 0 to A-1, less B. If A were 5 and B
        // 2, it would run from -2 to 2.
        shakeX = int(random() % PROGRESS_SHAKE_EQ_A) - PROGRESS_SHAKE_EQ_B;
        shakeY = int(random() % PROGRESS_SHAKE_EQ_A) - PROGRESS_SHAKE_EQ_B;
        g->Translate(shakeX, shakeY);
    }
    g->SetColor(Color::Black);
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Color::White);
    if (Image* room = IMAGE_TR_DUSKLEN_TROPHYROOM_SCREEN)
        DrawPictureFillingScreen(g, room, CentredPictureX(mWidth, room->mWidth, mApp->mDisplay.gutterWidth),
                                 CentredPictureY(mHeight, room->mHeight),
                                 TRect<int>(-mApp->mDisplay.gutterWidth, 0, mWidth, mHeight));
    const int roomX = RoomOffsetX(), roomY = RoomOffsetY();
    // From here until the shift is undone, everything is drawn in the room's own coordinates.
    g->Translate(roomX, roomY);

    PlayerInfo* profile = Profile();
    if (profile != nullptr)
    {
        const int p = RevealedPortraits();
        if (mState == STATE_REVEALING_PORTRAIT)
        {
            // Includes the portrait being unveiled, which is drawn by its share of the duration:
            // at count 25 of 100 it gets 0.25. A count below zero is taken as 0.
            const int count = std::min(p + 1, kStages);
            for (int stage = 0; stage < count; ++stage)
                DrawPortraitPost(
                    g, stage, stage == p ? float(std::max(mUpdateCount, 0)) / float(mStateDuration) : 1.0f);
        }
        else
        {
            const int count = std::min(p, kStages);
            for (int stage = 0; stage < count; ++stage)
                DrawPortraitPost(g, stage, 1.0f);
        }
    }
    // Every frame's nameplate; the one under a portrait being revealed changes with it.
    const float revealed = mState == STATE_REVEALING_PORTRAIT
                               ? std::min(1.0f, float(std::max(mUpdateCount, 0)) / float(mStateDuration))
                               : 1.0f;
    const int hung = profile != nullptr ? RevealedPortraits() : 0;
    for (int stage = 0; stage < kStages; ++stage)
    {
        if (mState == STATE_REVEALING_PORTRAIT && stage == hung)
        {
            // The curtain's "???" fades out over the reveal's first half, the name in over its
            // second, so the two never mix.
            DrawNamePlate(g, stage, false, std::max(0.0f, 1.0f - 2.0f * revealed));
            DrawNamePlate(g, stage, true, std::max(0.0f, 2.0f * revealed - 1.0f));
        }
        else
            DrawNamePlate(g, stage, stage < hung, 1.0f);
    }
    mParticles.Draw(g);
    // The helix is drawn in two passes, this one before the trophies and the other after them, so
    // that it seems to wind round them.
    mHelix.Draw(g, false, mApp->mDisplay.boardHeight);

    if (profile != nullptr)
    {
        // A trophy under reveal is not marked as shown yet, so its empty place is drawn here and
        // the reveal goes on top of it.
        for (int t = 0; t < RoomTrophies::kTrophies; ++t)
            if (size_t(t) < profile->mRoomTrophiesShown.size() && profile->mRoomTrophiesShown[size_t(t)] != 0)
                mTrophies.DrawTrophy(g, t, false);
            else
                RoomTrophies::DrawPlaceToEarn(g, t);
        if (mState == STATE_REVEALING_TROPHY)
        {
            mTrophies.mCurTrophy = profile->GetNextTrophyToDisplay();
            mTrophies.mRevealCounter = mUpdateCount;
            mTrophies.mRevealDuration = mStateDuration;
            if (mTrophies.mCurTrophy != -1)
                mTrophies.DrawTrophy(g, mTrophies.mCurTrophy, true);
        }
    }

    mHelix.Draw(g, true, mApp->mDisplay.boardHeight);
    mSpotlight.Draw(g, mState == STATE_SEEKING_TROPHY || mState == STATE_REVEALING_TROPHY);
    mParticles.DrawOverlay(g);
    mTrophies.DrawTrophySparkles(g);
    DrawBubbles(g);
    // The link's face is placed by the button's own coordinates, which already contain the room's
    // offset, so the shift has to be undone first.
    g->Translate(-roomX, -roomY);
    DrawLinkFace(g);

    if (shakeX != 0 || shakeY != 0)
        g->Translate(-shakeX, -shakeY);
    g->PopState();
}

void ProgressScreen::DrawLinkFace(Graphics* g)
{
    Image* face = IMAGE_DLG_BUTTON3; // the game's text button: three looks stacked
    if (face == nullptr || !mOkButton->mVisible)
        return;
    // A face 90 pixels high has looks of 30 each; the pressed look is number 2 and starts at 60.
    // On a button 40 high the face stays 30 high and sits 5 pixels down, so it is not stretched
    // vertically.
    const int lookHeight = face->GetHeight() / 3;
    const int look = mOkButton->mIsDown ? 2 : 0;
    const int height = std::min(mOkButton->mHeight, lookHeight);
    g->SetColor(Color::White);
    g->DrawImageBox(TRect<int>(mOkButton->mX, mOkButton->mY + (mOkButton->mHeight - height) / 2,
                               mOkButton->mWidth, height),
                    TRect<int>(0, look * lookHeight, face->GetWidth(), lookHeight), face);
}

} // namespace Vask

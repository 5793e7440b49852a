/*
 * Carries out on the board what the rules announce, and answers what the rules need to know about
 * it. Follow hooks the listener to the rules' events; Hear then visits an event, and the overload
 * of Reactions for its type turns it into sound, effects, interface changes, dialogs or
 * statistics. Requests that need an answer, such as BucketGlow or CameoWanted, are direct calls,
 * and the const queries read the board, its app, profile and effects. Events are handed over at
 * once, inside the rules' own call, and the end rewards depend on that. The app, the profile and
 * the masters can be absent, and several reactions then do less or nothing.
 */
#include "game/play/BoardRulesListener.h"

#include "framework/audio/SoundInstance.h"
#include "framework/core/PathUtil.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/BoardAnalytics.h"
#include "game/play/CharacterMgr.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/records/CharacterInfo.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/StatsMgr.h"
#include "game/roles/AppRoles.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/SkelvDialog.h"
#include "game/ui/SoundMgr.h"

#include <algorithm>
#include <vector>

namespace Vask
{

namespace
{

constexpr DialogId kDuelRulesDialog = DialogId::DuelRules;
constexpr int kDuelRulesTitleRoom = 12; // layout units between the dropped title and the body
constexpr int kBombLayer = 2;           // the time bomb's blast draws above the pegs
constexpr char kCheatStatsFile[] = "LevelEditor/stats_cheat.dat";

// A kind that the switch does not list gives None, and the Particle reaction passes that on to
// AddEffect as it is.
EffectType ParticleType(ParticleCue::Kind kind)
{
    switch (kind)
    {
    case ParticleCue::Kind::FireballFlame:
        return EffectType::FireballFire;
    case ParticleCue::Kind::SlideStreak:
        return EffectType::Streak;
    case ParticleCue::Kind::FeverTrail:
        return EffectType::FeverTrail;
    case ParticleCue::Kind::FeverSpark:
        return EffectType::FeverSpark;
    case ParticleCue::Kind::ClearSparkle:
        return EffectType::SparkleFever;
    }
    return EffectType::None;
}

// Ends an end-of-level effect 20 steps from now in layer 2; its new address.
Effect* EndInTopLayer(EffectMgr& effects, Effect* effect)
{
    // SetPriority may move the effect to another address, so the pointer passed in must not be
    // used after this call.
    effect = effects.SetPriority(effect, 2);
    // The duration counts from the effect's own start: at frame 130 it becomes 150, which leaves
    // 20 steps however long the effect was meant to run.
    effect->mDuration = effect->mFrame + 20;
    return effect;
}

} // namespace

// The board's reaction to each event of its rules.
struct BoardRulesListener::Reactions
{
    // Needed beside the board for what lives in the listener itself: the newest end reward and the
    // Accelerated query.
    BoardRulesListener& mListener;
    Board& mBoard;
    // Declared without a general body, so an event type that has no specialization below fails at
    // link time and is not silently dropped. A new event therefore needs its own reaction, placed
    // before Hear.
    template <class Event> void operator()(const Event& event) const;
};

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::Sound& cue) const
{
    mBoard.Sounds()->AddSound(cue.mId, cue.mPitch, 0, cue.mDelay, cue.mRepeatGap, -1.0f);
}

// The voice is let go on both paths: the sound manager takes it over to fade it out, or without a
// manager it is released here. The rules must not use it afterwards.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::VoiceEnded& event) const
{
    const auto& [voice] = event;
    if (mBoard.Sounds())
        mBoard.Sounds()->AddFadeSound(voice);
    else
        voice->Release();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::MusicDucked& event) const
{
    const auto& [updates] = event;
    mBoard.Sounds()->FadeMusic(updates);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::MusicIntensityRose& event) const
{
    const auto& [intensity] = event;
    if (mBoard.App() != nullptr)
        mBoard.App()->SetMusicIntensityIncreasePending(intensity);
}

// Points of the second player are not added here; just player 0 has a score to feed on the board.
// Settling the display is independent of whose points they were.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ScoreChanged& event) const
{
    if (event.mPlayer == 0)
        mBoard.AddFirstPlayerScore(event.mAmount);
    if (event.mSettle)
        mBoard.Interface()->SettleDown();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ScoresSettled&) const
{
    mBoard.Interface()->SettleDown();
}

// The peak is stored before the blink starts, so the meter blinks with the new mark in place.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ExtraBallMark& event) const
{
    const auto& [shotScore] = event;
    mBoard.Interface()->mShotMeterPeak = shotScore;
    mBoard.Interface()->DoShotMeterBlink();
}

// The two ways in use different parts of the event: from the bottom one ball comes after the delay
// and the count is ignored, from the top the whole count is added and the delay is ignored.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BallsEarned& event) const
{
    const auto& [count, delay, fromBottom] = event;
    if (fromBottom)
        mBoard.Interface()->AddBottomBall(delay);
    else
        mBoard.Interface()->AddTopBalls(count);
}

// For a fill from the top the tube is emptied first. With 4 balls showing and 10 announced, adding
// without the reset would aim for 14.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BallsShown& event) const
{
    const auto& [balls, fillFromTop] = event;
    if (!fillFromTop)
    {
        mBoard.Interface()->SetNumBalls(balls);
        return;
    }
    mBoard.Interface()->SetNumBalls(0);
    mBoard.Interface()->AddTopBalls(balls);
}

// The event carries the number of balls left, not the number taken, so it is set directly and
// nothing is subtracted here.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::TubeBallCashed& event) const
{
    const auto& [ballsLeft] = event;
    mBoard.Interface()->SetNumBalls(ballsLeft);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::MultiplierRose&) const
{
    mBoard.Interface()->DoFeverMultBlink();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ScoreUpdateDelayed& event) const
{
    const auto& [updates] = event;
    mBoard.Interface()->AddScoreUpdateDelay(updates);
}

// The frame's colour follows the player and not the master: a new master for the same player
// leaves it alone.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::MasterOnTurn& event) const
{
    const auto& [master, newPlayer] = event;
    if (mBoard.Characters() != nullptr)
        mBoard.Characters()->SetCurCharacter(master);
    if (newPlayer)
        mBoard.Interface()->UpdateInterfaceColor();
}

// Without animation the eye's state is written straight into the field, past SetYinYangEye, so it
// changes at once.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::YinYangEye& event) const
{
    const auto& [open, animated] = event;
    if (mBoard.Characters() == nullptr)
        return;
    if (animated)
        mBoard.Characters()->SetYinYangEye(open);
    else
        mBoard.Characters()->mYinYangEye = open;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::PowerWon& event) const
{
    const auto& [blinks] = event;
    if (mBoard.Characters() != nullptr)
        mBoard.Characters()->DoPowerupBlink(blinks);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BallLoading&) const
{
    mBoard.Interface()->LoadGun();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ShotStarted&) const
{
    mBoard.BeginShot();
}

// A shot's start reaches the board through ShotStarted and the interface through this event, so
// the rules can raise them at different moments. ShotEnded, in contrast, tells both, the board
// first.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ShotCounted&) const
{
    mBoard.Interface()->BeginShot();
}

// The new point replaces the one before it, so the rules have to raise this before the shot
// changes anything that its replay should show.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ReplayPointWanted&) const
{
    mBoard.Record().GetReplayPoint();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::TallyStarted&) const
{
    mBoard.Interface()->DoFeverBlink();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ShotEnded&) const
{
    mBoard.EndShot();
    mBoard.Interface()->EndShot();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::EmittersTriggered& event) const
{
    const auto& [id] = event;
    mBoard.Levels().TriggerEmitters(id);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::EmittersRestarted&) const
{
    mBoard.Levels().RefreshEmitters();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverZoom&) const
{
    mBoard.StartFeverZoom();
}

// The duel tally grows just for a fever that the rules mark as counted, and the player number is
// used as its index unchecked. Pyramids are cleared before the fever display begins.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverStarted& event) const
{
    const auto& [player, counted] = event;
    if (counted && mBoard.App() != nullptr)
        ++mBoard.App()->mDuelTally.mFevers[player];
    mBoard.Effects()->EraseAllOfType(EffectType::Pyramid);
    mBoard.Interface()->DoFever();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverMusic&) const
{
    // A fade still running from an earlier MusicDucked could pull the fever music down, so it is
    // cancelled before the track starts.
    mBoard.Sounds()->CancelFade();
    if (mBoard.App() != nullptr)
        mBoard.App()->PlayMusic(0, false);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::Shake& event) const
{
    const auto& [updates] = event;
    mBoard.ShakeAtLeast(updates);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ZoomEnded&) const
{
    mBoard.ClearZoom();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BallLaunched& event) const
{
    const auto& [x, y, angle] = event;
    mBoard.Effects()->AddCannonBlast(x, y, angle);
}

// Gravity is read when the ember is made, so it falls at half the pull the physical objects have
// at that moment.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FireballEmber& event) const
{
    const auto& [x, y] = event;
    Effect* ember = mBoard.Effects()->AddEffect(EffectType::FireballEmber, x, y, 0, false);
    ember->mDuration = 100;
    ember->mGravity = PhysObj::mGravity * 0.5f;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ZenSparkRing& event) const
{
    const auto& [x, y] = event;
    mBoard.Effects()->AddZenPowerup(x, y);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BumperHit& event) const
{
    const auto& [bumper] = event;
    mBoard.Effects()->AddLevelBumper(bumper);
}

// The effect starts at the ball's place with the ball's velocity, so the ball seems to carry on
// without a jump. It also refers to the ball and the hole for its 10 steps.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BallIntoHole& event) const
{
    const auto& [ball, hole] = event;
    Effect* effect = mBoard.Effects()->AddEffect(EffectType::BallHole, ball->mX, ball->mY, 0, false);
    effect->mObj1 = ball;
    effect->mObj2 = hole;
    effect->mVelX = ball->mVelX;
    effect->mVelY = ball->mVelY;
    effect->mDuration = 10;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverHoleReached& event) const
{
    const auto& [x, y, rank] = event;
    mBoard.Effects()->AddFeverHoleEffect(x, y, rank);
}

// Erases the old glow before adding the new one, so two never overlap. A replaced glow gets 0
// where a first one gets 10, and the return value tells the rules whether one was showing.
bool BoardRulesListener::BucketGlow(bool pyramid)
{
    const bool glowShowing = mBoard.Effects()->EraseAllOfType(EffectType::CatcherGlow) > 0;
    mBoard.Effects()->AddCatcherGlow(glowShowing ? 0 : 10, pyramid);
    return glowShowing;
}

// Clears an earlier banner together with its embers first, so a second announcement does not draw
// over the first.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ExtremeFeverShown& event) const
{
    const auto& [x, allClear, delay] = event;
    EffectMgr& effects = *mBoard.Effects();
    effects.EraseAllOfType(EffectType::ExtremeFever);
    effects.EraseAllOfType(EffectType::Ember);
    // The banner sits higher, at 50, when the zoom can run. Accelerated is also true without an
    // app, so there the zoom setting alone decides.
    const float y = mListener.Accelerated() && mBoard.Zoom().mEnabled ? 50.0f : 100.0f;
    effects.AddExtremeFever(x, y, allClear, delay);
}

// Paired with FeverRainbowEnded, which the rules raise to finish the rainbow.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverRainbow&) const
{
    mBoard.Effects()->AddFeverRainbow(100000);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverRainbowEnded&) const
{
    mBoard.Effects()->FinishFeverRainbow();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverTallyPanel&) const
{
    mBoard.Effects()->AddFeverScoreText();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::LightningBolt& event) const
{
    const auto& [ball, from, to, delay, fire] = event;
    mBoard.Effects()->AddLightningBolt(ball, from, to, delay, fire, true);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::PyramidShown& event) const
{
    const auto& [x, y, first] = event;
    mBoard.Effects()->AddPyramid(x, y, first);
}

// FeverStarted erases pyramids as well, so there may be none left when this arrives.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::PyramidEnded&) const
{
    mBoard.Effects()->EraseAllOfType(EffectType::Pyramid);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::SpookyBallShown& event) const
{
    const auto& [x, y, fresh] = event;
    mBoard.Effects()->AddSpookyBall(x, y, fresh);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::SpookyWrap& event) const
{
    const auto& [x, y, x0, y0] = event;
    mBoard.Effects()->AddSpookyBallWrap(x, y, x0, y0);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::SpaceBlast& event) const
{
    const auto& [x, y, delay] = event;
    mBoard.Effects()->AddSpaceBlast(x, y, delay);
}

// The radius travels in mParam1, a general field whose meaning depends on the effect's type.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::BombExploded& event) const
{
    const auto& [x, y, radius] = event;
    Effect* blast = mBoard.Effects()->AddEffect(EffectType::Explosion, x, y, kBombLayer, false);
    blast->mParam1 = radius;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FlowerSparkles& event) const
{
    const auto& [x, y] = event;
    mBoard.Effects()->AddFlowerSparkles(x, y);
}

// One cameo at a time: while a Davor effect exists the request is refused with false, and the
// effect that is running keeps its side, delay and seed.
bool BoardRulesListener::CameoWanted(bool fromRight, int delay, int seed)
{
    if (mBoard.Effects()->GetEffectByType(EffectType::Davor) != nullptr)
        return false;
    mBoard.Effects()->AddDavor(fromRight, delay, seed);
    return true;
}

// The toss is already decided when the coin appears, and the effect just shows it. The rules
// follow the coin through Coin, which reads this effect back.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::CoinTossed& event) const
{
    const auto& [freeBall] = event;
    mBoard.Effects()->AddCoinFlip(325, 280, freeBall);
}

// The fields below replace whatever AddEffect set up for the type, so the cue has to carry a
// fitting value for each of them, including those the kind does not seem to need.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::Particle& cue) const
{
    Effect* effect = mBoard.Effects()->AddEffect(ParticleType(cue.mKind), cue.mX, cue.mY, cue.mLayer, false);
    effect->mFrame = cue.mFrame;
    effect->mDuration = cue.mDuration;
    effect->mVelX = cue.mVelX;
    effect->mVelY = cue.mVelY;
    effect->mGravity = cue.mGravity;
    effect->mAngle = cue.mAngle;
    effect->mAngleSpeed = cue.mAngleSpeed;
    effect->mColor = cue.mColor;
    effect->mParam1 = cue.mParam1;
    effect->mParam2 = cue.mParam2;
    effect->mParam3 = cue.mParam3;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FeverPointsBlast& event) const
{
    const auto& [x, y] = event;
    mBoard.Effects()->AddFeverPointsBlast(x, y);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::LastPegBlast& event) const
{
    const auto& [x, y] = event;
    mBoard.Effects()->AddFeverBlast(x, y);
}

// Makes the badge or ribbon that the rules announced and remembers it in mNewestReward. The first
// call also installs the step through which a ribbon gets its successor, and that step leads back
// into this reaction.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::EndRewardShown& cue) const
{
    EffectMgr& effects = *mBoard.Effects();
    // A ribbon standing for several rewards asks the rules for the next one through the effect
    // manager. Set once: a step running must not replace itself.
    if (!effects.mEndRewardStep)
        effects.mEndRewardStep = [&listener = mListener, &board = mBoard](int next, bool) -> Effect*
        {
            // The lambda holds the listener and the board, not this Reactions object, which Hear
            // makes for one event and which is gone afterwards. Both must live as long as the
            // effect manager can call the step.
            if (!board.Logic())
                return nullptr;
            // Cleared first, so a reward for which the rules announce nothing returns null and not
            // the previous ribbon.
            listener.mNewestReward = nullptr;
            // Raises EndRewardShown during the call, as events are handed over at once, so the new
            // effect is already in mNewestReward on return. If events were queued, the step would
            // return null.
            board.Logic()->AddEndReward(static_cast<LogicMgr::EEndRewardType>(next), true);
            return listener.mNewestReward;
        };
    // Overwritten by the next reward, so it serves to answer the step and is no lasting handle on
    // the effect.
    mListener.mNewestReward = cue.mBadge ? effects.AddMasterBadge(cue.mX, cue.mY, cue.mDelay)
                                         : effects.AddRibbon(cue.mX, cue.mY, cue.mRewards, cue.mDelay);
}

// Ends the ribbons and the badge and opens the screen that follows. The second pack handles one or
// two ribbons and returns early; otherwise a new trophy goes first and can end the reaction before
// an effect is touched.
template <>
void BoardRulesListener::Reactions::operator()(const RulesEvents::EndRewardsDismissed& event) const
{
    const auto& [secondPack] = event;
    EffectMgr& effects = *mBoard.Effects();
    AppRoles* app = mBoard.App();
    const PlayerInfo* profile = app != nullptr ? app->mPlayerInfo : nullptr;
    // This level won the adventure of the mode for the first time: its results lead on.
    const auto firstAdventureWin = [&](GameMode mode)
    {
        // Reads the app without a check, so test it for null before calling; both uses do. A win
        // count of exactly 1 leaves out later wins of the same adventure.
        return app->mGameMode == mode && profile != nullptr && profile->JustBeatAdventure() &&
               profile->GetmAdventureWinCount() == 1;
    };
    // The results dialog must exist by now, as it is dereferenced on both paths.
    const EndLevelDialog& results = *mBoard.EndLevel();
    std::vector<Effect*> ribbons;
    effects.GetEffectsByType(ribbons, EffectType::Ribbon);
    if (secondPack)
    {
        if (ribbons.size() == 2)
        {
            // Moving an effect changes its address: find both first, then move them.
            for (Effect* ribbon : ribbons)
            {
                // The loop variable takes the moved effect's address, because the parameters below
                // must be read from and written to the effect that is still alive.
                ribbon = EndInTopLayer(effects, ribbon);
                if (ribbon->mParam2 == 1)
                    ribbon->mParam3 = -1;
            }
        }
        else if (ribbons.size() == 1)
            EndInTopLayer(effects, ribbons.front());
        if (app != nullptr && !ribbons.empty() && !firstAdventureWin(GAMEMODE_ADVENTURE_DUSKLEN) &&
            results.mTrophyPending)
            app->ShowStoryScreen(true, false);
        if (Effect* badge = effects.GetEffectByType(EffectType::MasterBadge))
        {
            // The badge runs out in 20 steps like the ribbons but stays in its layer, so its
            // address stays good. This comes before the check for an app, so the badge ends on a
            // board without one too.
            badge->mDuration = badge->mFrame + 20;
            if (app == nullptr)
                return;
            // New trophies lead through the story screen; without them the trophy screen opens
            // directly.
            if (results.mNewTrophies)
                app->ShowStoryScreen(true, false);
            else
                app->ShowTrophyScreen(false);
        }
        return;
    }
    // A new rank or the aced ending takes the player to the story screen and nothing else happens.
    if (app != nullptr && !firstAdventureWin(GAMEMODE_ADVENTURE) && app->TryShowNewTrophy())
        return;
    // On this path one ribbon is ended, the first in the list.
    if (!ribbons.empty())
        EndInTopLayer(effects, ribbons.front());
    if (Effect* badge = effects.GetEffectByType(EffectType::MasterBadge))
    {
        badge->mDuration = badge->mFrame + 20;
        if (app != nullptr)
            app->ShowTrophyScreen(false);
    }
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::MasterPickerWanted& event) const
{
    const auto& [stage, slideIn] = event;
    if (stage)
        mBoard.DoStageDialog(slideIn);
    else
        mBoard.DoCharacterDialog(slideIn);
}

// Opens the rules card over the level and reports whether it could be set up. The app must exist
// here. False means that DoDialog did not give a SkelvDialog, and then none of the layout below is
// applied.
bool BoardRulesListener::DuelRulesWanted(bool scroll)
{
    AppRoles& app = *mBoard.App();
    const auto text = [&](int id, const wchar_t* english) { return app.mLoc.GetString(id, english); };
    auto* dialog = dynamic_cast<SkelvDialog*>(
        app.DoDialog(kDuelRulesDialog, false, text(302, L"Duel Rules"), L"", text(303, L"Continue"), 3));
    mBoard.SetInDialog(true);
    if (dialog == nullptr)
        return false;
    // The insets, the title room and the text are set before Resize, so the dialog has its
    // contents when it gets its size.
    dialog->mContentInsets.mBottom += DIALOG_DUEL_TUTORIAL_BUTTON_EXTRA_OFFSET_Y;
    // The level stays in full view behind the rules: nothing darkens the screen.
    dialog->mDimAlpha = 0;
    // The body's own first line repeats the title: it starts under the dropped title, not on it.
    dialog->mSpaceAfterHeader = kDuelRulesTitleRoom * LayoutUnit();
    dialog->mFitFooterButton = true;
    // The body goes in here and not through DoDialog, which got an empty text. A translation has
    // to keep the colour codes in pairs, each colour closed by ^oldclr^, or the colour runs on.
    dialog->mDialogLines =
        text(304, L"Duel Rules\n\n") +
        text(305, L"Players ^00FF00^take turns^oldclr^ shooting the ball.\n\n") +
        text(306, L"The goal is to ^00FF00^score more points^oldclr^ than your opponent.\n\n") +
        text(307, L"You are ^FF4444^penalized^oldclr^ if you ^00FF00^fail to hit an orange peg^oldclr^ "
                  L"on a shot!");
    // The layout constants are relative to the board, so its own position is added. The width and
    // height are used as they are.
    dialog->Resize(LOGICMGR_DUEL_RULES_X + mBoard.mX, LOGICMGR_DUEL_RULES_Y + mBoard.mY,
                   LOGICMGR_DUEL_RULES_W, LOGICMGR_DUEL_RULES_H);
    // The slide ends where the dialog stands when it starts, so it has to follow Resize.
    if (scroll)
        dialog->DoScroll(1, mBoard.Display());
    return true;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::LuckySpinWanted& event) const
{
    const auto& [ball, rir] = event;
    mBoard.DoSlotMachineDialog(ball, rir);
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::LevelDone&) const
{
    mBoard.DoLevelDone();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::EndLevelDialogWanted&) const
{
    mBoard.ShowEndLevelDialog();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::InstantReplayEnded&) const
{
    if (mBoard.ReplayControls() != nullptr)
        mBoard.ReplayControls()->BlinkDoneButton();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ScreensaverLevelDone&) const
{
    mBoard.Levels().Reset();
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::ReplayFilesWanted&) const
{
    mBoard.App()->DoReplayFileDialog(true, false);
}

bool BoardRulesListener::InDialog() const
{
    return mBoard.InDialog();
}

// Asks whether the dialog is attached to a parent, not whether it is visible. Results hidden by
// ShowReplay during a replay therefore still count as shown.
bool BoardRulesListener::EndLevelDialogShown() const
{
    return mBoard.EndLevel() && mBoard.EndLevel()->mParent != nullptr;
}

int BoardRulesListener::DialogCount() const
{
    return mBoard.App()->GetDialogCount();
}

bool BoardRulesListener::BallsSettled() const
{
    return mBoard.Interface()->mBallsSettled;
}

bool BoardRulesListener::ScoresShown() const
{
    return mBoard.Interface()->IsScoreAccurate();
}

// A board without an app counts as accelerated, so the rules take the same course there as on
// accelerated hardware.
bool BoardRulesListener::Accelerated() const
{
    return mBoard.App() == nullptr || mBoard.App()->Is3DAccelerated();
}

// True from the first bit of zoom until the amount is back at 0, so the way in and the way out
// count too.
bool BoardRulesListener::Zoomed() const
{
    return mBoard.Zoom().mAmount > 0;
}

// The star's last 30 steps no longer count. With a duration of 100 the answer is true up to frame
// 69 and false from frame 70, even though the effect still exists.
bool BoardRulesListener::FeverStarShining() const
{
    const Effect* star = mBoard.Effects()->GetEffectByType(EffectType::FeverStar);
    return star != nullptr && star->mFrame < star->mDuration - 30;
}

// Gives the rules the tube's measures as drawn. The width is converted before it is halved, so 13
// pixels give 6.5, and without the ball's image the half width is 0.
BallTube BoardRulesListener::Tube() const
{
    const InterfaceMgr& frame = *mBoard.Interface();
    return {.mBalls = frame.GetNumBalls(),
            .mBallX = frame.GetBallX(),
            .mTopBallY = frame.GetTopBallY(),
            .mBallHalfWidth =
                IMAGE_INT_BALL != nullptr ? static_cast<float>(IMAGE_INT_BALL->GetWidth()) / 2.0f : 0.0f};
}

// Reads the toss from the effect: an angle of 0 or more means still spinning, a negative one means
// landed, and then the colour field holds the result. Once the effect is gone the answer is None
// again, so the result has to be picked up while the coin exists.
CoinShown BoardRulesListener::Coin() const
{
    const Effect* coin = mBoard.Effects()->GetEffectByType(EffectType::CoinFlip);
    if (coin == nullptr)
        return CoinShown::None;
    if (coin->mAngle >= 0)
        return CoinShown::Spinning;
    return coin->mColor != 0 ? CoinShown::FreeBall : CoinShown::NoFreeBall;
}

// A ribbon counts as appearing through frame 99. With several, one young ribbon is enough, and
// with none the answer is false.
bool BoardRulesListener::RibbonAppearing() const
{
    std::vector<Effect*> ribbons;
    mBoard.Effects()->GetEffectsByType(ribbons, EffectType::Ribbon);
    return std::any_of(ribbons.begin(), ribbons.end(), [](const Effect* e) { return e->mFrame < 100; });
}

// Empty both without a character manager and for a master it does not know, so the rules can tell
// no power from a real one.
std::optional<PowerupType> BoardRulesListener::MasterPower(int master) const
{
    const CharacterInfo* info =
        mBoard.Characters() != nullptr ? mBoard.Characters()->GetCharacterInfo(master) : nullptr;
    if (info == nullptr)
        return std::nullopt;
    return info->mPowerup;
}

// Gives the rules a copy, filled as far as the board allows: without an app just the pack, without
// a profile also the stage and level. Check mHasProfile before relying on the rest, which
// otherwise keeps its defaults.
RulesProgress BoardRulesListener::Progress() const
{
    RulesProgress progress;
    // Whatever is not pack 1 is reported as 0, so a value of 2 becomes 0 and the result fits the
    // two entries of mPackMaxStage.
    progress.mPack = AppRoles::mGameLevelPack == 1 ? 1 : 0;
    const AppRoles* app = mBoard.App();
    if (app == nullptr)
        return progress;
    progress.mStage = app->mCurStage;
    progress.mLevel = app->mCurLevel;
    const PlayerInfo* profile = app->mPlayerInfo;
    if (profile == nullptr)
        return progress;
    progress.mHasProfile = true;
    progress.mMaxStage = profile->GetmMaxStage();
    progress.mMaxLevel = profile->GetmMaxLevel();
    progress.mPackMaxStage[0] = profile->mMaxStage[0];
    progress.mPackMaxStage[1] = profile->mMaxStage[1];
    progress.mPackFirstStage = profile->mPackFirstStage;
    progress.mPackLastStage = profile->mPackLastStage;
    progress.mAdventureWins = profile->GetmAdventureWinCount();
    progress.mAdventureLevelReplay = profile->GetmAdventureLevelReplay();
    progress.mFlipperTips = profile->mFlipperTipCount;
    progress.mShowDuelRules = profile->mShowDuelRules;
    progress.mTips = profile->mTipBits;
    progress.mSelectedMaster = profile->mSelCharacters[0];
    return progress;
}

template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::FlipperTipAnswered&) const
{
    if (mBoard.App() == nullptr || mBoard.App()->mPlayerInfo == nullptr)
        return;
    PlayerInfo& profile = *mBoard.App()->mPlayerInfo;
    ++profile.mFlipperTipCount;
    // Marks the profile as changed along with the count, as the count alone would not show that
    // there is something to save.
    profile.mDirty = true;
}

// Not a plain question: it sets the tip in the profile and passes on what SetTip reports. Without
// a profile nothing is set and the answer is false.
bool BoardRulesListener::TipMarked(int tip)
{
    PlayerInfo* profile = mBoard.App() != nullptr ? mBoard.App()->mPlayerInfo : nullptr;
    return profile != nullptr && profile->SetTip(tip);
}

bool BoardRulesListener::Cheated() const
{
    return mBoard.Cheated();
}

// The gate for LevelStatsBooked, which uses the app and the chosen statistics without checking
// them. Ask with the same cheated value that the event will carry.
bool BoardRulesListener::BooksLevelStats(bool cheated) const
{
    const AppRoles* app = mBoard.App();
    return app != nullptr && (cheated ? app->mCheatStatsMgr : app->mStatsMgr) != nullptr;
}

// Books a finished level in the normal or the cheated statistics: the chosen master, the win or
// loss by power, then the level's record. BooksLevelStats must have been true for the same cheated
// value.
template <> void BoardRulesListener::Reactions::operator()(const RulesEvents::LevelStatsBooked& event) const
{
    const auto& [record, cheated, won, power] = event;
    AppRoles& app = *mBoard.App();
    StatsMgr& stats = *(cheated ? app.mCheatStatsMgr : app.mStatsMgr);
    const GameMode mode = mBoard.Mode();
    const std::string level = GetFileName(mBoard.LevelName(), true);
    const PlayerInfo* profile = app.mPlayerInfo;
    // An adventure run counts as the first while the profile has no win in it. Without a profile
    // it is false, and the general statistics are used.
    const bool firstRun =
        IsAdventureMode(mode) && profile != nullptr && profile->GetmAdventureWinCount() == 0;
    // A reference to the entry inside the statistics, so the Add further down changes the stored
    // record and not a copy.
    LevelStats& booked = firstRun ? stats.GetStageStatsForLevel(level) : stats.GetStatsForLevel(level);

    // The masters can be chosen freely.
    if (profile != nullptr && profile->GetmMaxStage() > profile->mPackFirstStage &&
        (!IsAdventureMode(mode) || profile->GetmMaxStage() >= profile->mPackLastStage))
        stats.IncCharacterCount(profile->mSelCharacters[0]);

    // The power from the event is counted here, while the count above uses the profile's selected
    // master. First adventure runs have counters of their own, so they do not shift the general
    // ones.
    if (won && firstRun)
        stats.IncStageCharacterWinCount(power);
    else if (won)
        stats.IncCharacterWinCount(power);
    else if (firstRun)
        stats.IncStageCharacterLossCount(power);
    else
        stats.IncCharacterLossCount(power);

    BoardAnalytics::BoardEndLogStats(&mBoard, won ? 1 : 2);

    booked.Add(*record);
    ++stats.mNumGames;
    // Comes last, so the file includes this level and the raised game count. Cheated games have
    // their own manager and their own file, which keeps them out of the player's numbers.
    stats.Save(cheated ? kCheatStatsFile : nullptr);
}

// An unknown level or a missing stage manager gives an empty result, which the rules can tell from
// an ace score of 0.
std::optional<int> BoardRulesListener::AceScore(const std::string& level) const
{
    const StageMgr* stages = mBoard.App() != nullptr ? mBoard.App()->mStageMgr : nullptr;
    const LevelInfo* info = stages != nullptr ? stages->GetLevelInfoByName(level) : nullptr;
    if (info == nullptr)
        return std::nullopt;
    return info->mAceScore;
}

// Needs the results dialog to exist; unlike EndLevelDialogShown, it does not check.
EndLevelMode BoardRulesListener::EndResult() const
{
    return mBoard.EndLevel()->mMode;
}

bool BoardRulesListener::ChallengeBeaten() const
{
    return mBoard.IsCurTrophyBeaten(false);
}

int BoardRulesListener::UpdateCount() const
{
    return mBoard.mUpdateCount;
}

// Turns the manager's position into the board's own coordinates: a touch at 500 on a board placed
// at 80 gives 420. Without a manager x and y are left as they were, so look at the return value
// first.
bool BoardRulesListener::LastTouch(int& x, int& y) const
{
    const WidgetManager* manager = mBoard.mWidgetManager;
    if (manager == nullptr)
        return false;
    x = manager->mLastMouseX - mBoard.mX;
    y = manager->mLastMouseY - mBoard.mY;
    return true;
}

int BoardRulesListener::ReplayPointCount() const
{
    return static_cast<int>(mBoard.ReplayInfo().mPoints.size());
}

// The board keeps ownership, and the next GetReplayPoint drops this point. Ask for it again after
// each new one and do not store the pointer.
DataWriter* BoardRulesListener::NewestReplayPoint()
{
    return mBoard.ReplayInfo().mPoints.empty() ? nullptr : mBoard.ReplayInfo().mPoints.back().get();
}

// After every reaction is declared: visiting instantiates them.
void BoardRulesListener::Follow(LogicMgr& rules)
{
    // The callback holds this listener, so it must outlive the rules' use of their events. Handing
    // over at once means a reaction runs in the middle of the rules' step and may call back into
    // them, as the end rewards do.
    rules.Events().HandOverAtOnce([this](const RulesEvent& event) { Hear(event); });
}

void BoardRulesListener::Hear(const RulesEvent& event)
{
    // A new Reactions is made for the event and holds nothing but references, so whatever must
    // last from one event to the next belongs in the listener or the board.
    std::visit(Reactions{*this, mBoard}, event);
}

} // namespace Vask

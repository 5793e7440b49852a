#pragma once

#include "framework/core/MTRand.h"
#include "game/Field/Ball.h"
#include "game/Field/CollisionMgr.h"
#include "game/Field/FieldEffects.h"
#include "game/Field/FieldView.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/PlayField.h"
#include "game/Field/RirInfo.h"
#include "game/model/EndLevelMode.h"
#include "game/model/RulesContext.h"
#include "game/model/RulesProgress.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingText.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/rules/QuietRulesListener.h"
#include "game/rules/RulesEvent.h"
#include "tests/game/rules/LogicMgrTestAccess.h"
#include "tools/levelgen/LevelDesigns.h"
#include "tools/rulesim/RuleScript.h"
#include "tools/rulesim/RuleSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace VaskTest
{

// The lines of a floating text joined with '/'.
inline std::string LinesOf(const Vask::FloatingText& text)
{
    std::string joined;
    bool first = true;
    for (const std::string& line : text.mLines)
    {
        joined += (first ? "" : "/") + line;
        first = false;
    }
    return joined;
}

// A screen that shows nothing (see QuietRulesListener) but for what a test of the rules reads or
// sets: it counts the board's updates, writes down the bucket's glows and the cameos asked for,
// keeps the balls of the frame's tube, the coin and the end-of-level dialog from the events and
// the tips shown in the profile's progress as the board does, and answers with the renderer of
// the script and the profile's progress, the frame's state, the zoom, the fever's star and the
// masters' powers a test sets.
class FieldRulesListener : public Vask::QuietRulesListener
{
  public:
    // A cameo the rules asked for.
    struct Cameo
    {
        bool mFromRight = false;
        int mDelay = 0;
        int mSeed = 0;
    };

    // The bucket glows for each catch asked for; none was showing before.
    bool BucketGlow(bool pyramid) override
    {
        mGlows.push_back(pyramid);
        return false;
    }
    // Every cameo asked for is shown.
    bool CameoWanted(bool fromRight, int delay, int seed) override
    {
        mCameos.push_back({fromRight, delay, seed});
        return true;
    }
    bool EndLevelDialogShown() const override { return mEndLevelDialogShown; }
    bool BallsSettled() const override { return mBallsSettled; }
    bool ScoresShown() const override { return mScoresShown; }
    // The tossed coin spins until a test lands it, then shows the face the rules chose.
    Vask::CoinShown Coin() const override
    {
        if (!mCoinFace.has_value())
            return Vask::CoinShown::None;
        if (!mCoinLanded)
            return Vask::CoinShown::Spinning;
        return *mCoinFace ? Vask::CoinShown::FreeBall : Vask::CoinShown::NoFreeBall;
    }
    Vask::BallTube Tube() const override
    {
        return {.mBalls = mTubeBalls, .mBallX = 40, .mTopBallY = 100, .mBallHalfWidth = 6};
    }
    Vask::EndLevelMode EndResult() const override { return mEndResult; }
    bool Accelerated() const override { return mAccelerated; }
    bool Zoomed() const override { return mZoomed; }
    bool FeverStarShining() const override { return mFeverStarShining; }
    std::optional<Vask::PowerupType> MasterPower(int master) const override
    {
        if (master < 0 || master >= static_cast<int>(mMasterPowers.size()))
            return std::nullopt;
        return mMasterPowers[static_cast<size_t>(master)];
    }
    // The profile marks a tip the first time it is shown; none without a profile.
    bool TipMarked(int tip) override
    {
        if (!mProgress.mHasProfile)
            return false;
        if (tip >= 0 && tip < 32)
        {
            if (mProgress.IsTipSet(tip))
                return false;
            mProgress.mTips |= 1u << tip;
        }
        return true;
    }
    int UpdateCount() const override { return mUpdates; }
    Vask::RulesProgress Progress() const override { return mProgress; }

    int mUpdates = 0;
    Vask::RulesProgress mProgress;
    bool mBallsSettled = true;
    bool mScoresShown = true;
    bool mEndLevelDialogShown = false; // from the rules' request on
    std::optional<bool> mCoinFace;     // the face of the coin tossed: the free ball's or not
    bool mCoinLanded = false;
    int mTubeBalls = 0;       // the balls in the frame's tube (its top ball at (40, 100) pixels), kept
                              // from the events as the frame does
    bool mAccelerated = true; // the script's renderer
    bool mZoomed = false;
    bool mFeverStarShining = false;
    Vask::EndLevelMode mEndResult = Vask::ENDLEVEL_LOST; // the outcome the board's booking gave
    std::vector<Vask::PowerupType> mMasterPowers;        // by master
    std::vector<Cameo> mCameos;
    std::vector<bool> mGlows;  // the bucket's glows asked for, through the pyramid or not
    bool mBallLoading = false; // the turn's ball is on its way to the launcher

    // Follows the balls of the tube, the coin and the end-of-level dialog.
    void Hear(const Vask::RulesEvent& event)
    {
        if (const auto* coin = std::get_if<Vask::RulesEvents::CoinTossed>(&event))
        {
            mCoinFace = coin->mFreeBall;
            mCoinLanded = false;
        }
        if (std::holds_alternative<Vask::RulesEvents::EndLevelDialogWanted>(event))
            mEndLevelDialogShown = true;
        if (std::holds_alternative<Vask::RulesEvents::BallLoading>(event))
            mBallLoading = true;
        if (const auto* earned = std::get_if<Vask::RulesEvents::BallsEarned>(&event))
            mTubeBalls += earned->mFromBottom ? 1 : earned->mCount;
        else if (const auto* shown = std::get_if<Vask::RulesEvents::BallsShown>(&event))
            mTubeBalls = shown->mBalls;
        else if (const auto* cashed = std::get_if<Vask::RulesEvents::TubeBallCashed>(&event))
            mTubeBalls = cashed->mBallsLeft;
    }
};

// What field objects ask of the screen around them: objects go on and off the field, the field's
// slow motion is told to the rules, the rest is dropped.
class FieldServices : public Vask::FieldEffects, public Vask::PlayFieldListener
{
  public:
    FieldServices(Vask::PlayField& field, Vask::LogicMgr& rules) : mField(field), mRules(rules) {}
    void AddSound(int, int) override {}
    void AddBubble(float, float) override {}
    void SetBubbleFrame(int) override {}
    Vask::SoundInstance* GetSoundInstance(int) override { return nullptr; }
    void AddFadeSound(Vask::SoundInstance*) override {}
    bool IsSavingForBackground() override { return false; }
    void AddObj(Vask::PhysObj* obj) override { mField.AddObj(obj); }
    void RemoveObj(Vask::PhysObj* obj) override { mField.RemoveObj(obj); }

    void HatFallsOff(Vask::Ball&) override {}
    void SlowMoStopped() override { mRules.SlowMoStopped(); }
    void SlowMoRecovering() override { mRules.SlowMoRecovering(); }

  private:
    Vask::PlayField& mField;
    Vask::LogicMgr& mRules;
};

// Rules on a bare play field: the field with the launcher, the rules' context, a listener and the
// floating texts, with no board and no application. Start builds the field of a rules script's
// options as the rules harnesses do (layout of its display, shared generator seeded, generated
// level or an empty field, every sound global holding its resource number). The events the rules
// raise are heard as they are raised and kept for the test.
class RulesFieldFixture : public ::testing::Test
{
  protected:
    void TearDown() override { Stop(); }
    // The rules Start puts on the field.
    virtual std::unique_ptr<Vask::LogicMgr> MakeRules(Vask::PlayField& field,
                                                      const Vask::RulesContext& context,
                                                      Vask::RulesListener& listener,
                                                      Vask::FloatingTextMgr& texts)
    {
        return std::make_unique<Vask::LogicMgr>(field, context, listener, texts);
    }

    // New rules on a new field; rules already running end first.
    void Start(const std::string& options)
    {
        Stop();
        Vask::RuleScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(options, &error)) << error;
        Vask::ResetLayoutConstantsForTesting();
        const int height = script.mDisplayHeight;
        const Vask::DisplayLayout display =
            Vask::SelectDisplayClass(height, height == 768 ? 1024 : height * 3 / 2).layout;
        Vask::PhysObj::mFastLoad = true;
        Vask::PhysObj::mGravity = Vask::PhysObj::mDefaultGravity;
        Vask::PhysObj::mCurSortId = 0;
        Vask::gCommonMTRand.SRand(script.mSeed);
        Vask::NumberRulesSounds(true);

        mField = std::make_unique<Vask::PlayField>();
        mField->mGun = new Vask::Gun();
        mField->mGun->SetPos(Vask::Gun::kPivotX, Vask::Gun::kPivotY);
        mContext.mFieldRect = {75, 40, 650, 560};
        mContext.mDisplayHeight = display.boardHeight;
        mContext.mLevelName = "levels/rulesim.dat";
        Vask::FieldView::SetBoardHeight(display.boardHeight);
        mListener = {};
        mTexts = std::make_unique<Vask::FloatingTextMgr>();
        mListener.mAccelerated = script.mAccelerated;
        mRules = MakeRules(*mField, mContext, mListener, *mTexts);
        mServices = std::make_unique<FieldServices>(*mField, *mRules);
        Vask::FieldEffects::Set(mServices.get());
        mField->SetListener(mServices.get());
        mEvents.clear();
        mRules->Events().HandOverAtOnce(
            [this](const Vask::RulesEvent& event)
            {
                mEvents.push_back(event);
                mListener.Hear(event);
            });
        Vask::SetUpRulesField(script, *mField, *mRules);
    }
    // An empty level with the base level's walls, bucket and fever buckets on the field.
    void StartOnBaseLevel()
    {
        Start("set level none\n");
        for (Vask::PhysObj* obj : Vask::BuildBaseLevel())
        {
            obj->mBaseObj = true;
            mField->AddObj(obj);
        }
    }
    void Stop()
    {
        if (!mRules)
            return;
        // The objects go before the rules they may call.
        mField->ClearObjects();
        mField->mGun = nullptr;
        mField->SetListener(nullptr);
        mRules.reset();
        mTexts.reset();
        Vask::FieldEffects::Set(nullptr);
        mServices.reset();
        mField.reset();
        mContext = {};
        Vask::NumberRulesSounds(false);
        Vask::PhysObj::mFastLoad = false;
        Vask::FieldView::SetBoardHeight(Vask::DisplayLayout().boardHeight);
        Vask::ResetLayoutConstantsForTesting();
        Vask::gCommonMTRand.SRand(4357);
    }

    Vask::LogicMgr& Rules() { return *mRules; }
    Vask::PlayField& Field() { return *mField; }
    Vask::FloatingTextMgr& Texts() { return *mTexts; }
    Vask::RulesContext& Context() { return mContext; }
    Vask::AIMgr& Opponent() { return *Vask::LogicMgrTestAccess::Of(mRules)->mAIMgr; }
    Vask::Gun& Launcher() { return *mField->mGun.get(); }

    // Board updates as the bare harness runs them: the slow-motion clock, the opponent, the rules
    // and the texts, then the field under the rules. The screen being settled, a ball loaded
    // arrives in the launcher at the end of the next update.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            ++mListener.mUpdates;
            mField->UpdateSlowMo();
            if (!mField->mSlowMoSkip)
                ++mField->mLevelUpdateCount;
            if (!Vask::LogicMgrTestAccess::Of(mRules)->mReplay &&
                !Vask::LogicMgrTestAccess::Of(mRules)->mZenShotFlag)
                Vask::LogicMgrTestAccess::Of(mRules)->mAIMgr->Update();
            mRules->Update();
            mTexts->Update();
            if (Vask::LogicMgrTestAccess::Of(mRules)->mState != Vask::LOGIC_ZENSHOT)
                mRules->StepField(false);
            if (mListener.mBallLoading)
            {
                mListener.mBallLoading = false;
                mRules->BallArrived();
            }
        }
    }

    // An empty level with five balls left and one ball at (300, 100), in the shot state when asked.
    Vask::Ball* StartWithBall(bool inShot)
    {
        Start("set level none\n");
        Vask::LogicMgrTestAccess::Of(Rules()).mNumBalls[0] = 5;
        if (inShot)
            Rules().SetState(Vask::LOGIC_SHOT);
        return AddBall(300, 100);
    }
    // A ball in play at (x, y) with the given id.
    Vask::Ball* AddBall(float x, float y, int id = 0)
    {
        auto* ball = new Vask::Ball(false);
        ball->SetPos(x, y);
        mField->AddObj(ball);
        ball->mBallId = id;
        return ball;
    }
    // A round peg of a type, on the field and in the rules' peg containers.
    Vask::PhysObj* AddPeg(Vask::RirType type, float x, float y)
    {
        auto* peg = new Vask::Ball(true);
        peg->SetPos(x, y);
        peg->SetIsRir(true);
        peg->SetRirType(type);
        mField->AddObj(peg);
        Vask::LogicMgrTestAccess::Of(Rules()).mPegs.emplace_back(peg);
        if (type == Vask::RirType_Orange)
            Vask::LogicMgrTestAccess::Of(Rules()).mGoalPegs.emplace(peg);
        else
            Vask::LogicMgrTestAccess::Of(Rules()).mOtherPegs.emplace(peg);
        return peg;
    }
    // The field's objects with an identifier, in field order.
    std::vector<Vask::PhysObj*> Objects(const std::string& id)
    {
        std::vector<Vask::PhysObj*> found;
        for (Vask::PhysObj* obj : mField->mObjects)
            if (obj->mId == id)
                found.push_back(obj);
        return found;
    }
    // The bucket's catch hole.
    Vask::Hole* Bucket() { return mField->GetBucket(); }
    // Queues a contact for the next CheckCollisions.
    void Touch(Vask::Ball* ball, Vask::PhysObj* obj)
    {
        mField->mCollisionMgr->mCollisions.emplace_back(ball, obj);
    }

    // The events the rules raised since Start, oldest first.
    const std::vector<Vask::RulesEvent>& Events() const { return mEvents; }
    // The events of one kind the rules raised since Start, oldest first.
    template <class Event> std::vector<Event> EventsOf()
    {
        std::vector<Event> found;
        for (const Vask::RulesEvent& event : Events())
            if (const Event* e = std::get_if<Event>(&event))
                found.push_back(*e);
        return found;
    }
    // The longest shake the rules asked for since Start; 0 for none.
    int LongestShake()
    {
        int updates = 0;
        for (const Vask::RulesEvents::Shake& shake : EventsOf<Vask::RulesEvents::Shake>())
            updates = std::max(updates, shake.mUpdates);
        return updates;
    }
    // The ids of the sounds the rules asked for since Start, in order.
    std::vector<int> SoundIds()
    {
        std::vector<int> ids;
        for (const Vask::SoundCue& cue : EventsOf<Vask::SoundCue>())
            ids.push_back(cue.mId);
        return ids;
    }
    // The sounds the rules asked for since Start as a screen starts them when all were asked for
    // in one update: a delayed sound not yet, and a sound asked for again at the same pitch
    // within its repeat gap only once.
    std::vector<int> SoundsStartedAtOnce()
    {
        std::vector<int> ids;
        std::vector<std::pair<int, float>> started;
        for (const Vask::SoundCue& cue : EventsOf<Vask::SoundCue>())
        {
            const std::pair<int, float> sound{cue.mId, cue.mPitch};
            if (cue.mDelay != 0 ||
                (cue.mRepeatGap > 0 && std::find(started.begin(), started.end(), sound) != started.end()))
                continue;
            started.push_back(sound);
            ids.push_back(cue.mId);
        }
        return ids;
    }
    // How often the rules asked for a sound since Start.
    int SoundCount(int id)
    {
        const std::vector<int> ids = SoundIds();
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    // Forgets the events raised so far.
    void ForgetEvents() { mEvents.clear(); }

    // A rules text; its id.
    int AddStandardTextId(const std::string& text)
    {
        return Rules().AddStandardText(text, 300, 100, -1)->mId;
    }
    // The lines of a text joined with '/'; "" when the text is gone.
    std::string TextOf(int id)
    {
        Vask::FloatingText* text = id != 0 ? mTexts->GetTextById(id) : nullptr;
        return text != nullptr ? LinesOf(*text) : "";
    }
    // Whether any floating text shows these lines.
    bool HasText(const std::string& lines) { return FindText(lines) != nullptr; }
    // The first floating text showing exactly these lines; null when none does.
    Vask::FloatingText* FindText(const std::string& lines)
    {
        std::vector<Vask::FloatingText*> found = FindTexts(lines);
        return found.empty() ? nullptr : found.front();
    }
    // Every floating text showing exactly these lines, oldest first.
    std::vector<Vask::FloatingText*> FindTexts(const std::string& lines)
    {
        std::vector<Vask::FloatingText*> found;
        for (Vask::FloatingText& text : mTexts->mTexts)
            if (TextOf(text.mId) == lines)
                found.push_back(&text);
        return found;
    }

    FieldRulesListener mListener;

  private:
    std::unique_ptr<Vask::PlayField> mField;
    std::unique_ptr<FieldServices> mServices;
    Vask::RulesContext mContext;
    std::unique_ptr<Vask::FloatingTextMgr> mTexts;
    std::unique_ptr<Vask::LogicMgr> mRules;
    std::vector<Vask::RulesEvent> mEvents;
};

} // namespace VaskTest

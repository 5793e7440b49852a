/*
 * Runs a two-player level introduction on a simulated board, once left alone and once cut short by
 * a tap, and checks that both lead through the rules dialog to the first turn. The fixture lays
 * pegs on the field and installs a profile before InitLevel runs, and the board is then advanced
 * one update at a time. Start replaces the whole simulation, so pegs, profile and rules flags have
 * to be set up after it on every pass.
 */
#include "framework/widgets/Dialog.h"
#include "game/model/DialogId.h"
#include "game/play/InterfaceMgr.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/SkelvDialog.h"
#include "tests/game/LogicMgrFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vask::DialogId;

namespace
{

using Vask::Ball;
using Vask::LogicMgr;
using Vask::PhysObj;

// The level's introduction on a real board, whose dialog shows the duel's rules.
class SetupOnBoard : public Vask::Testing::RulesFixture
{
  protected:
    void SetUp() override { StartWithBall(false); }
    void TearDown() override
    {
        // These two are class-wide, so they outlive the simulation and would carry a turn count
        // into the next test.
        Vask::LogicMgrFields::mLastCurPlayer = -1;
        Vask::LogicMgrFields::mLastCurPlayerCount = 0;
        RulesFixture::TearDown();
    }
    // count pegs in rows of ten, 60 units apart, from y = 80 down, on the field only: the level
    // set-up collects them.
    std::vector<PhysObj*> AddGrid(int count)
    {
        std::vector<PhysObj*> pegs;
        for (int i = 0; i < count; ++i)
        {
            auto* peg = new Ball(true);
            // Peg 0 stands at (40, 80), peg 11 at (100, 140) and peg 29, the last of thirty, at
            // (580, 200).
            peg->SetPos(40.0f + 60.0f * static_cast<float>(i % 10),
                        80.0f + 60.0f * static_cast<float>(i / 10));
            peg->SetIsRir(true);
            peg->SetRirType(Vask::RirType_Blue);
            peg->mRirInfo->mVariable = true;
            Vask::BoardTestAccess::Of(GetBoard()).mField.AddObj(peg);
            pegs.push_back(peg);
        }
        return pegs;
    }
    // Updates until the rules reach state; the updates taken, -1 when 1000 did not do it.
    int StepsUntil(Vask::LogicState state)
    {
        for (int step = 0; step < 1000; ++step)
        {
            // The state is looked at before stepping, so rules already in it give 0 and no update
            // runs.
            if (Vask::LogicMgrTestAccess::Of(Rules()).mState == state)
                return step;
            Step();
        }
        return -1;
    }
    // A profile past the tutorial gates of the first pack.
    void PlayWithSeasonedProfile()
    {
        mProfile.SetmMaxStage(2);
        mProfile.SetmMaxLevel(2);
        // The app keeps a pointer to the fixture's own member; Stop clears it before the fixture
        // is destroyed.
        App().mPlayerInfo = &mProfile;
    }

    Vask::PlayerInfo mProfile;
};

// --- The introduction ---

TEST_F(SetupOnBoard, ATapShowsEveryPegAndTheDuelRulesOpenWithoutSliding)
{
    for (const bool tap : {false, true})
    {
        Start("set level none\n");
        PlayWithSeasonedProfile();
        mProfile.mShowDuelRules = true;
        std::vector<PhysObj*> pegs = AddGrid(30);
        LogicMgr& rules = Rules();
        Vask::LogicMgrTestAccess::Of(rules).mTwoPlayer = true;
        rules.InitLevel(true, false, false);
        // A stand-alone text takes the place of the turn text, so the tapped pass can tell that
        // the press removed it and reset the id.
        const int turnText = Vask::LogicMgrTestAccess::Of(rules).mTurnTextId = AddStandardTextId("Intro");
        Step(3);
        if (tap)
        {
            EXPECT_TRUE(rules.MouseDown(0, 0, 1, false, false));
            for (PhysObj* peg : pegs)
                ASSERT_TRUE(peg->IsVisible());
            EXPECT_EQ(pegs[20]->mRirInfo->mFlashCnt, 0);
            EXPECT_EQ(TextOf(turnText), "");
            EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mTurnTextId, 0);
            EXPECT_EQ(Vask::BoardTestAccess::Of(GetBoard()).mInterfaceMgr->GetNumBalls(), 6);
        }
        else
            Step(30);
        // The dialog is expected by this update: the fourth after a tap, the thirty-fourth without
        // one.
        Step();
        auto* dialog = dynamic_cast<Vask::SkelvDialog*>(App().GetDialog(DialogId::DuelRules));
        ASSERT_NE(dialog, nullptr) << tap;
        EXPECT_TRUE(Vask::BoardTestAccess::Of(GetBoard()).mInDialog);
        EXPECT_EQ(dialog->IsScrolling(), !tap) << "slides in unless the introduction was cut";
        // The skip flag must be down again on both passes once the dialog is open.
        EXPECT_FALSE(Vask::LogicMgrTestAccess::Of(rules).mInitLevelSkipped);
        EXPECT_NE(dialog->mDialogLines.find(L"penalized"), std::wstring::npos);
        EXPECT_EQ(dialog->mDimAlpha, 0) << "nothing darkens the screen behind the rules";

        // Closed, the rules wait 15 steps, then the first turn follows.
        App().DialogButtonDepress(DialogId::DuelRules, Vask::Dialog::ID_YES);
        EXPECT_FALSE(Vask::BoardTestAccess::Of(GetBoard()).mInDialog);
        Step(15);
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_INITLEVEL) << tap;
        // The sixteenth update after closing is the one that leaves LOGIC_INITLEVEL.
        Step();
        EXPECT_EQ(Vask::LogicMgrTestAccess::Of(rules).mState, Vask::LOGIC_CHARACTERDIALOG) << tap;
        EXPECT_GE(StepsUntil(Vask::LOGIC_PRESHOT), 0) << tap;
        EXPECT_TRUE(Vask::LogicMgrTestAccess::Of(rules).mDuelRulesShown);
    }
}

} // namespace

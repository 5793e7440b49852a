// A level whose holes' exits loop, played as the game plays it: loaded, a duel against the
// computer saved and read back from cut and whole copies of its file, and played on. Every hole
// the game drops is let go of: the holes seen are held here, and one still held elsewhere once the
// game dropped it is kept alive by a loop (a sanitizer build also reports the holes read and
// dropped inside a failed load, which no test can hold).

#include "game/LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tests/game/rules/LogicMgrTestAccess.h"

#include "framework/core/Buffer.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Field/Hole.h"
#include "game/Field/LevelFile.h"
#include "game/model/GameMode.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/LogicMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace Vask;

namespace
{

// Steps enough for a turn: the level's start, the computer's search and wait, the shot.
constexpr int kStepsPerTurn = 12000;

class LoopingHolesGameTest : public VaskTest::LiveBoardFixture
{
  protected:
    LoopingHolesGameTest()
    {
        mProfile.mComputerPlayer = true;
        mProfile.mComputerSkill = 1;
        mProfile.mShowDuelRules = false;
        mApp.mWidgetManager->AddWidget(mBoard.get());
    }
    ~LoopingHolesGameTest() override { mApp.mWidgetManager->RemoveWidget(mBoard.get()); }

    // The bundled level with two holes exiting at each other and one exiting at itself, written
    // under the documents folder with the bundled level's file name (so its background is found).
    // A file stores an exit inside the record of the hole leading to it.
    std::string WriteLoopingLevel(const std::string& bundled)
    {
        LevelFile::ObjectList objects;
        std::string error;
        EXPECT_TRUE(LevelFile::ReadFile(bundled, objects, &error)) << error;
        SmartPtr<Hole> left = new Hole();
        SmartPtr<Hole> right = new Hole();
        SmartPtr<Hole> self = new Hole();
        left->SetPos(110, 470);
        right->SetPos(540, 470);
        self->SetPos(325, 560);
        // The pair reacts to hits, so the computer's search copies it again for every ball.
        left->mLogic = right->mLogic = "fade";
        left->mExitHole = right.get();
        right->mExitHole = left.get();
        self->mExitHole = self.get();
        for (Hole* hole : {left.get(), self.get()})
            objects.emplace_back(hole);
        const std::string path = mDocs / ("levels/" + bundled.substr(bundled.rfind('/') + 1));
        std::filesystem::create_directories(mDocs / "levels");
        EXPECT_TRUE(LevelFile::WriteFile(path, objects, &error)) << error;
        Hole::UnlinkExits({objects.begin(), objects.end()});
        return path;
    }

    // Holds the holes among objects and their exits.
    template <class List> void Hold(const List& objects)
    {
        for (const auto& obj : objects)
            for (auto* hole = dynamic_cast<Hole*>(obj.get());
                 hole && std::find(mHeld.begin(), mHeld.end(), hole) == mHeld.end();
                 hole = dynamic_cast<Hole*>(hole->mExitHole.get()))
                mHeld.emplace_back(hole);
    }

    // The holes held that something besides this test still holds.
    int HeldElsewhere(size_t from = 0) const
    {
        return int(std::count_if(mHeld.begin() + long(from), mHeld.end(),
                                 [](const SmartPtr<PhysObj>& hole) { return hole->GetRefCount() > 1; }));
    }

    // Holes on the field whose exits lead back to them.
    int LoopingHolesOnField()
    {
        int looping = 0;
        for (PhysObj* obj : Vask::BoardTestAccess::Of(mBoard)->mField.mObjects)
        {
            auto* exit = dynamic_cast<Hole*>(obj);
            for (int i = 0; i < 2 && exit; ++i)
                if ((exit = dynamic_cast<Hole*>(exit->mExitHole.get())) == obj)
                {
                    ++looping;
                    break;
                }
        }
        return looping;
    }

    // Steps the board through one turn of player: the player's tap or the computer's own search,
    // the shot, until the other player is on turn or the level ends. Holds the holes the
    // computer's searches copy. False when the turn did not end in time.
    bool PlayTurn(int player)
    {
        LogicMgr& rules = Rules();
        const int shots = Vask::LogicMgrTestAccess::Of(rules).mShotStats[player].mNumShots;
        for (int step = 0; step < kStepsPerTurn; ++step)
        {
            mBoard->Update();
            if (AIMgr* opponent = mBoard->Opponent(); opponent && opponent->IsThinking())
            {
                Hold(opponent->mCopiedHoles);
                for (const SmartPtr<AIBall>& ball : opponent->mBalls)
                    Hold(ball->mLogicObjects);
            }
            const bool fired = Vask::LogicMgrTestAccess::Of(rules).mShotStats[player].mNumShots > shots;
            if (!fired && Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_PRESHOT &&
                Vask::LogicMgrTestAccess::Of(rules).mCurPlayer == player &&
                !Vask::LogicMgrTestAccess::Of(rules).mIsComputer[player] &&
                Vask::LogicMgrTestAccess::Of(rules).mPreShotCounter == 0)
            {
                rules.MouseDown(0, 0, 1, false, false);
                rules.MouseUp(0, 0, 1, false);
            }
            if (fired && (Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_LEVELDONE ||
                          (Vask::LogicMgrTestAccess::Of(rules).mState == LOGIC_PRESHOT &&
                           Vask::LogicMgrTestAccess::Of(rules).mCurPlayer != player)))
                return true;
        }
        ADD_FAILURE() << "state " << Vask::LogicMgrTestAccess::Of(rules).mState << ", player "
                      << Vask::LogicMgrTestAccess::Of(rules).mCurPlayer << ", shots "
                      << Vask::LogicMgrTestAccess::Of(rules).mShotStats[player].mNumShots;
        return false;
    }

    std::vector<SmartPtr<PhysObj>> mHeld;
};

} // namespace

TEST_F(LoopingHolesGameTest, LoadedSavedCutAndPlayedInADuelEveryHoleIsLetGo)
{
    mApp.mGameMode = GAMEMODE_DUEL;
    mApp.mCurStage = 3;
    mApp.mCurLevel = 2;
    ASSERT_TRUE(mBoard->Levels().Reset());
    ASSERT_TRUE(Vask::LogicMgrTestAccess::Of(Rules()).mTwoPlayer &&
                Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[1] &&
                !Vask::LogicMgrTestAccess::Of(Rules()).mIsComputer[0]);
    const std::string level = WriteLoopingLevel(Vask::BoardTestAccess::Of(mBoard)->mLevelName);
    ASSERT_FALSE(HasFailure());

    // Loaded: the holes are on the field with their loops. The masters are the profile's (the
    // picker, which needs pictures this board lacks, is not shown).
    Vask::BoardTestAccess::Of(mBoard)->mCharactersFixed = true;
    ASSERT_TRUE(mBoard->Levels().LoadLevel(level));
    EXPECT_EQ(LoopingHolesOnField(), 2);
    Hold(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects);
    const size_t levelHoles = mHeld.size();
    ASSERT_GE(levelHoles, 3u);

    // Two turns: the first player is drawn, so both take one.
    const int first = Vask::LogicMgrTestAccess::Of(Rules()).mCurPlayer;
    ASSERT_TRUE(PlayTurn(first)) << "turn 1";
    ASSERT_TRUE(PlayTurn(1 - first)) << "turn 2";
    const size_t searched = mHeld.size();
    EXPECT_GT(searched, levelHoles) << "the computer's search copied no hole";

    // Saved, then read back cut at points through the whole file: every read fails and leaves
    // an empty board.
    ASSERT_TRUE(mBoard->Record().NeedSaveGame());
    ASSERT_TRUE(mBoard->Record().SaveGame());
    const std::string saved = mProfile.GetSavedGameName(GAMEMODE_DUEL, 0);
    std::ifstream in(saved, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 100u);
    for (size_t cut = 1; cut < bytes.size(); cut += std::max<size_t>(1, bytes.size() / 23))
    {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
        Buffer buffer;
        buffer.SetData(part.data(), int(part.size()));
        EXPECT_FALSE(mBoard->Record().LoadGame(buffer)) << "cut at " << cut << " of " << bytes.size();
        EXPECT_TRUE(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects.empty()) << "cut at " << cut;
    }
    EXPECT_EQ(HeldElsewhere(), 0) << "holes of the level or of a search kept by a loop";

    // The whole file continues the duel with the loops as they were saved.
    std::vector<uint8_t> whole = bytes;
    Buffer buffer;
    buffer.SetData(whole.data(), int(whole.size()));
    ASSERT_TRUE(mBoard->Record().LoadGame(buffer));
    EXPECT_EQ(LoopingHolesOnField(), 2);
    const size_t continued = mHeld.size();
    Hold(Vask::BoardTestAccess::Of(mBoard)->mField.mObjects);
    ASSERT_EQ(mHeld.size(), continued + levelHoles) << "the holes read are new ones";

    ASSERT_TRUE(PlayTurn(first)) << "turn 3";
    ASSERT_TRUE(PlayTurn(1 - first)) << "turn 4";
    EXPECT_GT(mHeld.size(), continued + levelHoles) << "the computer's second search copied no hole";
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[0].mNumShots, 2);
    EXPECT_EQ(Vask::LogicMgrTestAccess::Of(Rules()).mShotStats[1].mNumShots, 2);

    // The game over: the board lets go of its field and its opponent of its copies.
    mApp.mWidgetManager->RemoveWidget(mBoard.get());
    mBoard.reset();
    EXPECT_EQ(HeldElsewhere(), 0);
    mBoard = std::make_unique<Board>(&mApp);
    mApp.mWidgetManager->AddWidget(mBoard.get());
}

#include "ProgressPoints.h"
#include "SavedBoards.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/core/PathUtil.h"
#include "framework/graphics/ImageService.h"
#include "game/Field/Ball.h"
#include "game/OffscreenApp.h"
#include "game/SkelvanderApp.h"
#include "game/model/GameMode.h"
#include "game/play/Board.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LoadCatalogues.h"
#include "game/records/PlayerInfo.h"
#include "game/rules/LogicMgr.h"
#include "platform/AtomicFile.h"
#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>

namespace Vask
{

namespace
{

constexpr int kSecondPackFirstStage = 11;
constexpr int kFirstPackStages = 11;
constexpr int kSecondPackEnd = 23;
// The level of the saved quick-play games, left to ace.
constexpr char kAcedLast[] = "s01l1";
// A second-pack challenge of one level that asks only for its orange pegs.
constexpr int kSecondPackLastOrangeChallenge = 47;

// Reached the start of a stage of the first pack, the story seen.
void AtFirstPackStage(PlayerInfo& p, int stage)
{
    p.mMaxStage[0] = stage;
    p.mMaxLevel[0] = 0;
    p.mLastStageStage[0] = stage;
    p.mLastStageLevel[0] = 0;
    p.mNeedShowStory[0] = false;
}

// Levels 1-1 (aced) and 1-2 cleared, 1-3 the furthest.
void ClearedFirstTwo(PlayerInfo& p)
{
    AtFirstPackStage(p, 0);
    p.mMaxLevel[0] = 2;
    p.mClearedLevelSet[0] = {"s01l1", "s01l2"};
    p.mAcedLevelSet[0] = {"s01l1"};
}

void WonFirstPack(PlayerInfo& p)
{
    AtFirstPackStage(p, kFirstPackStages);
    p.mAdventureWinCount[0] = 1;
}

void WonSecondPack(PlayerInfo& p)
{
    p.mMaxStage[1] = kSecondPackEnd;
    p.mMaxLevel[1] = 0;
    p.mLastStageStage[1] = kSecondPackEnd;
    p.mLastStageLevel[1] = 0;
    p.mNeedShowStory[1] = false;
    p.mAdventureWinCount[1] = 1;
}

// The second pack's stage 2 reached with no master portrait revealed yet and the all-levels-cleared
// room trophy won but not shown: the progress screen has two portraits and a trophy to reveal.
void SecondPackRevealsDue(PlayerInfo& p)
{
    p.mMaxStage[1] = kSecondPackFirstStage + 2;
    p.mMaxLevel[1] = 0;
    p.mLastStageStage[1] = kSecondPackFirstStage + 2;
    p.mLastStageLevel[1] = 0;
    p.mNeedShowStory[1] = false;
    p.mProgressPortrait = 0;
    p.mRoomTrophiesWon[ETROPHY_CLEARED] = 1;
}

// The second pack's adventure won with every master's portrait and every room trophy won shown:
// the progress screen's full room at rest.
void SecondRoomFull(PlayerInfo& p)
{
    WonSecondPack(p);
    p.mProgressPortrait = kSecondPackEnd - kSecondPackFirstStage;
    p.RefreshTrophyWins();
    p.mRoomTrophiesShown = p.mRoomTrophiesWon;
}

// A quick-play game in progress on the first level: the saved game's header, as much as the
// continue question reads (score 12,345, 7 balls left, one shot). Its body is left out, so
// continuing it reports the saved game as unreadable.
void QuickPlaySaved(PlayerInfo& p)
{
    AtFirstPackStage(p, 3);
    DataWriter writer;
    writer.OpenMemory(64);
    writer.WriteLong(87); // the saved-game version
    writer.WriteBool(true);
    for (int value : {0, 1, 12345, 7, 0}) // challenge level, shots, score, balls left, challenge
        writer.WriteLong(unsigned(value));
    writer.WriteString("s01l1");
    writer.WriteBit(false); // one player
    writer.EndBit();
    const std::string path = p.GetSavedGameName(GAMEMODE_QUICKPLAY, 0);
    MakeDirectories(GetFileDir(path));
    WriteFileAtomically(path, writer.GetDataPtr(), writer.GetDataLen(), nullptr);
}

struct FixtureReplay
{
    int number;
    const wchar_t* caption;
    int hour; // of 2025-03-04, UTC
    int stage, level;
    GameMode mode;
};

// A replay file as the board saves one, with a chosen save time.
bool WriteReplay(const std::string& path, const std::wstring& caption, unsigned long savedAt,
                 const DataWriter& snapshot)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(snapshot.GetDataLen() + 256);
    unsigned long version = 87;
    sync.SyncLong(version);
    std::wstring text = caption;
    sync.SyncString(text);
    sync.SyncLong(savedAt);
    unsigned long count = 1;
    sync.SyncShort(count);
    unsigned long length = snapshot.GetDataLen();
    sync.SyncLong(length);
    writer->WriteBytes(snapshot.GetDataPtr(), length);
    return WriteFileAtomically(path, writer->GetDataPtr(), writer->GetDataLen(), nullptr);
}

// One shot on a level, a ball in the air, recorded as a replay file.
bool SaveFixtureReplay(OffscreenApp& app, const FixtureReplay& replay, const std::string& folder)
{
    app.mGameMode = replay.mode;
    app.mCurStage = replay.stage;
    app.mCurLevel = replay.level;
    SetGameLevelPack(replay.stage < kSecondPackFirstStage ? 0 : 1);
    Board board(&app);
    if (!board.Levels().Reset())
        return false;
    // The level's pegs come out one a frame after a reset: all of them shown, as at a first shot.
    board.Logic()->SpeedTransition();
    board.Logic()->SetState(LOGIC_SHOT);
    auto* ball = new Ball(false);
    ball->SetPos(240, 60);
    ball->SetVelocity(0.5f, 1.0f);
    board.Field().AddObj(ball);
    board.Record().GetReplayPoint();
    if (board.ReplayInfo().mPoints.empty())
        return false;
    constexpr unsigned long kDay = 1741046400; // 2025-03-04 00:00 UTC
    return WriteReplay(folder + "/Replay" + std::to_string(replay.number) + ".qrl", replay.caption,
                       kDay + unsigned(replay.hour) * 3600, *board.ReplayInfo().mPoints.front());
}

// Four saved replays, at 10:00 (first pack), 12:00 (second pack), 11:00 (first pack, a duel) and
// 09:00 (first pack), with the replays tip seen. Written through a board over the bundle, in a scratch
// settings folder.
void ReplaysSaved(PlayerInfo& p)
{
    AtFirstPackStage(p, 3);
    p.SetTip(9);
    p.mPlayer2Name = "Wren"; // the duel's second player
    const std::string folder = GetDocumentsDir() + "userdata/replays";
    MakeDirectories(folder);
    std::string scratch = (std::filesystem::temp_directory_path() / "mkprofile-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr)
        return;
    Preferences::SetSharedDirectory(scratch);
    const std::string savedPrefix = VaskAppBase::mResPathPrefix;
    VaskAppBase::mResPathPrefix = "480x320/";
    {
        OffscreenApp app;
        ImageService images;
        app.SetImageService(&images);
        app.mPlayerInfo = &p;
        if (LoadCatalogues(*app.mStageMgr, *app.mTrophyMgr).empty())
        {
            const FixtureReplay replays[] = {
                {1, L"Morning bank shot", 10, 0, 0, GAMEMODE_QUICKPLAY},
                {2, L"Into the dusk", 12, 13, 2, GAMEMODE_QUICKPLAY},
                {3, L"A long caption for the duel that was won by a single peg", 11, 2, 1, GAMEMODE_DUEL},
                {4, L"First light", 9, 1, 3, GAMEMODE_QUICKPLAY},
            };
            for (const FixtureReplay& replay : replays)
                if (!SaveFixtureReplay(app, replay, folder))
                    std::fprintf(stderr, "mkprofile: cannot write replay %d\n", replay.number);
        }
        else
            std::fprintf(stderr, "mkprofile: cannot read the level catalogues\n");
        app.mPlayerInfo = nullptr;
    }
    VaskAppBase::mResPathPrefix = savedPrefix;
    SetGameLevelPack(0);
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

// The first pack's adventure won before and now played again from stage 3, its rank shown on the
// menu, every level but 1-1 aced, and a quick-play game of 1-1 saved with one orange peg left and
// the level's ace score already made: clearing the peg aces the last level.
void AcedButOne(PlayerInfo& p)
{
    AtFirstPackStage(p, 3);
    p.mAdventureWinCount[0] = 1;
    p.mMenuRank = 1;
    for (int stage = 1; stage <= kFirstPackStages; ++stage)
        for (int level = 1; level <= 5; ++level)
        {
            char name[16];
            std::snprintf(name, sizeof name, "s%02dl%d", stage, level);
            if (std::string(name) != kAcedLast)
                p.mAcedLevelSet[0].insert(name);
        }
    std::string lastOrange;
    SaveLastOrangeGame(p, lastOrange, true);
    std::printf("mkprofile: %s\n", lastOrange.c_str());
}

} // namespace

const std::vector<ProgressPoint>& ProgressPoints()
{
    static const std::vector<ProgressPoint> points = {
        {"new", "a new profile", [](PlayerInfo&) {}},
        {"stage-1", "the first pack's stage 1 reached (duel open)",
         [](PlayerInfo& p) { AtFirstPackStage(p, 1); }},
        {"stage-3", "the first pack's stage 3 reached", [](PlayerInfo& p) { AtFirstPackStage(p, 3); }},
        {"first-won", "the first pack's adventure won once", WonFirstPack},
        {"second-won", "the second pack's adventure won once", WonSecondPack},
        {"both-won", "both adventures won once",
         [](PlayerInfo& p)
         {
             WonFirstPack(p);
             WonSecondPack(p);
         }},
        {"cleared", "levels 1-1 (aced) and 1-2 cleared, 1-3 the furthest", ClearedFirstTwo},
        {"cleared-left", "as cleared, the profile playing left-handed",
         [](PlayerInfo& p)
         {
             ClearedFirstTwo(p);
             p.mLeftHanded = true;
         }},
        {"level-2", "level 1-1 cleared, 1-2 the furthest and next to play",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 0);
             p.mMaxLevel[0] = 1;
             p.mLastStageLevel[0] = 1;
             p.mClearedLevelSet[0] = {"s01l1"};
         }},
        {"challenges", "the first pack's adventure won and its challenges 1 and 2 won",
         [](PlayerInfo& p)
         {
             WonFirstPack(p);
             p.mTrophySet[0] = {1, 2};
         }},
        {"update", "a new profile with an update to announce",
         [](PlayerInfo& p) { p.mUpdateNoticeCount = 3; }},
        {"second-reveals", "the second pack's stage 2 reached, two portraits and one trophy to reveal",
         SecondPackRevealsDue},
        {"second-room", "the second pack's adventure won, every portrait and room trophy shown",
         SecondRoomFull},
        {"quick-saved", "stage 3 reached and a quick-play game saved (its summary only)", QuickPlaySaved},
        {"replays", "stage 3 reached, four replays saved (10:00, 12:00, 11:00, 09:00) and their tip seen",
         ReplaysSaved},
        {"spin-braking", "stage 3 reached, a quick-play game saved while the lucky-spin wheel brakes",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             SaveLuckySpinGame(p);
         }},
        {"spin-braking-left", "as spin-braking, the profile playing left-handed",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             p.mLeftHanded = true;
             SaveLuckySpinGame(p);
         }},
        {"level-end", "stage 3 reached, a quick-play game saved with its level ended and the results shown",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             SaveLevelEndGame(p);
         }},
        {"last-orange",
         "stage 3 reached, a quick-play game saved with one orange peg left (played by the computer)",
         [](PlayerInfo& p)
         {
             AtFirstPackStage(p, 3);
             std::string lastOrange;
             SaveLastOrangeGame(p, lastOrange);
             std::printf("mkprofile: %s\n", lastOrange.c_str());
         }},
        {"second-challenge-last-orange",
         "the second pack's adventure won with its room trophies granted, its challenge 47 saved on its "
         "level with one orange peg left",
         [](PlayerInfo& p)
         {
             WonSecondPack(p);
             p.RefreshTrophyWins();
             p.mRoomTrophiesShown = p.mRoomTrophiesWon;
             std::string lastOrange;
             SaveLastOrangeGame(p, lastOrange, false, kSecondPackLastOrangeChallenge);
             std::printf("mkprofile: %s\n", lastOrange.c_str());
         }},
        {"aced-but-one",
         "the first pack won before, every level but 1-1 aced, a quick-play game of 1-1 saved with one "
         "orange peg left and its ace score made",
         AcedButOne},
    };
    return points;
}

const ProgressPoint* FindProgressPoint(const std::string& name)
{
    for (const ProgressPoint& point : ProgressPoints())
        if (name == point.name)
            return &point;
    return nullptr;
}

} // namespace Vask

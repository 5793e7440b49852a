#pragma once

#include "game/model/EndLevelMode.h"
#include "game/model/GameMode.h"

#include <functional>
#include <string>

namespace Vask
{

class GameStats;
class HighScoreMgr;
class LevelResults;
class PlayerInfo;
class StageMgr;
class StatsMgr;
class TrophyInfo;
struct DuelTally;

// The level just finished, as its bookings see it.
struct FinishedLevel
{
    GameMode mMode = GAMEMODE_NONE; // the game's mode
    // The application's mode: it alone decides whether the game's statistics join the totals.
    GameMode mAppMode = GAMEMODE_NONE;
    std::string mLevelName; // the level file's path
    bool mTwoPlayer = false;
    const GameStats* mShotStats = nullptr; // both players' statistics of the game
    TrophyInfo* mChallenge = nullptr;      // the challenge played, else null; not owned
    int mChallengeLevelIndex = 0;
};

// What a game keeps between the bookings of its levels.
struct GameBookings
{
    int mTriesLeft = 1;                // the challenge's tries left
    bool mTotalStatsSubmitted = false; // the game's statistics joined the profile's totals
    bool mLevelAdvanced = false;       // the adventure moved on past the level
};

// Where the bookings go; any store may be missing.
struct BookingStores
{
    PlayerInfo* mProfile = nullptr;
    HighScoreMgr* mHighScores = nullptr;
    StatsMgr* mStats = nullptr;
    const StageMgr* mStages = nullptr; // the levels' ace scores
    DuelTally* mDuel = nullptr;
    std::function<void()> mAdvanceLevel; // moves the adventure on one level
};

// The end of a level: its outcome, and its bookings in the duel tally, the high scores, the
// profile's sets, challenges and totals, the challenge statistics and the adventure's score and
// place. Made for one finished level from the rules' answers about it.
class LevelBooking
{
  public:
    LevelBooking(LevelResults& results, FinishedLevel level, GameBookings& game, BookingStores stores);

    // The whole booking, once per finished level; the outcome for the end-of-level dialog.
    EndLevelMode Book();
    // Decides the outcome; a challenge's lost try, loss or completion is counted.
    EndLevelMode Outcome();
    // Whether the challenge counts as beaten now; false outside a challenge.
    bool ChallengeBeaten(bool final) const;
    // Whether the challenge's style-shot, unique-shot and style-score requirements are met.
    bool StyleShotsCompleted() const;
    void SubmitHighScore();
    void BookClear();
    // Gives the profile the challenge it completed (outcome as Outcome() decided).
    void BookChallengeWon(EndLevelMode outcome);
    void BookAce();
    // Adds the first player's game statistics to the profile's totals, once per game.
    void SubmitTotalStats();
    // The duel tally: wins, streak, statistics and point totals.
    void BookDuel();

  private:
    // Counts a win or loss of the challenge in the statistics and saves them.
    void RecordChallengeResult(bool won);
    // A won adventure level moves the adventure on and adds to its score.
    void BookAdventure();
    // The level's ace score from the stage catalogue; -1 for a level it does not list.
    int AceScore(const std::string& key) const;

    LevelResults& mResults;
    FinishedLevel mLevel;
    GameBookings& mGame;
    BookingStores mStores;
};

} // namespace Vask

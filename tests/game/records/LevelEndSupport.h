#pragma once

// What the tests of a level's end share: the rules' answers from a fake, a small stage catalogue
// and a look into the high scores.

#include "game/model/LevelResults.h"
#include "game/records/HighScoreMgr.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace VaskTest
{

struct FakeLevelResults : Vask::LevelResults
{
    bool BeatLevel() override { return mBeat; }
    bool ClearedLevel(bool) override { return mCleared; }
    bool AllPegsCleared() override { return mAllCleared; }
    int GetScore(int player) override { return mScore[player]; }
    std::string GetPlayerName(int player) override { return player == 0 ? "Ada" : "Bo"; }
    bool IsComputer(int player) override { return player == 1 && mSecondIsComputer; }
    bool HasTypedPower(int player) override { return player == 0 && mTypedPower; }
    int GetStyleShotsLeft(Vask::StyleShot shot) override { return mStyleLeft[shot]; }
    int GetUniqueStyleShots() override { return mUnique; }
    int GetStyleScore() override { return mStyleScore; }
    int GetAdventureLevelReplayBonus() override { return mReplayBonus; }

    bool mBeat = false, mCleared = false, mAllCleared = false, mTypedPower = false;
    bool mSecondIsComputer = true;
    int mScore[2] = {0, 0};
    int mStyleLeft[Vask::NUM_STYLESHOTS] = {};
    int mUnique = 0, mStyleScore = 0, mReplayBonus = 0;
};

// Two stages of five levels s<stage>l<level>, ace score 100,000 each, with their files under
// bundle/levels; the catalogue is bundle/stages.cfg.
inline void WriteTwoStageCatalogue(const std::filesystem::path& bundle)
{
    std::filesystem::create_directories(bundle / "levels");
    std::ofstream cfg(bundle / "stages.cfg", std::ios::binary);
    std::wstring text;
    for (int s = 1; s <= 2; ++s)
    {
        text += L"Stage S\n{\n";
        for (int l = 1; l <= 5; ++l)
        {
            const std::string name = "s" + std::to_string(s) + "l" + std::to_string(l);
            std::ofstream(bundle / ("levels/" + name + ".dat")) << "";
            text += L"  Level: " + std::wstring(name.begin(), name.end()) + L", L, 100000\n";
        }
        text += L"}\n";
    }
    cfg.put(char(0xFF)).put(char(0xFE));
    for (wchar_t c : text)
        cfg.put(char(c & 0xFF)).put(char(c >> 8));
}

// The level's list holds an entry of the score by Ada.
inline bool HighScoreBooked(const Vask::HighScoreMgr& scores, const std::string& key, int score)
{
    const Vask::HighScoreMgr::ScoreList* list = scores.FindScores(key, 0);
    if (!list)
        return false;
    for (const Vask::HighScoreEntry& e : *list)
        if (e.mScore == score && e.mName == "Ada")
            return true;
    return false;
}

} // namespace VaskTest

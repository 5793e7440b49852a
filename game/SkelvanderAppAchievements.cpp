/*
 * Turns the progress held in the player's profile into Game Center achievement reports, and offers
 * the Game Center login. A fixed table maps row numbers to identifiers; the sync converts the
 * profile's counters into rows and sends them through one small helper. It does not check what was
 * reported earlier, so a later sync repeats the reports for progress already earned. The login
 * hangs on a marker file: the call that finds it missing creates it, and a later call that can
 * read it may authenticate.
 */
#include "framework/app/VaskGameCenter.h"
#include "framework/app/VaskPlatform.h"
#include "framework/app/VaskTracker.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerFiles.h"
#include "game/records/PlayerInfo.h"

#include <algorithm>

namespace Vask
{

namespace
{

struct AchievementInfo
{
    const wchar_t* mTitle;
    const char* mId;
};

// The order is a contract with the row constants below: an entry inserted in the middle would
// shift later reports onto the wrong identifiers. The bound comes from kNumAchievements, and a
// shorter list would leave null mId values, from which a std::string must not be built.
const AchievementInfo kAchievements[SkelvanderApp::kNumAchievements] = {
    {L"First Oskel", "ACHIEVEMENT_OSKEL_STAGE_COMPLETE"},
    {L"Mulitball Madness", "ACHIEVEMENT_DAVOR_STAGE_COMPLETE"},
    {L"Eye of the Pyramid", "ACHIEVEMENT_IRVALA_STAGE_COMPLETE"},
    {L"Big Bang", "ACHIEVEMENT_GONDRIX_STAGE_COMPLETE"},
    {L"Flipper Maniac", "ACHIEVEMENT_FENNICK_STAGE_COMPLETE"},
    {L"Spooktacular", "ACHIEVEMENT_HALVERN_STAGE_COMPLETE"},
    {L"Flower Power", "ACHIEVEMENT_WENNA_STAGE_COMPLETE"},
    {L"Hat Trick", "ACHIEVEMENT_DRUMMEL_STAGE_COMPLETE"},
    {L"Hot Stuff", "ACHIEVEMENT_MALLOW_STAGE_COMPLETE"},
    {L"Zen Maniac", "ACHIEVEMENT_TOVO_STAGE_COMPLETE"},
    {L"Borrin Graduate", "ACHIEVEMENT_ADVENTURE_COMPLETE"},
    {L"Borrin Professor", "ACHIEVEMENT_CHALLENGE_COMPLETE"},
    {L"Borrin Doctor", "ACHIEVEMENT_ALL_CLEAR"},
    {L"Ace of Borrin", "ACHIEVEMENT_ALL_ACED"},
    {L"Undercover Unicorn", "ACHIEVEMENT_OSKEL_DUSKLEN_STAGE_COMPLETE"},
    {L"Rad Scientist", "ACHIEVEMENT_DAVOR_DUSKLEN_STAGE_COMPLETE"},
    {L"Impressive Painter", "ACHIEVEMENT_HALVERN_DUSKLEN_STAGE_COMPLETE"},
    {L"Circus Daredevil", "ACHIEVEMENT_IRVALA_DUSKLEN_STAGE_COMPLETE"},
    {L"Perfect Bowler", "ACHIEVEMENT_GONDRIX_DUSKLEN_STAGE_COMPLETE"},
    {L"Raging Haiju", "ACHIEVEMENT_FENNICK_DUSKLEN_STAGE_COMPLETE"},
    {L"World Traveler", "ACHIEVEMENT_WENNA_DUSKLEN_STAGE_COMPLETE"},
    {L"Firefighter", "ACHIEVEMENT_MALLOW_DUSKLEN_STAGE_COMPLETE"},
    {L"Treasure Hunter", "ACHIEVEMENT_DRUMMEL_DUSKLEN_STAGE_COMPLETE"},
    {L"Rock Legend", "ACHIEVEMENT_TOVO_DUSKLEN_STAGE_COMPLETE"},
    {L"Power Surge", "ACHIEVEMENT_SELKA_DUSKLEN_STAGE_COMPLETE"},
    {L"Dusklen Graduate", "ACHIEVEMENT_ADVENTURE_DUSKLEN_COMPLETE"},
    {L"Dusklen Doctor", "ACHIEVEMENT_ALL_CLEAR_DUSKLEN"},
    {L"Dusklen Professor", "ACHIEVEMENT_CHALLENGE_DUSKLEN_COMPLETE"},
    {L"Ace of Aces", "ACHIEVEMENT_ALL_ACED_DUSKLEN"},
};

// Rows of the first pack's badges, its trophy ranks, the all-aced trophy, the second pack's
// stages from 12 and its room trophies.
constexpr int kBadgeRows = 10;
constexpr int kRankRow = 10;
constexpr int kMaxRank = 3;
constexpr int kAcedRow = 13;
constexpr int kFirstStage = 12;
constexpr int kLastStage = 22;
// Stage 12 gives row 14 and stage 22 gives row 24, the last one before kRoomTrophyRow.
constexpr int kStageRowOffset = 2;
constexpr int kRoomTrophyRow = 25;

void Report(int row)
{
    GameCenter_ReportAchievementIdentifier(SkelvanderApp::GetAchievementGameCenterID(row));
}

} // namespace

std::string SkelvanderApp::GetAchievementGameCenterID(int row)
{
    if (row < 0 || row >= kNumAchievements)
        return std::string();
    return kAchievements[row].mId;
}

void SkelvanderApp::SyncGameCenterAchievements()
{
    const PlayerInfo* profile = mPlayerInfo;
    if (profile == nullptr)
        return;
    // The cap keeps a badge count above 10 from spilling into the rank rows; a zero or negative
    // count reports nothing.
    for (int row = 0; row < std::min(profile->mBadgeCount, kBadgeRows); ++row)
        Report(row);
    // Ranks are cumulative: a mMenuRank of 2 reports rows 10 and 11.
    for (int rank = 0; rank < std::min(profile->mMenuRank, kMaxRank); ++rank)
        Report(kRankRow + rank);
    if (profile->mShowedAcedTrophy)
        Report(kAcedRow);
    // Stages past the last would name the room-trophy rows.
    for (int stage = kFirstStage; stage <= std::min(profile->mMaxStage[1], kLastStage); ++stage)
        Report(stage + kStageRowOffset);
    const std::vector<int>& shown = profile->mRoomTrophiesShown;
    for (size_t trophy = 0; trophy < shown.size() && trophy < size_t(NUM_ROOM_TROPHIES); ++trophy)
        if (shown[trophy] != 0)
            Report(kRoomTrophyRow + int(trophy));
    AppDidSyncWithGameCenterAchievements();
}

bool SkelvanderApp::IsGameCenterUserNotifed()
{
    const std::string path = DocumentsPath("game_center.dat");
    std::string bytes;
    const FileRead read = ReadPlayerFile(path, kMaxNoticeFileSize, bytes);
    if (read == FileRead::Done)
        return true;
    // Only a missing notice is written; anything else in its place is printed and kept.
    if (read == FileRead::Missing)
        WriteBytesToFile(path, "", 0);
    return false;
}

void SkelvanderApp::ShowGameCenterLogin(bool force)
{
    if (!GameCenter_IsGameCenterAvailable())
        return;
    // The marker check stands first so that the file is created even when a login was already
    // offered. The force argument overrides the offered flag but not the marker.
    if (IsGameCenterUserNotifed() && (!mGameCenterLoginOffered || force))
        GameCenter_AuthenticateLocalPlayer();
    // Set even when no login was started: a call that has just created the marker uses up the
    // offer, and while the flag stays set a later call needs force to authenticate.
    mGameCenterLoginOffered = true;
}

} // namespace Vask

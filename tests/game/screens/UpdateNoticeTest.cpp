// The update notice: reading the announced version and its text from the live content folder's
// version file, and the profile's countdown of starts that show it.
#include "game/records/UpdateNotice.h"

#include "TarnLib/TempTextDir.h"
#include "framework/core/VaskString.h"
#include "game/SkelvanderApp.h"
#include "game/records/PlayerDataFixture.h"
#include "game/records/PlayerInfo.h"
#include "game/screens/LoadingScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Vask::ApplyUpdateNotice;
using Vask::PlayerInfo;
using Vask::ReadUpdateNoticeFile;
using Vask::UpdateNoticeFile;

namespace
{

// Checks the notice in three stages. ReadUpdateNoticeFile takes a version and one language's text
// from a UTF-16 file, ApplyUpdateNotice compares that version with the profile's and sets or
// lowers the countdown, and CheckUpdateAvailible does both with the live file. A failed read
// yields an empty version, which the second stage treats as nothing new. The sample below repeats
// keys at the top level and inside a group, in mixed letter case, so that position and spelling
// are both put to the test.
const std::wstring kNotice =
    L"// announced by the content updater\n"
    L"VERSION: \"1.1\"\n"
    L"text_en: \"A new version.\"\n"
    L"Text_FR: \"Une nouvelle version.\"\n"
    L"Notes \"later\"\n{\n    text_de: \"Eine neue Version.\"\n    version: \"1.2\"\n}\n"
    L"text_en: \"Another new version.\"\n";

TEST(UpdateNoticeFile, ReadsTheVersionAndTheLanguagesTextWhereverItStands)
{
    Vask::TestSupport::TempTextDir dir;
    const std::string path = dir.WriteUtf16("latestVersion.cfg", kNotice);
    struct Case
    {
        const char* language;
        std::wstring text;
    };
    // The version is 1.2 for each language because the one inside the group comes after the 1.1 at
    // the top. Languages match in any letter case but only in full: "en-GB" does not fall back to
    // "en". A language without a text still reads successfully and gets an empty one.
    const std::vector<Case> cases = {
        {"en", L"Another new version."}, // the last occurrence wins
        {"fr", L"Une nouvelle version."},
        {"FR", L"Une nouvelle version."},
        {"de", L"Eine neue Version."}, // keys inside a group count
        {"pt", L""},
        {"en-GB", L""},
    };
    for (const Case& c : cases)
    {
        UpdateNoticeFile notice;
        std::wstring error;
        EXPECT_TRUE(ReadUpdateNoticeFile(path, c.language, &notice, &error)) << c.language;
        EXPECT_EQ(notice.mVersion, L"1.2") << c.language;
        EXPECT_EQ(notice.mText, c.text) << c.language;
    }
}

TEST(UpdateNoticeFile, ADamagedOrMissingFileAnnouncesNothing)
{
    Vask::TestSupport::TempTextDir dir;
    struct Case
    {
        const char* name;
        std::string path;
    };
    // The cut and the unclosed file hold a complete version line before the damage, so they also
    // show that a value read ahead of the error is not kept.
    const std::vector<Case> cases = {
        {"missing", dir.Path("none.cfg")},
        {"cut short",
         dir.WriteUtf16("cut.cfg", L"version: \"1.5\"\nNotes \"x\"\n{\n    text_en: \"unfinished")},
        {"not UTF-16", dir.WriteBytes("utf8.cfg", "version: \"1.5\"\n")},
        {"unclosed group", dir.WriteUtf16("open.cfg", L"version: \"1.5\"\nNotes \"x\"\n{\n")},
    };
    for (const Case& c : cases)
    {
        // Starts with old values to show that a failed read clears the notice instead of leaving
        // it as it was.
        UpdateNoticeFile notice{L"old", L"old"};
        std::wstring error;
        EXPECT_FALSE(ReadUpdateNoticeFile(c.path, "en", &notice, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_TRUE(notice.mVersion.empty() && notice.mText.empty()) << c.name;
    }

    // An empty file and a file without a version read cleanly but announce nothing.
    for (const std::wstring& text : {std::wstring(), std::wstring(L"text_en: \"no version\"\n")})
    {
        UpdateNoticeFile notice;
        // The error pointer may be null when the caller does not want the message.
        EXPECT_TRUE(ReadUpdateNoticeFile(dir.WriteUtf16("plain.cfg", text), "en", &notice, nullptr));
        EXPECT_TRUE(notice.mVersion.empty());
    }
}

TEST(UpdateNoticeCountdown, NewerVersionsAreAnnouncedForThreeStartsAndOthersCountDown)
{
    struct Case
    {
        const wchar_t* stored;
        const wchar_t* read;
        int countBefore;
        bool announced;
        int countAfter;
    };
    // A newer version sets the count to 3 whatever it was, as 1.0.1 does over a count of 1. An
    // equal, older or empty version lowers it by one, not below 0, and keeps the stored version
    // and text.
    const std::vector<Case> cases = {
        {L"1.0", L"1.1", 0, true, 3},   {L"1.9", L"1.10", 0, true, 3}, // fields compare as numbers
        {L"1.0", L"1.0.1", 1, true, 3}, {L"1.1", L"1.1", 2, false, 1}, {L"1.1", L"1.1", 0, false, 0},
        {L"1.2", L"1.1", 3, false, 2},  {L"1.1", L"", 1, false, 0},
    };
    for (const Case& c : cases)
    {
        PlayerInfo profile;
        profile.mLatestVersion = c.stored;
        profile.mUpdateNoticeText = L"earlier text";
        profile.mUpdateNoticeCount = c.countBefore;
        profile.mDirty = false;
        ApplyUpdateNotice(profile, UpdateNoticeFile{c.read, L"new text"});
        const std::string label = Vask::WStringToString(std::wstring(c.stored) + L" vs " + c.read);
        EXPECT_EQ(profile.mUpdateNoticeCount, c.countAfter) << label;
        EXPECT_EQ(profile.mLatestVersion, c.announced ? c.read : c.stored) << label;
        EXPECT_EQ(profile.mUpdateNoticeText, c.announced ? L"new text" : L"earlier text") << label;
        // The profile becomes dirty only when something changed: 1.1 against 1.1 with a count of 0
        // leaves it as it was.
        EXPECT_EQ(profile.mDirty, c.countBefore != c.countAfter || c.announced) << label;
    }
}

// The loading screen's check runs the content hook, then reads the live copy in the documents
// folder into the current profile: three starts show the notice, the fourth does not.
struct UpdateCheckApp : Vask::SkelvanderApp
{
    // Replaces the content hook with a counter, so the test can tell that each check ran it once.
    void LoadingThreadCompleted() override { ++mContentChecks; }
    int mContentChecks = 0;
};

class UpdateCheck : public VaskTest::PlayerDataFixture
{
};

TEST_F(UpdateCheck, LoadingScreenAnnouncesANewerLiveVersionOnThreeStarts)
{
    UpdateCheckApp app;
    app.mLanguage = "fr";
    Vask::LoadingScreen screen(&app);
    PlayerInfo profile;
    profile.mLatestVersion = L"1.0";

    // Without a profile the file is read but nothing changes.
    screen.CheckUpdateAvailible();
    EXPECT_EQ(app.mContentChecks, 1);

    app.mPlayerInfo = &profile;
    // FF FE is the byte order mark of little-endian UTF-16. Each character follows as low byte,
    // then high byte, so "v" becomes 76 00; this is enough for text whose characters fit in one
    // 16-bit unit.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"version: \"1.1\"\ntext_fr: \"Nouveau !\"\n"))
        bytes += {char(c & 0xFF), char(c >> 8)};
    WriteFile(Docs("net_content/latestVersion.cfg"), bytes);
    std::vector<int> counts;
    // The first pass finds 1.1 above 1.0, stores it and sets the count to 3. From then on the
    // versions are equal, so each start lowers the count by one.
    for (int start = 0; start < 4; ++start)
    {
        screen.CheckUpdateAvailible();
        counts.push_back(profile.mUpdateNoticeCount);
    }
    EXPECT_EQ(counts, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(profile.mLatestVersion, L"1.1");
    EXPECT_EQ(profile.mUpdateNoticeText, L"Nouveau !");
    // One check ran without a profile and four with it.
    EXPECT_EQ(app.mContentChecks, 5);

    // A damaged file later changes nothing but the countdown.
    profile.mUpdateNoticeCount = 2;
    // The failed read gives an empty version, so the count drops from 2 to 1 and the stored 1.1
    // stays.
    WriteFile(Docs("net_content/latestVersion.cfg"), "\xFF\xFEv\0");
    screen.CheckUpdateAvailible();
    EXPECT_EQ(profile.mUpdateNoticeCount, 1);
    EXPECT_EQ(profile.mLatestVersion, L"1.1");
}

} // namespace

// The replay browser and its list: reading replay file heads, the rows' order and texts, taps,
// rename, delete, and Play into replay mode and back.

#include "game/GameWidgetsFixture.h"
#include "game/LiveBoardFixture.h"
#include "tests/game/play/BoardTestAccess.h"

#include "TarnLib/DataSync.h"
#include "TarnLib/DataWriter.h"
#include "framework/core/PathUtil.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/DialogId.h"
#include "game/model/TrophyInfo.h"
#include "game/play/ReplayDialog.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ReplayFileDialog.h"
#include "game/screens/ReplayThumbnailsWidget.h"
#include "game/ui/EditDialog.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace Vask;
namespace fs = std::filesystem;

namespace
{

// One replay file as the tests write it.
struct ReplayFields
{
    // Version 84 is where ReplayBytes begins to write a caption and a time, so 87 gives a full
    // head and the tests lower this to 83, 60 or 40 to get older ones. The state version below is
    // a separate number, written inside each snapshot, and the two can differ.
    unsigned long version = 87;
    std::wstring caption = L"Nice shot";
    // This is 19675 whole days and 80000 seconds after the epoch, or 22:13:20 UTC on November 14,
    // 2023, which is the date text the first test expects.
    unsigned long time = 1700000000;
    unsigned long count = 1;
    unsigned long stateVersion = 87;
    int flag = 1;
    int challengeId = 0;
    std::string level;
    bool duel = false;
    int cutLength = 0; // a snapshot length this much longer than what follows
};

// Builds one snapshot in the order the head reader takes it: state version, flag byte, four longs,
// challenge id, level name, the duel bit, then a long in place of the board. Changing the order or
// a width here breaks every test that compares or reads bytes.
std::vector<uint8_t> Snapshot(const ReplayFields& fields, int tag)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(64);
    unsigned long stateVersion = fields.stateVersion;
    sync.SyncLong(stateVersion);
    int flag = fields.flag;
    sync.SyncByte(flag);
    for (int value : {tag, 2, 3, 4})
        sync.SyncLong(value);
    int challenge = fields.challengeId;
    sync.SyncLong(challenge);
    std::string level = fields.level;
    sync.SyncString(level);
    // A state older than 52 has no duel bit at all, so fields.duel is then ignored. The case with
    // state version 51 checks that the reader does not look for the bit there.
    if (fields.stateVersion >= 52)
    {
        bool duel = fields.duel;
        sync.SyncBoolBit(duel);
        sync.EndBit();
    }
    // The tag makes snapshots of one file differ, both here and in the first long: tag 0 ends in
    // 0xABCD0000 and tag 1 in 0xABCD0001. A rewrite that lost or swapped a snapshot would
    // therefore show up when the bytes are compared.
    unsigned long rest = 0xABCD0000u + unsigned(tag); // stands for the saved board
    sync.SyncLong(rest);
    const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
    // The bytes are copied out while sync, which started the memory writer, is still in scope, so
    // the result does not depend on the writer's buffer.
    return std::vector<uint8_t>(data, data + writer->GetDataLen());
}

// Lays out a whole file: version, caption and time from version 84 on, a short with the number of
// snapshots, then each snapshot behind its length. Tests also use it to build the expected result
// of a rewrite, so it has to write exactly the layout the game writes.
std::vector<uint8_t> ReplayBytes(const ReplayFields& fields)
{
    DataSync sync;
    DataWriter* writer = sync.StartWriteMemory(256);
    unsigned long version = fields.version;
    sync.SyncLong(version);
    if (fields.version >= 84)
    {
        std::wstring caption = fields.caption;
        sync.SyncString(caption);
        unsigned long time = fields.time;
        sync.SyncLong(time);
    }
    unsigned long count = fields.count;
    sync.SyncShort(count);
    for (unsigned long i = 0; i < fields.count; ++i)
    {
        const std::vector<uint8_t> snapshot = Snapshot(fields, int(i));
        // Only the stated length grows with cutLength, not the bytes that follow. With cutLength 1
        // and one snapshot, the file claims one byte more than it holds.
        unsigned long length = static_cast<unsigned long>(snapshot.size()) + unsigned(fields.cutLength);
        sync.SyncLong(length);
        writer->WriteBytes(snapshot.data(), static_cast<unsigned long>(snapshot.size()));
    }
    const auto* data = static_cast<const uint8_t*>(writer->GetDataPtr());
    return std::vector<uint8_t>(data, data + writer->GetDataLen());
}

// The replays over the generated bundle's catalogues, in a fixed time zone.
class ReplayBrowserTest : public VaskTest::LiveBoardFixture
{
  protected:
    ReplayBrowserTest()
    {
        // The text is copied into mOldTz before setenv runs, since the pointer from getenv may not
        // survive a change to the environment. mHadTz tells an unset variable from an empty one,
        // so the destructor can put back either state.
        const char* tz = std::getenv("TZ");
        mOldTz = tz != nullptr ? tz : "";
        mHadTz = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library rereads TZ here. Without a fixed zone the expected date texts would depend
        // on the machine that runs the tests.
        tzset();
        mSwap.Set(&FONT_OVERLOAD16OUTLINE, &mFont);
        mSwap.Set(&IMAGE_DLG_BUTTON3, &mButtons);
        // The row height is a global that these tests compute themselves from the layout
        // constants: the thumbnail, the caption and a gap above and below. It has to be set before
        // a list is laid out.
        gReplayRowHeight = REPLAY_FILE_THUMB_H + REPLAY_FILE_CAPTION_H + 2 * REPLAY_FILE_THUMB_GAP_W;
        fs::create_directories(Folder());
        mApp.mOpenDialogs = true;
    }
    ~ReplayBrowserTest() override
    {
        // The widgets go first, while the font, the images and the application they may use are
        // still alive: members and the base fixture are destroyed only after this body. Killed
        // dialogs wait on the safe delete list, so it is emptied last.
        mApp.KillDialog(ReplayFileDialog::kDialogId);
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        if (mHadTz)
            setenv("TZ", mOldTz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    std::string Folder() const { return mDocs / "userdata/replays"; }
    // A replay of a shot saved as Replay4.qrl and named for the application to show, the board
    // gone and loading finished.
    void SaveReplayToShow()
    {
        StartShot();
        mBoard->Record().GetReplayPoint();
        // A fatal assertion only returns from this function, which is why it returns void and why
        // callers wrap the call in ASSERT_NO_FATAL_FAILURE. Without the wrapper a test would go on
        // with no replay saved.
        ASSERT_TRUE(mBoard->Record().SaveReplayFile(4, L"Shown"));
        mBoard.reset();
        mApp.mLoadingThreadCompleted = true;
        mApp.mReplayFileName = Folder() + "/Replay4.qrl";
    }
    // Puts any bytes under any name in the replay folder, which must exist by then. A failed write
    // is reported but does not stop the test, and the path is returned either way.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = Folder() + "/" + name;
        EXPECT_TRUE(WriteFileAtomically(path, bytes.data(), bytes.size()));
        return path;
    }
    // Finds a level's internal name from indexes that start at zero. A missing level fails the
    // test without ending it and gives an empty name, so the caller goes on safely past the null
    // pointers.
    std::string LevelName(int stage, int level)
    {
        const StageInfo* info = mApp.mStageMgr->GetStageInfo(stage);
        const LevelInfo* levelInfo = info != nullptr ? info->GetLevelInfo(level) : nullptr;
        EXPECT_NE(levelInfo, nullptr) << stage << "/" << level;
        return levelInfo != nullptr ? levelInfo->mName : "";
    }
    // The level's display name, looked up through its internal name. The level has to exist,
    // because the result of the lookup is used without a check.
    std::wstring Title(int stage, int level)
    {
        return mApp.mStageMgr->GetLevelInfoByName(LevelName(stage, level))->mDisplayName;
    }

    // Replay1.qrl .. ReplayN.qrl on the first level, each later than the one before.
    void WriteReplays(int count)
    {
        // The times are 1000, 2000 and so on, so with the newest first the highest number is row 0
        // and Replay1.qrl is the last row. The delete test counts on this.
        for (int i = 1; i <= count; ++i)
        {
            ReplayFields fields;
            fields.level = LevelName(0, 0);
            fields.time = 1000u * unsigned(i);
            Write("Replay" + std::to_string(i) + ".qrl", ReplayBytes(fields));
        }
    }

    // Opens the browser through the application, as the game would, and fetches it by its id. With
    // fresh false the selection remembered in mReplayListSelection is used. The result is null if
    // no browser opened, so callers assert it before use.
    ReplayFileDialog* OpenBrowser(bool fresh)
    {
        mApp.DoReplayFileDialog(true, fresh);
        auto* browser = dynamic_cast<ReplayFileDialog*>(mApp.GetDialog(ReplayFileDialog::kDialogId));
        EXPECT_NE(browser, nullptr);
        return browser;
    }

    VaskTest::TenPixelFont mFont;
    VaskTest::SizedImage mButtons{100, 90};
    // Declared after mFont and mButtons so that it is destroyed before them, and the globals it
    // was given never outlast the objects they point to during its own destruction.
    VaskTest::GlobalSwap mSwap;
    std::string mOldTz;
    bool mHadTz = false;
};

} // namespace

// Each case overwrites the same file and reads it through the list, so a row's texts can be
// compared field by field. A false result with an empty problem means the head was read but names
// a level or challenge the catalogues do not have; a damaged or too new file also gets a reason.
TEST_F(ReplayBrowserTest, HeadsGiveTheRowsTexts)
{
    const std::string s13l2 = LevelName(13, 2);
    const std::string s10l4 = LevelName(10, 4);
    ASSERT_FALSE(mApp.mTrophyMgr->mTrophyMap.empty());
    // Which trophy this is does not matter, only that it is in the catalogue: its id goes into the
    // file and its name must come back in the row's text.
    TrophyInfo* challenge = mApp.mTrophyMgr->mTrophyMap.begin()->second.get();
    ASSERT_NE(challenge, nullptr);

    struct Case
    {
        const char* name;
        ReplayFields fields;
        bool complete;
        std::wstring description;
        int stage, level;
        const wchar_t* problem; // why the row cannot be played
    };
    // Starts from the defaults on level 2 of stage 13 and applies one change, so each case differs
    // from a good replay only in what its name says.
    auto fields = [&](auto change)
    {
        ReplayFields s;
        s.level = s13l2;
        change(s);
        return s;
    };
    const wchar_t* damaged = L"This replay file is damaged.";
    // Indexes start at zero and texts at one, so stage 10, level 4 reads 11-5. The second pack
    // counts from one again: index 13 reads as 3, not 14. A challenge's name replaces the stage
    // text, while a duel only puts a word before it. An unknown level leaves stage and level at 0,
    // but an unknown challenge is found out after the level, so 13 and 2 are already set.
    const Case cases[] = {
        {"second pack", fields([](ReplayFields&) {}), true, L"Stage 3-3: " + Title(13, 2), 13, 2, L""},
        {"stage eleven", fields([&](ReplayFields& s) { s.level = s10l4; }), true,
         L"Stage 11-5: " + Title(10, 4), 10, 4, L""},
        {"duel", fields([](ReplayFields& s) { s.duel = true; }), true, L"Duel: Stage 3-3: " + Title(13, 2),
         13, 2, L""},
        {"challenge", fields([&](ReplayFields& s) { s.challengeId = challenge->mId; }), true,
         L"Challenge: " + challenge->mName, 13, 2, L""},
        {"state before the duel bit", fields([](ReplayFields& s) { s.stateVersion = 51; }), true,
         L"Stage 3-3: " + Title(13, 2), 13, 2, L""},
        {"two snapshots", fields([](ReplayFields& s) { s.count = 2; }), false, L"", 0, 0, damaged},
        {"short snapshot", fields([](ReplayFields& s) { s.cutLength = 1; }), false, L"", 0, 0, damaged},
        {"newer state", fields([](ReplayFields& s) { s.stateVersion = 88; }), false, L"", 0, 0,
         L"This replay is from a newer version of the game."},
        {"flag off", fields([](ReplayFields& s) { s.flag = 0; }), false, L"", 0, 0, damaged},
        {"unknown level", fields([](ReplayFields& s) { s.level = "nosuchlevel"; }), false, L"", 0, 0, L""},
        {"unknown challenge", fields([](ReplayFields& s) { s.challengeId = 987654; }), false, L"", 13, 2,
         L""},
    };
    ReplayThumbnailsWidget list(&mApp);
    for (const Case& c : cases)
    {
        Write("Replay1.qrl", ReplayBytes(c.fields));
        // A new record for each case, so a field left unset by a failed read cannot pass with the
        // value of the case before.
        ReplayThumbnailsWidget::FileInfo info;
        EXPECT_EQ(list.GetReplayDetails("Replay1.qrl", info), c.complete) << c.name;
        EXPECT_EQ(info.mDescription, c.description) << c.name;
        EXPECT_EQ(info.mStage, c.stage) << c.name;
        EXPECT_EQ(info.mLevel, c.level) << c.name;
        EXPECT_EQ(info.mCaption, L"Nice shot") << c.name << ": read before any failure";
        EXPECT_EQ(info.mPath, Folder() + "/Replay1.qrl");
        EXPECT_EQ(info.mDate, L"Tuesday November 14, 2023 10:13PM") << c.name;
        EXPECT_EQ(info.mProblem, c.problem) << c.name;
    }

    // A file that cannot be read at all (a folder in its place) is a row that says so, under
    // its file name.
    fs::create_directories(Folder() + "/Replay7.qrl");
    ReplayThumbnailsWidget::FileInfo unreadable;
    EXPECT_FALSE(list.GetReplayDetails("Replay7.qrl", unreadable));
    // With no head to read, the caption falls back to the file name without its extension.
    EXPECT_EQ(unreadable.mCaption, L"Replay7");
    EXPECT_EQ(unreadable.mProblem, L"This replay file cannot be read.");
    fs::remove_all(Folder() + "/Replay7.qrl");

    // A file before captions: its name and its modification time.
    ReplayFields old = fields([](ReplayFields& s) { s.version = 83; });
    const std::string path = Write("Replay9.qrl", ReplayBytes(old));
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    // The time is set after the write, which would otherwise leave the current time. 400 days back
    // is far enough that a row showing the present moment could not pass.
    fs::last_write_time(path, when);
    ReplayThumbnailsWidget::FileInfo info;
    EXPECT_TRUE(list.GetReplayDetails("Replay9.qrl", info));
    EXPECT_EQ(info.mCaption, L"Replay9");
    EXPECT_EQ(info.mTime, FileModificationTime(path));
    // The few seconds of tolerance cover the rounding to whole seconds and the time the test
    // itself takes.
    EXPECT_NEAR(info.mTime, std::time(nullptr) - 400L * 24 * 3600, 5);

    // A file name is UTF-8 text.
    Write("R\xC3\xA9play.qrl", ReplayBytes(old));
    // The two bytes C3 A9 are one character in UTF-8, so the caption must hold the single
    // character U+00E9 and not two. The hex escape ends at the p, which is not a hex digit.
    EXPECT_TRUE(list.GetReplayDetails("R\xC3\xA9play.qrl", info));
    EXPECT_EQ(info.mCaption, L"R\u00E9play");
}

TEST_F(ReplayBrowserTest, AHeadCutAnywhereIsAFailedReadWithWhatCameBefore)
{
    ReplayFields fields;
    fields.level = LevelName(3, 1);
    fields.duel = true;
    const std::vector<uint8_t> whole = ReplayBytes(fields);
    ReplayHeader full;
    // The whole file has to read well first; otherwise the failures in the loop could come from
    // something other than the cut.
    ASSERT_TRUE(ReadReplayHeader(whole.data(), whole.size(), &full));
    EXPECT_TRUE(full.mDuel);
    // Every cut before the end of the snapshot's stand-in board.
    for (size_t cut = 0; cut < whole.size(); ++cut)
    {
        ReplayHeader header;
        EXPECT_FALSE(ReadReplayHeader(whole.data(), cut, &header)) << cut;
        // The caption may be missing or partial after a failed read, but not longer than the nine
        // characters written. A length taken from a cut file must not produce text that was never
        // there.
        EXPECT_LE(header.mCaption.size(), fields.caption.size()) << cut;
    }
}

// Replays saved within one second (a header's time has whole seconds) list in one order, whatever
// order the folder hands out their files in: that order follows how they were written on some
// file systems, and changes when a file is renamed away and back.
TEST_F(ReplayBrowserTest, RowsOfTheSameSecondKeepOneOrderWhateverTheFolderListsFirst)
{
    const std::string level = LevelName(2, 0);
    for (const std::vector<int>& written : {std::vector<int>{1, 2, 3}, {3, 2, 1}, {2, 3, 1}, {1, 3, 2}})
    {
        // The folder itself is made anew for each order, so entries left from the round before
        // cannot influence how it lists its files.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        for (int number : written)
        {
            ReplayFields fields;
            fields.level = level;
            fields.caption = L"Shot " + std::to_wstring(number);
            fields.time = 1700006400;
            Write("Replay" + std::to_string(number) + ".qrl", ReplayBytes(fields));
        }
        for (bool renamed : {false, true})
        {
            if (renamed)
            {
                // Moving the file away and back leaves its content and the time in its head
                // unchanged, so only the folder's listing can differ in the second pass.
                fs::rename(Folder() + "/Replay2.qrl", Folder() + "/away");
                fs::rename(Folder() + "/away", Folder() + "/Replay2.qrl");
            }
            ReplayThumbnailsWidget list(&mApp);
            list.LoadReplayInfo();
            ASSERT_EQ(list.mFileInfos.size(), 3u);
            std::wstring rows;
            for (const auto& info : list.mFileInfos)
                rows += info.mCaption + L";";
            // All three heads carry the same time, so something other than time has to settle the
            // order. The expected one runs from the highest file number to the lowest, whichever
            // way they were written.
            EXPECT_EQ(rows, L"Shot 3;Shot 2;Shot 1;")
                << "written " << written[0] << written[1] << written[2] << (renamed ? ", renamed" : "");
        }
    }
}

TEST_F(ReplayBrowserTest, RowsRunNewestFirstAndTapsSelectWithinRows)
{
    const std::string level = LevelName(2, 0);
    const unsigned long day = 1700006400; // a midnight
    int n = 0;
    // The files are written as 10:00, 12:00 and 11:00, so neither their names nor the order of
    // writing matches the expected rows. Only sorting by the time in the head gives 12, 11, 10.
    for (int hour : {10, 12, 11})
    {
        ReplayFields fields;
        fields.level = level;
        fields.caption = std::to_wstring(hour) + L":00";
        fields.time = day + unsigned(hour) * 3600;
        Write("Replay" + std::to_string(++n) + ".qrl", ReplayBytes(fields));
    }
    Write("Replay4.qrl.bak", {1, 2, 3}); // a copy with a further extension is listed too
    Write("notes.txt", {1, 2, 3});
    // A save cut short by a killed run, under the writer's temporary name, is no row.
    ReplayFields cut;
    cut.level = level;
    Write("Replay5.qrl.saving-k9Xy2Q", ReplayBytes(cut));

    ReplayThumbnailsWidget list(&mApp);
    list.LoadReplayInfo();
    // Three good replays and the .bak copy. The text file and the unfinished save are left out.
    ASSERT_EQ(list.mFileInfos.size(), 4u);
    EXPECT_EQ(list.mFileInfos[0].mCaption, L"12:00");
    EXPECT_EQ(list.mFileInfos[1].mCaption, L"11:00");
    EXPECT_EQ(list.mFileInfos[2].mCaption, L"10:00");
    EXPECT_EQ(list.mFileInfos[3].mPath, Folder() + "/Replay4.qrl.bak");
    EXPECT_EQ(list.mFileInfos[3].mProblem, L"This replay file is damaged.") << "listed as such";
    EXPECT_EQ(list.mFileInfos[0].mProblem, L"");
    EXPECT_EQ(list.mSelectedIndex, 0);
    // The gap belongs between rows, so four rows take four pitches less the gap after the last
    // one.
    EXPECT_EQ(list.GetPreferredHeight(), 4 * ReplayThumbnailsWidget::RowPitch() - REPLAY_FILE_ROW_GAP_W);

    list.Resize(0, 0, 400, list.GetPreferredHeight());
    const int pitch = ReplayThumbnailsWidget::RowPitch();
    // A tap and the row selected after it. The taps run in order on one list, so a tap that hits
    // nothing is expected to leave the selection of the tap before.
    struct Tap
    {
        int x, y, selected;
    };
    for (const Tap& t :
         {Tap{REPLAY_FILE_THUMB_INSET_W, pitch + 5, 0}, Tap{REPLAY_FILE_THUMB_INSET_W + 1, pitch + 5, 1},
          Tap{50, pitch * 3 - 1, 2}, // the gap below row 2 counts for it
          Tap{50, pitch * 4, 2}, Tap{50, pitch * 3, 3}})
    {
        // The left inset itself is outside the rows and one pixel further is inside. Downwards,
        // the row is y divided by the pitch: pitch * 3 - 1 still gives row 2 and pitch * 3 gives
        // row 3. At pitch * 4 there is no fifth row, so row 2 stays selected.
        list.MouseUp(t.x, t.y, 1);
        EXPECT_EQ(list.mSelectedIndex, t.selected) << t.x << "," << t.y;
    }

    // With the folder gone, loading gives no rows. The selection is then -1, and a tap must not
    // turn it into an index into an empty list.
    ReplayThumbnailsWidget empty(&mApp);
    fs::remove_all(Folder());
    empty.LoadReplayInfo();
    EXPECT_EQ(empty.mSelectedIndex, -1);
    EXPECT_EQ(empty.GetPreferredHeight(), 0);
    empty.MouseUp(50, 5, 1);
    EXPECT_EQ(empty.mSelectedIndex, -1);
}

// At ten pixels a character, 100 pixels hold ten. Eleven characters are cut to the ten that fit,
// less three for the dots, giving seven and the dots. In 20 pixels only two fit, too few to give
// up three, so both stay and the result is wider than the space.
TEST(ReplayCaptionTest, ALongCaptionEndsInDotsThreeCharactersShort)
{
    VaskTest::TenPixelFont font; // ten pixels a character
    EXPECT_EQ(ReplayThumbnailsWidget::FitCaption(L"Short", 100, &font), L"Short");
    EXPECT_EQ(ReplayThumbnailsWidget::FitCaption(L"0123456789", 100, &font), L"0123456789");
    EXPECT_EQ(ReplayThumbnailsWidget::FitCaption(L"0123456789A", 100, &font), L"0123456...");
    EXPECT_EQ(ReplayThumbnailsWidget::FitCaption(L"0123", 20, &font), L"01..."); // too short to cut
}

TEST_F(ReplayBrowserTest, RenameRewritesOnlyTheCaption)
{
    ReplayFields fields;
    fields.level = LevelName(1, 1);
    fields.count = 2; // a file can hold several snapshots; none may be lost
    const std::string path = Write("Replay5.qrl", ReplayBytes(fields));
    // The bytes are kept so that a rename that should do nothing can be told from one that writes
    // the same caption again. The second argument bounds the read at one mebibyte, far above these
    // files.
    const std::vector<uint8_t> original = *ReadRegularFile(path, 1 << 20);

    ReplayFileDialog* browser = OpenBrowser(true);
    ASSERT_NE(browser, nullptr);
    // Renames row 0 the way a player would: opens the edit, checks that it starts with the row's
    // caption, enters the text and confirms. It returns whether the browser closed the edit
    // itself, then kills any edit left open so that the next call starts from a clean state.
    auto rename = [&](const std::wstring& text)
    {
        browser->ButtonDepress(ReplayFileDialog::EDIT);
        auto* edit = dynamic_cast<EditDialog*>(mApp.GetDialog(ReplayFileDialog::kEditDialogId));
        EXPECT_NE(edit, nullptr);
        if (edit == nullptr)
            return false;
        EXPECT_EQ(edit->GetString(), browser->mThumbnailsWidget->mFileInfos[0].mCaption);
        edit->SetString(text);
        browser->DialogButtonDepress(int(ReplayFileDialog::kEditDialogId), Dialog::ID_YES);
        const bool closed = mApp.GetDialog(ReplayFileDialog::kEditDialogId) == nullptr;
        mApp.KillDialog(ReplayFileDialog::kEditDialogId);
        return closed;
    };

    // A caption that differs only in case and an empty one both count as no change: the edit
    // closes, but the file must stay byte for byte the same.
    for (const std::wstring& same : {std::wstring(L"NICE SHOT"), std::wstring()})
    {
        EXPECT_TRUE(rename(same));
        EXPECT_EQ(*ReadRegularFile(path, 1 << 20), original) << "nothing written";
    }

    EXPECT_TRUE(rename(L"Better name"));
    EXPECT_EQ(browser->mThumbnailsWidget->mFileInfos[0].mCaption, L"Better name");
    ReplayFields renamed = fields;
    renamed.caption = L"Better name";
    // The expected file is built from scratch with only the caption changed, so the comparison
    // also covers the time, the lengths and the second snapshot.
    EXPECT_EQ(*ReadRegularFile(path, 1 << 20), ReplayBytes(renamed)) << "time and both snapshots kept";

    // A file that can't be rewritten keeps the edit open.
    browser->mThumbnailsWidget->mFileInfos[0].mPath = Folder();
    // A folder cannot be rewritten as a replay. The row must also keep its old caption, or the
    // list would show a name that is in no file.
    EXPECT_FALSE(rename(L"Lost name"));
    EXPECT_EQ(browser->mThumbnailsWidget->mFileInfos[0].mCaption, L"Better name");
}

TEST_F(ReplayBrowserTest, CaptionRewritesRefuseBareRecordsAndNameOlderFiles)
{
    ReplayFields bare;
    // A file this old is refused outright, unlike version 60 below, which has no caption either
    // but can be brought up to the current head.
    bare.version = 40;
    bare.level = LevelName(1, 1);
    const std::string barePath = Write("Replay1.qrl", ReplayBytes(bare));
    EXPECT_FALSE(mApp.ChangeReplayCaption(barePath, L"x"));

    ReplayFields counted = bare;
    counted.version = 60;
    const std::string path = Write("Replay2.qrl", ReplayBytes(counted));
    // Read before the rename, since rewriting the file gives it a new modification time. The old
    // one has to end up in the new head, or the replay would move to the top of the list as if
    // just saved.
    const long written = FileModificationTime(path);
    ASSERT_TRUE(mApp.ChangeReplayCaption(path, L"Named now"));
    ReplayFields expected = counted;
    // The head is raised to version 87, which has room for the caption and the time. The snapshot
    // behind it is expected unchanged.
    expected.version = 87;
    expected.caption = L"Named now";
    expected.time = static_cast<unsigned long>(written);
    EXPECT_EQ(*ReadRegularFile(path, 1 << 20), ReplayBytes(expected));

    // A first snapshot longer than the file: false, the file as it was.
    ReplayFields cut = counted;
    // The snapshot's length claims nine bytes more than the file holds, so there is no whole
    // snapshot to copy.
    cut.cutLength = 9;
    const std::vector<uint8_t> cutBytes = ReplayBytes(cut);
    const std::string cutPath = Write("Replay3.qrl", cutBytes);
    EXPECT_FALSE(mApp.ChangeReplayCaption(cutPath, L"x"));
    EXPECT_EQ(*ReadRegularFile(cutPath, 1 << 20), cutBytes);
}

TEST_F(ReplayBrowserTest, DeleteRemovesTheFileAndKeepsTheSelectionInTheList)
{
    WriteReplays(3);
    // A remembered selection past the end of the list is pulled in.
    mApp.mReplayListSelection = 7;
    ReplayFileDialog* browser = OpenBrowser(false);
    ASSERT_NE(browser, nullptr);
    ReplayThumbnailsWidget& list = *browser->mThumbnailsWidget;
    // Index 7 in a list of three rows becomes the last valid index, 2.
    EXPECT_EQ(list.mSelectedIndex, 2);

    browser->ButtonDepress(ReplayFileDialog::DELETE);
    ASSERT_NE(mApp.GetDialog(ReplayFileDialog::kDeleteDialogId), nullptr);
    // The answer is sent to the browser directly, in place of a press on the question's own
    // button.
    browser->DialogButtonDepress(int(ReplayFileDialog::kDeleteDialogId), Dialog::ID_YES);
    EXPECT_FALSE(fs::exists(Folder() + "/Replay1.qrl")) << "the oldest, last in the list";
    ASSERT_EQ(list.mFileInfos.size(), 2u);
    // Row 2 was the last one and is gone, so the selection steps back to 1. Left at 2 it would
    // point past the end.
    EXPECT_EQ(list.mSelectedIndex, 1);

    // Cancel keeps the file.
    browser->ButtonDepress(ReplayFileDialog::DELETE);
    browser->DialogButtonDepress(int(ReplayFileDialog::kDeleteDialogId), Dialog::ID_NO);
    EXPECT_EQ(list.mFileInfos.size(), 2u);

    // A file that can't be removed: the error, and the row stays.
    list.mFileInfos[1].mPath = Folder();
    // The row's path now names the replay folder, which still holds two files. The row and the
    // selection must outlast the failure, since nothing was deleted.
    browser->ButtonDepress(ReplayFileDialog::DELETE);
    browser->DialogButtonDepress(int(ReplayFileDialog::kDeleteDialogId), Dialog::ID_YES);
    Dialog* error = mApp.GetDialog(ReplayFileDialog::kFileErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mDialogHeader, L"File Error");
    EXPECT_EQ(list.mFileInfos.size(), 2u);
    EXPECT_EQ(list.mSelectedIndex, 1);
    EXPECT_TRUE(fs::is_directory(Folder()));
}

TEST_F(ReplayBrowserTest, RowsLeaveRoomForTheScrollBarOnlyWhileTheListOverflows)
{
    WriteReplays(4);
    ReplayFileDialog* browser = OpenBrowser(true);
    ASSERT_NE(browser, nullptr);
    const ReplayThumbnailsWidget& list = *browser->mThumbnailsWidget;
    const SkelvScrollWidget& pane = *browser->mScrollWidget;
    // This and the later height check are preconditions: if the layout changed so that four rows
    // fit or three did not, the width checks would no longer test what they say.
    ASSERT_GT(list.mHeight, pane.mHeight) << "four rows overflow the pane";
    EXPECT_LT(list.mWidth, pane.mWidth) << "the bar stands inside the pane, beside the rows";

    // Deleting one leaves three rows, all shown: the rows take the whole width again.
    browser->ButtonDepress(ReplayFileDialog::DELETE);
    browser->DialogButtonDepress(int(ReplayFileDialog::kDeleteDialogId), Dialog::ID_YES);
    ASSERT_EQ(list.mFileInfos.size(), 3u);
    ASSERT_LE(list.mHeight, pane.mHeight);
    EXPECT_EQ(list.mWidth, pane.mWidth);
}

TEST_F(ReplayBrowserTest, EditAndDeleteStandAboveTheirButtonsWhereverTheBrowserIs)
{
    ReplayFields fields;
    fields.level = LevelName(0, 0);
    Write("Replay1.qrl", ReplayBytes(fields));
    ReplayFileDialog* browser = OpenBrowser(true);
    ASSERT_NE(browser, nullptr);
    // Centred on a larger display the browser does not start at the corner.
    browser->Resize(32, 64, browser->mWidth, browser->mHeight);
    struct Pair
    {
        Widget* upper;
        Widget* lower;
    };
    // Edit stands over Yes and Delete over No. Each pair must share its left edge, width and
    // height, with 4 to 8 units between the upper one's bottom and the lower one's top.
    for (const Pair& p :
         {Pair{browser->mEditButton, browser->mYesButton}, Pair{browser->mDeleteButton, browser->mNoButton}})
    {
        ASSERT_NE(p.upper, nullptr);
        ASSERT_NE(p.lower, nullptr);
        const TPoint<int> upper = p.upper->GetAbsPos();
        const TPoint<int> lower = p.lower->GetAbsPos();
        EXPECT_EQ(upper.mX, lower.mX);
        // A clear gap between the rows, no wider than a few layout units.
        EXPECT_GE(lower.mY - (upper.mY + p.upper->mHeight), 4);
        EXPECT_LE(lower.mY - (upper.mY + p.upper->mHeight), 8);
        EXPECT_EQ(p.upper->mWidth, p.lower->mWidth);
        EXPECT_EQ(p.upper->mHeight, p.lower->mHeight);
    }

    // A message opened from the browser stands just above the Edit button.
    browser->ButtonDepress(ReplayFileDialog::DELETE);
    Dialog* question = mApp.GetDialog(ReplayFileDialog::kDeleteDialogId);
    ASSERT_NE(question, nullptr);
    // The scroll is brought to its end first, because the position compared below is the one where
    // the question comes to rest.
    static_cast<SkelvDialog*>(question)->FinishScroll();
    EXPECT_EQ(question->mY + question->mHeight, browser->mEditButton->GetAbsPos().mY);
}

TEST_F(ReplayBrowserTest, PlayOnARowThatCannotPlaySaysWhyAndKeepsTheFile)
{
    ReplayFields cut;
    cut.level = LevelName(2, 0);
    std::vector<uint8_t> bytes = ReplayBytes(cut);
    // Half of the file is dropped before the list is made, so the row is already known to be
    // damaged when Play is pressed.
    bytes.resize(bytes.size() / 2);
    const std::string path = Write("Replay1.qrl", bytes);
    mApp.mGameMode = GAMEMODE_REPLAY;
    ReplayFileDialog* browser = OpenBrowser(true);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->mThumbnailsWidget->mFileInfos.size(), 1u);
    browser->mThumbnailsWidget->mSelectedIndex = 0;
    browser->ButtonDepress(Dialog::ID_YES);
    Dialog* error = mApp.GetDialog(ReplayFileDialog::kFileErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mDialogLines, L"This replay file is damaged. It cannot be played.");
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), browser) << "the browser stays";
    // The refusal must come before any board is made, as the row already holds the reason.
    EXPECT_EQ(mApp.mBoard, nullptr) << "no board is opened for it";
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes) << "the file is kept";
}

// A file spoilt after the list was made: Play says why it cannot play, in the list's words, and
// its row says so from then on; the browser stays and the file is left as it is.
TEST_F(ReplayBrowserTest, PlayOnAFileSpoiltAfterTheListWasMadeSaysWhy)
{
    // A real recorded shot is needed here: the row has to be listed as playable first, and the
    // damage lies in the board record, which the test's own snapshots only stand in for.
    StartShot();
    mBoard->Record().GetReplayPoint();
    ASSERT_TRUE(mBoard->Record().SaveReplayFile(1, L"Shot"));
    mBoard.reset();
    const std::string path = Folder() + "/Replay1.qrl";
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> whole{std::istreambuf_iterator<char>(in), {}};
    // The first case cuts 100 bytes off the end, so the file has to be well longer than that for
    // its head to stay whole.
    ASSERT_GT(whole.size(), 200u);
    const auto read = [&]
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
    };

    // One way to spoil the file after it was listed, and the reason the game should then give. The
    // functions hold references to this test's locals, so they may only run inside it.
    struct Case
    {
        const char* what;
        std::function<void()> spoil;
        const wchar_t* problem;
    };
    const Case cases[] = {
        {"cut inside its board record", [&] { fs::resize_file(path, whole.size() - 100); },
         L"This replay file is damaged."},
        {"a folder in its place (it cannot be read)",
         [&]
         {
             fs::remove(path);
             fs::create_directories(path);
             // A file inside the folder lets the test see that the failed Play removed nothing.
             std::ofstream(path + "/inside") << "kept";
         },
         L"This replay file cannot be read."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The case before may have left a folder with a file in it at this path, which has to go
        // completely before the replay can be written there again.
        fs::remove_all(path);
        Write("Replay1.qrl", whole);
        mApp.mGameMode = GAMEMODE_REPLAY;
        ReplayFileDialog* browser = OpenBrowser(true);
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(browser->mThumbnailsWidget->mFileInfos.size(), 1u);
        ASSERT_EQ(browser->mThumbnailsWidget->mFileInfos[0].mProblem, L"") << "listed as playable";

        // Spoilt only after the browser has listed the file as playable, so Play meets damage the
        // row does not know of yet.
        c.spoil();
        const bool folder = fs::is_directory(path);
        const std::vector<uint8_t> spoilt = folder ? std::vector<uint8_t>() : read();
        browser->mThumbnailsWidget->mSelectedIndex = 0;
        browser->ButtonDepress(Dialog::ID_YES);
        Dialog* error = mApp.GetDialog(ReplayFileDialog::kFileErrorDialogId);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mDialogHeader, L"File Error");
        EXPECT_EQ(error->mDialogLines, std::wstring(c.problem) + L" It cannot be played.");
        EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), browser) << "the browser stays";
        EXPECT_EQ(browser->mThumbnailsWidget->mFileInfos[0].mProblem, c.problem) << "the row says so";
        // Unlike with a row known to be damaged, the fault shows only on loading, so a board may
        // exist by now. What matters is that it is not visible.
        EXPECT_FALSE(mApp.mBoard != nullptr && mApp.mBoard->mVisible) << "no replay shows";
        if (folder)
            EXPECT_TRUE(fs::exists(path + "/inside"));
        else
            EXPECT_EQ(read(), spoilt) << "the file is left as it is";

        // Both dialogs are killed and the delete list is emptied, so the next case opens a browser
        // of its own with a newly read list.
        mApp.KillDialog(ReplayFileDialog::kFileErrorDialogId);
        mApp.KillDialog(ReplayFileDialog::kDialogId);
        mApp.ProcessSafeDeleteList();
    }
}

TEST_F(ReplayBrowserTest, PlayWatchesTheReplayAndStopComesBackToTheSameRow)
{
    // Three replays of a real shot, saved by the board.
    StartShot();
    mBoard->Record().GetReplayPoint();
    for (int number : {1, 2, 3})
        ASSERT_TRUE(mBoard->Record().SaveReplayFile(number, L"Shot " + std::to_wstring(number)));
    mBoard.reset();
    for (int number : {1, 2, 3})
        fs::last_write_time(Folder() + "/Replay" + std::to_string(number) + ".qrl",
                            fs::file_time_type::clock::now());

    mApp.mGameMode = GAMEMODE_REPLAY;
    ReplayFileDialog* browser = OpenBrowser(true);
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->mThumbnailsWidget->mFileInfos.size(), 3u);
    // Row 1 and not row 0, so that coming back to it shows that the selection was remembered and
    // not just reset.
    browser->mThumbnailsWidget->mSelectedIndex = 1;
    // Taken from the list and not assumed, so the test does not depend on how three replays saved
    // almost together are ordered.
    const std::wstring caption = browser->mThumbnailsWidget->mFileInfos[1].mCaption;

    // A file that vanished after the list was made: the error above the Edit button.
    const std::string path = browser->mThumbnailsWidget->mFileInfos[1].mPath;
    // The list is not reloaded, so the row still points to the old path. The rename is undone
    // below and the same row then plays.
    fs::rename(path, path + ".away");
    browser->ButtonDepress(Dialog::ID_YES);
    Dialog* error = mApp.GetDialog(ReplayFileDialog::kFileErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mDialogHeader, L"File Error");
    EXPECT_EQ(error->mDialogLines, L"Unable to open replay file.");
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), browser) << "the browser stays";
    mApp.KillDialog(ReplayFileDialog::kFileErrorDialogId);
    fs::rename(path + ".away", path);

    browser->ButtonDepress(Dialog::ID_YES);
    Board* board = mApp.mBoard;
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(board)->mReplay.mMode);
    EXPECT_TRUE(board->mVisible);
    EXPECT_EQ(Vask::BoardTestAccess::Of(board)->mReplayDialog->mReplayIndex, 0);
    // The button may be absent or only hidden; either way it cannot be used. The pointer is tested
    // first, so mVisible is not read through null.
    EXPECT_FALSE(Vask::BoardTestAccess::Of(board)->mReplayDialog->mButtons[ReplayDialog::SAVE] != nullptr &&
                 Vask::BoardTestAccess::Of(board)->mReplayDialog->mButtons[ReplayDialog::SAVE]->mVisible)
        << "a watched file is not saved again";
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    // The browser is gone while the replay runs, so the row to come back to is kept by the
    // application.
    EXPECT_EQ(mApp.mReplayListSelection, 1);
    mApp.ProcessSafeDeleteList();

    EXPECT_EQ(GetFileName(Vask::BoardTestAccess::Of(board)->mLevelName, true), LevelName(3, 2))
        << "the recorded level";

    // Stop in replay mode: the browser again, on the same row; the watched file had no game behind
    // it, so nothing is restored (nor fails to be).
    testing::internal::CaptureStdout();
    // Output is captured only around Stop, since a restore that fails would show up there by name.
    // The delete list is run within the capture so that its output counts too.
    Vask::BoardTestAccess::Of(board)->mReplayDialog->ButtonDepress(ReplayDialog::STOP);
    mApp.ProcessSafeDeleteList();
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("SetSyncPoint"), std::string::npos)
        << "a restore that fails";
    auto* again = dynamic_cast<ReplayFileDialog*>(mApp.GetDialog(ReplayFileDialog::kDialogId));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->mThumbnailsWidget->mSelectedIndex, 1);
    EXPECT_EQ(again->mThumbnailsWidget->mFileInfos[1].mCaption, caption);
}

TEST_F(ReplayBrowserTest, ReplaysExistAsSoonAsOneFileMatches)
{
    fs::remove_all(Folder());
    EXPECT_FALSE(mApp.DoReplaysExist()) << "no folder";
    fs::create_directories(Folder());
    Write("notes.txt", {1});
    // The temporary name contains .qrl but must not count, or the browser would open on an empty
    // list. The .old file below does count, in line with the .bak row listed in an earlier test.
    Write("a.qrl.saving-Ab12Cd", {1}); // a save in progress or cut short
    EXPECT_FALSE(mApp.DoReplaysExist());
    Write("a.qrl.old", {1});
    EXPECT_TRUE(mApp.DoReplaysExist());
}

TEST_F(ReplayBrowserTest, TheReplaysTipComesOnceWithReplaysAndEveryTimeWithout)
{
    // Gives the open tip's text, or a marker when there is none, so that a missing tip can be
    // compared like any other text.
    auto tip = [&]() -> std::wstring
    {
        Dialog* dialog = mApp.GetDialog(DialogId::Tip);
        return dialog != nullptr ? dialog->mDialogLines : L"<none>";
    };
    // No replay yet: the longer text, on every visit, and closing it opens nothing.
    for (int visit = 0; visit < 2; ++visit)
    {
        mApp.ViewReplaysWithTip();
        EXPECT_NE(tip().find(L"You don't have any saved replays"), std::wstring::npos) << visit;
        mApp.FinishTipDialog(true);
        mApp.KillDialog(DialogId::Tip);
        EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr) << visit;
    }

    // With a replay, on a profile that has not seen the tip: the short text once, then the browser.
    PlayerInfo other;
    other.mName = "Bob";
    // The application now points to a local of this test. The pointer is set back to the fixture's
    // profile at the end, before the local is destroyed and the fixture cleans up.
    mApp.mPlayerInfo = &other;
    ReplayFields fields;
    fields.level = LevelName(0, 0);
    Write("Replay1.qrl", ReplayBytes(fields));
    mApp.ViewReplaysWithTip();
    EXPECT_EQ(tip().find(L"You don't have"), std::wstring::npos);
    EXPECT_NE(tip().find(L"Camera"), std::wstring::npos);
    auto* dialog = dynamic_cast<SkelvDialog*>(mApp.GetDialog(DialogId::Tip));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->mFitFooterButton);
    EXPECT_EQ(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr) << "the tip comes first";
    // Closing the tip is what opens the browser this time, and it also puts the application into
    // replay mode.
    mApp.FinishTipDialog(true);
    EXPECT_NE(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_REPLAY);

    mApp.KillDialog(ReplayFileDialog::kDialogId);
    mApp.KillDialog(DialogId::Tip);
    mApp.ViewReplaysWithTip();
    // The profile remembers the tip, so the second visit goes straight to the browser.
    EXPECT_EQ(tip(), L"<none>") << "seen";
    EXPECT_NE(mApp.GetDialog(ReplayFileDialog::kDialogId), nullptr);

    mApp.mPlayerInfo = nullptr;
    EXPECT_FALSE(mApp.DoTipDialog(9)) << "no profile, no tip";
    mApp.mPlayerInfo = &mProfile;
}

TEST_F(ReplayBrowserTest, TheApplicationShowsAReplayFileInANewBoard)
{
    ASSERT_NO_FATAL_FAILURE(SaveReplayToShow());

    mApp.ShowReplay(true);
    ASSERT_NE(mApp.mBoard, nullptr);
    EXPECT_EQ(mApp.mGameMode, GAMEMODE_REPLAY);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mApp.mBoard)->mReplay.mMode);
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mApp.mBoard)->mReplayViewer);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mApp.mBoard)->mReplay.mPoints.size(), 1u);
    EXPECT_EQ(Vask::BoardTestAccess::Of(mApp.mBoard)->mReplayDialog->mReplayIndex, 0);
    // The opposite of a replay watched from the browser: here a Save button that exists must be
    // visible. A missing button passes as well, so the pointer is tested first.
    EXPECT_TRUE(Vask::BoardTestAccess::Of(mApp.mBoard)->mReplayDialog->mButtons[ReplayDialog::SAVE] ==
                    nullptr ||
                Vask::BoardTestAccess::Of(mApp.mBoard)->mReplayDialog->mButtons[ReplayDialog::SAVE]->mVisible)
        << "the application's own show can be saved";

    // A file the board can't load leads to the main menu, which says why.
    const std::string shown = mApp.mReplayFileName;
    fs::resize_file(shown, fs::file_size(shown) - 100);
    // The first file is there but lacks its last 100 bytes, and the second does not exist. The two
    // failures must give different texts, the same ones the browser uses.
    for (const auto& [name, told] :
         {std::pair<std::string, std::wstring>{shown, L"This replay file is damaged. It cannot be played."},
          {Folder() + "/missing.qrl", L"Unable to open replay file."}})
    {
        SCOPED_TRACE(name);
        mApp.mReplayFileName = name;
        mApp.ShowReplay(true);
        EXPECT_NE(mApp.mMainMenu, nullptr);
        Dialog* error = mApp.GetDialog(ReplayFileDialog::kFileErrorDialogId);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mDialogLines, told);
    }
}

TEST_F(ReplayBrowserTest, AReplayWaitsWhileTheProgressScreenRevealsTrophies)
{
    ASSERT_NO_FATAL_FAILURE(SaveReplayToShow());

    // Close destinations 3 and 4 (a room trophy on show) keep the progress screen; the others
    // give way to the replay.
    for (int closeTo : {3, 4, 2})
    {
        ASSERT_NE(mApp.ShowProgressScreen(closeTo), nullptr) << closeTo;
        mApp.ShowReplay(true);
        // True for both sides or for neither: a board must exist after destination 2 and must not
        // after 3 or 4.
        EXPECT_EQ(mApp.mBoard != nullptr, closeTo == 2) << closeTo;
        // Board and progress screen are cleared between rounds, so a board in one round cannot
        // come from the one before.
        mApp.CleanupScreens(true, true);
        mApp.ProcessSafeDeleteList();
        EXPECT_EQ(mApp.mProgressScreen, nullptr) << closeTo;
    }
}

/*
 * Runs update archives against real folders and checks what is left on disk. The tests build an
 * archive body by hand or with MakePatch, write it beside the target, load it and run its
 * instructions, then compare the whole tree with the expected one. A run has to end with either
 * the complete new tree or the untouched old one, even when the process is killed between two file
 * operations. The last test exercises the folder swap by itself, from the states a crash can leave
 * behind.
 */
#include "content/Archive.h"
#include "content/ContentTrees.h"
#include "content/FaultInjection.h"
#include "content/ReplaceFolder.h"
#include "framework/core/VaskCommon.h"
#include "platform/Sha256.h"
#include "support/TempDir.h"
#include "tools/mkpatch/ArchiveWriter.h"
#include "tools/mkpatch/PatchMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vask::DiffArchive;
using VaskTest::ReadTree;
using VaskTest::Tree;
using VaskTest::WriteTree;

namespace
{

// Gives the raw digest bytes, not hex text, since the result is handed to PutEntry as it is.
std::string HashOf(const std::string& contents)
{
    auto digest = Vask::Sha256::Of(contents.data(), contents.size());
    return std::string(digest.begin(), digest.end());
}

// Sorted because directory_iterator promises no order. It does not descend, and it lists dot files
// too, so a hidden working folder shows up.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class ArchiveApply : public ::testing::Test
{
  protected:
    // The run must leave nothing in the temporary folder either: point it at an empty one.
    void SetUp() override
    {
        const char* old = getenv("TMPDIR");
        // Copied before setenv, which may invalidate the pointer getenv returned. The flag beside
        // it tells an unset variable from an empty one, so that TearDown can restore either.
        mOldTmpDir = old ? old : "";
        mHadTmpDir = old != nullptr;
        setenv("TMPDIR", mTempFolder.Path().c_str(), 1);
    }
    void TearDown() override
    {
        EXPECT_TRUE(Names(mTempFolder.Path()).empty());
        if (mHadTmpDir)
            setenv("TMPDIR", mOldTmpDir.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }

    // Writes and loads the archive, runs it on the target and checks that nothing but the target
    // is left beside it, and nothing new in the temporary folder.
    int Run(const std::string& fileBytes)
    {
        VaskTest::WriteFile(mDir / "update.vzu", fileBytes);
        Archive archive;
        EXPECT_TRUE(archive.LoadFromFile(mDir / "update.vzu")) << archive.GetError();
        int result = archive.RunInstructions(Vask::VaskCommon::UTF8StringToWString(mTarget));
        // The list is exact, so a test that uses Run must put nothing else into mDir.
        EXPECT_EQ(Names(mDir.Path()), (std::vector<std::string>{"target", "update.vzu"}));
        return result;
    }

    // A body changing "f" (old contents, new hash) with the given blocks.
    static std::string OneChange(const std::string& oldContents, const std::string& newContents,
                                 const std::vector<std::array<uint32_t, 2>>& spans, const std::string& data)
    {
        // The body is the initial cabinet, the final cabinet and then the instructions, each led
        // by its count. Both cabinets hold one entry, with index 0, and the CHNG record names the
        // two by those indices.
        ArchiveWriter w;
        w.PutU32(1);
        w.PutEntry(0, HashOf(oldContents), L"f");
        w.PutU32(1);
        w.PutEntry(0, HashOf(newContents), L"f");
        w.PutU32(1);
        w.PutTag("CHNG");
        w.PutU32(0);
        w.PutU32(0);
        w.PutU32(uint32_t(spans.size()));
        for (const auto& span : spans)
        {
            // The first number is how many old bytes to copy, the second how many to skip, and
            // then data goes in. With {10, 5} and "xyz", A to J are copied, K to O are skipped and
            // xyz is inserted; the old bytes after the last block, P to T, follow by themselves.
            w.PutU32(span[0]);
            w.PutU32(span[1]);
            w.PutU32(0);
            w.PutU32(uint32_t(data.size()));
            w.PutBytes(data);
        }
        return w.Finish();
    }

    VaskTest::TempDir mDir;
    // Built from mDir, so it has to be declared after it.
    std::string mTarget = mDir / "target";
    VaskTest::TempDir mTempFolder;
    std::string mOldTmpDir;
    bool mHadTmpDir = false;
};

TEST_F(ArchiveApply, AChangeBlockCopiesInsertsAndSkips)
{
    WriteTree(mTarget, {{"f", "ABCDEFGHIJKLMNOPQRST"}, {"other.txt", "untouched"}});
    EXPECT_EQ(Run(OneChange("ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJxyzPQRST", {{10, 5}}, "xyz")),
              Archive::kApplied);
    EXPECT_EQ(ReadTree(mTarget), (Tree{{"f", "ABCDEFGHIJxyzPQRST"}, {"other.txt", "untouched"}}));
}

// Each failure leaves the target byte for byte and time for time as it was.
struct FailingChange
{
    const char* name;
    std::string oldHashOf; // contents the initial entry's hash is made of
    // Contents the final entry's hash is made of; the blocks need not produce them.
    std::string newHashOf;
    std::vector<std::array<uint32_t, 2>> spans;
    // 1 when the file on disk does not match its initial hash, 2 when the changed contents cannot
    // be made or do not match the final hash.
    int result;
};

class ArchiveApplyFailure : public ArchiveApply, public ::testing::WithParamInterface<FailingChange>
{
};

TEST_P(ArchiveApplyFailure, LeavesTheTargetAsItWas)
{
    const FailingChange& c = GetParam();
    WriteTree(mTarget, {{"f", "ABCDEFGHIJKLMNOPQRST"}, {"sub/g", "g"}});
    // Passing true brings the times into the comparison, so a file rewritten with equal contents
    // would still be noticed.
    const Tree before = ReadTree(mTarget, true);
    EXPECT_EQ(Run(OneChange(c.oldHashOf, c.newHashOf, c.spans, "xyz")), c.result);
    EXPECT_EQ(ReadTree(mTarget, true), before);
}

// CopyPastTheEnd asks for 25 bytes of a 20-byte file. Its final hash is the one a copy cut short
// at the end of the file would give, so the case fails unless the overlong copy itself is refused.
// In NoBlocksDifferentHashes the contents stay the 20 old letters, which do not hash like "ABC".
INSTANTIATE_TEST_SUITE_P(
    Changes, ArchiveApplyFailure,
    ::testing::Values(
        FailingChange{"InitialHashMismatch", "something else", "ABCDEFGHIJxyzPQRST", {{10, 5}}, 1},
        FailingChange{"WrongFinalHash", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJxyzPQRSX", {{10, 5}}, 2},
        FailingChange{"CopyPastTheEnd", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRSTxyz", {{25, 0}}, 2},
        FailingChange{"NoBlocksDifferentHashes", "ABCDEFGHIJKLMNOPQRST", "ABC", {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveApply, AChangeWithoutBlocksPassesWhenTheHashesAreEqual)
{
    WriteTree(mTarget, {{"f", "same"}});
    EXPECT_EQ(Run(OneChange("same", "same", {}, "")), Archive::kApplied);
    EXPECT_EQ(ReadTree(mTarget), (Tree{{"f", "same"}}));
}

// Indices are labels, not positions: DELE 4 refers to the initial cabinet and ADD 9 to the final
// one. keep.txt is in neither cabinet and must survive.
TEST_F(ArchiveApply, AddsIntoNewFoldersAndRemoves)
{
    WriteTree(mTarget, {{"old.txt", "old"}, {"keep.txt", "keep"}});
    ArchiveWriter w;
    w.PutU32(1);
    w.PutEntry(4, HashOf("old"), L"old.txt");
    w.PutU32(1);
    w.PutEntry(9, HashOf("hi"), L"a/b/c.txt");
    w.PutU32(2);
    w.PutTag("ADD ");
    w.PutU32(9);
    w.PutU32(2);
    w.PutBytes("hi");
    w.PutTag("DELE");
    w.PutU32(4);
    EXPECT_EQ(Run(w.Finish()), Archive::kApplied);
    EXPECT_EQ(ReadTree(mTarget), (Tree{{"a/", ""}, {"a/b/", ""}, {"a/b/c.txt", "hi"}, {"keep.txt", "keep"}}));
}

TEST_F(ArchiveApply, NoInstructionsKeepTheTarget)
{
    const Tree tree = {{"x/y.txt", "y"}, {"z", ""}};
    WriteTree(mTarget, tree);
    ArchiveWriter w;
    w.PutU32(0);
    w.PutU32(0);
    w.PutU32(0);
    EXPECT_EQ(Run(w.Finish()), Archive::kApplied);
    // ReadTree reports folders as names ending in a slash, so "x/" appears though the tree written
    // did not list it.
    EXPECT_EQ(ReadTree(mTarget), (Tree{{"x/", ""}, {"x/y.txt", "y"}, {"z", ""}}));
}

TEST_F(ArchiveApply, ALinkInsideTheTargetIsNeverFollowed)
{
    WriteTree(mTarget, {{"f", "ABCDEFGHIJKLMNOPQRST"}});
    VaskTest::TempDir outside;
    WriteTree(outside.Path(), {{"secret", "do not touch"}});
    ASSERT_EQ(symlink(outside.Path().c_str(), (mTarget + "/link").c_str()), 0);
    const Tree before = ReadTree(mTarget, true);
    // The same change succeeds on a target without the link, so the link alone makes the run
    // refuse.
    EXPECT_EQ(Run(OneChange("ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJxyzPQRST", {{10, 5}}, "xyz")),
              Archive::kNotApplied);
    EXPECT_EQ(ReadTree(mTarget, true), before);
    EXPECT_EQ(ReadTree(outside.Path()), (Tree{{"secret", "do not touch"}}));
}

TEST_F(ArchiveApply, AMissingTargetIsNotApplied)
{
    Archive archive;
    EXPECT_EQ(archive.RunInstructions(L"/no/such/folder/anywhere"), Archive::kNotApplied);
    EXPECT_EQ(archive.RunInstructions(L"relative/folder"), Archive::kNotApplied);
}

// A child killed after each file operation of an apply leaves, once the next run has recovered
// the folder, either the old tree or the new one.
TEST_F(ArchiveApply, AKillAtAnyStepLeavesTheOldOrTheNewTree)
{
    Tree oldTree, newTree;
    // Of the 50 files, 10 are removed (i divisible by 5), 13 stay as they are (divisible by 3 but
    // not by 5) and 27 change.
    for (int i = 0; i < 50; ++i)
    {
        std::string name = "d" + std::to_string(i % 4) + "/file" + std::to_string(i) + ".txt";
        oldTree[name] = "old contents of " + name + std::string(i * 10, 'o');
        if (i % 5 == 0)
            continue; // removed
        newTree[name] = i % 3 == 0 ? oldTree[name] : "new " + name + std::string(i * 7, 'n');
    }
    newTree["added/one.txt"] = "added";
    WriteTree(mDir / "old", oldTree);
    WriteTree(mDir / "new", newTree);
    std::string bytes, error;
    ASSERT_TRUE(MakePatch(mDir / "old", mDir / "new", false, &bytes, &error)) << error;
    VaskTest::WriteFile(mDir / "update.vzu", bytes);
    // Read back from disk rather than taken from oldTree, because ReadTree adds the folder
    // entries.
    const Tree oldRead = ReadTree(mDir / "old");
    const Tree newRead = ReadTree(mDir / "new");

    bool finished = false;
    // Each round lets the child get one operation further, until it finishes before the kill; the
    // bound of 1000 only stops an endless loop.
    for (int kill = 1; kill < 1000 && !finished; ++kill)
    {
        std::filesystem::remove_all(mTarget);
        WriteTree(mTarget, oldTree);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            Archive archive;
            if (!archive.LoadFromFile(mDir / "update.vzu"))
                _exit(3);
            // Set after loading, so that the count starts with the apply. The child leaves through
            // _exit, as running destructors there would delete the parent's temporary folders.
            SetKillAfterFileOperations(kill);
            _exit(archive.RunInstructions(Vask::VaskCommon::UTF8StringToWString(mTarget)));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFEXITED(status))
        {
            ASSERT_EQ(WEXITSTATUS(status), 0) << kill;
            finished = true;
        }
        else
        {
            ASSERT_TRUE(WIFSIGNALED(status));
        }
        // Must come before the tree is read: a kill in the middle of the swap can leave the target
        // absent and the old folder set aside.
        RecoverFolderSwap(mTarget);
        Tree now = ReadTree(mTarget);
        EXPECT_TRUE(now == oldRead || now == newRead) << "killed after " << kill << " operations";
        if (finished)
        {
            EXPECT_EQ(now, newRead);
        }
    }
    EXPECT_TRUE(finished);
    // The next run clears the working folders that the killed runs left.
    Archive archive;
    ASSERT_TRUE(archive.LoadFromFile(mDir / "update.vzu"));
    // The result is ignored, since the target already holds the new tree; the run is made for its
    // clearing up.
    archive.RunInstructions(Vask::VaskCommon::UTF8StringToWString(mTarget));
    EXPECT_EQ(Names(mDir.Path()), (std::vector<std::string>{"new", "old", "target", "update.vzu"}));
}

TEST(ReplaceFolder, FinishesOrUndoesAnInterruptedSwap)
{
    VaskTest::TempDir dir;
    const std::string target = dir / "live";
    const std::string aside = dir / ".live.replaced";
    // Crashed after moving the old folder aside: it goes back.
    WriteTree(aside, {{"old", "1"}});
    RecoverFolderSwap(target);
    EXPECT_EQ(ReadTree(target), (Tree{{"old", "1"}}));
    // Crashed after the new folder came in: the old one is deleted.
    WriteTree(aside, {{"old", "1"}});
    std::filesystem::remove_all(target);
    WriteTree(target, {{"new", "2"}});
    WriteTree(dir / "next", {{"newer", "3"}});
    // Starts with the old folder still set aside, a live target and a replacement. Only "live" may
    // remain, holding the replacement.
    ASSERT_TRUE(ReplaceFolder(dir / "next", target));
    EXPECT_EQ(ReadTree(target), (Tree{{"newer", "3"}}));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"live"});
    // A missing target is created.
    WriteTree(dir / "first", {{"a", "a"}});
    ASSERT_TRUE(ReplaceFolder(dir / "first", dir / "fresh"));
    EXPECT_EQ(ReadTree(dir / "fresh"), (Tree{{"a", "a"}}));
    EXPECT_FALSE(ReplaceFolder(dir / "absent", target));
}

} // namespace

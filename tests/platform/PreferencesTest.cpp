#include "platform/Preferences.h"
#include "support/FixedLocalDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

using Vask::Preferences;

namespace
{

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Preferences, EveryKindSurvivesAReload)
{
    VaskTest::TempDir dir;
    const std::string folder = dir / "nested/config";
    {
        Preferences p(folder);
        p.Set("s", std::string("caf\xC3\xA9"));
        p.Set("i", int32_t(-7));
        p.Set("d", 1.25);
        p.Set("b", true);
        p.Set("x", Preferences::Blob{0, 1, 255});
        p.Set("gone", int32_t(1));
        p.Remove("gone");
        ASSERT_TRUE(p.Synchronize()) << p.GetLastError();
    }
    Preferences q(folder);
    ASSERT_TRUE(q.Get("x").has_value());
    EXPECT_EQ(std::get<std::string>(*q.Get("s")), "caf\xC3\xA9");
    EXPECT_EQ(std::get<int32_t>(*q.Get("i")), -7);
    EXPECT_EQ(std::get<double>(*q.Get("d")), 1.25);
    EXPECT_EQ(std::get<bool>(*q.Get("b")), true);
    EXPECT_EQ(std::get<Preferences::Blob>(*q.Get("x")), (Preferences::Blob{0, 1, 255}));
    EXPECT_FALSE(q.Contains("gone"));
    EXPECT_FALSE(q.Get("missing").has_value());

    // Only the store itself is left in the folder: no temporary files.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(folder))
    {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(Preferences, DamagedFilesAreEachKeptAsideUnderTheirOwnName)
{
    VaskTest::TempDir dir;
    const VaskTest::FixedLocalDay day(2025, 3, 5);
    const std::string first = "{\"MusicVolume\": {\"int\": 70}, trailing garbage";
    const std::string second = "[1, 2]";
    for (const std::string& text : {first, second})
    {
        std::ofstream(dir / "preferences.json") << text;
        Preferences p(dir.Path());
        EXPECT_FALSE(p.Contains("MusicVolume"));
        EXPECT_NE(p.GetLastError(), "");
        EXPECT_EQ(p.GetLoadProblem().mKind, Preferences::LoadProblem::DAMAGED);
        p.Set("SfxVolume", int32_t(50));
        ASSERT_TRUE(p.Synchronize()) << "a fresh store beside the kept one";
    }
    EXPECT_EQ(ReadFile(dir / "preferences.json.damaged-2025-03-05"), first);
    EXPECT_EQ(ReadFile(dir / "preferences.json.damaged-2025-03-05-2"), second) << "the first stays";
    Preferences q(dir.Path());
    EXPECT_EQ(q.GetLoadProblem().mKind, Preferences::LoadProblem::NONE);
    EXPECT_EQ(std::get<int32_t>(*q.Get("SfxVolume")), 50);
}

// A store that parses but is larger than any the game writes (white space after it): taken for
// damaged by its size, kept aside whole, and a fresh store is written beside it.
TEST(Preferences, AStoreLargerThanAnyWrittenIsKeptAside)
{
    VaskTest::TempDir dir;
    const VaskTest::FixedLocalDay day(2025, 3, 5);
    std::string text = "{\"MusicVolume\": {\"int\": 70}}";
    text.resize(Preferences::kMaxFileSize + 1, ' ');
    std::ofstream(dir / "preferences.json") << text;
    Preferences p(dir.Path());
    EXPECT_EQ(p.GetLoadProblem().mKind, Preferences::LoadProblem::DAMAGED);
    EXPECT_FALSE(p.Contains("MusicVolume"));
    EXPECT_NE(p.GetLastError(), "");
    p.Set("SfxVolume", int32_t(50));
    ASSERT_TRUE(p.Synchronize());
    EXPECT_TRUE(ReadFile(dir / "preferences.json.damaged-2025-03-05") == text) << "kept aside whole";
    EXPECT_EQ(Preferences(dir.Path()).GetLoadProblem().mKind, Preferences::LoadProblem::NONE);
}

TEST(Preferences, OnlyAMissingStoreStartsAfresh)
{
    VaskTest::TempDir dir;
    Preferences missing(dir / "none");
    EXPECT_EQ(missing.GetLoadProblem().mKind, Preferences::LoadProblem::NONE);
    EXPECT_EQ(missing.GetLastError(), "");

    // A store that exists but cannot be read (root reads any file, so a folder stands in its
    // place) is kept as it is: nothing is written over it.
    std::filesystem::create_directories(dir / "store/preferences.json");
    std::ofstream(dir / "store/preferences.json/inside") << "kept";
    Preferences unreadable(dir / "store");
    EXPECT_EQ(unreadable.GetLoadProblem().mKind, Preferences::LoadProblem::UNREADABLE);
    EXPECT_NE(unreadable.GetLastError(), "");
    unreadable.Set("k", int32_t(1));
    EXPECT_FALSE(unreadable.Synchronize());
    EXPECT_NE(unreadable.GetLastError().find("preferences.json"), std::string::npos);
    EXPECT_EQ(ReadFile(dir / "store/preferences.json/inside"), "kept");
    EXPECT_FALSE(unreadable.TakeWriteFailure()) << "the load told of it";
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "store"))
        ++entries;
    EXPECT_EQ(entries, 1) << "nothing beside it either";
}

TEST(Preferences, FailedWriteKeepsTheOldFileAndReportsFalse)
{
    VaskTest::TempDir dir;
    // A regular file where the folder should be: nothing can be written there.
    {
        std::ofstream(dir / "blocker") << "x";
    }
    Preferences p(dir / "blocker/sub");
    p.Set("k", int32_t(1));
    EXPECT_FALSE(p.Synchronize());
    EXPECT_NE(p.GetLastError(), "");
    EXPECT_EQ(ReadFile(dir / "blocker"), "x");
}

TEST(Preferences, ValuesOfUnknownShapeAreIgnoredOnLoad)
{
    VaskTest::TempDir dir;
    {
        std::ofstream out(dir / "preferences.json");
        out << R"({"a": {"int": 5}, "b": {"int": 99999999999}, "c": {"what": 1}, "d": 3})";
    }
    Preferences p(dir.Path());
    EXPECT_EQ(std::get<int32_t>(*p.Get("a")), 5);
    EXPECT_FALSE(p.Contains("b"));
    EXPECT_FALSE(p.Contains("c"));
    EXPECT_FALSE(p.Contains("d"));
}

// Every Synchronize writes at once: one that returns true has its values on disk for a new reader
// while the store is still open, nothing left for later. A write that cannot be made returns
// false at once, keeps what is on disk, is logged once for a run of failures and told once by
// TakeWriteFailure; the first write after the way is clear stores everything.
TEST(Preferences, EveryWriteIsOnDiskWhenItReturns)
{
    VaskTest::TempDir dir;
    Preferences p(dir.Path());
    for (int32_t i = 1; i <= 3; ++i)
    {
        p.Set("k" + std::to_string(i), i);
        ASSERT_TRUE(p.Synchronize()) << p.GetLastError();
        const Preferences reader(dir.Path());
        for (int32_t j = 1; j <= i; ++j)
        {
            const std::optional<Preferences::Value> stored = reader.Get("k" + std::to_string(j));
            ASSERT_TRUE(stored.has_value()) << "write " << i << " left k" << j << " off the disk";
            EXPECT_EQ(std::get<int32_t>(*stored), j);
        }
    }
    EXPECT_FALSE(p.TakeWriteFailure());

    // A regular file where the folder should be: nothing can be written until it goes.
    {
        std::ofstream(dir / "blocker") << "x";
    }
    const std::string folder = dir / "blocker/sub";
    Preferences blocked(folder);
    for (int round = 0; round < 2; ++round)
    {
        testing::internal::CaptureStderr();
        for (int32_t i = 0; i < 3; ++i)
        {
            blocked.Set("k", i);
            EXPECT_FALSE(blocked.Synchronize()) << "round " << round << ", write " << i;
        }
        const std::string log = testing::internal::GetCapturedStderr();
        size_t lines = 0;
        for (size_t at = log.find("Settings not saved: "); at != std::string::npos;
             at = log.find("Settings not saved: ", at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << "one line for a run of failed writes: " << log;
        EXPECT_NE(blocked.GetLastError(), "");
        EXPECT_TRUE(blocked.TakeWriteFailure());
        EXPECT_FALSE(blocked.TakeWriteFailure()) << "told once";
        EXPECT_EQ(ReadFile(dir / "blocker"), "x");

        std::filesystem::remove(dir / "blocker");
        EXPECT_TRUE(blocked.Synchronize()) << blocked.GetLastError();
        EXPECT_EQ(std::get<int32_t>(*Preferences(folder).Get("k")), 2);
        EXPECT_FALSE(blocked.TakeWriteFailure());
        // Blocked again: a new run of failures is logged and told again.
        std::filesystem::remove_all(dir / "blocker");
        std::ofstream(dir / "blocker") << "x";
    }
}

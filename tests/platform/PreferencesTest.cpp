#include "platform/Preferences.h"
#include "support/FixedLocalDay.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// Deferred writes: Synchronize leaves the file alone, each Flush writes the batch once, turning
// deferral off or destroying the store writes what is left; a failed write is tried again.
TEST(Preferences, DeferredChangesAreWrittenOncePerFlush)
{
    VaskTest::TempDir dir;
    const std::string path = dir / "preferences.json";
    {
        Preferences p(dir.Path());
        p.SetDeferredWrites(true);
        p.Set("a", int32_t(1));
        EXPECT_TRUE(p.Synchronize());
        p.Set("b", int32_t(2));
        EXPECT_TRUE(p.Synchronize());
        EXPECT_TRUE(p.HasUnsavedChanges());
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before the flush";
        ASSERT_TRUE(p.Flush()) << p.GetLastError();
        EXPECT_FALSE(p.HasUnsavedChanges());
        EXPECT_EQ(std::get<int32_t>(*Preferences(dir.Path()).Get("b")), 2);

        // Nothing changed: a flush leaves the file as it is.
        const auto written = std::filesystem::last_write_time(path);
        std::filesystem::last_write_time(path, written - std::chrono::hours(1));
        EXPECT_TRUE(p.Flush());
        EXPECT_EQ(std::filesystem::last_write_time(path), written - std::chrono::hours(1));

        p.Set("c", int32_t(3));
        p.Synchronize();
        p.SetDeferredWrites(false);
        EXPECT_FALSE(p.HasUnsavedChanges());
        EXPECT_EQ(std::get<int32_t>(*Preferences(dir.Path()).Get("c")), 3);

        p.SetDeferredWrites(true);
        p.Set("d", int32_t(4));
        p.Synchronize();
    }
    EXPECT_EQ(std::get<int32_t>(*Preferences(dir.Path()).Get("d")), 4) << "the destructor writes";

    // A folder that cannot be made yet: the deferred write fails, stays unsaved and succeeds
    // once the way is clear.
    {
        std::ofstream(dir / "blocker") << "x";
    }
    Preferences blocked(dir / "blocker/sub");
    blocked.SetDeferredWrites(true);
    blocked.Set("k", int32_t(1));
    EXPECT_TRUE(blocked.Synchronize());
    EXPECT_FALSE(blocked.Flush());
    EXPECT_NE(blocked.GetLastError(), "");
    EXPECT_TRUE(blocked.HasUnsavedChanges());
    EXPECT_FALSE(blocked.Synchronize()) << "a later change hears of the failed write";
    std::filesystem::remove(dir / "blocker");
    EXPECT_TRUE(blocked.Flush()) << blocked.GetLastError();
    EXPECT_EQ(std::get<int32_t>(*Preferences(dir / "blocker/sub").Get("k")), 1);
}

/*
 * Turns files and memory blocks into the same byte vector, so stream tests can compare them
 * directly, and gives each test its own scratch folder.
 */
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace Vask::Test
{

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty result, just like an empty file.
inline Bytes ReadWholeFile(const std::string& path)
{
    Bytes bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb"))
    {
        // An int keeps the byte 0xFF distinct from EOF.
        int c;
        while ((c = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    return bytes;
}

inline Bytes MemoryBytes(const void* data, unsigned long len)
{
    auto* p = static_cast<const unsigned char*>(data);
    return Bytes(p, p + len);
}

// A scratch folder per test, removed afterwards.
class TempDirFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps simultaneous runs of the same test apart.
        mDir = std::filesystem::path(::testing::TempDir()) /
               (std::string("tarnlib_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    std::string PathOf(const std::string& name) const { return (mDir / name).string(); }

    std::filesystem::path mDir;
};

} // namespace Vask::Test

/*
 * Points the documents folder at a temporary directory before a test and resets the shared
 * platform and level-pack state afterwards, so player files and the chosen pack do not leak into
 * the next test. Derived tests build paths with Docs, prepare and inspect files directly, then
 * look for what a load moved aside. A derived SetUp has to call this one first.
 */
#pragma once

#include "framework/app/VaskPlatform.h"
#include "game/records/GameLevelPack.h"
#include "game/records/PlayerFiles.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace VaskTest
{

// Each test has a documents folder of its own, empty at the start.
class PlayerDataFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Vask::PlatformEnvironment::SetDocumentsDir(mDocuments.Path());
        // Taking the problems empties the shared list, so reports left by an earlier test are not
        // counted here.
        Vask::TakePlayerFileProblems();
    }
    void TearDown() override
    {
        Vask::PlatformEnvironment::SetDocumentsDir("");
        Vask::SetGameLevelPack(0);
    }

    static std::string Docs(const std::string& relative) { return Vask::GetDocumentsDir() + relative; }

    static std::string ReadFile(const std::string& path)
    {
        std::string bytes;
        Vask::ReadWholeFile(path, SIZE_MAX, bytes);
        return bytes;
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The copies "<path>.damaged-YYYY-MM-DD[-n]" kept beside the file, by name.
    static std::vector<std::string> DamagedCopies(const std::string& path)
    {
        const std::filesystem::path file(path);
        const std::regex pattern(std::regex_replace(file.filename().string(), std::regex("\\."), "\\.") +
                                 "\\.damaged-\\d{4}-\\d\\d-\\d\\d(-\\d+)?");
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (std::regex_match(entry.path().filename().string(), pattern))
                copies.push_back(entry.path().string());
        // A directory iterator gives no set order; sorting puts the copy without a number before
        // its "-2" and "-3" successors.
        std::sort(copies.begin(), copies.end());
        return copies;
    }

    TempDir mDocuments;
};

} // namespace VaskTest

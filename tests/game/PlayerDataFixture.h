/*
 * Points the game's documents folder at a temporary directory for the length of one test, then
 * clears the path and the chosen level pack. Tests place and inspect files through the helpers,
 * which share that folder when given paths built by Docs.
 */
#pragma once

#include "framework/app/VaskPlatform.h"
#include "game/GameLevelPack.h"
#include "game/PlayerFiles.h"
#include "platform/PlatformEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace VaskTest
{

// Each test has a documents folder of its own, empty at the start.
class PlayerDataFixture : public ::testing::Test
{
  protected:
    void SetUp() override { Vask::PlatformEnvironment::SetDocumentsDir(mDocuments.Path()); }
    void TearDown() override
    {
        Vask::PlatformEnvironment::SetDocumentsDir("");
        Vask::SetGameLevelPack(0);
    }

    static std::string Docs(const std::string& relative) { return Vask::GetDocumentsDir() + relative; }

    static std::string ReadFile(const std::string& path)
    {
        std::string bytes;
        Vask::ReadWholeFile(path, bytes);
        return bytes;
    }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        // An output stream does not create missing folders, so they are made first; an existing
        // file is overwritten.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    TempDir mDocuments;
};

} // namespace VaskTest

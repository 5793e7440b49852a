/*
 * Gives each test a private SDK environment and takes it down again. SetUp clears the global
 * state, points the platform folders into mHome, writes an Info.json and sends console lines into
 * mLines; TearDown puts the globals back. Tests then start the core themselves and check its
 * behaviour through CountLines.
 */
#pragma once

#include "platform/PlatformEnvironment.h"
#include "platform/Preferences.h"
#include "services/Base/TesselBaseCore.h"
#include "services/Base/TesselLogImpl.h"
#include "services/Base/TesselUtility.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace VaskTest
{

// A services SDK of its own for each test: bundle, documents, caches and preferences in a
// temporary folder, the log reset and its console captured, no core until the test asks.
class TesselTestEnvironment : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The old core goes first, before the folders and settings it was using are replaced.
        Vask::TesselBaseCore::resetForTesting();
        Vask::PlatformEnvironment::Reset();
        Vask::PlatformEnvironment::SetBundleDir(mHome / "bundle");
        Vask::PlatformEnvironment::SetDocumentsDir(mHome / "documents");
        Vask::PlatformEnvironment::SetCachesDir(mHome / "caches");
        Vask::Preferences::SetSharedDirectory(mHome / "config");
        std::filesystem::create_directories(mHome / "bundle");
        WriteInfo(R"({"CFBundleIdentifier": "local.test.app", "CFBundleDisplayName": "Test",
                      "CFBundleVersion": "7", "TesselConfiguration": "live"})");
        Log().resetForTesting();
        // The sink captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        Vask::TesselLogImpl::setConsoleSink(
            [this](const std::string& line)
            {
                std::lock_guard<std::mutex> guard(mLinesLock);
                mLines.push_back(line);
            });
    }

    void TearDown() override
    {
        Vask::TesselBaseCore::resetForTesting();
        Log().resetForTesting();
        Vask::TesselLogImpl::setConsoleSink(nullptr);
        Vask::TesselUtility::setCurrentTimeForTesting(std::nullopt);
        Vask::Preferences::SetSharedDirectory(Vask::Preferences::DefaultDirectory());
        Vask::PlatformEnvironment::Reset();
    }

    static Vask::TesselLogImpl& Log()
    {
        // The cast is unchecked and relies on the log component being a TesselLogImpl.
        return static_cast<Vask::TesselLogImpl&>(Vask::TesselLog::getComponent());
    }

    // Replaces the whole file, so the JSON must name each key the test still needs.
    void WriteInfo(const std::string& json) { std::ofstream(mHome / "bundle/Info.json") << json; }

    std::vector<std::string> Lines()
    {
        // The caller gets a copy made under the lock, so it can search the lines while other
        // threads go on logging.
        std::lock_guard<std::mutex> guard(mLinesLock);
        return mLines;
    }
    void ClearLines()
    {
        std::lock_guard<std::mutex> guard(mLinesLock);
        mLines.clear();
    }
    // Console lines that contain `text`.
    int CountLines(const std::string& text)
    {
        std::vector<std::string> lines = Lines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line)
                                 { return line.find(text) != std::string::npos; }));
    }

    TempDir mHome;
    std::mutex mLinesLock;
    std::vector<std::string> mLines;
};

} // namespace VaskTest

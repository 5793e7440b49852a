#pragma once

#include "TarnLib/ParserException.h"
#include "TarnLib/TempTextDir.h"
#include "framework/app/VaskAppBase.h"
#include "platform/PlatformEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace VaskTest
{

// The text of the ParserException that read() throws, or the empty string.
template <class Read> std::wstring ParserErrorOf(Read read)
{
    try
    {
        read();
    }
    catch (const Vask::ParserException& e)
    {
        return e.mMessage;
    }
    return std::wstring();
}

// A temporary bundle folder for configuration texts, optionally with an application object so
// that level files are checked against the folder.
class CatalogueFixture : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        mApp.reset();
        Vask::PlatformEnvironment::SetBundleDir("");
    }

    // Writes a UTF-16 text into the folder and answers its path.
    std::string WriteCfg(const std::string& name, const std::wstring& text)
    {
        return mDir.WriteUtf16(name, text);
    }

    // Creates the application object and makes the folder the bundle.
    void UseAppWithBundle()
    {
        Vask::PlatformEnvironment::SetBundleDir(mDir.Path("."));
        mApp = std::make_unique<Vask::VaskAppBase>();
    }

    void WriteLevelFile(const std::string& name) { mDir.WriteBytes("levels/" + name + ".dat", "W"); }

    Vask::TestSupport::TempTextDir mDir;
    std::unique_ptr<Vask::VaskAppBase> mApp;
};

} // namespace VaskTest

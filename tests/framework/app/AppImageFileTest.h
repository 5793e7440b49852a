#pragma once

#include "tests/framework/graphics/ImageFileTest.h"

#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"

#include <memory>

namespace VaskTest
{

// An image-file test with an application object wired by the shell's composition root (its
// renderer left to the fixture's screen): images and glyph sheets load through its image cache.
class AppImageFileTest : public ImageFileTest
{
  protected:
    void SetUp() override
    {
        ImageFileTest::SetUp();
        if (HasFatalFailure())
            return;
        mApp = std::make_unique<Vask::VaskAppBase>();
        Vask::AppServices::Options services;
        services.renderer = false;
        Vask::AppServices::Install(mApp.get(), services);
    }
    // The application's images go while the context is still current.
    void TearDown() override
    {
        mApp.reset();
        ImageFileTest::TearDown();
    }

    std::unique_ptr<Vask::VaskAppBase> mApp;
};

} // namespace VaskTest

/*
 * Builds the framework's loading stack without a window and tears it down again. Open must succeed
 * first, since it creates the display, application, screen, loader and manager that the other
 * methods dereference; ReadMaps then fills the manager's maps, and LoadGroup works on the records
 * in them. ResizeScreen also serves Open and begins the frame that SaveScreen ends. Failures come
 * back as false with a text written through the error pointer, which must not be null.
 */
#include "tools/verify_bundle/BundleSession.h"

#include "framework/app/AppGraphics.h"
#include "framework/app/AppResourceLoader.h"
#include "framework/app/AppServices.h"
#include "framework/app/VaskAppBase.h"
#include "framework/audio/CoreAudioSoundManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "platform/PlatformEnvironment.h"
#include "platform/host/GLContextFunctions.h"
#include "platform/host/GlApi.h"
#include "platform/host/HeadlessDisplay.h"
#include "platform/host/ScreenTarget.h"
#include "platform/host/Screenshot.h"

namespace Vask
{

bool BundleSession::Manager::DoLoadImage(ImageRes* res)
{
    // The id is stored before the base class tries the load, so it still names the record when
    // that load fails. LoadGroup depends on this order.
    mLastId = res->mId;
    return ResourceManager::DoLoadImage(res);
}

bool BundleSession::Manager::DoLoadFont(FontRes* res)
{
    mLastId = res->mId;
    return ResourceManager::DoLoadFont(res);
}

bool BundleSession::Manager::DoLoadSound(SoundRes* res)
{
    mLastId = res->mId;
    return ResourceManager::DoLoadSound(res);
}

BundleSession::BundleSession() = default;

BundleSession::~BundleSession()
{
    // Teardown runs from the users to what they use: manager, loader, application, screen, and the
    // GL context last. Each step copes with an Open that stopped halfway, when some of these are
    // still null.
    mManager.reset();
    mLoader.reset();
    if (mApp)
    {
        // Leftover transforms are popped and pending drawing is flushed while the application and
        // the context still exist.
        while (!Graphics::GetTransformStack().empty())
            Graphics::PopTransform();
        FlushGraphics();
        mApp.reset();
    }
    // The framebuffer is unset before the ScreenTarget that owns it goes away.
    SetMainFrameBuffer(0);
    mScreen.reset();
    if (mDisplay)
        mDisplay->MainContext().Release();
}

bool BundleSession::Open(const std::string& bundleDir, const std::string& resolution, int width, int height,
                         std::string* error)
{
    // Before the display, as in the game: the allocator setting of VASK_KEEP_DRIVER_MEMORY.
    AppServices::PrepareProcess();
    mDisplay = HeadlessDisplay::Open(error);
    if (!mDisplay)
        return false;
    // The GL calls made from ResizeScreen need a current context, so this comes before the
    // application and the screen are set up.
    if (!mDisplay->MainContext().MakeCurrent())
    {
        *error = "cannot make the headless GL context current";
        return false;
    }
    PlatformEnvironment::SetBundleDir(bundleDir);
    VaskAppBase::mResPathPrefix = resolution;
    mApp = std::make_unique<VaskAppBase>();
    mApp->mLanguage = "en";
    // mSounds is a second, non-owning pointer to the same object; it is valid as long as mApp
    // lives.
    mApp->mSoundManager = mSounds = new CoreAudioSoundManager(nullptr);
    AppServices::Install(mApp.get());
    if (!ResizeScreen(width, height, error))
        return false;
    mLoader = std::make_unique<AppResourceLoader>(mApp.get());
    mManager = std::make_unique<Manager>(mLoader.get());
    return true;
}

bool BundleSession::ResizeScreen(int width, int height, std::string* error)
{
    // The screen is portrait (short x long side); the world turns by +90 degrees onto it.
    std::unique_ptr<ScreenTarget> screen = ScreenTarget::Create(height, width, error);
    // The new target is built in a local first, so a failure leaves the old screen and its size in
    // place.
    if (!screen)
        return false;
    mScreen = std::move(screen);
    // A 480 x 320 landscape size gives a target 320 wide and 480 high, yet the application and
    // SetScreenSize keep the landscape numbers.
    SetMainFrameBuffer(mScreen->Framebuffer());
    mScreen->Bind();
    mApp->mWidth = width;
    mApp->mHeight = height;
    SetScreenSize(width, height);
    // The context may have been drawn with: put back the vertex colours and the current colour
    // that the forgotten caches take for granted (the batch's set-up handles the rest).
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4ub(255, 255, 255, 255);
    ForgetGLState();
    mApp->GetGraphics()->SetWorldRotation(90.0f);
    mApp->GetGraphics()->InitGraphics();
    mApp->GetGraphics()->BeginFrame();
    return true;
}

bool BundleSession::SaveScreen(const std::string& path, std::string* error)
{
    SwitchToMainContext();
    EndFrame();
    // Waits until the GL has carried out all drawing, so the picture saved next is complete.
    glFinish();
    return Screenshot::Save(*mScreen, 3, path, error);
}

bool BundleSession::ReadMaps(std::string* error)
{
    for (const ResourceManager::MapFile& entry : ResourceManager::kMapFiles)
    {
        // With the prefix "480x320/" the name starts "data_res/480x320/"; the prefix has to bring
        // its own slash.
        const std::string name = "data_res/" + VaskAppBase::mResPathPrefix + entry.mName;
        const std::string path = mManager->GetLoader()->GetResourceDir(name);
        if (path.empty())
        {
            *error = name + ": no such map in the bundle";
            return false;
        }
        // entry.mMap is a pointer to a member of the manager, so one loop fills a different map
        // for each file. The first failure ends the loop, and later maps stay unread.
        if (!mManager->ReadRes((*mManager).*entry.mMap, path))
        {
            *error = name + ": the map is damaged";
            return false;
        }
        if (((*mManager).*entry.mMap).empty())
        {
            *error = name + ": the map holds no records";
            return false;
        }
    }
    return true;
}

bool BundleSession::LoadGroup(const std::string& group, std::vector<std::string>* errors)
{
    // Records that failed are flagged as supplied by the program, which the loader skips, while
    // the rest of the group loads; the flags are restored afterwards.
    std::vector<ResourceManager::BaseRes*> skipped;
    // Each pass restarts the group. If B and C of A, B, C are broken, the first pass stops at B,
    // the second passes over B and stops at C, and the third ends without an error. The loop ends
    // because a pass that goes on to another has flagged one more record.
    for (;;)
    {
        // Cleared so that an id left from an earlier pass or group is not blamed for an error
        // raised before any record was loaded.
        mManager->mLastId.clear();
        mManager->StartLoadResources(group);
        while (mManager->LoadNextResource())
        {
        }
        if (!mManager->HadError())
            break;
        ResourceManager::BaseRes* failed = nullptr;
        for (ResourceManager::BaseRes* res : mManager->mResGroupMap[group])
            if (res->mId == mManager->mLastId && !res->mFromProgram)
                failed = res;
        errors->push_back((failed != nullptr ? failed->mId : std::string("(no resource)")) + ": " +
                          mManager->GetErrorText());
        // With no record to pass over, another pass would meet the same error again.
        if (failed == nullptr)
            break;
        failed->mFromProgram = true;
        skipped.push_back(failed);
    }
    for (ResourceManager::BaseRes* res : skipped)
        res->mFromProgram = false;
    // The last pass can be free of errors just because broken records were passed over, so the
    // skipped list decides as well.
    if (!skipped.empty() || mManager->HadError())
        return false;
    mManager->SetGroupAsLoaded(group);
    return true;
}

} // namespace Vask

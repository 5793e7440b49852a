/*
 * Serves the resource system's requests for images, fonts and sounds by passing them to the
 * application object, its image cache and its sound manager. Without an application or a sound
 * manager a request does nothing or returns null, -1 or false. Images come back in shared pointers
 * that differ in what they own: a cache reference or the image itself. The font methods work on
 * ImageFont and find out with a dynamic cast whether they were given one.
 */
#include "framework/app/AppResourceLoader.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/audio/SoundManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DecodeAhead.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/ImageLib.h"
#include "framework/resources/FontDescReader.h"

namespace Vask
{

std::string AppResourceLoader::GetResourceDir()
{
    return Vask::GetResourceDir();
}

std::string AppResourceLoader::GetResourceDir(const std::string& name)
{
    return Vask::GetResourceDir(name);
}

namespace
{

// Decoded pixels hold red in the low byte.
uint32_t DecodedColor(uint32_t color)
{
    // Alpha and green stay in place while red and blue change places: 0x00FF8040 becomes
    // 0x004080FF.
    return (color & 0xFF000000u) | ((color >> 16) & 0xFF) | (color & 0xFF00) | ((color & 0xFF) << 16);
}

} // namespace

void AppResourceLoader::SetAlphaComposeColor(uint32_t color)
{
    // The colour is a global of ImageLib, so it is shared by the whole process and not tied to one
    // image.
    ImageLib::gAlphaComposeColor = DecodedColor(color);
}

void AppResourceLoader::ImageComing(const std::string& path, PixelFormat format, const std::string& variant,
                                    uint32_t color)
{
    if (mApp != nullptr)
        mApp->mImageCache.LoadComing(path, format, variant, DecodedColor(color));
}

void AppResourceLoader::FontComing(const std::string& path)
{
    FontImageLoader* loader = GetFontImageLoader();
    if (loader == nullptr)
        return;
    // The description is read now just to learn the names of its glyph sheets; each is then
    // announced to the font image loader.
    for (const std::string& sheet : FontDescReader::ImageFiles(path))
        loader->SheetComing(sheet);
}

void AppResourceLoader::NothingComing()
{
    DecodeAhead::Shared().Forget();
}

std::shared_ptr<Image> AppResourceLoader::GetSharedImage(const std::string& path, PixelFormat format,
                                                         const std::string& variant)
{
    if (mApp == nullptr)
        return nullptr;
    // The reference lives on the heap so that the returned pointer can share ownership of it while
    // pointing at the image. When the last copy goes, the reference is destroyed and the image is
    // not deleted directly. If the load failed, the handle goes away on return.
    auto handle = std::make_shared<SharedImageRef>(mApp->GetSharedImage(path, format, variant, nullptr));
    Image* image = *handle;
    if (image == nullptr)
        return nullptr;
    return std::shared_ptr<Image>(handle, image);
}

std::shared_ptr<Image> AppResourceLoader::GetImage(const std::string& path)
{
    if (mApp == nullptr)
        return nullptr;
    DDImage* image = mApp->GetImage(path, false);
    if (image == nullptr)
        return nullptr;
    // Unlike GetSharedImage, the caller owns this image outright: the last copy deletes it through
    // an Image pointer, which relies on a virtual destructor.
    return std::shared_ptr<Image>(static_cast<Image*>(image));
}

std::shared_ptr<Font> AppResourceLoader::CreateImageFont(Image* image, const std::string& path)
{
    // The font does not take ownership, so the image must outlive it.
    if (image != nullptr)
        return std::shared_ptr<Font>(new ImageFont(image, path));
    return std::shared_ptr<Font>(FontDescReader::CreateImageFont(path));
}

std::shared_ptr<Font> AppResourceLoader::DuplicateFont(Font* font)
{
    // The cast gives null for a null font as well as for another kind of font, so both end in the
    // same null result.
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (imageFont == nullptr)
        return nullptr;
    return std::shared_ptr<Font>(imageFont->Duplicate());
}

bool AppResourceLoader::IsFontUsable(Font* font)
{
    if (font == nullptr)
        return false;
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    return imageFont == nullptr || (imageFont->mFontData != nullptr && imageFont->mFontData->mInitialized);
}

void AppResourceLoader::AddFontTag(Font* font, const std::string& tag)
{
    if (auto* imageFont = dynamic_cast<ImageFont*>(font))
        imageFont->AddTag(tag);
}

void AppResourceLoader::PrepareFont(Font* font)
{
    if (auto* imageFont = dynamic_cast<ImageFont*>(font))
        imageFont->Prepare();
}

int AppResourceLoader::GetFreeSoundId()
{
    // The -1 can be passed straight on to the sound methods below. They test the id before casting
    // it to unsigned, where -1 would turn into a huge sound number.
    return mApp != nullptr && mApp->mSoundManager != nullptr ? mApp->mSoundManager->GetFreeSoundId() : -1;
}

bool AppResourceLoader::LoadSound(int id, const std::string& path)
{
    return id >= 0 && mApp != nullptr && mApp->mSoundManager != nullptr &&
           mApp->mSoundManager->LoadSound(unsigned(id), path);
}

void AppResourceLoader::SetSoundBaseVolume(int id, double volume)
{
    if (id >= 0 && mApp != nullptr && mApp->mSoundManager != nullptr)
        mApp->mSoundManager->SetBaseVolume(unsigned(id), volume);
}

void AppResourceLoader::SetSoundBasePan(int id, int pan)
{
    if (id >= 0 && mApp != nullptr && mApp->mSoundManager != nullptr)
        mApp->mSoundManager->SetBasePan(unsigned(id), pan);
}

void AppResourceLoader::ReleaseSound(int id)
{
    if (id >= 0 && mApp != nullptr && mApp->mSoundManager != nullptr)
        mApp->mSoundManager->ReleaseSound(unsigned(id));
}

} // namespace Vask

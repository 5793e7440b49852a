#pragma once

#include "framework/audio/NullSoundManager.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceLoader.h"
#include "framework/resources/ResourceManager.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ResTest
{

// An empty image (no texture, no GL) that remembers how it was asked for.
struct FakeImage : Vask::Image
{
    std::string mPath;
    // Stays -1 for images from GetImage, which is not given a format; GetSharedImage stores the
    // requested one.
    int mFormat = -1;
    std::string mVariant;
};

// Records how a font was made and what was done to it afterwards. The image and the source font
// are plain pointers and are not kept alive by it.
struct FakeFont : Vask::Font
{
    std::string mDescription;
    Vask::Image* mImage = nullptr;
    bool mUsable = true;
    std::vector<std::string> mTags;
    int mPrepared = 0;
    const FakeFont* mDuplicateOf = nullptr;
};

inline FakeImage* AsFake(Vask::Image* image)
{
    // Null when the object is not a fake. The font methods of FakeLoader use the result unchecked,
    // so they must be given fonts that this loader made.
    return dynamic_cast<FakeImage*>(image);
}
inline FakeFont* AsFake(Vask::Font* font)
{
    return dynamic_cast<FakeFont*>(font);
}

// A loader whose sounds go to a sound manager (mSounds, not owned), as the application's loader
// hands them to its own.
template <class Loader> class WithSounds : public Loader
{
  public:
    using Loader::Loader;

    // Answers -1, meaning no free slot, when no sound manager is set.
    int GetFreeSoundId() override { return mSounds != nullptr ? mSounds->GetFreeSoundId() : -1; }
    bool LoadSound(int id, const std::string& path) override
    {
        // The cast turns a negative id into a huge one, -1 into 4294967295 with 32-bit integers,
        // which FakeSounds rejects with its range check.
        return mSounds != nullptr && mSounds->LoadSound(unsigned(id), path);
    }
    void SetSoundBaseVolume(int id, double volume) override
    {
        if (mSounds != nullptr)
            mSounds->SetBaseVolume(unsigned(id), volume);
    }
    void SetSoundBasePan(int id, int pan) override
    {
        if (mSounds != nullptr)
            mSounds->SetBasePan(unsigned(id), pan);
    }
    void ReleaseSound(int id) override
    {
        if (mSounds != nullptr)
            mSounds->ReleaseSound(unsigned(id));
    }

    Vask::SoundManager* mSounds = nullptr;
};

// A loader over a set of file names under a pretend resource folder "/res/": images load when
// their file is listed, shared by (path, variant); fonts load unless their description is
// listed as broken. Every call that shapes a load is logged.
class FakeLoader : public WithSounds<Vask::ResourceLoader>
{
  public:
    std::string GetResourceDir() override { return "/res/"; }
    std::string GetResourceDir(const std::string& name) override
    {
        // Logged before the check, so names that are not found appear in mLookups too.
        mLookups.push_back(name);
        // A listed "a.png" gives "/res/a.png"; an unlisted name gives an empty string.
        return mFiles.count(name) ? "/res/" + name : std::string();
    }
    bool FileExists(const std::string& path) override
    {
        // The prefix test must come first: for a path shorter than five characters it fails and
        // substr, which would throw, is not reached. "/res/a.png" is looked up as "a.png".
        return path.compare(0, 5, "/res/") == 0 && mFiles.count(path.substr(5));
    }
    bool Is3DAccelerated() override { return mAccelerated; }
    void SetAlphaComposeColor(uint32_t color) override
    {
        mComposeColor = color;
        // mComposeColor keeps just the latest colour; the log also shows repeated and intermediate
        // changes.
        mComposeLog.push_back(color);
    }
    std::shared_ptr<Vask::Image> GetSharedImage(const std::string& path, Vask::PixelFormat format,
                                                const std::string& variant) override
    {
        // Runs before anything is logged or looked up, so a callback can still change mFiles and
        // affect this very load.
        if (mOnImage)
            mOnImage(path);
        // Requests are logged even if the file is missing or the image is already shared, so the
        // log counts calls and not images created.
        mImageRequests.push_back(path);
        mComing.push_back("load " + path);
        if (!FileExists(path))
            return nullptr;
        auto key = std::make_pair(path, variant);
        // Shares an image only while someone still owns it; after the last owner lets go, lock()
        // yields null and a new one is made. The format is not part of the key, so a shared image
        // keeps the format of its first request.
        if (auto existing = mShared[key].lock())
            return existing;
        auto* fake = new FakeImage();
        fake->mPath = path;
        fake->mFormat = format;
        fake->mVariant = variant;
        ++mLiveImages;
        // The deleter counts the image out when its last owner releases it. It holds a pointer to
        // this loader, so the loader must outlive its images.
        std::shared_ptr<Vask::Image> image(fake,
                                           [this](Vask::Image* p)
                                           {
                                               --mLiveImages;
                                               delete p;
                                           });
        mShared[key] = image;
        return image;
    }
    void ImageComing(const std::string& path, Vask::PixelFormat format, const std::string& variant,
                     uint32_t color) override
    {
        // Fields are separated by single spaces, so an empty variant leaves two spaces in a row
        // before the colour. Expected strings in tests must match that.
        mComing.push_back("image " + path + " " + std::to_string(int(format)) + " " + variant + " " +
                          std::to_string(color));
    }
    void FontComing(const std::string& path) override { mComing.push_back("font " + path); }
    void NothingComing() override { mComing.push_back("none"); }
    std::shared_ptr<Vask::Image> GetImage(const std::string& path) override
    {
        // Looks up the path as given, without the "/res/" prefix that GetSharedImage requires. The
        // result is not shared: two calls give two images.
        if (!mFiles.count(path))
            return nullptr;
        auto* fake = new FakeImage();
        fake->mPath = path;
        ++mLiveImages;
        return std::shared_ptr<Vask::Image>(fake,
                                            [this](Vask::Image* p)
                                            {
                                                --mLiveImages;
                                                delete p;
                                            });
    }
    std::shared_ptr<Vask::Font> CreateImageFont(Vask::Image* image, const std::string& description) override
    {
        auto* fake = new FakeFont();
        fake->mDescription = description;
        fake->mImage = image;
        // A font is returned even when it is broken or its file is not listed; callers learn of it
        // from IsFontUsable, not from a null result. Entries of mBrokenFonts must equal the whole
        // description, prefix included.
        fake->mUsable = mBrokenFonts.count(description) == 0 && FileExists(description);
        return MakeFont(fake);
    }
    std::shared_ptr<Vask::Font> DuplicateFont(Vask::Font* font) override
    {
        // The copy starts with the source's description, image, tags and prepare count. Tags added
        // later go to one of the two only.
        auto* fake = new FakeFont(*AsFake(font));
        fake->mDuplicateOf = AsFake(font);
        return MakeFont(fake);
    }
    bool IsFontUsable(Vask::Font* font) override { return AsFake(font)->mUsable; }
    void AddFontTag(Vask::Font* font, const std::string& tag) override { AsFake(font)->mTags.push_back(tag); }
    void PrepareFont(Vask::Font* font) override { ++AsFake(font)->mPrepared; }
    // Takes ownership of the font and counts it as alive until the last owner releases it. As with
    // images, the loader must still exist then.
    std::shared_ptr<Vask::Font> MakeFont(FakeFont* fake)
    {
        ++mLiveFonts;
        return std::shared_ptr<Vask::Font>(fake,
                                           [this](Vask::Font* p)
                                           {
                                               --mLiveFonts;
                                               delete p;
                                           });
    }

    // Names without the "/res/" prefix; tests fill this to decide what exists.
    std::set<std::string> mFiles;
    std::set<std::string> mBrokenFonts;
    bool mAccelerated = true;
    uint32_t mComposeColor = 0xFFFFFF;
    std::vector<uint32_t> mComposeLog;
    std::vector<std::string> mLookups;
    std::vector<std::string> mImageRequests;
    // Called at the start of each shared-image load with its path.
    std::function<void(const std::string&)> mOnImage;
    // Hints (ImageComing, FontComing, NothingComing) and shared-image loads, in order.
    std::vector<std::string> mComing;
    // Weak pointers keyed by path and variant, so this table does not keep images alive or distort
    // mLiveImages.
    std::map<std::pair<std::string, std::string>, std::weak_ptr<Vask::Image>> mShared;
    int mLiveImages = 0;
    int mLiveFonts = 0;
};

// A sound manager whose files are the fake loader's.
struct FakeSounds : Vask::NullSoundManager
{
    bool LoadSound(unsigned int id, const std::string& path) override
    {
        // The range check comes first and protects the slot access below. A failed load returns
        // before the slot is touched, so whatever it held stays.
        if (id >= MAX_SOUNDS || !mLoader->FileExists(path))
            return false;
        // Resets the slot to its defaults, so nothing from an earlier sound carries over.
        mSlots[id] = Slot();
        mSlots[id].mLoaded = true;
        mSlots[id].mPath = path;
        return true;
    }
    // Not owned; must be set before LoadSound is called with an id in range.
    FakeLoader* mLoader = nullptr;
};

// Little-endian bytes of a map file, built field by field.
class MapBytes
{
  public:
    // The conversion keeps the bit pattern, so -1 is written as FF FF FF FF.
    MapBytes& I32(int32_t v) { return U32(uint32_t(v)); }
    MapBytes& U32(uint32_t v)
    {
        // Lowest byte first, by shifting, so the result does not depend on the host's byte order:
        // 0x123456 becomes 56 34 12 00.
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(char(v >> (8 * i)));
        return *this;
    }
    MapBytes& U16(uint16_t v)
    {
        mBytes.push_back(char(v));
        mBytes.push_back(char(v >> 8));
        return *this;
    }
    MapBytes& Byte(uint8_t v)
    {
        mBytes.push_back(char(v));
        return *this;
    }
    MapBytes& F64(double v)
    {
        uint64_t raw;
        // Copies the bits of the double without converting the value. 0.25 has the bits
        // 3FD0000000000000 and is written as six zero bytes, then D0 3F.
        std::memcpy(&raw, &v, 8);
        for (int i = 0; i < 8; ++i)
            mBytes.push_back(char(raw >> (8 * i)));
        return *this;
    }
    MapBytes& Str(const std::string& s)
    {
        // A 16-bit byte count and no terminator: "AB" becomes 02 00 41 42. Text longer than 65535
        // bytes would get a wrapped count, so keep strings below that.
        U16(uint16_t(s.size()));
        mBytes += s;
        return *this;
    }
    MapBytes& List(const std::vector<int>& list)
    {
        // A 32-bit element count, then the elements: {1, 2} takes 12 bytes, and an empty list
        // still takes 4.
        U32(uint32_t(list.size()));
        for (int v : list)
            I32(v);
        return *this;
    }
    MapBytes& Header(int type, const std::string& id, const std::string& group, const std::string& path,
                     uint8_t program = 0)
    {
        // The part shared by all record types. The type number decides which body has to follow;
        // nothing here checks that they match.
        return I32(type).Str(id).Str(group).Str(path).Byte(program);
    }
    // An image or atlas body: empty strings, default flags, the given grid and animation.
    MapBytes& ImageBody(int rows = 1, int cols = 1, int anim = 0, int delay = 1, int cels = 1, int total = 0,
                        uint8_t reservedFill = 0)
    {
        // With the defaults the body is 67 bytes: 6 for the empty strings, 9 flags, 24 for six
        // numbers, 24 reserved and 4 for the total.
        Str("").Str("").Str("");
        // Sets the first two flags, which the reader stores as mFindAlpha and mPalettize, and
        // clears the other seven.
        for (int i = 0; i < 9; ++i)
            Byte(i < 2 ? 1 : 0);
        I32(rows).I32(cols).U32(0xFFFFFF).I32(anim).I32(delay).I32(cels);
        mBytes.append(24, char(reservedFill));
        return I32(total);
    }
    MapBytes& EntryBody(int x, int y, int w, int h, const std::string& parent)
    {
        // After the rectangle come one row, one column, animation type 0, frame delay 1 and no
        // begin or end delay.
        I32(x).I32(y).I32(w).I32(h).I32(1).I32(1).I32(0).I32(1).I32(0).I32(0);
        return List({}).List({}).Str(parent);
    }
    // The default is the value the reader accepts at the end of a record; a test passes another
    // one to provoke the trailer error.
    MapBytes& Trailer(uint32_t v = 0xFFAABBCC) { return U32(v); }

    // Public so that tests can append raw bytes or join several builders into one file.
    std::string mBytes;
};

} // namespace ResTest

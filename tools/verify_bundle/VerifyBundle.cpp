// verify_bundle: loads every resource group of the catalogue from a bundle with the real resource
// manager, image decoders and fonts in a headless GL context, then runs every group's fetcher and
// atlas unpackers, and fails with the resource's id and the manager's error on anything missing
// or broken. Sounds go to the mixer's sound manager without an output device, which decodes each
// file whole into its slot.
//   verify_bundle [--bundle <folder>] [<resolution folder>...]   (default: all three)

#include "framework/app/VaskAppBase.h"
#include "framework/audio/CoreAudioSoundManager.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontLayer.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "game/Catalogue/Resources.h"
#include "platform/PlatformEnvironment.h"
#include "tools/toolargs/ToolArgs.h"
#include "tools/verify_bundle/BundleSession.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Totals for the summary line. Records are counted as they are checked, before their faults are
// known, but the summary is printed only when no problem was found.
struct Counts
{
    int groups = 0;
    int images = 0;
    int atlases = 0;
    int entries = 0;
    int fonts = 0;
    int sounds = 0;
};

// Checks one group at a time in stages: load it, inspect its records, run its fetcher, run its
// atlas unpackers, then look up each member by id. Problems are collected rather than thrown or
// printed, so one run shows as many as it can. The session must be open before a Verifier is made,
// because the constructor takes a reference to its manager, and it must outlive the Verifier.
class Verifier
{
  public:
    explicit Verifier(BundleSession& session) : mSession(session), mManager(session.GetManager()) {}

    // Every problem found, one line each.
    std::vector<std::string> mProblems;
    Counts mCounts;

    void VerifyGroup(const ResourceGroupInfo& group)
    {
        std::vector<std::string> errors;
        const bool loaded = mSession.LoadGroup(group.name, &errors);
        for (const std::string& error : errors)
            Problem(group.name, error);
        // What did load is checked either way; the failed loads are reported above.
        for (ResourceManager::BaseRes* res : mManager.mResGroupMap[group.name])
            CheckRecord(group.name, res, loaded);
        // The fetcher and the unpackers expect the whole group, so a partly loaded one stops after
        // its records were inspected.
        if (!loaded)
            return;
        ++mCounts.groups;

        // A failed fetcher ends the group here, since the id checks below look at what it should
        // have set.
        if (!ExtractResourceGroup(group, &mManager, true))
        {
            Problem(group.name, "fetcher: " + mManager.GetErrorText());
            return;
        }
        const std::span<const AtlasUnpackerInfo> unpackers = GetAtlasUnpackers();
        // The indices are positions in the list of all unpackers, which the groups share.
        for (int index : group.unpackerIndices)
        {
            const AtlasUnpackerInfo& unpacker = unpackers[index];
            // One failing unpacker is reported and the next still runs; its own sub-images are not
            // looked up, which would add a line for each of them.
            if (!UnpackAtlasImages(unpacker, &mManager))
            {
                Problem(group.name, std::string(unpacker.name) + ": " + mManager.GetErrorText());
                continue;
            }
            for (int id : unpacker.subImageIds)
                if (GetImageById(id) == nullptr)
                    Problem(group.name, std::string(GetStringIdById(id)) + ": not set by " + unpacker.name);
        }
        for (int id : group.memberIds)
        {
            const char* name = GetStringIdById(id);
            // What counts as unset depends on the kind: a null pointer for images and fonts, a
            // negative number for sounds, where 0 is a valid id.
            switch (GetResourceKindById(id))
            {
            case ResourceKind::Image:
            case ResourceKind::Atlas:
                if (GetImageById(id) == nullptr)
                    Problem(group.name, std::string(name) + ": the fetcher left the image unset");
                break;
            case ResourceKind::Font:
                if (GetFontById(id) == nullptr)
                    Problem(group.name, std::string(name) + ": the fetcher left the font unset");
                break;
            case ResourceKind::Sound:
                if (GetSoundById(id) < 0)
                    Problem(group.name, std::string(name) + ": the fetcher left the sound unset");
                break;
            case ResourceKind::None:
                break;
            }
        }
        // An error the manager still holds counts as a problem even when every id above was set.
        if (mManager.HadError())
            Problem(group.name, mManager.GetErrorText());
    }

  private:
    void Problem(const std::string& group, const std::string& text)
    {
        mProblems.push_back(group + ": " + text);
    }

    // A record that did not load is a problem only when the group claims to have loaded.
    void CheckRecord(const std::string& group, ResourceManager::BaseRes* res, bool groupLoaded)
    {
        // Supplied by the program at run time, not by the bundle.
        if (res->mFromProgram)
            return;
        const std::string& id = res->mId;
        switch (res->mType)
        {
        case ResourceManager::RES_IMAGE:
        case ResourceManager::RES_ATLAS:
        {
            auto* image = static_cast<ResourceManager::ImageRes*>(res);
            // The conditional picks the counter itself, so an atlas is counted as an atlas and not
            // also as an image.
            ++(res->mType == ResourceManager::RES_ATLAS ? mCounts.atlases : mCounts.images);
            Image* loaded = image->mImage.get();
            // When the group failed, LoadGroup has already given the reason, so a missing image is
            // not reported a second time.
            if (loaded == nullptr)
            {
                if (groupLoaded)
                    Problem(group, id + ": not loaded");
                break;
            }
            const int w = loaded->GetWidth(), h = loaded->GetHeight();
            // The cel test needs both counts above zero, which also keeps the remainder from
            // dividing by zero. A 96 x 64 image with 3 columns and 2 rows passes with cels of 32 x
            // 32; at 100 x 64 it fails, as 100 leaves a remainder of 1.
            if (w <= 0 || h <= 0)
                Problem(group, id + ": empty image (" + res->mPath + ")");
            else if (image->mCols > 0 && image->mRows > 0 && (w % image->mCols != 0 || h % image->mRows != 0))
                Problem(group, id + ": " + std::to_string(w) + "x" + std::to_string(h) +
                                   " does not divide into " + std::to_string(image->mCols) + " x " +
                                   std::to_string(image->mRows) + " cels");
            if (res->mType == ResourceManager::RES_ATLAS)
                CheckEntries(group, static_cast<ResourceManager::AtlasRes*>(res), w, h);
            break;
        }
        case ResourceManager::RES_FONT:
        {
            ++mCounts.fonts;
            // The cast gives null both for a record without a font and for a font of another
            // class.
            auto* font = dynamic_cast<ImageFont*>(static_cast<ResourceManager::FontRes*>(res)->mFont.get());
            if (font == nullptr || font->mFontData == nullptr || !font->mFontData->mInitialized)
            {
                // In a failed group a null here stays silent, but an ImageFont whose description
                // is absent or uninitialized is reported regardless.
                if (groupLoaded || font != nullptr)
                    Problem(group, id + ": not an image font with a loaded description");
                break;
            }
            for (const FontLayer& layer : font->mFontData->mFontLayerList)
                if (!layer.mImage.HasImage())
                    Problem(group, id + ": layer " + layer.mLayerName + " has no glyph sheet");
            // A font can have all its sheets and still be unusable, so it must also give a
            // positive height and a positive width for a sample of upper case, lower case and
            // digit.
            if (font->GetHeight() <= 0 || font->StringWidth(L"Ag0") <= 0)
                Problem(group, id + ": measures empty text");
            break;
        }
        case ResourceManager::RES_SOUND:
        {
            ++mCounts.sounds;
            const int sound = static_cast<ResourceManager::SoundRes*>(res)->mSoundId;
            // The sign is tested first: -1 turned into unsigned would ask the sound manager for a
            // huge slot number. A slot that is loaded must also hold at least one packet.
            if (sound < 0 || !mSession.GetSounds().GetSound(unsigned(sound)).IsLoaded())
            {
                if (groupLoaded)
                    Problem(group, id + ": not loaded");
            }
            else if (mSession.GetSounds().GetSound(unsigned(sound)).GetPacketCount() == 0)
                Problem(group, id + ": the sound holds no samples");
            break;
        }
        // Other record types have no check and no counter.
        default:
            break;
        }
    }

    void CheckEntries(const std::string& group, ResourceManager::AtlasRes* atlas, int w, int h)
    {
        for (ResourceManager::AtlasImageRes* entry : atlas->mAtlasImages)
        {
            ++mCounts.entries;
            // The bounds are the decoded image's size, and touching the edge is allowed: in an
            // atlas 64 wide, x 48 with width 16 ends at 64 and passes, while width 17 ends at 65
            // and fails.
            if (entry->mWidth <= 0 || entry->mHeight <= 0 || entry->mX < 0 || entry->mY < 0 ||
                entry->mX + entry->mWidth > w || entry->mY + entry->mHeight > h)
                Problem(group, entry->mId + ": rectangle (" + std::to_string(entry->mX) + ", " +
                                   std::to_string(entry->mY) + ", " + std::to_string(entry->mWidth) + ", " +
                                   std::to_string(entry->mHeight) + ") outside its atlas " + atlas->mId);
        }
    }

    BundleSession& mSession;
    BundleSession::Manager& mManager;
};

// Verifies one resolution folder; prints its problems or a summary line.
bool VerifyResolution(const std::string& bundle, std::string resolution)
{
    // The folder name is put directly in front of the map names, so "480x320" must become
    // "480x320/". An empty name stays empty.
    if (!resolution.empty() && resolution.back() != '/')
        resolution += '/';
    // Each resolution gets a fresh session, so no records or images carry over from the previous
    // one. It is declared before the Verifier and therefore destroyed after it.
    BundleSession session;
    std::string error;
    // ReadMaps uses the manager that Open creates, so the short circuit matters when Open fails.
    if (!session.Open(bundle, resolution, 480, 320, &error) || !session.ReadMaps(&error))
    {
        std::fprintf(stderr, "verify_bundle: %s: %s\n", resolution.c_str(), error.c_str());
        return false;
    }
    Verifier verifier(session);
    for (const ResourceGroupInfo& group : GetResourceGroups())
        verifier.VerifyGroup(group);
    for (const std::string& problem : verifier.mProblems)
        std::fprintf(stderr, "verify_bundle: %s %s\n", resolution.c_str(), problem.c_str());
    if (!verifier.mProblems.empty())
        return false;
    const Counts& c = verifier.mCounts;
    std::printf(
        "verify_bundle: %s OK: %d groups, %d images, %d atlases with %d sub-images, %d fonts, %d sounds "
        "(sounds: present and decodable, not played)\n",
        resolution.c_str(), c.groups, c.images, c.atlases, c.entries, c.fonts, c.sounds);
    return true;
}

const char kUsage[] = "usage: verify_bundle [--bundle <folder>] [<resolution folder>...]\n";

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args = VaskTool::Parse(argc, argv, "verify_bundle", kUsage, {{"bundle", true}});
    std::string bundle = args.Value("bundle");
    std::vector<std::string> resolutions = args.operands;
    // An empty value, whether the flag is absent or given as "--bundle=", selects the platform's
    // own bundle folder.
    if (bundle.empty())
        bundle = PlatformEnvironment::BundleDir();
    if (resolutions.empty())
        resolutions = {"480x320/", "960x640/", "1024x768/"};
    bool ok = true;
    // The call stands left of && so that a failed resolution does not keep the following ones from
    // being verified.
    for (const std::string& resolution : resolutions)
        ok = VerifyResolution(bundle, resolution) && ok;
    // 1 means that a resolution failed; a faulty command line has already ended the program with 2
    // inside Parse.
    return ok ? 0 : 1;
}

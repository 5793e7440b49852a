// contact_sheet: draws every image of a resource group (whole images and atlas sub-images, each
// with its id, size and cel grid, in one of the bundle's fonts) onto a landscape sheet with the
// real renderer in a headless context, and writes it as a PNG, so a person can look at the art.
//   contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>] <group> <out.png>

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "platform/CommandLineHelp.h"
#include "platform/PlatformEnvironment.h"
#include "tools/verify_bundle/BundleSession.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Thumbnails fit into this box: large images are scaled down, small ones up by a whole factor
// (at most kMaxZoom), so small art can be seen; text lines sit below it.
constexpr int kBox = 180;
constexpr int kMaxZoom = 4;
constexpr int kPad = 8;
// Positions are fixed point in the batch: the sheet stays inside what they can hold.
constexpr int kMaxSide = 4000;

struct Item
{
    std::string id;
    Image* image = nullptr;
    std::shared_ptr<Image> shared; // whole images
    std::unique_ptr<Image> owned;  // atlas sub-images
};

const char kUsage[] =
    "usage: contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>] "
    "<group> <out.png>\n";

int Usage()
{
    return Vask::UsageError(kUsage);
}

// The scale of an image's thumbnail.
double ThumbnailScale(const Image* image)
{
    const double fit =
        std::min(double(kBox) / std::max(1, image->mWidth), double(kBox) / std::max(1, image->mHeight));
    return fit < 1.0 ? fit : std::min<double>(kMaxZoom, int(fit));
}

std::string Describe(const Image* image)
{
    std::string text = std::to_string(image->mWidth) + " x " + std::to_string(image->mHeight);
    if (image->mNumCols * image->mNumRows > 1)
        text += ", " + std::to_string(image->mNumCols) + " x " + std::to_string(image->mNumRows) + " cels";
    const double scale = ThumbnailScale(image);
    if (scale > 1.0)
        text += ", shown x" + std::to_string(int(scale));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (Vask::PrintUsageIfAsked(argc, argv, kUsage))
        return 0;
    std::string bundle, resolution = "480x320/", fontId = "FONT_SMALL";
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--bundle" && i + 1 < argc)
            bundle = argv[++i];
        else if (arg == "--res" && i + 1 < argc)
            resolution = argv[++i];
        else if (arg == "--font" && i + 1 < argc)
            fontId = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            return Usage();
        else
            rest.push_back(arg);
    }
    if (rest.size() != 2)
        return Usage();
    const std::string group = rest[0], outPath = rest[1];
    if (bundle.empty())
        bundle = PlatformEnvironment::BundleDir();
    if (!resolution.empty() && resolution.back() != '/')
        resolution += '/';

    BundleSession session;
    std::string error;
    if (!session.Open(bundle, resolution, 480, 320, &error) || !session.ReadMaps(&error))
    {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    BundleSession::Manager& manager = session.GetManager();

    // The label font's group first, then the group itself.
    auto fontRecord = manager.mFontMap.find(fontId);
    if (fontRecord == manager.mFontMap.end())
    {
        std::fprintf(stderr, "contact_sheet: the bundle has no font %s\n", fontId.c_str());
        return 1;
    }
    std::vector<std::string> errors;
    for (const std::string& name : {fontRecord->second->mGroup, group})
        if (!manager.IsGroupLoaded(name) && !session.LoadGroup(name, &errors))
        {
            for (const std::string& e : errors)
                std::fprintf(stderr, "contact_sheet: %s: %s\n", name.c_str(), e.c_str());
            return 1;
        }
    Font* font = manager.GetFont(fontId);

    std::vector<Item> items;
    for (ResourceManager::BaseRes* res : manager.mResGroupMap[group])
    {
        if (res->mType == ResourceManager::RES_IMAGE)
        {
            Item item;
            item.id = res->mId;
            item.shared = static_cast<ResourceManager::ImageRes*>(res)->mImage;
            item.image = item.shared.get();
            items.push_back(std::move(item));
        }
        else if (res->mType == ResourceManager::RES_ATLAS)
        {
            for (ResourceManager::AtlasImageRes* entry :
                 static_cast<ResourceManager::AtlasRes*>(res)->mAtlasImages)
            {
                Item item;
                item.id = entry->mId;
                item.owned.reset(manager.GetAtlasImageThrow(entry->mId));
                item.image = item.owned.get();
                items.push_back(std::move(item));
            }
        }
    }
    if (items.empty())
    {
        std::fprintf(stderr, "contact_sheet: group %s has no images\n", group.c_str());
        return 1;
    }

    // A cell holds the box and two lines of text, wide enough for the longest id.
    const int line = font->GetHeight() + 2;
    int cellWidth = kBox;
    for (const Item& item : items)
        cellWidth = std::max({cellWidth, font->StringWidth(StringToWString(item.id)),
                              font->StringWidth(StringToWString(Describe(item.image)))});
    cellWidth += 2 * kPad;
    const int cellHeight = kBox + 2 * line + 2 * kPad;
    const int header = line + 2 * kPad;
    const int count = int(items.size());
    int cols = 1;
    auto heightFor = [&](int c) { return header + (count + c - 1) / c * cellHeight; };
    while (cols < count && cols * cellWidth < heightFor(cols))
        ++cols;
    const int width = std::max(cols * cellWidth, heightFor(cols));
    const int height = heightFor(cols);
    if (width > kMaxSide)
    {
        std::fprintf(stderr, "contact_sheet: %d images do not fit one sheet\n", count);
        return 1;
    }
    if (!session.ResizeScreen(width, height, &error))
    {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }

    Graphics g;
    g.SetFont(font);
    g.SetColor(Color(40, 44, 52));
    g.FillRect(0, 0, width, height);
    g.SetColor(Color(240, 240, 240));
    g.DrawString(
        StringToWString("Group " + group + " in " + resolution + ": " + std::to_string(count) + " images"),
        kPad, kPad + font->GetAscent());

    for (int i = 0; i < count; ++i)
    {
        const Item& item = items[size_t(i)];
        Image* image = item.image;
        const int cellX = (i % cols) * cellWidth + kPad;
        const int cellY = header + (i / cols) * cellHeight + kPad;
        const double scale = ThumbnailScale(image);
        const int w = std::max(1, int(image->mWidth * scale + 0.5));
        const int h = std::max(1, int(image->mHeight * scale + 0.5));
        const int x = cellX + (kBox - w) / 2;
        const int y = cellY + (kBox - h) / 2;

        // A checkerboard shows transparency under the image.
        for (int cy = 0; cy < h; cy += 8)
            for (int cx = 0; cx < w; cx += 8)
            {
                g.SetColor(((cx + cy) / 8) % 2 ? Color(96, 96, 104) : Color(128, 128, 136));
                g.FillRect(x + cx, y + cy, std::min(8, w - cx), std::min(8, h - cy));
            }
        g.DrawImage(image, TRect<int>(x, y, w, h), TRect<int>(0, 0, image->mWidth, image->mHeight));

        // The cel grid, when the image has more than one cel.
        g.SetColor(Color(255, 80, 200, 160));
        for (int c = 1; c < image->mNumCols; ++c)
            g.FillRect(x + w * c / image->mNumCols, y, 1, h);
        for (int r = 1; r < image->mNumRows; ++r)
            g.FillRect(x, y + h * r / image->mNumRows, w, 1);

        g.SetColor(Color(240, 240, 240));
        g.DrawString(StringToWString(item.id), cellX, cellY + kBox + font->GetAscent() + 2);
        g.SetColor(Color(170, 176, 190));
        g.DrawString(StringToWString(Describe(image)), cellX, cellY + kBox + line + font->GetAscent() + 2);
    }

    if (!session.SaveScreen(outPath, &error))
    {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", outPath.c_str());
    return 0;
}

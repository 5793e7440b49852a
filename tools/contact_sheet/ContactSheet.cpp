// contact_sheet: draws every image of a resource group (whole images and atlas sub-images, each
// with its id, size and cel grid, in one of the bundle's fonts) onto a landscape sheet with the
// real renderer in a headless context, and writes it as a PNG, so a person can look at the art.
// With --screens it draws the gallery's screenshots of one display size instead, each at half
// its size under its name: the pictures the folder's index.txt names, in its order (else every
// PNG of the folder by name), less those whose name ends in another display's "-WxH"; it prints
// each picture it draws, then the sheet.
//   contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>] <group> <out.png>
//   contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>]
//                 --screens <gallery folder> <out.png>

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "platform/PlatformEnvironment.h"
#include "tools/toolargs/ToolArgs.h"
#include "tools/verify_bundle/BundleSession.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageService.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

// Thumbnails fit into a box: large images are scaled down, small ones up by a whole factor
// (at most kMaxZoom), so small art can be seen; text lines sit below it. A group's images get a
// square box; screenshots one of half the display's size.
struct Box
{
    int w, h;
};
constexpr Box kArtBox{180, 180};
constexpr int kMaxZoom = 4;
constexpr int kPad = 8;
// Positions are fixed point in the batch: the sheet stays inside what they can hold.
constexpr int kMaxSide = 4000;

struct Item
{
    std::string id;
    std::string details; // the second line under the picture
    Image* image = nullptr;
    std::shared_ptr<Image> shared; // whole images
    std::unique_ptr<Image> owned;  // atlas sub-images
};

const char kUsage[] =
    "usage: contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>] "
    "<group> <out.png>\n"
    "       contact_sheet [--bundle <folder>] [--res <resolution folder>] [--font <font id>] "
    "--screens <gallery folder> <out.png>\n";

// The scale of an image's thumbnail.
double ThumbnailScale(const Image* image, Box box)
{
    const double fit =
        std::min(double(box.w) / std::max(1, image->mWidth), double(box.h) / std::max(1, image->mHeight));
    return fit < 1.0 ? fit : std::min<double>(kMaxZoom, int(fit));
}

std::string Describe(const Image* image, Box box)
{
    std::string text = std::to_string(image->mWidth) + " x " + std::to_string(image->mHeight);
    if (image->mNumCols * image->mNumRows > 1)
        text += ", " + std::to_string(image->mNumCols) + " x " + std::to_string(image->mNumRows) + " cels";
    const double scale = ThumbnailScale(image, box);
    if (scale > 1.0)
        text += ", shown x" + std::to_string(int(scale));
    return text;
}

// The resolution folder's display size, from its name ("960x640/"); 960 x 640 when it names none.
Box DisplayOf(const std::string& resolution)
{
    std::smatch m;
    static const std::regex size("^([0-9]+)x([0-9]+)/?$");
    if (std::regex_match(resolution, m, size))
        return {std::stoi(m[1]), std::stoi(m[2])};
    return {960, 640};
}

// The gallery's pictures of one display size, in the order its index names them (every PNG of
// the folder by name when it has none); a name ending in "-WxH" belongs to another display.
std::vector<std::filesystem::path> ScreenFiles(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::ifstream index(folder / "index.txt");
    std::string name;
    if (index)
    {
        // A name listed twice is one picture (a later road wrote over it): it is drawn once.
        while (std::getline(index, name))
            if (!name.empty() && std::find(files.begin(), files.end(), folder / name) == files.end())
                files.push_back(folder / name);
    }
    else
    {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".png")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
    }
    static const std::regex otherDisplay(".*-[0-9]+x[0-9]+$");
    std::erase_if(files, [](const std::filesystem::path& f)
                  { return std::regex_match(f.stem().string(), otherDisplay); });
    return files;
}

// Lays the items out in a near-square grid of cells under a title line and writes the sheet.
int DrawSheet(BundleSession& session, Font* font, const std::string& title, const std::vector<Item>& items,
              Box box, const std::string& outPath)
{
    // A cell holds the box and two lines of text, wide enough for the longest of them.
    const int line = font->GetHeight() + 2;
    int cellWidth = box.w;
    for (const Item& item : items)
        cellWidth = std::max({cellWidth, font->StringWidth(StringToWString(item.id)),
                              font->StringWidth(StringToWString(item.details))});
    cellWidth += 2 * kPad;
    const int cellHeight = box.h + 2 * line + 2 * kPad;
    const int header = line + 2 * kPad;
    const int count = int(items.size());
    int cols = 1;
    auto heightFor = [&](int c) { return header + (count + c - 1) / c * cellHeight; };
    while (cols < count && cols * cellWidth < heightFor(cols))
        ++cols;
    const int width = std::max(cols * cellWidth, heightFor(cols));
    const int height = heightFor(cols);
    std::string error;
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
    g.DrawString(StringToWString(title), kPad, kPad + font->GetAscent());

    for (int i = 0; i < count; ++i)
    {
        const Item& item = items[size_t(i)];
        Image* image = item.image;
        const int cellX = (i % cols) * cellWidth + kPad;
        const int cellY = header + (i / cols) * cellHeight + kPad;
        const double scale = ThumbnailScale(image, box);
        const int w = std::max(1, int(image->mWidth * scale + 0.5));
        const int h = std::max(1, int(image->mHeight * scale + 0.5));
        const int x = cellX + (box.w - w) / 2;
        const int y = cellY + (box.h - h) / 2;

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
        g.DrawString(StringToWString(item.id), cellX, cellY + box.h + font->GetAscent() + 2);
        g.SetColor(Color(170, 176, 190));
        g.DrawString(StringToWString(item.details), cellX, cellY + box.h + line + font->GetAscent() + 2);
    }

    if (!session.SaveScreen(outPath, &error))
    {
        std::fprintf(stderr, "contact_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", outPath.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const VaskTool::Args args =
        VaskTool::Parse(argc, argv, "contact_sheet", kUsage,
                        {{"bundle", true}, {"res", true}, {"font", true}, {"screens", true}});
    std::string bundle = args.Value("bundle"), resolution = args.Value("res", "480x320/");
    const std::string fontId = args.Value("font", "FONT_SMALL"), screens = args.Value("screens");
    const std::vector<std::string>& rest = args.operands;
    if (rest.size() != (screens.empty() ? 2u : 1u))
        VaskTool::UsageError("contact_sheet", kUsage,
                             screens.empty() ? "a group and an output file, please"
                                             : "one output file, please");
    const std::string group = screens.empty() ? rest[0] : "", outPath = rest.back();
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
    std::vector<std::string> groups = {fontRecord->second->mGroup};
    if (!group.empty())
        groups.push_back(group);
    for (const std::string& name : groups)
        if (!manager.IsGroupLoaded(name) && !session.LoadGroup(name, &errors))
        {
            for (const std::string& e : errors)
                std::fprintf(stderr, "contact_sheet: %s: %s\n", name.c_str(), e.c_str());
            return 1;
        }
    Font* font = manager.GetFont(fontId);

    std::vector<Item> items;
    if (!screens.empty())
    {
        const Box display = DisplayOf(resolution);
        const Box half{display.w / 2, display.h / 2};
        for (const std::filesystem::path& file : ScreenFiles(screens))
        {
            Item item;
            item.id = file.stem().string();
            item.owned.reset(session.GetApp().GetImageService()->LoadImage(file.string(), PixelFormat(0)));
            item.image = item.owned.get();
            if (item.image == nullptr)
            {
                std::fprintf(stderr, "contact_sheet: cannot read the picture %s\n", file.c_str());
                return 1;
            }
            item.details = Describe(item.image, half);
            items.push_back(std::move(item));
            std::printf("%s\n", file.c_str());
        }
        if (items.empty())
        {
            std::fprintf(stderr, "contact_sheet: %s holds no pictures\n", screens.c_str());
            return 1;
        }
        const std::string title = "Screens at " + std::to_string(display.w) + "x" +
                                  std::to_string(display.h) + ": " + std::to_string(items.size()) +
                                  ", shown at half size";
        return DrawSheet(session, font, title, items, half, outPath);
    }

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
    for (Item& item : items)
        item.details = Describe(item.image, kArtBox);
    const std::string title =
        "Group " + group + " in " + resolution + ": " + std::to_string(items.size()) + " images";
    return DrawSheet(session, font, title, items, kArtBox, outPath);
}

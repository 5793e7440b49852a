#pragma once

#include "framework/core/VaskString.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/ImageFont.h"
#include "framework/resources/FontDescReader.h"

#include "support/TempDir.h"

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VaskTest
{

// One layer of a generated description. Every glyph is the rectangle (0, 0, width, glyphHeight)
// of the layer's sheet, so with the GL loader each glyph draws as a solid box.
struct TestLayer
{
    TestLayer(std::string layerName = "Main", std::string layerExtra = "")
        : name(std::move(layerName)), extra(std::move(layerExtra))
    {
    }
    std::string name;
    std::string extra; // further commands for this layer, "{L}" standing for its name
};

// The text description at path, read by the resources library's reader, for a font to take.
inline Vask::FontData* ReadFontData(const std::string& path)
{
    auto* data = new Vask::FontData();
    Vask::FontDescReader::Load(*data, path);
    return data;
}

struct TestFontDesc
{
    int pointSize = 16;
    std::map<wchar_t, int> widths;
    std::vector<TestLayer> layers{TestLayer()};
    int glyphHeight = 12;
    std::string common; // commands run on every layer before its own, "{L}" for the name
    std::string header; // commands before the layers
};

inline std::string ReplaceLayer(std::string text, const std::string& name)
{
    for (size_t at = text.find("{L}"); at != std::string::npos; at = text.find("{L}", at + name.size()))
        text.replace(at, 3, name);
    return text;
}

inline std::string CharLiteral(wchar_t c)
{
    if (c == L'\'' || c == L'\\')
        return std::string("'\\") + char(c) + "'";
    return std::string("'") + char(c) + "'";
}

inline std::string FontDescription(const TestFontDesc& desc)
{
    std::string chars;
    std::string widths;
    std::string rects;
    for (const auto& [c, w] : desc.widths)
    {
        const std::string sep = chars.empty() ? "" : ", ";
        chars += sep + CharLiteral(c);
        widths += sep + std::to_string(w);
        rects += sep + "(0, 0, " + std::to_string(w) + ", " + std::to_string(desc.glyphHeight) + ")";
    }
    std::string text = "SetDefaultPointSize " + std::to_string(desc.pointSize) + ";\n" + desc.header;
    for (const TestLayer& layer : desc.layers)
    {
        text += "CreateLayer " + layer.name + ";\n";
        text += "LayerSetImage " + layer.name + " 'sheet.png';\n";
        text += "LayerSetCharWidths " + layer.name + " (" + chars + ") (" + widths + ");\n";
        text += "LayerSetImageMap " + layer.name + " (" + chars + ") (" + rects + ");\n";
        text += ReplaceLayer(desc.common, layer.name);
        text += ReplaceLayer(layer.extra, layer.name);
    }
    return text;
}

// Writes the description into dir and returns its path.
inline std::string WriteFont(const TempDir& dir, const TestFontDesc& desc,
                             const std::string& name = "font.txt")
{
    const std::string path = dir / name;
    std::ofstream(path) << FontDescription(desc);
    return path;
}

// Glyph sheets without pixels: every path gives a 256 x 64 sheet and no texture.
class SizeOnlyImageLoader : public Vask::FontImageLoader
{
  public:
    SizeOnlyImageLoader() { Vask::SetFontImageLoader(this); }
    ~SizeOnlyImageLoader() override { Vask::SetFontImageLoader(nullptr); }
    Vask::FontImageRef GetSharedImage(const std::string&) override
    {
        return Vask::FontImageRef(nullptr, 256, 64, mHolder);
    }
    std::string GetResourceDir() override { return {}; }

  private:
    std::shared_ptr<int> mHolder = std::make_shared<int>(0);
};

// Glyph sheets as textures of opaque white pixels (a GL context must be current), one per path.
class WhiteSheetImageLoader : public Vask::FontImageLoader
{
  public:
    WhiteSheetImageLoader() { Vask::SetFontImageLoader(this); }
    ~WhiteSheetImageLoader() override { Vask::SetFontImageLoader(nullptr); }
    Vask::FontImageRef GetSharedImage(const std::string& path) override
    {
        std::shared_ptr<Vask::Image>& image = mImages[path];
        if (!image)
        {
            std::vector<uint32_t> pixels(size_t(kWidth) * kHeight, 0xFFFFFFFFu);
            image = std::make_shared<Vask::Image>(Vask::PixelFormat_RGBA8888, kWidth, kHeight, pixels.data());
        }
        return Vask::FontImageRef(image.get(), kWidth, kHeight, image);
    }
    std::string GetResourceDir() override { return {}; }

    static constexpr int kWidth = 64;
    static constexpr int kHeight = 16;

  private:
    std::map<std::string, std::shared_ptr<Vask::Image>> mImages;
};

} // namespace VaskTest

#include "tools/mkbundle/Fonts.h"

#include "platform/Unicode.h"
#include "tools/mkbundle/FileUtil.h"
#include "tools/mkbundle/FreeTypeShared.h"
#include "tools/mkbundle/Packing.h"

#include <cairo.h>
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace Vask::Bundle
{

const std::vector<FontRecipe>& FontRecipes()
{
    // Sizes are pixel sizes at the 480x320 base; the larger folders use twice as many pixels.
    static const std::vector<FontRecipe> specs = {
        {"FONT_BONK", "DejaVuSans-Bold.ttf", 16, FontLook::Gradient, 0xfff4a0, 0xff9a1a, 0x4a1a00},
        {"FONT_BUTTON", "DejaVuSans-Bold.ttf", 13, FontLook::Button},
        {"FONT_CAPTION", "DejaVuSansCondensed-Bold.ttf", 12, FontLook::Shadow},
        // With the tag, the trophy room's nameplates: the face cut for their 10-pixel height.
        {"FONT_OVERLOAD10", "DejaVuSansCondensed-Bold.ttf", 10, FontLook::Plain, 0xffffff, 0xffffff, 0x000000,
         0, "NAMEPLATE", 9, 0},
        {"FONT_OVERLOAD10OUTLINE", "DejaVuSansCondensed-Bold.ttf", 10, FontLook::Outline},
        {"FONT_OVERLOAD12", "DejaVuSansCondensed-Bold.ttf", 12, FontLook::Plain},
        {"FONT_OVERLOAD12OUTLINE", "DejaVuSansCondensed-Bold.ttf", 12, FontLook::Outline},
        {"FONT_OVERLOAD16", "DejaVuSansCondensed-Bold.ttf", 16, FontLook::Plain},
        {"FONT_OVERLOAD16OUTLINE", "DejaVuSansCondensed-Bold.ttf", 16, FontLook::Outline},
        {"FONT_OVERLOAD16OUTLINE2", "DejaVuSansCondensed-Bold.ttf", 16, FontLook::Outline2},
        {"FONT_OVERLOAD24", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Plain},
        {"FONT_OVERLOAD24GRAD1", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Gradient, 0xfffbe0, 0xffc020,
         0x5a2a00},
        {"FONT_OVERLOAD24GRAD2", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Gradient, 0xffffff, 0x9adcff,
         0x0a2a5a},
        {"FONT_OVERLOAD24GRAD_BLUE", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Gradient, 0xc8f0ff,
         0x2a7ae8, 0x0a1a4a},
        {"FONT_OVERLOAD24GRAD_ORANGE", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Gradient, 0xfff0a0,
         0xff6a10, 0x4a1400},
        {"FONT_OVERLOAD24GRAD_PURPLE", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Gradient, 0xf8d0ff,
         0x9a3ae0, 0x2a0a4a},
        {"FONT_OVERLOAD24OUTLINE", "DejaVuSansCondensed-Bold.ttf", 24, FontLook::Outline},
        {"FONT_OVERLOADMONO12", "DejaVuSansMono-Bold.ttf", 12, FontLook::Plain},
        {"FONT_PLAIN", "DejaVuSans.ttf", 11, FontLook::Plain},
        {"FONT_PLAIN2", "DejaVuSans-Bold.ttf", 11, FontLook::Plain},
        // The win screen's credits write the player's name in it: large enough to read at 480x320.
        {"FONT_PLAIN2OUTLINE", "DejaVuSans-Bold.ttf", 15, FontLook::Outline},
        {"FONT_PLAINOUTLINE", "DejaVuSans.ttf", 11, FontLook::Outline},
        {"FONT_SCORE_DISP", "DejaVuSansMono-Bold.ttf", 13, FontLook::Outline},
        {"FONT_SMALL", "DejaVuSans.ttf", 9, FontLook::Plain},
        // The score pods' marquees roll one line per pod: a line is as tall as a pod (16).
        {"FONT_SMALL_DISP", "DejaVuSansCondensed-Bold.ttf", 9, FontLook::Shadow, 0xffffff, 0xffffff, 0x000000,
         16},
        {"FONT_STAGE", "DejaVuSerif-Bold.ttf", 18, FontLook::Gradient, 0xfff8d0, 0xe8a020, 0x3a1a00},
    };
    return specs;
}

const FontRecipe* FindFontRecipe(const std::string& name)
{
    for (const FontRecipe& recipe : FontRecipes())
        if (name == recipe.name)
            return &recipe;
    return nullptr;
}

std::vector<std::string> LayerNames(FontLook look)
{
    switch (look)
    {
    case FontLook::Plain:
        return {"Main"};
    case FontLook::Shadow:
        return {"Shadow", "Main"};
    case FontLook::Outline:
        return {"Outline", "Main"};
    case FontLook::Outline2:
    case FontLook::Gradient:
        return {"Shadow", "Outline", "Main"};
    case FontLook::Button:
        return {"Outline", "Main", "Highlight"};
    }
    return {"Main"};
}

std::vector<char32_t> FontCharacters()
{
    std::vector<char32_t> chars;
    for (char32_t c = 32; c <= 126; ++c)
        chars.push_back(c);
    // Latin-1 and Latin Extended-A, so names such as "Łukasz" draw.
    for (char32_t c = 160; c <= 0x17F; ++c)
        chars.push_back(c);
    // Typographic dashes, quotes, bullet, ellipsis and the like that texts use.
    for (char32_t c : {U'\u2010', U'\u2011', U'\u2012', U'\u2013', U'\u2014', U'\u2015', U'\u2018', U'\u2019',
                       U'\u201A', U'\u201B', U'\u201C', U'\u201D', U'\u201E', U'\u201F', U'\u2020', U'\u2021',
                       U'\u2022', U'\u2026', U'\u2030', U'\u2039', U'\u203A', U'\u20AC', U'\u2122'})
        chars.push_back(c);
    return chars;
}

namespace
{

struct Glyph
{
    char32_t ch = 0;
    int left = 0; // bitmap position relative to the pen, y up from the baseline
    int top = 0;
    int w = 0;
    int h = 0;
    std::vector<uint8_t> alpha;
};

struct Rgba
{
    double r, g, b, a;
};

Rgba FromHex(uint32_t c, double a = 1.0)
{
    return {((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0, (c & 0xff) / 255.0, a};
}

class FaceHolder
{
  public:
    explicit FaceHolder(const std::string& path) : mFace(OpenFreeTypeFace(path)) {}
    ~FaceHolder() { CloseFreeTypeFace(mFace); }
    FaceHolder(const FaceHolder&) = delete;
    FaceHolder& operator=(const FaceHolder&) = delete;
    FT_Face Get() const { return mFace; }

  private:
    FT_Face mFace;
};

class StrokerHolder
{
  public:
    explicit StrokerHolder(double radius)
    {
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        if (FT_Stroker_New(SharedFreeType(), &mStroker) != 0)
            throw std::runtime_error("cannot create a FreeType stroker");
        FT_Stroker_Set(mStroker, static_cast<FT_Fixed>(radius * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
    }
    ~StrokerHolder()
    {
        std::lock_guard<std::mutex> lock(FreeTypeMutex());
        FT_Stroker_Done(mStroker);
    }
    StrokerHolder(const StrokerHolder&) = delete;
    StrokerHolder& operator=(const StrokerHolder&) = delete;
    FT_Stroker Get() const { return mStroker; }

  private:
    FT_Stroker mStroker = nullptr;
};

Glyph Rasterise(FT_Face face, char32_t ch, FT_Stroker stroker)
{
    Glyph out;
    out.ch = ch;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP) != 0)
        throw std::runtime_error("cannot load the glyph of character " + std::to_string(uint32_t(ch)));
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0)
        throw std::runtime_error("cannot copy a glyph");
    if (stroker && face->glyph->outline.n_points > 0)
        FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1); // the outside border: the glyph grown by the radius
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0)
    {
        FT_Done_Glyph(glyph);
        throw std::runtime_error("cannot render a glyph");
    }
    const FT_BitmapGlyph bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out.left = bg->left;
    out.top = bg->top;
    out.w = static_cast<int>(bg->bitmap.width);
    out.h = static_cast<int>(bg->bitmap.rows);
    out.alpha.resize(size_t(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.alpha[size_t(y) * out.w + x] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
    FT_Done_Glyph(glyph);
    return out;
}

// Quoted character of a character list: single quotes, a backslash before ' and \.
std::string QuoteChar(char32_t c)
{
    std::string s = "'";
    if (c == U'\'' || c == U'\\')
        s += '\\';
    Unicode::AppendUtf8(s, c);
    s += "'";
    return s;
}

// A parenthesised list, a few items per line.
std::string List(const std::vector<std::string>& items, int perLine)
{
    std::string s = "(";
    for (size_t i = 0; i < items.size(); ++i)
    {
        if (i > 0)
            s += (perLine > 0 && i % perLine == 0) ? ",\n    " : ", ";
        s += items[i];
    }
    return s + ")";
}

std::string Colour(const Rgba& c)
{
    std::ostringstream os;
    os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    return os.str();
}

// Draws the glyphs into their packed places, each row in the colour colourAt gives for its
// line row, and writes the sheet as a PNG at sheetPath.
void WriteSheet(const std::vector<Glyph>& glyphs, const Packing& packing,
                const std::function<Rgba(int)>& colourAt, int ascent, const std::string& sheetPath)
{
    // Owned here, so a failure to make the folder or write the file frees it too.
    const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> sheetOwner(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packing.width, packing.height),
        cairo_surface_destroy);
    cairo_surface_t* sheet = sheetOwner.get();
    cairo_surface_flush(sheet);
    unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& g = glyphs[i];
        const Rect& r = packing.rects[i];
        for (int y = 0; y < g.h; ++y)
        {
            const Rgba c = colourAt(ascent - g.top + y);
            uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(r.y + y) * stride) + r.x;
            for (int x = 0; x < g.w; ++x)
            {
                const double a = g.alpha[size_t(y) * g.w + x] / 255.0 * c.a;
                // Premultiplied ARGB, as cairo stores it.
                const uint32_t A = uint32_t(std::lround(a * 255));
                const uint32_t R = uint32_t(std::lround(c.r * a * 255));
                const uint32_t G = uint32_t(std::lround(c.g * a * 255));
                const uint32_t B = uint32_t(std::lround(c.b * a * 255));
                row[x] = (A << 24) | (R << 16) | (G << 8) | B;
            }
        }
    }
    cairo_surface_mark_dirty(sheet);
    EnsureParentDir(sheetPath);
    const std::string temp = sheetPath + ".tmp";
    const cairo_status_t status = cairo_surface_write_to_png(sheet, temp.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + sheetPath);
    RenameOver(temp, sheetPath);
}

// The stroke radius of a recipe's outline in pixels at a scale.
double OutlineRadius(const FontRecipe& recipe, int scale)
{
    const int stroke = std::max(1, static_cast<int>(std::lround(recipe.size / 12.0))) * scale;
    return recipe.look == FontLook::Outline2 ? stroke * 1.5 : stroke;
}

bool HasOutline(const FontRecipe& recipe)
{
    const std::vector<std::string> layers = LayerNames(recipe.look);
    return std::find(layers.begin(), layers.end(), "Outline") != layers.end();
}

// Whether a layer draws the glyphs grown by the outline: the outline itself, and the shadow
// of a font that has one.
bool OutlinedGlyphs(const FontRecipe& recipe, const std::string& layer)
{
    return layer == "Outline" || (layer == "Shadow" && HasOutline(recipe));
}

// What decides the pixels of a layer's sheet: the face, its pixel size, the outline grown into
// the glyphs and the colouring. Colourings that depend on the font's own line (gradients, the
// button's highlight) name the font, so only plain white fills, outlines and shadows are shared.
std::string SheetKey(const FontRecipe& recipe, const std::string& layer, int scale)
{
    std::ostringstream key;
    key << recipe.file << "@" << recipe.size * scale << "/"
        << (OutlinedGlyphs(recipe, layer) ? OutlineRadius(recipe, scale) : 0.0) << "/";
    if (layer == "Shadow")
        key << "shadow";
    else if (layer == "Outline")
        key << (recipe.look == FontLook::Button ? 0xffffffu : recipe.outline);
    else if (layer == "Main" && recipe.look != FontLook::Gradient)
        key << "white";
    else
        key << recipe.name << "_" << layer;
    return key.str();
}

// The sheet file a layer uses in its folder: that of the first recipe whose layer has the same
// pixels, so fonts drawn alike share one file.
std::string SheetName(const FontRecipe& recipe, const std::string& layer, int scale)
{
    const std::string key = SheetKey(recipe, layer, scale);
    for (const FontRecipe& other : FontRecipes())
        for (const std::string& otherLayer : LayerNames(other.look))
            if (SheetKey(other, otherLayer, scale) == key)
                return std::string(other.name) + "_" + otherLayer + ".png";
    return std::string(recipe.name) + "_" + layer + ".png";
}

} // namespace

namespace
{

// A face at one pixel size: the line it gives, the characters' advances and the kerning pairs,
// which every layer drawn at that size shares, so the layers stay in step.
struct SizedFace
{
    int ascent = 0;
    int lineHeight = 0;
    double capHeight = 0;
    std::vector<int> advances;
    std::vector<std::string> kernPairs, kernOffsets;
};

SizedFace SizeFace(FT_Face face, int px, int lineHeightPx, const std::vector<char32_t>& chars,
                   const std::string& name)
{
    if (FT_Set_Pixel_Sizes(face, 0, px) != 0)
        throw std::runtime_error("cannot size font " + name);
    SizedFace sized;
    sized.ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
    const int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
    sized.lineHeight = sized.ascent + descent;
    sized.capHeight = sized.ascent * 0.72;
    if (lineHeightPx > 0)
    {
        // The space added to the face's line is shared above and below the glyphs.
        sized.ascent += (lineHeightPx - sized.lineHeight) / 2;
        sized.lineHeight = lineHeightPx;
    }
    for (char32_t c : chars)
    {
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) != 0)
            throw std::runtime_error("cannot load a character of " + name);
        sized.advances.push_back(static_cast<int>(std::lround(face->glyph->advance.x / 64.0)));
    }
    if (FT_HAS_KERNING(face))
    {
        for (char32_t a : chars)
            for (char32_t b : chars)
            {
                if (a == U' ' || b == U' ')
                    continue;
                FT_Vector delta{};
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a), FT_Get_Char_Index(face, b),
                                   FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                const long k = std::lround(delta.x / 64.0);
                if (k == 0)
                    continue;
                std::string pair = QuoteChar(a);
                pair.pop_back();
                pair += QuoteChar(b).substr(1);
                sized.kernPairs.push_back(pair);
                sized.kernOffsets.push_back(std::to_string(k));
            }
    }
    return sized;
}

// One layer's lines of the description: its sheet, line, glyph places, widths and kerning.
void DescribeLayer(std::ostringstream& desc, size_t order, const std::string& layer,
                   const std::string& sheetName, const SizedFace& sized, const std::vector<Glyph>& glyphs,
                   const Packing& packing, const std::string& extraLines)
{
    std::vector<std::string> charItems, rects, offsets, widths;
    for (size_t i = 0; i < glyphs.size(); ++i)
    {
        const Glyph& g = glyphs[i];
        const Rect& r = packing.rects[i];
        charItems.push_back(QuoteChar(g.ch));
        if (g.w == 0 || g.h == 0)
        {
            rects.push_back("(0, 0, 0, 0)");
            offsets.push_back("(0, 0)");
        }
        else
        {
            rects.push_back("(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
                            std::to_string(g.w) + ", " + std::to_string(g.h) + ")");
            offsets.push_back("(" + std::to_string(g.left) + ", " + std::to_string(sized.ascent - g.top) +
                              ")");
        }
        widths.push_back(std::to_string(sized.advances[i]));
    }

    desc << "\n# Layer " << order << "\n";
    desc << "CreateLayer " << layer << ";\n";
    desc << "LayerSetImage " << layer << " '" << sheetName << "';\n";
    desc << "LayerSetAscent " << layer << " " << sized.ascent << ";\n";
    desc << "LayerSetHeight " << layer << " " << sized.lineHeight << ";\n";
    desc << "LayerSetLineSpacingOffset " << layer << " 0;\n";
    desc << extraLines;
    desc << "LayerSetBaseOrder " << layer << " " << order << ";\n";
    desc << "LayerSetImageMap " << layer << "\n    " << List(charItems, 16) << "\n    " << List(rects, 6)
         << ";\n";
    desc << "LayerSetCharOffsets " << layer << "\n    " << List(charItems, 16) << "\n    "
         << List(offsets, 10) << ";\n";
    desc << "LayerSetCharWidths " << layer << "\n    " << List(charItems, 16) << "\n    " << List(widths, 16)
         << ";\n";
    if (!sized.kernPairs.empty())
        desc << "LayerSetKerningPairs " << layer << "\n    " << List(sized.kernPairs, 12) << "\n    "
             << List(sized.kernOffsets, 16) << ";\n";
}

} // namespace

FontFile WriteFont(const FontRecipe& recipe, const Resolution& res, const std::string& outDir,
                   const std::string& fontDir)
{
    const int scale = res.scale;
    const int px = recipe.size * scale;
    FaceHolder holder(fontDir + "/" + recipe.file);
    FT_Face face = holder.Get();
    const std::vector<char32_t> chars = FontCharacters();
    const SizedFace sized = SizeFace(face, px, recipe.lineHeight * scale, chars, recipe.name);
    const int ascent = sized.ascent;
    const double capHeight = sized.capHeight;

    StrokerHolder stroker(OutlineRadius(recipe, scale));

    std::vector<Glyph> plain, outlined;
    for (char32_t c : chars)
        plain.push_back(Rasterise(face, c, nullptr));
    const std::vector<std::string> layers = LayerNames(recipe.look);
    if (HasOutline(recipe))
        for (char32_t c : chars)
            outlined.push_back(Rasterise(face, c, stroker.Get()));

    FontFile file;
    file.name = recipe.name;
    const std::string folder = FontFolder(res);
    file.path = folder + recipe.name + ".txt";

    std::ostringstream desc;
    desc << "\xEF\xBB\xBF"; // UTF-8 prefix: the characters below are UTF-8
    desc << "# " << recipe.name << " for " << res.folder << ": " << recipe.file << " at " << px
         << " pixels.\n";
    desc << "SetDefaultPointSize " << recipe.size << ";\n";

    const bool variant = recipe.variantTag != nullptr && recipe.variantSize > 0;
    for (size_t li = 0; li < layers.size(); ++li)
    {
        const std::string& layer = layers[li];
        const bool shadow = layer == "Shadow";
        const std::vector<Glyph>& glyphs = OutlinedGlyphs(recipe, layer) ? outlined : plain;

        // Colour of a glyph pixel, given its row counted from the top of the line.
        auto colourAt = [&](int lineY) -> Rgba
        {
            if (shadow)
                return {0, 0, 0, 0.55};
            if (layer == "Outline")
                return recipe.look == FontLook::Button ? Rgba{1, 1, 1, 1} : FromHex(recipe.outline);
            if (layer == "Highlight")
            {
                // Upper part of the letters only; black, so the add colour alone shows there.
                const double t = std::clamp((lineY - (ascent - capHeight)) / (capHeight * 0.55), 0.0, 1.0);
                return {0, 0, 0, 0.85 * (1.0 - t)};
            }
            if (recipe.look == FontLook::Gradient)
            {
                const double t = std::clamp((lineY - (ascent - capHeight)) / capHeight, 0.0, 1.0);
                const Rgba a = FromHex(recipe.top), b = FromHex(recipe.bottom);
                return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0};
            }
            return {1, 1, 1, 1};
        };

        std::vector<Size> sizes;
        for (const Glyph& g : glyphs)
            sizes.push_back(Size{g.w, g.h});
        const Packing packing = PackShelves(sizes, 1);
        // A sheet another font draws alike is written by that font; this one only points at it.
        const std::string sheetName = SheetName(recipe, layer, scale);
        if (sheetName == std::string(recipe.name) + "_" + layer + ".png")
            WriteSheet(glyphs, packing, colourAt, ascent, outDir + "/" + folder + sheetName);
        file.sheets.push_back(folder + sheetName);

        std::ostringstream extra;
        extra << "LayerSetSpacing " << layer << " 0;\n";
        if (shadow)
            extra << "LayerSetOffset " << layer << " (" << scale << ", " << scale << ");\n";
        if (recipe.look == FontLook::Button)
        {
            extra << "LayerSetColorMult " << layer << " " << Colour({1, 1, 1, 1}) << ";\n";
            extra << "LayerSetColorAdd " << layer << " " << Colour({0, 0, 0, 0}) << ";\n";
        }
        // The tag's own layer takes the place of every other.
        if (variant)
            extra << "LayerExcludeTags " << layer << " ('" << recipe.variantTag << "');\n";
        DescribeLayer(desc, li, layer, sheetName, sized, glyphs, packing, extra.str());
    }

    if (variant)
    {
        // The face at the variant's size, one plain white layer drawn only for its tag.
        const SizedFace small = SizeFace(face, recipe.variantSize * scale, 0, chars, recipe.name);
        std::vector<Glyph> glyphs;
        for (char32_t c : chars)
            glyphs.push_back(Rasterise(face, c, nullptr));
        std::vector<Size> sizes;
        for (const Glyph& g : glyphs)
            sizes.push_back(Size{g.w, g.h});
        const Packing packing = PackShelves(sizes, 1);
        const std::string layer = "Variant";
        // Its sheet is that of a plain font of the face at that size, when there is one.
        std::ostringstream key;
        key << recipe.file << "@" << recipe.variantSize * scale << "/" << 0.0 << "/white";
        std::string sheetName = std::string(recipe.name) + "_" + layer + ".png";
        for (const FontRecipe& other : FontRecipes())
            for (const std::string& otherLayer : LayerNames(other.look))
                if (sheetName == std::string(recipe.name) + "_" + layer + ".png" &&
                    SheetKey(other, otherLayer, scale) == key.str())
                    sheetName = std::string(other.name) + "_" + otherLayer + ".png";
        if (sheetName == std::string(recipe.name) + "_" + layer + ".png")
            WriteSheet(
                glyphs, packing,
                [](int) {
                    return Rgba{1, 1, 1, 1};
                },
                small.ascent, outDir + "/" + folder + sheetName);
        file.sheets.push_back(folder + sheetName);
        std::ostringstream extra;
        extra << "LayerSetSpacing " << layer << " " << recipe.variantSpacing * scale << ";\n";
        extra << "LayerRequireTags " << layer << " ('" << recipe.variantTag << "');\n";
        DescribeLayer(desc, layers.size(), layer, sheetName, small, glyphs, packing, extra.str());
    }
    WriteFileAtomically(outDir + "/" + file.path, desc.str());
    return file;
}

} // namespace Vask::Bundle

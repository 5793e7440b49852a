#pragma once

#include "framework/core/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/TRect.h"

#include <list>
#include <string>
#include <vector>

namespace Vask
{

class FontData;
class FontLayer;
class Image;

// A layer of an ImageFont that is active at the font's current point size, scale and tags.
class ActiveFontLayer
{
  public:
    ActiveFontLayer() = default;
    // An owned image is duplicated, so each copy owns its own.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer& operator=(const ActiveFontLayer& other);
    virtual ~ActiveFontLayer();

    // The character's rectangle in the layer image; (0, 0, 0, 0) when the layer lacks it.
    void GetRectForChar(wchar_t c, TRect<int>* rect) const;

    FontLayer* mBaseFontLayer = nullptr; // lives in the FontData's layer list
    Image* mScaledImage = nullptr;       // null: measured but not drawn
    bool mOwnsImage = false;
};

// The layered bitmap font: one or more glyph layers (fill, outline, shadow, ...) described by
// a shared FontData. The point size, an extra scale and a set of tags choose the active layers,
// which give the metrics and widths and are drawn on top of each other. Changes of size, scale
// or tags take effect at the next width or drawing call, or at Prepare.
class ImageFont : public Font
{
  public:
    // A font over a description (the font takes a reference; it need not have loaded: whether
    // it did is mFontData->mInitialized).
    explicit ImageFont(FontData* data);
    // A legacy strip font over image (borrowed: its owner keeps it alive).
    ImageFont(Image* image, const std::string& descPath);
    // Shares the FontData; the active layers are copied only while they are valid.
    ImageFont(const ImageFont& other);
    ImageFont& operator=(const ImageFont&) = delete;
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    int CharWidth(wchar_t c) override;
    int CharWidthKern(wchar_t c, wchar_t prevChar) override;
    // Whether a layer holds the character c is drawn as.
    bool HasChar(wchar_t c) override;
    void DrawString(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clipRect) override;

    // A new font equal to this one, owned by the caller.
    ImageFont* Duplicate() override;
    // Rebuilds the active layers and the metrics; does not touch mActiveListValid.
    virtual void GenerateActiveFontLayers();
    // Lays text out with the active layers and draws every glyph, sorted by order (all lower
    // orders before any higher one); x is the left edge, y the baseline. clipRect is not used:
    // the context clips. drawnAreas (cleared) receives each glyph's destination, width the
    // distance the pen advanced.
    virtual void DrawStringEx(Graphics* g, int x, int y, const std::wstring& text, const Color& color,
                              const TRect<int>* clipRect, std::list<TRect<int>>* drawnAreas, int* width);
    virtual void SetPointSize(int size);
    virtual int GetPointSize();
    virtual void SetScale(double scale);
    virtual int GetDefaultPointSize();
    // Stores the upper-case form; false when HasTag(tag) already holds.
    virtual bool AddTag(const std::string& tag);
    // Removes one stored tag equal to the upper-case form of tag.
    virtual bool RemoveTag(const std::string& tag);
    // Compares tag as given (callers pass upper case).
    virtual bool HasTag(const std::string& tag);
    // A define of the description as text; empty when there is none.
    virtual std::wstring GetDefine(const std::wstring& name);
    // Rebuilds the active layers when a change made them stale.
    virtual void Prepare();
    // Nothing to cache: always false.
    virtual bool WriteToCache(const std::string& path, const std::string& fontName);

    // c as the description's character map says it is measured and drawn.
    wchar_t GetMappedChar(wchar_t c) const;

    FontData* mFontData = nullptr;
    int mPointSize = 0;
    std::vector<std::string> mTagVector;
    bool mActiveListValid = false;
    std::list<ActiveFontLayer> mActiveLayerList;
    double mScale = 1.0;

  private:
    void Init();
};

// Rounds half away from zero the way the font metrics do: the integer part of v + 0.501 (or of
// v - 0.501 for negative v).
int FontRound(double v);

} // namespace Vask

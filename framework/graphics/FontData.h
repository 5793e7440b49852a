#pragma once

#include "framework/graphics/CharMapping.h"
#include "framework/graphics/FontImageLoader.h"
#include "framework/graphics/FontLayer.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace Vask
{

// A parsed font description shared by every font made from it: the character map, the
// default point size and the layers in description order. Filled once by one of the readers
// (the resources library's text description reader, the binary file, a legacy strip),
// read-only afterwards.
class FontData
{
  public:
    FontData();
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    virtual ~FontData();

    void Ref();
    // Deletes the description when the last reference goes.
    void DeRef();

    // Reads a binary font file; sets mInitialized to the result.
    bool LoadBinary(const std::string& path);
    // The same over bytes in memory; name is used in messages only.
    bool LoadBinary(const unsigned char* data, size_t size, const std::string& name);
    // Builds a one-layer font from a strip image holding every character side by side and a
    // text file of widths. The image is borrowed: its owner keeps it alive.
    bool LoadLegacy(const FontImageRef& image, const std::string& descPath);
    // The same for a plain image (borrowed; null gives a layer without an image).
    bool LoadLegacy(Image* image, const std::string& descPath);

    // Appends a copy of layer under the upper-case name and enters it in the layer map.
    FontLayer* AddLayer(const FontLayer& layer, const std::string& name);
    // The layer of that (upper-case) name, or null.
    FontLayer* GetLayer(const std::string& name);

    // A define's value as text (lists as "(a, b)"); empty when there is no such define.
    std::wstring GetDefine(const std::wstring& name) const;

    // Prints "FontData: Error: <text>" on the console, keeps it in mErrorLog; answers false.
    bool PrintError(const std::wstring& text);

    bool mInitialized = false;
    std::atomic<int32_t> mRefCount{0};
    int32_t mDefaultPointSize = 0;
    std::vector<CharMapping> mCharMap;               // sorted by mFrom
    std::list<FontLayer> mFontLayerList;             // creation order; nodes never move
    std::map<std::string, FontLayer*> mFontLayerMap; // upper-case name to layer
    std::string mSourceFile;
    std::wstring mFontErrorHeader;
    // Upper-case define name to its value as text, kept by the text reader.
    std::map<std::wstring, std::wstring> mDefineText;
    // Every message printed while reading, in order.
    std::vector<std::wstring> mErrorLog;
};

} // namespace Vask

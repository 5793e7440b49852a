/*
 * Keeps a parsed font description: its reference count, layers, define texts and error log. Users
 * pair each Ref with a DeRef, and a counted description must come from new, since the last DeRef
 * deletes it.
 */
#include "framework/graphics/FontData.h"

#include "framework/core/VaskString.h"

#include <algorithm>
#include <cstdio>

namespace Vask
{

bool CompareCharMap(const CharMapping& a, const CharMapping& b)
{
    return a.mFrom < b.mFrom;
}

FontData::FontData() = default;

FontData::~FontData() = default;

void FontData::Ref()
{
    mRefCount.fetch_add(1, std::memory_order_relaxed);
}

void FontData::DeRef()
{
    // The acquire and release order makes other threads' earlier uses of the object complete
    // before the delete.
    if (mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 <= 0)
        delete this;
}

FontLayer* FontData::AddLayer(const FontLayer& layer, const std::string& name)
{
    mFontLayerList.push_back(layer);
    FontLayer* added = &mFontLayerList.back();
    added->mFontData = this;
    added->mLayerName = name;
    // A second layer of the same name also joins the list, but the map then finds only the newer
    // one.
    mFontLayerMap[name] = added;
    return added;
}

FontLayer* FontData::GetLayer(const std::string& name)
{
    auto it = mFontLayerMap.find(name);
    return it == mFontLayerMap.end() ? nullptr : it->second;
}

std::wstring FontData::GetDefine(const std::wstring& name) const
{
    auto it = mDefineText.find(Upper(name));
    return it == mDefineText.end() ? std::wstring() : it->second;
}

bool FontData::PrintError(const std::wstring& text)
{
    mErrorLog.push_back(text);
    std::printf("FontData: Error: %s\n", WStringToString(text).c_str());
    std::fflush(stdout);
    return false;
}

} // namespace Vask

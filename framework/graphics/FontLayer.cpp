/*
 * Builds a layer's sorted character table and answers character and kerning lookups by binary
 * search. Each table must stay sorted by the field that FindSorted compares, or records that exist
 * will not be found. The non-const lookups run the const ones and cast the result.
 */
#include "framework/graphics/FontLayer.h"

#include <algorithm>

namespace Vask
{

bool CompareCharData(const CharData& a, const CharData& b)
{
    return a.mChar < b.mChar;
}

bool CompareKerningPairs(const KernPair& a, const KernPair& b)
{
    return a.mKey < b.mKey;
}

namespace
{

// Binary search of a table sorted by the given key field; null when no record has the key.
template <typename Record, typename Key>
const Record* FindSorted(const std::vector<Record>& table, Key key, Key Record::*field)
{
    // Signed bounds let an empty table start with high at -1, so the loop is skipped.
    long low = 0;
    long high = long(table.size()) - 1;
    while (low <= high)
    {
        long middle = (low + high) / 2;
        Key found = table[size_t(middle)].*field;
        if (found == key)
            return &table[size_t(middle)];
        if (found < key)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return nullptr;
}

} // namespace

FontLayer::FontLayer(FontData* owner) : mFontData(owner) {}

void FontLayer::SetLayerCharacterMap(const std::vector<std::wstring>& chars)
{
    if (!mCharData.empty())
        return;
    std::vector<CharData> table(chars.size());
    bool hasSpace = false;
    for (size_t i = 0; i < chars.size(); ++i)
    {
        wchar_t c = chars[i].empty() ? 0 : chars[i][0];
        table[i].mChar = uint16_t(c);
        hasSpace = hasSpace || c == L' ';
    }
    if (!hasSpace)
    {
        CharData space;
        space.mChar = ' ';
        table.push_back(space);
    }
    // GetCharData depends on this order, so the sort comes after the space is added and before the
    // table becomes mCharData.
    std::sort(table.begin(), table.end(), CompareCharData);
    mCharData = std::move(table);
}

const CharData* FontLayer::GetCharData(wchar_t c) const
{
    return FindSorted(mCharData, uint16_t(c), &CharData::mChar);
}

CharData* FontLayer::GetCharData(wchar_t c)
{
    return const_cast<CharData*>(static_cast<const FontLayer*>(this)->GetCharData(c));
}

const KernPair* FontLayer::LookupKerningInfo(wchar_t c, wchar_t prev) const
{
    // The key takes prev first and c second, the reverse of the parameters; swapped, it would name
    // another pair.
    return FindSorted(mKerningData, KernPair::MakeKey(prev, c), &KernPair::mKey);
}

KernPair* FontLayer::LookupKerningInfo(wchar_t c, wchar_t prev)
{
    return const_cast<KernPair*>(static_cast<const FontLayer*>(this)->LookupKerningInfo(c, prev));
}

} // namespace Vask

/*
 * Converts entry names between UTF-16 units and wide strings with one code point per element,
 * which needs a 32-bit wchar_t, and tests whether a name stays below its folder. A failed decode
 * leaves the caller's string untouched.
 */
#include "content/EntryName.h"

#include "platform/Unicode.h"

namespace Vask::DiffArchive
{

bool DecodeEntryName(const std::vector<uint16_t>& units, std::wstring* name)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();)
    {
        const Unicode::Decoded c = Unicode::DecodeUtf16(units.data() + i, units.size() - i);
        if (!c.valid || c.code == 0)
            return false;
        out.push_back(wchar_t(c.code));
        // A surrogate pair takes two units: D83D DE00 adds the single element 0x1F600 and moves on
        // by 2.
        i += c.length;
    }
    *name = std::move(out);
    return true;
}

std::vector<uint16_t> EncodeEntryName(const std::wstring& name)
{
    std::vector<uint16_t> units;
    units.reserve(name.size());
    for (wchar_t c : name)
    {
        uint16_t pair[2] = {};
        units.insert(units.end(), pair, pair + Unicode::EncodeUtf16(uint32_t(c), pair));
    }
    return units;
}

bool IsSafeEntryName(const std::wstring& name)
{
    if (name.empty() || name[0] == L'/' || name.find(L'\\') != std::wstring::npos)
        return false;
    if (name.size() >= 2 && name[1] == L':')
        return false;
    size_t start = 0;
    for (;;)
    {
        size_t slash = name.find(L'/', start);
        std::wstring part =
            name.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start);
        // "a//b" and "a/" are refused here, since both yield an empty component.
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (slash == std::wstring::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace Vask::DiffArchive

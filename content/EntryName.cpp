#include "content/EntryName.h"

namespace Vask::DiffArchive
{

bool DecodeEntryName(const std::vector<uint16_t>& units, std::wstring* name)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        uint32_t unit = units[i];
        if (unit == 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            if (i + 1 >= units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF)
                return false;
            unit = 0x10000 + ((unit - 0xD800) << 10) + (uint32_t(units[i + 1]) - 0xDC00);
            ++i;
        }
        out.push_back(wchar_t(unit));
    }
    *name = std::move(out);
    return true;
}

std::vector<uint16_t> EncodeEntryName(const std::wstring& name)
{
    std::vector<uint16_t> units;
    for (wchar_t c : name)
    {
        uint32_t code = uint32_t(c);
        if (code >= 0x10000)
        {
            code -= 0x10000;
            units.push_back(uint16_t(0xD800 + (code >> 10)));
            units.push_back(uint16_t(0xDC00 + (code & 0x3FF)));
        }
        else
        {
            units.push_back(uint16_t(code));
        }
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
        if (part.empty() || part == L"." || part == L"..")
            return false;
        if (slash == std::wstring::npos)
            return true;
        start = slash + 1;
    }
}

} // namespace Vask::DiffArchive

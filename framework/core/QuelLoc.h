#pragma once

#include <map>
#include <string>

namespace Vask
{

// The localised texts of the game by numeric id. Every lookup passes the English text as the
// fallback. Filled from the property files at start-up, read-only afterwards.
class QuelLoc
{
  public:
    std::wstring GetString(int id, const std::wstring& fallback) const;

    // With replace false, stores only when the id has no entry yet (the first definition wins).
    bool SetString(int id, const std::wstring& text, bool replace);

  private:
    std::map<int, std::wstring> mStrings;
};

} // namespace Vask

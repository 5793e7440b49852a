#pragma once

#include <string>
#include <vector>

namespace Vask
{

// Recognises the English texts that the rules build at run time (a number, a player's name
// inside fixed words) and rebuilds them from the localised patterns of the string table
// (ids 158 to 170), writing numbers with the language's thousands separator. Stateless apart
// from the player-name hook; one per run, owned by the application object.
class FloatingTextPatMgr
{
  public:
    // The display text of an internal player name ("Player 1", "Computer", ...).
    using PlayerNameFunc = std::wstring (*)(const std::wstring& name);

    FloatingTextPatMgr() = default;
    virtual ~FloatingTextPatMgr() = default;

    // Tries the recognisers in order; the first that matches rewrites text and answers true.
    bool HandlePattern(std::wstring& text) const;

    // Each answers true after rewriting text when it has the recogniser's shape; false leaves
    // it unchanged.
    bool IsMoreZen(std::wstring& text) const;
    bool IsStylePoints(std::wstring& text) const;
    bool Is10kScoreMarker(std::wstring& text) const;
    bool IsPlusCommaSeparate(std::wstring& text) const;
    bool IsScoreTally(std::wstring& text) const;
    bool IsRirMultiplier(std::wstring& text) const;
    bool IsDuelTurnNotify(std::wstring& text) const;
    bool IsPowerupNextTurns(std::wstring& text) const;
    bool IsTipTenOrangeLeft(std::wstring& text) const;

    // Appends the pieces of text between occurrences of delimiter: "a  b" gives "a", "", "b";
    // a trailing delimiter adds nothing; an empty text gives one empty piece.
    static void utilTokenize(const std::wstring& text, wchar_t delimiter, std::vector<std::wstring>& pieces);

    // How player names are localised; the names are kept as they are until it is set.
    void SetPlayerNameFunc(PlayerNameFunc func) { mPlayerName = func; }

  private:
    PlayerNameFunc mPlayerName = nullptr;
};

} // namespace Vask

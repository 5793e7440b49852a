#pragma once

#include "framework/graphics/TRect.h"
#include "framework/graphics/VaskMatrix3.h"
#include "game/rules/TextMetrics.h"

#include <array>
#include <vector>

namespace Vask
{

class FloatingText;
class FloatingTextMgr;
class FloatingTextPatMgr;
class Graphics;

// The floating texts' fonts and language on this application: fonts by number from the game's
// font table, lines localised through the application's string properties and the localisation
// patterns.
class FontTextMetrics final : public TextMetrics
{
  public:
    // Without patterns, lines go through the string properties only.
    explicit FontTextMetrics(const FloatingTextPatMgr* patterns) : mPatterns(patterns) {}

    std::wstring LocalizeLine(const std::string& line, bool& rewritten) const override;
    bool LocalizeWhole(const std::string& text, std::wstring& display) const override;
    bool HasFont(int fontId) const override;
    int LineWidth(int fontId, const std::wstring& line, bool colorCodes) const override;
    int FontHeight(int fontId) const override;

    const FloatingTextPatMgr* GetPatterns() const { return mPatterns; }

  private:
    const FloatingTextPatMgr* mPatterns;
};

// Draws the text at its place, alpha and layer-independent; a scaled or turned text (or one that
// has its image already) is rendered once into the text's image and that image is drawn
// transformed. A scaled text whose largest scale would reach past room's sides (pixels in g's
// space; empty: anywhere) grows less, so that it stays whole within room. With keepInside an
// upright one that would reach past room's sides or foot is drawn moved inside it.
void DrawFloatingText(Graphics* g, FloatingText& text, const TRect<int>& room = TRect<int>(),
                      bool keepInside = false);
// Texts that stand on a turning plate: those of ids (0: none) are drawn through matrix, the
// plate's own turn.
struct TextCarrier
{
    std::array<int, 3> ids;
    VaskMatrix3 matrix;
};
// Which texts of a layer with a carrier are drawn: the carried ones (Only) or the others (Left).
enum class CarriedTexts
{
    Only,
    Left
};
// The texts of layer, in list order; a peg's points placed first (PlacePegPoints), and rising a
// little as they fade; a carrier's texts turned with it, drawn on their own (which); scaled texts
// kept within room, those of layer -1 (rising from a field object) wholly inside it
// (DrawFloatingText); a score flying into its pod passes under the frame above room's top and the
// pods' frames reaching below it.
void DrawFloatingTexts(Graphics* g, FloatingTextMgr& texts, int layer, const TextCarrier* carrier = nullptr,
                       const TRect<int>& room = TRect<int>(), CarriedTexts which = CarriedTexts::Left);
// Gives each peg's points of layer shown for the first time a place a quarter line clear of the
// points drawn now (kept in the text's nudge); the others keep theirs.
void PlacePegPoints(FloatingTextMgr& texts, int layer);
// A peg's points and the screen box (pixels) they are drawn in.
struct DrawnPoints
{
    FloatingText* text;
    TRect<int> box;
};
// The placed peg's points of layer shown now, each at its spot (PegPointsBox) risen a little as
// it fades, but kept a quarter line under the points drawn above it.
std::vector<DrawnPoints> DrawnPegPoints(FloatingTextMgr& texts, int layer);
// Pushes up each text of layer rising in one column above another (the balls cashed in one after
// another) until a quarter line stands between them; the push is kept in the text's nudge.
void StackRisingTexts(FloatingTextMgr& texts, int layer);
// The screen box (pixels) of a peg's points at their placed spot; false for other texts.
bool PegPointsBox(const FloatingText& text, TRect<int>& box);
// Renders the text into a new image of its own, untransformed.
void CreateFloatingTextImage(FloatingText& text);
// Makes now the images the texts' next drawing would make (CreateFloatingTextImage), so that
// drawing into them does not interrupt the screen's picture.
void PrepareFloatingTextImages(FloatingTextMgr& texts);

} // namespace Vask

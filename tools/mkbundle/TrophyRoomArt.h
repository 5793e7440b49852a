#pragma once

#include "tools/mkbundle/ImageArt.h"

#include <cairo.h>

namespace Vask::Bundle
{

// The first pack's trophy room: the room picture with a lit niche and a shelf under every place
// the room puts a badge or trophy (and under the mirrored copies), the thirteen badges and
// trophies, the aced trophy and the cover of the trophy niche. The second pack's room at night
// (a name with DUSKLEN): gilt frames where the masters' portraits hang, the mantel of the master
// trophies and the table with the adventure trophy's hole, nothing drawn where trophies stand.
// The win screen's trophy strips (a name with STORY_TROPHIES), one trophy a cel. One function for
// every image, told apart by the name; sizes are base pixels of the rooms'
// 480 x 320 layout.
constexpr int kRoomBadgeSize = 26;
constexpr int kRoomTrophyW = 48;
constexpr int kRoomTrophyH = 56;

void DrawTrophyRoomPiece(cairo_t* cr, const CelArgs& args);

// What the large cup's bowl wears on its face: a star, or a playing card's ace of spades.
enum class CupEmblem
{
    Star,
    AceOfSpades,
};

// The large shaded cup of a.w x a.h in the metal (0xRRGGBB): a deep bowl with a rolled rim and
// curved handles, a knopped stem and a round foot on a stepped base with a name plate.
void ShadedCup(cairo_t* cr, const CelArgs& a, uint32_t metal, CupEmblem emblem = CupEmblem::Star);

} // namespace Vask::Bundle

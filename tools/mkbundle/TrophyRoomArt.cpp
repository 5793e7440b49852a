#include "tools/mkbundle/TrophyRoomArt.h"

#include "tools/mkbundle/CairoPaint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace Vask::Bundle
{

namespace
{

constexpr double kTau = 6.28318530717958647692;
// The rooms' layout in base pixels; the room pictures may be larger, with the layout in the middle.
constexpr double kLayoutW = 480;
constexpr double kLayoutH = 320;

// Where the room puts badge i (its top-left corner) and the mirrored copy (-1: none), at scale 1;
// the same places as the game's table. Rows 10 to 12 are the trophies, 13 the aced trophy.
struct Place
{
    int x, y, mirrorX;
};
constexpr Place kPlaces[14] = {{26, 46, 428},  {80, 46, 374},  {26, 94, 428},  {80, 94, 374},  {26, 142, 428},
                               {80, 142, 374}, {26, 190, 428}, {80, 190, 374}, {26, 238, 428}, {80, 238, 374},
                               {216, 100, -1}, {156, 124, -1}, {276, 124, -1}, {218, 200, -1}};
constexpr int kAcedW = 44;
constexpr int kAcedH = 28;
// The red gold of the cup for acing every level.
constexpr uint32_t kAcedCupMetal = 0xd84a30;
// The trophy niche behind rows 10 to 12, which the cover hides until the adventure is won.
constexpr double kNicheX = 140, kNicheY = 80, kNicheW = 200, kNicheH = 106;
// The plaque the game writes the room's title on.
constexpr double kPlaqueX = 160, kPlaqueY = 11, kPlaqueW = 160, kPlaqueH = 34;

// Badge colours, one per stage badge.
constexpr uint32_t kBadgeColours[10] = {0x2f7fe0, 0x3cc84a, 0xff8a1f, 0xa04fe0, 0xe83a3a,
                                        0x22c8d8, 0xf06aa8, 0xc8a030, 0x6a7ae8, 0x8ad040};

void Rounded(cairo_t* cr, double x, double y, double w, double h, double r)
{
    RoundedRectPath(cr, x, y, w, h, std::min({r, w / 2, h / 2}));
}

// Fills the current path with FILL (which it releases), then strokes its edge.
void FillOutlined(cairo_t* cr, cairo_pattern_t* fill, uint32_t edge, double alpha, double width)
{
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    Colour(cr, edge, alpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Label(cairo_t* cr, const LabelFonts* fonts, const std::string& text, double cx, double baseline,
           double size, uint32_t colour)
{
    CentredOutlinedText(cr, fonts ? fonts->bold : nullptr, text, cx, baseline, size, colour, 0.6, 0.2,
                        cairo_get_line_join(cr));
}

// A niche: a recess whose back is lit warm and pale where the badge stands, dark at its rim, and
// a wooden shelf along its bottom. The game draws a badge still to earn as a dark silhouette,
// which reads as a clear shape only on a pale back.
void Niche(cairo_t* cr, double x, double y, double w, double h)
{
    Rounded(cr, x, y, w, h, std::min(w, h) * 0.3);
    cairo_pattern_t* back =
        cairo_pattern_create_radial(x + w / 2, y + h * 0.45, 1, x + w / 2, y + h * 0.45, w * 0.75);
    AddStop(back, 0, 0xe8b47a, 0.15);
    AddStop(back, 0.45, 0xc08a58, 0);
    AddStop(back, 0.8, 0x6a4020, 0);
    AddStop(back, 1, 0x2a140a, 0);
    Fill(cr, back);
    Rounded(cr, x, y, w, h, std::min(w, h) * 0.3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double shelfH = std::max(3.0, h * 0.1);
    cairo_rectangle(cr, x - 3, y + h - shelfH, w + 6, shelfH);
    cairo_pattern_t* shelf = cairo_pattern_create_linear(0, y + h - shelfH, 0, y + h);
    AddStop(shelf, 0, 0xd09a5a, 0.2);
    AddStop(shelf, 1, 0x6a3a1a, 0);
    Fill(cr, shelf);
}

// Vertical panel seams every `step` base pixels, lined up with the layout's left edge at ox.
void PanelSeams(cairo_t* cr, double w, double top, double bottom, double ox, double step, double alpha)
{
    for (double x = ox - step * std::floor(ox / step); x <= w; x += step)
    {
        cairo_rectangle(cr, x - 1, top, 2, bottom - top);
        cairo_set_source_rgba(cr, 0, 0, 0, alpha);
        cairo_fill(cr);
    }
}

// A velvet drape hanging in the band [x0, x1] from the top, gathered by a gold tie-back at
// tieY; `inner` is the edge that faces the room, where the cloth swings in.
void Drape(cairo_t* cr, double x0, double x1, double h, double tieY, double inner, uint32_t cloth)
{
    const double out = inner == x0 ? x1 : x0;
    const double waist = out + (inner - out) * 0.45;
    cairo_move_to(cr, out, 0);
    cairo_line_to(cr, inner, 0);
    cairo_curve_to(cr, inner, tieY * 0.5, waist, tieY * 0.8, waist, tieY);
    cairo_curve_to(cr, waist, tieY + 30, inner, h - 40, inner + (inner - out) * 0.1, h);
    cairo_line_to(cr, out, h);
    cairo_close_path(cr);
    cairo_pattern_t* folds = cairo_pattern_create_linear(std::min(x0, x1), 0, std::max(x0, x1), 0);
    for (int i = 0; i <= 8; ++i)
        AddStop(folds, i / 8.0, cloth, i % 2 == 0 ? -0.45 : 0.12);
    Fill(cr, folds);
    // A shadow along the room side, a pelmet across the top and the tie-back with its tassel.
    cairo_rectangle(cr, std::min(x0, x1), 0, std::fabs(x1 - x0), 14);
    cairo_pattern_t* pelmet = cairo_pattern_create_linear(0, 0, 0, 14);
    AddStop(pelmet, 0, cloth, 0.15);
    AddStop(pelmet, 1, cloth, -0.5);
    Fill(cr, pelmet);
    cairo_rectangle(cr, std::min(x0, x1), 12, std::fabs(x1 - x0), 3);
    Colour(cr, 0xe0b040);
    cairo_fill(cr);
    const double tx = waist + (inner - out) * 0.05;
    Rounded(cr, std::min(out, tx) - 2, tieY - 3, std::fabs(tx - out) + 4, 6, 3);
    cairo_pattern_t* cord = cairo_pattern_create_linear(0, tieY - 3, 0, tieY + 3);
    AddStop(cord, 0, 0xf0c850, 0.3);
    AddStop(cord, 1, 0x9a6a10, 0);
    Fill(cr, cord);
    cairo_move_to(cr, tx - 4, tieY + 14);
    cairo_line_to(cr, tx + 4, tieY + 14);
    cairo_line_to(cr, tx + 1.5, tieY + 2);
    cairo_line_to(cr, tx - 1.5, tieY + 2);
    cairo_close_path(cr);
    Colour(cr, 0xe0b040);
    cairo_fill(cr);
}

// A boarded floor's colours: the boards' gradient from the wall's foot down, and the skirting
// board's from its top edge down.
struct FloorColours
{
    uint32_t boardsTop, boardsBottom, skirtingTop, skirtingMiddle, skirtingBottom;
};
constexpr FloorColours kDayFloor = {0x7a4a28, 0x2a140a, 0xd8a868, 0x9a6a3a, 0x4a2a14};
constexpr FloorColours kNightFloor = {0x3a2418, 0x140c0c, 0x6a5a8a, 0x3a3058, 0x1a1430};

// Floorboards running into the room and a skirting board along the wall's foot at floorY, the
// boards meeting towards the layout's middle at ox + 240.
void BoardedFloor(cairo_t* cr, double w, double h, double floorY, double ox, const FloorColours& c)
{
    cairo_rectangle(cr, 0, floorY, w, h - floorY);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, floorY, 0, h);
    AddStop(floor, 0, c.boardsTop, 0);
    AddStop(floor, 1, c.boardsBottom, 0);
    Fill(cr, floor);
    const double vx = ox + kLayoutW / 2;
    for (double x = vx - 600; x <= vx + 600; x += 40)
    {
        cairo_move_to(cr, vx + (x - vx) * 0.25, floorY);
        cairo_line_to(cr, x, h + 60);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 0, floorY - 7, w, 7);
    cairo_pattern_t* skirting = cairo_pattern_create_linear(0, floorY - 7, 0, floorY);
    AddStop(skirting, 0, c.skirtingTop, 0.1);
    AddStop(skirting, 0.3, c.skirtingMiddle, 0);
    AddStop(skirting, 1, c.skirtingBottom, 0);
    Fill(cr, skirting);
}

// The room picture is wider and taller than the 480 x 320 layout, which stands in its middle:
// the strips beside and above it show on wider or taller displays, so the walls run on, drapes
// frame the room at the sides and a floor lies under it.
void Room(cairo_t* cr, double w, double h)
{
    const double ox = (w - kLayoutW) / 2, oy = (h - kLayoutH) / 2;
    // Panelled wooden walls with a warm light from above.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, oy, 0, oy + kLayoutH);
    AddStop(wall, 0, 0x7a4a2a, 0.05);
    AddStop(wall, 1, 0x3a1e10, 0);
    Fill(cr, wall);
    // The floor starts inside the layout, under the lowest niches, so the way out stands on it.
    const double floorY = oy + kLayoutH * 0.88;
    PanelSeams(cr, w, 0, floorY, ox, kLayoutW / 12.0, 0.18);
    cairo_pattern_t* light = cairo_pattern_create_radial(w / 2, oy - kLayoutH * 0.1, 10, w / 2,
                                                         oy - kLayoutH * 0.1, kLayoutH * 1.1);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.9, 0.6, 0.35);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.9, 0.6, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, light);
    BoardedFloor(cr, w, h, floorY, ox, kDayFloor);
    if (oy > 0)
    {
        // A cornice above the layout.
        cairo_rectangle(cr, 0, 0, w, oy);
        cairo_pattern_t* cornice = cairo_pattern_create_linear(0, 0, 0, oy);
        AddStop(cornice, 0, 0x2a140a, 0);
        AddStop(cornice, 1, 0x6a3a1e, 0);
        Fill(cr, cornice);
        cairo_rectangle(cr, 0, oy - 4, w, 4);
        Colour(cr, 0xc89a5a);
        cairo_fill(cr);
    }
    if (ox > 0)
        for (const auto& [x0, x1] : {std::pair{0.0, ox}, std::pair{w, w - ox}})
            Drape(cr, x0, x1, h, oy + kLayoutH * 0.55, x1, 0x9a1a2a);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);

    // The title plaque: a dark board in a gilt frame, hung by two cords from a brass nail.
    const double nailY = 4;
    for (double side : {-1.0, 1.0})
    {
        cairo_move_to(cr, kLayoutW / 2, nailY);
        cairo_line_to(cr, kLayoutW / 2 + side * 56, kPlaqueY + 4);
        cairo_set_source_rgba(cr, 0.85, 0.7, 0.3, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_arc(cr, kLayoutW / 2, nailY, 2.6, 0, kTau);
    cairo_pattern_t* nail =
        cairo_pattern_create_radial(kLayoutW / 2 - 0.8, nailY - 0.8, 0.2, kLayoutW / 2, nailY, 2.6);
    AddStop(nail, 0, 0xfff0b0, 0);
    AddStop(nail, 1, 0x8a5a18, 0);
    Fill(cr, nail);
    Rounded(cr, kPlaqueX, kPlaqueY, kPlaqueW, kPlaqueH, 6);
    cairo_pattern_t* gilt = cairo_pattern_create_linear(0, kPlaqueY, 0, kPlaqueY + kPlaqueH);
    AddStop(gilt, 0, 0xf0c860, 0.2);
    AddStop(gilt, 0.5, 0xb08020, 0);
    AddStop(gilt, 1, 0xe0b040, -0.1);
    Fill(cr, gilt);
    Rounded(cr, kPlaqueX + 3, kPlaqueY + 3, kPlaqueW - 6, kPlaqueH - 6, 4);
    cairo_pattern_t* board = cairo_pattern_create_linear(0, kPlaqueY, 0, kPlaqueY + kPlaqueH);
    AddStop(board, 0, 0x5a2a14, 0.1);
    AddStop(board, 1, 0x2a1008, 0);
    Fill(cr, board);

    // The trophy niche, an arched alcove of its own.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, kNicheX, kNicheY + kNicheH);
    cairo_line_to(cr, kNicheX, kNicheY + 40);
    cairo_curve_to(cr, kNicheX, kNicheY - 8, kNicheX + kNicheW, kNicheY - 8, kNicheX + kNicheW, kNicheY + 40);
    cairo_line_to(cr, kNicheX + kNicheW, kNicheY + kNicheH);
    cairo_close_path(cr);
    cairo_pattern_t* alcove = cairo_pattern_create_radial(kNicheX + kNicheW / 2, kNicheY + 40, 5,
                                                          kNicheX + kNicheW / 2, kNicheY + 40, kNicheW * 0.7);
    AddStop(alcove, 0, 0x3a2a6a, 0.25);
    AddStop(alcove, 1, 0x140a28, 0);
    Fill(cr, alcove);
    // Its sill, a little wider than the alcove, under the cover's foot.
    cairo_rectangle(cr, kNicheX - 7, kNicheY + kNicheH - 3, kNicheW + 14, 7);
    cairo_pattern_t* sill = cairo_pattern_create_linear(0, kNicheY + kNicheH - 3, 0, kNicheY + kNicheH + 4);
    AddStop(sill, 0, 0xd09a5a, 0.2);
    AddStop(sill, 1, 0x5a3418, 0);
    Fill(cr, sill);

    // A niche and shelf under every badge place and mirrored copy, and a pedestal per trophy.
    const double b = kRoomBadgeSize;
    for (int row = 0; row < 10; ++row)
        for (int x : {kPlaces[row].x, kPlaces[row].mirrorX})
            if (x >= 0)
                Niche(cr, x - 4, kPlaces[row].y - 3, b + 8, b + 9);
    for (int row = 10; row < 13; ++row)
    {
        const double x = kPlaces[row].x, y = kPlaces[row].y + kRoomTrophyH;
        cairo_rectangle(cr, x - 4, y - 2, kRoomTrophyW + 8, 6);
        cairo_pattern_t* top = cairo_pattern_create_linear(0, y - 2, 0, y + 4);
        AddStop(top, 0, 0xe8e0f0, 0);
        AddStop(top, 1, 0x6a6280, 0);
        Fill(cr, top);
    }
    Niche(cr, kPlaces[13].x - 5, kPlaces[13].y - 4, kAcedW + 10, kAcedH + 9);
    cairo_restore(cr);
}

// The stage number as rows of pips, each row centred, from the top row down.
constexpr int kPipRows[10][4] = {{1},       {2},       {1, 2},    {2, 2},    {2, 1, 2},
                                 {1, 2, 3}, {2, 3, 2}, {3, 2, 3}, {3, 3, 3}, {1, 2, 3, 4}};

// The room also draws most badges mirrored beside the originals, so a badge is symmetric about
// its vertical axis: the light falls from straight above and the stage number is shown as pips.
void Pips(cairo_t* cr, int number, double cx, double cy, double faceR)
{
    const int(&rows)[4] = kPipRows[(number - 1) % 10];
    int rowCount = 0, widest = 0;
    for (int n : rows)
        if (n > 0)
        {
            ++rowCount;
            widest = std::max(widest, n);
        }
    const bool dense = std::max(rowCount, widest) >= 4;
    const double step = faceR * (dense ? 0.4 : 0.52);
    const double pip = faceR * (dense ? 0.14 : 0.19);
    for (int row = 0; row < rowCount; ++row)
        for (int i = 0; i < rows[row]; ++i)
        {
            const double x = cx + (i - (rows[row] - 1) / 2.0) * step;
            const double y = cy + (row - (rowCount - 1) / 2.0) * step;
            cairo_arc(cr, x, y, pip, 0, kTau);
            Colour(cr, 0xffffff);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
            cairo_set_line_width(cr, std::max(0.5, pip * 0.35));
            cairo_stroke(cr);
        }
}

// A round medal with a ribbon, pips for the stage number.
void Badge(cairo_t* cr, const CelArgs& a, int index)
{
    const uint32_t c = kBadgeColours[index % 10];
    const double w = a.w, h = a.h, cx = w / 2, cy = h * 0.58, r = std::min(w, h) * 0.38;
    for (int side : {-1, 1})
    {
        cairo_move_to(cr, cx + side * r * 0.15, cy - r * 0.6);
        cairo_line_to(cr, cx + side * r * 0.95, 0);
        cairo_line_to(cr, cx + side * r * 0.35, 0);
        cairo_close_path(cr);
        Colour(cr, c);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_pattern_t* gold = cairo_pattern_create_radial(cx, cy - r * 0.45, 1, cx, cy, r);
    AddStop(gold, 0, 0xffe680, 0.4);
    AddStop(gold, 1, 0xb07a10, 0);
    Fill(cr, gold);
    cairo_arc(cr, cx, cy, r * 0.72, 0, kTau);
    cairo_pattern_t* face = cairo_pattern_create_radial(cx, cy - r * 0.35, 1, cx, cy, r * 0.72);
    AddStop(face, 0, c, 0.45);
    AddStop(face, 1, c, -0.25);
    Fill(cr, face);
    Pips(cr, index + 1, cx, cy, r * 0.72);
}

// A cup on a base: gold for the adventure, silver with laurels for the challenges, a crowned
// cup for the grandmaster, a wide red-gold bowl for acing every level.
void Cup(cairo_t* cr, const CelArgs& a, uint32_t metal, int emblem)
{
    const double w = a.w, h = a.h, cx = w / 2;
    const double cupTop = h * 0.18, cupH = h * 0.45, cupW = w * 0.62;
    // Handles.
    for (int side : {-1, 1})
    {
        cairo_arc(cr, cx + side * cupW * 0.5, cupTop + cupH * 0.3, cupW * 0.2, 0, kTau);
        Colour(cr, metal, 1);
        cairo_set_line_width(cr, std::max(1.5, w * 0.05));
        cairo_stroke(cr);
    }
    cairo_move_to(cr, cx - cupW / 2, cupTop);
    cairo_line_to(cr, cx + cupW / 2, cupTop);
    cairo_curve_to(cr, cx + cupW / 2, cupTop + cupH, cx + cupW * 0.1, cupTop + cupH, cx + cupW * 0.08,
                   cupTop + cupH * 1.1);
    cairo_line_to(cr, cx - cupW * 0.08, cupTop + cupH * 1.1);
    cairo_curve_to(cr, cx - cupW * 0.1, cupTop + cupH, cx - cupW / 2, cupTop + cupH, cx - cupW / 2, cupTop);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - cupW / 2, 0, cx + cupW / 2, 0);
    AddStop(body, 0, metal, -0.35);
    AddStop(body, 0.35, metal, 0.55);
    AddStop(body, 1, metal, -0.4);
    Fill(cr, body);
    // Stem and base.
    cairo_rectangle(cr, cx - w * 0.06, cupTop + cupH * 1.1, w * 0.12, h * 0.14);
    Colour(cr, metal);
    cairo_fill(cr);
    Rounded(cr, cx - w * 0.3, h * 0.82, w * 0.6, h * 0.16, 2);
    cairo_pattern_t* base = cairo_pattern_create_linear(0, h * 0.82, 0, h);
    AddStop(base, 0, 0x5a3a2a, 0.2);
    AddStop(base, 1, 0x2a140a, 0);
    Fill(cr, base);
    const double ex = cx, ey = cupTop + cupH * 0.42, er = cupW * 0.2;
    switch (emblem)
    {
    case 0: // star
        for (int i = 0; i < 10; ++i)
        {
            const double ang = -kTau / 4 + i * kTau / 10, rr = i % 2 == 0 ? er : er * 0.45;
            cairo_line_to(cr, ex + rr * std::cos(ang), ey + rr * std::sin(ang));
        }
        cairo_close_path(cr);
        Colour(cr, 0xfff8d0);
        cairo_fill(cr);
        break;
    case 1: // laurel ring
        cairo_arc(cr, ex, ey, er, kTau * 0.15, kTau * 0.85);
        Colour(cr, 0x3a8a3a);
        cairo_set_line_width(cr, er * 0.45);
        cairo_stroke(cr);
        break;
    default: // crown
        cairo_move_to(cr, ex - er, ey + er * 0.6);
        cairo_line_to(cr, ex - er, ey - er * 0.4);
        cairo_line_to(cr, ex - er * 0.5, ey + er * 0.1);
        cairo_line_to(cr, ex, ey - er * 0.7);
        cairo_line_to(cr, ex + er * 0.5, ey + er * 0.1);
        cairo_line_to(cr, ex + er, ey - er * 0.4);
        cairo_line_to(cr, ex + er, ey + er * 0.6);
        cairo_close_path(cr);
        Colour(cr, 0xe83a3a);
        cairo_fill(cr);
        break;
    }
}

void AcedBowl(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h;
    cairo_move_to(cr, w * 0.05, h * 0.12);
    cairo_line_to(cr, w * 0.95, h * 0.12);
    cairo_curve_to(cr, w * 0.95, h * 0.7, w * 0.6, h * 0.72, w * 0.55, h * 0.75);
    cairo_line_to(cr, w * 0.45, h * 0.75);
    cairo_curve_to(cr, w * 0.4, h * 0.72, w * 0.05, h * 0.7, w * 0.05, h * 0.12);
    cairo_close_path(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(body, 0, 0xd83a2a, -0.3);
    AddStop(body, 0.4, 0xffb040, 0.3);
    AddStop(body, 1, 0xd83a2a, -0.3);
    Fill(cr, body);
    Rounded(cr, w * 0.3, h * 0.75, w * 0.4, h * 0.25, 2);
    Colour(cr, 0x5a2a1a);
    cairo_fill(cr);
    Label(cr, a.fonts, "ACE", w / 2, h * 0.55, h * 0.36, 0xfff0a0);
}

// Glazed wooden doors covering the trophy niche until it is earned: an arched glass pane over
// both doors through which the great cup waits in the dark, a raised panel under it in each, a dark
// moulding with a light bevel along the arch, a rail along their foot, and a padlock on a
// riveted brass plate where the doors meet.
void Cover(cairo_t* cr, const CelArgs& a)
{
    const double w = a.w, h = a.h, cx = w / 2;
    auto arch = [&](double inset, double foot)
    {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, inset, foot);
        cairo_line_to(cr, inset, 40);
        cairo_curve_to(cr, inset, -8 + inset * 1.6, w - inset, -8 + inset * 1.6, w - inset, 40);
        cairo_line_to(cr, w - inset, foot);
        cairo_close_path(cr);
    };
    arch(0, h);
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(wood, 0, 0x9a6a3a, 0.1);
    AddStop(wood, 1, 0x5a3418, 0);
    Fill(cr, wood);
    // The glass: dark, deeper at its foot, with the cup standing behind it.
    const double glassFoot = h * 0.68;
    arch(12, glassFoot);
    cairo_pattern_t* glass = cairo_pattern_create_linear(0, 10, 0, glassFoot);
    AddStop(glass, 0, 0x3a2a30, 0);
    AddStop(glass, 1, 0x1a1014, 0);
    Fill(cr, glass);
    cairo_save(cr);
    arch(12, glassFoot);
    cairo_clip(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, 36, 2, cx, 36, 44);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.8, 0.4, 0.35);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.4, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, glow);
    cairo_save(cr);
    cairo_translate(cr, cx - 24, 15);
    cairo_push_group(cr);
    CelArgs cup = a;
    cup.w = 48;
    cup.h = 50;
    Cup(cr, cup, 0xf0c040, 0);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.7);
    cairo_restore(cr);
    // The case's floor the cup stands on, its lit front edge along the glass's foot.
    const double floorTop = 64;
    cairo_rectangle(cr, 0, floorTop, w, glassFoot - floorTop);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, floorTop, 0, glassFoot);
    AddStop(floor, 0, 0xc08a50, 0.1);
    AddStop(floor, 1, 0x8a5a2e, 0);
    Fill(cr, floor);
    // A reflection across the pane.
    cairo_move_to(cr, 30, 10);
    cairo_line_to(cr, 48, 10);
    cairo_line_to(cr, 22, glassFoot);
    cairo_line_to(cr, 4, glassFoot);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
    arch(12, glassFoot);
    Colour(cr, 0x3a2010);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The doors meet in their stiles under the glass; the pane above is one piece, so nothing
    // crosses the cup behind it.
    cairo_rectangle(cr, cx - 2.5, glassFoot, 5, h - glassFoot);
    cairo_pattern_t* stile = cairo_pattern_create_linear(cx - 2.5, 0, cx + 2.5, 0);
    AddStop(stile, 0, 0x9a6a3a, 0.15);
    AddStop(stile, 1, 0x5a3418, 0);
    Fill(cr, stile);
    cairo_rectangle(cr, cx - 0.5, glassFoot, 1, h - glassFoot);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    // Under the glass two raised panels in each door, joinery rather than a plate to write on:
    // each lighter than its door, lit along its top and left edge, shaded along its foot and right
    // edge, with a carved lozenge in its middle. The padlock's plate keeps clear of them.
    const double panelTop = glassFoot + 5, panelH = h - glassFoot - 18;
    const double doorW = cx - 20, gap = 4, lockGap = 9;
    for (double door0 : {14.0, cx + 6})
    {
        const bool left = door0 < cx;
        const double from = left ? door0 : door0 + lockGap - 6,
                     to = left ? door0 + doorW - lockGap + 6 : door0 + doorW;
        const double pw = (to - from - gap) / 2;
        for (double x0 : {from, from + pw + gap})
        {
            Rounded(cr, x0, panelTop, pw, panelH, 1.5);
            cairo_pattern_t* face = cairo_pattern_create_linear(0, panelTop, 0, panelTop + panelH);
            AddStop(face, 0, 0xb07a44, 0.1);
            AddStop(face, 1, 0x8a5a2e, 0);
            Fill(cr, face);
            cairo_set_line_width(cr, 1);
            cairo_move_to(cr, x0 + 0.5, panelTop + panelH - 0.5);
            cairo_line_to(cr, x0 + 0.5, panelTop + 0.5);
            cairo_line_to(cr, x0 + pw - 0.5, panelTop + 0.5);
            cairo_set_source_rgba(cr, 1.0, 0.88, 0.65, 0.55);
            cairo_stroke(cr);
            cairo_move_to(cr, x0 + pw - 0.5, panelTop + 0.5);
            cairo_line_to(cr, x0 + pw - 0.5, panelTop + panelH - 0.5);
            cairo_line_to(cr, x0 + 0.5, panelTop + panelH - 0.5);
            cairo_set_source_rgba(cr, 0.16, 0.08, 0.03, 0.7);
            cairo_stroke(cr);
            const double mx = x0 + pw / 2, my = panelTop + panelH / 2, rx = std::min(pw * 0.3, 7.0),
                         ry = panelH * 0.3;
            cairo_move_to(cr, mx - rx, my);
            cairo_line_to(cr, mx, my - ry);
            cairo_line_to(cr, mx + rx, my);
            cairo_line_to(cr, mx, my + ry);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 0.23, 0.12, 0.05, 0.55);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1.0, 0.85, 0.6, 0.35);
            cairo_set_line_width(cr, 0.6);
            cairo_stroke(cr);
        }
    }
    arch(2, h);
    cairo_set_source_rgba(cr, 1.0, 0.85, 0.6, 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    arch(0.75, h);
    Colour(cr, 0x3a2010);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The rail along the foot, lit on its top.
    cairo_rectangle(cr, 0, h - 9, w, 9);
    cairo_pattern_t* rail = cairo_pattern_create_linear(0, h - 9, 0, h);
    AddStop(rail, 0, 0xd09a5a, 0.2);
    AddStop(rail, 1, 0x4a2a12, 0);
    Fill(cr, rail);
    // Padlock on its plate where the doors meet, with a soft shadow: drawn smaller, wholly on the
    // doors, a clear band of wood between it and the glass's foot above and the rail below.
    const double cy = h - 22;
    const double lockScale = 0.6;
    const double plateH = 29 * lockScale;
    cairo_save(cr);
    cairo_translate(cr, cx, (glassFoot + h - 9 - plateH) / 2);
    cairo_scale(cr, lockScale, lockScale);
    cairo_translate(cr, -cx, -(cy - 18.5));
    Rounded(cr, cx - 12, cy - 17, 24, 30, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    Rounded(cr, cx - 11.5, cy - 18.5, 23, 29, 5);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, cy - 18.5, 0, cy + 10.5);
    AddStop(plate, 0, 0xc89448, 0.1);
    AddStop(plate, 1, 0x6a4418, 0);
    Fill(cr, plate);
    Rounded(cr, cx - 11.5, cy - 18.5, 23, 29, 5);
    Colour(cr, 0x3a2010);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double rx : {-8.0, 8.0})
        for (double ry : {-15.0, 7.0})
        {
            cairo_arc(cr, cx + rx, cy + ry, 1.1, 0, kTau);
            Colour(cr, 0x4a2a10);
            cairo_fill(cr);
        }
    cairo_arc(cr, cx, cy - 6, 5.5, kTau / 2, kTau);
    cairo_set_line_width(cr, 2.2);
    Colour(cr, 0xb0b8c8);
    cairo_stroke(cr);
    Rounded(cr, cx - 8.5, cy - 6, 17, 14, 2.5);
    cairo_pattern_t* body = cairo_pattern_create_linear(cx - 8.5, 0, cx + 8.5, 0);
    AddStop(body, 0, 0xf0c040, 0.35);
    AddStop(body, 1, 0xf0c040, -0.3);
    Fill(cr, body);
    Rounded(cr, cx - 8.5, cy - 6, 17, 14, 2.5);
    Colour(cr, 0x6a4a10);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy + 0.5, 1.8, 0, kTau);
    Colour(cr, 0x3a2a10);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The second pack's room at night, in base pixels of the 480 x 320 layout. The masters' portraits
// hang on an even grid, the same on either wall: two rows of three frames a side, every picture
// kPortraitW x kPortraitH (top-left corners below); the right wall's lower middle place holds a
// wall clock. The same places as the progress screen's PROGRESS_PORTRAIT_* constants. Then the
// trophy table with its hole, and the mantel the three master trophies stand on.
constexpr int kPortraitW = 32, kPortraitH = 44;
constexpr int kGridColumns[6] = {16, 68, 120, 328, 380, 432};
constexpr int kGridRows[2] = {28, 210};
constexpr int kClockColumn = 4, kClockRow = 1;
// The clock hangs a little towards the inner frame and smaller than a frame: a speech bubble
// beside the outer frame, its tail reaching that frame, then covers it whole instead of leaving
// a sliver of its rim showing (the progress screen's kClock).
constexpr double kClockShift = -4, kClockRadius = 14;
constexpr double kHoleX = 240, kHoleY = 216;
constexpr double kTableLeft = 191, kTableFloorY = 292;
constexpr double kMantelY = 92;
constexpr double kPyramidX = 350, kPyramidFootY = 306; // the floor pyramid's foot
constexpr double kSidePlinthH = 10; // the side trophies' bases (RoomTrophies stands them on these)
constexpr double kLancetStrip = 16; // base pixels beside the layout on a 4:3 display
// The brass nameplate under every frame, the progress screen engraves the master's name on it
// (ProgressScreen::kNamePlate*): centred under the frame, its top kNamePlateGap below the
// picture.
constexpr double kNamePlateW = 48, kNamePlateH = 10, kNamePlateGap = 5;
// The place beside the clock holds the longest name: its plate is wider
// (ProgressScreen::kWideNamePlateWidth).
constexpr double kWideNamePlateW = 68;
constexpr int kWidePlateColumn = 3, kWidePlateRow = 1;

// A tall arched window in the band [x0, x0 + w] of the wall: the night sky with a few stars,
// mullions and a stone sill; the moonlight falls from it onto the floor at floorY.
void NightWindow(cairo_t* cr, double x0, double top, double w, double bottom, double floorY, bool moon)
{
    const double r = w / 2;
    const double rim = std::min(3.0, w / 6); // the stone surround
    auto arch = [&](double inset)
    {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0 + inset, bottom);
        cairo_line_to(cr, x0 + inset, top + r);
        cairo_arc(cr, x0 + r, top + r, r - inset, kTau / 2, kTau);
        cairo_line_to(cr, x0 + w - inset, bottom);
        cairo_close_path(cr);
    };
    arch(0);
    Colour(cr, 0x3a3058);
    cairo_fill(cr);
    arch(rim);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(sky, 0, 0x0a1440, 0);
    AddStop(sky, 1, 0x2a3a7a, 0);
    Fill(cr, sky);
    cairo_save(cr);
    arch(rim);
    cairo_clip(cr);
    if (moon)
    {
        cairo_arc(cr, x0 + r, top + r * 1.2, r * 0.3, 0, kTau);
        Colour(cr, 0xf0ecd0);
        cairo_fill(cr);
    }
    unsigned seed = unsigned(x0 * 7 + top);
    for (int i = 0; i < 9; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        const double sx = x0 + rim + 1 + (seed >> 8) % unsigned(std::max(1.0, w - 2 * rim - 2));
        seed = seed * 1103515245u + 12345u;
        const double sy = top + 6 + (seed >> 8) % unsigned(std::max(1.0, bottom - top - 12));
        cairo_arc(cr, sx, sy, 0.7, 0, kTau);
        cairo_set_source_rgba(cr, 1, 1, 0.9, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // Mullions: one upright and two bars.
    cairo_rectangle(cr, x0 + r - 0.75, top + rim, 1.5, bottom - top - rim);
    for (double y : {top + (bottom - top) * 0.45, top + (bottom - top) * 0.75})
        cairo_rectangle(cr, x0 + rim, y - 0.75, w - 2 * rim, 1.5);
    Colour(cr, 0x241a3a);
    cairo_fill(cr);
    cairo_rectangle(cr, x0 - rim / 2, bottom, w + rim, 5);
    Colour(cr, 0x6a6288);
    cairo_fill(cr);
    // The moonlight on the floor.
    cairo_move_to(cr, x0 + 3, bottom + 5);
    cairo_line_to(cr, x0 + w - 3, bottom + 5);
    cairo_line_to(cr, x0 + w + 10, floorY + 30);
    cairo_line_to(cr, x0 - 10, floorY + 30);
    cairo_close_path(cr);
    cairo_pattern_t* beam = cairo_pattern_create_linear(0, bottom, 0, floorY + 30);
    cairo_pattern_add_color_stop_rgba(beam, 0, 0.6, 0.65, 1, 0.12);
    cairo_pattern_add_color_stop_rgba(beam, 1, 0.6, 0.65, 1, 0);
    Fill(cr, beam);
}

// A picture light over a frame whose top-left corner is (x, y): a brass hood on a short arm,
// washing the wall and the frame's top with a warm light.
void PictureLight(cairo_t* cr, double x, double y)
{
    const double cx = x + kPortraitW / 2.0, hoodY = y - 12;
    cairo_move_to(cr, cx - 6, hoodY + 3);
    cairo_line_to(cr, cx + 6, hoodY + 3);
    cairo_line_to(cr, cx + 22, y + kPortraitH * 0.8);
    cairo_line_to(cr, cx - 22, y + kPortraitH * 0.8);
    cairo_close_path(cr);
    cairo_pattern_t* wash = cairo_pattern_create_linear(0, hoodY, 0, y + kPortraitH * 0.8);
    cairo_pattern_add_color_stop_rgba(wash, 0, 1, 0.85, 0.55, 0.3);
    cairo_pattern_add_color_stop_rgba(wash, 1, 1, 0.85, 0.55, 0);
    Fill(cr, wash);
    cairo_rectangle(cr, cx - 0.75, hoodY + 2, 1.5, y - 4 - hoodY - 2);
    Colour(cr, 0x5a4a30);
    cairo_fill(cr);
    Rounded(cr, cx - 8, hoodY, 16, 4, 2);
    cairo_pattern_t* hood = cairo_pattern_create_linear(0, hoodY, 0, hoodY + 4);
    AddStop(hood, 0, 0xd8b060, 0.3);
    AddStop(hood, 1, 0x6a4a18, 0);
    Fill(cr, hood);
    cairo_rectangle(cr, cx - 7, hoodY + 3.5, 14, 1);
    Colour(cr, 0xfff0c0, 0.9);
    cairo_fill(cr);
}

// The velvet curtain drawn across a frame's canvas at (x, y) until its master's portrait is
// unveiled: two plum halves in soft folds meeting in the middle, a gilt rod and a swagged pelmet
// at the top, a gold fringe along the hem and a tassel where the halves meet.
void FrameCurtain(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // The folds: a band of light and shade every few pixels across each half, mirrored.
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* folds = cairo_pattern_create_linear(x, 0, x + w, 0);
    constexpr int kFolds = 6;
    for (int i = 0; i <= kFolds; ++i)
    {
        const double at = double(i) / kFolds;
        const bool crest = i % 2 == 1;
        const double lit = 0.35 - 0.5 * std::abs(at - 0.3); // lit from the upper left
        AddStop(folds, at, 0x7a2a5a, crest ? lit : -0.45);
    }
    Fill(cr, folds);
    // The parting down the middle, and the halves drawn in a little towards the hem.
    cairo_move_to(cr, x + w / 2, y + 4);
    cairo_curve_to(cr, x + w / 2 - 1, y + h * 0.5, x + w / 2 + 1, y + h * 0.7, x + w / 2, y + h);
    Colour(cr, 0x2a0a20, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Light falling from the picture light onto the curtain's top, dark towards the hem.
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* light = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.85, 0.6, 0.25);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 0.85, 0.6, 0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.35);
    Fill(cr, light);
    // The pelmet: three swags hanging from the rod.
    for (int i = 0; i < 3; ++i)
    {
        const double sx = x + i * w / 3, sw = w / 3;
        cairo_move_to(cr, sx, y + 1.5);
        cairo_curve_to(cr, sx + sw * 0.2, y + 8, sx + sw * 0.8, y + 8, sx + sw, y + 1.5);
        cairo_close_path(cr);
        cairo_pattern_t* swag = cairo_pattern_create_linear(0, y, 0, y + 7);
        AddStop(swag, 0, 0x9a3a70, 0.2);
        AddStop(swag, 1, 0x5a1a40, 0);
        FillOutlined(cr, swag, 0xe0b850, 0.9, 0.7);
    }
    // The rod.
    cairo_rectangle(cr, x, y, w, 2);
    cairo_pattern_t* rod = cairo_pattern_create_linear(0, y, 0, y + 2);
    AddStop(rod, 0, 0xf0d080, 0.2);
    AddStop(rod, 1, 0x8a6420, 0);
    Fill(cr, rod);
    // The fringe along the hem: a gilt band and short tassels.
    cairo_rectangle(cr, x, y + h - 3, w, 1.2);
    Colour(cr, 0xe0b850);
    cairo_fill(cr);
    for (double fx = x + 1; fx < x + w; fx += 2)
        cairo_rectangle(cr, fx, y + h - 1.8, 1, 1.8);
    Colour(cr, 0xc89a38);
    cairo_fill(cr);
    // A gold tassel where the halves meet, on a short cord.
    const double tx = x + w / 2, ty = y + h * 0.52;
    cairo_move_to(cr, tx, ty - 6);
    cairo_line_to(cr, tx, ty);
    Colour(cr, 0xe0b850);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, tx, ty + 0.5, 1.6, 0, kTau);
    Colour(cr, 0xf0cc60);
    cairo_fill(cr);
    cairo_move_to(cr, tx - 1.2, ty + 1.5);
    cairo_line_to(cr, tx + 1.2, ty + 1.5);
    cairo_line_to(cr, tx + 2, ty + 6);
    cairo_line_to(cr, tx - 2, ty + 6);
    cairo_close_path(cr);
    cairo_pattern_t* tassel = cairo_pattern_create_linear(tx - 2, 0, tx + 2, 0);
    AddStop(tassel, 0, 0xf0cc60, 0.2);
    AddStop(tassel, 1, 0x9a7020, 0);
    Fill(cr, tassel);
    cairo_restore(cr);
}

// A gilt frame 4 pixels wide around a portrait's place at (x, y) with a bevel lit from above, a
// curtain over its canvas, and a small brass nameplate plateW wide under it.
void PortraitFrame(cairo_t* cr, double x, double y, double plateW)
{
    const double w = kPortraitW, h = kPortraitH;
    Rounded(cr, x - 3, y - 2, w + 8, h + 8, 2);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
    cairo_fill(cr);
    Rounded(cr, x - 4, y - 4, w + 8, h + 8, 2);
    cairo_pattern_t* gilt = cairo_pattern_create_linear(x - 4, y - 4, x + w + 4, y + h + 4);
    AddStop(gilt, 0, 0xe0b850, 0.2);
    AddStop(gilt, 0.5, 0x9a7020, 0);
    AddStop(gilt, 1, 0xe0b850, -0.2);
    Fill(cr, gilt);
    cairo_rectangle(cr, x - 3.5, y - 3.5, w + 7, h + 7);
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.5);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    cairo_rectangle(cr, x - 1, y - 1, w + 2, h + 2);
    Colour(cr, 0x4a3410);
    cairo_fill(cr);
    FrameCurtain(cr, x, y, w, h);
    // The nameplate: polished brass with a darker rim and a pin at either end, left clear for
    // the engraving.
    const double plateX = x + (w - plateW) / 2, plateY = y + h + kNamePlateGap;
    Rounded(cr, plateX + 0.5, plateY + 1, plateW, kNamePlateH, 1.5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    Rounded(cr, plateX, plateY, plateW, kNamePlateH, 1.5);
    Colour(cr, 0x7a5a1a);
    cairo_fill(cr);
    Rounded(cr, plateX + 0.7, plateY + 0.7, plateW - 1.4, kNamePlateH - 1.4, 1);
    cairo_pattern_t* plate = cairo_pattern_create_linear(0, plateY, 0, plateY + kNamePlateH);
    AddStop(plate, 0, 0xf0d890, 0.1);
    AddStop(plate, 1, 0xc8a050, 0);
    Fill(cr, plate);
    for (double pinX : {plateX + 2.2, plateX + plateW - 2.2})
    {
        cairo_arc(cr, pinX, plateY + kNamePlateH / 2, 0.8, 0, kTau);
        Colour(cr, 0x7a5a1a);
        cairo_fill(cr);
    }
}

// A round wall clock of radius r centred on (cx, cy): a gilt rim, a pale face with twelve marks,
// and its hands at ten past ten.
void WallClock(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx + 1, cy + 2, r, 0, kTau);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, kTau);
    cairo_pattern_t* rim = cairo_pattern_create_linear(cx - r, cy - r, cx + r, cy + r);
    AddStop(rim, 0, 0xe0b850, 0.2);
    AddStop(rim, 0.5, 0x9a7020, 0);
    AddStop(rim, 1, 0xe0b850, -0.2);
    Fill(cr, rim);
    const double face = r - 3.5;
    cairo_arc(cr, cx, cy, face, 0, kTau);
    cairo_pattern_t* dial = cairo_pattern_create_radial(cx - face * 0.3, cy - face * 0.3, 1, cx, cy, face);
    AddStop(dial, 0, 0xf4ecd4, 0.05);
    AddStop(dial, 1, 0xc8b890, 0);
    Fill(cr, dial);
    Colour(cr, 0x3a2a1a);
    for (int i = 0; i < 12; ++i)
    {
        const double a = i * kTau / 12, inner = face * (i % 3 == 0 ? 0.7 : 0.8);
        cairo_move_to(cr, cx + std::cos(a) * inner, cy + std::sin(a) * inner);
        cairo_line_to(cr, cx + std::cos(a) * face * 0.9, cy + std::sin(a) * face * 0.9);
    }
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The hour hand towards ten, the minute hand towards two.
    const double hour = -kTau / 4 - kTau * 2 / 12, minute = -kTau / 4 + kTau * 2 / 12;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(hour) * face * 0.5, cy + std::sin(hour) * face * 0.5);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(minute) * face * 0.75, cy + std::sin(minute) * face * 0.75);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_arc(cr, cx, cy, 1.5, 0, kTau);
    Colour(cr, 0x9a7020);
    cairo_fill(cr);
}

// Fills the current path as a rounded upright lit from the left: shaded at its edges (left,
// right), brightest `at` of the way across [x0, x1].
void FillRound(cairo_t* cr, double x0, double x1, uint32_t left, double at, uint32_t lit, uint32_t right)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, left, 0);
    AddStop(p, at, lit, 0);
    AddStop(p, 1, right, 0);
    Fill(cr, p);
}

// A warm light around (cx, cy), fading out at radius: coreAlpha at its middle,
// midAlpha midAt of the way out.
void WarmHalo(cairo_t* cr, double cx, double cy, double radius, double coreAlpha, double midAt,
              double midAlpha)
{
    cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, 1, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(halo, 0, 1, 0.8, 0.45, coreAlpha);
    cairo_pattern_add_color_stop_rgba(halo, midAt, 1, 0.75, 0.4, midAlpha);
    cairo_pattern_add_color_stop_rgba(halo, 1, 1, 0.75, 0.4, 0);
    cairo_rectangle(cr, cx - radius, cy - radius, 2 * radius, 2 * radius);
    Fill(cr, halo);
}

// A candle sconce on the wall at (cx, cy), the flame's foot: an iron backplate, a curled arm with
// its drip pan, a cream candle and its flame in a warm halo that lights the wall around it.
void Sconce(cairo_t* cr, double cx, double cy)
{
    WarmHalo(cr, cx, cy - 3, 44, 0.4, 0.35, 0.14);
    Rounded(cr, cx - 3.5, cy + 8, 7, 16, 3.5);
    cairo_pattern_t* back = cairo_pattern_create_linear(cx - 3.5, 0, cx + 3.5, 0);
    AddStop(back, 0, 0x3a3050, 0.15);
    AddStop(back, 0.5, 0x7a6a90, 0);
    AddStop(back, 1, 0x2a2238, 0);
    Fill(cr, back);
    cairo_move_to(cr, cx, cy + 18);
    cairo_curve_to(cr, cx + 7, cy + 18, cx + 7, cy + 12, cx, cy + 11);
    cairo_set_line_width(cr, 1.5);
    Colour(cr, 0x2a2238);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy + 10);
    cairo_scale(cr, 6, 1.8);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
    cairo_pattern_t* pan = cairo_pattern_create_linear(0, cy + 8, 0, cy + 12);
    AddStop(pan, 0, 0xd8b060, 0.2);
    AddStop(pan, 1, 0x6a4a18, 0);
    Fill(cr, pan);
    cairo_rectangle(cr, cx - 2, cy, 4, 9);
    cairo_pattern_t* wax = cairo_pattern_create_linear(cx - 2, 0, cx + 2, 0);
    AddStop(wax, 0, 0xfff4dc, 0);
    AddStop(wax, 1, 0xc8b088, 0);
    Fill(cr, wax);
    cairo_move_to(cr, cx, cy - 7);
    cairo_curve_to(cr, cx + 2.5, cy - 3, cx + 2.2, cy - 0.5, cx, cy - 0.3);
    cairo_curve_to(cr, cx - 2.2, cy - 0.5, cx - 2.5, cy - 3, cx, cy - 7);
    cairo_pattern_t* flame = cairo_pattern_create_radial(cx, cy - 2, 0.3, cx, cy - 3, 4);
    AddStop(flame, 0, 0xffffff, 0);
    AddStop(flame, 0.5, 0xffe08a, 0);
    AddStop(flame, 1, 0xff9a30, 0);
    Fill(cr, flame);
}

// A small gold pyramid standing on the floor, its foot's middle at (cx, footY): a warm halo
// around it, its shadow on the boards, the lit left face and the shaded right one with their
// courses of stone, and a bright capstone.
void FloorPyramid(cairo_t* cr, double cx, double footY)
{
    const double halfW = 15, height = 22;
    WarmHalo(cr, cx, footY - 9, 28, 0.45, 0.45, 0.16);
    cairo_save(cr);
    cairo_translate(cr, cx + 3, footY);
    cairo_scale(cr, halfW + 6, 3);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(cx + 3, footY, 1, cx + 3, footY, halfW + 6);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    Fill(cr, shadow);
    // The faces: the ridge a little right of the middle, as seen from the left.
    const double apexX = cx + 1, apexY = footY - height, ridgeX = cx + 4;
    // A path from the apex down to two points of the foot's line or below the apex.
    const auto face = [&](double x1, double y1, double x2, double y2)
    {
        cairo_move_to(cr, apexX, apexY);
        cairo_line_to(cr, x1, y1);
        cairo_line_to(cr, x2, y2);
        cairo_close_path(cr);
    };
    face(ridgeX, footY, cx - halfW, footY);
    cairo_pattern_t* lit = cairo_pattern_create_linear(cx - halfW, footY, apexX, apexY);
    AddStop(lit, 0, 0xf0c040, -0.1);
    AddStop(lit, 0.6, 0xf0c040, 0.35);
    AddStop(lit, 1, 0xf0c040, 0.6);
    Fill(cr, lit);
    face(cx + halfW, footY, ridgeX, footY);
    cairo_pattern_t* shade = cairo_pattern_create_linear(ridgeX, 0, cx + halfW, 0);
    AddStop(shade, 0, 0xc08a28, 0);
    AddStop(shade, 1, 0x6a4410, 0);
    Fill(cr, shade);
    // Courses of stone across both faces, and the capstone's light.
    cairo_save(cr);
    face(cx + halfW, footY, cx - halfW, footY);
    cairo_clip(cr);
    for (int course = 1; course < 4; ++course)
    {
        const double y = apexY + height * (0.25 + course * 0.19);
        cairo_move_to(cr, cx - halfW, y);
        cairo_line_to(cr, cx + halfW, y);
    }
    Colour(cr, 0x6a4410, 0.45);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    face(cx + halfW, apexY + height * 0.25 + 1, cx - halfW, apexY + height * 0.25 + 1);
    cairo_pattern_t* cap = cairo_pattern_create_radial(apexX, apexY + 3, 0.5, apexX, apexY + 3, 7);
    AddStop(cap, 0, 0xffffff, 0);
    AddStop(cap, 1, 0xffe08a, 0, 0.6);
    Fill(cr, cap);
    cairo_restore(cr);
    face(cx + halfW, footY, cx - halfW, footY);
    Colour(cr, 0x5a3a10, 0.8);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
}

// The mantel shelf across [x, x + w] with its top at y, deep enough to stand trophies on: a lit
// top face, a moulded front edged with a gilt bead, carved brackets under it and its shadow on
// the wall.
void MantelShelf(cairo_t* cr, double x, double y, double w)
{
    cairo_rectangle(cr, x + 4, y + 11, w - 8, 10);
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, y + 11, 0, y + 21);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.45);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    Fill(cr, shadow);
    // Corbels: a capped block narrowing to a scroll, a gilt boss on the scroll.
    for (double bx : {x + 14, x + w - 14})
    {
        cairo_move_to(cr, bx - 5, y + 11);
        cairo_line_to(cr, bx + 5, y + 11);
        cairo_curve_to(cr, bx + 5, y + 18, bx + 3, y + 20, bx + 3.5, y + 24);
        cairo_line_to(cr, bx - 3.5, y + 24);
        cairo_curve_to(cr, bx - 3, y + 20, bx - 5, y + 18, bx - 5, y + 11);
        cairo_close_path(cr);
        FillRound(cr, bx - 5, bx + 5, 0x3a3058, 0.35, 0x9a8ab8, 0x2a2240);
        cairo_arc(cr, bx, y + 25, 3.5, 0, kTau);
        cairo_pattern_t* scroll = cairo_pattern_create_radial(bx - 1, y + 24, 0.5, bx, y + 25, 3.5);
        AddStop(scroll, 0, 0xb8acd0, 0);
        AddStop(scroll, 1, 0x3a3058, 0);
        Fill(cr, scroll);
        cairo_arc(cr, bx, y + 25, 1.3, 0, kTau);
        Colour(cr, 0xd8b060);
        cairo_fill(cr);
        cairo_rectangle(cr, bx - 5.5, y + 11, 11, 2);
        Colour(cr, 0x6a5a8a);
        cairo_fill(cr);
    }
    // The top face, seen a little from above, then the front: a rounded nose over a cove.
    cairo_move_to(cr, x + 3, y);
    cairo_line_to(cr, x + w - 3, y);
    cairo_line_to(cr, x + w, y + 3);
    cairo_line_to(cr, x, y + 3);
    cairo_close_path(cr);
    cairo_pattern_t* top = cairo_pattern_create_linear(0, y, 0, y + 3);
    AddStop(top, 0, 0x9a8ab8, 0);
    AddStop(top, 1, 0xc8bce0, 0);
    Fill(cr, top);
    cairo_rectangle(cr, x, y + 3, w, 8);
    cairo_pattern_t* front = cairo_pattern_create_linear(0, y + 3, 0, y + 11);
    AddStop(front, 0, 0xd8cce8, 0);
    AddStop(front, 0.25, 0x8a7aa8, 0);
    AddStop(front, 0.6, 0x4a3e6a, 0);
    AddStop(front, 1, 0x2a2240, 0);
    Fill(cr, front);
    cairo_rectangle(cr, x, y + 7, w, 1);
    Colour(cr, 0xd8b060, 0.9);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y + 3, w, 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
}

// A stepped plinth of width w centred on cx from topY to its foot at footY: a lit cap, a
// panelled die with a gilt plaque and a base moulding.
void Plinth(cairo_t* cr, double cx, double topY, double footY, double w)
{
    const double capH = 4, baseH = 4;
    auto slab = [&](double y, double h, double sw)
    {
        Rounded(cr, cx - sw / 2, y, sw, h, 1);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
        AddStop(p, 0, 0xd8cce8, 0);
        AddStop(p, 0.35, 0x8a7aa8, 0);
        AddStop(p, 1, 0x3a3058, 0);
        Fill(cr, p);
    };
    const double dieW = w - 6, dieTop = topY + capH, dieH = footY - baseH - dieTop;
    cairo_rectangle(cr, cx - dieW / 2, dieTop, dieW, dieH);
    cairo_pattern_t* die = cairo_pattern_create_linear(cx - dieW / 2, 0, cx + dieW / 2, 0);
    AddStop(die, 0, 0x4a4068, 0);
    AddStop(die, 0.35, 0x7a6a98, 0);
    AddStop(die, 0.7, 0x5a4e7a, 0);
    AddStop(die, 1, 0x2a2240, 0);
    Fill(cr, die);
    cairo_rectangle(cr, cx - dieW / 2 + 4, dieTop + 2, dieW - 8, dieH - 4);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.2, 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double plaqueY = dieTop + dieH / 2 - 2.5;
    Rounded(cr, cx - 9, plaqueY, 18, 5, 1);
    cairo_pattern_t* plaque = cairo_pattern_create_linear(0, plaqueY, 0, plaqueY + 5);
    AddStop(plaque, 0, 0xf0d080, 0.1);
    AddStop(plaque, 1, 0x8a6a20, 0);
    Fill(cr, plaque);
    slab(topY, capH, w);
    slab(footY - baseH, baseH, w + 2);
}

// The scalloped hem of a cloth across [cx - halfW, cx + halfW] at hemY, as a path from its left end.
void Hem(cairo_t* cr, double cx, double halfW, double hemY, int folds)
{
    for (int i = 0; i < folds; ++i)
    {
        const double x0 = cx - halfW + 2 * halfW * i / folds, x1 = cx - halfW + 2 * halfW * (i + 1) / folds;
        const double sag = hemY + 3 + 3 * std::sin(kTau / 2 * (i + 0.5) / folds);
        cairo_curve_to(cr, x0 + (x1 - x0) * 0.3, sag, x0 + (x1 - x0) * 0.7, sag, x1, hemY);
    }
}

// An ellipse path of radii rx, ry about (cx, cy).
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kTau);
    cairo_restore(cr);
}

// The round trophy table whose top is centred on the trophy hole at (cx, topY): a burgundy cloth
// with folds and a gilt fringe over a round top, turned legs under the hem reaching the floor at
// floorY, and its shadow on the floor.
void ClothedTable(cairo_t* cr, double cx, double topY, double floorY)
{
    const double rx = 62, ry = 14, hemY = topY + 44, hemRx = 68;
    constexpr int kFolds = 9;
    Ellipse(cr, cx, floorY, 70, 7);
    cairo_pattern_t* shadow = cairo_pattern_create_radial(cx, floorY, 1, cx, floorY, 70);
    cairo_pattern_add_color_stop_rgba(shadow, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(shadow, 1, 0, 0, 0, 0);
    Fill(cr, shadow);
    for (double lx : {cx - 40, cx - 14, cx + 14, cx + 40})
    {
        const double foot = floorY - (std::fabs(lx - cx) < 20 ? 3 : 0);
        cairo_move_to(cr, lx - 3, hemY - 2);
        cairo_line_to(cr, lx + 3, hemY - 2);
        cairo_curve_to(cr, lx + 4, hemY + 8, lx + 1.5, foot - 10, lx + 2, foot - 2);
        cairo_line_to(cr, lx + 3, foot);
        cairo_line_to(cr, lx - 3, foot);
        cairo_line_to(cr, lx - 2, foot - 2);
        cairo_curve_to(cr, lx - 1.5, foot - 10, lx - 4, hemY + 8, lx - 3, hemY - 2);
        cairo_close_path(cr);
        FillRound(cr, lx - 3, lx + 3, 0x2a160c, 0.4, 0x8a5a34, 0x2a160c);
    }
    // The cloth falls from the top's rim and flares a little to the hem, lit left of the middle.
    cairo_move_to(cr, cx - rx, topY);
    cairo_curve_to(cr, cx - rx, topY + 20, cx - hemRx, hemY - 14, cx - hemRx, hemY);
    Hem(cr, cx, hemRx, hemY, kFolds);
    cairo_curve_to(cr, cx + hemRx, hemY - 14, cx + rx, topY + 20, cx + rx, topY);
    cairo_close_path(cr);
    cairo_pattern_t* cloth = cairo_pattern_create_linear(cx - hemRx, 0, cx + hemRx, 0);
    for (int i = 0; i <= 2 * kFolds; ++i)
    {
        const double t = double(i) / (2 * kFolds), lit = 0.28 - 0.7 * std::fabs(t - 0.42);
        AddStop(cloth, t, 0x8a1a34, i % 2 == 0 ? std::max(-0.55, lit - 0.12) : std::max(-0.4, lit));
    }
    Fill(cr, cloth);
    cairo_move_to(cr, cx - hemRx, hemY);
    Hem(cr, cx, hemRx, hemY, kFolds);
    cairo_set_line_width(cr, 2);
    Colour(cr, 0xe0b048);
    cairo_stroke(cr);
    // The top: the cloth over the round top, lit from above, its rolled rim and a gilt border.
    Ellipse(cr, cx, topY + 1.5, rx + 1, ry + 1);
    Colour(cr, 0x4a0c1a);
    cairo_fill(cr);
    Ellipse(cr, cx, topY, rx, ry);
    cairo_pattern_t* top = cairo_pattern_create_radial(cx - 8, topY - 5, 3, cx, topY, rx);
    AddStop(top, 0, 0xc83a5a, 0.15);
    AddStop(top, 0.6, 0x9a1e3a, 0);
    AddStop(top, 1, 0x6a1024, 0);
    Fill(cr, top);
    Ellipse(cr, cx, topY, rx - 6, ry - 3);
    cairo_set_source_rgba(cr, 0.95, 0.75, 0.35, 0.55);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
}

// Like the first pack's room, the picture may be larger than the layout, which stands in its
// middle: the walls and floor run on, and a moonlit window stands in each side strip.
void NightRoom(cairo_t* cr, double w, double h)
{
    const double ox = (w - kLayoutW) / 2, oy = (h - kLayoutH) / 2;
    const double floorY = oy + kLayoutH * 0.88;
    // Dark panelled walls over a boarded floor.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, oy, 0, oy + kLayoutH);
    AddStop(wall, 0, 0x1c1640, 0);
    AddStop(wall, 1, 0x100c26, 0);
    Fill(cr, wall);
    PanelSeams(cr, w, 0, floorY, ox, kLayoutW / 10.0, 0.25);
    BoardedFloor(cr, w, h, floorY, ox, kNightFloor);
    if (ox > 0)
    {
        // A lancet window wholly within the strip beside the layout that the 1024x768 display
        // shows too (its width less the 960 x 640 layout, halved: 16 base pixels), sill and all.
        const double strip = std::min(ox, kLancetStrip);
        const double windowW = strip - 4, x0 = ox - strip / 2 - windowW / 2;
        NightWindow(cr, x0, oy + 40, windowW, oy + 190, floorY, false);
        NightWindow(cr, w - x0 - windowW, oy + 40, windowW, oy + 190, floorY, true);
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    // A warm light from the middle of the room, over the mantel and the table.
    cairo_pattern_t* light = cairo_pattern_create_radial(kHoleX, 150, 10, kHoleX, 150, 190);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.8, 0.55, 0.12);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.8, 0.55, 0);
    cairo_rectangle(cr, -ox, -oy, w, h);
    Fill(cr, light);
    for (double x : {22.0, kLayoutW - 22})
        Sconce(cr, x, 116);
    // The pyramid the masters talk of, on the floor in front of the right wall's lower row.
    FloorPyramid(cr, kPyramidX, kPyramidFootY);

    // The mantel under the master trophies: a tall plinth in the middle, a low one at either side,
    // so each trophy stands on a base of its own.
    MantelShelf(cr, 160, kMantelY, 162);
    Plinth(cr, 241, 74, kMantelY, 56);
    Plinth(cr, 196, kMantelY - kSidePlinthH, kMantelY, 32);
    Plinth(cr, 292, kMantelY - kSidePlinthH, kMantelY, 40);

    ClothedTable(cr, kHoleX, kHoleY, kTableFloorY);

    // A lit gilt frame at every portrait's place, and the clock in its own.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 6; ++column)
        {
            const double x = kGridColumns[column], y = kGridRows[row];
            if (row == kClockRow && column == kClockColumn)
                WallClock(cr, x + kClockShift + kPortraitW / 2.0, y + kPortraitH / 2.0, kClockRadius);
            else
            {
                PictureLight(cr, x, y);
                PortraitFrame(cr, x, y,
                              row == kWidePlateRow && column == kWidePlateColumn ? kWideNamePlateW
                                                                                 : kNamePlateW);
            }
        }
    cairo_restore(cr);
}

// The front of the trophy table in the cel drawn over the adventure trophy as it rises from the
// hole: the room's table where the cel stands, so the two meet without a seam.
void TableFront(cairo_t* cr, const CelArgs& a)
{
    cairo_rectangle(cr, 0, 0, a.w, a.h);
    cairo_clip(cr);
    cairo_translate(cr, -kTableLeft, -kHoleY);
    ClothedTable(cr, kHoleX, kHoleY, kTableFloorY);
}

int BadgeIndex(const std::string& name)
{
    const size_t at = name.find("BADGE");
    return at == std::string::npos ? -1 : std::atoi(name.c_str() + at + 5);
}

} // namespace

// Paints the current path in the metal, lit from the upper left: dark at both sides, a bright
// band left of the middle.
void Metal(cairo_t* cr, uint32_t metal, double x0, double x1)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    AddStop(p, 0, metal, -0.45);
    AddStop(p, 0.3, metal, 0.6);
    AddStop(p, 0.45, metal, 0.2);
    AddStop(p, 1, metal, -0.5);
    Fill(cr, p);
}

namespace
{

// A playing card's ace of spades standing on the bowl's face, centred at (cx, cy), about 2r
// tall: an ivory card with a dark rim, a black spade in its middle and the corner pips.
void AceCard(cairo_t* cr, double cx, double cy, double r, double line)
{
    const double cw = r * 1.45, ch = r * 2.0;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.08);
    Rounded(cr, -cw / 2 + line * 0.8, -ch / 2 + line * 1.2, cw, ch, r * 0.18);
    cairo_set_source_rgba(cr, 0.2, 0.05, 0.0, 0.45);
    cairo_fill(cr);
    Rounded(cr, -cw / 2, -ch / 2, cw, ch, r * 0.18);
    cairo_pattern_t* card = cairo_pattern_create_linear(-cw / 2, -ch / 2, cw / 2, ch / 2);
    AddStop(card, 0, 0xfffdf2, 0);
    AddStop(card, 1, 0xeadcb8, 0);
    FillOutlined(cr, card, 0x6a4a18, 0.9, line * 0.9);
    // The spade: a heart turned over on a flared stem.
    const auto spade = [cr](double x, double y, double s)
    {
        cairo_move_to(cr, x, y - s);
        cairo_curve_to(cr, x + s * 0.35, y - s * 0.55, x + s * 1.05, y - s * 0.2, x + s * 0.9, y + s * 0.3);
        cairo_curve_to(cr, x + s * 0.78, y + s * 0.72, x + s * 0.3, y + s * 0.72, x + s * 0.09, y + s * 0.42);
        cairo_curve_to(cr, x + s * 0.12, y + s * 0.75, x + s * 0.22, y + s * 0.92, x + s * 0.38,
                       y + s * 1.02);
        cairo_line_to(cr, x - s * 0.38, y + s * 1.02);
        cairo_curve_to(cr, x - s * 0.22, y + s * 0.92, x - s * 0.12, y + s * 0.75, x - s * 0.09,
                       y + s * 0.42);
        cairo_curve_to(cr, x - s * 0.3, y + s * 0.72, x - s * 0.78, y + s * 0.72, x - s * 0.9, y + s * 0.3);
        cairo_curve_to(cr, x - s * 1.05, y - s * 0.2, x - s * 0.35, y - s * 0.55, x, y - s);
        cairo_close_path(cr);
    };
    spade(0, -r * 0.05, r * 0.5);
    Colour(cr, 0x141018);
    cairo_fill(cr);
    spade(-cw / 2 + r * 0.26, -ch / 2 + r * 0.3, r * 0.14);
    spade(cw / 2 - r * 0.26, ch / 2 - r * 0.38, r * 0.14);
    Colour(cr, 0x141018);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

// The win screen's large cup: a deep bowl with a rolled rim, curved handles, a turned stem with a
// knop on a round foot, standing on a stepped dark-wood base with a gold name plate; a star on
// its face.
void ShadedCup(cairo_t* cr, const CelArgs& a, uint32_t metal, CupEmblem emblem)
{
    const double w = a.w, h = a.h, cx = w / 2;
    const double rimY = h * 0.1, bowlR = w * 0.34, bowlFoot = h * 0.56;
    const double line = std::max(1.0, w * 0.012);
    // The base: a wide block and a narrower step on it, glossy mahogany with a sheen down its
    // lit side, each trimmed in the cup's metal along its top and foot.
    const double baseTop = h * 0.82, stepTop = h * 0.755;
    for (const auto& [x0, y0, x1, y1] :
         {std::array<double, 4>{cx - w * 0.33, baseTop, cx + w * 0.33, h * 0.995},
          std::array<double, 4>{cx - w * 0.24, stepTop, cx + w * 0.24, baseTop}})
    {
        Rounded(cr, x0, y0, x1 - x0, y1 - y0, line * 1.5);
        cairo_pattern_t* wood = cairo_pattern_create_linear(x0, 0, x1, 0);
        AddStop(wood, 0, 0x4a140c, 0);
        AddStop(wood, 0.25, 0xa8482a, 0.15);
        AddStop(wood, 0.4, 0x7a2a18, 0);
        AddStop(wood, 1, 0x2a0806, 0);
        Fill(cr, wood);
        for (const double y : {y0, y1 - line * 1.4})
        {
            cairo_rectangle(cr, x0 + line, y, x1 - x0 - 2 * line, line * 1.4);
            Metal(cr, metal, x0, x1);
        }
    }
    // The name plate on the block's face, gold with a dark rim.
    const double plateW = w * 0.3, plateH = h * 0.075, plateY = baseTop + (h - baseTop - plateH) / 2 + line;
    Rounded(cr, cx - plateW / 2, plateY, plateW, plateH, line);
    Metal(cr, 0xf0c040, cx - plateW / 2, cx + plateW / 2);
    Rounded(cr, cx - plateW / 2, plateY, plateW, plateH, line);
    Colour(cr, 0x5a3a10, 0.9);
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    // The round foot: a low dome on the step.
    const double footW = w * 0.2;
    cairo_move_to(cr, cx - footW, stepTop);
    cairo_curve_to(cr, cx - footW, stepTop - h * 0.05, cx - w * 0.05, stepTop - h * 0.05, cx - w * 0.04,
                   stepTop - h * 0.075);
    cairo_line_to(cr, cx + w * 0.04, stepTop - h * 0.075);
    cairo_curve_to(cr, cx + w * 0.05, stepTop - h * 0.05, cx + footW, stepTop - h * 0.05, cx + footW,
                   stepTop);
    cairo_close_path(cr);
    Metal(cr, metal, cx - footW, cx + footW);
    // The stem, narrowing to a round knop halfway and widening under the bowl.
    const double stemTop = bowlFoot - h * 0.01, stemFoot = stepTop - h * 0.07,
                 knopY = (stemTop + stemFoot) / 2;
    cairo_move_to(cr, cx - w * 0.07, stemTop);
    cairo_curve_to(cr, cx - w * 0.03, stemTop + h * 0.03, cx - w * 0.035, knopY, cx - w * 0.035, stemFoot);
    cairo_line_to(cr, cx + w * 0.035, stemFoot);
    cairo_curve_to(cr, cx + w * 0.035, knopY, cx + w * 0.03, stemTop + h * 0.03, cx + w * 0.07, stemTop);
    cairo_close_path(cr);
    Metal(cr, metal, cx - w * 0.07, cx + w * 0.07);
    Ellipse(cr, cx, knopY, w * 0.075, h * 0.028);
    Metal(cr, metal, cx - w * 0.075, cx + w * 0.075);
    // The handles: curved ears from under the rim out and down to the bowl's waist, a dark stroke
    // under a lit one so each reads round.
    for (int side : {-1, 1})
    {
        for (const auto& [width, lift] :
             {std::pair{0.075, -0.5}, std::pair{0.045, 0.1}, std::pair{0.015, 0.7}})
        {
            cairo_move_to(cr, cx + side * bowlR * 0.92, rimY + h * 0.07);
            cairo_curve_to(cr, cx + side * (bowlR + w * 0.2), rimY + h * 0.02, cx + side * (bowlR + w * 0.16),
                           rimY + h * 0.3, cx + side * bowlR * 0.55, bowlFoot - h * 0.1);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 1, 0);
            AddStop(p, 0, metal, lift);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
            cairo_set_line_width(cr, w * width);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_stroke(cr);
        }
    }
    // The bowl: straight-sided at the rim, rounding into the stem.
    cairo_move_to(cr, cx - bowlR, rimY);
    cairo_curve_to(cr, cx - bowlR, rimY + h * 0.3, cx - w * 0.16, bowlFoot - h * 0.02, cx - w * 0.07,
                   bowlFoot);
    cairo_line_to(cr, cx + w * 0.07, bowlFoot);
    cairo_curve_to(cr, cx + w * 0.16, bowlFoot - h * 0.02, cx + bowlR, rimY + h * 0.3, cx + bowlR, rimY);
    cairo_close_path(cr);
    Metal(cr, metal, cx - bowlR, cx + bowlR);
    // The rolled rim and the dark inside of the cup seen over it.
    Ellipse(cr, cx, rimY, bowlR, h * 0.035);
    Metal(cr, metal, cx - bowlR, cx + bowlR);
    Ellipse(cr, cx, rimY + line * 0.4, bowlR - line * 1.6, h * 0.035 - line);
    cairo_pattern_t* inside = cairo_pattern_create_linear(0, rimY - h * 0.03, 0, rimY + h * 0.03);
    AddStop(inside, 0, metal, -0.75);
    AddStop(inside, 1, metal, -0.35);
    Fill(cr, inside);
    // A band under the rim, then the emblem on the bowl's face.
    cairo_move_to(cr, cx - bowlR * 0.99, rimY + h * 0.07);
    cairo_curve_to(cr, cx - bowlR * 0.5, rimY + h * 0.1, cx + bowlR * 0.5, rimY + h * 0.1, cx + bowlR * 0.99,
                   rimY + h * 0.07);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.0, 0.45);
    cairo_set_line_width(cr, line);
    cairo_stroke(cr);
    const double ey = rimY + h * 0.21, er = w * 0.13;
    if (emblem == CupEmblem::AceOfSpades)
    {
        AceCard(cr, cx, ey, er, line);
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, ey);
    for (int i = 0; i < 10; ++i)
    {
        const double ang = -kTau / 4 + i * kTau / 10, rr = i % 2 == 0 ? er : er * 0.45;
        cairo_line_to(cr, rr * std::cos(ang), rr * std::sin(ang));
    }
    cairo_close_path(cr);
    cairo_pattern_t* face = cairo_pattern_create_linear(-er, -er, er, er);
    AddStop(face, 0, 0xfffbe0, 0);
    AddStop(face, 1, metal, -0.15);
    cairo_set_source(cr, face);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(face);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, line);
    Colour(cr, 0x7a4a08, 0.8);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The win screen's trophy strips, one trophy a cel. The first pack's by credits list (the
// adventure, every challenge, every level cleared, every level aced); the second pack's by the
// room trophy last won (the adventure, every challenge, every level cleared, every level aced).
// The win screen's trophy: a warm glow with soft rays behind it, the trophy standing large in
// the cel's middle, so the reward shines in the credits' panel.
void StoryTrophy(cairo_t* cr, const CelArgs& a, bool secondPack)
{
    const double w = a.w, h = a.h, cx = w / 2, cy = h * 0.48, r = std::min(w, h) * 0.5;
    const uint32_t light = secondPack ? 0xc8b8ff : 0xffd860;
    for (int i = 0; i < 12; ++i)
    {
        const double from = i * kTau / 12, to = from + kTau / 30;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, from, to);
        cairo_close_path(cr);
    }
    cairo_pattern_t* rays = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    AddStop(rays, 0, light, 0.3, 0.55);
    AddStop(rays, 1, light, 0, 0);
    Fill(cr, rays);
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r * 0.8);
    AddStop(glow, 0, light, 0.4, 0.7);
    AddStop(glow, 0.5, light, 0, 0.3);
    AddStop(glow, 1, light, 0, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    Fill(cr, glow);
    CelArgs inner = a;
    inner.h = h * 0.8;
    inner.w = inner.h * 0.75;
    cairo_save(cr);
    cairo_translate(cr, cx - inner.w / 2, h * 0.1);
    switch (a.cel % 4)
    {
    case 0:
        ShadedCup(cr, inner, secondPack ? 0xb0a0ff : 0xf0c040);
        break;
    case 1:
        Cup(cr, inner, 0xd8dce6, 1);
        break;
    case 2:
        Cup(cr, inner, secondPack ? 0xf0c040 : 0xe8b030, 2);
        break;
    default:
        // Every level aced: the great cup in a red gold, an ace of spades on its bowl.
        ShadedCup(cr, inner, kAcedCupMetal, CupEmblem::AceOfSpades);
        break;
    }
    cairo_restore(cr);
}

void DrawTrophyRoomPiece(cairo_t* cr, const CelArgs& a)
{
    const std::string& name = a.name;
    if (name.find("STORY_TROPHIES") != std::string::npos)
        StoryTrophy(cr, a, name.find("DUSKLEN") != std::string::npos);
    else if (name.find("COVER") != std::string::npos)
        Cover(cr, a);
    else if (name.find("ACED") != std::string::npos)
        AcedBowl(cr, a);
    else if (name.find("BADGE") != std::string::npos)
    {
        const int index = BadgeIndex(name);
        if (index >= 10)
            Cup(cr, a, index == 11 ? 0xd8dce6 : 0xf0c040, index - 10);
        else
            Badge(cr, a, std::max(0, index));
    }
    else if (name.find("TABLE_BOTTOM") != std::string::npos)
        TableFront(cr, a);
    else if (name.find("DUSKLEN") != std::string::npos)
        NightRoom(cr, a.w, a.h);
    else
        Room(cr, a.w, a.h);
}

} // namespace Vask::Bundle

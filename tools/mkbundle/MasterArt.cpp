#include "tools/mkbundle/MasterArt.h"

#include "tools/mkbundle/CairoPath.h"
#include "tools/mkbundle/ConfigTexts.h"
#include "tools/mkbundle/FileUtil.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

constexpr double kPi = 3.14159265358979323846;

struct Colour
{
    double r, g, b;
};

Colour FromHex(uint32_t c)
{
    return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
}

// Moves a colour toward white (t > 0) or black (t < 0).
Colour Shade(Colour c, double t)
{
    const double target = t > 0 ? 1.0 : 0.0;
    const double k = std::abs(t);
    return {c.r + (target - c.r) * k, c.g + (target - c.g) * k, c.b + (target - c.b) * k};
}

void Paint(cairo_t* cr, Colour c, double alpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double at, Colour c, double alpha = 1.0)
{
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, alpha);
}

// Fills the current path with a pattern (released here) and strokes it in edge.
void FillOutlined(cairo_t* cr, cairo_pattern_t* fill, Colour edge, double width)
{
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    Paint(cr, edge);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

Colour SkinOf(int id)
{
    const double t = (id * 3 % 7) / 8.0;
    const Colour light = FromHex(0xf2c9a0), dark = FromHex(0x9a6840);
    return {light.r + (dark.r - light.r) * t, light.g + (dark.g - light.g) * t,
            light.b + (dark.b - light.b) * t};
}

// A wizard's hat worn low on the head: a brim seen from just above, wrapping the head as a
// shaded ellipse, and on it a cone lit from the left whose tip bends back, with a gold band and
// star. The cone's foot is wider than the head at the brim and its sides stay outside the skull,
// so no scalp shows beside the crown. The tip stays inside the frame: a title above a portrait
// keeps its clear space.
void WizardHat(cairo_t* cr, double cx, double cy, double r, double turn, Colour c)
{
    const double brimY = cy - r * 0.53, half = r * 0.92;
    const double bx = cx + turn * r * 0.08;
    cairo_save(cr);
    cairo_translate(cr, bx, brimY);
    cairo_scale(cr, r * 1.3, r * 0.18);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* brim = cairo_pattern_create_linear(0, brimY - r * 0.18, 0, brimY + r * 0.18);
    AddStop(brim, 0, Shade(c, 0.3));
    AddStop(brim, 0.6, c);
    AddStop(brim, 1, Shade(c, -0.45));
    FillOutlined(cr, brim, Shade(c, -0.6), r * 0.06);
    // The cone's foot follows the brim's near curve.
    auto cone = [&]()
    {
        cairo_move_to(cr, bx - half, brimY);
        cairo_curve_to(cr, bx - half * 0.95, cy - r * 1.0, bx - r * 0.45, cy - r * 1.3,
                       cx + r * (0.55 + turn * 0.35), cy - r * 1.45);
        cairo_curve_to(cr, bx + r * 0.3, cy - r * 1.3, bx + half * 0.9, cy - r * 1.0, bx + half, brimY);
        cairo_curve_to(cr, bx + half * 0.4, brimY + r * 0.1, bx - half * 0.4, brimY + r * 0.1, bx - half,
                       brimY);
        cairo_close_path(cr);
    };
    cone();
    cairo_pattern_t* body = cairo_pattern_create_linear(bx - half, 0, bx + half, 0);
    AddStop(body, 0, Shade(c, 0.4));
    AddStop(body, 0.45, c);
    AddStop(body, 1, Shade(c, -0.45));
    FillOutlined(cr, body, Shade(c, -0.6), r * 0.06);
    // The gold band round the cone's foot.
    cairo_save(cr);
    cone();
    cairo_clip(cr);
    cairo_rectangle(cr, bx - r, brimY - r * 0.25, 2 * r, r * 0.19);
    cairo_pattern_t* band = cairo_pattern_create_linear(0, brimY - r * 0.25, 0, brimY - r * 0.06);
    AddStop(band, 0, FromHex(0xffe07a));
    AddStop(band, 1, FromHex(0xc8901c));
    cairo_set_source(cr, band);
    cairo_fill(cr);
    cairo_pattern_destroy(band);
    cairo_restore(cr);
    // A small star on the cone's lit side.
    const double sx = bx - r * 0.12, sy = cy - r * 0.98, ro = r * 0.15, ri = r * 0.06;
    for (int i = 0; i < 10; ++i)
    {
        const double a = -kPi / 2 + i * kPi / 5, k = i % 2 == 0 ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, sx + k * std::cos(a), sy + k * std::sin(a));
        else
            cairo_line_to(cr, sx + k * std::cos(a), sy + k * std::sin(a));
    }
    cairo_close_path(cr);
    Paint(cr, FromHex(0xffd84a));
    cairo_fill(cr);
}

// Headwear in four kinds by master id: cap, pointed hat, crown, headband.
void Headwear(cairo_t* cr, double cx, double cy, double r, double turn, int id, Colour robe)
{
    Colour c = Shade(robe, -0.25);
    switch (id % 4)
    {
    case 0:
        cairo_arc(cr, cx, cy, r * 1.03, kPi * 1.05, kPi * 1.95);
        cairo_close_path(cr);
        break;
    case 1:
        WizardHat(cr, cx, cy, r, turn, c);
        return;
    case 2:
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.5);
        for (int i = 0; i <= 4; ++i)
            cairo_line_to(cr, cx - r * 0.8 + i * r * 0.4 + turn * r * 0.1,
                          cy - r * (i % 2 == 0 ? 1.3 : 0.95));
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.5);
        cairo_close_path(cr);
        c = FromHex(0xf0c040);
        break;
    default:
        // A cap with a band round its foot, the band's ends on the dome's sides.
        cairo_arc(cr, cx, cy, r * 1.03, kPi * 1.1, kPi * 1.9);
        cairo_close_path(cr);
        DomeBandPath(cr, cx, cy, r * 1.03, -r * 0.58, -r * 0.36, r * 0.06);
        break;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - r, cy - r * 1.5, cx + r, cy);
    AddStop(p, 0, Shade(c, 0.35));
    AddStop(p, 1, Shade(c, -0.2));
    FillOutlined(cr, p, Shade(c, -0.55), r * 0.06);
    if (id % 4 == 2)
    {
        // A gem on the crown in the master's colour
        cairo_arc(cr, cx + turn * r * 0.1, cy - r * 0.8, r * 0.14, 0, 2 * kPi);
        Paint(cr, Shade(robe, 0.2));
        cairo_fill(cr);
    }
}

// One frame of the figure in base units, the frame's top-left corner at the origin.
void DrawFigure(cairo_t* cr, int id, int frame)
{
    const double turn = frame - 1.0;
    const Colour robe = FromHex(MasterColour(id));
    const Colour skin = SkinOf(id);
    const double w = kMasterFrameW, h = kMasterFrameH;

    // Soft shadow, then the robe with a collar
    cairo_pattern_t* shadow = cairo_pattern_create_radial(w / 2, h - 1.5, 1, w / 2, h - 1.5, 20);
    AddStop(shadow, 0, {0, 0, 0}, 0.35);
    AddStop(shadow, 1, {0, 0, 0}, 0);
    cairo_set_source(cr, shadow);
    cairo_rectangle(cr, 0, h - 6, w, 6);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);

    // The robe: rounded shoulders sloping down from the neck, the sides falling to the frame's
    // foot, lit from the upper left.
    const double left = 8 + turn, right = 44 + turn, neck = 26 + turn * 2;
    auto robePath = [&]()
    {
        cairo_move_to(cr, left, h);
        cairo_curve_to(cr, left, 40, left + 0.6, 35, left + 5, 32.8);
        cairo_curve_to(cr, left + 8.5, 30.6, neck - 6, 30, neck, 30);
        cairo_curve_to(cr, neck + 6, 30, right - 8.5, 30.6, right - 5, 32.8);
        cairo_curve_to(cr, right - 0.6, 35, right, 40, right, h);
        cairo_close_path(cr);
    };
    robePath();
    cairo_pattern_t* cloth = cairo_pattern_create_linear(left, 30, right, h);
    AddStop(cloth, 0, Shade(robe, 0.3));
    AddStop(cloth, 0.5, robe);
    AddStop(cloth, 1, Shade(robe, -0.3));
    cairo_set_source(cr, cloth);
    cairo_fill(cr);
    cairo_pattern_destroy(cloth);

    cairo_save(cr);
    robePath();
    cairo_clip(cr);
    // A soft sheen across the chest and the near shoulder.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(neck - 6, 33, 1, neck - 6, 33, 13);
    AddStop(sheen, 0, {1, 1, 1}, 0.35);
    AddStop(sheen, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    // The arms hang at the sides: each a darker sleeve behind a seam from the shoulder down.
    for (int side = -1; side <= 1; side += 2)
    {
        const double edge = side < 0 ? left : right;
        const double seam = edge - side * 6.2;
        cairo_move_to(cr, edge - side * 4.6, 32.6);
        cairo_curve_to(cr, seam + side * 0.4, 36, seam, 42, seam - side * 0.3, h);
        cairo_line_to(cr, edge + side * 2, h);
        cairo_line_to(cr, edge + side * 2, 30);
        cairo_close_path(cr);
        Paint(cr, {0, 0, 0}, side < 0 ? 0.1 : 0.2);
        cairo_fill_preserve(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, edge - side * 4.6, 32.6);
        cairo_curve_to(cr, seam + side * 0.4, 36, seam, 42, seam - side * 0.3, h);
        Paint(cr, Shade(robe, -0.5), 0.8);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // The head's shadow on the collar.
    cairo_save(cr);
    cairo_translate(cr, neck + turn, 30.8);
    cairo_scale(cr, 7.5, 2.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    Paint(cr, {0, 0, 0}, 0.25);
    cairo_fill(cr);
    // A belt at the waist with a gold buckle.
    cairo_rectangle(cr, 0, h - 3.2, w, 2.4);
    Paint(cr, Shade(robe, -0.55));
    cairo_fill(cr);
    cairo_rectangle(cr, neck + turn * 0.5 - 1.8, h - 3.6, 3.6, 3.2);
    Paint(cr, FromHex(0xf0c040));
    cairo_fill_preserve(cr);
    Paint(cr, FromHex(0x8a6a20));
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    cairo_restore(cr);

    robePath();
    Paint(cr, Shade(robe, -0.55));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // The neck opening: a light shirt in a V between two lapels.
    cairo_move_to(cr, neck - 5, 30.4);
    cairo_line_to(cr, neck + turn * 0.5, 37.5);
    cairo_line_to(cr, neck + 5, 30.4);
    cairo_close_path(cr);
    Paint(cr, Shade(robe, 0.75));
    cairo_fill(cr);
    cairo_move_to(cr, neck - 5.6, 30.2);
    cairo_line_to(cr, neck + turn * 0.5, 38.2);
    cairo_line_to(cr, neck + 5.6, 30.2);
    Paint(cr, Shade(robe, -0.35));
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // Buttons down the front, on a placket line
    cairo_move_to(cr, neck + turn * 0.5, 38.2);
    cairo_line_to(cr, neck + turn * 0.5, h - 3.2);
    Paint(cr, Shade(robe, -0.3), 0.7);
    cairo_set_line_width(cr, 0.5);
    cairo_stroke(cr);
    for (int i = 0; i < 2; ++i)
    {
        cairo_arc(cr, neck + turn * 0.5, 40.4 + i * 3.2, 0.85, 0, 2 * kPi);
        Paint(cr, Shade(robe, 0.7));
        cairo_fill_preserve(cr);
        Paint(cr, Shade(robe, -0.45));
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
    }

    // Head
    const double cx = 26 + turn * 3, cy = 18.5, r = 12.5;
    cairo_pattern_t* face =
        cairo_pattern_create_radial(cx - r * 0.3 + turn * 2, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(face, 0, Shade(skin, 0.3));
    AddStop(face, 1, Shade(skin, -0.15));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    FillOutlined(cr, face, Shade(skin, -0.5), 0.7);
    // Ears on the side turned away
    if (frame != 1)
    {
        cairo_arc(cr, cx - turn * r * 0.95, cy + 1, 2.2, 0, 2 * kPi);
        Paint(cr, Shade(skin, -0.1));
        cairo_fill(cr);
    }
    // Eyebrows above the eye holes
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = cx + side * 4.6 + turn * 1.0;
        cairo_move_to(cr, ex - 2.6, cy - 2.6 + (id % 2) * 0.4 * side);
        cairo_curve_to(cr, ex - 1, cy - 3.6, ex + 1, cy - 3.6, ex + 2.6, cy - 2.6 - (id % 2) * 0.4 * side);
    }
    cairo_set_line_width(cr, 0.9);
    Paint(cr, Shade(skin, -0.7));
    cairo_stroke(cr);
    Headwear(cr, cx, cy, r, turn, id, robe);
    // Cheeks, nose and smile follow the turn
    for (int side = -1; side <= 1; side += 2)
    {
        cairo_arc(cr, cx + side * 6.5 + turn * 1.5, cy + 4.5, 1.8, 0, 2 * kPi);
        Paint(cr, FromHex(0xe86a6a), 0.35);
        cairo_fill(cr);
    }
    // The nose below the eye holes: a rounded button, shaded underneath.
    const double noseX = cx + turn * 3.5, noseY = cy + 5.6;
    cairo_save(cr);
    cairo_translate(cr, noseX, noseY);
    cairo_scale(cr, 1.25, 0.95);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* nose = cairo_pattern_create_linear(0, noseY - 1, 0, noseY + 1);
    AddStop(nose, 0, Shade(skin, 0.05));
    AddStop(nose, 1, Shade(skin, -0.3));
    FillOutlined(cr, nose, Shade(skin, -0.55), 0.35);
    if (id == 1 || id == 3 || id == 7 || id == 8)
    {
        // A moustache under the nose: two curled wings meeting at the middle, outlined darker.
        const Colour hair = Shade(FromHex(0x6a4a2a), id * 0.04);
        const double my = noseY + 1.2;
        for (int side = -1; side <= 1; side += 2)
        {
            cairo_move_to(cr, noseX, my);
            cairo_curve_to(cr, noseX + side * 1.6, my - 0.5, noseX + side * 3.6, my - 0.3, noseX + side * 4.6,
                           my + 1.0);
            cairo_curve_to(cr, noseX + side * 3.4, my + 1.0, noseX + side * 1.8, my + 1.6, noseX, my + 1.1);
            cairo_close_path(cr);
        }
        Paint(cr, hair);
        cairo_fill_preserve(cr);
        Paint(cr, Shade(hair, -0.55));
        cairo_set_line_width(cr, 0.35);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 1.0);
    cairo_arc(cr, cx + turn * 3, cy + 7.2, 3.0, kPi * 0.22, kPi * 0.78);
    Paint(cr, Shade(skin, -0.65));
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// An eye hole is the ellipse inscribed in its box, by pixel centres.
bool InHole(const EyeHole& e, int x, int y)
{
    const double dx = (x + 0.5 - (e.x + e.w / 2.0)) / (e.w / 2.0);
    const double dy = (y + 0.5 - (e.y + e.h / 2.0)) / (e.h / 2.0);
    return dx * dx + dy * dy <= 1.0;
}

// The one-pixel ring just outside an eye hole (touching it, diagonals included).
bool InRing(const EyeHole& e, int x, int y)
{
    if (InHole(e, x, y))
        return false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (InHole(e, x + dx, y + dy))
                return true;
    return false;
}

// Pixels of an ARGB32 surface (premultiplied, native-endian words).
uint32_t* PixelRow(cairo_surface_t* surface, int y)
{
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

std::string PngBytes(cairo_surface_t* surface)
{
    std::string bytes;
    auto append = [](void* closure, const unsigned char* data, unsigned int length)
    {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot encode a master's picture");
    return bytes;
}

// Surfaces are destroyed when this goes.
struct Surface
{
    Surface(int w, int h) : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
    ~Surface() { cairo_surface_destroy(mSurface); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    cairo_surface_t* mSurface;
};

struct Master
{
    std::string name;
    int id = 0;
};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Draws one master's four pictures into folder.
void WriteMasterPictures(const Master& master, int scale, const std::string& folder)
{
    const int fw = kMasterFrameW * scale, fh = kMasterFrameH * scale;
    Surface strip(fw, fh * kMasterFrames), mask(fw, fh * kMasterFrames), mask2(fw, fh * kMasterFrames);
    cairo_t* cr = cairo_create(strip.mSurface);
    for (int f = 0; f < kMasterFrames; ++f)
    {
        cairo_save(cr);
        cairo_translate(cr, 0, f * fh);
        cairo_rectangle(cr, 0, 0, fw, fh);
        cairo_clip(cr);
        cairo_scale(cr, scale, scale);
        DrawFigure(cr, master.id, f);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(strip.mSurface);

    // Eye whites with a lid shadow at the top in the strip; the masks are clear over them.
    const Colour lid = Shade(SkinOf(master.id), -0.55);
    for (int f = 0; f < kMasterFrames; ++f)
    {
        const std::vector<EyeHole> holes = MasterEyeHoles(f, scale);
        for (int y = 0; y < fh; ++y)
        {
            uint32_t* s = PixelRow(strip.mSurface, f * fh + y);
            uint32_t* m = PixelRow(mask.mSurface, f * fh + y);
            uint32_t* m2 = PixelRow(mask2.mSurface, f * fh + y);
            for (int x = 0; x < fw; ++x)
            {
                bool inside = false, ring = false, overLid = false;
                for (const EyeHole& e : holes)
                {
                    inside = inside || InHole(e, x, y);
                    ring = ring || InRing(e, x, y);
                    // The lid: the ring over the upper half of the hole
                    overLid = overLid || (InRing(e, x, y) && y < e.y + e.h / 2);
                }
                // The ring is nearly opaque in both masks: it belongs to the eye cover, which so
                // hides a pupil's edge there, and it stops the pupil's walk through the eye white
                // as the eye's edge.
                m[x] = m2[x] = inside ? 0u : ring ? 0xFE000000u : 0xFF000000u;
                if (inside)
                {
                    const double shade = 1.0 - 0.12 * (1.0 - double(y % fh) / fh);
                    const uint32_t v = uint32_t(255 * shade);
                    s[x] = 0xFF000000u | (v << 16) | (v << 8) | 0xFFu;
                }
                else if (overLid)
                {
                    s[x] = 0xFF000000u | (uint32_t(lid.r * 255) << 16) | (uint32_t(lid.g * 255) << 8) |
                           uint32_t(lid.b * 255);
                }
            }
        }
    }
    cairo_surface_mark_dirty(strip.mSurface);
    cairo_surface_mark_dirty(mask.mSurface);
    cairo_surface_mark_dirty(mask2.mSurface);

    // The pupil: a dark disc with a glint.
    const int p = scale == 1 ? 3 : 5;
    Surface pupil(p, p);
    cr = cairo_create(pupil.mSurface);
    cairo_arc(cr, p / 2.0, p / 2.0, p / 2.0, 0, 2 * kPi);
    Paint(cr, Shade(FromHex(MasterColour(master.id)), -0.8));
    cairo_fill(cr);
    cairo_arc(cr, p * 0.35, p * 0.35, p * 0.16, 0, 2 * kPi);
    Paint(cr, {1, 1, 1}, 0.9);
    cairo_fill(cr);
    cairo_destroy(cr);

    const std::string base = folder + Lower(master.name);
    WriteFileAtomically(base + ".png", PngBytes(strip.mSurface));
    WriteFileAtomically(base + "mask.png", PngBytes(mask.mSurface));
    WriteFileAtomically(base + "mask2.png", PngBytes(mask2.mSurface));
    WriteFileAtomically(base + "pupil.png", PngBytes(pupil.mSurface));
}

// The bounding box of the hole and ring pixels of a frame (the masks' see-through part), in
// frame pixels.
EyeHole EyeBox(const std::vector<EyeHole>& holes)
{
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    for (const EyeHole& e : holes)
        for (int y = e.y - 1; y <= e.y + e.h; ++y)
            for (int x = e.x - 1; x <= e.x + e.w; ++x)
                if (InHole(e, x, y) || InRing(e, x, y))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    return {left, top, right - left + 1, bottom - top + 1};
}

// The lines added to a master's group: its picture, pupil and the eyes of each frame.
std::string MasterLines(const Master& master, int scale)
{
    std::ostringstream out;
    const std::string name = Lower(master.name);
    out << "    image: " << name << ", " << kMasterFrames << "\n";
    out << "    eyeimage: " << name << "pupil\n";
    const int fh = kMasterFrameH * scale;
    for (int f = 0; f < kMasterFrames; ++f)
    {
        const std::vector<EyeHole> holes = MasterEyeHoles(f, scale);
        // Eye centres in strip pixels, written divided by the reader's 0.63.
        auto value = [](double px) { return std::lround(px / 0.63); };
        out << "    eyes: ";
        for (size_t i = 0; i < holes.size(); ++i)
            out << (i ? ", " : "") << value(holes[i].x + holes[i].w / 2.0) << ", "
                << value(f * fh + holes[i].y + holes[i].h / 2.0);
        const EyeHole box = EyeBox(holes);
        out << "\n    // eye box: " << box.x << ", " << f * fh + box.y << ", " << box.w << ", " << box.h
            << "\n";
    }
    return out.str();
}

} // namespace

uint32_t MasterColour(int id)
{
    static const uint32_t colours[] = {0x2f7fe0, 0x3cc84a, 0xa04fe0, 0xff8a1f, 0xe83a3a, 0xf5d020,
                                       0x22c8d8, 0xf06aa8, 0x8a6a4a, 0x5a5ad8, 0x3a8a7a, 0xc83a5a};
    return colours[((id % 12) + 12) % 12];
}

std::vector<EyeHole> MasterEyeHoles(int frame, int scale)
{
    const double turn = frame - 1.0;
    const double cx = 26 + turn * 3, cy = 18.5;
    const int w = 5 * scale + 1, h = 4 * scale + 1;
    std::vector<EyeHole> holes;
    for (int side = -1; side <= 1; side += 2)
    {
        const double ex = (cx + side * 4.6 + turn * 1.0) * scale;
        const double ey = (cy + 0.5) * scale;
        holes.push_back({int(std::lround(ex - w / 2.0)), int(std::lround(ey - h / 2.0)), w, h});
    }
    return holes;
}

void WriteMasters(const std::string& dataDir, const Resolution& res, const std::string& outDir)
{
    const std::string source = dataDir + "/characters/characters.cfg";
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source);
    const std::string folder = outDir + "/characters/" + res.folder;
    std::string text, line, pendingName;
    int nextId = 0;
    while (std::getline(in, line))
    {
        text += line + "\n";
        const std::string trimmed = Trim(line);
        if (trimmed.rfind("Character", 0) == 0 && trimmed.size() > 9 &&
            (trimmed[9] == ' ' || trimmed[9] == '\t'))
        {
            pendingName = Trim(trimmed.substr(9));
            if (pendingName.size() >= 2 && pendingName.front() == '"' && pendingName.back() == '"')
                pendingName = pendingName.substr(1, pendingName.size() - 2);
        }
        else if (trimmed == "{" && !pendingName.empty())
        {
            const Master master{pendingName, nextId++};
            WriteMasterPictures(master, res.scale, folder);
            text += MasterLines(master, res.scale);
            pendingName.clear();
        }
    }
    WriteFileAtomically(folder + "characters.cfg", Utf8ToUtf16Text(text, source));
}

void DrawBustLedge(cairo_t* cr, double cx, double top, double width, double bottom)
{
    const double height = bottom - top, cap = height * 0.3, overhang = height * 0.12;
    const double line = std::max(0.35, height * 0.05);
    const Colour stone = FromHex(0x2c3488), gold = FromHex(0xf0c040);
    // The front face: dark stone lit from above, its corners rounded, an inset panel on it.
    const double x = cx - width / 2, faceTop = top + cap * 0.5;
    RoundedRectPath(cr, x, faceTop, width, bottom - faceTop - line / 2, height * 0.14);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, faceTop, 0, bottom);
    AddStop(body, 0, Shade(stone, 0.15));
    AddStop(body, 1, Shade(stone, -0.55));
    FillOutlined(cr, body, Shade(stone, -0.75), line);
    const double inset = height * 0.18;
    RoundedRectPath(cr, x + inset, top + cap + inset * 0.6, width - 2 * inset,
                    bottom - top - cap - inset * 1.4, height * 0.08);
    Paint(cr, Shade(stone, 0.45), 0.55);
    cairo_set_line_width(cr, line * 0.8);
    cairo_stroke(cr);
    // The gold cornice along the top, a little wider than the face.
    RoundedRectPath(cr, x - overhang, top, width + 2 * overhang, cap, cap * 0.45);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, top, 0, top + cap);
    AddStop(rim, 0, Shade(gold, 0.6));
    AddStop(rim, 0.45, gold);
    AddStop(rim, 1, Shade(gold, -0.35));
    FillOutlined(cr, rim, Shade(gold, -0.6), line);
}

namespace
{

constexpr int kLookingRight = 2;

// Saves the state and sets up a bust's units: the figure's frame looking to the high-x side,
// standing on the portrait's bottom edge below a little headroom, centred across w.
void BeginBust(cairo_t* cr, double w, double h)
{
    constexpr double kHeadroom = 3.0;
    const double scale = h / (kMasterFrameH + kHeadroom);
    cairo_save(cr);
    cairo_translate(cr, (w - kMasterFrameW * scale) / 2, kHeadroom * scale);
    cairo_scale(cr, scale, scale);
}

// The eyes in a frame's eye holes: whites, and pupils turned the frame's way.
void PaintEyes(cairo_t* cr, int id, int frame)
{
    const double look = (frame - 1) * 0.18;
    for (const EyeHole& e : MasterEyeHoles(frame, 1))
    {
        const double cx = e.x + e.w / 2.0, cy = e.y + e.h / 2.0;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, e.w / 2.0, e.h / 2.0);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        Paint(cr, FromHex(0xfbfbf6));
        cairo_fill_preserve(cr);
        Paint(cr, Shade(SkinOf(id), -0.6));
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
        cairo_arc(cr, cx + e.w * look, cy + 0.1, e.h * 0.28, 0, 2 * kPi);
        Paint(cr, FromHex(0x2a2030));
        cairo_fill(cr);
        cairo_arc(cr, cx + e.w * (look - 0.08), cy - e.h * 0.12, e.h * 0.09, 0, 2 * kPi);
        Paint(cr, FromHex(0xffffff));
        cairo_fill(cr);
    }
}

} // namespace

void DrawMasterShadow(cairo_t* cr, int id, double w, double h)
{
    BeginBust(cr, w, h);
    // The figure's outline only: filled with slate lit from above, then a thin lighter rim.
    cairo_push_group(cr);
    DrawFigure(cr, id, kLookingRight);
    cairo_pattern_t* figure = cairo_pop_group(cr);
    const Colour slate = FromHex(0x3a4060);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, kMasterFrameH);
    AddStop(fill, 0, Shade(slate, 0.25));
    AddStop(fill, 0.55, slate);
    AddStop(fill, 1, Shade(slate, -0.45));
    cairo_save(cr);
    cairo_translate(cr, 0, -0.6);
    cairo_set_source_rgba(cr, 0.62, 0.68, 0.85, 0.55);
    cairo_mask(cr, figure);
    cairo_restore(cr);
    cairo_set_source(cr, fill);
    cairo_mask(cr, figure);
    cairo_pattern_destroy(fill);
    cairo_pattern_destroy(figure);
    DrawBustLedge(cr, 27, kMasterFrameH - 6, 40, kMasterFrameH);
    cairo_restore(cr);
}

void DrawMasterBust(cairo_t* cr, int id, double w, double h)
{
    // The figure's frame looking to the high-x side, standing on the portrait's bottom edge below
    // a little headroom, so the master is seen from the waist up facing right, behind a ledge
    // that hides the waist: the picture has no figure cut off in mid-air.
    BeginBust(cr, w, h);
    // A soft halo in the master's colour behind the figure
    const Colour robe = FromHex(MasterColour(id));
    cairo_pattern_t* halo = cairo_pattern_create_radial(26, 22, 2, 26, 22, 26);
    AddStop(halo, 0, Shade(robe, 0.6), 0.55);
    AddStop(halo, 1, robe, 0);
    cairo_set_source(cr, halo);
    cairo_paint(cr);
    cairo_pattern_destroy(halo);
    DrawFigure(cr, id, kLookingRight);
    PaintEyes(cr, id, kLookingRight);
    // The ledge in front of the waist, across the robe and a little beyond, over the belt.
    DrawBustLedge(cr, 27, kMasterFrameH - 6, 40, kMasterFrameH);
    cairo_restore(cr);
}

void DrawMasterPortrait(cairo_t* cr, int id, double w, double h)
{
    // The canvas: a dusky violet ground, warmer and lit in the master's colour behind the head,
    // darkening to the edges like an old painting.
    const Colour robe = FromHex(MasterColour(id));
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, 0, h);
    AddStop(ground, 0, FromHex(0x4a3a6a));
    AddStop(ground, 1, FromHex(0x1e1636));
    cairo_set_source(cr, ground);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    cairo_pattern_t* halo = cairo_pattern_create_radial(w / 2, h * 0.38, 0, w / 2, h * 0.38, w * 0.62);
    AddStop(halo, 0, Shade(robe, 0.55), 0.75);
    AddStop(halo, 1, Shade(robe, 0.2), 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, halo);
    cairo_fill(cr);
    cairo_pattern_destroy(halo);
    // The figure looking ahead, the frame's full height, its sides just inside the canvas.
    constexpr int kAhead = 1;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    const double scale = std::min(h / kMasterFrameH, w / 34.0);
    cairo_translate(cr, w / 2 - 26 * scale, h - kMasterFrameH * scale);
    cairo_scale(cr, scale, scale);
    DrawFigure(cr, id, kAhead);
    PaintEyes(cr, id, kAhead);
    cairo_restore(cr);
    // A soft vignette at the canvas's edges.
    cairo_pattern_t* vignette =
        cairo_pattern_create_radial(w / 2, h * 0.45, std::min(w, h) * 0.3, w / 2, h * 0.45, h * 0.75);
    AddStop(vignette, 0, {0, 0, 0}, 0);
    AddStop(vignette, 1, {0, 0, 0}, 0.45);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, vignette);
    cairo_fill(cr);
    cairo_pattern_destroy(vignette);
}

} // namespace Vask::Bundle

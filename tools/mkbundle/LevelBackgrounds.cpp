/*
 * Paints one backdrop JPEG for each level at a given resolution. The stage catalogue is read line
 * by line into a list of levels, each with a stage number that picks a colour theme and a motif.
 * For each level a painter seeded from the level's name lays down sky, scenery and shading, in
 * that order, and the finished surface is written to a temporary file and then moved into place.
 * All the painter's steps draw from one random sequence, so adding, removing or reordering a draw
 * changes everything painted after it.
 */
#include "tools/mkbundle/LevelBackgrounds.h"

#include "tools/mkbundle/FileUtil.h"

#include <algorithm>
#include <array>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <jpeglib.h>
#include <random>
#include <stdexcept>
#include <string_view>

namespace Vask::Bundle
{

namespace
{

// Every coordinate below is in these base units. The scale set on the context turns them into
// pixels, so a scale of 2 gives a picture of 690 by 580.
constexpr int kWidth = 345, kHeight = 290;

struct Colour
{
    // Each channel runs from 0 to 1, as cairo takes it.
    double r, g, b;
};

// Splits a 0xRRGGBB value into channels: 0xFF9A5A gives 1.0, 154/255 and 90/255.
Colour Hex(uint32_t rgb)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}

// Picks the branch of Scene. The switch there has no default, so a value without a case would
// leave just sky and shade.
enum class Motif
{
    Trees,
    Reeds,
    Dunes,
    Gears,
    Peaks,
    Water,
    Clouds,
    Hills,
};

struct Theme
{
    // The far colour fills the distant layer and the near colour the closer one, while the accent
    // goes to small details such as fruit, lanterns and sparks.
    uint32_t skyTop, skyBottom, far, near, accent;
    Motif motif;
    // Adds stars and turns the sun into a moon; the colours above are used as they stand either
    // way.
    bool night;
};

// One theme a stage, in catalogue order: the first pack by day, the second by night.
const Theme kThemes[] = {
    {0x8FD3F4, 0xF6E7B0, 0x7DB36A, 0x3E7A3A, 0xE8523A, Motif::Trees, false},  // orchard gate
    {0x6F8FA8, 0xC9D7B8, 0x5F7F5A, 0x2F4F3A, 0xFFC85A, Motif::Reeds, false},  // lantern marsh
    {0x7FC6E8, 0xF9D9A0, 0xE3B878, 0xC28E52, 0x9FE2F0, Motif::Dunes, false},  // glass dunes
    {0x5B4A48, 0xD08A4E, 0x7A4E36, 0x4A2E22, 0xFFB347, Motif::Gears, false},  // copper foundry
    {0x9CCFB4, 0xEAF2C8, 0x6FA07A, 0x3D6B4A, 0xC7E86A, Motif::Trees, false},  // willow hollow
    {0x9DB8E0, 0xEEF2F8, 0xA9B4C8, 0x6E7C96, 0xFFFFFF, Motif::Peaks, false},  // still peak
    {0x6FA6D8, 0xF5D6A8, 0x4E7FA8, 0x2C4E72, 0xFFD36A, Motif::Water, false},  // harbour lights
    {0x5C6F8A, 0xB7C2CF, 0x7A889C, 0x485668, 0xFFE27A, Motif::Clouds, false}, // thunder drums
    {0xA8DDF0, 0xFCEFD0, 0x9CCB6E, 0x5E9A48, 0xF59AC0, Motif::Hills, false},  // mallow meadow
    {0x7E8EA8, 0xE8D2A8, 0x9C8466, 0x5E4C3A, 0xD8B25A, Motif::Gears, false},  // clockwork tower
    {0xE89A6A, 0xFBD9A0, 0x8A6A7A, 0x4E3A52, 0xFFD05A, Motif::Reeds, false},  // last lantern
    {0x1C2448, 0x4E4A7A, 0x2E3A5E, 0x181F38, 0xFFD98A, Motif::Hills, true},   // dusklen road
    {0x22203E, 0x6A3E6A, 0x3A2E52, 0x1E1830, 0xFF9A5A, Motif::Reeds, true},   // night market
    {0x141E3A, 0x3E5A7A, 0x2E4A5E, 0x16283A, 0xE8F0FF, Motif::Trees, true},   // moon garden
    {0x101A38, 0x5A4A6E, 0x6A5A72, 0x3A3050, 0xBFD8FF, Motif::Dunes, true},   // starlit sands
    {0x2A1414, 0x7A3A22, 0x4A2418, 0x2A120C, 0xFF7A2A, Motif::Gears, true},   // ember works
    {0x122430, 0x2E5A52, 0x1E3E38, 0x0E2220, 0x9AF0C8, Motif::Trees, true},   // whisper woods
    {0x0E1A34, 0x2E4E78, 0x1E3656, 0x0C1A2E, 0xFFD36A, Motif::Water, true},   // night harbour
    {0x18203E, 0x4A5A7E, 0x2E4A4A, 0x182A2A, 0xC8B8FF, Motif::Hills, true},   // sleeping meadow
    {0x161C2A, 0x4A5466, 0x2E3646, 0x181E2A, 0xE8F4FF, Motif::Clouds, true},  // storm front
    {0x1A1830, 0x4E3E5E, 0x3A3048, 0x1E1828, 0xD8B25A, Motif::Gears, true},   // midnight clockworks
    {0x0C1230, 0x3A3A6E, 0x3E4468, 0x1C2040, 0xFFFFFF, Motif::Peaks, true},   // comet ridge
    {0x140E30, 0x5A2E6A, 0x3E2A5A, 0x20163A, 0xFFD700, Motif::Peaks, true},   // dusklen crown
};
// Taken from the table itself, so adding a row needs no second edit. Stages past the end wrap
// round: with 23 rows, stage 23 takes row 0 again.
constexpr int kThemeCount = sizeof kThemes / sizeof kThemes[0];

// The 32-bit FNV-1a hash of the name. It is spelled out here because the result of std::hash is
// left to the library, and another seed would mean another picture.
uint32_t Seed(const std::string& name)
{
    // Unsigned, so the multiplication below wraps modulo 2^32 by definition.
    uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

// Holds the drawing context, the theme and the random sequence for one picture. Its shapes are
// built on an empty path and end in a fill or stroke that clears it, because cairo_arc would
// otherwise draw a line from the point left behind.
class Painter
{
  public:
    Painter(cairo_t* cr, const Theme& theme, uint32_t seed) : mCr(cr), mTheme(theme), mRandom(seed) {}

    // A number from low up to, but not including, high; each call uses up one step of the
    // sequence.
    double Uniform(double low, double high)
    {
        // Scaled by hand since the standard fixes the output of mt19937 but not that of its
        // distributions. A raw value of 2147483648 is exactly half of 2^32, so the range 30 to 70
        // gives 50.
        return low + (high - low) * (static_cast<double>(mRandom()) / 4294967296.0);
    }

    // Replaces the current source, a gradient included, so it has to come before the fill or
    // stroke it is meant for.
    void Set(Colour c, double alpha = 1) { cairo_set_source_rgba(mCr, c.r, c.g, c.b, alpha); }

    // Covers the whole surface with an opaque gradient, so it must run before anything else is
    // painted.
    void Sky()
    {
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kHeight);
        const Colour top = Hex(mTheme.skyTop), bottom = Hex(mTheme.skyBottom);
        cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
        cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
        cairo_set_source(mCr, sky);
        cairo_paint(mCr);
        // cairo_set_source holds its own reference, so the pattern can be released here while
        // still in use as the source.
        cairo_pattern_destroy(sky);
        if (mTheme.night)
        {
            // Stars stay in the upper 60 per cent, above y 174. Each takes four random numbers, so
            // switching a theme's night flag also moves its sun or moon and alters the scenery
            // that follows.
            for (int i = 0; i < 70; ++i)
            {
                cairo_arc(mCr, Uniform(0, kWidth), Uniform(0, kHeight * 0.6), Uniform(0.3, 1.1), 0, 2 * M_PI);
                Set(Hex(0xFFFFFF), Uniform(0.3, 0.9));
                cairo_fill(mCr);
            }
        }
        // Sun or moon with a soft halo, to one side of the master's window and the launcher under
        // it (the middle 150 across stay clear of its disc, the middle 126 of the sun's rays).
        const double side = Uniform(0, 1), y = Uniform(30, 70);
        const double band = kWidth / 2.0 - 75 - 40 - 12;
        // One draw chooses both the side and the place on it. The band is 45.5 wide, so x falls
        // between 40 and 85.5 on the left or 259.5 and 305 on the right: a side of 0.25 gives
        // 62.75 and 0.75 gives 282.25.
        const double x = side < 0.5 ? 40 + side * 2 * band : kWidth - 40 - (side - 0.5) * 2 * band;
        // The sizes of the halo, rays, craters and glint are all multiples of this radius.
        const double r = mTheme.night ? 12 : 16;
        // The glow starts at the disc's rim and fades to nothing at 2.4 radii, 38.4 for the sun.
        // Beyond that the last stop stays transparent, so painting the whole surface leaves the
        // rest of the sky as it was.
        cairo_pattern_t* halo = cairo_pattern_create_radial(x, y, r, x, y, r * 2.4);
        const Colour glow = Hex(mTheme.night ? 0xDDE8FF : 0xFFF4C0);
        cairo_pattern_add_color_stop_rgba(halo, 0, glow.r, glow.g, glow.b, 0.45);
        cairo_pattern_add_color_stop_rgba(halo, 1, glow.r, glow.g, glow.b, 0);
        cairo_set_source(mCr, halo);
        cairo_paint(mCr);
        cairo_pattern_destroy(halo);
        if (!mTheme.night)
        {
            // The sun's crown: twelve rounded rays, long and short by turns, in warm yellow with an
            // orange edge.
            for (int i = 0; i < 12; ++i)
            {
                // Rays stand 30 degrees apart, each about 14 degrees wide at its base, which
                // leaves gaps between them. The 0.13 turns the crown so that no ray points
                // straight up or sideways.
                const double a = i * M_PI / 6 + 0.13, half = M_PI / 26;
                // With a radius of 16 the tips lie at 27.5 and 23.7, and the bases at 18.9, a
                // little off the disc.
                const double outer = r * (i % 2 == 0 ? 1.72 : 1.48), inner = r * 1.18;
                cairo_move_to(mCr, x + inner * std::cos(a - half), y + inner * std::sin(a - half));
                cairo_line_to(mCr, x + outer * std::cos(a), y + outer * std::sin(a));
                cairo_line_to(mCr, x + inner * std::cos(a + half), y + inner * std::sin(a + half));
                cairo_close_path(mCr);
            }
            Set(Hex(0xFFD84A), 0.95);
            // Keeps the path of all twelve rays so that the stroke below can outline the same
            // shapes.
            cairo_fill_preserve(mCr);
            Set(Hex(0xE8901C), 0.9);
            cairo_set_line_width(mCr, 1);
            cairo_set_line_join(mCr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(mCr);
        }
        // The disc is lit from its top left: a bright core, a warm orange (at night a cool blue)
        // limb and a crisp edge.
        const Colour core = Hex(mTheme.night ? 0xFFFFF8 : 0xFFF6B0);
        const Colour body = Hex(mTheme.night ? 0xE8EEFF : 0xFFD23A);
        const Colour limb = Hex(mTheme.night ? 0xA8B8E0 : 0xF59A1E);
        const Colour edge = Hex(mTheme.night ? 0x7888B8 : 0xD0700E);
        // The small inner circle sits up and to the left but wholly inside the disc (its far side
        // is about 0.6 radii from the centre), so the gradient is defined across the whole face.
        cairo_pattern_t* disc = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.35, r * 0.1, x, y, r);
        cairo_pattern_add_color_stop_rgba(disc, 0, core.r, core.g, core.b, 1);
        cairo_pattern_add_color_stop_rgba(disc, 0.6, body.r, body.g, body.b, 1);
        cairo_pattern_add_color_stop_rgba(disc, 1, limb.r, limb.g, limb.b, 1);
        cairo_arc(mCr, x, y, r, 0, 2 * M_PI);
        cairo_set_source(mCr, disc);
        cairo_fill_preserve(mCr);
        cairo_pattern_destroy(disc);
        Set(edge);
        cairo_set_line_width(mCr, 1.2);
        cairo_stroke(mCr);
        if (mTheme.night)
            // Two faint craters on the moon.
            for (const auto [dx, dy, cr] : {std::array<double, 3>{0.3, 0.2, 0.22}, {-0.25, 0.4, 0.14}})
            {
                // Offsets and sizes are fractions of the moon's radius: at 12, the first crater
                // lies 3.6 right and 2.4 down with a radius of 2.64.
                cairo_arc(mCr, x + dx * r, y + dy * r, cr * r, 0, 2 * M_PI);
                Set(limb, 0.6);
                cairo_fill(mCr);
            }
        // A glint at the top left.
        cairo_save(mCr);
        // A unit circle under an uneven scale makes an ellipse. Restoring the context puts back
        // the matrix but not the path, which keeps its shape and is filled afterwards in normal
        // units.
        cairo_translate(mCr, x - r * 0.4, y - r * 0.45);
        cairo_scale(mCr, r * 0.32, r * 0.2);
        cairo_arc(mCr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(mCr);
        Set(Hex(0xFFFFFF), 0.6);
        cairo_fill(mCr);
    }

    // A rolling ridge line across the picture, filled down to the bottom.
    void Ridge(double base, double amplitude, double waves, Colour colour, double alpha, bool sharp)
    {
        // One random phase for each ridge, so two ridges with the same settings still differ.
        const double phase = Uniform(0, 2 * M_PI);
        cairo_move_to(mCr, 0, kHeight);
        // The step of 3 divides 345 evenly, so the last point lands exactly on the right edge.
        for (int x = 0; x <= kWidth; x += 3)
        {
            // A sharp ridge swaps the sine for a triangle wave of the same range: a fraction of 0
            // gives -1, 0.25 gives 0 and 0.5 gives the peak at 1.
            double wave = std::sin(x * waves / kWidth * 2 * M_PI + phase);
            if (sharp)
                wave = 1 - 2 * std::fabs(std::fmod(x * waves / kWidth + phase, 1.0) - 0.5) * 2;
            // y grows downwards, so a positive wave lifts the line. The finer ripple adds up to
            // 0.3 of the amplitude: base 170 with amplitude 45 stays between 111.5 and 228.5.
            cairo_line_to(mCr, x, base - amplitude * wave - amplitude * 0.3 * std::sin(x * 0.11 + phase));
        }
        cairo_line_to(mCr, kWidth, kHeight);
        cairo_close_path(mCr);
        Set(colour, alpha);
        cairo_fill(mCr);
    }

    // Draws a tree standing on y = ground. With size 50 the trunk is 25 high, and the top of the
    // crown is 52 above the ground.
    void Tree(double x, double ground, double size, Colour trunk, Colour leaves)
    {
        cairo_rectangle(mCr, x - size * 0.08, ground - size * 0.5, size * 0.16, size * 0.5);
        Set(trunk);
        cairo_fill(mCr);
        for (int i = 0; i < 3; ++i)
        {
            // The comparison counts as 1 for the middle disc alone, which lifts it above its two
            // neighbours.
            cairo_arc(mCr, x + (i - 1) * size * 0.22, ground - size * (0.62 + 0.12 * (i == 1)), size * 0.3, 0,
                      2 * M_PI);
            Set(leaves);
            cairo_fill(mCr);
        }
        // Fruit or blossoms in the accent colour.
        for (int i = 0; i < 4; ++i)
        {
            cairo_arc(mCr, x + Uniform(-0.4, 0.4) * size, ground - size * Uniform(0.45, 0.9), size * 0.05, 0,
                      2 * M_PI);
            Set(Hex(mTheme.accent), 0.9);
            cairo_fill(mCr);
        }
    }

    // Draws a toothed wheel with a round hole, turned by a random angle.
    void Gear(double x, double y, double radius, Colour colour, double alpha)
    {
        const int teeth = 10;
        const double turn = Uniform(0, M_PI);
        for (int i = 0; i < teeth * 2; ++i)
        {
            // Twenty arcs of 18 degrees alternate between the tooth tips and the gaps. cairo_arc
            // joins each to the end of the one before with a straight line, which forms the sides
            // of the teeth.
            const double a0 = turn + i * M_PI / teeth, a1 = a0 + M_PI / teeth;
            const double r = i % 2 ? radius : radius * 1.18;
            cairo_arc(mCr, x, y, r, a0, a1);
        }
        cairo_close_path(mCr);
        // Without a new sub-path a line would join the rim to the hole.
        cairo_new_sub_path(mCr);
        // Run in the opposite direction to the rim, so that under cairo's default winding rule the
        // two cancel and the middle stays open.
        cairo_arc_negative(mCr, x, y, radius * 0.35, 2 * M_PI, 0);
        Set(colour, alpha);
        cairo_fill(mCr);
    }

    void Lantern(double x, double y)
    {
        // The glow fades to nothing at radius 14, the same radius as the circle filled with it, so
        // no rim shows.
        cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 1, x, y, 14);
        const Colour c = Hex(mTheme.accent);
        cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.9);
        cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
        cairo_set_source(mCr, glow);
        cairo_arc(mCr, x, y, 14, 0, 2 * M_PI);
        cairo_fill(mCr);
        cairo_pattern_destroy(glow);
        cairo_rectangle(mCr, x - 2.5, y - 3.5, 5, 7);
        Set(c);
        cairo_fill(mCr);
    }

    // Paints the theme's motif over the sky, mostly from the far layer to the near one, since
    // later shapes cover earlier ones.
    void Scene()
    {
        const Colour far = Hex(mTheme.far), near = Hex(mTheme.near);
        switch (mTheme.motif)
        {
        case Motif::Trees:
            Ridge(200, 12, 1.5, far, 1, false);
            for (int i = 0; i < 7; ++i)
                Tree(Uniform(10, kWidth - 10), Uniform(215, 250), Uniform(40, 70), Hex(0x5A3A22), near);
            // The highest this ridge can reach is y 254.2, below the lowest tree foot at 250, so
            // it never cuts into a trunk.
            Ridge(262, 6, 2, near, 1, false);
            break;
        case Motif::Reeds:
            Ridge(230, 8, 1.2, far, 1, false);
            for (int i = 0; i < 60; ++i)
            {
                // Each reed is rooted on the bottom edge and bends to a tip between y 220 and 265.
                const double x = Uniform(0, kWidth), h = Uniform(25, 70);
                cairo_move_to(mCr, x, kHeight);
                cairo_curve_to(mCr, x, kHeight - h * 0.5, x + Uniform(-8, 8), kHeight - h * 0.8,
                               x + Uniform(-6, 6), kHeight - h);
                cairo_set_line_width(mCr, 1.6);
                Set(near);
                cairo_stroke(mCr);
            }
            for (int i = 0; i < 6; ++i)
                Lantern(Uniform(15, kWidth - 15), Uniform(150, 220));
            break;
        case Motif::Dunes:
            Ridge(190, 22, 1.1, far, 1, false);
            Ridge(235, 18, 1.6, near, 1, false);
            // Slightly transparent, so the dune behind tints this one.
            Ridge(270, 10, 2.2, far, 0.8, false);
            break;
        case Motif::Gears:
            for (int i = 0; i < 7; ++i)
                Gear(Uniform(0, kWidth), Uniform(120, 280), Uniform(18, 46), far, 0.85);
            // Drawn after the gears so that it hides the lower parts of those that hang low.
            Ridge(265, 4, 3, near, 1, true);
            for (int i = 0; i < 30; ++i)
            {
                cairo_arc(mCr, Uniform(0, kWidth), Uniform(100, 280), Uniform(0.6, 1.6), 0, 2 * M_PI);
                Set(Hex(mTheme.accent), Uniform(0.4, 0.9));
                cairo_fill(mCr);
            }
            break;
        case Motif::Peaks:
            Ridge(170, 45, 2.5, far, 1, true);
            Ridge(225, 28, 3.5, near, 1, true);
            break;
        case Motif::Water:
            Ridge(215, 6, 4, far, 1, true); // the far shore's roofs
            // The shore's line never drops below y 222.8, so the water always starts against the
            // shore and no sky shows between them.
            cairo_rectangle(mCr, 0, 228, kWidth, kHeight - 228);
            Set(near);
            cairo_fill(mCr);
            for (int i = 0; i < 40; ++i)
            {
                const double x = Uniform(0, kWidth), y = Uniform(232, 288);
                cairo_move_to(mCr, x, y);
                cairo_line_to(mCr, x + Uniform(6, 18), y);
                cairo_set_line_width(mCr, 1);
                Set(Hex(mTheme.accent), 0.5);
                cairo_stroke(mCr);
            }
            for (int i = 0; i < 5; ++i)
                Lantern(Uniform(15, kWidth - 15), Uniform(195, 215));
            break;
        case Motif::Clouds:
            for (int i = 0; i < 9; ++i)
            {
                // Centres may lie up to 20 outside the picture, so clouds can be cut by its edges.
                const double x = Uniform(-20, kWidth + 20), y = Uniform(60, 200), r = Uniform(20, 40);
                for (int j = 0; j < 4; ++j)
                {
                    // Four overlapping puffs step to the right by 0.6 of the radius. Each is
                    // filled separately at 0.7, so the cloud grows denser where they overlap.
                    cairo_arc(mCr, x + j * r * 0.6, y + std::sin(j) * 6, r * Uniform(0.6, 1.0), 0, 2 * M_PI);
                    Set(far, 0.7);
                    cairo_fill(mCr);
                }
            }
            Ridge(255, 10, 1.5, near, 1, false);
            break;
        case Motif::Hills:
            Ridge(200, 20, 1.3, far, 1, false);
            Ridge(245, 15, 1.8, near, 1, false);
            for (int i = 0; i < 50; ++i)
            {
                cairo_arc(mCr, Uniform(0, kWidth), Uniform(250, 288), Uniform(1, 2.2), 0, 2 * M_PI);
                Set(Hex(mTheme.accent), 0.85);
                cairo_fill(mCr);
            }
            break;
        }
    }

    // A soft darkening in the middle of the field, where the pegs are, and at the edges.
    void Shade()
    {
        // The circles are centred on the picture. The corners lie about 225 from the centre, close
        // to the outer radius of 230, so they get nearly the full 0.45. This must be painted last
        // to darken the scenery as well as the sky.
        cairo_pattern_t* shade =
            cairo_pattern_create_radial(kWidth / 2.0, kHeight / 2.0, 40, kWidth / 2.0, kHeight / 2.0, 230);
        cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0.28);
        cairo_pattern_add_color_stop_rgba(shade, 0.6, 0, 0, 0, 0.18);
        cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.45);
        cairo_set_source(mCr, shade);
        cairo_paint(mCr);
        cairo_pattern_destroy(shade);
    }

  private:
    // Borrowed: the caller creates and destroys the context.
    cairo_t* mCr;
    // A reference, so the theme must outlive the painter; the rows of the static table do.
    const Theme& mTheme;
    std::mt19937 mRandom;
};

// Encodes the surface as a JPEG beside its final place and moves it there only after the data has
// been flushed without error, so a failed write throws before path is touched.
void WriteJpeg(cairo_surface_t* surface, const std::string& path)
{
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // The length of a row in bytes, which may be more than width times 4, so rows must be stepped
    // by it.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);

    EnsureParentDir(path);
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + temp);
    jpeg_compress_struct jpeg{};
    jpeg_error_mgr errors{};
    // Set before jpeg_create_compress, which already reports its own errors through it.
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, file);
    jpeg.image_width = static_cast<JDIMENSION>(width);
    jpeg.image_height = static_cast<JDIMENSION>(height);
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 88, TRUE);
    jpeg_start_compress(&jpeg, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, and that is what ends the loop.
    while (jpeg.next_scanline < jpeg.image_height)
    {
        // An RGB24 pixel is a 32-bit word in the machine's own byte order with its top byte
        // unused. Shifting whole words gives red, green and blue on either byte order.
        const auto* source = reinterpret_cast<const uint32_t*>(pixels + jpeg.next_scanline * stride);
        for (int x = 0; x < width; ++x)
        {
            row[x * 3] = (source[x] >> 16) & 255;
            row[x * 3 + 1] = (source[x] >> 8) & 255;
            row[x * 3 + 2] = source[x] & 255;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&jpeg, rows, 1);
    }
    // Writes out the rest of the compressed data, so the file must still be open here.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // Output is buffered, so a full disk may not show until this flush. The result is kept so that
    // the file is closed whether or not the write succeeded.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    std::fclose(file);
    if (!written)
        throw std::runtime_error("cannot write " + temp);
    RenameOver(temp, path);
}

// The line without its leading white space.
std::string_view SkipSpace(std::string_view line)
{
    // A line of nothing but white space gives an empty view. The result points into the caller's
    // text and copies nothing.
    std::size_t start = line.find_first_not_of(" \t\r\n\f\v");
    return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// A line that opens a stage: `Stage`, white space, then a quoted name.
bool IsStageLine(std::string_view line)
{
    line = SkipSpace(line);
    if (!line.starts_with("Stage"))
        return false;
    std::string_view rest = line.substr(5);
    std::string_view name = SkipSpace(rest);
    // A shorter name proves that white space was skipped. `Stage "A"` passes, while `Stage"A"` and
    // `Stages "A"` fail.
    return name.size() < rest.size() && name.starts_with('"');
}

// The file name of a `Level:` line (the run of letters, digits and underscores after the key),
// or empty for any other line.
std::string LevelFileName(std::string_view line)
{
    line = SkipSpace(line);
    if (!line.starts_with("Level:"))
        return {};
    line = SkipSpace(line.substr(6));
    // Anything outside the set ends the name, including a carriage return left by Windows line
    // endings. If nothing does, end is npos and the whole rest is taken.
    std::size_t end =
        line.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_");
    return std::string(line.substr(0, end));
}

} // namespace

// Returns the levels in file order with their stage numbers, duplicates kept, then the hidden
// ones. Throws if the catalogue cannot be opened.
std::vector<LevelBackground> LevelBackgrounds(const std::string& dataDir)
{
    std::ifstream in(dataDir + "/levels/stages.cfg");
    if (!in)
        throw std::runtime_error("cannot read " + dataDir + "/levels/stages.cfg");
    std::vector<LevelBackground> levels;
    // Starts at -1 so that the first stage line makes it 0. A level listed before any stage is
    // raised to 0 below, which keeps the theme index from being negative.
    int stage = -1;
    std::string line;
    while (std::getline(in, line))
    {
        if (IsStageLine(line))
            ++stage;
        else if (std::string name = LevelFileName(line); !name.empty())
            levels.push_back({name, std::max(stage, 0)});
    }
    // The hidden levels borrow the themes that suit them.
    levels.push_back({"harbour", 6});
    // The numbers are zero-based rows of kThemes: 6 is harbour lights, 9 clockwork tower, 0
    // orchard gate and 8 mallow meadow.
    levels.push_back({"piano", 9});
    levels.push_back({"pitcher", 0});
    levels.push_back({"tennisracket", 8});
    return levels;
}

// Makes a fresh surface and painter for each level, so no picture depends on the ones before it.
// The first failure throws and leaves the remaining levels unwritten.
void WriteLevelBackgrounds(const std::string& dataDir, const Resolution& res, const std::string& outDir)
{
    for (const LevelBackground& level : LevelBackgrounds(dataDir))
    {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth * res.scale, kHeight * res.scale);
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, res.scale, res.scale);
        // Stage picks the theme and the name picks the random shapes, so two levels of one stage
        // share colours but differ in detail.
        Painter painter(cr, kThemes[level.stage % kThemeCount], Seed(level.name));
        painter.Sky();
        painter.Scene();
        painter.Shade();
        // The surface keeps its own reference count, so it outlives the context and can still be
        // read.
        cairo_destroy(cr);
        try
        {
            // Nothing is put between folder and name, so the slash has to come from res.folder
            // itself.
            WriteJpeg(surface, outDir + "/levels/" + res.folder + level.name + ".jpg");
        }
        catch (...)
        {
            // The surface is a plain C handle with no destructor, so it is released here before
            // the error is passed on.
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_surface_destroy(surface);
    }
}

} // namespace Vask::Bundle

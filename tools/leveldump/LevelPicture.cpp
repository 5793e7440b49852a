/*
 * Draws levels with cairo into PNG sheets of two sorts. DrawLevelSheet shows everything in field
 * units, with paths, emitters, holes and the launcher's zone; DrawThumbnailSheet makes small,
 * simplified cels with a short caption. Both lay the levels out row by row, move the origin to
 * each cell between a save and a restore, and let a helper draw in local coordinates. Then they
 * drop the context, write the file and free the surface, and the result tells whether the write
 * succeeded.
 */
#include "tools/leveldump/LevelPicture.h"

#include "game/Field/Ball.h"
#include "game/Field/Emitter.h"
#include "game/Field/Hole.h"
#include "game/Field/Line.h"
#include "game/Field/Mover.h"
#include "game/Field/Poly.h"
#include "tools/leveldump/LevelCheck.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdio>

namespace Vask
{

namespace
{

// In field units; the caption strip lies below the field. With 10 of spacing, a sheet cell is 660
// by 638.
constexpr double kFieldWidth = 650, kFieldHeight = 600, kCaption = 28;

// Joins 49 sampled points, with both ends of the travel time included and the pauses left out. For
// a time of 96 the points are 2 steps apart.
void DrawPath(cairo_t* cr, PhysObj* obj)
{
    const Mover* mover = obj->mMover.get();
    if (!mover || mover->mTime < 1)
        return;
    for (int i = 0; i <= 48; ++i)
    {
        const VaskVector2 at = PathPositionAfter(obj, mover->mTime * i / 48);
        if (i == 0)
            cairo_move_to(cr, at.x, at.y);
        else
            cairo_line_to(cr, at.x, at.y);
    }
    cairo_set_source_rgba(cr, 0.6, 0.8, 1.0, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// An emitter's area as a dashed outline: gold for one a hit sets off, lilac for one that runs.
void DrawEmitter(cairo_t* cr, const Emitter& e)
{
    const double w = e.mWidth, h = e.mHeight;
    cairo_save(cr);
    if (e.mCircular)
    {
        cairo_translate(cr, e.mX, e.mY);
        cairo_scale(cr, w / 2, h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        // The path outlives the restore, as cairo does not keep it in the saved state. The scale
        // is gone, though, so the line and its dashes keep an even width on a stretched ellipse.
        // The new save pairs with the restore at the end.
        cairo_restore(cr);
        cairo_save(cr);
    }
    else
        cairo_rectangle(cr, e.mX - w / 2, e.mY - h / 2, w, h);
    const double dash[] = {4, 4};
    cairo_set_dash(cr, dash, 2, 0);
    if (e.mTriggerObj.empty())
        cairo_set_source_rgba(cr, 0.8, 0.6, 1.0, 0.6);
    else
        cairo_set_source_rgba(cr, 1.0, 0.8, 0.3, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The outline of a polygon as the current path.
void PolyPath(cairo_t* cr, Poly* poly)
{
    // The edges are read from mLines, so this call has to come first.
    poly->EnsureLines();
    for (size_t i = 0; i < poly->mLines.size(); ++i)
    {
        const Line& edge = *poly->mLines[i].get();
        if (i == 0)
            cairo_move_to(cr, edge.mX1, edge.mY1);
        cairo_line_to(cr, edge.mX2, edge.mY2);
    }
    cairo_close_path(cr);
}

void DrawObject(cairo_t* cr, PhysObj* obj)
{
    // Hidden objects are still drawn, but faintly, so the sheet shows them; DrawThumbnail leaves
    // them out.
    const double alpha = obj->mVisible ? 1.0 : 0.3;
    if (auto* emitter = dynamic_cast<Emitter*>(obj))
        DrawEmitter(cr, *emitter);
    else if (auto* ball = dynamic_cast<Ball*>(obj))
    {
        cairo_arc(cr, ball->GetX(), ball->GetY(), ball->GetRadius(), 0, 2 * M_PI);
        if (obj->mRirInfo.get())
            cairo_set_source_rgba(cr, 0.25, 0.55, 1.0, alpha);
        else
            cairo_set_source_rgba(cr, 0.95, 0.75, 0.2, alpha);
        // Keeps the path so that the stroke below can outline the same circle.
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    else if (auto* poly = dynamic_cast<Poly*>(obj))
    {
        PolyPath(cr, poly);
        if (obj->mRirInfo.get())
            cairo_set_source_rgba(cr, 0.25, 0.55, 1.0, alpha);
        else
            cairo_set_source_rgba(cr, 0.55, 0.6, 0.7, alpha);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, alpha * 0.7);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    else if (auto* line = dynamic_cast<Line*>(obj))
    {
        cairo_move_to(cr, line->mX1, line->mY1);
        cairo_line_to(cr, line->mX2, line->mY2);
        cairo_set_source_rgba(cr, 0.9, 0.9, 0.9, alpha);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    else if (auto* hole = dynamic_cast<Hole*>(obj))
    {
        // mX and mY are the hole's centre, while cairo wants the top left corner. The 2.0 keeps
        // the halving in floating point.
        cairo_rectangle(cr, hole->mX - hole->mWidth / 2.0, hole->mY - hole->mHeight / 2.0, hole->mWidth,
                        hole->mHeight);
        cairo_set_source_rgba(cr, 0.2, 0.9, 0.4, alpha * 0.6);
        cairo_fill(cr);
    }
}

void DrawLevel(cairo_t* cr, const std::string& name, const LevelFile::ObjectList& objects)
{
    cairo_rectangle(cr, 0, 0, kFieldWidth, kFieldHeight);
    cairo_set_source_rgb(cr, 0.08, 0.1, 0.18);
    cairo_fill(cr);
    // The launcher's pivot and its clearance.
    cairo_arc(cr, 325, 30, 100, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    // Paths go first, in a pass of their own, so that they lie beneath the objects.
    for (const SmartPtr<PhysObj>& obj : objects)
        DrawPath(cr, obj.get());
    for (const SmartPtr<PhysObj>& obj : objects)
        DrawObject(cr, obj.get());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, 8, kFieldHeight + 22);
    cairo_show_text(cr, name.c_str());
}

} // namespace

bool DrawLevelSheet(const std::vector<std::pair<std::string, LevelFile::ObjectList>>& levels,
                    const std::string& pngPath, double scale)
{
    // Up to four columns, and at least one, so that an empty list still gives a sheet of one blank
    // cell and no division by zero.
    const int columns = std::max<int>(1, std::min<int>(4, static_cast<int>(levels.size())));
    // Rounds up: five levels in four columns give (5 + 3) / 4 = 2 rows.
    const int rows = std::max<int>(1, (static_cast<int>(levels.size()) + columns - 1) / columns);
    const double cellW = kFieldWidth + 10, cellH = kFieldHeight + kCaption + 10;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(columns * cellW * scale),
                                   static_cast<int>(rows * cellH * scale));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.04);
    cairo_paint(cr);
    // From here on drawing is in field units, and scale alone decides the pixel size. At 0.5 a
    // cell of 660 by 638 takes 330 by 319 pixels.
    cairo_scale(cr, scale, scale);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        cairo_save(cr);
        // The 5 is half the spacing, which leaves a margin on each side of the level.
        cairo_translate(cr, (i % columns) * cellW + 5, (i / columns) * cellH + 5);
        DrawLevel(cr, levels[i].first, levels[i].second);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // A cairo surface or context that fails keeps its error and ignores further drawing, so a
    // failed creation also shows up in this one status.
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

namespace
{

// The stage of a name "sNNlM", else 0.
int StageOfName(const std::string& levelName)
{
    int stage = 0, level = 0, used = 0;
    // The count of 2 leaves out %n, which stores how many characters were read. Comparing that
    // with the length refuses names with a tail: "s07l3" gives 7, but "s07l3b" gives 0.
    if (std::sscanf(levelName.c_str(), "s%2dl%1d%n", &stage, &level, &used) == 2 &&
        used == static_cast<int>(levelName.size()))
        return stage;
    return 0;
}

} // namespace

// Numbers the stages from firstStage: "s07l3" with a first stage of 5 becomes "3-3", from 7 - 5 +
// 1 and the last character. A name without a stage, or with one below firstStage, is returned as
// it is.
std::string ThumbnailCaption(const std::string& levelName, int firstStage)
{
    const int stage = StageOfName(levelName);
    if (stage <= 0 || stage < firstStage)
        return levelName;
    return std::to_string(stage - firstStage + 1) + "-" + levelName.substr(levelName.size() - 1);
}

namespace
{

void RoundedCel(cairo_t* cr, double w, double h, double r)
{
    // Starts without a current point, so no stray line leads to the first arc. Cairo joins the
    // four corner arcs with the straight sides by itself.
    cairo_new_sub_path(cr);
    cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// One cel: the sky, the level's bricks, lines and pegs scaled into it (about a quarter of the
// pegs orange, as a level starts), the caption and a light edge.
void DrawThumbnail(cairo_t* cr, const std::string& name, int firstStage, const LevelFile::ObjectList& objects,
                   double w, double h, bool night)
{
    // Line widths, corner radius and caption size are multiples of this, so cels of other widths
    // keep the same look.
    const double unit = w / 67.0;
    RoundedCel(cr, w - 1, h - 1, 3 * unit);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    if (night)
    {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.20, 0.14, 0.42);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.04, 0.14);
    }
    else
    {
        cairo_pattern_add_color_stop_rgb(sky, 0, 0.36, 0.58, 0.86);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.10, 0.24, 0.48);
    }
    cairo_set_source(cr, sky);
    // The path is kept because the clip below needs the same rounded shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    // A clip can only be narrowed, so the restore after the objects is what lifts it and brings
    // back cel units for the caption and the edge.
    cairo_save(cr);
    cairo_clip(cr);
    // The smaller ratio makes the whole field fit, and the shift on the next line centres it along
    // the side with room to spare.
    const double scale = std::min(w / kFieldWidth, h / kFieldHeight);
    cairo_translate(cr, (w - kFieldWidth * scale) / 2, (h - kFieldHeight * scale) / 2);
    cairo_scale(cr, scale, scale);
    // A smallest radius in field units, so pegs stay visible when shrunk. In a cel 67 wide and 62
    // high, unit is 1 and scale about 0.103, so 1.3 pixels become about 12.6 field units.
    const double pegRadius = std::max(8.0, 1.3 * unit / scale);
    int peg = 0;
    for (const SmartPtr<PhysObj>& obj : objects)
    {
        if (!obj->mVisible)
            continue;
        const bool scoring = obj->mRirInfo.get() != nullptr;
        // Spreads the orange pegs by a fixed pattern, so a level looks the same on each run. Pegs
        // 0, 1 and 5 give 0, 7 and 6 and are orange; pegs 2, 3 and 4 give 14, 21 and 28 and are
        // not. In a run of 29 pegs, 8 are orange. The counter moves on only for scoring objects,
        // since && skips it for the rest.
        const bool orange = scoring && (peg++ * 7) % 29 < 8;
        if (orange)
            cairo_set_source_rgb(cr, 1.0, 0.58, 0.14);
        else if (scoring)
            cairo_set_source_rgb(cr, 0.52, 0.80, 1.0);
        else
            cairo_set_source_rgb(cr, 0.80, 0.82, 0.88);
        if (auto* ball = dynamic_cast<Ball*>(obj.get()))
        {
            // A dark rim keeps each peg apart from the sky and its neighbours.
            cairo_arc(cr, ball->GetX(), ball->GetY(), std::max<double>(ball->GetRadius(), pegRadius), 0,
                      2 * M_PI);
            cairo_fill_preserve(cr);
            cairo_save(cr);
            cairo_set_source_rgba(cr, 0.02, 0.06, 0.18, 0.75);
            cairo_set_line_width(cr, pegRadius * 0.45);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        else if (auto* poly = dynamic_cast<Poly*>(obj.get()))
        {
            PolyPath(cr, poly);
            cairo_fill(cr);
        }
        else if (auto* line = dynamic_cast<Line*>(obj.get()))
        {
            cairo_move_to(cr, line->mX1, line->mY1);
            cairo_line_to(cr, line->mX2, line->mY2);
            cairo_set_line_width(cr, pegRadius);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    // The caption at the top middle, white with a dark outline: the corners stay clear for what
    // the screens draw over a thumbnail (stars, ribbons, tags, counts, frame corners).
    const std::string caption = ThumbnailCaption(name, firstStage);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11 * unit);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, caption.c_str(), &extents);
    // x_bearing is the gap between the pen position and the ink, so taking it off centres the
    // visible text. With w at 68, a width of 20 and a bearing of 1, the pen is at 22.5 and the ink
    // runs from 23.5 to 43.5, leaving 23.5 on both sides.
    cairo_move_to(cr, (w - 1 - extents.width) / 2 - extents.x_bearing, 15 * unit);
    cairo_text_path(cr, caption.c_str());
    cairo_set_source_rgb(cr, 0.05, 0.08, 0.18);
    cairo_set_line_width(cr, 2.4 * unit);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The outline comes before the fill, so the white covers its inner half and the letters keep
    // their full weight. Of the 2.4 units about 1.2 stay visible.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    // The edge is drawn last, over the level and the caption, and needs its path built again
    // because the clip used up the first one.
    RoundedCel(cr, w - 1, h - 1, 3 * unit);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, unit);
    cairo_stroke(cr);
}

} // namespace

bool DrawThumbnailSheet(const std::vector<std::pair<std::string, LevelFile::ObjectList>>& levels,
                        const std::string& pngPath, int celW, int celH, int columns, bool night)
{
    // Unlike DrawLevelSheet, this refuses an empty list. The column count must be above 0 for the
    // divisions below.
    if (levels.empty() || celW <= 0 || celH <= 0 || columns <= 0)
        return false;
    const int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * celW, rows * celH);
    cairo_t* cr = cairo_create(surface);
    // Each pack counts its stages from its own first: the sheet's lowest stage is its stage 1.
    int firstStage = 0;
    for (const auto& level : levels)
        if (const int stage = StageOfName(level.first); stage > 0 && (firstStage == 0 || stage < firstStage))
            firstStage = stage;
    for (size_t i = 0; i < levels.size(); ++i)
    {
        cairo_save(cr);
        // The half pixel goes with the w - 1 and h - 1 in DrawThumbnail: the outline runs through
        // pixel centres, half a pixel inside the cel on each side.
        cairo_translate(cr, static_cast<double>(i % columns) * celW + 0.5,
                        static_cast<double>(i / columns) * celH + 0.5);
        DrawThumbnail(cr, levels[i].first, firstStage, levels[i].second, celW, celH, night);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

} // namespace Vask

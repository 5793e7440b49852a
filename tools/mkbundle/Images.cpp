/*
 * Draws a catalogue's pictures with cairo for one resolution and writes them as PNG files.
 * WriteImages drives the work: PlanImage settles the cel size and grid of a picture, PackAtlas
 * places the plans that share an atlas, DrawImage paints cel by cel, and WritePng stores the
 * result. Plans and packing work in base pixels; the resolution's scale comes in only when
 * surfaces are sized and drawn on. The label fonts are opened once per WriteImages call and shared
 * by its drawings.
 */
#include "tools/mkbundle/Images.h"

#include "tools/mkbundle/FileUtil.h"
#include "tools/mkbundle/FreeTypeShared.h"
#include "tools/mkbundle/Packing.h"

#include <algorithm>
#include <cairo-ft.h>
#include <cmath>
#include <stdexcept>

namespace Vask::Bundle
{

namespace
{

// Cairo tells user data apart by the key's address, so this must stay one static object; its
// content is never read.
const cairo_user_data_key_t kFaceKey{};

// The layout every folder holds, in base pixels.
constexpr int kLayoutW = 480;
constexpr int kLayoutH = 320;

// How a picture meets a display larger than the layout.
enum class DisplayFit
{
    Centred, // drawn centred: as wide as the widest display of the folder and as high as the display
    Across,  // drawn centred: as wide as the widest display of the folder, its own height
    Whole,   // drawn from the left edge: as wide and as high as the display
    Width,   // drawn from the left edge: as wide as the display
    Down,    // runs on down to the display's bottom edge
    Scaled,  // drawn as much larger as the display is taller than the layout
};

// Matched by exact resource name in PlanImage. A resource without a row keeps the size its style
// gives.
struct DisplayFitRow
{
    const char* name;
    DisplayFit fit;
};

// The display's extra size over the layout, in base pixels (0 and 0 when it is the layout's size).
int ExtraDisplayWidth(const Resolution& res)
{
    // Integer division comes first: a display 1136 wide at scale 2 gives 568 - 480 = 88 base
    // pixels.
    return res.displayWidth / res.scale - kLayoutW;
}

int ExtraDisplayHeight(const Resolution& res)
{
    return res.displayHeight / res.scale - kLayoutH;
}

constexpr DisplayFitRow kDisplayFits[] = {
    {"IMAGE_MM_BACKGROUND", DisplayFit::Centred},        {"IMAGE_MM_DUSKLEN_BACKGROUND", DisplayFit::Centred},
    {"IMAGE_LOAD_DUSKLEN_FRONT_TOP", DisplayFit::Width}, {"IMAGE_LOAD_DUSKLEN_FRONT", DisplayFit::Whole},
    {"IMAGE_LOAD_DUSKLEN_FRONT_WIDE", DisplayFit::Down}, {"IMAGE_MM_OSKEL", DisplayFit::Scaled},
    {"IMAGE_MM_DUSKLEN_OSKEL", DisplayFit::Scaled},      {"IMAGE_LOAD_BACK", DisplayFit::Centred},
    {"IMAGE_LOAD_DUSKLEN_BACK", DisplayFit::Centred},    {"IMAGE_LOAD_HILL", DisplayFit::Across},
    {"IMAGE_LOAD_DUSKLEN_HILL", DisplayFit::Across},
};

// Has the signature of a cairo destroy callback, so the pointer must be the FT_Face that OpenFace
// attached.
void DoneFace(void* face)
{
    CloseFreeTypeFace(static_cast<FT_Face>(face));
}

cairo_font_face_t* OpenFace(const std::string& path)
{
    FT_Face face = OpenFreeTypeFace(path);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // Cairo does not own the FT_Face it wraps. Attaching it as user data keeps it open until the
    // last reference to the cairo face goes. If attaching fails the callback will never run, so
    // the face is closed by hand, after the cairo face that uses it.
    if (cairo_font_face_set_user_data(cf, &kFaceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS)
    {
        cairo_font_face_destroy(cf);
        DoneFace(face);
        throw std::runtime_error("cannot attach font " + path);
    }
    return cf;
}

// Cels are numbered along each row, then down: with 4 columns, row 1, column 2 is cel 6. Save and
// restore around each cel keep its transform and clip from reaching the next.
void DrawImage(cairo_t* cr, const ImagePlan& plan, const Resolution& res, const LabelFonts& fonts)
{
    int cel = 0;
    for (int row = 0; row < plan.rows; ++row)
        for (int col = 0; col < plan.cols; ++col, ++cel)
        {
            cairo_save(cr);
            // Scaling first lets the offset and the clip below be given in base pixels.
            cairo_scale(cr, res.scale, res.scale);
            cairo_translate(cr, col * plan.style.celW, row * plan.style.celH);
            cairo_rectangle(cr, 0, 0, plan.style.celW, plan.style.celH);
            cairo_clip(cr);
            // Applied after the clip, so the clip keeps the enlarged cel size while DrawCel works
            // in the style's own units. At a drawScale of 1.2, a cel enlarged from 100 to 120 is
            // passed on as 120 / 1.2 = 100 wide.
            cairo_scale(cr, plan.drawScale, plan.drawScale);
            CelArgs args;
            args.name = plan.name;
            args.w = plan.style.celW / plan.drawScale;
            args.h = plan.style.celH / plan.drawScale;
            args.cel = cel;
            args.cels = plan.cols * plan.rows;
            args.fonts = &fonts;
            args.displayHeight = double(res.displayHeight) / res.scale;
            args.extendDown = plan.extendDown;
            DrawCel(cr, plan.style, args);
            cairo_restore(cr);
        }
}

} // namespace

void WritePng(cairo_surface_t* surface, const std::string& path)
{
    EnsureParentDir(path);
    // Written under a temporary name first, so a failed write throws before anything takes the
    // place of the file at path.
    const std::string temp = path + ".tmp";
    if (cairo_surface_write_to_png(surface, temp.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
    RenameOver(temp, path);
}

LabelFontSet::LabelFontSet(const std::string& fontDir)
{
    mFonts.bold = OpenFace(fontDir + "/DejaVuSans-Bold.ttf");
    mFonts.serif = OpenFace(fontDir + "/DejaVuSerif-Bold.ttf");
    mFonts.condensed = OpenFace(fontDir + "/DejaVuSansCondensed-Bold.ttf");
}

LabelFontSet::~LabelFontSet()
{
    // This gives up only the set's own references; DoneFace closes each FreeType face when cairo
    // drops its last one.
    cairo_font_face_destroy(mFonts.bold);
    cairo_font_face_destroy(mFonts.serif);
    cairo_font_face_destroy(mFonts.condensed);
}

// The grid comes from the first source that applies: the resource's own grid, its cel count, its
// minimum cel count, then the style's grid. Display fitting follows and changes the cel size, not
// the grid.
ImagePlan PlanImage(const Catalogue::Resource& r, const Resolution& res)
{
    ImagePlan plan;
    plan.name = r.name;
    plan.style = StyleFor(r.name);
    const ArtStyle& s = plan.style;
    if (r.gridCols > 0)
    {
        plan.cols = r.gridCols;
        plan.rows = r.gridRows;
    }
    else if (r.cels > 0)
    {
        const int n = r.cels;
        // The style's shape is kept when the count divides evenly: 12 cels with 4 style columns
        // make 4 by 3. Otherwise the style's rows are tried, and failing that all cels go in a
        // single row.
        if (s.cols > 1 && n % s.cols == 0)
        {
            plan.cols = s.cols;
            plan.rows = n / s.cols;
        }
        else if (s.rows > 1 && n % s.rows == 0)
        {
            plan.rows = s.rows;
            plan.cols = n / s.rows;
        }
        else
        {
            plan.cols = n;
            plan.rows = 1;
        }
    }
    else if (r.minCels > 0 && s.cols * s.rows < r.minCels)
    {
        plan.cols = r.minCels;
        plan.rows = 1;
    }
    else
    {
        plan.cols = s.cols;
        plan.rows = s.rows;
    }
    for (const DisplayFitRow& row : kDisplayFits)
    {
        if (r.name != row.name)
            continue;
        if (row.fit == DisplayFit::Scaled)
        {
            // A display 768 high at scale 2 is 384 base pixels, which gives 384 / 320 = 1.2. The
            // floating-point division keeps the fraction, and the cel is then rounded to whole
            // base pixels.
            plan.drawScale = double(res.displayHeight) / res.scale / kLayoutH;
            plan.style.celW = int(std::lround(plan.style.celW * plan.drawScale));
            plan.style.celH = int(std::lround(plan.style.celH * plan.drawScale));
            continue;
        }
        // These two use the folder's widest display instead of this one's, so their width is the
        // same for each display that shares it.
        if (row.fit == DisplayFit::Centred || row.fit == DisplayFit::Across)
            plan.style.celW += res.widestDisplay / res.scale - kLayoutW;
        else if (row.fit != DisplayFit::Down)
            plan.style.celW += ExtraDisplayWidth(res);
        if (row.fit != DisplayFit::Width && row.fit != DisplayFit::Across)
            plan.style.celH += ExtraDisplayHeight(res);
        // The cel has already grown by this amount; extendDown passes it on to DrawCel as well.
        if (row.fit == DisplayFit::Down)
            plan.extendDown = ExtraDisplayHeight(res);
    }
    return plan;
}

// WriteImages pairs rects[i] with entry i, so sizes must be listed in the order of the entries.
AtlasLayout PackAtlas(const std::vector<ImagePlan>& entries)
{
    std::vector<Size> sizes;
    for (const ImagePlan& plan : entries)
        sizes.push_back(Size{plan.Width(), plan.Height()});
    Packing packing = PackShelves(sizes, kAtlasPadding);
    return AtlasLayout{packing.width, packing.height, std::move(packing.rects)};
}

std::vector<ImageFile> WriteImages(const Catalogue::Table& table, const Resolution& res,
                                   const std::string& outDir, const std::string& fontDir)
{
    LabelFontSet fonts(fontDir);
    const int scale = res.scale;
    std::vector<ImageFile> files;
    for (const Catalogue::Resource& r : table.resources)
    {
        if (r.kind != Catalogue::Kind::Image && r.kind != Catalogue::Kind::Atlas)
            continue;
        if (!r.atlas.empty())
            continue; // drawn into its atlas
        ImageFile file;
        file.name = r.name;
        file.path = ImageFolder(res) + r.name + ".png";
        cairo_surface_t* surface = nullptr;
        if (r.kind == Catalogue::Kind::Atlas)
        {
            // Without a matching unpacker the plan list stays empty and the atlas gets no entries.
            const Catalogue::Unpacker* unpacker = nullptr;
            for (const Catalogue::Unpacker& u : table.unpackers)
                if (u.atlas == r.name)
                    unpacker = &u;
            std::vector<ImagePlan> plans;
            if (unpacker)
                for (int id : unpacker->subImages)
                    plans.push_back(PlanImage(*table.FindResource(id), res));
            const AtlasLayout layout = PackAtlas(plans);
            file.width = layout.width * scale;
            file.height = layout.height * scale;
            // A new image surface starts out transparent, and so the padding between entries stays
            // that way.
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, file.width, file.height);
            cairo_t* cr = cairo_create(surface);
            for (size_t i = 0; i < plans.size(); ++i)
            {
                const Rect& b = layout.rects[i];
                SubImage sub;
                sub.name = plans[i].name;
                // Entries are recorded in real pixels: x 10 and width 32 at scale 2 become 20 and
                // 64.
                sub.rect = Rect{b.x * scale, b.y * scale, b.w * scale, b.h * scale};
                sub.rows = plans[i].rows;
                sub.cols = plans[i].cols;
                file.entries.push_back(sub);
                cairo_save(cr);
                // The offset is already in real pixels, so it must be set before DrawImage applies
                // the scale.
                cairo_translate(cr, sub.rect.x, sub.rect.y);
                cairo_rectangle(cr, 0, 0, sub.rect.w, sub.rect.h);
                cairo_clip(cr);
                DrawImage(cr, plans[i], res, fonts.Fonts());
                cairo_restore(cr);
            }
            cairo_destroy(cr);
        }
        else
        {
            const ImagePlan plan = PlanImage(r, res);
            file.width = plan.Width() * scale;
            file.height = plan.Height() * scale;
            file.rows = plan.rows;
            file.cols = plan.cols;
            surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, file.width, file.height);
            cairo_t* cr = cairo_create(surface);
            DrawImage(cr, plan, res, fonts.Fonts());
            cairo_destroy(cr);
        }
        // Finishes any pending drawing before the pixels are read for the PNG.
        cairo_surface_flush(surface);
        const cairo_status_t status = cairo_surface_status(surface);
        if (status != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(surface);
            throw std::runtime_error("drawing " + r.name + " failed: " + cairo_status_to_string(status));
        }
        // The surface is a plain cairo handle, so it has to be released on the throwing path too.
        try
        {
            WritePng(surface, outDir + "/" + file.path);
        }
        catch (...)
        {
            cairo_surface_destroy(surface);
            throw;
        }
        cairo_surface_destroy(surface);
        files.push_back(std::move(file));
    }
    return files;
}

} // namespace Vask::Bundle

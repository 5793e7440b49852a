#pragma once

#include "tools/gencatalogue/CatalogueTable.h"
#include "tools/mkbundle/BundleModel.h"
#include "tools/mkbundle/ImageArt.h"

#include <string>
#include <vector>

namespace Vask::Bundle
{

// How one image is drawn: its style and its cel grid, sizes in base pixels.
struct ImagePlan
{
    std::string name;
    ArtStyle style;
    int cols = 1;
    int rows = 1;
    int extendDown = 0;   // base pixels the picture runs on below its design (CelArgs::extendDown)
    double drawScale = 1; // the design drawn this much larger, its cel grown to match
    int Width() const { return style.celW * cols; }
    int Height() const { return style.celH * rows; }
};

// The plan of a catalogue image in one folder: the catalogue's grid or cel count where it fixes
// one, else the style's default grid. In a folder whose display is larger than the layout it
// holds (1024x768 holds the 960x640 layout), the pictures drawn for the whole display cover it:
// the night foreground takes the display's size, the centred menu backgrounds its height and the
// width of the widest display the folder serves (1136 for 960x640), and the menu's masters,
// who stand on its bottom edge, are drawn as much larger as the display is taller, so that the
// lectern keeps its shape down to the foot of the screen.
ImagePlan PlanImage(const Catalogue::Resource& resource, const Resolution& res);

// Sub-image rectangles of an atlas in base pixels, in the order of the entries, and the atlas
// size (powers of two). Each folder packs its own plans, drawn at its scale.
struct AtlasLayout
{
    int width = 0;
    int height = 0;
    std::vector<Rect> rects;
};
AtlasLayout PackAtlas(const std::vector<ImagePlan>& entries);

// Padding kept around every packed rectangle, in base pixels.
inline constexpr int kAtlasPadding = 2;

// Opens the faces used for text inside images; one object per thread.
class LabelFontSet
{
  public:
    explicit LabelFontSet(const std::string& fontDir);
    ~LabelFontSet();
    LabelFontSet(const LabelFontSet&) = delete;
    LabelFontSet& operator=(const LabelFontSet&) = delete;
    const LabelFonts& Fonts() const { return mFonts; }

  private:
    LabelFonts mFonts;
};

// Writes the surface as a PNG at path through a temporary file, making its folder.
void WritePng(cairo_surface_t* surface, const std::string& path);

// Draws every standalone image and atlas of the catalogue for one resolution into
// <outDir>/images/<folder>. Throws std::runtime_error when a file cannot be written.
std::vector<ImageFile> WriteImages(const Catalogue::Table& table, const Resolution& res,
                                   const std::string& outDir, const std::string& fontDir);

} // namespace Vask::Bundle

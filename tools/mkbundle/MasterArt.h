#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace Vask::Bundle
{

// The masters' figures: per master a strip of three frames (looking to the low-x side, ahead,
// to the high-x side) of the figure window's size (52 x 49 base pixels), its mask (clear over
// the eye holes, opaque elsewhere), its second mask (clear over the eye whites) and its pupil,
// drawn in the master's theme colour with the face of its portrait.

constexpr int kMasterFrames = 3;
constexpr int kMasterFrameW = 52;
constexpr int kMasterFrameH = 49;

// An eye hole in frame pixels: a box with its corners cut off by one pixel.
struct EyeHole
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The two eye holes of a master's frame (0 low-x side, 1 ahead, 2 high-x side) at a scale.
std::vector<EyeHole> MasterEyeHoles(int frame, int scale);

// The theme colour of a master id (0xRRGGBB).
uint32_t MasterColour(int id);

// The ledge a bust stands behind, in the current units: a dark stone block of the given width
// centred on cx, from top down to bottom, with an inset panel under a gold cornice a little
// wider than the block.
void DrawBustLedge(cairo_t* cr, double cx, double top, double width, double bottom);

// A master's large portrait of w x h base units: the figure from the waist up, facing right,
// its eyes open and looking the same way, over a soft halo in the master's colour, behind a
// ledge (DrawBustLedge) that hides the waist.
void DrawMasterBust(cairo_t* cr, int id, double w, double h);

// A locked master's place in the picker: the bust's outline (DrawMasterBust's figure) as a
// slate shadow with a faint rim of light along its top, behind the same ledge.
void DrawMasterShadow(cairo_t* cr, int id, double w, double h);

// A master's painted portrait of w x h base units for a gilt frame: the bust's figure looking
// ahead, its eyes open, over a canvas in dusky tones lit in the master's colour behind the head;
// the robe runs off the canvas's foot.
void DrawMasterPortrait(cairo_t* cr, int id, double w, double h);

// Draws every master named in <dataDir>/characters/characters.cfg (their ids in file order)
// into <outDir>/characters/<res>/ as <name>.png, <name>mask.png, <name>mask2.png and
// <name>pupil.png (name in lower case), and writes the folder's characters.cfg: the source
// text with the "image", "eyeimage" and "eyes" lines of each master added after its opening
// brace, each "eyes" line followed by a comment giving the frame's eye box in strip pixels.
void WriteMasters(const std::string& dataDir, const Resolution& res, const std::string& outDir);

} // namespace Vask::Bundle

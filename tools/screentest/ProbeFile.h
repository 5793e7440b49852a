#pragma once

#include <string>
#include <vector>

namespace ScreenTest
{

// One colour probe: within the box (base pixels, scaled with the display) the share of pixels
// within tolerance of the colour (largest channel difference), in percent of the box, must lie in
// [min, max]. Shares keep one probe file good for every display size.
struct Probe
{
    int frame = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int color = 0;                 // 0xRRGGBB
    std::vector<int> alternatives; // further colours a pixel may match instead
    int tolerance = 0;
    double min = 0;           // percent
    double max = -1;          // percent; -1: no upper bound
    std::string display;      // "WxH" the probe is limited to; empty: every size
    bool letterboxed = false; // on the layout's picture, which a taller display letterboxes
    int line = 0;
};

// The marker of probes and touches on the layout's picture (the board, its overlays, rooms and
// the win screen), which a display taller than the layout shows letterboxed in its middle.
inline constexpr const char* kLetterboxedMarker = "letterboxed";

// Reads a probe file; false with "line N: ..." in error for a malformed line.
//     # comment
//     [@WxH] [letterboxed] <frame> <x> <y> <w> <h> <rrggbb>[|<rrggbb>...] <tolerance> <min> [<max>]
// (a pixel counts when it is near any of the colours)
bool ParseProbes(const std::string& text, std::vector<Probe>& probes, std::string& error);

// Display pixels by which the letterbox moves the layout's picture: (32, 64) on the 1024x768
// display, none elsewhere.
struct Offset
{
    int x = 0, y = 0;
};
Offset LetterboxOf(int displayWidth, int displayHeight);

// A script in base pixels made one for a scale factor: the coordinates of down, move and up lines
// are multiplied, and the gutter added to x; a line starting with the letterboxed marker loses it
// and its touch also moves by the letterbox. Every other line stays as it is.
std::string ScaleScript(const std::string& text, int factor, int gutter = 0, Offset letterbox = {});

// A preset integer setting, "KEY:VALUE" (the key may hold colons; the value is an int32);
// false when malformed.
bool ParsePreset(const std::string& text, std::string& key, int& value);

// The layout factor of a display width: 1 for 480, else 2.
int ScaleFactorOf(int displayWidth);

// The margin in display pixels left of the layout of a display width: 88 for 1136 (the wide
// display centres the 960-pixel layout), else 0.
int GutterOf(int displayWidth);

struct Rgb
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height * 3
};

// The bytes the game's serialiser writes for a wide string holding the UTF-8 text: the byte count
// as a 16-bit little-endian number, then each code point as a 32-bit little-endian number; false
// when the text is not valid UTF-8 (a stray or missing continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF) or too long for the count.
bool WideStringBytes(const std::string& utf8, std::string& bytes);

// The probe's colours as written in a probe file: "55FF22|3355FF".
std::string ColorsText(const Probe& probe);

// Pixels of the image in the probe's box (scaled by factor, moved right by the gutter, and by the
// letterbox when the probe is letterboxed) that match one of its colours, and the number of pixels
// of the box inside the image.
int CountMatching(const Rgb& image, const Probe& probe, int factor, int* boxPixels = nullptr, int gutter = 0,
                  Offset letterbox = {});

} // namespace ScreenTest

#pragma once

// A small reader of the font description command language, enough to check what the bundle
// generator writes: command syntax, the command set with its element counts, layer names,
// parallel list lengths, single characters, and glyph rectangles inside their sheets.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vask::BundleTest
{

struct Element
{
    bool isList = false;
    bool quoted = false;
    std::string text;           // word or quoted text (quotes removed, escapes resolved)
    std::vector<Element> items; // list items
};

// Where a character of a layer comes from and where it is drawn relative to the pen.
struct GlyphBox
{
    int x = 0, y = 0, w = 0, h = 0; // rectangle in the sheet
    int offsetX = 0, offsetY = 0;   // character offset
    int width = 0;                  // advance
};

struct FontCheck
{
    std::vector<std::string> errors;
    std::vector<std::string> layers;                               // in creation order
    std::map<std::string, std::string> layerImages;                // layer -> image file name as written
    std::map<std::string, std::map<std::string, GlyphBox>> glyphs; // layer -> character (UTF-8) -> box
    std::map<std::string, std::pair<int, int>> layerOffsets;       // layer -> LayerSetOffset
    std::map<std::string, int> layerAscents;
    std::map<std::string, std::vector<std::string>> requiredTags; // layer -> LayerRequireTags, as written
    std::map<std::string, std::vector<std::string>> excludedTags; // layer -> LayerExcludeTags, as written
    int commands = 0;
    int glyphRects = 0;
};

// Splits a description into commands, each a list of elements; returns false with a message on
// a syntax error.
bool ParseCommands(const std::string& text, std::vector<std::vector<Element>>& commands, std::string& error);

// Checks a description. imageSize gives the size of a sheet named by LayerSetImage, or false
// when the file does not exist.
FontCheck CheckFontDescription(const std::string& text,
                               const std::function<bool(const std::string&, int&, int&)>& imageSize);

// Width and height from a PNG header; false when the file is not a PNG.
bool PngSize(const std::string& path, int& width, int& height);

} // namespace Vask::BundleTest

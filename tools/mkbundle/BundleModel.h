#pragma once

#include <map>
#include <string>
#include <vector>

namespace Vask::Bundle
{

// One resolution folder of the bundle and the factor its art is drawn at.
struct Resolution
{
    std::string folder; // "480x320/" and the like, ending in "/"
    int scale = 1;
    int displayHeight = 320; // the display's short side in pixels
    int displayWidth = 480;  // the display's long side in pixels
    int widestDisplay = 480; // the long side of the widest display the folder serves (a gutter each side)
};

// The three folders, base size first.
const std::vector<Resolution>& Resolutions();

struct Rect
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A sub-image of an atlas: its rectangle in the atlas image and its cel grid.
struct SubImage
{
    std::string name;
    Rect rect;
    int rows = 1;
    int cols = 1;
};

// A written image file: a standalone image or an atlas with its sub-images.
struct ImageFile
{
    std::string name;
    std::string path; // relative to the bundle folder
    int width = 0;
    int height = 0;
    int rows = 1;
    int cols = 1;
    std::vector<SubImage> entries; // atlas only, in unpack order
};

struct FontFile
{
    std::string name;
    std::string path;                // the description, relative to the bundle folder
    std::vector<std::string> sheets; // glyph sheets, relative to the bundle folder
};

struct SoundFile
{
    std::string name;
    std::string path;
};

// Everything written for one resolution folder.
struct ResolutionOutput
{
    Resolution resolution;
    std::map<std::string, ImageFile> images; // standalone images and atlases by name
    std::map<std::string, FontFile> fonts;
};

// Folders inside the bundle.
std::string ImageFolder(const Resolution& res);    // "images/480x320/"
std::string FontFolder(const Resolution& res);     // "fonts/480x320/"
std::string ManifestFolder(const Resolution& res); // "data_res/480x320/"
inline const char* kSoundFolder = "sounds/";
inline const char* kMusicFolder = "music/";
inline const char* kManifestName = "manifest.xml";

} // namespace Vask::Bundle

#pragma once

#include "tools/mkbundle/BundleModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vask::Bundle
{

// The looks a bundle font can have; each gives a fixed list of layers.
enum class FontLook
{
    Plain,    // Main (white, coloured by the drawing colour)
    Shadow,   // Shadow (offset, dark), Main
    Outline,  // Outline (dark, grown by the stroke), Main
    Outline2, // Shadow, Outline (thicker), Main
    Gradient, // Shadow, Outline, Main (coloured top to bottom)
    Button,   // Outline, Main, Highlight: the first two take a multiply colour, the third an add colour
};

struct FontRecipe
{
    const char* name;
    const char* file; // face file in the DejaVu folder
    int size;         // pixel size at the 480x320 base
    FontLook look;
    uint32_t top = 0xffffff; // gradient colours 0xRRGGBB
    uint32_t bottom = 0xffffff;
    uint32_t outline = 0x000000;
    int lineHeight = 0; // base pixels from one line's top to the next, glyphs centred (0: the face's)
    // A plain layer of the face at another size, drawn instead of all the others while the font
    // carries the tag (ImageFont::AddTag); none without a tag.
    const char* variantTag = nullptr;
    int variantSize = 0;    // pixel size at the 480x320 base
    int variantSpacing = 0; // base pixels added after every character
};

// Every font of the catalogue with its face, size and look.
const std::vector<FontRecipe>& FontRecipes();
const FontRecipe* FindFontRecipe(const std::string& name);

// Layer names of a look, in drawing order.
std::vector<std::string> LayerNames(FontLook look);

// The characters every font carries: ASCII 32-126, Latin-1 160-255, Latin Extended-A and the
// typographic dashes and quotes.
std::vector<char32_t> FontCharacters();

// Rasterises one font for one resolution: a glyph sheet per layer and the text description,
// in <outDir>/fonts/<folder>. Throws std::runtime_error on failure.
FontFile WriteFont(const FontRecipe& recipe, const Resolution& res, const std::string& outDir,
                   const std::string& fontDir);

} // namespace Vask::Bundle

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vask
{

class HostTextField;
class ScreenTarget;

// Draws the host's text field over the screen so that editing is visible: its background, a
// border when it has a border style, its text (rasterised with FreeType from the DejaVu Sans font
// of the system, the tail shown when it is wider than the field) and a caret while it edits. The
// field is placed by its centre (view points) and transform, as the platform would place it.
// Every GL state it changes is put back, so the renderer's cached state stays true.
// Without the font file or FreeType it draws the background, border and caret only.
class TextFieldOverlay
{
  public:
    TextFieldOverlay();
    ~TextFieldOverlay();

    TextFieldOverlay(const TextFieldOverlay&) = delete;
    TextFieldOverlay& operator=(const TextFieldOverlay&) = delete;

    // With the main context current: draws into the screen target, whose pixels are view points
    // times contentScale.
    void Draw(const HostTextField& field, const ScreenTarget& screen, float contentScale);

    // The font file used: $VASK_TEXT_FIELD_FONT, else fontconfig's best scalable match for DejaVu
    // Sans, else for any sans-serif face; empty when there is none.
    static std::string FontPath();
    // The size in screen pixels (the em) of the letters Draw shows for the field.
    static float LetterSize(const HostTextField& field, float contentScale);
    // True once a font face could be opened.
    bool HasFont() const { return mFace != nullptr; }

    // The text's coverage (0..255) laid out in a width x height box: left inset (or centred across
    // the box), vertically centred, its tail kept when it is too wide. The caret's x (box pixels)
    // in caretX.
    std::vector<uint8_t> Rasterise(const std::u32string& text, int width, int height, float pixelSize,
                                   int& caretX, bool centred = false);

  private:
    void* mLibrary = nullptr; // FT_Library
    void* mFace = nullptr;    // FT_Face
    unsigned mTexture = 0;
    std::u32string mCachedText;
    int mCachedWidth = 0;
    int mCachedHeight = 0;
    float mCachedSize = 0.0f;
    bool mCachedCentred = false;
    int mCaretX = 0;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
};

} // namespace Vask

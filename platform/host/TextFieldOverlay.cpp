/*
 * Draws a text field over the finished screen: background, optional border, text and caret. The
 * constructor opens a FreeType face found by FontPath. Draw has Rasterise turn the text into
 * coverage, keeps that in a texture, and repeats this only when the text, size or alignment
 * changes. It then saves the GL state the renderer relies on, draws the quads in field pixels and
 * puts the state back. The GL context has to be current for Draw and for the destructor once a
 * texture exists.
 */
#include "platform/host/TextFieldOverlay.h"

#include "platform/host/GlApi.h"
#include "platform/host/HostTextField.h"
#include "platform/host/OesFramebuffer.h"
#include "platform/host/ScreenTarget.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <numbers>

namespace Vask
{

namespace
{

// Pixels left free at each side of the text box. Rasterise lets glyphs overhang into the outer
// half of neither side, but into the inner half of both.
constexpr int kInset = 4;

// The smallest power of two that is not below n: 100 gives 128, 128 stays 128, and 1 or less gives
// 1. Draw caps its sizes at 4096, which keeps the doubling far from overflow.
int PowerOf2Above(int n)
{
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// The client-side array and matrix state the renderer sets once and relies on.
struct SavedArray
{
    GLboolean enabled = GL_FALSE;
    GLint size = 0;
    GLint type = 0;
    GLint stride = 0;
    void* pointer = nullptr;
};

// The first argument names the array itself; the others are the query names for its size, type,
// stride and pointer, so one function serves all three arrays.
SavedArray SaveArray(GLenum array, GLenum size, GLenum type, GLenum stride, GLenum pointer)
{
    SavedArray saved;
    saved.enabled = glIsEnabled(array);
    glGetIntegerv(size, &saved.size);
    glGetIntegerv(type, &saved.type);
    glGetIntegerv(stride, &saved.stride);
    glGetPointerv(pointer, &saved.pointer);
    return saved;
}

void SetEnabledClient(GLenum array, bool enabled)
{
    if (enabled)
        glEnableClientState(array);
    else
        glDisableClientState(array);
}

void SetEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        glEnable(capability);
    else
        glDisable(capability);
}

// Holds what Draw changes, as a strict pair: Save pushes three matrices that Restore pops, so a
// return between them would leave the stacks unbalanced. State that Draw newly touches has to be
// added to both.
struct SavedState
{
    SavedArray vertex;
    SavedArray color;
    SavedArray texCoord;
    GLboolean blend = GL_FALSE;
    GLboolean texture2D = GL_FALSE;
    GLint blendSrc = GL_ONE;
    GLint blendDst = GL_ZERO;
    GLint textureBinding = 0;
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLfloat colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GLint matrixMode = GL_MODELVIEW;

    void Save()
    {
        vertex = SaveArray(GL_VERTEX_ARRAY, GL_VERTEX_ARRAY_SIZE, GL_VERTEX_ARRAY_TYPE,
                           GL_VERTEX_ARRAY_STRIDE, GL_VERTEX_ARRAY_POINTER);
        color = SaveArray(GL_COLOR_ARRAY, GL_COLOR_ARRAY_SIZE, GL_COLOR_ARRAY_TYPE, GL_COLOR_ARRAY_STRIDE,
                          GL_COLOR_ARRAY_POINTER);
        texCoord = SaveArray(GL_TEXTURE_COORD_ARRAY, GL_TEXTURE_COORD_ARRAY_SIZE, GL_TEXTURE_COORD_ARRAY_TYPE,
                             GL_TEXTURE_COORD_ARRAY_STRIDE, GL_TEXTURE_COORD_ARRAY_POINTER);
        blend = glIsEnabled(GL_BLEND);
        texture2D = glIsEnabled(GL_TEXTURE_2D);
        glGetIntegerv(GL_BLEND_SRC, &blendSrc);
        glGetIntegerv(GL_BLEND_DST, &blendDst);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textureBinding);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &framebuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // Read before the loop, which changes the matrix mode itself.
        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE})
        {
            glMatrixMode(mode);
            glPushMatrix();
            // Starting from identity, Draw's own transforms do not combine with the renderer's.
            glLoadIdentity();
        }
    }

    void Restore() const
    {
        for (GLenum mode : {GL_PROJECTION, GL_MODELVIEW, GL_TEXTURE})
        {
            glMatrixMode(mode);
            glPopMatrix();
        }
        // Comes after the pops, since each of those had to select its own mode.
        glMatrixMode(GLenum(matrixMode));
        // The pointers must go back as well as the enable flags: by now they refer to local arrays
        // inside Draw and FillQuad.
        glVertexPointer(vertex.size, GLenum(vertex.type), vertex.stride, vertex.pointer);
        glColorPointer(color.size, GLenum(color.type), color.stride, color.pointer);
        glTexCoordPointer(texCoord.size, GLenum(texCoord.type), texCoord.stride, texCoord.pointer);
        SetEnabledClient(GL_VERTEX_ARRAY, vertex.enabled);
        SetEnabledClient(GL_COLOR_ARRAY, color.enabled);
        SetEnabledClient(GL_TEXTURE_COORD_ARRAY, texCoord.enabled);
        SetEnabled(GL_BLEND, blend);
        SetEnabled(GL_TEXTURE_2D, texture2D);
        glBlendFunc(GLenum(blendSrc), GLenum(blendDst));
        glBindTexture(GL_TEXTURE_2D, GLuint(textureBinding));
        glColor4f(colour[0], colour[1], colour[2], colour[3]);
        OesFramebuffer::Get().BindFramebuffer(GL_FRAMEBUFFER_OES, GLuint(framebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};

// The corners run top left, top right, bottom left, bottom right, as a triangle strip needs;
// Draw's texture coordinates follow the same order. The local array is enough because glDrawArrays
// reads client memory before it returns.
void FillQuad(float x, float y, float w, float h)
{
    const GLfloat vertices[] = {x, y, x + w, y, x, y + h, x + w, y + h};
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Scales the colour by its alpha to suit the GL_ONE source factor in Draw: (1, 0, 0, 0.5) becomes
// (0.5, 0, 0, 0.5).
void SetPremultiplied(const float* rgba)
{
    glColor4f(rgba[0] * rgba[3], rgba[1] * rgba[3], rgba[2] * rgba[3], rgba[3]);
}

} // namespace

TextFieldOverlay::TextFieldOverlay()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    mLibrary = library;
    FT_Face face = nullptr;
    const std::string path = FontPath();
    if (!path.empty() && FT_New_Face(library, path.c_str(), 0, &face) == 0)
        mFace = face;
}

// The face goes before the library, because FT_Done_FreeType also destroys the faces still open in
// it.
TextFieldOverlay::~TextFieldOverlay()
{
    if (mTexture != 0)
        glDeleteTextures(1, &mTexture);
    if (mFace != nullptr)
        FT_Done_Face(static_cast<FT_Face>(mFace));
    if (mLibrary != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(mLibrary));
}

// A non-empty environment variable wins without a check that the file exists. Otherwise fontconfig
// is asked for each name in turn, and an empty string means no font was found.
std::string TextFieldOverlay::FontPath()
{
    if (const char* chosen = std::getenv("VASK_TEXT_FIELD_FONT"); chosen != nullptr && chosen[0] != '\0')
        return chosen;
    // The system's best match for the bundle's own face, else for any sans-serif face.
    if (FcInit() == FcFalse)
        return std::string();
    std::string path;
    for (const char* name : {"DejaVu Sans:style=Book", "sans-serif"})
    {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name));
        if (pattern == nullptr)
            continue;
        // Rasterise asks for arbitrary pixel sizes, which bitmap fonts with fixed sizes could not
        // meet.
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Fontconfig expects both substitutions to have been applied to a pattern before
        // FcFontMatch.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        // The file string belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
            file != nullptr)
            path = reinterpret_cast<const char*>(file);
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        if (!path.empty())
            break;
    }
    return path;
}

// Works in two passes: the first measures the text to find the shift, the second renders each
// glyph into a buffer of one coverage byte per pixel. Characters are placed by their advances
// alone, without kerning.
std::vector<uint8_t> TextFieldOverlay::Rasterise(const std::u32string& text, int width, int height,
                                                 float pixelSize, int& caretX, bool centred)
{
    // Has its full size even when there is no usable face, so Draw can index it and simply shows
    // no text.
    std::vector<uint8_t> coverage(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 0);
    caretX = std::min(kInset, std::max(width - 1, 0));
    FT_Face face = static_cast<FT_Face>(mFace);
    if (face == nullptr || width <= 0 || height <= 0 ||
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1.0f, std::round(pixelSize)))) != 0)
        return coverage;

    // Pen positions of every glyph, then the shift that keeps the tail in view.
    std::vector<int> pens;
    int pen = 0;
    for (char32_t c : text)
    {
        // Pushed even if the character fails to load, which keeps pens in step with the text for
        // the second pass.
        pens.push_back(pen);
        // Advances are in 1/64 pixel: 640 >> 6 is 10 pixels.
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT) == 0)
            pen += int(face->glyph->advance.x >> 6);
    }
    // For width 100 the room is 92. A text of 120 gets shift 28, so it ends at 4 + 120 - 28 = 96
    // and loses its start. A centred text of 40 gets shift -26 and starts at 30.
    const int room = width - 2 * kInset;
    // A text that fits starts at the inset, or half the spare room further when centred.
    const int shift = pen > room ? pen - room : centred ? -(room - pen) / 2 : 0;
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int descender = int(face->size->metrics.descender >> 6);
    // The descender is negative. With height 40, ascender 19 and descender -5, the line is 24 tall
    // and the baseline falls at 8 + 19 = 27.
    const int baseline = (height - (ascender - descender)) / 2 + ascender;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (FT_Load_Char(face, FT_ULong(text[i]), FT_LOAD_RENDER) != 0)
            continue;
        // The face has one glyph slot that the next load overwrites, so the bitmap has to be used
        // up within this pass of the loop.
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        // The copy below reads one byte per pixel, which holds only for the grey format.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        const int left = kInset + pens[i] - shift + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int top = baseline - glyph->bitmap_top;
        for (int row = 0; row < int(bitmap.rows); ++row)
        {
            const int y = top + row;
            if (y < 0 || y >= height)
                continue;
            // Rows are stepped by pitch, as it may differ from the bitmap's width.
            const unsigned char* source = bitmap.buffer + row * bitmap.pitch;
            for (int column = 0; column < int(bitmap.width); ++column)
            {
                const int x = left + column;
                if (x < kInset / 2 || x >= width - kInset / 2)
                    continue;
                uint8_t& target = coverage[size_t(y) * size_t(width) + size_t(x)];
                // Taking the larger value keeps a glyph's empty margin from erasing a neighbour
                // that it overlaps.
                target = std::max(target, uint8_t(source[column]));
            }
        }
    }
    // One pixel past the text, held inside the box: in the case of 120 above, 4 + 120 - 28 + 1 =
    // 97.
    caretX = std::clamp(kInset + pen - shift + 1, 0, width - 1);
    return coverage;
}

// A 24 pixel font in a field 28 pixels high is cut to 28 * 0.75 = 21.
float TextFieldOverlay::LetterSize(const HostTextField& field, float contentScale)
{
    const float toPixels = field.Scale() * contentScale;
    const int height = int(std::ceil(field.Frame().height * toPixels));
    // The font is no taller than the field allows.
    return std::min(field.FontSize() * field.mFontScale * toPixels, float(height) * 0.75f);
}

void TextFieldOverlay::Draw(const HostTextField& field, const ScreenTarget& screen, float contentScale)
{
    const HostFieldRect& frame = field.Frame();
    const float toPixels = field.Scale() * contentScale;
    const int width = int(std::ceil(frame.width * toPixels));
    const int height = int(std::ceil(frame.height * toPixels));
    // Returns before anything is saved or bound, so no Restore is owed.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return;

    // The text box at one texel per screen pixel. The font is no taller than the field allows.
    const float pixelSize = LetterSize(field, contentScale);
    const bool centred = field.mTextAlignment == HostTextField::kAlignCentre;
    // Colours are not part of the key: the texture holds coverage only, and the colour is applied
    // when the quad is drawn. mCaretX comes from the same Rasterise call and stays valid as long
    // as the texture does.
    if (field.Text() != mCachedText || width != mCachedWidth || height != mCachedHeight ||
        pixelSize != mCachedSize || centred != mCachedCentred || mTexture == 0)
    {
        const std::vector<uint8_t> coverage =
            Rasterise(field.Text(), width, height, pixelSize, mCaretX, centred);
        mTextureWidth = PowerOf2Above(width);
        mTextureHeight = PowerOf2Above(height);
        // Texels outside the box stay zero, which is fully transparent.
        std::vector<uint8_t> texels(size_t(mTextureWidth) * size_t(mTextureHeight) * 4, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const uint8_t a = coverage[size_t(y) * size_t(width) + size_t(x)];
                uint8_t* texel = &texels[(size_t(y) * size_t(mTextureWidth) + size_t(x)) * 4];
                // Equal channels make premultiplied white, ready to be tinted by the current
                // colour.
                texel[0] = texel[1] = texel[2] = texel[3] = a;
            }
        GLint previous = 0;
        // This runs before saved.Save(), so the renderer's binding has to be back in place by then
        // or Save would record this texture instead.
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        if (mTexture == 0)
            glGenTextures(1, &mTexture);
        glBindTexture(GL_TEXTURE_2D, mTexture);
        // One texel covers one pixel, so an unrotated field needs no smoothing.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mTextureWidth, mTextureHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        mCachedText = field.Text();
        mCachedWidth = width;
        mCachedHeight = height;
        mCachedSize = pixelSize;
        mCachedCentred = centred;
    }

    SavedState saved;
    // Must precede screen.Bind(), which changes the framebuffer and viewport that are being
    // recorded.
    saved.Save();
    screen.Bind();
    glMatrixMode(GL_PROJECTION);
    // Puts the origin at the top left with y down, in screen pixels.
    glOrthof(0.0f, float(screen.Width()), float(screen.Height()), 0.0f, -1.0f, 1.0f);
    glMatrixMode(GL_MODELVIEW);
    // Field pixels, centred on the field's centre, turned by its rotation.
    glTranslatef(field.CenterX() * contentScale, field.CenterY() * contentScale, 0.0f);
    glRotatef(field.Rotation() * 180.0f / std::numbers::pi_v<float>, 0.0f, 0.0f, 1.0f);
    // Transforms reach the vertices in reverse order: the box is first centred on the origin, then
    // turned, then moved to the field's centre.
    glTranslatef(-float(width) / 2.0f, -float(height) / 2.0f, 0.0f);

    glEnable(GL_BLEND);
    // The blend for premultiplied colours; the source is already scaled by its alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    // With the colour array off, the quads take the colour from glColor4f.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);

    SetPremultiplied(field.BackgroundColor());
    FillQuad(0.0f, 0.0f, float(width), float(height));
    if (field.mBorderStyle != 0)
    {
        const float grey[4] = {0.45f, 0.45f, 0.45f, 1.0f};
        SetPremultiplied(grey);
        FillQuad(0.0f, 0.0f, float(width), 1.0f);
        FillQuad(0.0f, float(height - 1), float(width), 1.0f);
        FillQuad(0.0f, 0.0f, 1.0f, float(height));
        FillQuad(float(width - 1), 0.0f, 1.0f, float(height));
    }

    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The box fills only part of the texture: width 100 in 128 texels gives u = 0.78125.
    const float u = float(width) / float(mTextureWidth);
    const float v = float(height) / float(mTextureHeight);
    const GLfloat texCoords[] = {0.0f, 0.0f, u, 0.0f, 0.0f, v, u, v};
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    SetPremultiplied(field.TextColor());
    FillQuad(0.0f, 0.0f, float(width), float(height));
    // Texturing ends here so that the caret is drawn as a plain quad.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);

    if (field.IsFirstResponder())
    {
        SetPremultiplied(field.TextColor());
        // With height 28 and letters of 21, the caret is min(24, 23.1) = 23.1 tall, starts at 2.45
        // and is 1.75 wide.
        const float caretHeight = std::min(float(height) - 4.0f, pixelSize * 1.1f);
        FillQuad(float(mCaretX), (float(height) - caretHeight) / 2.0f, std::max(1.0f, pixelSize / 12.0f),
                 caretHeight);
    }
    saved.Restore();
}

} // namespace Vask

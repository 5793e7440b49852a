#pragma once

namespace Vask
{

// An RGBA colour, components 0..255 in normal use, alpha 255 opaque. Nothing clamps or masks
// the components. The packed form is 0xAARRGGBB.
class Color
{
  public:
    // Constant-initialised, so the static colours are ready before any dynamic initialiser.
    constexpr Color() : mRed(0), mGreen(0), mBlue(0), mAlpha(255) {}
    constexpr Color(int red, int green, int blue) : mRed(red), mGreen(green), mBlue(blue), mAlpha(255) {}
    constexpr Color(int red, int green, int blue, int alpha)
        : mRed(red), mGreen(green), mBlue(blue), mAlpha(alpha)
    {
    }
    // 0xAARRGGBB; an alpha byte of 0 is opaque, so 0xRRGGBB needs no alpha.
    constexpr Color(int packed)
        : mRed((packed >> 16) & 0xFF), mGreen((packed >> 8) & 0xFF), mBlue(packed & 0xFF),
          mAlpha(((packed >> 24) & 0xFF) == 0 ? 255 : ((packed >> 24) & 0xFF))
    {
    }
    // 0xRRGGBB with the given alpha (0 included).
    constexpr Color(int packedRGB, int alpha)
        : mRed((packedRGB >> 16) & 0xFF), mGreen((packedRGB >> 8) & 0xFF), mBlue(packedRGB & 0xFF),
          mAlpha(alpha)
    {
    }
    explicit Color(const int* rgb) : mRed(rgb[0]), mGreen(rgb[1]), mBlue(rgb[2]), mAlpha(255) {}

    int ToInt() const;

    static const Color Black;
    static const Color White;

    int mRed;
    int mGreen;
    int mBlue;
    int mAlpha;
};

// A hue, saturation and lightness, each 0..255, as an opaque 0xAARRGGBB colour.
int HSLToRGB(int hue, int saturation, int lightness);

bool operator!=(const Color& a, const Color& b);
bool operator==(const Color& a, const Color& b);

} // namespace Vask

#include "tools/mkbundle/MasterArt.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace
{

// A bust drawn at ten pixels to the figure's unit: a 52-unit square canvas puts the figure's
// frame at x = 10 * fx, y = 10 * fy + 30 (three units of headroom), looking to the high-x side.
constexpr int kScale = 10;
constexpr double kTop = 30;
constexpr double kHeadX = 29, kHeadY = 18.5, kHeadR = 12.5;

class Canvas
{
  public:
    explicit Canvas(const std::function<void(cairo_t*, double)>& draw)
        : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 52 * kScale, 52 * kScale))
    {
        cairo_t* cr = cairo_create(surface_);
        draw(cr, 52.0 * kScale);
        cairo_destroy(cr);
        cairo_surface_flush(surface_);
    }
    ~Canvas() { cairo_surface_destroy(surface_); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // The pixel at a point in figure units.
    uint32_t At(double fx, double fy) const
    {
        const int x = int(fx * kScale), y = int(fy * kScale + kTop);
        const auto* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const uint32_t*>(row)[x];
    }

  private:
    cairo_surface_t* surface_;
};

int Alpha(uint32_t p)
{
    return int(p >> 24);
}

double Luma(uint32_t p)
{
    return 0.3 * ((p >> 16) & 0xff) + 0.59 * ((p >> 8) & 0xff) + 0.11 * (p & 0xff);
}

TEST(MasterArt, CapsStayWithinTheDomeAtTheBand)
{
    // Caps (every fourth master from 0) and banded caps (every fourth from 3): across the band's
    // rows nothing of the figure lies outside the dome's outline (its lit rim is 0.6 units up).
    const double outline = kHeadR * 1.06 + 0.25;
    for (int id : {0, 3, 4, 7, 8, 11})
    {
        const Canvas shadow([&](cairo_t* cr, double size)
                            { Vask::Bundle::DrawMasterShadow(cr, id, size, size); });
        for (double fy = kHeadY - kHeadR * 0.62; fy <= kHeadY - kHeadR * 0.3; fy += 0.1)
            for (double fx = 0.5; fx < 51.5; fx += 0.1)
            {
                const double dy = std::min(std::abs(fy - kHeadY), std::abs(fy - kHeadY + 0.6));
                if (std::hypot(fx - kHeadX, dy) > outline)
                {
                    ASSERT_LE(Alpha(shadow.At(fx, fy)), 8) << "master " << id << " at " << fx << ", " << fy;
                }
            }
    }
}

TEST(MasterArt, NoseSitsBelowTheEyesAndMoustacheBelowTheNose)
{
    // Looking to the high-x side the nose is at x = 32.5 and the eye holes end at y = 22.
    constexpr double kNoseX = 32.5, kEyesFoot = 22;
    for (int id = 0; id < 12; ++id)
    {
        const Canvas bust([&](cairo_t* cr, double size)
                          { Vask::Bundle::DrawMasterBust(cr, id, size, size); });
        // Between the eyes at the eyes' foot: bare skin.
        const double skin = Luma(bust.At(kHeadX + 1, kEyesFoot + 0.5));
        for (double fy = kEyesFoot + 0.2; fy <= kEyesFoot + 0.8; fy += 0.1)
            for (double fx = kNoseX - 1; fx <= kNoseX + 1; fx += 0.1)
                ASSERT_GT(Luma(bust.At(fx, fy)), skin * 0.88)
                    << "master " << id << " at " << fx << ", " << fy;
        // Under the nose, a moustache on those who wear one, its outline dark against the skin.
        double darkest = 255;
        for (double fy = kHeadY + 6.8; fy <= kHeadY + 8.2; fy += 0.1)
            darkest = std::min(darkest, Luma(bust.At(kNoseX - 2.5, fy)));
        const bool moustache = id == 1 || id == 3 || id == 7 || id == 8;
        EXPECT_EQ(darkest < skin * 0.5, moustache) << "master " << id << ": darkest " << darkest;
    }
}

} // namespace

// What the loading screen draws: the day or night scene, the bar and its lights, the trail, the
// ball, the phrase, and the overlay with the maker's logo and the start button's flash.
#include "TarnLib/TarnCommon.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Transform.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/MainMenu.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace Vask
{

namespace
{

// A design coordinate (600 units high) in pixels of a frame height pixels high, plus a pixel
// offset, truncated.
int Design(int u, int offset, int height)
{
    return int(double(u * height) / 600.0 + offset);
}

float DesignF(float u, int height)
{
    return float(double(u * float(height)) / 600.0);
}

// The logo path's coefficients, fitted once per process.
struct LogoPath
{
    bool fitted = false;
    float a = 0;
    float b = 0;
    float c = 490;
};

LogoPath& TheLogoPath()
{
    static LogoPath path;
    return path;
}

// The images drawn once, 1x1, while the loading screen shows, so that their textures are ready.
Image** const kPreflightImages[] = {
    &IMAGE_LOAD_DUSKLEN_BACK,
    &IMAGE_LOAD_DUSKLEN_BALL,
    &IMAGE_LOAD_DUSKLEN_FRONT,
    &IMAGE_LOAD_DUSKLEN_HILL,
    &IMAGE_LOAD_DUSKLEN_LOADINGBAR,
    &IMAGE_LOAD_DUSKLEN_LOGO,
    &IMAGE_LOAD_DUSKLEN_LOGO_OVERLAY,
    &IMAGE_LOAD_DUSKLEN_MOON,
    &IMAGE_LOAD_BACK,
    &IMAGE_LOAD_BALL,
    &IMAGE_LOAD_HILL,
    &IMAGE_LOAD_LOGO,
    &IMAGE_LOAD_SHADOW,
    &IMAGE_LOAD_SUNGLOW_LOAD,
    &IMAGE_LOAD_SUNHEAD,
    &IMAGE_LOAD_QUELVE,
    &IMAGE_LOAD_TM,
    &IMAGE_LOAD_OVERLAY,
    &IMAGE_LOAD_LIGHTS,
    &IMAGE_LOAD_PLAYNOW,
    &IMAGE_INTERFACE,
    &IMAGE_INT_BACKSHADOW,
    &IMAGE_CHARDIALOG,
    &IMAGE_CHARDIALOGDUSKLEN,
    &IMAGE_SCREENFRAMELEFT,
    &IMAGE_SCREENFRAMERIGHT,
    &IMAGE_SCREENFRAMETOP,
    &IMAGE_SCREENFRAMEBOTTOM,
    &IMAGE_CERTIFICATE,
    &IMAGE_UPDATE_DAVOR,
    &IMAGE_UPDATE_BUBBLE,
    &IMAGE_UPDATE_TEXT,
    &IMAGE_LOCK_SMALL,
    &IMAGE_LS_THUMBNAILS_BORRIN,
    &IMAGE_LS_THUMBNAILS_DUSKLEN,
    &IMAGE_BOARD,
    &IMAGE_FEVER_LOC,
    &IMAGE_TIPARROW,
    &IMAGE_TROPHYROOM,
    &IMAGE_BADGES,
    &IMAGE_TROPHYDUSKLEN,
    &IMAGE_TROPHYDUSKLEN_LOC,
    &IMAGE_DIALOG,
    &IMAGE_DIALOG_LOC,
    &IMAGE_CHR_YINYANGEYE,
    &IMAGE_LUCKYSPIN_LOC,
    &IMAGE_STORY_WIN,
    &IMAGE_STORY_WIN_DUSKLEN,
};
constexpr size_t kNumPreflightImages = sizeof kPreflightImages / sizeof kPreflightImages[0];
static_assert(kNumPreflightImages == 48);

std::array<bool, kNumPreflightImages>& PreflightDone()
{
    static std::array<bool, kNumPreflightImages> done{};
    return done;
}

// Draws an image when it is loaded; a missing one is skipped.
void Put(Graphics* g, Image* image, int x, int y)
{
    if (image != nullptr)
        g->DrawImage(image, x, y);
}

} // namespace

void LoadingScreen::PreflightNextImage(Graphics* g)
{
    std::array<bool, kNumPreflightImages>& done = PreflightDone();
    for (size_t i = 0; i < kNumPreflightImages; ++i)
    {
        Image* image = *kPreflightImages[i];
        if (done[i] || image == nullptr)
            continue;
        g->DrawImage(image, 0, 0, TRect<int>(0, 0, 1, 1));
        done[i] = true;
        return;
    }
}

void LoadingScreen::Draw(Graphics* g)
{
    const bool night = mApp->mEveningStart;
    const int n = mUpdateCount;
    const int W = mWidth;
    const int Hs = mHeight;
    const float p = mShownProgress;
    const int t = mLogoClock;
    const int k = mBounceFlash;
    const DisplayLayout& display = mApp->mDisplay;
    // Design units over the display's short side.
    const auto design = [&display](int u, int offset = 0)
    { return Design(u, offset, display.physicalHeight); };
    auto centredX = [&](Image* image) { return (W - image->mWidth) / 2 - display.gutterWidth; };

    if (display.gutterWidth != 0)
    {
        IMAGE_LOAD_DUSKLEN_FRONT_TOP = IMAGE_LOAD_DUSKLEN_FRONT_TOP_WIDE;
        IMAGE_LOAD_DUSKLEN_FRONT = IMAGE_LOAD_DUSKLEN_FRONT_WIDE;
    }
    PreflightNextImage(g);
    g->Translate(display.gutterWidth, 0);
    if (mDoneCount == 0 && n < 160)
    {
        g->Translate(-display.gutterWidth, 0);
        DeferOverlay(0);
        return;
    }

    // Leaving under the incoming menu, the scenery stays where it is and the menu's fades in over
    // it as the screen goes: the two skies never meet at an edge. The rest slides.
    MainMenu* menu = MenuComingIn();
    std::optional<Graphics> still;
    if (menu != nullptr)
    {
        still.emplace(*g);
        still->Translate(-mX, -mY);
        still->ClearClipRect();
    }
    Graphics* scenery = still ? &*still : g;
    // The menu's scenery fades in as the screen goes. Its sun or moon stands elsewhere than this
    // one: this one fades out over the first half of the way and the menu's fades in over the
    // second, so no two suns ever show at once.
    const int menuAlpha = menu != nullptr ? std::clamp(-mX * 255 / std::max(mWidth, 1), 0, 255) : 0;
    const int bodyAlpha = 255 - std::min(255, 2 * menuAlpha);
    const auto bodyFaded = [&](bool on)
    {
        if (menu == nullptr)
            return;
        scenery->SetColorizeImages(on);
        scenery->SetColor(Color(255, 255, 255, on ? bodyAlpha : 255));
    };
    auto centredScenery = [&](Image* image, int y)
    {
        if (image != nullptr)
            scenery->DrawImage(image, centredX(image), y);
    };
    centredScenery(night ? IMAGE_LOAD_DUSKLEN_BACK : IMAGE_LOAD_BACK, 0);
    const int sunY = int((1.0f - p) * 500.0f - 214.0f);
    bodyFaded(true);
    if (bodyAlpha > 0 && !night)
    {
        if (Image* glow = IMAGE_LOAD_SUNGLOW_LOAD)
        {
            const int x = design(-36, LOADING_LEFT_OFFSET);
            const int y = design(sunY);
            if (mSunAngle == 0)
                scenery->DrawImage(glow, x, y);
            else
                scenery->DrawImageRotated(glow, x, y, double(mSunAngle * 3.14159265f / 180.0f), design(394),
                                          design(383));
        }
        if (mSunAngle != 0)
            Put(scenery, IMAGE_LOAD_SUNHEAD, design(283, LOADING_LEFT_OFFSET), design(sunY + 307));
    }
    else if (bodyAlpha > 0)
    {
        // At rest the moon stands whole between the screen's top edge and the logo.
        Put(scenery, IMAGE_LOAD_DUSKLEN_MOON, design(283), design(sunY + 207));
    }
    bodyFaded(false);

    LogoPath& path = TheLogoPath();
    if (!path.fitted)
    {
        path.c = 490;
        Solve2Eq(2500, 50, 80 - path.c, 4900, 70, 140 - path.c, path.a, path.b);
        path.fitted = true;
    }
    const int pathY = int(path.a * float(t) * float(t) + path.b * float(t) + path.c);
    const int bump = (k > 0 && k < 10) ? int(8 - 1.5 * k) : 0;
    const int restY = 140 + bump;
    // The title and its trademark sign stand as one group centred across the screen, by day and
    // by night alike: the lettering spans the picture's middle 92 percent across and the sign
    // stands just past it, at 97 percent.
    Image* logo = night ? IMAGE_LOAD_DUSKLEN_LOGO : IMAGE_LOAD_LOGO;
    const int logoX = [&]
    {
        if (logo == nullptr)
            return 0;
        const int markW = IMAGE_LOAD_TM != nullptr ? IMAGE_LOAD_TM->mWidth : 0;
        const int inkLeft = logo->mWidth * 4 / 100;
        const int inkRight = logo->mWidth * 97 / 100 + markW;
        return (W - inkLeft - inkRight) / 2 - display.gutterWidth;
    }();
    auto drawLogo = [&](int y)
    {
        if (!night && IMAGE_LOAD_LOGO != nullptr)
        {
            // The title casts its own lettering as a soft shadow just below and right of it, and
            // takes it along while it flies.
            const int x = logoX;
            g->SetColorizeImages(true);
            g->SetColor(Color(40, 30, 10, 110));
            g->DrawImage(IMAGE_LOAD_LOGO, x + design(5), design(y) + design(8));
            g->SetColorizeImages(false);
            g->DrawImage(IMAGE_LOAD_LOGO, x, design(y));
        }
        else if (night)
            Put(g, IMAGE_LOAD_DUSKLEN_LOGO, logoX, design(y) - LOADING_DUSKLEN_LOGO_OFFSET);
    };

    if (night)
        centredScenery(IMAGE_LOAD_DUSKLEN_FRONT_TOP, 0);
    if (t < 50)
        drawLogo(pathY);
    if (!night)
    {
        if (Image* hill = IMAGE_LOAD_HILL)
            centredScenery(hill, Hs - hill->mHeight);
    }
    else
    {
        if (Image* hill = IMAGE_LOAD_DUSKLEN_HILL)
            centredScenery(hill, Hs - hill->mHeight);
        if (IMAGE_LOAD_DUSKLEN_FRONT_TOP != nullptr)
            centredScenery(IMAGE_LOAD_DUSKLEN_FRONT, IMAGE_LOAD_DUSKLEN_FRONT_TOP->mHeight);
    }
    if (menu != nullptr)
    {
        // The menu's art stands on the display's origin, left of any gutter.
        still->Translate(-display.gutterWidth, 0);
        menu->DrawScenery(&*still, menuAlpha, std::max(0, 2 * menuAlpha - 255));
    }
    if (night)
        Put(g, IMAGE_LOAD_DUSKLEN_LOADINGBAR, LOADING_BAR_X + display.letterboxX,
            LOADING_BAR_Y + LOADING_DUSKLEN_LOAD_LIGHT_OFFSET + display.letterboxY);

    if (t >= 50 && t < 70)
    {
        drawLogo(pathY);
    }
    else if (t >= 70)
    {
        drawLogo(restY);
        if (!night && k != 0 && IMAGE_LOAD_LOGO != nullptr)
        {
            const float flash = InterpValF(k, 5, 25, 0.0f, 1.0f, 0.0f);
            g->SetColorizeImages(true);
            g->SetDrawMode(1);
            g->SetColor(Color(255, 255, 255, int(flash * 128.0f)));
            g->DrawImage(IMAGE_LOAD_LOGO, logoX, design(restY));
            g->SetColorizeImages(false);
            g->SetDrawMode(0);
        }
        if (night && mBallState > 1 && IMAGE_LOAD_DUSKLEN_LOGO_OVERLAY != nullptr)
        {
            g->SetDrawMode(1);
            g->DrawImage(IMAGE_LOAD_DUSKLEN_LOGO_OVERLAY, logoX, design(restY) - LOADING_DUSKLEN_LOGO_OFFSET);
            g->SetDrawMode(0);
        }
    }

    Put(g, IMAGE_LOAD_OVERLAY, LOADING_BAR_X + display.letterboxX,
        LOADING_BAR_Y + (night ? LOADING_DUSKLEN_LOAD_LIGHT_OFFSET : 0) + display.letterboxY);
    for (int i = 0; i < mNumLights; ++i)
        DrawLight(g, i);
    DrawParticles(g);
    if (mBallState == 1 || mBallState == 2)
    {
        if (Image* ball = night ? IMAGE_LOAD_DUSKLEN_BALL : IMAGE_LOAD_BALL)
            g->DrawImageTransform(ball, Transform(),
                                  DesignF(mBallX, display.physicalHeight) + float(LOADING_LEFT_OFFSET),
                                  DesignF(mBallY, display.physicalHeight));
    }
    if (mStartButtonShown && IMAGE_LOAD_TM != nullptr && logo != nullptr)
    {
        // The mark stands at the logo's top right, just past its last letter, and rides with it
        // while it still flies to rest: the lettering spans about the picture's middle 42
        // percent down.
        const int logoY = design(t < 70 ? pathY : restY) - (night ? LOADING_DUSKLEN_LOGO_OFFSET : 0);
        // Two looks stacked, the day title's above the night title's; by day it casts the title's
        // soft shadow too.
        Image* mark = IMAGE_LOAD_TM;
        const int h = mark->mHeight / 2;
        const TRect<int> look(0, night ? h : 0, mark->mWidth, h);
        const int x = logoX + logo->mWidth * 97 / 100;
        const int y = logoY + logo->mHeight * 27 / 100;
        if (!night)
        {
            g->SetColorizeImages(true);
            g->SetColor(Color(40, 30, 10, 110));
            g->DrawImage(mark, x + design(2), y + design(3), look);
            g->SetColorizeImages(false);
        }
        g->DrawImage(mark, x, y, look);
    }
    g->Translate(-display.gutterWidth, 0);

    const int textY = LOADING_BAR_TEXT_Y + LOADING_DUSKLEN_LOAD_LIGHT_OFFSET + display.letterboxY;
    Font* font = FONT_OVERLOAD16OUTLINE;
    const std::wstring& text = mLoadError.empty() ? mPhrase : mLoadError;
    if (!text.empty() && !mStartButton->mVisible && font != nullptr)
    {
        g->SetFont(font);
        g->SetColor(Color(255, 236, 145, 255));
        // Centred and wrapped inside the screen's sides; a text of several lines grows upwards,
        // its last line on the one line's baseline.
        const int margin = design(12);
        const int width = W - 2 * margin;
        const int extraHeight = g->GetWordWrappedHeight(width, text) - g->GetWordWrappedHeight(width, L"X");
        const int top = textY - (font->GetAscent() - font->GetAscentPadding()) - extraHeight;
        g->WriteWordWrapped(TRect<int>(margin, top, width, Hs - top), text, -1, 0);
    }
    DeferOverlay(0);
}

void LoadingScreen::DrawLight(Graphics* g, int i)
{
    Image* lights = IMAGE_LOAD_LIGHTS;
    if (lights == nullptr)
        return;
    int cel = 2;
    if (i == 0)
        cel = 4;
    else if (i == 1)
        cel = 3;
    else if (i == 23)
        cel = 1;
    else if (i == 24)
        cel = 0;
    // The lights sit in the bar's frame, which is placed in the layout's pixels: their design
    // units follow the layout's height, not a taller display's, or the row overruns the frame.
    const int x = Design(int(float(i) * 13.9f + 224.0f), LOADING_LEFT_OFFSET, SCREEN_HEIGHT) +
                  mApp->mDisplay.letterboxX;
    const int y = LOADING_LIGHT_Y + (mApp->mEveningStart ? LOADING_DUSKLEN_LOAD_LIGHT_OFFSET : 0) +
                  mApp->mDisplay.letterboxY;
    g->DrawImage(lights, x, y, lights->GetCelRect(cel));
}

void LoadingScreen::DrawParticles(Graphics* g)
{
    g->SetDrawMode(1);
    for (const TrailParticle& spark : mParticles)
    {
        const int r = int(random() % 128);
        const int gr = int(random() % 128);
        const int b = int(random() % 128);
        g->SetColor(Color(r, gr, b, spark.mAlpha));
        const int x = int(double(spark.mX * float(mApp->mDisplay.physicalHeight)) / 600.0 - 1.0 +
                          LOADING_PARTICLE_TRAIL_OFFSET_X);
        const int y = int(double(spark.mY * float(mApp->mDisplay.physicalHeight)) / 600.0 - 1.0);
        const int width = int(random() % 2) + 1;
        const int height = int(random() % 2) + 1;
        g->FillRect(x, y, width, height);
    }
    g->SetDrawMode(0);
}

void LoadingScreen::DrawOverlay(Graphics* g)
{
    if (mDoneCount > 0 && mDoneCount < 50)
    {
        // A soft additive flash as the button appears: its own look added at the flash's
        // strength (the button's Draw would add it whole), so its face and word stay readable.
        const float v = float(mDoneCount < 25 ? mDoneCount : 50 - mDoneCount) / 25.0f * 100.0f;
        if (Image* look = mStartButton->mNormalImage)
        {
            std::unique_ptr<Graphics> copy(g->Create());
            copy->SetColorizeImages(true);
            copy->SetDrawMode(1);
            copy->SetColor(Color(int(v), int(v), int(v), 255));
            copy->DrawImage(look, mStartButton->mX, mStartButton->mY, mStartButton->mNormalRect);
        }
    }
    g->Translate(mApp->mDisplay.gutterWidth, 0);
    const int n = mUpdateCount;
    if (mDoneCount == 0)
    {
        if (n < 160)
        {
            g->SetColor(Color(0, 0, 0, std::min(255, (160 - n) * 255 / 100)));
            g->FillRect(0, 0, mWidth, mHeight);
        }
        if (n < 128 && IMAGE_LOAD_QUELVE != nullptr)
        {
            Image* logo = IMAGE_LOAD_QUELVE;
            g->SetColorizeImages(true);
            g->SetColor(Color(255, 255, 255, 255 - 2 * n));
            g->DrawImage(logo, (mWidth - logo->mWidth) / 2 - mApp->mDisplay.gutterWidth,
                         (mHeight - logo->mHeight) / 2);
            g->SetColorizeImages(false);
        }
    }
    g->Translate(-mApp->mDisplay.gutterWidth, 0);
}

} // namespace Vask

// The board's effects drawn by the real renderer from the generated bundle, headless, onto
// sheets a person can look at: the effects of play and the powers at three ages each
// (build/effects_play.png) and the fever finale at two screen sizes
// (build/effects_finale_<size>.png), with pixel probes on the coin, a streak, a bolt and the
// finale's rays, panel, rainbow and letters.

#include "BoardFixture.h"
#include "framework/app/VaskAppBase.h"
#include "framework/core/MTRand.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/VertexBatch.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/Ball.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Effect.h"
#include "game/play/EffectMgr.h"
#include "game/ui/CurrentBoard.h"
#include "platform/host/GlApi.h"
#include "tests/game/play/BoardTestAccess.h"
#include "tools/verify_bundle/BundleSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace Vask;

namespace
{

using Rgb = std::array<int, 3>;

int Brightness(const Rgb& p)
{
    return p[0] + p[1] + p[2];
}

class EffectSheet : public ::testing::Test
{
  protected:
    ~EffectSheet() override
    {
        mBoard.reset();
        mApp.reset();
        if (mSession)
            gVaskAppBase = &mSession->GetApp();
        ClearResourceGlobals();
        Graphics::Set3D(true);
    }

    // The bundle's folder for a screen of width x height, a canvas of canvasW x canvasH and a
    // board on an application of its own, which installs itself as the current board.
    void Open(const char* folder, int width, int height, int canvasW, int canvasH)
    {
#ifndef VASK_BUNDLE_DIR
        GTEST_SKIP() << "the build writes no bundle";
#else
        mSession = std::make_unique<BundleSession>();
        std::string error;
        ASSERT_TRUE(mSession->Open(VASK_BUNDLE_DIR, folder, width, height, &error)) << error;
        ASSERT_TRUE(mSession->ReadMaps(&error)) << error;
        for (const char* group : {"LoadCommon", "LoadingThread", "Game", "Interface", "Dialog", "Fever"})
        {
            std::vector<std::string> errors;
            ASSERT_TRUE(mSession->LoadGroup(group, &errors)) << group << ": " << errors.front();
            ASSERT_TRUE(ExtractResourcesByName(&mSession->GetManager(), group, true)) << group;
        }
        mApp = std::make_unique<VaskTest::BoardTestApp>();
        mBoard = std::make_unique<Board>(mApp.get());
        ASSERT_EQ(GetBoard(), mBoard.get());
        // The canvas last: the board's application sets the screen size of its own.
        ASSERT_TRUE(mSession->ResizeScreen(canvasW, canvasH, &error)) << error;
        mCanvasW = canvasW;
        mCanvasH = canvasH;
        // Last too: the board takes its application's display; it is drawn height pixels high.
        DisplayLayout display = mBoard->Display();
        display.boardHeight = height;
        mBoard->SetDisplay(display);
        gCommonMTRand.SRand(4357);
#endif
    }

    EffectMgr& Effects()
    {
        return *Vask::BoardTestAccess::Of(mBoard)->mEffectMgr;
    }
    float S() const
    {
        return float(mBoard->Display().boardHeight) / 600.0f;
    }

    void Run(int updates)
    {
        for (int i = 0; i < updates; ++i)
        {
            ++mApp->mUpdateCount;
            Effects().Update(false);
        }
    }
    void DrawAll(Graphics& g)
    {
        // In the board's order: the fever score's panel over the field's layers, under the
        // overlay's.
        for (int layer = -1; layer <= 3; ++layer)
        {
            if (layer == 2)
                Effects().DrawAboveLauncher(&g);
            Effects().Draw(&g, layer);
        }
    }

    // Ends the frame, writes it as build/<png> and reads it back (landscape pixels).
    void SaveAndRead(const std::string& png)
    {
        std::string error;
        EXPECT_TRUE(mSession->SaveScreen(std::string(VASK_BINARY_DIR) + "/" + png, &error)) << error;
        Read();
    }
    // Ends the frame and reads it back.
    void Read()
    {
        SwitchToMainContext();
        EndFrame();
        glFinish();
        mPixels.assign(size_t(mCanvasW) * mCanvasH * 4, 0);
        glReadPixels(0, 0, mCanvasH, mCanvasW, GL_RGBA, GL_UNSIGNED_BYTE, mPixels.data());
    }
    Rgb At(int x, int y) const
    {
        const size_t i = (size_t(mCanvasW - 1 - x) * mCanvasH + size_t(mCanvasH - 1 - y)) * 4;
        return {mPixels[i], mPixels[i + 1], mPixels[i + 2]};
    }
    // The brightest pixel of a box.
    Rgb Peak(int x0, int y0, int w, int h) const
    {
        Rgb best{0, 0, 0};
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (Brightness(At(x, y)) > Brightness(best))
                    best = At(x, y);
        return best;
    }

    std::unique_ptr<BundleSession> mSession;
    std::unique_ptr<VaskTest::BoardTestApp> mApp;
    std::unique_ptr<Board> mBoard;
    std::vector<uint8_t> mPixels;
    int mCanvasW = 0, mCanvasH = 0;
};

const Color kBack(16, 20, 40);

// A field object standing at a point, in board units.
PhysObj* Marker(Board& board, float x, float y, Image* image = nullptr)
{
    auto* obj = new PhysObj();
    obj->mLeft = obj->mRight = x;
    obj->mTop = obj->mBottom = y;
    obj->mImage = image;
    Vask::BoardTestAccess::Of(board).mField.AddObj(obj);
    return obj;
}

TEST_F(EffectSheet, PlayAndPowersAtThreeAges)
{
    constexpr int kCell = 128, kCols = 12, kRows = 6;
    Open("480x320/", 480, 320, kCell * kCols, kCell * kRows);
    if (IsSkipped() || HasFatalFailure())
        return;

    // Each row of three cells is one effect at three ages; make builds it around (x, y).
    struct Entry
    {
        const char* name;
        std::function<void(EffectMgr&, float x, float y)> make;
        std::array<int, 3> ages;
    };
    Board& board = *mBoard;
    const std::vector<Entry> entries = {
        {"streak",
         [](EffectMgr& m, float x, float y)
         {
             Effect* e = m.AddEffect(EffectType::Streak, x - 40, y, 0, false);
             e->mDuration = 25;
             e->mVelX = 4;
         },
         {0, 8, 16}},
        {"coin", [](EffectMgr& m, float x, float y) { m.AddCoinFlip(x, y - 10, true); }, {5, 40, 200}},
        {"bolt",
         [&board](EffectMgr& m, float x, float y)
         {
             PhysObj* from = Marker(board, x - 90, y - 90);
             PhysObj* to = Marker(board, x + 90, y + 90);
             m.AddLightningBolt(nullptr, from, to, 0, false, true);
         },
         {0, 6, 20}},
        {"cannon blast",
         [](EffectMgr& m, float x, float y) { m.AddCannonBlast(x, y - 60, 3 * 3.1415927f / 2); },
         {1, 8, 20}},
        {"bubbles",
         [](EffectMgr& m, float x, float y)
         {
             for (int i = 0; i < 4; ++i)
                 m.AddBubble(x - 60 + 40 * i, y + 40)->mParam1 = i;
         },
         {0, 20, 40}},
        {"sparkle",
         [](EffectMgr& m, float x, float y)
         {
             Effect* e = m.AddEffect(EffectType::Sparkle, x, y, 0, false);
             e->mDuration = 40;
             e->mParam1 = 1;
         },
         {0, 12, 24}},
        {"hats",
         [](EffectMgr& m, float x, float y)
         {
             for (int magic = 0; magic < 2; ++magic)
             {
                 Effect* e = m.AddEffect(EffectType::Hat, x - 50 + 100 * magic, y - 60, 0, false);
                 e->mDuration = 0;
                 e->mParam2 = magic;
                 e->mVelX = magic ? 2.0f : -2.0f;
                 e->mGravity = 0.2f;
             }
         },
         {0, 10, 20}},
        {"badge", [](EffectMgr& m, float x, float y) { m.AddMasterBadge(x, y, 0); }, {2, 18, 40}},
        {"ribbon", [](EffectMgr& m, float x, float y) { m.AddRibbon(x, y, 1, 0); }, {5, 25, 60}},
        {"explosion",
         [](EffectMgr& m, float x, float y)
         { m.AddEffect(EffectType::Explosion, x, y, 2, false)->mParam1 = 80; },
         {0, 40, 80}},
        {"fireball fire",
         [](EffectMgr& m, float x, float y)
         {
             Effect* e = m.AddEffect(EffectType::FireballFire, x, y, 0, false);
             e->mDuration = 60;
         },
         {4, 24, 50}},
        {"fireball embers",
         [](EffectMgr& m, float x, float y)
         {
             for (int i = 0; i < 5; ++i)
             {
                 Effect* e = m.AddEffect(EffectType::FireballEmber, x - 60 + 30 * i, y, 0, false);
                 e->mAngle = 0.3f * float(i);
                 e->mVelY = -0.5f;
             }
         },
         {0, 30, 70}},
        {"space blast", [](EffectMgr& m, float x, float y) { m.AddSpaceBlast(x, y, 0); }, {2, 15, 35}},
        {"flower sparkles", [](EffectMgr& m, float x, float y) { m.AddFlowerSparkles(x, y); }, {2, 20, 45}},
        {"pyramid ray",
         [&board](EffectMgr& m, float x, float y)
         {
             PhysObj* bumper = Marker(board, x + 80, y - 90, IMAGE_LEVEL_BUMPERC);
             bumper->mImageName = "bumperc";
             m.AddPyramid(x - 80, y + 90, false);
         },
         {4, 30, 90}},
        {"spooky ball",
         [&board](EffectMgr& m, float x, float y)
         {
             auto* ball = new Ball(false);
             ball->SetPos(x, y);
             ball->mWrapAround = true;
             Vask::BoardTestAccess::Of(board).mField.AddObj(ball);
             m.AddSpookyBall(x, y, true);
         },
         {6, 20, 36}},
        {"spooky poofs",
         [](EffectMgr& m, float x, float y)
         {
             for (int i = 0; i < 4; ++i)
             {
                 Effect* e = m.AddEffect(EffectType::SpookyPoof, x - 75 + 50 * i, y, 0, false);
                 e->mParam2 = i;
                 e->mDuration = 40;
             }
         },
         {2, 5, 10}},
        {"smoke and flecks",
         [](EffectMgr& m, float x, float y)
         {
             for (int i = 0; i < 3; ++i)
             {
                 Effect* smoke = m.AddEffect(EffectType::Smoke, x - 60 + 60 * i, y - 40, 2, false);
                 smoke->mParam2 = 1;
                 smoke->mColor = 0xAAAAAA;
                 smoke->mDuration = 36;
                 Effect* fleck = m.AddEffect(EffectType::Fleck, x - 60 + 60 * i, y + 50, 3, false);
                 fleck->mColor = 0xF0F0F0;
                 fleck->mParam3 = 12 * i;
                 fleck->mDuration = 40;
             }
         },
         {0, 12, 27}},
    };

    Graphics g;
    g.SetColor(kBack);
    g.FillRect(0, 0, mCanvasW, mCanvasH);
    Graphics::Set3D(true);
    const int cols = kCols / 3;
    for (size_t i = 0; i < entries.size(); ++i)
        for (int a = 0; a < 3; ++a)
        {
            const int cx = int((i % cols) * 3 + a) * kCell + kCell / 2;
            const int cy = int(i / cols) * kCell + kCell / 2;
            Effects().Clear();
            gCommonMTRand.SRand(4357);
            entries[i].make(Effects(), float(cx) / S(), float(cy) / S());
            Run(entries[i].ages[size_t(a)]);
            g.SetClipRect(cx - kCell / 2, cy - kCell / 2, kCell, kCell);
            DrawAll(g);
            g.ClearClipRect();
            EXPECT_EQ(g.GetDrawMode(), 0) << entries[i].name;
            EXPECT_FALSE(g.GetColorizeImages()) << entries[i].name;
        }
    Effects().Clear();
    SaveAndRead("effects_play.png");

    auto cellCentre = [&](int entry, int age)
    {
        return std::array<int, 2>{(entry % cols * 3 + age) * kCell + kCell / 2,
                                  entry / cols * kCell + kCell / 2};
    };
    // The streak at frame 8 has moved 32 units right of its start: bright orange there, the
    // background a cell's quarter above it.
    {
        auto [cx, cy] = cellCentre(0, 1);
        const int x = int((float(cx) / S() - 40 + 32) * S());
        const Rgb head = Peak(x - 4, cy - 4, 9, 9);
        EXPECT_GT(head[0], 140) << "streak";
        EXPECT_GT(head[0], head[2] + 60) << "orange, not white";
        EXPECT_LT(Brightness(At(x, cy - 30)), 90) << "nothing beside the streak";
    }
    // The coin: spinning at 40 it is narrowed to a sliver of gold; landed on heads at 200 it
    // shows its full gold face.
    {
        auto [cx, cy] = cellCentre(1, 2);
        const int py = cy + int(float(EFFECT_MGR_COIN_OFFSET_Y)) - int(10 * S());
        const Rgb face = At(cx, py);
        EXPECT_GT(face[0], 150) << "gold face";
        EXPECT_GT(face[0], face[2] + 60) << "heads is gold";
        EXPECT_GT(Brightness(At(cx - 40, py)), 200) << "the whole face, not an edge";
        auto [sx, sy] = cellCentre(1, 1);
        EXPECT_LT(Brightness(At(sx - 40, sy + int(float(EFFECT_MGR_COIN_OFFSET_Y)) - int(10 * S()))), 90)
            << "spinning, the coin is narrow";
    }
    // The bolt runs corner to corner of its cell: bright on the diagonal, dark off it.
    {
        auto [cx, cy] = cellCentre(2, 1);
        const Rgb on = Peak(cx - 6, cy - 6, 13, 13);
        EXPECT_GT(Brightness(on), 500) << "bolt";
        EXPECT_GE(on[2], on[0]) << "blue-white";
        EXPECT_LT(Brightness(Peak(cx + 30, cy - 50, 8, 8)), 120) << "nothing off the bolt";
    }
}

// The fever finale: the bucket's rays and stars, the score panel, the rainbow and the letters.
class EffectFinale : public EffectSheet, public ::testing::WithParamInterface<std::array<int, 2>>
{
  protected:
    // The bundle and a screen of the parameter's size, drawn in 3D; false when the test cannot go on.
    bool OpenSize()
    {
        const int w = GetParam()[0], h = GetParam()[1];
        const std::string folder = std::to_string(w) + "x" + std::to_string(h) + "/";
        Open(folder.c_str(), w, h, w, h);
        if (IsSkipped() || HasFatalFailure())
            return false;
        Graphics::Set3D(true);
        return true;
    }
};

TEST_P(EffectFinale, RaysStarsPanelRainbowAndLetters)
{
    const int w = GetParam()[0], h = GetParam()[1];
    if (!OpenSize())
        return;

    Effect* panel = Effects().AddFeverScoreText();
    Effect* rainbow = Effects().AddFeverRainbow(1000);
    Effects().AddFeverHoleEffect(325, 540, 2);
    Effects().AddExtremeFever(325, 50, true, 0);
    Run(150);
    ASSERT_EQ(panel->mFrame, 150);
    ASSERT_EQ(rainbow->mFrame, 150);

    Graphics g;
    g.SetColor(kBack);
    g.FillRect(0, 0, w, h);
    DrawAll(g);
    SaveAndRead("effects_finale_" + std::to_string(w) + "x" + std::to_string(h) + ".png");

    const float s = S();
    // The rainbow's top, over the middle of its arc: coloured, not the background.
    const int arcX = int(rainbow->mX * s), arcY = int(rainbow->mY * s - 350.0f * float(h) / 600.0f);
    EXPECT_GT(Brightness(Peak(arcX - 3, arcY - 3, 7, 7)), 200) << "rainbow at " << arcX << "," << arcY;
    // The panel stands upright over the field's middle.
    const int panelX = h * 325 / 600, panelY = Effect::FeverPanelTop(h) + IMAGE_FEVERSCORE->GetHeight() / 2;
    EXPECT_GT(Brightness(Peak(panelX - 4, panelY - 4, 9, 9)), 150) << "panel";
    // The rays stand up from the bucket.
    const int bucketX = int(325 * s), bucketY = int(540 * s);
    EXPECT_GT(Brightness(Peak(bucketX - 20, bucketY - int(60 * s), 41, 20)), 60) << "rays";
    // A letter of "extreme" in the middle line: bright and yellow.
    std::vector<Effect*> letters;
    Effects().GetEffectsByType(letters, EffectType::ExtremeFever);
    ASSERT_EQ(letters.size(), 17u);
    float lx = 0, ly = 0;
    letters[7]->GetExtremeFeverPos(lx, ly);
    const Rgb letter = Peak(int(lx * s) - 6, int(ly * s) + 30 - 6, 13, 13);
    EXPECT_GT(letter[0], 200) << "letter";
    EXPECT_GT(letter[1], 150) << "letter";
}

// HSV saturation of a pixel, 0 to 1.
double Saturation(const Rgb& p)
{
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi == 0 ? 0.0 : double(hi - lo) / double(hi);
}

// The standing rainbow steps through its band's columns; drawn filtered, as the game draws, every
// column keeps the band opaque over a grey sky: a brighter or darker band, never a paler one.
TEST_P(EffectFinale, RainbowStaysOpaqueThroughItsShimmer)
{
    const int w = GetParam()[0], h = GetParam()[1];
    if (!OpenSize())
        return;
    Effect* rainbow = Effects().AddFeverRainbow(100000);
    Run(100);

    // The middle half of the band at the arc's top.
    const float s = S(), band = 100.0f * float(h) / 600.0f;
    const int arcX = int(rainbow->mX * s), arcY = int(rainbow->mY * s - 350.0f * float(h) / 600.0f);
    const int top = arcY - int(band / 4.0f), rows = int(band / 2.0f);
    double least = 1.0, most = 0.0;
    int leastFrame = 0;
    for (int step = 0; step < 100; ++step)
    {
        Graphics g;
        g.SetLinearBlend(true);
        g.SetColor(Color(128, 128, 128));
        g.FillRect(0, 0, w, h);
        Effects().Draw(&g, 0);
        Read();
        double sum = 0.0;
        for (int y = top; y < top + rows; ++y)
            sum += Saturation(At(arcX, y));
        const double mean = sum / rows;
        if (mean < least)
        {
            least = mean;
            leastFrame = rainbow->mFrame;
        }
        most = std::max(most, mean);
        Run(1);
    }
    EXPECT_GT(most, 0.5) << "the band's colours";
    EXPECT_GT(least, most * 0.85) << "the band pales at its step " << leastFrame;
}

INSTANTIATE_TEST_SUITE_P(Sizes, EffectFinale,
                         ::testing::Values(std::array<int, 2>{480, 320}, std::array<int, 2>{1024, 768}),
                         [](const auto& info)
                         { return std::to_string(info.param[0]) + "x" + std::to_string(info.param[1]); });

} // namespace

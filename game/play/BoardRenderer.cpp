#include "game/play/BoardRenderer.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VaskVector3.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/graphics/VisibleRects.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/Gun.h"
#include "game/Field/Hole.h"
#include "game/Field/LayoutConstants.h"
#include "game/Field/Poly.h"
#include "game/Field/RirInfo.h"
#include "game/model/DialogId.h"
#include "game/play/Board.h"
#include "game/play/CharacterMgr.h"
#include "game/play/DialWidget.h"
#include "game/play/EffectMgr.h"
#include "game/play/EndLevelDialog.h"
#include "game/play/FloatingTextView.h"
#include "game/play/InterfaceMgr.h"
#include "game/play/ReplayDialog.h"
#include "game/play/RulesView.h"
#include "game/play/SlotMachineDialog.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"
#include "game/rules/AIBall.h"
#include "game/rules/AIMgr.h"
#include "game/rules/FloatingTextMgr.h"
#include "game/rules/LogicMgr.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/MarqueeWidget.h"
#include "game/ui/SkelvButton.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace Vask
{

namespace
{

// The parts of rect outside every covered rectangle.
std::vector<TRect<int>> Uncovered(const TRect<int>& rect, const std::vector<TRect<int>>& covered)
{
    std::vector<TRect<int>> parts{rect};
    for (const TRect<int>& c : covered)
    {
        std::vector<TRect<int>> rest;
        for (const TRect<int>& p : parts)
        {
            const TRect<int> cut = p.Intersection(c);
            if (cut.mWidth <= 0 || cut.mHeight <= 0)
            {
                rest.push_back(p);
                continue;
            }
            const int right = p.mX + p.mWidth, bottom = p.mY + p.mHeight;
            const int cutRight = cut.mX + cut.mWidth, cutBottom = cut.mY + cut.mHeight;
            const TRect<int> around[4] = {
                TRect<int>(p.mX, p.mY, p.mWidth, cut.mY - p.mY),
                TRect<int>(p.mX, cutBottom, p.mWidth, bottom - cutBottom),
                TRect<int>(p.mX, cut.mY, cut.mX - p.mX, cut.mHeight),
                TRect<int>(cutRight, cut.mY, right - cutRight, cut.mHeight),
            };
            for (const TRect<int>& a : around)
                if (a.mWidth > 0 && a.mHeight > 0)
                    rest.push_back(a);
        }
        parts.swap(rest);
    }
    return parts;
}

// The frame's backing plate around the field: a slate metal, lighter at the top, with faint
// brushed lines, so no bare screen shows between the frame's pieces. Nothing is drawn in the
// covered rectangles, which later drawing paints over opaquely.
void DrawFramePlate(Graphics* g, const TRect<int>& screen, const TRect<int>& field,
                    const std::vector<TRect<int>>& covered = {})
{
    const int right = field.mX + field.mWidth, bottom = field.mY + field.mHeight;
    const TRect<int> pieces[4] = {
        TRect<int>(screen.mX, screen.mY, screen.mWidth, field.mY - screen.mY),
        TRect<int>(screen.mX, bottom, screen.mWidth, screen.mY + screen.mHeight - bottom),
        TRect<int>(screen.mX, field.mY, field.mX - screen.mX, field.mHeight),
        TRect<int>(right, field.mY, screen.mX + screen.mWidth - right, field.mHeight),
    };
    constexpr int kBands = 32;
    const Color top(0x38, 0x4a, 0x62), foot(0x20, 0x2e, 0x3e);
    Graphics plate(*g);
    for (const TRect<int>& whole : pieces)
    {
        if (whole.mWidth <= 0 || whole.mHeight <= 0)
            continue;
        for (const TRect<int>& piece : Uncovered(whole, covered))
            for (int band = 0; band < kBands; ++band)
            {
                const int y0 = screen.mY + screen.mHeight * band / kBands;
                const int y1 = screen.mY + screen.mHeight * (band + 1) / kBands;
                const int from = std::max(y0, piece.mY), to = std::min(y1, piece.mY + piece.mHeight);
                if (to <= from)
                    continue;
                const auto mix = [&](int a, int b) { return a + (b - a) * band / (kBands - 1); };
                plate.SetColor(Color(mix(top.mRed, foot.mRed), mix(top.mGreen, foot.mGreen),
                                     mix(top.mBlue, foot.mBlue)));
                plate.FillRect(piece.mX, from, piece.mWidth, to - from);
                plate.SetColor(Color(0x6a, 0x8a, 0xc0, 28));
                for (int y = from + (4 - from % 4) % 4; y < to; y += 4)
                    plate.FillRect(piece.mX, y, piece.mWidth, 1);
            }
    }
}

// The frame's slate plate behind the wheel's column, a widget of its own beside the board: the
// column's frame stands in it with a margin at the screen's edge.
void DrawColumnPlate(const Graphics& g, const TRect<int>& column, const std::vector<TRect<int>>& covered = {})
{
    Graphics plate(g);
    plate.ClearClipRect();
    DrawFramePlate(&plate, column, TRect<int>(column.mX + column.mWidth, column.mY, 0, column.mHeight),
                   covered);
}

// A backdrop a little shorter than the field leaves a band above it: its top row, stretched,
// fills the band.
void FillAboveBackdrop(Graphics* objects, const std::vector<PhysObj*>& layer, int fieldTop)
{
    for (const PhysObj* obj : layer)
    {
        const auto* poly = dynamic_cast<const Poly*>(obj);
        Image* image = obj->mImage;
        if (poly == nullptr || !obj->mBackground || !obj->mVisible || image == nullptr)
            continue;
        const int w = image->GetWidth(), h = image->GetHeight();
        if (w <= BOARD_BACKGROUND_OBJ_SIZE || h <= BOARD_BACKGROUND_OBJ_SIZE)
            continue;
        const double left = LevelToPixelsF(poly->mCenterX + obj->mImageDX) - (w - 1) / 2.0;
        const double top = LevelToPixelsF(poly->mCenterY + obj->mImageDY) - (h - 1) / 2.0;
        // A row a little inside the picture: its very edge is softened by the picture's filtering.
        constexpr int kRow = 2;
        const int bandBottom = static_cast<int>(std::ceil(top)) + kRow + 1;
        if (bandBottom > fieldTop)
            objects->DrawImage(image, TRect<int>(static_cast<int>(left), fieldTop, w, bandBottom - fieldTop),
                               TRect<int>(0, kRow, w, 1));
    }
}

// The paths of the opponent's best ball and its partner, one dot a frame (a diagnostic, with
// mShowPaths).
void DrawSearchPaths(const AIMgr& ai, Graphics* g)
{
    if (!ai.mShowPaths || !ai.mBestBall.get())
        return;
    g->SetColor(Color(0, 255, 255));
    for (const AIBall* ball : {ai.mBestBall.get(), ai.mShownBall.get()})
        if (ball)
            for (const VaskVector2& point : ball->mPath)
                g->FillRect(static_cast<int>(point.x), static_cast<int>(point.y), 1, 1);
}

// The shadow image is drawn in squares of this size that hold any pixel within the margin of a
// visible one (the margin covers the linear filter's reach when the fever camera scales it).
constexpr int kShadowTile = 16;
constexpr int kShadowMargin = 2;

// The level's start: a black field for this many steps, then the background fades in.
constexpr int kLevelStartBlack = 10;
constexpr int kLevelStartFade = 20;
// The early guide: a guide ending this close to a side is drawn below the frame.
constexpr float kGuideEdgeLeft = 20.0f;
constexpr float kGuideEdgeRight = 630.0f;
// Balls in this rectangle (board units, from the launcher's corner) draw again above the frame.
constexpr float kLauncherBoxX = 300.0f;
constexpr float kLauncherBoxY = -33.0f;
constexpr float kLauncherBoxSize = 200.0f;
constexpr double kYinYangTurn = 0.0628;
constexpr int kPauseAlphaMax = 100;
constexpr DialogId kGameTipDialog = DialogId::DuelRules;
constexpr DialogId kStageDialog = DialogId::StoryPages;

bool InLightLayer(PhysObj* obj)
{
    const RirInfo* rir = obj->mRirInfo.get();
    return rir && (rir->mHitCnt != 0 || rir->mFlashCnt != 0 || rir->mType == RirType_Purple ||
                   rir->mType == RirType_Green);
}

// The rest of the screen beside the dial's column while its overlay covers the column over the
// zoomed board, when that is one rectangle (the column spans the screen's height at one of its
// sides).
bool ZoomScreenRest(const DialWidget& dial, TRect<int>* rest)
{
    int w = 0, h = 0;
    GetScreenSize(&w, &h);
    const int x0 = dial.mX, x1 = dial.mX + dial.mWidth;
    if (!dial.CoversColumn() || dial.mY > 0 || dial.mY + dial.mHeight < h || x1 <= x0)
        return false;
    if (x0 > 0 && x1 >= w)
        *rest = TRect<int>(0, 0, x0, h);
    else if (x0 <= 0 && x1 < w)
        *rest = TRect<int>(x1, 0, w - x1, h);
    else
        return false;
    return true;
}

// While the dial's overlay covers its column over the zoomed board, the board's drawing is
// limited to the rest of the screen, and within it to window, when given: the part of the screen
// the camera frame's rails leave uncovered. Lifted when it goes out of scope.
class ZoomScreenLimit
{
  public:
    ZoomScreenLimit(const DialWidget& dial, const std::optional<TRect<int>>& window)
    {
        mRested = ZoomScreenRest(dial, &mRest);
        if (window)
            Graphics::LimitScreen(&*window);
        else if (mRested)
            Graphics::LimitScreen(&mRest);
        mLimited = window || mRested;
    }
    ~ZoomScreenLimit()
    {
        if (mLimited)
            Graphics::LimitScreen(nullptr);
    }
    ZoomScreenLimit(const ZoomScreenLimit&) = delete;
    ZoomScreenLimit& operator=(const ZoomScreenLimit&) = delete;

    // Back to the rest of the screen, for the rails themselves and what is drawn over them.
    void LiftWindow()
    {
        Graphics::LimitScreen(mRested ? &mRest : nullptr);
        mLimited = mRested;
    }
    // Limited to window within the rest of the screen.
    void LimitTo(const TRect<int>& window)
    {
        const TRect<int> limit = mRested ? window.Intersection(mRest) : window;
        Graphics::LimitScreen(&limit);
        mLimited = true;
    }

  private:
    TRect<int> mRest;
    bool mRested = false;
    bool mLimited = false;
};

// The zoom's tail (BoardRenderer::ZoomTailWindow): the field's art is drawn through the zoom inside the
// field's window, the frame's art at rest between Rest and Zoom. Outside the tail both do nothing.
class ZoomTail
{
  public:
    ZoomTail(bool zoomed, const std::optional<TRect<int>>& window, ZoomScreenLimit& limit)
        : mZoomed(zoomed), mWindow(window), mLimit(limit)
    {
        if (mZoomed && mWindow)
            mLimit.LimitTo(*mWindow);
    }
    ZoomTail(const ZoomTail&) = delete;
    ZoomTail& operator=(const ZoomTail&) = delete;

    void Rest()
    {
        if (!mZoomed || !mWindow || mAtRest)
            return;
        mZoom = Graphics::GetTransformStack().back();
        Graphics::PopTransform();
        mLimit.LiftWindow();
        mAtRest = true;
    }
    void Zoom()
    {
        if (!mAtRest)
            return;
        Graphics::PushTransform(mZoom, false);
        mLimit.LimitTo(*mWindow);
        mAtRest = false;
    }
    // Texts are drawn whole from Open to Close: through the zoom, not cut at the field's window.
    void Open()
    {
        if (mZoomed && mWindow && !mAtRest)
            mLimit.LiftWindow();
    }
    void Close()
    {
        if (mZoomed && mWindow && !mAtRest)
            mLimit.LimitTo(*mWindow);
    }
    // The zoom ends here.
    void End()
    {
        if (mZoomed && !mAtRest)
        {
            Graphics::PopTransform();
            if (mWindow)
                mLimit.LiftWindow();
        }
        mZoomed = mAtRest = false;
    }

  private:
    bool mZoomed;
    std::optional<TRect<int>> mWindow;
    ZoomScreenLimit& mLimit;
    bool mAtRest = false;
    VaskMatrix3 mZoom;
};

// The bins' values and the free-ball banner are pictures: the text checks read them as labels
// while the board draws.
class BinLabels
{
  public:
    BinLabels()
    {
        if (GetTextDrawObserver() == nullptr)
            return;
        SetArtLabel(IMAGE_BONUS_05_100000, L"100,000");
        SetArtLabel(IMAGE_BONUS_06_50000, L"50,000");
        SetArtLabel(IMAGE_BONUS_07_25000, L"25,000");
        SetArtLabel(IMAGE_BONUS_08_10000, L"10,000");
        SetArtLabel(IMAGE_BONUS_09_5000, L"5,000");
        SetArtLabel(IMAGE_INT_FBFREEBALL, L"FREE BALL");
        SetArtLabel(IMAGE_INT_FBPOINTS, L"POINTS");
    }
    ~BinLabels() { ClearArtLabels(); }
    BinLabels(const BinLabels&) = delete;
    BinLabels& operator=(const BinLabels&) = delete;
};

void DrawLayer(Graphics* g, const std::vector<PhysObj*>& layer)
{
    for (PhysObj* obj : layer)
        obj->Draw(g);
}

bool IsFeverBin(const PhysObj* obj)
{
    return obj->mShapeType == PhysObj::SHAPE_HOLE && obj->mSubId != 0 && obj->mId == "fever";
}

// While the fever panel is up, the fever bins leave layer for out: they are drawn whole after the
// panel, which swings in and out behind them.
void TakeFeverBins(std::vector<PhysObj*>& layer, std::vector<PhysObj*>& out)
{
    const auto bins = std::stable_partition(layer.begin(), layer.end(),
                                            [](const PhysObj* obj) { return !IsFeverBin(obj); });
    out.assign(bins, layer.end());
    layer.erase(bins, layer.end());
}

// The fever bins' values stand over the bursts from the bins and the field's other effects up to
// its high layers: the bins of layer draw without them (apart), and DrawBinValues draws those not
// drawn yet.
void SetBinValuesApart(const std::vector<PhysObj*>& layer)
{
    for (PhysObj* obj : layer)
        if (Hole* bin = dynamic_cast<Hole*>(obj))
            bin->mValueApart = true;
}

void DrawBinValues(Graphics* g, const std::vector<PhysObj*>& layer)
{
    for (PhysObj* obj : layer)
        if (Hole* bin = dynamic_cast<Hole*>(obj); bin != nullptr && bin->mValueApart)
        {
            bin->DrawValue(g);
            bin->mValueApart = false;
        }
}

} // namespace

BoardRenderer::BoardRenderer(Board& board, bool wholePlates) : mBoard(board), mDrawCoveredPlates(wholePlates)
{
}

bool BoardRenderer::OpaqueBackdrop(const Image* image)
{
    if (image != mBackdropImage || image->mTexture != mBackdropTexture)
    {
        mBackdropImage = image;
        mBackdropTexture = image->mTexture;
        // Read back a band of rows at a time, as the shadow is.
        const int w = image->mWidth, h = image->mHeight;
        std::vector<uint8_t> band;
        bool opaque = w > 0 && h > 0;
        for (int y = 0; opaque && y < h; y += kShadowTile)
            opaque = image->ReadAlpha(TRect<int>(0, y, w, std::min(kShadowTile, h - y)), band) &&
                     std::all_of(band.begin(), band.end(), [](uint8_t a) { return a == 255; });
        mBackdropOpaque = opaque;
    }
    return mBackdropOpaque;
}

std::vector<TRect<int>> BoardRenderer::PlatesCovered(const Graphics& g, const Graphics& objects)
{
    std::vector<TRect<int>> covered;
    // g's pixels are the screen's, moved by g's whole-pixel translation.
    const int tx = static_cast<int>(g.mTransX), ty = static_cast<int>(g.mTransY);
    if (mDrawCoveredPlates || static_cast<float>(tx) != g.mTransX || static_cast<float>(ty) != g.mTransY ||
        !Graphics::GetTransformStack().empty())
        return covered;
    if (mBoard.Dial()->CoversColumn())
    {
        const TRect<int> column = DialWidget::PlatedColumn();
        covered.emplace_back(mBoard.Dial()->mX + column.mX - tx, mBoard.Dial()->mY + column.mY - ty,
                             column.mWidth, column.mHeight);
    }
    // Under the zoom the backdrop, drawn at full strength, fills most of the screen. Whether it is
    // opaque is read back on the level's first frame, not in the middle of play.
    VaskTransform2D zoom;
    const RulesSnapshot rules = mBoard.Logic()->Snapshot();
    const int t = rules.mStateFrame;
    const bool zoomed = ZoomTransform(&zoom);
    if ((rules.mState == LOGIC_INITLEVEL && t - kLevelStartBlack < kLevelStartFade && zoomed) ||
        !mBoard.HasBackgroundObj() || PhysObj::mOutlineMode == 2)
        return covered;
    int w = 0, h = 0;
    GetScreenSize(&w, &h);
    TRect<int> reach(0, 0, w, h);
    ZoomScreenRest(*mBoard.Dial(), &reach);
    if (const std::optional<TRect<int>> window = ZoomTailWindow(g))
        reach = reach.Intersection(*window);
    for (const PhysObj* obj : mLayers[0])
    {
        const auto* poly = dynamic_cast<const Poly*>(obj);
        const Image* image = obj->mImage;
        if (poly == nullptr || image == nullptr || !OpaqueBackdrop(image) || !zoomed || poly->mImageTile ||
            poly->mGrowTimer != 0 || poly->mDrawAngle + obj->mImageRot != 0.0f)
            continue;
        // Where it is drawn: at whole pixels of the field's context, then through the zoom.
        const double left = LevelToPixelsF(poly->mCenterX + obj->mImageDX) - (image->GetWidth() - 1) / 2.0;
        const double top = LevelToPixelsF(poly->mCenterY + obj->mImageDY) - (image->GetHeight() - 1) / 2.0;
        const float x0 = static_cast<float>(static_cast<int>(left)) + objects.mTransX;
        const float y0 = static_cast<float>(static_cast<int>(top)) + objects.mTransY;
        const VaskVector3 a = zoom * VaskVector3(x0, y0, 1.0f);
        const VaskVector3 b = zoom * VaskVector3(x0 + static_cast<float>(image->GetWidth()),
                                                 y0 + static_cast<float>(image->GetHeight()), 1.0f);
        // Clear of its edges, whose filtering may reach past the picture.
        constexpr int kEdge = 4;
        const int l = static_cast<int>(std::ceil(std::min(a.x, b.x))) + kEdge;
        const int r = static_cast<int>(std::floor(std::max(a.x, b.x))) - kEdge;
        const int u = static_cast<int>(std::ceil(std::min(a.y, b.y))) + kEdge;
        const int d = static_cast<int>(std::floor(std::max(a.y, b.y))) - kEdge;
        const TRect<int> inside = TRect<int>(l, u, r - l, d - u).Intersection(reach);
        if (inside.mWidth > 0 && inside.mHeight > 0)
            covered.emplace_back(inside.mX - tx, inside.mY - ty, inside.mWidth, inside.mHeight);
    }
    return covered;
}

void BoardRenderer::DrawPlate(Graphics* g, const TRect<int>& area)
{
    DrawFramePlate(g, area, TRect<int>(area.mX + area.mWidth, area.mY, 0, area.mHeight));
}

void BoardRenderer::CreateLayers()
{
    for (std::vector<PhysObj*>& layer : mLayers)
        layer.clear();
    std::multimap<float, PhysObj*> sorted;
    for (PhysObj* obj : mBoard.Field().mObjects)
    {
        if (InLightLayer(obj))
            mLayers[4].push_back(obj);
        if (!obj->mVisible)
            continue;
        if (obj->mBackground)
            mLayers[0].push_back(obj);
        else if (obj->mForeground)
            mLayers[obj->mForeground2 ? 3 : 2].push_back(obj);
        else if (obj->mDrawSort)
            sorted.emplace(obj->GetYPos(), obj); // equal keys keep their insertion order
        else if (obj->mShapeType != PhysObj::SHAPE_BALL)
            mLayers[1].push_back(obj);
    }
    for (const auto& [y, obj] : sorted)
        mLayers[1].push_back(obj);
    // The fever bins stand in front of the pegs left on the field, so their values read whole.
    std::stable_partition(mLayers[1].begin(), mLayers[1].end(),
                          [](const PhysObj* obj) { return !IsFeverBin(obj); });
}

bool BoardRenderer::ZoomTransform(VaskTransform2D* zoom) const
{
    if (!(mBoard.Zoom().mAmount > 0.0f && mBoard.App()->Is3DAccelerated() && mBoard.Zoom().mEnabled))
        return false;
    const float h = static_cast<float>(mBoard.Display().boardHeight);
    const float cx = mBoard.Zoom().mCenterX * h / 600.0f + static_cast<float>(mBoard.mX);
    const float cy = mBoard.Zoom().mCenterY * h / 600.0f + static_cast<float>(mBoard.mY);
    const float s = mBoard.Zoom().mAmount * 1.0f + 1.0f;
    VaskTransform2D toCentre, scale, back;
    toCentre.Translate(-cx, -cy);
    scale.Scale(s, s);
    back.Translate(cx, cy);
    if (zoom != nullptr)
        *zoom = VaskTransform2D(back * scale * toCentre);
    return true;
}

bool BoardRenderer::DoZoom(Graphics* g)
{
    VaskTransform2D zoom;
    if (ZoomTransform(&zoom))
    {
        // The pods stay hidden while any zoom shows, the frame's fade over or not.
        for (MarqueeWidget* marquee : {mBoard.Marquees().mLeft, mBoard.Marquees().mRight})
            marquee->SetVisible(false);
        Graphics::PushTransform(zoom, true);
        RirInfo::mFullSized = true;
        (void)g;
        return true;
    }
    RirInfo::mFullSized = false;
    // The camera's frame may come in before the zoom starts and leave after it ends: the pods
    // hide under it all the while.
    const bool frameShown = mBoard.Zoom().mFade > 0 && mBoard.App()->Is3DAccelerated();
    for (MarqueeWidget* marquee : {mBoard.Marquees().mLeft, mBoard.Marquees().mRight})
        marquee->SetVisible(!frameShown);
    return false;
}

void BoardRenderer::DrawShadow(Graphics* g)
{
    Image* shadow = IMAGE_INT_BACKSHADOW;
    if (shadow == nullptr)
        return;
    // The image is a frame of shadow around a clear middle; its clear squares are not drawn.
    if (mShadowImage != shadow || mShadowTexture != shadow->mTexture)
    {
        mShadowImage = shadow;
        mShadowTexture = shadow->mTexture;
        // Read back a band of rows at a time: one whole readback is a large passing allocation.
        const int w = shadow->mWidth, h = shadow->mHeight;
        std::vector<uint8_t> alpha(size_t(w) * size_t(h));
        std::vector<uint8_t> band;
        bool read = w > 0 && h > 0;
        for (int y = 0; read && y < h; y += kShadowTile)
        {
            const int rows = std::min(kShadowTile, h - y);
            read = shadow->ReadAlpha(TRect<int>(0, y, w, rows), band);
            if (read)
                std::copy(band.begin(), band.end(), alpha.begin() + ptrdiff_t(y) * w);
        }
        mShadowRects.clear();
        if (read)
            mShadowRects = VisibleRects(alpha, w, h, kShadowTile, kShadowMargin);
    }
    if (mShadowRects.empty() || g->ScaleIsOn())
    {
        g->DrawImage(shadow, BOARD_SHADOW_X, BOARD_SHADOW_Y);
        return;
    }
    for (const TRect<int>& r : mShadowRects)
        g->DrawImage(shadow, BOARD_SHADOW_X + r.mX, BOARD_SHADOW_Y + r.mY, r);
}

void BoardRenderer::DrawFrameOnly(Graphics* g, Graphics* field, bool levelBehind)
{
    // The fill covers exactly the field: the frame's rails and the fever meter stay as they are.
    const TRect<int> area = mBoard.ScaledFieldRect();
    DrawFramePlate(g, TRect<int>(0, 0, mBoard.mWidth, mBoard.mHeight), area);
    DrawColumnPlate(*g, TRect<int>(mBoard.Dial()->mX - mBoard.mX, 0, mBoard.Dial()->mWidth, mBoard.mHeight));
    if (levelBehind)
        DrawDimmedLevel(g, area);
    else
        DrawDialogFill(g,
                       TRect<int>(area.mX - DIALOG_FILL_MARGIN_LEFT, area.mY - DIALOG_FILL_MARGIN_TOP,
                                  area.mWidth + DIALOG_FILL_MARGIN_LEFT + DIALOG_FILL_MARGIN_RIGHT,
                                  area.mHeight + DIALOG_FILL_MARGIN_TOP + DIALOG_FILL_MARGIN_BOTTOM),
                       kDialogFillBody, kDialogFillStripe);
    DrawShadow(g);
    mBoard.Characters()->DrawBack(field, g, &mBoard);
    mBoard.Characters()->Draw(g, &mBoard);
    mBoard.Interface()->DrawBack(g);
    mBoard.Interface()->DrawFront(g);
    mBoard.Interface()->DrawSidebars(g);
}

void BoardRenderer::DrawDimmedLevel(Graphics* g, const TRect<int>& clip)
{
    // The level waiting behind a card: its backdrop, pegs and foreground at rest, dimmed so the
    // card stays the first thing read.
    if (!mBoard.HasBackgroundObj() || PhysObj::mOutlineMode == 2)
    {
        g->SetColor(Color::Black);
        g->FillRect(clip);
    }
    Graphics objects(*g);
    objects.ClipRect(clip);
    const int objectsTop = static_cast<int>(mBoard.FieldRect().mY * mBoard.Display().boardHeight / 600 + 1.0);
    objects.Translate(clip.mX, objectsTop);
    objects.SetColor(Color::White);
    CreateLayers();
    FillAboveBackdrop(&objects, mLayers[0], clip.mY - objectsTop);
    for (int layer : {0, 1, 2})
        DrawLayer(&objects, mLayers[size_t(layer)]);
    // Under a story card the level is veiled; behind the duel's rules it stays in full view.
    g->SetColor(Color(0, 0, 0, mBoard.FieldVeilAlpha()));
    g->FillRect(clip);
    g->SetColor(Color::White);
}

bool BoardRenderer::GuideInputShown() const
{
    const RulesSnapshot rules = mBoard.Logic()->Snapshot();
    return mBoard.InputEnabled() || rules.mIsComputer[rules.mCurPlayer];
}

bool BoardRenderer::Draw(Graphics* g)
{
    if (mBoard.EditingLevel())
        return false;
    const BinLabels binLabels;
    Shake(g);
    const TRect<int> clip = mBoard.ScaledFieldRect();
    Graphics field(*g);
    field.Translate(clip.mX, clip.mY);
    // A text's slam grows no wider than the field, clear of the columns beside it.
    const TRect<int> room(0, 0, clip.mWidth, clip.mHeight);

    if (DrawUnderDialog(g, &field))
    {
        g->Translate(-mShakeX, -mShakeY);
        return false;
    }
    const LogicState state = mBoard.Logic()->Snapshot().mState;

    // Texts shown through pictures of their own get them now, not halfway through the board's
    // drawing, which would have to be finished up to there first.
    PrepareFloatingTextImages(*mBoard.Texts());
    Graphics objects(*g);
    objects.ClipRect(clip);
    const int objectsTop = static_cast<int>(mBoard.FieldRect().mY * mBoard.Display().boardHeight / 600 + 1.0);
    objects.Translate(clip.mX, objectsTop);
    CreateLayers();
    float panelAngle = 0.0f;
    const bool panelShown = IMAGE_FEVERSCORE != nullptr && mBoard.Effects()->FeverPanelTurn(panelAngle);
    std::vector<PhysObj*> binsInFront;
    if (panelShown)
        TakeFeverBins(mLayers[1], binsInFront);
    SetBinValuesApart(mLayers[1]);
    // The plates are left out where drawing later in the frame paints over them.
    const std::vector<TRect<int>> covered = PlatesCovered(*g, objects);
    // Nothing of the board shows under the camera frame's opaque rails.
    ZoomScreenLimit limit(*mBoard.Dial(), RailsWindow(*g));
    DrawFramePlate(g, TRect<int>(0, 0, mBoard.mWidth, mBoard.mHeight), clip, covered);
    DrawColumnPlate(*g, TRect<int>(mBoard.Dial()->mX - mBoard.mX, 0, mBoard.Dial()->mWidth, mBoard.mHeight),
                    covered);
    const std::optional<TRect<int>> tailWindow = ZoomTailWindow(*g);
    const bool zoomed = DoZoom(g);
    ZoomTail tail(zoomed, tailWindow, limit);
    if (zoomed)
        objects.SetClipRect(-10000, -10000, 20000, 20000);
    mCameraWindow = zoomed ? CameraWindow(*g) : TRect<int>(0, 0, 0, 0);
    FadeBinValues(objects, *g, zoomed);

    DrawBackdrop(g, &objects, clip, objectsTop);

    // Under the spin's veil the corner labels are drawn once, over it.
    const bool spinning = mBoard.SlotMachineShown();
    if (!spinning)
        RulesView::DrawBack(g, *mBoard.Logic(), mBoard.FieldRect(), mBoard.Display().boardHeight);
    mBoard.Effects()->Draw(&field, -1);
    tail.Rest();
    DrawShadow(g);
    tail.Zoom();
    DrawLayer(&objects, mLayers[1]);
    mBoard.Effects()->Draw(&field, 0);
    {
        // A ball in flight passes over whatever it meets: the text checks do not count it.
        const PassingArt passing;
        for (Ball* ball : mBoard.Field().mBalls)
            if (ball->mVisible)
                ball->Draw(&objects);
    }

    const bool aiming = state == LOGIC_PRESHOT || state == LOGIC_ZENSHOT;
    const std::vector<VaskVector2>& guide = mBoard.Field().mGun->mGuidePoints;
    const bool earlyGuide =
        !guide.empty() && (guide.back().x < kGuideEdgeLeft || guide.back().x > kGuideEdgeRight);
    if (earlyGuide && GuideInputShown())
        mBoard.Field().mGun->DrawGuide(&field, aiming);

    RulesView::DrawFore(&objects, *mBoard.Logic());
    DrawLayer(&objects, mLayers[2]);
    for (PhysObj* obj : mLayers[4])
        obj->DrawLight(&objects);
    // The texts that rise from a field object (the bucket's "Free Ball!") start inside it: drawn
    // after the objects in front, they are not cut by the bucket's rim and tray. Kept inside the
    // field, they also stand clear of the bottom rail drawn over the field's foot.
    TRect<int> riseRoom = room;
    if (mBoard.Interface())
        riseRoom.mHeight = std::min(room.mHeight, mBoard.BottomRailTop() - clip.mY);
    tail.Open();
    DrawFloatingTexts(&field, *mBoard.Texts(), -1, nullptr, riseRoom);
    tail.Close();
    mBoard.Effects()->Draw(&field, 1);

    // The lucky spin is a modal moment: the field dims behind its wheel, fading in as the wheel
    // waits and out as it slides off; the frame and its master stay lit.
    if (spinning)
        DrawSpinVeil(g, &objects, clip);

    tail.Rest();
    mBoard.Characters()->DrawBack(&field, g, &mBoard);
    mBoard.Effects()->DrawAboveLauncher(&field);
    tail.Zoom();
    // The fever score's texts turn with their panel as it swings in and out, behind the bins as
    // the panel is.
    TextCarrier panel;
    const TextCarrier* carried = nullptr;
    if (panelShown && panelAngle != 0.0f)
    {
        panel = FeverPanelTexts(field, panelAngle);
        carried = &panel;
        tail.Open();
        for (const int layer : {0, 1})
            DrawFloatingTexts(&field, *mBoard.Texts(), layer, carried, room, CarriedTexts::Only);
        tail.Close();
    }
    // In the zoom's tail the bins' values, enlarged with the field, reach down to the bottom rail
    // standing at rest: they are drawn over it.
    if (!tailWindow)
        DrawBinValues(&objects, mLayers[1]);
    DrawLayer(&objects, binsInFront);
    tail.Rest();
    mBoard.Characters()->Draw(g, &mBoard);
    mBoard.Interface()->DrawBack(g);
    mBoard.Interface()->DrawFront(g);
    mBoard.Characters()->DrawFront(&field, g, &mBoard);
    tail.Zoom();
    if (tailWindow)
        DrawBinValues(&objects, mLayers[1]);

    if (!earlyGuide && GuideInputShown())
        mBoard.Field().mGun->DrawGuide(&field, aiming);

    DrawTopLayer(&objects);

    DrawSearchPaths(*mBoard.Logic()->Opponent(), &field);
    RulesView::Draw(g, *mBoard.Logic(), mBoard.FieldRect(), mBoard.Display().boardHeight);

    DrawBallsOverFrame(&field);

    // The texts (a tip on its plate among them) over the ball waiting in the launcher.
    tail.Open();
    DrawFloatingTexts(&field, *mBoard.Texts(), 0, carried, room);
    DrawFloatingTexts(&field, *mBoard.Texts(), 1, carried, room);
    tail.Close();

    tail.Rest();
    DrawRibbons(g);

    tail.End();
    g->Translate(-mShakeX, -mShakeY);
    return true;
}

bool BoardRenderer::DrawUnderDialog(Graphics* g, Graphics* field)
{
    const EndLevelDialog* endLevel = mBoard.EndLevel();
    const bool results = endLevel->mWidgetManager && endLevel->mVisible;
    // The results' panel covers the plates but for their tops: their captions would show cut in
    // half above it, so the plates stand bare under its veil.
    for (MarqueeWidget* marquee : {mBoard.Marquees().mLeft, mBoard.Marquees().mRight})
        marquee->SetVisible(!results);
    if (results)
    {
        // While the results slide in or off, the level shows behind their veil: they come down
        // over the field, not over a plain fill.
        DrawFrameOnly(g, field, endLevel->IsScrolling());
        return true;
    }
    const LogicState state = mBoard.Logic()->Snapshot().mState;
    if ((state == LOGIC_INITLEVEL || state == LOGIC_CHARACTERDIALOG) &&
        (mBoard.App()->GetDialog(kGameTipDialog) || mBoard.App()->GetDialog(kStageDialog)))
    {
        DrawFrameOnly(g, field, true);
        return true;
    }
    return false;
}

void BoardRenderer::DrawBackdrop(Graphics* g, Graphics* objects, const TRect<int>& clip, int objectsTop)
{
    const RulesSnapshot rules = mBoard.Logic()->Snapshot();
    const LogicState state = rules.mState;
    const int t = rules.mStateFrame;
    const auto fillField = [&]
    {
        g->SetColor(Color::Black);
        g->FillRect(clip);
        g->SetColor(Color::White);
    };
    if (state == LOGIC_INITLEVEL && t <= kLevelStartBlack)
        fillField();
    else
    {
        if (state == LOGIC_INITLEVEL && t - kLevelStartBlack < kLevelStartFade)
        {
            fillField();
            objects->SetColorizeImages(true);
            objects->SetColor(Color(255, 255, 255, (t - kLevelStartBlack) * 255 / kLevelStartFade));
        }
        else if (!mBoard.HasBackgroundObj() || PhysObj::mOutlineMode == 2)
            fillField();
        FillAboveBackdrop(objects, mLayers[0], clip.mY - objectsTop);
        DrawLayer(objects, mLayers[0]);
        objects->SetColorizeImages(false);
        objects->SetColor(Color::White);
    }
}

void BoardRenderer::DrawSpinVeil(Graphics* g, Graphics* objects, const TRect<int>& clip)
{
    DrawBinValues(objects, mLayers[1]);
    g->SetColor(Color(0, 0, 0, mBoard.FieldVeilAlpha()));
    g->FillRect(clip);
    g->SetColor(Color::White);
    // The corner labels of the powers in force stay readable over the dim.
    RulesView::DrawBack(g, *mBoard.Logic(), mBoard.FieldRect(), mBoard.Display().boardHeight);
    g->SetColor(Color::White);
}

TextCarrier BoardRenderer::FeverPanelTexts(const Graphics& field, float angle) const
{
    const VaskVector2 pivot =
        Effect::FeverPanelPivot(mBoard.Display().boardHeight, IMAGE_FEVERSCORE->GetWidth());
    VaskTransform2D turn;
    turn.Translate(-(field.mTransX + pivot.x), -(field.mTransY + pivot.y));
    turn.RotateRad(angle);
    turn.Translate(field.mTransX + pivot.x, field.mTransY + pivot.y);
    const RulesSnapshot rules = mBoard.Logic()->Snapshot();
    return {{rules.mShotTextId, rules.mShotScoreTextId, rules.mStyleScoreTextId}, turn};
}

void BoardRenderer::DrawTopLayer(Graphics* objects)
{
    for (PhysObj* obj : mLayers[3])
    {
        const TRect<int> saved = objects->mClipRect;
        objects->mClipRect.mHeight += BOARD_CLIP_EXTRA_H;
        obj->Draw(objects);
        objects->mClipRect = saved;
    }
}

void BoardRenderer::Shake(Graphics* g)
{
    if (mBoard.Shake().mTimer == 0)
        mShakeX = mShakeY = 0;
    else
    {
        const int a = BOARD_SHAKE_LARGE;
        mShakeX = std::rand() % a - a / 2;
        mShakeY = std::rand() % a - a / 2;
        g->Translate(mShakeX, mShakeY);
    }
}

void BoardRenderer::DrawBallsOverFrame(Graphics* field)
{
    const float boxX = kLauncherBoxX - static_cast<float>(mBoard.FieldRect().mX);
    const float boxY = kLauncherBoxY - static_cast<float>(mBoard.FieldRect().mY);
    for (Ball* ball : mBoard.Field().mBalls)
    {
        // Drawn again over the frame, a ball by the launcher is shaded by the field's veil too.
        if (ball->CheckRectCollision(boxX, boxY, boxX + kLauncherBoxSize, boxY + kLauncherBoxSize))
        {
            const PassingArt passing;
            ball->Draw(field);
            ball->DrawVeiled(field, mBoard.FieldVeilAlpha());
        }
        if (mBoard.Logic()->Snapshot().mYinYang && IMAGE_YINYANG)
        {
            field->SetDrawMode(1);
            const float x = static_cast<float>(LevelToPixelsF(ball->mDrawX, mBoard.Display().boardHeight)) -
                            IMAGE_YINYANG->GetWidth() / 2.0f;
            const float y = static_cast<float>(LevelToPixelsF(ball->mDrawY, mBoard.Display().boardHeight)) -
                            IMAGE_YINYANG->GetHeight() / 2.0f;
            if (mBoard.App()->Is3DAccelerated())
                field->DrawImageRotatedF(IMAGE_YINYANG, x, y, (mBoard.mUpdateCount % 100) * kYinYangTurn);
            else
                field->DrawImage(IMAGE_YINYANG, static_cast<int>(x), static_cast<int>(y));
            field->SetDrawMode(0);
        }
    }
}

void BoardRenderer::DrawRibbons(Graphics* g)
{
    const PlayerInfo* profile = mBoard.App()->mPlayerInfo;
    const bool leftHanded = profile && profile->mLeftHanded;
    const bool both = mBoard.LevelCleared() && mBoard.LevelAced();
    int x;
    if (both)
        x = leftHanded ? BOARD_DOUBLE_RIBBON_LHS_OFFSET_X : BOARD_DOUBLE_RIBBON_RHS_OFFSET_X;
    else
        x = leftHanded ? BOARD_SINGLE_RIBBON_LHS_OFFSET_X : BOARD_SINGLE_RIBBON_RHS_OFFSET_X;
    const bool blue = mBoard.LevelCleared() && IMAGE_TINYBLUERIBBON;
    if (blue)
        g->DrawImage(IMAGE_TINYBLUERIBBON, x, BOARD_RIBBON_OFFSET_Y);
    if (mBoard.LevelAced() && IMAGE_TINYACEDRIBBON)
        g->DrawImage(IMAGE_TINYACEDRIBBON, blue ? x - IMAGE_TINYBLUERIBBON->GetWidth() : x, 1);
}

void BoardRenderer::DrawOverlay(Graphics* g)
{
    g->Translate(mShakeX, mShakeY);
    ZoomScreenLimit limit(*mBoard.Dial(), RailsWindow(*g));
    Graphics field(*g);
    const TRect<int> fieldPixels = mBoard.ScaledFieldRect();
    field.Translate(fieldPixels.mX, fieldPixels.mY);
    const TRect<int> room(0, 0, fieldPixels.mWidth, fieldPixels.mHeight);
    const std::optional<TRect<int>> tailWindow = ZoomTailWindow(*g);
    bool zoomed = DoZoom(g);
    ZoomTail tail(zoomed, tailWindow, limit);

    mBoard.Effects()->Draw(&field, 2);
    tail.Open();
    DrawFloatingTexts(&field, *mBoard.Texts(), 2, nullptr, room);
    tail.Close();
    if (mBoard.Characters()->CharMoving())
    {
        tail.Rest();
        mBoard.Characters()->Draw(g, &mBoard);
        tail.Zoom();
    }

    bool guideOffScreen = false;
    float hintX = 0.0f;
    if (zoomed)
    {
        const std::vector<VaskVector2>& guide = mBoard.Field().mGun->mGuidePoints;
        if (!guide.empty() && mBoard.Logic()->Snapshot().mState == LOGIC_PRESHOT)
        {
            const float h = static_cast<float>(mBoard.Display().boardHeight);
            const VaskVector2 screen(
                (static_cast<float>(mBoard.FieldRect().mX) + guide.back().x) * h / 600.0f,
                (static_cast<float>(mBoard.FieldRect().mY) + guide.back().y) * h / 600.0f);
            const VaskVector2 p = Graphics::GetTransformStack().back() * screen;
            const float s = mBoard.Zoom().mAmount + 1.0f;
            guideOffScreen =
                p.y < 0.0f || p.x < 0.0f ||
                p.x >= static_cast<float>(mBoard.FieldRect().mX + mBoard.FieldRect().mWidth) * s * h / 600.0f;
            hintX = p.x;
        }
        tail.End();
        zoomed = false;
    }

    mBoard.Effects()->Draw(&field, 3);
    DrawFloatingTexts(&field, *mBoard.Texts(), 3, nullptr, room);

    limit.LiftWindow();
    if (mBoard.Zoom().mFade > 0 && mBoard.App()->Is3DAccelerated())
        DrawZoomFrame(g);
    else
        mBoard.EndBorrinZoom();

    mBoard.Interface()->DrawSidebars(g);

    if (mBoard.PauseInfo().mFade != 0)
        DrawPauseDimming(g);

    g->Translate(-mShakeX, -mShakeY);

    const RulesSnapshot rules = mBoard.Logic()->Snapshot();
    if (rules.mState == LOGIC_PRESHOT || (rules.mFever && mBoard.Zoom().mFade == 0))
    {
        if (Image* button = mBoard.FastForward().mHeld ? IMAGE_IP_FFWD_GLOW_BUTTON : IMAGE_IP_FFWD_BUTTON)
            g->DrawImage(button, mBoard.FastForward().mRect.mX + BOARD_FFWD_RECT_EXTRA_X,
                         mBoard.FastForward().mRect.mY + BOARD_FFWD_RECT_EXTRA_Y);
        if (guideOffScreen && IMAGE_GUIDEHINT)
        {
            const int half = IMAGE_GUIDEHINT->GetWidth() / 2;
            int x = static_cast<int>(hintX);
            if (x > mBoard.mWidth)
                x = mBoard.mWidth - half;
            if (x < 0)
                x = half;
            g->DrawImage(IMAGE_GUIDEHINT, x - half, 10);
        }
    }

    if (mBoard.Zoom().mTap && mBoard.Zoom().mShowHint && FONT_OVERLOAD12OUTLINE)
    {
        g->SetFont(FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(0xFFFF00));
        g->DrawString(mBoard.App()->mLoc.GetString(38, L"Double-tap to exit Zoom"), BOARD_ZOOM_HINT_X,
                      BOARD_ZOOM_HINT_Y);
        g->SetColor(Color::White);
    }
}

void BoardRenderer::DrawBucketOverWheel(Graphics* g)
{
    const SlotMachineDialog* wheel = mBoard.SlotMachine();
    const TRect<int> clip = mBoard.ScaledFieldRect();
    Graphics objects(*g);
    objects.ClipRect(clip);
    objects.ClipRect(wheel->mX - mBoard.mX, wheel->mY - mBoard.mY, wheel->mWidth, wheel->mHeight);
    if (objects.mClipRect.mWidth <= 0 || objects.mClipRect.mHeight <= 0)
        return;
    objects.Translate(clip.mX,
                      static_cast<int>(mBoard.FieldRect().mY * mBoard.Display().boardHeight / 600 + 1.0));
    // Dimmed as the veil over the field dims it where the board drew it.
    const int lit = 255 - mBoard.FieldVeilAlpha();
    objects.SetColorizeImages(true);
    objects.SetColor(Color(lit, lit, lit));
    for (const std::vector<PhysObj*>& layer : {mLayers[1], mLayers[2]})
        for (PhysObj* obj : layer)
            if (obj->mBaseObj && obj->mShapeType == PhysObj::SHAPE_HOLE && obj->mId == "freeball")
                obj->Draw(&objects);
    objects.SetColorizeImages(false);
    objects.SetColor(Color::White);
}

namespace
{

// How deep a rail of the camera's frame is opaque from its outer edge: at least three quarters
// along its middle (the rest of the picture is the shade it casts inward), or, whole, fully opaque
// across every line of its length (what it paints over, not blends with). outer: the side the
// rail stands on (0 left, 1 top, 2 right, 3 bottom).
int OpaqueDepth(Image* rail, int outer, bool whole = false)
{
    static std::map<std::tuple<const Image*, int, bool>, std::pair<unsigned, int>> depths;
    const auto key = std::make_tuple(static_cast<const Image*>(rail), outer, whole);
    if (const auto found = depths.find(key); found != depths.end() && found->second.first == rail->mTexture)
        return found->second.second;
    const bool across = outer == 0 || outer == 2;
    const int w = rail->GetWidth(), h = rail->GetHeight();
    const int n = across ? w : h, lines = whole ? (across ? h : w) : 1;
    const TRect<int> read = whole    ? TRect<int>(0, 0, w, h)
                            : across ? TRect<int>(0, h / 2, w, 1)
                                     : TRect<int>(w / 2, 0, 1, h);
    std::vector<uint8_t> alpha;
    int depth = whole ? 0 : n;
    if (rail->ReadAlpha(read, alpha) && alpha.size() == size_t(n) * size_t(lines))
    {
        depth = n;
        for (int line = 0; line < lines; ++line)
        {
            // The alpha i pixels in from the outer edge.
            const auto at = [&](int i)
            {
                const int x = outer == 0 || outer == 1 ? i : n - 1 - i;
                return alpha[size_t(across ? line * read.mWidth + x : x * read.mWidth + line)];
            };
            int lineDepth = 0;
            if (whole)
                while (lineDepth < n && at(lineDepth) == 255)
                    ++lineDepth;
            else
                for (int i = 0; i < n; ++i)
                    if (at(i) >= 192)
                        lineDepth = i + 1;
            depth = std::min(depth, lineDepth);
        }
    }
    depths[key] = {rail->mTexture, depth};
    return depth;
}

} // namespace

void BoardRenderer::DrawZoomFrame(Graphics* g)
{
    const float f = (ZoomState::kFadeSteps - mBoard.Zoom().mFade) * 0.1f / ZoomState::kFadeSteps + 1.0f;
    const bool pushed = f > 1.0f;
    if (pushed)
    {
        const float cx = mBoard.mWidth / 2.0f, cy = mBoard.mHeight / 2.0f;
        VaskTransform2D toCentre, scale, back;
        toCentre.Translate(-cx, -cy);
        scale.Scale(f, f);
        back.Translate(cx, cy);
        Graphics::PushTransform(back * scale * toCentre, true);
    }
    // The window ends at the dial's column, which is plated over the zoomed board: its right
    // rail stands against the column, on either hand.
    DrawScreenFrame(g, mBoard.mWidth);
    const PlayerInfo* profile = mBoard.App()->mPlayerInfo;
    // The camera's caption plate stands inside the frame, a plate's height in from the screen's
    // edges: clear of the rail and its brass lip (14 of the plate's 18). The fever camera's stands
    // higher, its middle on the top rail's lip (13 of 18 down), above the extreme fever's letters.
    if (mBoard.Zoom().mFever)
    {
        if (Image* cam = IMAGE_FEVERCAM)
            g->DrawImage(cam, cam->GetHeight(), cam->GetHeight() * 13 / 18 - cam->GetHeight() / 2);
    }
    else if (!(profile && profile->mLeftHanded))
    {
        if (Image* cam = IMAGE_ZOOMCAM_RIGHT)
            g->DrawImage(cam, mBoard.mWidth - cam->GetWidth() - cam->GetHeight(), cam->GetHeight());
        if (IMAGE_FFWD_BACKING)
            g->DrawImage(IMAGE_FFWD_BACKING, 0, 0);
    }
    else
    {
        if (Image* cam = IMAGE_ZOOMCAM)
            g->DrawImage(cam, cam->GetHeight(), cam->GetHeight());
        if (IMAGE_FFWD_BACKING)
            g->DrawImageMirror(IMAGE_FFWD_BACKING, mBoard.mWidth - IMAGE_FFWD_BACKING->GetWidth(), 0, true);
    }
    if (pushed)
        Graphics::PopTransform();
}

TRect<int> BoardRenderer::CameraWindow(const Graphics& g) const
{
    int screenW = 0, screenH = 0;
    GetScreenSize(&screenW, &screenH);
    const TRect<int> screen(0, 0, screenW, screenH);
    const TRect<int> board(int(g.mTransX), int(g.mTransY), mBoard.mWidth, mBoard.mHeight);
    Image* left = IMAGE_SCREENFRAMELEFT;
    Image* top = IMAGE_SCREENFRAMETOP;
    Image* bottom = IMAGE_SCREENFRAMEBOTTOM;
    Image* right = IMAGE_SCREENFRAMERIGHT;
    if (const std::optional<TRect<int>> window = ZoomTailWindow(g))
        return window->Intersection(screen);
    if (mBoard.Zoom().mFade <= 0 || !mBoard.App()->Is3DAccelerated() || !left || !top || !bottom || !right)
        return board.Intersection(screen);
    // The frame's opening inside its opaque rails, pushed out from the board's middle while it
    // fades (DrawZoomFrame).
    const float f = (ZoomState::kFadeSteps - mBoard.Zoom().mFade) * 0.1f / ZoomState::kFadeSteps + 1.0f;
    const float cx = mBoard.mWidth / 2.0f, cy = mBoard.mHeight / 2.0f;
    const auto pushX = [&](float x) { return g.mTransX + cx + (x - cx) * f; };
    const auto pushY = [&](float y) { return g.mTransY + cy + (y - cy) * f; };
    const float x0 = pushX(float(OpaqueDepth(left, 0)));
    const float x1 =
        pushX(float(mBoard.mWidth - right->GetWidth() + (right->GetWidth() - OpaqueDepth(right, 2))));
    const float y0 = pushY(float(OpaqueDepth(top, 1)));
    const float y1 = pushY(float(left->GetHeight() - OpaqueDepth(bottom, 3)));
    const TRect<int> opening(int(std::ceil(x0)), int(std::ceil(y0)), int(x1 - std::ceil(x0)),
                             int(y1 - std::ceil(y0)));
    return opening.Intersection(board).Intersection(screen);
}

std::optional<TRect<int>> BoardRenderer::RailsWindow(const Graphics& g) const
{
    Image* left = IMAGE_SCREENFRAMELEFT;
    Image* top = IMAGE_SCREENFRAMETOP;
    Image* bottom = IMAGE_SCREENFRAMEBOTTOM;
    Image* right = IMAGE_SCREENFRAMERIGHT;
    // DrawZoomFrame draws the rails where they stand once the frame has faded in, each in its
    // picture's pixels (DrawScreenFrame: the top and the bottom unstretched).
    if (mDrawCoveredPlates || mBoard.Zoom().mFade < ZoomState::kFadeSteps ||
        !mBoard.App()->Is3DAccelerated() || !left || !top || !bottom || !right)
        return std::nullopt;
    const int tx = static_cast<int>(g.mTransX), ty = static_cast<int>(g.mTransY);
    const int height = left->GetHeight();
    if (static_cast<float>(tx) != g.mTransX || static_cast<float>(ty) != g.mTransY ||
        !Graphics::GetTransformStack().empty() || g.GetColorizeImages() || g.GetDrawMode() != 0 ||
        mBoard.mWidth > top->GetWidth() || mBoard.mWidth > bottom->GetWidth() || right->GetHeight() != height)
        return std::nullopt;
    // The rails must cover all the board may draw on but their window.
    int w = 0, h = 0;
    GetScreenSize(&w, &h);
    TRect<int> reach(0, 0, w, h);
    ZoomScreenRest(*mBoard.Dial(), &reach);
    const TRect<int> frame = TRect<int>(tx, ty, mBoard.mWidth, height).Intersection(g.mClipRect);
    if (reach.mX < frame.mX || reach.mY < frame.mY || reach.mX + reach.mWidth > frame.mX + frame.mWidth ||
        reach.mY + reach.mHeight > frame.mY + frame.mHeight)
        return std::nullopt;
    // A pixel clear of where each rail's opaque part ends.
    const int l = OpaqueDepth(left, 0, true) - 1, t = OpaqueDepth(top, 1, true) - 1;
    const int r = OpaqueDepth(right, 2, true) - 1, b = OpaqueDepth(bottom, 3, true) - 1;
    if (std::min({l, t, r, b}) <= 0)
        return std::nullopt;
    return TRect<int>(tx + l, ty + t, mBoard.mWidth - l - r, height - t - b).Intersection(reach);
}

std::optional<TRect<int>> BoardRenderer::ZoomTailWindow(const Graphics& g) const
{
    if (mBoard.Zoom().mFade != 0 || !ZoomTransform(nullptr))
        return std::nullopt;
    const TRect<int> field = mBoard.ScaledFieldRect();
    return TRect<int>(field.mX + static_cast<int>(g.mTransX), field.mY + static_cast<int>(g.mTransY),
                      field.mWidth, field.mHeight);
}

void BoardRenderer::FadeBinValues(const Graphics& objects, const Graphics& g, bool zoomed)
{
    const TRect<int> window = zoomed ? CameraWindow(g) : TRect<int>();
    for (PhysObj* obj : mBoard.Field().mObjects)
    {
        Hole* bin = dynamic_cast<Hole*>(obj);
        if (bin == nullptr)
            continue;
        bin->mValueAlpha = 255;
        Image* picture = nullptr;
        TRect<int> place;
        // In the zoom's tail they stand whole over the bottom rail.
        if (!zoomed || mBoard.Zoom().mFade == 0 || !bin->ValuePlace(picture, place) ||
            Graphics::GetTransformStack().empty())
            continue;
        const VaskMatrix3& camera = Graphics::GetTransformStack().back();
        const VaskVector2 a =
            camera * VaskVector2(objects.mTransX + float(place.mX), objects.mTransY + float(place.mY));
        const VaskVector2 b = camera * VaskVector2(objects.mTransX + float(place.mX + place.mWidth),
                                                   objects.mTransY + float(place.mY + place.mHeight));
        // Inside the window by d pixels at its nearest edge; over the last half of its height
        // it fades out, and at the edge it is gone.
        const float d = std::min({a.x - float(window.mX), float(window.mX + window.mWidth) - b.x,
                                  a.y - float(window.mY), float(window.mY + window.mHeight) - b.y});
        const float band = std::max(1.0f, (b.y - a.y) / 2.0f);
        bin->mValueAlpha = std::clamp(int(d * 255.0f / band), 0, 255);
    }
}

void BoardRenderer::DrawPauseDimming(Graphics* g)
{
    SlotMachineDialog* wheel = mBoard.SlotMachine();
    if (wheel->mWidgetManager)
    {
        // The wheel's own drawing reads the fade: it draws here undimmed, over the dimming.
        const int fade = mBoard.PauseInfo().mFade;
        mBoard.SetPauseFade(0);
        Graphics wheelG(*g);
        wheelG.Translate(wheel->mX - mBoard.mX, wheel->mY - mBoard.mY);
        wheelG.ClipRect(0, 0, wheel->mWidth, wheel->mHeight);
        wheel->Draw(&wheelG);
        mBoard.SetPauseFade(fade);
    }
    const EndLevelDialog* endLevel = mBoard.EndLevel();
    if (!mBoard.App()->mDialogMap.empty() || (endLevel->mWidgetManager && endLevel->mVisible))
        return;
    g->SetColor(Color(0, 0, 0, mBoard.PauseInfo().mFade * kPauseAlphaMax / 10));
    g->FillRect(0, 0, mBoard.mWidth, mBoard.mHeight);
    if (IMAGE_PAUSED)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, mBoard.PauseInfo().mFade * 255 / 10));
        g->DrawImage(IMAGE_PAUSED, (mBoard.mWidth - IMAGE_PAUSED->GetWidth()) / 2,
                     (mBoard.mHeight - IMAGE_PAUSED->GetHeight()) / 2);
        g->SetColorizeImages(false);
    }
    g->SetColor(Color::White);
}

} // namespace Vask

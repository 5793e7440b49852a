#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/graphics/VaskTransform2D.h"
#include "framework/graphics/VertexBatch.h"
#include "framework/graphics/VisibleRects.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/BoardUnits.h"
#include "game/Field/Gun.h"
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

namespace Vask
{

namespace
{

// The frame's backing plate around the field: a slate metal, lighter at the top, with faint
// brushed lines, so no bare screen shows between the frame's pieces.
void DrawFramePlate(Graphics* g, const TRect<int>& screen, const TRect<int>& field)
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
    for (const TRect<int>& piece : pieces)
    {
        if (piece.mWidth <= 0 || piece.mHeight <= 0)
            continue;
        for (int band = 0; band < kBands; ++band)
        {
            const int y0 = screen.mY + screen.mHeight * band / kBands;
            const int y1 = screen.mY + screen.mHeight * (band + 1) / kBands;
            const int from = std::max(y0, piece.mY), to = std::min(y1, piece.mY + piece.mHeight);
            if (to <= from)
                continue;
            const auto mix = [&](int a, int b) { return a + (b - a) * band / (kBands - 1); };
            plate.SetColor(
                Color(mix(top.mRed, foot.mRed), mix(top.mGreen, foot.mGreen), mix(top.mBlue, foot.mBlue)));
            plate.FillRect(piece.mX, from, piece.mWidth, to - from);
            plate.SetColor(Color(0x6a, 0x8a, 0xc0, 28));
            for (int y = from + (4 - from % 4) % 4; y < to; y += 4)
                plate.FillRect(piece.mX, y, piece.mWidth, 1);
        }
    }
}

// The frame's slate plate behind the wheel's column, a widget of its own beside the board: the
// column's frame stands in it with a margin at the screen's edge.
void DrawColumnPlate(const Graphics& g, const TRect<int>& column)
{
    Graphics plate(g);
    plate.ClearClipRect();
    Board::DrawPlate(&plate, column);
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
// The zoom: its centre's lowest y before it is pushed further down, and its lowest y at all.
constexpr float kZoomPushY = 400.0f;
constexpr float kZoomMaxY = 610.0f;
// Growth per step of the fever zoom and of the tap zoom, and the shrink rates.
constexpr float kFeverZoomGrow = 0.02f;
constexpr float kTapZoomGrow = 0.06f;
constexpr float kZoomShrinkFever = 0.003f;
constexpr float kZoomShrinkGentle = 0.01f;
constexpr float kZoomShrinkFast = 0.06f;
constexpr int kZoomHoldSteps = 10;
constexpr int kZoomFadeSteps = 20;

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

// While the dial's overlay covers its column over the zoomed board, the board's drawing is
// limited to the rest of the screen (when that is one rectangle: the column spans the screen's
// height at one of its sides). Lifted when it goes out of scope.
class ZoomScreenLimit
{
  public:
    explicit ZoomScreenLimit(const DialWidget& dial)
    {
        int w = 0, h = 0;
        GetScreenSize(&w, &h);
        const int x0 = dial.mX, x1 = dial.mX + dial.mWidth;
        if (!dial.CoversColumn() || dial.mY > 0 || dial.mY + dial.mHeight < h || x1 <= x0)
            return;
        TRect<int> rest;
        if (x0 > 0 && x1 >= w)
            rest = TRect<int>(0, 0, x0, h);
        else if (x0 <= 0 && x1 < w)
            rest = TRect<int>(x1, 0, w - x1, h);
        else
            return;
        Graphics::LimitScreen(&rest);
        mLimited = true;
    }
    ~ZoomScreenLimit()
    {
        if (mLimited)
            Graphics::LimitScreen(nullptr);
    }
    ZoomScreenLimit(const ZoomScreenLimit&) = delete;
    ZoomScreenLimit& operator=(const ZoomScreenLimit&) = delete;

  private:
    bool mLimited = false;
};

void DrawLayer(Graphics* g, const std::vector<PhysObj*>& layer)
{
    for (PhysObj* obj : layer)
        obj->Draw(g);
}

int Scaled(int units, int boardHeight)
{
    return LevelToPixels(static_cast<float>(units), boardHeight);
}

} // namespace

void Board::DrawPlate(Graphics* g, const TRect<int>& area)
{
    DrawFramePlate(g, area, TRect<int>(area.mX + area.mWidth, area.mY, 0, area.mHeight));
}

TRect<int> Board::ScaledFieldRect() const
{
    const int h = mDisplay.boardHeight;
    return TRect<int>(Scaled(mFieldRect.mX, h), Scaled(mFieldRect.mY, h), Scaled(mFieldRect.mWidth, h),
                      Scaled(mFieldRect.mHeight, h));
}

void Board::CreateLayers()
{
    for (std::vector<PhysObj*>& layer : mLayers)
        layer.clear();
    std::multimap<float, PhysObj*> sorted;
    for (PhysObj* obj : mField.mObjects)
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
                          [](const PhysObj* obj) {
                              return obj->mShapeType != PhysObj::SHAPE_HOLE || obj->mSubId == 0 ||
                                     obj->mId != "fever";
                          });
}

bool Board::DoZoom(Graphics* g)
{
    if (mZoom > 0.0f && mApp->Is3DAccelerated() && mZoomEnabled)
    {
        // The camera's frame covers the pods; once it has faded the last of the zoom runs out
        // with the pods showing.
        for (MarqueeWidget* marquee : {mLeftMarquee, mRightMarquee})
            marquee->SetVisible(mZoomFade == 0);
        const float h = static_cast<float>(mDisplay.boardHeight);
        const float cx = mZoomCenterX * h / 600.0f + static_cast<float>(mX);
        const float cy = mZoomCenterY * h / 600.0f + static_cast<float>(mY);
        const float s = mZoom * 1.0f + 1.0f;
        VaskTransform2D toCentre, scale, back;
        toCentre.Translate(-cx, -cy);
        scale.Scale(s, s);
        back.Translate(cx, cy);
        Graphics::PushTransform(back * scale * toCentre, true);
        RirInfo::mFullSized = true;
        (void)g;
        return true;
    }
    RirInfo::mFullSized = false;
    for (MarqueeWidget* marquee : {mLeftMarquee, mRightMarquee})
        marquee->SetVisible(true);
    return false;
}

void Board::DrawShadow(Graphics* g)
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

void Board::DrawFrameOnly(Graphics* g, Graphics* field, bool levelBehind)
{
    // The fill covers exactly the field: the frame's rails and the fever meter stay as they are.
    const TRect<int> area = ScaledFieldRect();
    DrawFramePlate(g, TRect<int>(0, 0, mWidth, mHeight), area);
    DrawColumnPlate(*g, TRect<int>(mDialWidget->mX - mX, 0, mDialWidget->mWidth, mHeight));
    if (levelBehind)
        DrawDimmedLevel(g, area);
    else
        DrawDialogFill(g,
                       TRect<int>(area.mX - DIALOG_FILL_MARGIN_LEFT, area.mY - DIALOG_FILL_MARGIN_TOP,
                                  area.mWidth + DIALOG_FILL_MARGIN_LEFT + DIALOG_FILL_MARGIN_RIGHT,
                                  area.mHeight + DIALOG_FILL_MARGIN_TOP + DIALOG_FILL_MARGIN_BOTTOM),
                       kDialogFillBody, kDialogFillStripe);
    DrawShadow(g);
    mCharacterMgr->DrawBack(field, g, this);
    mCharacterMgr->Draw(g, this);
    mInterfaceMgr->DrawBack(g);
    mInterfaceMgr->DrawFront(g);
    mInterfaceMgr->DrawSidebars(g);
}

void Board::DrawDimmedLevel(Graphics* g, const TRect<int>& clip)
{
    // The level waiting behind a card: its backdrop, pegs and foreground at rest, dimmed so the
    // card stays the first thing read.
    if (!mHasBackgroundObj || PhysObj::mOutlineMode == 2)
    {
        g->SetColor(Color::Black);
        g->FillRect(clip);
    }
    Graphics objects(*g);
    objects.ClipRect(clip);
    const int objectsTop = static_cast<int>(mFieldRect.mY * mDisplay.boardHeight / 600 + 1.0);
    objects.Translate(clip.mX, objectsTop);
    objects.SetColor(Color::White);
    CreateLayers();
    FillAboveBackdrop(&objects, mLayers[0], clip.mY - objectsTop);
    for (int layer : {0, 1, 2})
        DrawLayer(&objects, mLayers[size_t(layer)]);
    // A modal card (the duel's rules) dims the whole screen itself.
    g->SetColor(Color(0, 0, 0, FieldVeilAlpha()));
    g->FillRect(clip);
    g->SetColor(Color::White);
}

bool Board::GuideInputShown()
{
    return mInputEnabled || mLogicMgr->mIsComputer[mLogicMgr->mCurPlayer];
}

namespace
{

// Art drawn while one lives is not told to the text checks.
class PassingArt
{
  public:
    PassingArt() : mObserver(GetTextDrawObserver()) { SetTextDrawObserver(nullptr); }
    ~PassingArt() { SetTextDrawObserver(mObserver); }
    PassingArt(const PassingArt&) = delete;
    PassingArt& operator=(const PassingArt&) = delete;

  private:
    TextDrawObserver* mObserver;
};

} // namespace

void Board::Draw(Graphics* g)
{
    if (EditingLevel())
        return;
    // The bins' values and the free-ball banner are pictures: the text checks read them as labels
    // while the board draws.
    const struct BinLabels
    {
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
    } binLabels;
    if (mShakeTimer == 0)
        mShakeX = mShakeY = 0;
    else
    {
        const int a = BOARD_SHAKE_LARGE;
        mShakeX = std::rand() % a - a / 2;
        mShakeY = std::rand() % a - a / 2;
        g->Translate(mShakeX, mShakeY);
    }
    const TRect<int> clip = ScaledFieldRect();
    Graphics field(*g);
    field.Translate(clip.mX, clip.mY);

    const EndLevelDialog* endLevel = mEndLevelDialog.get();
    const bool results = endLevel->mWidgetManager && endLevel->mVisible;
    // The results' panel covers the plates but for their tops: their captions would show cut in
    // half above it, so the plates stand bare under its veil.
    for (MarqueeWidget* marquee : {mLeftMarquee, mRightMarquee})
        marquee->SetVisible(!results);
    if (results)
    {
        // While the results slide in or off, the level shows behind their veil: they come down
        // over the field, not over a plain fill.
        DrawFrameOnly(g, &field, endLevel->IsScrolling());
        g->Translate(-mShakeX, -mShakeY);
        return;
    }
    const LogicState state = mLogicMgr->mState;
    if ((state == LOGIC_INITLEVEL || state == LOGIC_CHARACTERDIALOG) &&
        (mApp->GetDialog(kGameTipDialog) || mApp->GetDialog(kStageDialog)))
    {
        DrawFrameOnly(g, &field, true);
        g->Translate(-mShakeX, -mShakeY);
        return;
    }

    // Texts shown through pictures of their own get them now, not halfway through the board's
    // drawing, which would have to be finished up to there first.
    PrepareFloatingTextImages(*mFloatingTextMgr);
    DrawFramePlate(g, TRect<int>(0, 0, mWidth, mHeight), clip);
    DrawColumnPlate(*g, TRect<int>(mDialWidget->mX - mX, 0, mDialWidget->mWidth, mHeight));
    Graphics objects(*g);
    objects.ClipRect(clip);
    const int objectsTop = static_cast<int>(mFieldRect.mY * mDisplay.boardHeight / 600 + 1.0);
    objects.Translate(clip.mX, objectsTop);
    CreateLayers();
    const bool zoomed = DoZoom(g);
    if (zoomed)
        objects.SetClipRect(-10000, -10000, 20000, 20000);
    const ZoomScreenLimit limit(*mDialWidget);

    // The background, black for the first steps of a level and fading in after them.
    const int t = mLogicMgr->mStateFrame;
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
            objects.SetColorizeImages(true);
            objects.SetColor(Color(255, 255, 255, (t - kLevelStartBlack) * 255 / kLevelStartFade));
        }
        else if (!mHasBackgroundObj || PhysObj::mOutlineMode == 2)
            fillField();
        FillAboveBackdrop(&objects, mLayers[0], clip.mY - objectsTop);
        DrawLayer(&objects, mLayers[0]);
        objects.SetColorizeImages(false);
        objects.SetColor(Color::White);
    }

    // Under the spin's veil the corner labels are drawn once, over it.
    const bool spinning = SlotMachineShown();
    if (!spinning)
        RulesView::DrawBack(g, *mLogicMgr, mFieldRect, mDisplay.boardHeight);
    mEffectMgr->Draw(&field, -1);
    DrawShadow(g);
    DrawLayer(&objects, mLayers[1]);
    mEffectMgr->Draw(&field, 0);
    DrawFloatingTexts(&field, *mFloatingTextMgr, -1);
    {
        // A ball in flight passes over whatever it meets: the text checks do not count it.
        const PassingArt passing;
        for (Ball* ball : mField.mBalls)
            if (ball->mVisible)
                ball->Draw(&objects);
    }

    const bool aiming = state == LOGIC_PRESHOT || state == LOGIC_ZENSHOT;
    const std::vector<VaskVector2>& guide = mField.mGun->mGuidePoints;
    const bool earlyGuide =
        !guide.empty() && (guide.back().x < kGuideEdgeLeft || guide.back().x > kGuideEdgeRight);
    if (earlyGuide && GuideInputShown())
        mField.mGun->DrawGuide(&field, aiming);

    RulesView::DrawFore(&objects, *mLogicMgr);
    DrawLayer(&objects, mLayers[2]);
    for (PhysObj* obj : mLayers[4])
        obj->DrawLight(&objects);
    mEffectMgr->Draw(&field, 1);

    // The lucky spin is a modal moment: the field dims behind its wheel, fading in as the wheel
    // waits and out as it slides off; the frame and its master stay lit.
    if (spinning)
    {
        g->SetColor(Color(0, 0, 0, FieldVeilAlpha()));
        g->FillRect(clip);
        g->SetColor(Color::White);
        // The corner labels of the powers in force stay readable over the dim.
        RulesView::DrawBack(g, *mLogicMgr, mFieldRect, mDisplay.boardHeight);
        g->SetColor(Color::White);
    }

    mCharacterMgr->DrawBack(&field, g, this);
    mEffectMgr->DrawAboveLauncher(&field);
    mCharacterMgr->Draw(g, this);
    mInterfaceMgr->DrawBack(g);
    mInterfaceMgr->DrawFront(g);
    mCharacterMgr->DrawFront(&field, g, this);

    if (!earlyGuide && GuideInputShown())
        mField.mGun->DrawGuide(&field, aiming);

    for (PhysObj* obj : mLayers[3])
    {
        const TRect<int> saved = objects.mClipRect;
        objects.mClipRect.mHeight += BOARD_CLIP_EXTRA_H;
        obj->Draw(&objects);
        objects.mClipRect = saved;
    }

    // The fever score's texts turn with their panel as it swings in and out.
    TextCarrier panel;
    const TextCarrier* carried = nullptr;
    float panelAngle = 0.0f;
    if (IMAGE_FEVERSCORE != nullptr && mEffectMgr->FeverPanelTurn(panelAngle) && panelAngle != 0.0f)
    {
        const VaskVector2 pivot = Effect::FeverPanelPivot(mDisplay.boardHeight, IMAGE_FEVERSCORE->GetWidth());
        VaskTransform2D turn;
        turn.Translate(-(field.mTransX + pivot.x), -(field.mTransY + pivot.y));
        turn.RotateRad(panelAngle);
        turn.Translate(field.mTransX + pivot.x, field.mTransY + pivot.y);
        panel = {{mLogicMgr->mShotTextId, mLogicMgr->mShotScoreTextId, mLogicMgr->mStyleScoreTextId}, turn};
        carried = &panel;
    }
    DrawFloatingTexts(&field, *mFloatingTextMgr, 0, carried);
    DrawFloatingTexts(&field, *mFloatingTextMgr, 1, carried);
    DrawSearchPaths(*mLogicMgr->mAIMgr, &field);
    RulesView::Draw(g, *mLogicMgr, mFieldRect, mDisplay.boardHeight);

    const float boxX = kLauncherBoxX - static_cast<float>(mFieldRect.mX);
    const float boxY = kLauncherBoxY - static_cast<float>(mFieldRect.mY);
    for (Ball* ball : mField.mBalls)
    {
        // Drawn again over the frame, a ball by the launcher is shaded by the field's veil too.
        if (ball->CheckRectCollision(boxX, boxY, boxX + kLauncherBoxSize, boxY + kLauncherBoxSize))
        {
            const PassingArt passing;
            ball->Draw(&field);
            ball->DrawVeiled(&field, FieldVeilAlpha());
        }
        if (mLogicMgr->mYinYang && IMAGE_YINYANG)
        {
            field.SetDrawMode(1);
            const float x = static_cast<float>(LevelToPixelsF(ball->mDrawX, mDisplay.boardHeight)) -
                            IMAGE_YINYANG->GetWidth() / 2.0f;
            const float y = static_cast<float>(LevelToPixelsF(ball->mDrawY, mDisplay.boardHeight)) -
                            IMAGE_YINYANG->GetHeight() / 2.0f;
            if (mApp->Is3DAccelerated())
                field.DrawImageRotatedF(IMAGE_YINYANG, x, y, (mUpdateCount % 100) * kYinYangTurn);
            else
                field.DrawImage(IMAGE_YINYANG, static_cast<int>(x), static_cast<int>(y));
            field.SetDrawMode(0);
        }
    }

    DrawRibbons(g);

    if (zoomed)
        Graphics::PopTransform();
    g->Translate(-mShakeX, -mShakeY);
    DeferOverlay(0);
}

void Board::DrawRibbons(Graphics* g)
{
    const PlayerInfo* profile = mApp->mPlayerInfo;
    const bool leftHanded = profile && profile->mLeftHanded;
    const bool both = mLevelCleared && mLevelAced;
    int x;
    if (both)
        x = leftHanded ? BOARD_DOUBLE_RIBBON_LHS_OFFSET_X : BOARD_DOUBLE_RIBBON_RHS_OFFSET_X;
    else
        x = leftHanded ? BOARD_SINGLE_RIBBON_LHS_OFFSET_X : BOARD_SINGLE_RIBBON_RHS_OFFSET_X;
    const bool blue = mLevelCleared && IMAGE_TINYBLUERIBBON;
    if (blue)
        g->DrawImage(IMAGE_TINYBLUERIBBON, x, BOARD_RIBBON_OFFSET_Y);
    if (mLevelAced && IMAGE_TINYACEDRIBBON)
        g->DrawImage(IMAGE_TINYACEDRIBBON, blue ? x - IMAGE_TINYBLUERIBBON->GetWidth() : x, 1);
}

void Board::DrawOverlay(Graphics* g)
{
    const ZoomScreenLimit limit(*mDialWidget);
    g->Translate(mShakeX, mShakeY);
    Graphics field(*g);
    const TRect<int> fieldPixels = ScaledFieldRect();
    field.Translate(fieldPixels.mX, fieldPixels.mY);
    bool zoomed = DoZoom(g);

    mEffectMgr->Draw(&field, 2);
    DrawFloatingTexts(&field, *mFloatingTextMgr, 2);
    if (mCharacterMgr->CharMoving())
        mCharacterMgr->Draw(g, this);

    bool guideOffScreen = false;
    float hintX = 0.0f;
    if (zoomed)
    {
        const std::vector<VaskVector2>& guide = mField.mGun->mGuidePoints;
        if (!guide.empty() && mLogicMgr->mState == LOGIC_PRESHOT)
        {
            const float h = static_cast<float>(mDisplay.boardHeight);
            const VaskVector2 screen((static_cast<float>(mFieldRect.mX) + guide.back().x) * h / 600.0f,
                                     (static_cast<float>(mFieldRect.mY) + guide.back().y) * h / 600.0f);
            const VaskVector2 p = Graphics::GetTransformStack().back() * screen;
            const float s = mZoom + 1.0f;
            guideOffScreen = p.y < 0.0f || p.x < 0.0f ||
                             p.x >= static_cast<float>(mFieldRect.mX + mFieldRect.mWidth) * s * h / 600.0f;
            hintX = p.x;
        }
        Graphics::PopTransform();
        zoomed = false;
    }

    mEffectMgr->Draw(&field, 3);
    DrawFloatingTexts(&field, *mFloatingTextMgr, 3);

    if (mZoomFade > 0 && mApp->Is3DAccelerated())
        DrawZoomFrame(g);
    else
        EndBorrinZoom();

    mInterfaceMgr->DrawSidebars(g);

    if (mPauseFade != 0)
        DrawPauseDimming(g);

    g->Translate(-mShakeX, -mShakeY);

    if (mLogicMgr->mState == LOGIC_PRESHOT || (mLogicMgr->mFever && mZoomFade == 0))
    {
        if (Image* button = mFastForwardHeld ? IMAGE_IP_FFWD_GLOW_BUTTON : IMAGE_IP_FFWD_BUTTON)
            g->DrawImage(button, mFastForwardRect.mX + BOARD_FFWD_RECT_EXTRA_X,
                         mFastForwardRect.mY + BOARD_FFWD_RECT_EXTRA_Y);
        if (guideOffScreen && IMAGE_GUIDEHINT)
        {
            const int half = IMAGE_GUIDEHINT->GetWidth() / 2;
            int x = static_cast<int>(hintX);
            if (x > mWidth)
                x = mWidth - half;
            if (x < 0)
                x = half;
            g->DrawImage(IMAGE_GUIDEHINT, x - half, 10);
        }
    }

    if (mTapZoom && mShowZoomHint && FONT_OVERLOAD12OUTLINE)
    {
        g->SetFont(FONT_OVERLOAD12OUTLINE);
        g->SetColor(Color(0xFFFF00));
        g->DrawString(mApp->mLoc.GetString(38, L"Double-tap to exit Zoom"), BOARD_ZOOM_HINT_X,
                      BOARD_ZOOM_HINT_Y);
        g->SetColor(Color::White);
    }
}

void Board::DrawZoomFrame(Graphics* g)
{
    const float f = (kZoomFadeSteps - mZoomFade) * 0.1f / kZoomFadeSteps + 1.0f;
    const bool pushed = f > 1.0f;
    if (pushed)
    {
        const float cx = mWidth / 2.0f, cy = mHeight / 2.0f;
        VaskTransform2D toCentre, scale, back;
        toCentre.Translate(-cx, -cy);
        scale.Scale(f, f);
        back.Translate(cx, cy);
        Graphics::PushTransform(back * scale * toCentre, true);
    }
    // The window ends at the dial's column, which is plated over the zoomed board: its right
    // rail stands against the column, on either hand.
    DrawScreenFrame(g, mWidth);
    const PlayerInfo* profile = mApp->mPlayerInfo;
    // The camera's caption plate stands inside the frame, a plate's height in from the screen's
    // edges: clear of the rail and its brass lip (14 of the plate's 18).
    if (mFeverZoom)
    {
        if (Image* cam = IMAGE_FEVERCAM)
            g->DrawImage(cam, cam->GetHeight(), cam->GetHeight());
    }
    else if (!(profile && profile->mLeftHanded))
    {
        if (Image* cam = IMAGE_ZOOMCAM_RIGHT)
            g->DrawImage(cam, mWidth - cam->GetWidth() - cam->GetHeight(), cam->GetHeight());
        if (IMAGE_FFWD_BACKING)
            g->DrawImage(IMAGE_FFWD_BACKING, 0, 0);
    }
    else
    {
        if (Image* cam = IMAGE_ZOOMCAM)
            g->DrawImage(cam, cam->GetHeight(), cam->GetHeight());
        if (IMAGE_FFWD_BACKING)
            g->DrawImageMirror(IMAGE_FFWD_BACKING, mWidth - IMAGE_FFWD_BACKING->GetWidth(), 0, true);
    }
    if (pushed)
        Graphics::PopTransform();
}

int Board::FeverCamVeilAlpha() const
{
    constexpr int kFeverCamVeilAlpha = 130;
    if (!mFeverZoom || !mApp->Is3DAccelerated())
        return 0;
    return kFeverCamVeilAlpha * std::clamp(mZoomFade, 0, kZoomFadeSteps) / kZoomFadeSteps;
}

void Board::DrawPauseDimming(Graphics* g)
{
    SlotMachineDialog* wheel = mSlotMachineDialog.get();
    if (wheel->mWidgetManager)
    {
        // The wheel's own drawing reads the fade: it draws here undimmed, over the dimming.
        const int fade = mPauseFade;
        mPauseFade = 0;
        Graphics wheelG(*g);
        wheelG.Translate(wheel->mX - mX, wheel->mY - mY);
        wheelG.ClipRect(0, 0, wheel->mWidth, wheel->mHeight);
        wheel->Draw(&wheelG);
        mPauseFade = fade;
    }
    const EndLevelDialog* endLevel = mEndLevelDialog.get();
    if (!mApp->mDialogMap.empty() || (endLevel->mWidgetManager && endLevel->mVisible))
        return;
    g->SetColor(Color(0, 0, 0, mPauseFade * kPauseAlphaMax / 10));
    g->FillRect(0, 0, mWidth, mHeight);
    if (IMAGE_PAUSED)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, mPauseFade * 255 / 10));
        g->DrawImage(IMAGE_PAUSED, (mWidth - IMAGE_PAUSED->GetWidth()) / 2,
                     (mHeight - IMAGE_PAUSED->GetHeight()) / 2);
        g->SetColorizeImages(false);
    }
    g->SetColor(Color::White);
}

void Board::UpdateZoom()
{
    const auto pushDown = [this]
    {
        if (mZoomCenterY > kZoomPushY)
        {
            mZoomCenterY += (mZoomCenterY - kZoomPushY) * 1.0f;
            if (mZoomCenterY > kZoomMaxY)
                mZoomCenterY = kZoomMaxY;
        }
    };
    if (mTapZoom)
        pushDown();
    else if (!mField.mBalls.empty())
    {
        const Ball* ball = mField.mBalls.front().get();
        mZoomCenterX = ball->mDrawX + static_cast<float>(mFieldRect.mX);
        mZoomCenterY = ball->mDrawY + static_cast<float>(mFieldRect.mY);
        pushDown();
    }

    if (mField.mSlowMo && mZoomIn)
    {
        if (mField.mBalls.size() < 2)
        {
            mZoom += mFeverZoom ? kFeverZoomGrow : kTapZoomGrow;
            if (mZoom >= 1.0f)
            {
                mZoom = 1.0f;
                mZoomHoldTimer = kZoomHoldSteps;
                mZoomIn = false;
            }
        }
        else
            mZoomIn = false;
    }
    else if (mZoom > 0.0f)
    {
        if (!mField.mSlowMo)
        {
            mZoomHoldTimer = 0;
            mZoom -= kZoomShrinkGentle;
        }
        else if (mZoomHoldTimer < 0)
        {
            if (mLogicMgr->mFever)
                mZoom -= kZoomShrinkFever;
            else
                mZoom -= mFeverZoom ? kZoomShrinkGentle : kZoomShrinkFast;
        }
        else
            --mZoomHoldTimer;
        if (mZoom < 0.0f)
            mZoom = 0.0f;
    }

    if (mZoomEnabled && (mZoom > 0.1f || (mZoom > 0.0f && mZoomIn)))
    {
        if (mZoomFade < kZoomFadeSteps)
        {
            ++mZoomFade;
            if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
                PositionReplayDialog();
        }
    }
    else if (mZoomFade > 0)
    {
        --mZoomFade;
        if (mReplayDialog->mVisible && mReplayDialog->mWidgetManager)
            PositionReplayDialog();
    }
}

void Board::ClearZoom()
{
    mZoom = 0.0f;
    mZoomHoldTimer = 0;
    mZoomFade = 0;
    PositionReplayDialog();
}

void Board::PositionReplayDialog()
{
    const int w = IMAGE_IP_REPLAYFRAME ? IMAGE_IP_REPLAYFRAME->GetWidth() : 0;
    const int h = mReplayDialog->GetPreferredHeight(w);
    // The bar stands in the wheel's column, in place of the wheel, which it hides: the field
    // and the fever meter stay whole beside it.
    const int wheelW = IMAGE_INT_WHEEL_OVERLAY ? IMAGE_INT_WHEEL_OVERLAY->GetWidth() : w;
    const int wheelH = IMAGE_INT_WHEEL_OVERLAY ? IMAGE_INT_WHEEL_OVERLAY->GetHeight() : h;
    int x = mDialWidget->mX - mX + mDialWidget->FrameInset() + BOARD_INT_WHEEL_OVERLAY_X + (wheelW - w) / 2;
    int y = BOARD_INT_WHEEL_OVERLAY_Y + (wheelH - h) / 2;
    if (mZoomFade > 10 && mApp->Is3DAccelerated())
    {
        const int d = (mZoomFade - 10) * 16 / 10;
        const double shift = static_cast<double>(mDisplay.boardHeight) * d / 600.0;
        x = static_cast<int>(x - shift);
        y = static_cast<int>(y - shift);
    }
    mReplayDialog->Resize(mX + x, mY + y, w, h);
}

} // namespace Vask

#include "game/screens/LevelThumbnailsWidget.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageInfo.h"
#include "game/records/StageMgr.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LevelScreenGeometry.h"
#include "game/screens/LevelThumbnailsWidgetListener.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>
#include <cmath>

namespace Vask
{

namespace
{

constexpr int kFirstPackItems = 55;
constexpr int kLeftRows = 11;  // first pack stages
constexpr int kRightRows = 12; // second pack stages
constexpr int kBandAlpha = 127;
constexpr int kBandColor = 0x65AAF5;     // every stage's band: one blue, the list's own
constexpr int kThumbCoverAlpha = 150;    // a locked level: its pegs recede behind the lock
constexpr int kLockChipColor = 0x0c1230; // the dark chip behind a locked level's lock
constexpr int kLockChipAlpha = 190;
constexpr int kLockedBandColor = 0x34508e; // the locked random band: a deep blue plate
constexpr int kLockedTextColor = 0xeee6f8; // ... with pale words that still read
constexpr int kRandomBandColor = 0xD033C3;
constexpr int kRandomTextColor = 0xFFE070; // the random entry's words, gold like a lit sign
constexpr int kGlossAlpha = 110;           // the top of the random band's gloss
constexpr int kLeftFrameColor = 0xEAC76A;
constexpr int kRightFrameColor = 0xFF55E9;
constexpr int kThumbOutlineColor = 0x808080;
// A thumbnail's caption ("1-1") stands at its top middle, its baseline this far down in the
// art cel's own units; a locked thumbnail's cover dims it, so it is written again over the cover,
// light with a dark outline.
constexpr int kCaptionBaseline = 15;

// A filled disc row by row, each row's ends shaded by how much of their pixel the disc covers.
void FillDisc(Graphics* g, int cx, int cy, float radius, int color, int alpha)
{
    const int r = int(std::ceil(radius));
    for (int dy = -r; dy < r; ++dy)
    {
        const float y = float(dy) + 0.5f;
        const float half = radius * radius - y * y;
        if (half <= 0.0f)
            continue;
        const float span = std::sqrt(half);
        const int whole = int(span);
        g->SetColor(Color(color, alpha));
        g->FillRect(cx - whole, cy + dy, 2 * whole, 1);
        g->SetColor(Color(color, int(float(alpha) * (span - float(whole)))));
        g->FillRect(cx - whole - 1, cy + dy, 1, 1);
        g->FillRect(cx + whole, cy + dy, 1, 1);
    }
}

int RowStep()
{
    return LEVEL_SCREEN_STAGE_ROW_GAP + ROW_HEIGHT;
}

int ThumbStep()
{
    return LEVEL_SCREEN_STAGE_THUMB_W + LEVEL_SCREEN_STAGE_THUMB_GAP;
}

} // namespace

// A thumbnail's picture within its cell: five sixths of its width and three quarters of its
// height, centred, so it sits inside its stage's plate with the plate showing all round (the
// picture a little wider than the cel, nearer the field's own shape).
TRect<int> ThumbnailFaceRect(const TRect<int>& cell)
{
    const int w = cell.mWidth * 5 / 6;
    const int h = cell.mHeight * 3 / 4;
    return TRect<int>(cell.mX + (cell.mWidth - w) / 2, cell.mY + (cell.mHeight - h) / 2, w, h);
}

void DrawLevelRibbons(Graphics* g, const TRect<int>& thumb, bool cleared, bool aced)
{
    // The ribbons keep their size against the picture (a thumbnail drawn smaller or larger than
    // its cel scales them with it), and never reach past its left edge.
    Image* blue = cleared ? IMAGE_TINYBLUERIBBON : nullptr;
    Image* gold = aced ? IMAGE_TINYACEDRIBBON : nullptr;
    int span = blue != nullptr ? blue->GetWidth() : 0;
    if (gold != nullptr)
        span = blue != nullptr ? 2 * gold->GetWidth() : gold->GetWidth();
    const int celW = kThumbnailArtWidth * LayoutUnit();
    int num = thumb.mWidth;
    int den = celW;
    if (span * num > thumb.mWidth * den)
    {
        num = thumb.mWidth;
        den = span;
    }
    const int right = thumb.mX + thumb.mWidth;
    const int bottom = thumb.mY + thumb.mHeight;
    auto draw = [&](Image* ribbon, int rightEdge)
    {
        const int w = ribbon->GetWidth() * num / den;
        const int h = ribbon->GetHeight() * num / den;
        g->DrawImage(ribbon, TRect<int>(rightEdge - w, bottom - h, w, h),
                     TRect<int>(0, 0, ribbon->GetWidth(), ribbon->GetHeight()));
    };
    if (blue != nullptr)
        draw(blue, right);
    // Beside the blue ribbon, as far apart as the aced ribbon is wide.
    if (gold != nullptr)
        draw(gold, blue != nullptr ? right - gold->GetWidth() * num / den : right);
}

LevelThumbnailsWidget::LevelThumbnailsWidget(AppRoles* app, LevelThumbnailsWidgetListener* listener)
    : mSelectedIndex(-1), mApp(app), mListener(listener), mThumbnailDirty(true), mSelectedThumbnail(nullptr)
{
    AssignLevelScreenGeometry();
    LoadDisplayInfo();
}

LevelThumbnailsWidget::~LevelThumbnailsWidget()
{
    delete mSelectedThumbnail;
}

void LevelThumbnailsWidget::LoadDisplayInfo()
{
    mDisplayInfo.clear();
    mDisplayInfo.reserve(kNumItems);
    PlayerInfo* player = mApp->mPlayerInfo;
    for (int i = 0; i < kNumItems; ++i)
    {
        const int stage = i / 5;
        const int level = i % 5;
        LevelDisplayInfo info;
        StageInfo* stageInfo = mApp->mStageMgr->GetStageInfo(stage);
        info.mLevelInfo = stageInfo != nullptr ? stageInfo->GetLevelInfo(level) : nullptr;
        info.mLocked = info.mLevelInfo == nullptr || !CanSelectLevel(stage, level);
        if (info.mLevelInfo != nullptr)
        {
            info.mName = info.mLevelInfo->mDisplayName.c_str();
            if (player != nullptr)
            {
                const int pack = i < kFirstPackItems ? 0 : 1;
                info.mCleared = player->mClearedLevelSet[pack].count(info.mLevelInfo->mName) != 0;
                info.mAced = player->mAcedLevelSet[pack].count(info.mLevelInfo->mName) != 0;
            }
        }
        mDisplayInfo.push_back(info);
    }
}

bool LevelThumbnailsWidget::CanSelectLevel(int stage, int level)
{
    if (level < 0 || level > 4)
        return false;
    if (mApp->mPlayerInfo == nullptr)
        return true;
    return mApp->mPlayerInfo->IsLevelUnlocked(stage, level);
}

int LevelThumbnailsWidget::GetRandomLevelIndex()
{
    // A short catalogue must not move the random entry onto a level of the grid.
    return std::max(mApp->mStageMgr->GetNumLevels(), kNumItems);
}

bool LevelThumbnailsWidget::CanSelectItem(int item)
{
    if (item < 0)
        return false;
    if (item == GetRandomLevelIndex())
        return CanSelectLevel(0, 1) || CanSelectLevel(11, 1);
    if (item >= kNumItems || mDisplayInfo[size_t(item)].mLevelInfo == nullptr)
        return false;
    return CanSelectLevel(item / 5, item % 5);
}

std::wstring LevelThumbnailsWidget::GetSelectedLevelName()
{
    if (mSelectedIndex < 0)
        return std::wstring();
    if (mSelectedIndex == GetRandomLevelIndex())
        return PickerText(0x106, L"Random Level");
    if (mSelectedIndex >= kNumItems || mDisplayInfo[size_t(mSelectedIndex)].mName == nullptr)
        return std::wstring();
    return mDisplayInfo[size_t(mSelectedIndex)].mName;
}

Image* LevelThumbnailsWidget::GetSelectedThumbnail()
{
    if (mSelectedThumbnail != nullptr && !mThumbnailDirty)
        return mSelectedThumbnail;
    if (EnsureThumbnailImage(mSelectedThumbnail) == nullptr)
        return nullptr;
    const int w = mSelectedThumbnail->GetWidth();
    const int h = mSelectedThumbnail->GetHeight();
    Graphics g(mSelectedThumbnail);
    const TRect<int> rect(0, 0, w, h);
    if (mSelectedIndex >= 0 && mSelectedIndex < kNumItems)
    {
        const LevelDisplayInfo& info = mDisplayInfo[size_t(mSelectedIndex)];
        if (info.mLevelInfo != nullptr)
            DrawLevelThumbnail(&g, mSelectedIndex / 5, mSelectedIndex % 5, rect);
        DrawLevelRibbons(&g, rect, info.mCleared, info.mAced);
    }
    g.SetColor(Color(kThumbOutlineColor));
    g.DrawRect(0, 0, w - 1, h - 1);
    mThumbnailDirty = false;
    return mSelectedThumbnail;
}

void LevelThumbnailsWidget::GetSelectedRect(TRect<int>* rect)
{
    const int stage = mSelectedIndex / 5;
    const int level = mSelectedIndex % 5;
    int x = 0;
    int row = 0;
    if (stage <= 10)
    {
        x = LEVEL_SCREEN_STAGE_THUMB_INSET + level * ThumbStep();
        row = stage + 1;
    }
    else
    {
        x = level * ThumbStep() + (GetPaneWidth() - THUMB_STAGE_WIDTH);
        row = stage - 10;
    }
    *rect = ThumbnailFaceRect(
        TRect<int>(x, row * RowStep() + 1, LEVEL_SCREEN_STAGE_THUMB_W, LEVEL_SCREEN_STAGE_THUMB_H));
}

int LevelThumbnailsWidget::GetPaneWidth() const
{
    return mWidth - THUMB_STAGE_WIDTH;
}

int LevelThumbnailsWidget::ViewLeft() const
{
    return std::clamp(-mX, 0, THUMB_STAGE_WIDTH);
}

void LevelThumbnailsWidget::Update()
{
    Widget::Update();
    for (LevelDisplayInfo& info : mDisplayInfo)
    {
        if (info.mLocked && info.mLockAlpha > 0)
            info.mLockAlpha = std::max(0, info.mLockAlpha - kLockFlashStep);
    }
}

void LevelThumbnailsWidget::DrawBand(Graphics* g, int x, int y, int w, int h, int color, int alpha)
{
    g->SetColorizeImages(true);
    g->SetColor(Color(color, alpha));
    if (IMAGE_DLG_GROUPRECT != nullptr)
        MyDrawImageBox(g, TRect<int>(x, y, w, h), IMAGE_DLG_GROUPRECT);
    g->SetColorizeImages(false);
}

void LevelThumbnailsWidget::DrawRandomBand(Graphics* g, int paneWidth)
{
    // Opaque and glossed: the random entry reads as a lit button, not a dimmed one. Like the
    // stage bands it ends inside the list.
    const int viewX = ViewLeft();
    PlayerInfo* player = mApp->mPlayerInfo;
    const bool locked =
        player != nullptr && !player->IsLevelUnlocked(0, 1) && !player->IsLevelUnlocked(11, 1);
    // Locked, the plate turns a muted violet with a fainter gloss: plainly not to be pressed, its
    // words still clear.
    DrawBand(g, viewX, 0, paneWidth, RANDOM_BUTTON_HEIGHT, locked ? kLockedBandColor : kRandomBandColor, 255);
    const int inset = RANDOM_BUTTON_HEIGHT / 8;
    const int glossH = RANDOM_BUTTON_HEIGHT * 2 / 5;
    const int gloss = locked ? kGlossAlpha / 2 : kGlossAlpha;
    // The gloss's top corners are rounded like the plate's inner rim around them; each row's ends
    // shaded by how much of their pixel the curve covers.
    const float radius = float(inset) * 0.75f;
    for (int i = 0; i < glossH; ++i)
    {
        const int alpha = gloss * (glossH - i) / glossH;
        const float dy = radius - (float(i) + 0.5f);
        const float cut = dy > 0.0f ? radius - std::sqrt(std::max(0.0f, radius * radius - dy * dy)) : 0.0f;
        const int whole = int(std::ceil(cut));
        const int left = viewX + inset + whole;
        const int width = paneWidth - 2 * inset - 2 * whole;
        g->SetColor(Color(255, 255, 255, alpha));
        g->FillRect(left, inset + i, width, 1);
        if (whole > 0)
        {
            g->SetColor(Color(255, 255, 255, int(float(alpha) * (float(whole) - cut))));
            g->FillRect(left - 1, inset + i, 1, 1);
            g->FillRect(left + width, inset + i, 1, 1);
        }
    }
    Font* font = FONT_OVERLOAD16OUTLINE;
    static int randomWidth = -1; // measured once per process
    const std::wstring text = PickerText(0x24E, L"RANDOM LEVEL");
    if (font != nullptr && randomWidth < 0)
        randomWidth = font->StringWidth(text);
    const int centres[] = {paneWidth / 2, THUMB_STAGE_WIDTH + paneWidth / 2};
    if (font != nullptr)
    {
        const bool selected = mSelectedIndex >= 0 && mSelectedIndex == GetRandomLevelIndex();
        g->SetColor(selected ? Color::White : Color(locked ? kLockedTextColor : kRandomTextColor));
        g->SetFont(font);
        for (int cx : centres)
            g->DrawString(text, cx - randomWidth / 2, RANDOM_BUTTON_HEIGHT / 2 + font->GetCenteredHeight());
    }
    if (!locked)
        return;
    // Locked until a first level is cleared: a lock before the words says why.
    if (Image* lock = IMAGE_LOCK_SMALL; lock != nullptr && font != nullptr)
        for (int cx : centres)
            g->DrawImage(lock, cx - randomWidth / 2 - lock->GetWidth() - RANDOM_BUTTON_HEIGHT / 6,
                         RANDOM_BUTTON_HEIGHT / 2 - lock->GetHeight() / 2);
}

void LevelThumbnailsWidget::DrawThumbnail(Graphics* g, int item, const TRect<int>& rect)
{
    const LevelDisplayInfo& info = mDisplayInfo[size_t(item)];
    if (info.mLevelInfo != nullptr)
    {
        DrawLevelThumbnail(g, item / 5, item % 5, rect);
    }
    else
    {
        // A level the catalogue lacks: an empty slot that cannot be chosen.
        g->SetColor(Color(0x303040));
        g->FillRect(rect);
    }
    if (!info.mLocked)
    {
        DrawLevelRibbons(g, rect, info.mCleared, info.mAced);
        return;
    }
    g->SetColor(Color(0, 0, 0, kThumbCoverAlpha));
    g->FillRect(rect);
    // A lock badge in the picture's middle, under the caption, says why the level cannot be
    // chosen yet: the gold lock on a dark round chip that keeps it apart from the pegs.
    if (Image* lock = IMAGE_LOCK_SMALL; lock != nullptr && info.mLevelInfo != nullptr)
    {
        const int h = rect.mHeight * 2 / 5;
        const int w = lock->GetHeight() > 0 ? lock->GetWidth() * h / lock->GetHeight() : 0;
        const int cx = rect.mX + rect.mWidth / 2;
        const int cy = rect.mY + rect.mHeight * 5 / 8;
        FillDisc(g, cx, cy, h * 0.64f, kLockChipColor, kLockChipAlpha);
        g->DrawImage(lock, TRect<int>(cx - w / 2, cy - h / 2, w, h),
                     TRect<int>(0, 0, lock->GetWidth(), lock->GetHeight()));
    }
    if (Font* font = FONT_OVERLOAD12OUTLINE; font != nullptr && info.mLevelInfo != nullptr)
    {
        // Written over the cover where the cel's own caption stands, at the picture's scale.
        const int stage = item / 5;
        const std::wstring caption =
            StrFormat(L"%d-%d", stage < kLeftRows ? stage + 1 : stage - kLeftRows + 1, item % 5 + 1);
        const int celW = kThumbnailArtWidth * LayoutUnit();
        const int celH = kThumbnailArtHeight * LayoutUnit();
        const int cx = rect.mX + rect.mWidth / 2;
        g->SetFont(font);
        g->SetColor(Color::White);
        g->SetScale(float(rect.mWidth) / float(celW), float(rect.mHeight) / float(celH), float(cx),
                    float(rect.mY));
        g->DrawString(caption, cx - font->StringWidth(caption) / 2,
                      rect.mY + kCaptionBaseline * LayoutUnit());
        g->SetScale(1.0f, 1.0f, 0.0f, 0.0f);
    }
    if (info.mLockAlpha > 0 && IMAGE_LOCK_SMALL != nullptr)
    {
        Image* lock = IMAGE_LOCK_SMALL;
        g->SetColorizeImages(true);
        g->SetColor(Color(255, 255, 255, info.mLockAlpha));
        g->DrawImage(lock, rect.mX + rect.mWidth / 2 - lock->GetWidth() / 2,
                     rect.mY + rect.mHeight / 2 - lock->GetHeight() / 2);
        g->SetColorizeImages(false);
    }
}

void LevelThumbnailsWidget::DrawStageLabel(Graphics* g, int top, int number, int stageWidth)
{
    if (FONT_OVERLOAD12OUTLINE == nullptr || FONT_OVERLOAD16OUTLINE == nullptr)
        return;
    const int cx = THUMB_STAGE_WIDTH + (GetPaneWidth() - THUMB_STAGE_WIDTH) / 2;
    const int textId = number == kRightRows ? 0x250 : 0x24F;
    g->SetColor(Color::White);
    g->SetFont(FONT_OVERLOAD12OUTLINE);
    int y = top + ROW_HEIGHT / 2;
    g->DrawString(PickerText(textId, L"Stage"), cx - stageWidth / 2, y);
    g->SetFont(FONT_OVERLOAD16OUTLINE);
    y += FONT_OVERLOAD16OUTLINE->GetMaxCharHeight();
    const std::wstring digits = StrFormat(L"%d", number);
    g->DrawString(digits, cx - FONT_OVERLOAD16OUTLINE->StringWidth(digits) / 2, y);
}

void LevelThumbnailsWidget::DrawStageRow(Graphics* g, int row, int firstStage, int columnX, int frameColor)
{
    const int top = row * RowStep();
    const int stage = firstStage + row - 1;
    for (int k = 0; k < 5; ++k)
    {
        const TRect<int> face = ThumbnailFaceRect(TRect<int>(
            columnX + k * ThumbStep(), top + 1, LEVEL_SCREEN_STAGE_THUMB_W, LEVEL_SCREEN_STAGE_THUMB_H));
        DrawThumbnail(g, stage * 5 + k, face);
        g->SetColor(Color(frameColor));
        g->DrawRect(face.mX, face.mY, face.mWidth - 1, face.mHeight - 1);
    }
}

void LevelThumbnailsWidget::Draw(Graphics* g)
{
    mApp->LoadQuickplayResources();
    const int paneWidth = GetPaneWidth();
    const int paneHeight = mParent != nullptr ? mParent->mHeight : mHeight;
    const int viewTop = -mY;
    const int viewBottom = viewTop + paneHeight;
    auto visible = [&](int top, int height) { return top < viewBottom && top + height > viewTop; };
    const int stageWidth = FONT_OVERLOAD12OUTLINE != nullptr
                               ? FONT_OVERLOAD12OUTLINE->StringWidth(PickerText(0x103, L"Stage"))
                               : 0;

    if (visible(0, RANDOM_BUTTON_HEIGHT))
        DrawRandomBand(g, paneWidth);

    for (int row = 1; row <= kLeftRows; ++row)
    {
        const int top = row * RowStep();
        if (!visible(top, ROW_HEIGHT))
            continue;
        DrawBand(g, ViewLeft(), top, paneWidth, ROW_HEIGHT, kBandColor, kBandAlpha);
        DrawStageRow(g, row, 0, LEVEL_SCREEN_STAGE_THUMB_INSET, kLeftFrameColor);
        DrawStageLabel(g, top, row, stageWidth);
    }
    for (int row = 1; row <= kRightRows; ++row)
    {
        const int top = row * RowStep();
        if (!visible(top, ROW_HEIGHT))
            continue;
        // The second pack's last stage has no row on the left: its band only where the view
        // shows the right column.
        const int bandX = std::max(ViewLeft(), THUMB_STAGE_WIDTH);
        if (row == kRightRows && ViewLeft() + paneWidth > bandX)
            DrawBand(g, bandX, top, ViewLeft() + paneWidth - bandX, ROW_HEIGHT, kBandColor, kBandAlpha);
        DrawStageRow(g, row, StageMgr::FIRST_PACK_STAGES, mWidth - THUMB_STAGE_WIDTH, kRightFrameColor);
        if (row == kRightRows)
            DrawStageLabel(g, top, row, stageWidth);
    }
}

int LevelThumbnailsWidget::ItemAt(int x, int y)
{
    if (x <= LEVEL_SCREEN_STAGE_THUMB_INSET || y < 0)
        return -1;
    int row = y / RowStep();
    int column = (x - LEVEL_SCREEN_STAGE_THUMB_INSET) / ThumbStep();
    const bool random = row == 0;
    if (x >= THUMB_STAGE_WIDTH)
    {
        if (x <= 2 * LEVEL_SCREEN_STAGE_THUMB_GAP + mWidth - THUMB_STAGE_WIDTH ||
            x >= mWidth - LEVEL_SCREEN_STAGE_THUMB_INSET)
            return -1;
        row += kLeftRows;
        column = (x - GetPaneWidth()) / ThumbStep();
        if (row > kLeftRows + kRightRows)
            return -1;
    }
    else if (row > kLeftRows)
    {
        return -1;
    }
    if (random)
        return GetRandomLevelIndex();
    return (row - 1) * 5 + std::clamp(column, 0, 4);
}

void LevelThumbnailsWidget::MouseUp(int x, int y, int)
{
    const int item = ItemAt(x, y);
    if (item < 0)
        return;
    const bool random = item == GetRandomLevelIndex();
    if (!CanSelectItem(item))
    {
        if (!random)
            mDisplayInfo[size_t(item)].mLockAlpha = kLockFlashAlpha;
        return;
    }
    if (item != mSelectedIndex)
    {
        mThumbnailDirty = true;
        mSelectedIndex = item;
        if (auto* pane = dynamic_cast<ScrollWidget*>(mParent))
        {
            const int paneWidth = GetPaneWidth();
            TRect<int> rect(0, 0, paneWidth, ROW_HEIGHT);
            if (!random)
            {
                const int stage = item / 5;
                const bool right = stage >= StageMgr::FIRST_PACK_STAGES;
                const int row = right ? stage - 10 : stage + 1;
                rect = TRect<int>(right ? mWidth - paneWidth : 0, row * RowStep(), paneWidth, ROW_HEIGHT);
            }
            pane->ScrollRectIntoView(rect, true);
        }
    }
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

} // namespace Vask

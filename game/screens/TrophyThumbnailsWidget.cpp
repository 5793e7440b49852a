#include "game/screens/TrophyThumbnailsWidget.h"

#include "framework/core/VaskString.h"
#include "framework/core/Win32Emulation.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/ScrollWidget.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/model/TrophyInfo.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageMgr.h"
#include "game/records/TrophyMgr.h"
#include "game/records/TrophyPage.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/screens/TrophyThumbnailsWidgetListener.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>
#include <cwctype>

namespace Vask
{

int TROPHY_ROW_HEIGHT = 0;
int TROPHY_ROW_WIDTH = 0;

namespace
{

const Color kOutlineGrey(128, 128, 128);
constexpr int kBandAlpha = 127;
constexpr int kBandColor = 0x65AAF5; // every page's band: one blue, the list's own
constexpr int kStarInset = 4;
constexpr int kMaxLevelCountTextEntries = TrophyThumbnailsWidget::kMaxLevelCountText + 1;
// The level's caption stands on a dark plate with a light rim over the art's own small one.
constexpr int kCaptionTagColor = 0x14203C;
constexpr int kCaptionTagAlpha = 235;
constexpr int kCaptionTagRim = 0x8AA8D8;
// A challenge's level count: a red ball badge with a dark ring, the number white in its middle.
constexpr int kCountBadgeColor = 0xF0502A;
constexpr int kCountBadgeRing = 0x3A0A08;
// The further levels' pictures behind a challenge's first: the pictures' blue (the mystery
// picture's slate behind a random level), darker the further back, each with a lighter top edge.
constexpr int kStackCardColors[2][2] = {{0x3a68a8, 0x2a4c80}, {0x585c6c, 0x44485a}};
constexpr int kStackCardEdges[2] = {0x8ab0e0, 0x9ca2b4};
constexpr int kFirstPackStages = 11;

int RowPitch()
{
    return TROPHY_ROW_HEIGHT + TROPHY_SCR_ROW_GAP_W;
}

// The row spreads its five pictures across most of the screen's width: wider gaps between them
// and a margin at each end of the band as wide as a gap, in layout units.
constexpr int kColumnSpread = 10;
constexpr int kEdgeSpread = 15;

int EdgeInset()
{
    return TROPHY_SCR_THUMB_INSET_W + kEdgeSpread * LayoutUnit();
}

int ColumnPitch()
{
    return TROPHY_SCR_THUMB_W + TROPHY_SCR_THUMB_GAP_W + kColumnSpread * LayoutUnit();
}

// The picture of a row's column within its cell, the band's plate showing round it.
TRect<int> ThumbFace(int column, int cellY)
{
    return ThumbnailFaceRect(
        TRect<int>(EdgeInset() + column * ColumnPitch(), cellY, TROPHY_SCR_THUMB_W, TROPHY_SCR_THUMB_H));
}

// The right edge of a won challenge's star on a small picture.
int StarRight(const TRect<int>& face)
{
    Image* star = IMAGE_DLG_LITTLE_GOLD_STAR;
    return face.mX + kStarInset + (star != nullptr ? star->GetWidth() : 0);
}

// A small picture's level caption ("6-2") on a dark tag over the art's own at its top middle,
// in the caption font at its own size: legible over the busy art at every display size. Beside a
// won challenge's star at the picture's top left the tag starts clear of the star and still
// reaches over the art's caption.
void DrawCaptionTag(Graphics* g, const LevelInfo& level, const TRect<int>& face, bool won)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    if (font == nullptr)
        return;
    const int stage = level.mStageNum;
    const std::wstring caption = StrFormat(
        L"%d-%d", stage < kFirstPackStages ? stage + 1 : stage - kFirstPackStages + 1, level.mLevelNum + 1);
    const int textW = font->StringWidth(caption);
    const int textH = font->GetAscent() + font->GetDescent();
    const int pad = std::max(2, textH / 5);
    // Wide enough to hide the art's caption (two fifths of the picture) as well.
    int w = std::min(face.mWidth - 2, std::max(textW + 2 * pad, face.mWidth * 2 / 5 + 2));
    const int h = std::min(face.mHeight / 2, textH);
    int x = face.mX + (face.mWidth - w) / 2;
    // The rim stands a layout unit and more clear of the star.
    const int clear = StarRight(face) + 1 + 2 * LayoutUnit();
    if (won && x < clear)
    {
        const int right = std::min(face.mX + face.mWidth - 2, std::max(x + w, clear + textW + 2 * pad));
        x = clear;
        w = right - x;
    }
    const int y = face.mY + 1;
    // A light rim round the plate, their corners cut by a pixel.
    g->SetColor(Color(kCaptionTagRim));
    g->FillRect(x, y - 1, w, h + 2);
    g->FillRect(x - 1, y, w + 2, h);
    g->SetColor(Color(kCaptionTagColor, kCaptionTagAlpha));
    g->FillRect(x + 1, y, w - 2, h);
    g->FillRect(x, y + 1, w, h - 2);
    g->SetFont(font);
    g->SetColor(Color::White);
    g->DrawString(caption, x + (w - textW) / 2, y + (h - textH) / 2 + font->GetAscent());
}

// A challenge's level count on a round badge at its picture's bottom-right corner, standing a
// little out over the corner, where the stacked pictures behind do not reach.
void DrawCountBadge(Graphics* g, int count, const TRect<int>& face)
{
    Font* font = FONT_OVERLOAD12OUTLINE;
    Image* ball = IMAGE_DLG_BULLET;
    if (font == nullptr)
        return;
    const std::wstring text = LevelCountText(count);
    const int textW = font->StringWidth(text);
    const int size = std::max(textW + font->GetAscent() / 2, font->GetAscent() * 3 / 2);
    const int ring = std::max(1, size / 10);
    const int x = face.mX + face.mWidth - size * 3 / 4;
    const int y = face.mY + face.mHeight - size * 3 / 4;
    if (ball != nullptr)
    {
        g->SetColorizeImages(true);
        g->SetColor(Color(kCountBadgeRing));
        g->DrawImage(ball, x - ring, y - ring, size + 2 * ring, size + 2 * ring);
        g->SetColor(Color(kCountBadgeColor));
        g->DrawImage(ball, x, y, size, size);
        g->SetColorizeImages(false);
    }
    else
    {
        g->SetColor(Color(kCountBadgeColor));
        g->FillRect(x, y, size, size);
    }
    g->SetFont(font);
    g->SetColor(Color::White);
    g->DrawString(text, x + (size - textW) / 2, y + (size + font->GetAscent()) / 2 - font->GetDescent() / 2);
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    return StrPrefixNoCase(a.c_str(), b) && a.size() == std::char_traits<char>::length(b);
}

} // namespace

void AssignTrophyScreenGeometry()
{
    TROPHY_ROW_HEIGHT = TROPHY_SCR_THUMB_H + TROPHY_SCR_CAPTION_H + 2 * TROPHY_SCR_THUMB_GAP_W;
    TROPHY_ROW_WIDTH = 5 * TROPHY_SCR_THUMB_W + 2 * EdgeInset() + 4 * (ColumnPitch() - TROPHY_SCR_THUMB_W);
}

bool IsRandomLevelChallenge(const TrophyInfo* trophy)
{
    if (trophy == nullptr || trophy->mLevels.empty())
        return false;
    const std::string& first = trophy->mLevels.front();
    return StrPrefixNoCase(first.c_str(), "rand") || EqualsNoCase(first, "pick");
}

std::wstring LevelCountText(int count)
{
    static const wchar_t* const kTexts[kMaxLevelCountTextEntries] = {L"0", L"1", L"2", L"3", L"4", L"5",
                                                                     L"6", L"7", L"8", L"9", L"10"};
    if (count >= 0 && count < kMaxLevelCountTextEntries)
        return kTexts[count];
    return StrFormat(L"%d", count);
}

TrophyThumbnailsWidget::TrophyThumbnailsWidget(AppRoles* app, TrophyThumbnailsWidgetListener* listener)
    : mSelectedIndex(-1), mApp(app), mListener(listener), mSelectedThumbnail(nullptr), mThumbnailDirty(true)
{
    AssignTrophyScreenGeometry();
    LoadDisplayInfo();
}

TrophyThumbnailsWidget::~TrophyThumbnailsWidget()
{
    delete mSelectedThumbnail;
}

void TrophyThumbnailsWidget::LoadDisplayInfo()
{
    TrophyMgr& trophies = *mApp->mTrophyMgr;
    const int pages = trophies.GetNumPages();
    mDisplayInfo.clear();
    mDisplayInfo.reserve(size_t(pages) * kPerPage);
    PlayerInfo* player = mApp->mPlayerInfo;
    for (int i = 0; i < pages * kPerPage; ++i)
    {
        TrophyDisplayInfo info;
        TrophyPage* page = trophies.GetTrophyPage(i / kPerPage);
        info.mPage = page;
        const size_t slot = size_t(i % kPerPage);
        if (page != nullptr && slot < page->mTrophies.size())
            info.mTrophyInfo = page->mTrophies[slot].get();
        if (TrophyInfo* trophy = info.mTrophyInfo)
        {
            if (player != nullptr)
                info.mWon = player->GetmTrophySet().count(trophy->mId) != 0;
            info.mIsRandom = IsRandomLevelChallenge(trophy);
            if (!info.mIsRandom && !trophy->mLevels.empty())
            {
                info.mFirstLevel = mApp->mStageMgr->GetLevelInfoByName(trophy->mLevels.front());
                if (info.mFirstLevel == nullptr)
                    OutputDebugStringA(("Challenge " + std::to_string(trophy->mId) + ": unknown level " +
                                        trophy->mLevels.front() + "\n")
                                           .c_str());
            }
            else if (trophy->mLevels.empty())
            {
                OutputDebugStringA(("Challenge " + std::to_string(trophy->mId) + " has no levels\n").c_str());
            }
        }
        mDisplayInfo.push_back(info);
    }
}

int TrophyThumbnailsWidget::GetPreferredWidth() const
{
    return TROPHY_ROW_WIDTH;
}

int TrophyThumbnailsWidget::FirstPage()
{
    return GetGameLevelPack() == 1 ? TrophyMgr::FIRST_PACK_PAGES : 0;
}

void TrophyThumbnailsWidget::DrawPicture(Graphics* g, const TrophyDisplayInfo& info, const TRect<int>& rect)
{
    if (info.mFirstLevel != nullptr)
    {
        DrawLevelThumbnail(g, info.mFirstLevel->mStageNum, info.mFirstLevel->mLevelNum, rect);
    }
    else if (IMAGE_DLG_QUESTIONMARK != nullptr)
    {
        // Random levels, and challenges whose level cannot be found.
        g->DrawImage(IMAGE_DLG_QUESTIONMARK, rect.mX, rect.mY, rect.mWidth, rect.mHeight);
    }
}

Image* TrophyThumbnailsWidget::GetSelectedThumbnail()
{
    if (mSelectedThumbnail != nullptr && !mThumbnailDirty)
        return mSelectedThumbnail;
    if (EnsureThumbnailImage(mSelectedThumbnail) == nullptr)
        return nullptr;
    const int w = mSelectedThumbnail->GetWidth();
    const int h = mSelectedThumbnail->GetHeight();
    Graphics g(mSelectedThumbnail);
    if (mSelectedIndex >= 0 && mSelectedIndex < int(mDisplayInfo.size()))
    {
        const TrophyDisplayInfo& info = mDisplayInfo[size_t(mSelectedIndex)];
        DrawPicture(&g, info, TRect<int>(0, 0, w, h));
        if (info.mWon && IMAGE_DLG_LITTLE_GOLD_STAR != nullptr)
        {
            Image* star = IMAGE_DLG_LITTLE_GOLD_STAR;
            g.DrawImage(star, kStarInset, kStarInset, star->GetWidth() * 2, star->GetHeight() * 2);
        }
    }
    g.SetColor(kOutlineGrey);
    g.DrawRect(0, 0, w - 1, h - 1);
    mThumbnailDirty = false;
    return mSelectedThumbnail;
}

void TrophyThumbnailsWidget::GetSelectedRect(TRect<int>* rect)
{
    int row = mSelectedIndex / kPerPage;
    if (row >= TrophyMgr::FIRST_PACK_PAGES)
        row -= TrophyMgr::FIRST_PACK_PAGES;
    const int column = mSelectedIndex % kPerPage;
    *rect = ThumbFace(column, TROPHY_SCR_CAPTION_H + row * RowPitch());
}

void TrophyThumbnailsWidget::Draw(Graphics* g)
{
    mApp->LoadQuickplayResources();
    const int paneHeight = mParent != nullptr ? mParent->mHeight : mHeight;
    const int viewTop = -mY;
    const int viewBottom = viewTop + paneHeight;
    const int rows = mApp->mTrophyMgr->GetNumPagesCurGame();
    for (int row = 0; row < rows; ++row)
    {
        const int top = row * RowPitch();
        if (top >= viewBottom || top + TROPHY_ROW_HEIGHT <= viewTop)
            continue;
        const int first = (FirstPage() + row) * kPerPage;
        if (first + kPerPage > int(mDisplayInfo.size()))
            break;
        g->SetColorizeImages(true);
        g->SetColor(Color(kBandColor, kBandAlpha));
        if (IMAGE_DLG_GROUPRECT != nullptr)
            MyDrawImageBox(g, TRect<int>(0, top, TROPHY_ROW_WIDTH, TROPHY_ROW_HEIGHT), IMAGE_DLG_GROUPRECT);
        g->SetColorizeImages(false);

        if (FONT_CAPTION != nullptr && mDisplayInfo[size_t(first)].mPage != nullptr)
        {
            g->SetFont(FONT_CAPTION);
            g->SetColor(Color::White);
            WriteCenteredLine(g, top + TROPHY_SCR_CAPTION_H - TROPHY_SCR_CAPTION_GAP_H,
                              mDisplayInfo[size_t(first)].mPage->mName);
        }
        const int y = top + TROPHY_SCR_CAPTION_H;
        for (int k = 0; k < kPerPage; ++k)
        {
            const TrophyDisplayInfo& info = mDisplayInfo[size_t(first + k)];
            const TRect<int> face = ThumbFace(k, y);
            if (info.mTrophyInfo == nullptr)
            {
                g->SetColor(Color(0x303040));
                g->FillRect(face);
                continue;
            }
            const int count = int(info.mTrophyInfo->mLevels.size());
            if (count > 1)
            {
                // A challenge of several levels: the top edges of the further pictures stacked
                // behind its first, each a little narrower, within the picture's columns.
                const int step = std::max(2, face.mHeight / 12);
                const int mystery = info.mFirstLevel == nullptr ? 1 : 0;
                for (int back = 2; back >= 1; --back)
                {
                    const TRect<int> card(face.mX + 2 * back * step, face.mY - back * step,
                                          face.mWidth - 4 * back * step, face.mHeight);
                    g->SetColor(Color(kStackCardColors[mystery][back - 1]));
                    g->FillRect(card);
                    g->SetColor(kOutlineGrey);
                    g->DrawRect(card.mX, card.mY, card.mWidth - 1, card.mHeight - 1);
                    g->SetColor(Color(kStackCardEdges[mystery]));
                    g->FillRect(card.mX + 1, card.mY + 1, card.mWidth - 2, std::max(1, step / 3));
                }
            }
            DrawPicture(g, info, face);
            if (info.mFirstLevel != nullptr)
                DrawCaptionTag(g, *info.mFirstLevel, face,
                               info.mWon && IMAGE_DLG_LITTLE_GOLD_STAR != nullptr);
            if (info.mWon && IMAGE_DLG_LITTLE_GOLD_STAR != nullptr)
                g->DrawImage(IMAGE_DLG_LITTLE_GOLD_STAR, face.mX + kStarInset, face.mY + kStarInset);
            g->SetColor(kOutlineGrey);
            g->DrawRect(face.mX, face.mY, face.mWidth - 1, face.mHeight - 1);
            if (count > 1)
                DrawCountBadge(g, count, face);
        }
    }
}

void TrophyThumbnailsWidget::MouseUp(int x, int y, int)
{
    if (x <= EdgeInset() || y < 0)
        return;
    const int column = std::min((x - EdgeInset()) / ColumnPitch(), kPerPage - 1);
    const int row = y / RowPitch();
    if (row >= mApp->mTrophyMgr->GetNumPagesCurGame())
        return;
    const int index = (FirstPage() + row) * kPerPage + column;
    // A slot its page lacks cannot be chosen.
    if (index >= int(mDisplayInfo.size()) || mDisplayInfo[size_t(index)].mTrophyInfo == nullptr)
        return;
    if (index != mSelectedIndex)
        mThumbnailDirty = true;
    mSelectedIndex = index;
    if (auto* pane = dynamic_cast<ScrollWidget*>(mParent))
        pane->ScrollRectIntoView(TRect<int>(0, row * RowPitch(), mWidth, TROPHY_ROW_HEIGHT), true);
    if (mListener != nullptr)
        mListener->SelectionChanged();
}

} // namespace Vask

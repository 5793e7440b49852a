/*
 * Paints one level's details: thumbnail, ribbons, then either a line of text for the duel and
 * challenge modes or the top scores. The base class draws first, so everything here lands on top
 * of it. A missing font or score list drops the parts that need it and leaves the rest.
 */
#include "game/LevelDetailsDialog.h"

#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/LevelThumbnailsWidget.h"
#include "game/PickerCommon.h"
#include "game/SkelvCommon.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

namespace
{

const Color kTextColor(0x88FF88, 255);
constexpr int kModeTextShiftX = -10;
constexpr int kModeTextShiftY = 30;

} // namespace

// The hue grows by 10 per rank, from 10 for rank 1 to 50 for rank 5. The mask keeps the low 24
// bits, so opacity comes from the 255 alone.
Color TopScoreColor(int rank)
{
    return Color(VaskAppBase::HSLToRGB(10 * rank, 255, 128) & 0xFFFFFF, 255);
}

LevelDetailsDialog::LevelDetailsDialog(SkelvanderApp* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(kDialogId, listener), mScores(nullptr), mCleared(false), mAced(false), mApp(app),
      mStage(0), mLevel(0)
{
}

LevelDetailsDialog::~LevelDetailsDialog() = default;

void LevelDetailsDialog::DrawContent(Graphics* g)
{
    const bool duel = mApp->mGameMode == GAMEMODE_DUEL;
    const bool challenge = mApp->mGameMode == GAMEMODE_CHALLENGE;
    // This empties the member itself, so the ace line stays away in later draws until the text is
    // set again.
    if (duel || challenge)
        mAceScoreText.clear();
    ThumbnailDialog::DrawContent(g);
    const TRect<int>& thumb = mThumbRect;
    DrawLevelThumbnail(g, mStage, mLevel, thumb);
    DrawThumbFrame(g);

    Font* font = FONT_OVERLOAD12OUTLINE;
    if (!mAceScoreText.empty() && font != nullptr)
    {
        g->SetFont(font);
        g->SetColor(kTextColor);
        // Centred under the thumbnail: with mX 20, width 100 and a text 60 wide, x is 20 + 40 / 2
        // = 40.
        g->DrawString(mAceScoreText, thumb.mX + (thumb.mWidth - font->StringWidth(mAceScoreText)) / 2,
                      thumb.mY + thumb.mHeight + font->GetLineSpacing());
    }
    DrawLevelRibbons(g, thumb, mCleared, mAced);

    if (duel || challenge)
    {
        if (font == nullptr)
            return;
        const std::wstring line =
            duel ? PickerText(0x100,
                              L"Face off against a friend or the computer in this two player game mode!")
                 : PickerText(0x101, L"Pick a level for the challenge!");
        g->SetFont(font);
        g->SetColor(kTextColor);
        // A copy, so the shift does not build up in mInfoRect from one draw to the next.
        TRect<int> rect = mInfoRect;
        rect.mX += kModeTextShiftX;
        rect.mY += kModeTextShiftY;
        WriteWordWrapped(g, rect, line, font->GetLineSpacing(), 0);
        return;
    }
    if (mScores == nullptr || font == nullptr || FONT_OVERLOAD10OUTLINE == nullptr ||
        FONT_OVERLOAD10 == nullptr)
        return;

    int y = mInfoRect.mY + LEVEL_DETAILS_DLG_HIGHSCORE_CAPTION_OFFSET_Y;
    const int rankX = mInfoRect.mX;
    const int nameX = rankX + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X;
    const int scoreRight = nameX + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_SCORE_OFFSET_X;

    static int captionWidth = -1; // measured once per process
    const std::wstring caption = PickerText(0x102, L"Top Five Scores");
    // The width is kept for every later draw, which relies on the caption and its font staying the
    // same.
    if (captionWidth < 0)
        captionWidth = font->StringWidth(caption);
    g->SetFont(font);
    g->SetColor(kTextColor);
    // Centred over the list it heads (ranks to the scores' right edge), not over the wider pane.
    g->DrawString(caption, (rankX + scoreRight) / 2 - captionWidth / 2, y);
    y += LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_GAP_Y;

    Font* rowFont = FONT_OVERLOAD10OUTLINE;
    const int rowStep = rowFont->GetHeight();
    // Names get their own Graphics because the clip must cut long names short without cutting the
    // scores drawn through g.
    Graphics names(*g);
    names.ClipRect(0, 0, scoreRight - LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_RIGHT_CLIP_X, mHeight);
    names.SetFont(rowFont);
    int rank = 1;
    for (const HighScoreEntry& entry : *mScores)
    {
        // Rank is just the position in the list, so the entries must already be sorted best first.
        if (rank > kTopScores)
            break;
        const Color color = TopScoreColor(rank);
        g->SetColor(color);
        g->SetFont(rowFont);
        g->DrawString(StrFormat(L"%d.", rank), rankX, y);
        names.SetColor(color);
        names.DrawString(GetLocalizedPlayerName(entry.mName), nameX, y);
        const std::wstring score = CommaSeparate(entry.mScore);
        g->SetFont(FONT_OVERLOAD10);
        // Right-aligned, so the width must be measured in the font set just above: with scoreRight
        // 300 and a score 45 wide, drawing starts at 255.
        g->DrawString(score, scoreRight - FONT_OVERLOAD10->StringWidth(score), y);
        y += rowStep;
        ++rank;
    }
}

} // namespace Vask

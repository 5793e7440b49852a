/*
 * Paints the card for one chosen level: thumbnail, ribbons and ace score, then a panel whose
 * content depends on the game mode. Drawing runs from the base dialog through the picture to the
 * panel, and leaves early where a mode needs only a sentence or where the scores or fonts are
 * absent. The level screen fills in the fields before it shows the card; the score list stays with
 * its manager.
 */
#include "game/screens/LevelDetailsDialog.h"

#include "framework/app/VaskAppBase.h"
#include "framework/core/VaskString.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/LevelThumbnailsWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameHelpers.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>

namespace Vask
{

namespace
{

const Color kTextColor(0x88FF88, 255);
const Color kOddRowFill(255, 255, 255, 18);
const Color kEvenRowFill(0, 0, 0, 40);
// In layout pixels: the gap under the heading, the ranks' and scores' inset in their bands and
// the gap between bands.
constexpr int kHeadingGap = 4;
constexpr int kRowPad = 8;
constexpr int kRowGap = 3;

} // namespace

// Ranks count from 1 and the array from 0, so rank 2 reads kPlaces[1]. A rank outside 1 to 3, zero
// and negatives included, takes the fallback colour and never indexes the array.
Color TopScoreColor(int rank)
{
    // Gold, silver and bronze for the first three, a soft white for the rest.
    static constexpr int kPlaces[] = {0xFFD040, 0xD8E2F0, 0xE8A060};
    return Color(rank >= 1 && rank <= 3 ? kPlaces[rank - 1] : 0xC8D4EC, 255);
}

LevelDetailsDialog::LevelDetailsDialog(AppRoles* app, ThumbnailDialogListener* listener)
    : ThumbnailDialog(kDialogId, listener), mScores(nullptr), mCleared(false), mAced(false), mApp(app),
      mStage(0), mLevel(0)
{
}

LevelDetailsDialog::~LevelDetailsDialog() = default;

void LevelDetailsDialog::DrawContent(Graphics* g)
{
    const bool duel = mApp->mGameMode == GAMEMODE_DUEL;
    const bool challenge = mApp->mGameMode == GAMEMODE_CHALLENGE;
    // The level screen sets this text whatever the mode. Emptied here, it fails the test further
    // down, so a duel or challenge card shows no ace score.
    if (duel || challenge)
        mAceScoreText.clear();
    ThumbnailDialog::DrawContent(g);
    const TRect<int>& thumb = mThumbRect;
    DrawLevelThumbnail(g, mStage, mLevel, FramedPicture());
    DrawThumbFrame(g);

    Font* font = FONT_OVERLOAD12OUTLINE;
    if (!mAceScoreText.empty() && font != nullptr)
    {
        g->SetFont(font);
        g->SetColor(kTextColor);
        g->DrawString(mAceScoreText, thumb.mX + (thumb.mWidth - font->StringWidth(mAceScoreText)) / 2,
                      thumb.mY + thumb.mHeight + font->GetLineSpacing());
    }
    // The ribbons at the picture's bottom-right corner, the aced one left of the cleared one.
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
        WriteBalancedCentred(g, mInfoRect, line, font->GetLineSpacing());
        return;
    }
    if (mScores == nullptr || font == nullptr || FONT_OVERLOAD12OUTLINE == nullptr ||
        FONT_OVERLOAD12 == nullptr)
        return;

    // The heading over the list, then the five rows spread down the rest of the panel, each on a
    // faint band, ranks at the left, scores at the right edge.
    const int f = VaskAppBase::mLayoutScaleFactor;
    const std::wstring caption = PickerText(0x102, L"Top Five Scores");
    g->SetFont(font);
    g->SetColor(kTextColor);
    const int headingH = font->GetHeight() + kHeadingGap * f;
    g->DrawString(caption, mInfoRect.mX + (mInfoRect.mWidth - font->StringWidth(caption)) / 2,
                  mInfoRect.mY + font->GetAscent());

    Font* rowFont = FONT_OVERLOAD12OUTLINE;
    // Integer division leaves any remainder below the last row: a panel 278 high with a 24 heading
    // gives 254 / 5 = 50 a row and 4 pixels over.
    const int rowStep = (mInfoRect.mHeight - headingH) / kTopScores;
    const int rankX = mInfoRect.mX + kRowPad * f;
    const int nameX = rankX + LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_NAME_OFFSET_X;
    const int scoreRight = mInfoRect.mX + mInfoRect.mWidth - kRowPad * f;
    // A copy of the graphics state carries the clip, so a long name is cut off before the score
    // column while ranks, bands and scores drawn through g stay whole. The clip starts at 0, which
    // makes its width also its right edge.
    Graphics names(*g);
    names.ClipRect(0, 0, scoreRight - LEVEL_DETAILS_DLG_HIGHSCORE_TOPFIVE_RIGHT_CLIP_X, mHeight);
    names.SetFont(rowFont);
    int rank = 1;
    int rowY = mInfoRect.mY + headingH;
    for (const HighScoreEntry& entry : *mScores)
    {
        // The list may hold more entries than the panel has room for; a shorter one simply leaves
        // the lower bands undrawn.
        if (rank > kTopScores)
            break;
        const int bandH = rowStep - kRowGap * f;
        g->SetColor(rank % 2 == 1 ? kOddRowFill : kEvenRowFill);
        g->FillRect(mInfoRect.mX, rowY, mInfoRect.mWidth, bandH);
        // DrawString takes a baseline, hence the ascent: in a band of 30 with a font 20 high and
        // an ascent of 15, the baseline lies 5 + 15 = 20 below the band's top.
        const int y = rowY + (bandH - rowFont->GetHeight()) / 2 + rowFont->GetAscent();
        const Color color = TopScoreColor(rank);
        g->SetColor(color);
        g->SetFont(rowFont);
        g->DrawString(StrFormat(L"%d.", rank), rankX, y);
        names.SetColor(color);
        names.DrawString(GetLocalizedPlayerName(entry.mName), nameX, y);
        const std::wstring score = CommaSeparate(entry.mScore);
        g->SetFont(FONT_OVERLOAD12);
        g->DrawString(score, scoreRight - FONT_OVERLOAD12->StringWidth(score), y);
        rowY += rowStep;
        ++rank;
    }
}

} // namespace Vask

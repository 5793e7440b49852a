/*
 * Lays out and draws the how-to-play guide, one page at a time: a summary, then up to four rows of
 * a framed picture with its text beside it. Draw takes the page from mCurPage, which SetCurPage
 * sets, and draws texts first and pictures second. Page numbers start at 1, and the text tables,
 * indexed from 0, hold the ids and default texts that PickerText is asked for. Positions come from
 * measuring the summaries with the body font, and HelpScreen sizes its pane and this widget with
 * the same static functions, so measuring and drawing have to agree. The game-mode button pictures
 * are painted once, by the constructor, which needs the button art and fonts loaded by then.
 */
#include "game/screens/HelpWidget.h"

#include "framework/app/VaskAppBase.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/PickerCommon.h"

#include <algorithm>

namespace Vask
{

namespace
{

// A string id and the default text passed to PickerText with it. Id 0 with a null text fills an
// unused slot, the fourth row of page 7, which must not reach Text.
struct LocText
{
    int id;
    const wchar_t* text;
};

// Page p is entry p - 1 of kPages, so the entries have to stay in page order, one for each page up
// to kLastPage.
struct PageInfo
{
    // HelpScreen draws the title; this widget draws the summary.
    LocText title;
    LocText summary;
};

// Pages 1 to 13.
constexpr PageInfo kPages[] = {
    {{216, L"Controls"},
     {171, L"Touch where you want the ball to go. The Launcher will automatically aim so that the ball "
           L"heads to that point."}},
    {{217, L"Pegs"}, {176, L"There are four types of pegs in Borrin."}},
    {{218, L"Scoring"},
     {181, L"The number of points you get for a shot is the total value of all of the pegs multiplied by "
           L"the number of pegs you hit."}},
    {{219, L"Free Balls"}, {186, L"There are a few different ways to get a Free Ball."}},
    {{220, L"Game Modes"}, {191, L"There are four game modes in Borrin."}},
    {{221, L"Duel Mode"}, {196, L"Duel Mode has slightly different rules than the single player modes."}},
    {{222, L"Instant Replays"},
     {201, L"Instant replays are useful for reliving your favorite shots and showing them to your friends "
           L"and family over and over again."}},
    {{223, L"Extra Tidbits"}, {205, L"What else, what else, what else?"}},
    {{689, L"Style Shots"},
     {684, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
           L"specific to duel mode."}},
    {{690, L"More Style Shots"},
     {685, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
           L"specific to duel mode."}},
    {{691, L"Still More Style Shots"},
     {686, L"Certain kinds of shots earn special recognition and bonus points! The second score listed is "
           L"specific to duel mode."}},
    {{692, L"Master-Specific Style Shots"},
     {687, L"All Masters have a Style Shot awarded for hitting both green pegs in the same shot. Some "
           L"Masters have additional Style Shots specific to their powers."}},
    {{693, L"Even More Master-Specific Style Shots"},
     {688, L"All Masters have a Style Shot awarded for hitting both green pegs in the same shot. Some "
           L"Masters have additional Style Shots specific to their powers."}},
};

// Row texts of pages 1 to 8; page 7 has three rows.
constexpr LocText kRowTexts[8][4] = {
    {{174, L"\nTouch the fire button to fire the ball. The ball will head right to where you last aimed."},
     {173, L"Touch the fast forward button to speed up time. This is helpful when waiting for moving "
           L"objects."},
     {622, L"You can also aim using the new scroll wheel on the side of the screen."},
     {175, L"Need more control?  Double-tap the screen to enable Borrin Zoom for precision aiming."}},
    {{177, L"\nPegs can be both round and rectangular."},
     {178, L"Orange pegs are worth 10x the value of blue pegs. Clear all of the orange pegs on a level to "
           L"beat the level."},
     {179, L"The purple peg is worth 50x the value of the blue pegs. This peg changes location on every "
           L"shot."},
     {180, L"The green peg activates your Magic Power. There are two green pegs per level."}},
    {{182, L"Every peg that you hit on a shot adds to a subtotal score. The shot score is the subtotal "
           L"score multiplied by the number of pegs hit."},
     {183, L"The value of the pegs goes up as you eliminate orange pegs. The Fevermeter on the right shows "
           L"the current score multiplier."},
     {184, L"Certain cool shots give you extra style points. These points add directly to your score and "
           L"don't factor into getting a 25,000 point Free Ball."},
     {185, L"After beating a level you earn extra points from the bonus buckets. You also earn 10,000 "
           L"points per extra ball left over."}},
    {{187, L"You get a Free Ball if your ball lands in the Free Ball Bucket."},
     {188, L"Scoring 25K, 75K, and 125K on a shot also gives you a Free Ball."},
     {189, L"If you don't hit any pegs on a shot then you may be awarded a Free Ball by winning a coin "
           L"flip!"},
     {190, L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free "
           L"Balls in Duel Mode."}},
    {{192, L"Adventure Mode allows you to train with all the Borrin Masters. Progress through all the "
           L"levels to become a Borrin Master yourself."},
     {193, L"Quick Play Mode lets you select an individual level to play. You may only play levels that "
           L"you've completed in Adventure Mode."},
     {194, L"Duel Mode allows you to compete in a two player version of Borrin. You can play against the "
           L"computer or another person."},
     {195, L"Challenge Mode presents you with extra difficult Borrin feats.  Beat all of the challenges to "
           L"become a Borrin Grand Master."}},
    {{197, L"In Duel Mode, two players take turns shooting the ball. The player with the most points at "
           L"the end of the game wins."},
     {198, L"You must hit at least one orange peg on a shot. If you don't then you are penalized by losing "
           L"25% of your total score."},
     {199, L"In Duel Mode, you get style points instead of Free Balls. Also, there are no coin flip Free "
           L"Balls in Duel Mode."},
     {200, L"The game ends either when a player eliminates the last orange peg or when both players run "
           L"out of balls."}},
    {{202, L"Touch the Camera icon on the bottom right of the screen to see a replay of the last shot."},
     {204, L"Hold down the fast forward button to activate fast forward during replays."},
     {203, L"You can save replays and view them later!\nPress the Replays button on the main menu to view "
           L"saved replays."},
     {0, nullptr}},
    {{206, L"After beating Adventure Mode, you can replay it again using any Borrin Master on any level!  "
           L"Can you top your high score?"},
     {207, L"Clearing all of the pegs on a level gives you a bonus blue ribbon!"},
     {623, L"Each level has an Ace Score. Beat that score for a bonus red ribbon! Get Ace Scores on all "
           L"levels for an even fancier trophy!"},
     {209, L"Left-handed and color blind modes are available in the options menu.  "}},
};

// One row of a style-shot page. Name and points share the first line, name flush left and points
// flush right, and the description wraps below them.
struct StyleShotEntry
{
    LocText name;
    // Two scores in one string; the second is the duel-mode one, as the summaries of pages 9 to 11
    // tell the player.
    LocText points;
    LocText description;
};

// Style-shot entries of pages 9 to 13.
constexpr StyleShotEntry kStyleShots[5][4] = {
    {{{624, L"FREE BALL SKILLS"},
      {625, L"5,000 / 2,500 points"},
      {626, L"Bounce the ball directly from one (and only one) peg into the Free Ball Bucket."}},
     {{627, L"LONG SHOT"},
      {628, L"25,000 / 5,000 points"},
      {629, L"Hit a non-blue peg first, travel 1/3 the width of the screen and hit another non-blue peg."}},
     {{630, L"DOUBLE LONG SHOT"},
      {631, L"25,000 / 10,000 points"},
      {632, L"Get a LONG SHOT, then travel 1/3 the width of the screen and hit a third non-blue peg."}},
     {{633, L"SUPER LONG SHOT"},
      {634, L"50,000 / 10,000 points"},
      {635, L"Hit a non-blue peg first, travel 2/3 the width of the screen and hit another non-blue peg."}}},
    {{{636, L"EXTREME SLIDE"},
      {637, L"50,000 / 5,000 points"},
      {638, L"Slide above a certain speed for 12 pegs."}},
     {{639, L"OFF THE WALL"},
      {640, L"25,000 / 5,000 points"},
      {641, L"Bounce the ball off the wall, travel 1/5 the width of the screen and hit a non-blue peg."}},
     {{642, L"KICK THE BUCKET"},
      {643, L"25,000 / 5,000 points"},
      {644, L"Bounce the ball off the Free Ball Bucket to hit the final orange peg for Fever."}},
     {{645, L"LUCKY BOUNCE"},
      {646, L"25,000 / 2,500 points"},
      {647, L"Bounce the ball off the Free Ball Bucket, then catch it again."}}},
    {{{648, L"MAD SKILLZ"},
      {649, L"25,000 / 5,000 points"},
      {650, L"Have 5 balls in a row fall in the Free Ball Bucket."}},
     {{651, L"CRAZY MAD SKILLZ"},
      {652, L"100,000 /   N/A   points"},
      {653, L"Have 10 balls in a row fall in the Free Ball Bucket."}},
     {{654, L"ORANGE ATTACK"},
      {655, L"50,000 / 5,000 points"},
      {656, L"Hit a large percentage of the remaining orange pegs in one shot."}},
     {{657, L"COOL CLEAR"},
      {658, L"50,000 /   N/A   points"},
      {659, L"Get Ultra Extreme Fever (100% pegs cleared) on a shot that hits at least two pegs."}}},
    {{{660, L"MULTIBALL MADNESS"},
      {661, L"25,000 / 5,000 points"},
      {662, L"Get the Multiball after hitting the final orange peg for Fever."}},
     {{663, L"FREE BALL FRENZY"},
      {664, L"100,000 / 10,000 points"},
      {665, L"Have more than one ball go into the Free Ball Bucket in one shot."}},
     {{666, L"FLIPPER MANIAC"},
      {667, L"25,000 / 5,000 points"},
      {668, L"Bounce off a Flipper and hit at least one peg; do this four times."}},
     {{669, L"SHOCK IT TO ME"},
      {670, L"25,000 / 5,000 points"},
      {671, L"Zap a dozen or more pegs with Ruvavozavir."}}},
    {{{672, L"EYE OF THE PYRAMID"},
      {673, L"10,000 / 5,000 points"},
      {674, L"Get a ball into the Free Ball Bucket without hitting the Pyramid bumpers."}},
     {{675, L"PYRAMID PICKUP"},
      {676, L"10,000 / 5,000 points"},
      {677, L"Bounce a ball off the Pyramid bumpers and into the Free Ball Bucket."}},
     {{678, L"HAT TRICK"},
      {679, L"10,000 / 2,500 points"},
      {680, L"Have a ball wearing the Magic Hat go into the Free Ball Bucket."}},
     {{681, L"HOT STUFF"},
      {682, L"25,000 / 5,000 points"},
      {683, L"Bounce a Fireball off the cap on the Free Ball Bucket, then have the Fireball land in the Free "
            L"Ball Bucket."}}},
};

// Splits the pages between the two row tables: pages before it index kRowTexts by page - 1, later
// ones index kStyleShots by page - 9, so page 13 reads the last group, 4. Moving it means moving
// the tables' contents too.
constexpr int kFirstStyleShotPage = 9;

// Labels of the mode-button pictures, in row order.
constexpr LocText kModeLabels[4] = {
    {1030, L"ADVENTURE"}, {1031, L"QUICK PLAY"}, {1032, L"DUEL"}, {1033, L"CHALLENGE"}};
// Labels this long or longer are word-wrapped.
constexpr size_t kWrapLabelLength = 13;

// Guards the table lookups, which subtract from the page number. It also turns away -1, the value
// of mCurPage before a page is set.
bool OnPage(int page)
{
    return page >= HelpWidget::kFirstPage && page <= HelpWidget::kLastPage;
}

// Asks PickerText at each call and keeps nothing here. The mode labels are the exception in
// effect, since the constructor paints them into pictures.
std::wstring Text(const LocText& text)
{
    return PickerText(text.id, text.text);
}

} // namespace

// Measuring and drawing both take their font from here. If one of them used another font, the rows
// would no longer start where the summary block ends.
Font* HelpWidget::GetBodyFont()
{
    // On the smallest display the plain face's letters are too small to read: the summary and the
    // rows take the larger, bolder outline font there, which still wraps into the rows.
    if (VaskAppBase::mLayoutScaleFactor <= 1 && FONT_OVERLOAD12OUTLINE != nullptr)
        return FONT_OVERLOAD12OUTLINE;
    // Also the choice on the smallest display when the outline font is not loaded. It can be null
    // itself, and the height functions then answer 0.
    return FONT_PLAINOUTLINE;
}

namespace
{

// The picture cell size: the row's height, as wide as the loaded grid's cels keep their shape
// at that height (the pictures are drawn scaled into it), else a square.
TPoint<int> CelSize()
{
    // The cel height is a divisor, so zero is ruled out first. Multiplying before dividing keeps
    // the ratio in whole numbers: a cel of 120 by 80 in a row 60 high becomes 120 * 60 / 80 = 90
    // wide.
    if (IMAGE_HELP_ICONS != nullptr && IMAGE_HELP_ICONS->mNumCols > 0 && IMAGE_HELP_ICONS->mNumRows > 0 &&
        IMAGE_HELP_ICONS->GetCelHeight() > 0)
        return {IMAGE_HELP_ICONS->GetCelWidth() * HELPSCREEN_ICON_H / IMAGE_HELP_ICONS->GetCelHeight(),
                HELPSCREEN_ICON_H};
    // The square keeps the frames and the game-mode pictures in place while the icon grid is not
    // loaded.
    return {HELPSCREEN_ICON_H, HELPSCREEN_ICON_H};
}

// The summary's box: from the pictures' frames' left edge to the rows' text's right edge.
TRect<int> SummaryRect()
{
    // The frame starts one frame width left of the picture's cell, and the summary lines up with
    // the frame, not with the cell.
    const int left = HELPSCREEN_SUMMARY_ICON_GAP_X - HELPSCREEN_FRAME_W;
    // The width runs to the text panel's right edge: with left at 16 and a panel at 150 that is
    // 300 wide, 150 + 300 - 16 = 434. The height stays 0, as measuring needs just the width and
    // DrawSummaryText moves just the top.
    return TRect<int>(left, 0, HELPSCREEN_PANEL_RECT_X + HELPSCREEN_PANEL_RECT_W - left, 0);
}

// The summary's own height, wrapped in its box.
int SummaryTextHeight(const std::wstring& text)
{
    // The font the summary is drawn with, so that the wrapped lines counted here are the ones
    // shown.
    Font* font = HelpWidget::GetBodyFont();
    if (font == nullptr)
        return 0;
    // A Graphics without a target image, used for measuring text and not for drawing.
    Graphics g;
    g.SetFont(font);
    return g.GetWordWrappedHeight(SummaryRect().mWidth, text, -1);
}

// The tallest page's summary: every page's summary stands in a block this tall.
int TallestSummaryHeight()
{
    // Stays 0 when there is no body font. Nothing is cached, so the result follows a change of
    // font or text, at the cost of measuring every page on each call.
    int tallest = 0;
    for (int page = HelpWidget::kFirstPage; page <= HelpWidget::kLastPage; ++page)
        tallest = std::max(tallest, SummaryTextHeight(HelpWidget::GetSummaryText(page)));
    return tallest;
}

} // namespace

// Page -1 stands for none chosen yet, and Draw shows nothing until SetCurPage is called. Picture i
// carries label i and belongs to row i of the game-mode page, so the picture array must not be
// longer than kModeLabels.
HelpWidget::HelpWidget(AppRoles* app) : mCurPage(-1), mApp(app)
{
    // Chosen once for the widget's life; without an app the blue buttons are used.
    const bool evening = mApp != nullptr && mApp->mEveningStart;
    for (int i = 0; i < int(mModeButtonImages.size()); ++i)
        MakeModeButtonImage(i, Text(kModeLabels[i]), evening);
}

// The painted button pictures belong to this widget. An entry left null because the button art was
// not loaded is harmless to delete.
HelpWidget::~HelpWidget()
{
    for (MemoryImage*& image : mModeButtonImages)
    {
        delete image;
        image = nullptr;
    }
}

// Paints the button art's upper half with the label over it into a picture of its own, which
// DrawPictures then scales as one piece. Without the art the entry is left unset and the row shows
// a black cell; without the font the button is kept but has no label. The entry is overwritten
// without freeing its old picture, so each index is to be made once.
void HelpWidget::MakeModeButtonImage(int index, const std::wstring& label, bool evening)
{
    Image* button = evening ? IMAGE_DLG_BUTTON_PURPLE : IMAGE_DLG_BUTTON_BLUE;
    // The purple art is needed for a blue button too, because the label's box is measured from it.
    if (button == nullptr || IMAGE_DLG_BUTTON_PURPLE == nullptr)
        return;
    auto* image = new MemoryImage();
    // Half the art's height: drawn at 0, 0, art of 200 by 100 leaves its upper 200 by 50 in the
    // picture and the rest falls outside.
    image->Create(button->GetWidth(), button->GetHeight() / 2, PixelFormat_RGBA4444);
    image->Clear();
    // Stored before the label is drawn, so the destructor owns the picture even when the missing
    // font ends the method early.
    mModeButtonImages[size_t(index)] = image;

    Graphics g(image);
    g.DrawImage(button, 0, 0);
    Font* font = evening ? FONT_OVERLOAD24GRAD_PURPLE : FONT_OVERLOAD24GRAD_BLUE;
    g.SetFont(font);
    g.SetColor(Color(evening ? 0xFFDDF6 : 0x01E8FF));
    // Text is drawn at 0.65 of its width and 0.8 of its height from the corner, so the label's
    // positions below are in larger, unscaled units.
    g.SetScale(0.65f, 0.8f, 0.0f, 0.0f);
    const double purpleW = IMAGE_DLG_BUTTON_PURPLE->GetWidth();
    const double purpleH = IMAGE_DLG_BUTTON_PURPLE->GetHeight();
    // The factors roughly undo the text scale. For art of 200 by 100 the box is 316 by 62, which
    // on the picture comes to about 205 by 50, the size of the button's face.
    const TRect<int> rect(0, HELPSCREEN_BUTTON_TEXT_RECT_Y, int(purpleW * 1.58), int(purpleH * 0.5 * 1.25));
    if (font == nullptr)
        return;
    // The default labels have at most 10 characters and take the one-line path; a longer text from
    // the lookup is wrapped instead.
    if (label.size() < kWrapLabelLength)
    {
        // Centred in unscaled units: in a box 316 wide, a label 180 wide starts at 158 - 90 = 68,
        // which is about 44 on the picture.
        const int x = int(rect.mWidth / 2 - font->StringWidth(label) * 0.5);
        // The baseline keeps the label's descent on a face shorter than the layout expects.
        const int faceBottom = int(image->GetHeight() / 0.8) - font->GetDescent();
        // The smaller y wins. On a face 50 high, 50 / 0.8 gives 62, and a descent of 8 leaves 54
        // as the lowest baseline allowed.
        g.DrawString(label, x, std::min(HELPSCREEN_BUTTON_TEXT_Y_OFFSET, faceBottom));
    }
    else
        WriteWordWrapped(&g, rect, label, -1, 0);
}

// Page 0 becomes the first page, and a number past the end becomes the last. This records the page
// and no more: the widget's height depends on the page's row count, and HelpScreen resizes the
// widget itself when it turns a page.
void HelpWidget::SetCurPage(int page)
{
    mCurPage = std::clamp(page, kFirstPage, kLastPage);
}

void HelpWidget::Draw(Graphics* g)
{
    if (!OnPage(mCurPage))
        return;
    DrawPage(g, mCurPage);
    DrawPictures(g, mCurPage);
}

// Draws the texts alone; the pictures and their frames come from DrawPictures, and both place
// their rows by GetSummaryHeight and GetRowPitch.
void HelpWidget::DrawPage(Graphics* g, int page)
{
    if (!OnPage(page))
        return;
    DrawSummaryText(g, GetSummaryText(page));
    for (int row = 0; row < GetRowCount(page); ++row)
    {
        if (page < kFirstStyleShotPage)
        {
            // Page 3, row 1 reads kRowTexts[2][1]. On page 7 the row count of 3 keeps the loop
            // away from the null fourth text.
            DrawPanelRect2(g, row, page, Text(kRowTexts[page - 1][row]));
            continue;
        }
        // Page 11, row 2 reads kStyleShots[2][2], the ORANGE ATTACK entry.
        const StyleShotEntry& entry = kStyleShots[page - kFirstStyleShotPage][row];
        const std::wstring name = Text(entry.name);
        const std::wstring points = Text(entry.points);
        const std::wstring description = Text(entry.description);
        DrawStyleShotText(g, row, page, name, points, description);
    }
}

// Does not check the page itself but relies on Draw having done so: another page would give column
// -1 and still go on to the icon grid.
void HelpWidget::DrawPictures(Graphics* g, int page)
{
    const TPoint<int> cel = CelSize();
    // This is -1 on the game-mode page, where the branch below uses the painted buttons and leaves
    // the column alone.
    const int column = GetPictureColumn(page);
    for (int row = 0; row < GetRowCount(page); ++row)
    {
        const TPoint<int> at = GetPictureCell(row, page);
        if (page == kModeButtonPage)
        {
            // The button can be smaller than the cell, so black goes under it first to fill what
            // it leaves open.
            g->SetColor(Color(0, 0, 0));
            g->FillRect(at.mX, at.mY, cel.mX, cel.mY);
            MemoryImage* picture = mModeButtonImages[size_t(row)];
            if (picture != nullptr && IMAGE_DLG_BUTTON_PURPLE != nullptr)
            {
                // The button's picture keeps its shape, no wider than the cell.
                const int w = std::min(HELPSCREEN_SCALE_W, cel.mX);
                // Shrinks the height by the same ratio as the width: a 120 by 40 button in a cell
                // 90 wide becomes 90 by 40 * 90 / 120 = 30. The lower limit of 1 keeps the
                // division from a zero width.
                const int h = HELPSCREEN_SCALE_H * w / std::max(HELPSCREEN_SCALE_W, 1);
                // Centred on the cell's middle: 90 by 30 in a 90 by 60 cell at 20, 100 lands at
                // 20, 115.
                const TRect<int> dest(at.mX + cel.mX / 2 - w / 2, at.mY + cel.mY / 2 - h / 2, w, h);
                // The source size is the purple art's even for a blue picture, so the two arts
                // have to match in size.
                const TRect<int> src(0, 0, IMAGE_DLG_BUTTON_PURPLE->GetWidth(),
                                     IMAGE_DLG_BUTTON_PURPLE->GetHeight() / 2);
                g->DrawImage(picture, dest, src);
            }
        }
        else if (IMAGE_HELP_ICONS != nullptr)
            g->DrawImageCel(IMAGE_HELP_ICONS, TRect<int>(at.mX, at.mY, cel.mX, cel.mY), column, row);
        // Drawn after the picture so that it lies on top. With a frame width of 4 and a double
        // width of 8 it reaches 4 pixels past the cell on each side.
        if (IMAGE_DLG_BLUEFRAME != nullptr)
            MyDrawImageBox(g,
                           TRect<int>(at.mX - HELPSCREEN_FRAME_W, at.mY - HELPSCREEN_FRAME_W,
                                      cel.mX + HELPSCREEN_FRAME_DOUBLE_W, cel.mY + HELPSCREEN_FRAME_DOUBLE_W),
                           IMAGE_DLG_BLUEFRAME);
    }
}

// A page out of range gives an empty string, which TallestSummaryHeight never meets, as it walks
// just the valid pages.
std::wstring HelpWidget::GetSummaryText(int page)
{
    return OnPage(page) ? Text(kPages[page - 1].summary) : std::wstring();
}

// HelpScreen writes this outside the scrolling pane, so the title stays put while the rows move.
std::wstring HelpWidget::GetTitleText(int page)
{
    return OnPage(page) ? Text(kPages[page - 1].title) : std::wstring();
}

// Has to agree with kRowTexts, whose seventh page has a null text in its last slot. The page is
// not checked: a number out of range also gets kMaxRows, so callers that index a table check it
// first.
int HelpWidget::GetRowCount(int page)
{
    return page == 7 ? 3 : kMaxRows;
}

// The y at which the first row starts, the same on every page because it is built on the tallest
// summary. Rows, pictures and HelpScreen's pane height are all reckoned from it, so a change here
// moves them together.
int HelpWidget::GetSummaryHeight()
{
    Font* font = GetBodyFont();
    if (font == nullptr)
        return 0;
    // A line's space below the summary, less where the larger body font would leave only one row
    // whole in the pane: then as much as leaves two, never so little that the first row's frame
    // meets the summary's last line.
    const int tallest = TallestSummaryHeight();
    const int frameBelow = HELPSCREEN_FRAME_DOUBLE_W - HELPSCREEN_FRAME_W;
    // Two pitches, without the gap after the second row but with the part of its frame below the
    // cell. With cells of 60, gaps of 12 and 4 of frame below, that is 144 - 12 + 4 = 136.
    const int twoRows = 2 * GetRowPitch(kFirstPage) - HELPSCREEN_ICON_SPACING_W + frameBelow;
    // What a pane of the layout's height has left for the space under the summary once two rows
    // are whole. It can be negative when the summary is long.
    const int room = HELPSCREEN_SCROLL_H - twoRows - tallest;
    const int least = HELPSCREEN_FRAME_W + 2 * LayoutUnit();
    const int line = font->GetLineSpacing();
    // With a pane of 200, two rows of 136, a line of 20 and a least space of 6: a summary of 48
    // leaves 16, so the result is 64. One of 30 leaves 34, more than a line, so it gets 20 and the
    // result is 50. One of 62 leaves 2, too little, so it takes the full line and the result is
    // 82.
    return tallest + (room < line && room >= least ? room : line);
}

// The page is ignored. GetSummaryHeight and HelpScreen::GetVisibleHeight take the first page's
// pitch as good for all pages, so a pitch that varied by page would have to be carried into both.
int HelpWidget::GetRowPitch(int)
{
    // Every page's rows stand one frame apart: a style shot's name and two lines of description
    // fit beside its picture, so the pane shows as many of them as of the other pages' rows.
    return HELPSCREEN_ICON_SPACING_W + HELPSCREEN_ICON_H;
}

// The icon grid has no column for the game-mode page, so later pages move one to the left: page 4
// uses column 3, page 6 column 4 and page 13 column 11. The result is -1 where there is no column.
int HelpWidget::GetPictureColumn(int page)
{
    if (!OnPage(page) || page == kModeButtonPage)
        return -1;
    return page < kModeButtonPage ? page - 1 : page - 2;
}

// The cell's top left corner inside the frame, in the widget's own coordinates: under a summary
// block of 64 with a pitch of 72, row 2 starts at 64 + 144 = 208.
TPoint<int> HelpWidget::GetPictureCell(int row, int page)
{
    return {HELPSCREEN_SUMMARY_ICON_GAP_X, GetSummaryHeight() + row * GetRowPitch(page)};
}

// Shares its top with GetPictureCell, which keeps text and picture level. The extra height for a
// style shot enlarges the box alone; the next row still starts one pitch down.
TRect<int> HelpWidget::GetPanelRect2(int row, int page, bool styleShot)
{
    const int height = HELPSCREEN_ICON_H + (styleShot ? HELPSCREEN_ICON_STYLSHOT_EXTRA_H : 0);
    return TRect<int>(HELPSCREEN_PANEL_RECT_X, GetSummaryHeight() + row * GetRowPitch(page),
                      HELPSCREEN_PANEL_RECT_W, height);
}

// Measured from the row's own top, not the widget's, so it can be compared with the picture's
// height. It is 0 without a font or for a row the page does not have.
int HelpWidget::GetRowTextBottom(int row, int page)
{
    Font* font = GetBodyFont();
    if (font == nullptr || !OnPage(page) || row < 0 || row >= GetRowCount(page))
        return 0;
    Graphics g;
    g.SetFont(font);
    if (page < kFirstStyleShotPage)
        return g.GetWordWrappedHeight(HELPSCREEN_PANEL_RECT_W, Text(kRowTexts[page - 1][row]), -1);
    // The name's line, then the description from under it (as DrawStyleShotText places them).
    const StyleShotEntry& entry = kStyleShots[page - kFirstStyleShotPage][row];
    // With 14 of extra height, a font 16 high and a description of 32, the text ends at 14 + 8 +
    // 32 = 54. A change to the offsets in DrawStyleShotText has to be made here too.
    return HELPSCREEN_ICON_STYLSHOT_EXTRA_H + font->GetHeight() / 2 +
           g.GetWordWrappedHeight(HELPSCREEN_PANEL_RECT_W, Text(entry.description), -1);
}

void HelpWidget::DrawSummaryText(Graphics* g, const std::wstring& text)
{
    // The page's lead: set flush left like the rows' texts, from the pictures' left edge across
    // the rows' width, so it reads as the page's introduction rather than a row without a picture.
    g->SetFont(GetBodyFont());
    g->SetColor(Color(0xFFFFAA));
    TRect<int> box = SummaryRect();
    // Centres a shorter summary in the block shared by all pages: 16 high in a block of 48, it
    // starts 16 down. Without a font both heights are 0 and the box stays at the top.
    box.mY += (TallestSummaryHeight() - SummaryTextHeight(text)) / 2;
    g->WriteWordWrapped(box, text, -1, -1);
}

void HelpWidget::DrawPanelRect2(Graphics* g, int row, int page, const std::wstring& text)
{
    g->SetFont(GetBodyFont());
    g->SetColor(Color::White);
    g->WriteWordWrapped(GetPanelRect2(row, page, false), text, -1, -1);
}

void HelpWidget::DrawStyleShotText(Graphics* g, int row, int page, const std::wstring& name,
                                   const std::wstring& points, const std::wstring& description)
{
    Font* font = GetBodyFont();
    g->SetFont(font);
    const TRect<int> rect = GetPanelRect2(row, page, true);
    // Half a font height sets the first line's y below the row's top, and the description is moved
    // down by the same amount.
    const int half = font != nullptr ? font->GetHeight() / 2 : 0;
    g->SetColor(Color(0xFFFFAA));
    g->DrawString(name, rect.mX, rect.mY + half);
    // Ends flush with the panel's right edge: 110 wide in a panel at 150 that is 300 wide, it
    // starts at 340. The width is measured with the font set on g above, so that call has to come
    // first.
    g->DrawString(points, rect.mX + rect.mWidth - g->StringWidth(points), rect.mY + half);
    g->SetColor(Color::White);
    TRect<int> body = rect;
    body.mY += HELPSCREEN_ICON_STYLSHOT_EXTRA_H + half;
    g->WriteWordWrapped(body, description, -1, -1);
}

} // namespace Vask

#include "game/screens/MoreGamesScreen.h"

#include "framework/app/VaskAppBase.h"
#include "framework/app/VaskPlatform.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/resources/XMLParser.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/roles/AppRoles.h"
#include "game/screens/MoreGamesListWidget.h"
#include "game/ui/GameDrawing.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/PickerCommon.h"
#include "game/ui/SkelvButton.h"
#include "game/ui/SkelvScrollWidget.h"

#include <algorithm>
#include <array>

namespace Vask
{

namespace
{

constexpr int kPortrait = 7;
// BACK wears the menu buttons' blue face and gold word.
constexpr int kBackScheme = 13;

// The dark panel's margin around the banners.
int PanelMargin()
{
    constexpr int kMargin = 12;
    return kMargin * LayoutUnit();
}

int CaptionLineSpacing()
{
    return FONT_PLAINOUTLINE != nullptr ? FONT_PLAINOUTLINE->GetLineSpacing() : 0;
}

// The gap between the title's foot and the caption under it, in layout units.
constexpr int kCaptionGap = 3;

} // namespace

MoreGamesScreen::MoreGamesScreen(AppRoles* app)
    : SkelvDialog(kDialogId, true, app->mLoc.GetString(323, L"More Games!"), L"", L"", 0), mApp(app),
      mBackButton(nullptr), mListWidget(nullptr), mScrollWidget(nullptr)
{
    mListWidget = new MoreGamesListWidget(app);
    mScrollWidget = new SkelvScrollWidget();
    AddWidget(mScrollWidget);
    mScrollWidget->AddWidget(mListWidget);

    mBackButton =
        MakeTwoLookButton(0, this, IMAGE_DLG_BUTTON_BLUE, app->mLoc.GetString(1008, L"BACK"), kBackScheme);
    if (mBackButton != nullptr)
        AddWidget(mBackButton);
    LoadGames();
}

MoreGamesScreen::~MoreGamesScreen()
{
    RemoveAllWidgets(true, true);
}

void MoreGamesScreen::LoadGames()
{
    const std::string folder = "net_content/" + VaskAppBase::mResPathPrefix;
    const std::string path = GetResourceDir(folder + "more_games.xml");
    XMLParser parser;
    if (path.empty() || !parser.OpenFile(path))
        return;
    std::vector<MoreGamesListWidget::Entry> entries;
    MoreGamesListWidget::ReadList(parser, entries, mText);
    for (const MoreGamesListWidget::Entry& entry : entries)
    {
        const std::string imagePath = GetResourceDir(folder + entry.mImage);
        // A banner that cannot be loaded is left out: the row has nothing to show or place.
        Image* image = imagePath.empty() ? nullptr : mApp->GetImage(imagePath, false);
        mListWidget->AddRow(image, entry.mLink);
    }
}

void MoreGamesScreen::Resize(int x, int y, int width, int height)
{
    SkelvDialog::Resize(x, y, width, height);
    const int portraitWidth =
        IMAGE_CHARSEL_08_DRUMM_LARGE != nullptr ? IMAGE_CHARSEL_08_DRUMM_LARGE->GetWidth() : 0;
    const int left =
        portraitWidth + CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kPortrait] + DIALOG_MORE_GAMES_GAP_X;
    // The box fits its banners, with a margin of the dark panel around them, and stands in the
    // middle of the space between the caption and the frame's foot at the layout's height; a
    // taller display's extra rows go under it, not between the caption and the panel.
    const int layoutHeight = SCREEN_HEIGHT;
    const int areaTop = CaptionTop() + 2 * CaptionLineSpacing();
    const int areaBottom = mHeight - mContentInsets.mBottom;
    const int layoutBottom = areaBottom - std::max(0, mHeight - layoutHeight);
    const int margin = PanelMargin();
    const int boxHeight =
        std::max(0, std::min(mListWidget->GetPreferredHeight(), areaBottom - areaTop - 2 * margin));
    const int top = areaTop + std::max(0, (layoutBottom - areaTop - boxHeight) / 2);
    // The panel's right side keeps the gap from the frame.
    const int listWidth = mWidth - left - DIALOG_MORE_GAMES_GAP_X - margin;
    mListWidget->Resize(0, 0, listWidth, mListWidget->GetPreferredHeight());
    mScrollWidget->Resize(left, top, listWidth, boxHeight);
    mScrollWidget->ClientSizeChanged();
    // Edge shadows only where banners run on past the box.
    const bool scrolls = boxHeight < mListWidget->GetPreferredHeight();
    mScrollWidget->mShowTopShadow = scrolls;
    mScrollWidget->mShowBottomShadow = scrolls;
    if (mBackButton != nullptr)
    {
        // As far above the frame's foot as in the layout, also on a taller display.
        mBackButton->Resize(MOREGAMES_BACK_BUTTON_X,
                            MOREGAMES_BACK_BUTTON_Y + std::max(0, mHeight - layoutHeight),
                            mBackButton->mWidth, mBackButton->mHeight);
    }
    // The figure (the portrait's lower part, below its glow) centred between the panel's top and BACK.
    mPortraitY = CHARACTER_IMAGE_STORY_SCREEN_OFFSET_Y[kPortrait];
    if (IMAGE_CHARSEL_08_DRUMM_LARGE != nullptr && mBackButton != nullptr)
        mPortraitY = std::max(mPortraitY, (top + mBackButton->mY) / 2 -
                                              IMAGE_CHARSEL_08_DRUMM_LARGE->GetHeight() * 2 / 3);
}

int MoreGamesScreen::CaptionTop()
{
    // Under the title where it is drawn, lowered clear of the frame's top.
    return GetTop() - mY + mHeaderDropY + kCaptionGap * LayoutUnit();
}

void MoreGamesScreen::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    const int edge = PanelMargin();
    const TRect<int> pane(mScrollWidget->mX - edge, mScrollWidget->mY - edge,
                          mScrollWidget->mWidth + 2 * edge, mScrollWidget->mHeight + 2 * edge);
    const int paneRight = pane.mX + pane.mWidth, paneBottom = pane.mY + pane.mHeight;
    // The panel's lower corners where they stand on the floor: the floor runs on under them, round
    // the panel's rounded edge.
    std::array<TRect<int>, 2> corners{};
    // Drumm's ledge stands on the room's floor, which BACK lies on too; the banners' panel
    // stands on it in front, hiding it.
    if (Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE)
    {
        const TRect<int> floor = FloorUnder(mPortraitY + portrait->GetHeight());
        const int floorRight = floor.mX + floor.mWidth, floorBottom = floor.mY + floor.mHeight;
        const int corner = IMAGE_DLG_TEXTRECT != nullptr ? IMAGE_DLG_TEXTRECT->GetHeight() / 3 : 0;
        const int cornerTop = std::max(paneBottom - corner, floor.mY);
        if (corner > 0 && cornerTop < std::min(paneBottom, floorBottom))
        {
            const int h = std::min(paneBottom, floorBottom) - cornerTop;
            corners = {TRect<int>(pane.mX, cornerTop, corner, h),
                       TRect<int>(paneRight - corner, cornerTop, corner, h)};
        }
        for (const TRect<int>& part :
             {TRect<int>(floor.mX, floor.mY, pane.mX - floor.mX, floor.mHeight),
              TRect<int>(paneRight, floor.mY, floorRight - paneRight, floor.mHeight),
              TRect<int>(pane.mX, paneBottom, pane.mWidth, floorBottom - paneBottom), corners[0], corners[1]})
        {
            if (part.mWidth <= 0 || part.mHeight <= 0)
                continue;
            Graphics clipped(*g);
            clipped.ClipRect(part);
            DrawLedgeFloor(&clipped, floor, kLedgeFloorAlpha,
                           {{CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kPortrait], portrait->GetWidth()}});
        }
        g->DrawImage(portrait, CHARACTER_IMAGE_STORY_SCREEN_OFFSET_X[kPortrait], mPortraitY);
    }
    if (FONT_PLAINOUTLINE != nullptr)
    {
        g->SetFont(FONT_PLAINOUTLINE);
        g->SetColor(Color::White);
        // The caption is the title's subtitle: centred under it across the dialog.
        g->WriteWordWrapped(TRect<int>(mBackgroundInsets.mLeft + mContentInsets.mLeft, CaptionTop(),
                                       GetWidth(), 2 * CaptionLineSpacing()),
                            mText, -1, 0);
    }
    if (corners[0].mHeight <= 0)
    {
        DrawPaneBackdrop(g, mScrollWidget, edge);
        return;
    }
    // Over the floor in its corners the panel is lighter, so that the two together are as dark as
    // the rest of the panel.
    const int cornerAlpha = 255 - (255 - kPaneBackdropAlpha) * 255 / (255 - kLedgeFloorAlpha);
    const int cornerTop = corners[0].mY, cornerBottom = cornerTop + corners[0].mHeight;
    const int corner = corners[0].mWidth;
    const struct
    {
        TRect<int> clip;
        int alpha;
    } parts[] = {
        {TRect<int>(pane.mX, pane.mY, pane.mWidth, cornerTop - pane.mY), kPaneBackdropAlpha},
        {TRect<int>(pane.mX + corner, cornerTop, pane.mWidth - 2 * corner, corners[0].mHeight),
         kPaneBackdropAlpha},
        {TRect<int>(pane.mX, cornerBottom, pane.mWidth, paneBottom - cornerBottom), kPaneBackdropAlpha},
        {corners[0], cornerAlpha},
        {corners[1], cornerAlpha}};
    for (const auto& part : parts)
    {
        if (part.clip.mWidth <= 0 || part.clip.mHeight <= 0)
            continue;
        Graphics clipped(*g);
        clipped.ClipRect(part.clip);
        DrawPaneBackdrop(&clipped, mScrollWidget, edge, 0, part.alpha);
    }
}

void MoreGamesScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Vask

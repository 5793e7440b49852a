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
    // middle of the space between the caption and the frame's foot.
    const int areaTop = CaptionTop() + 2 * CaptionLineSpacing();
    const int areaBottom = mHeight - mContentInsets.mBottom;
    const int margin = PanelMargin();
    const int boxHeight =
        std::max(0, std::min(mListWidget->GetPreferredHeight(), areaBottom - areaTop - 2 * margin));
    const int top = areaTop + std::max(0, (areaBottom - areaTop - boxHeight) / 2);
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
        const int layoutHeight = SCREEN_HEIGHT;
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
    // Drumm's ledge stands on the room's floor, which BACK lies on too; the banners' panel
    // stands on it in front, hiding it.
    if (Image* portrait = IMAGE_CHARSEL_08_DRUMM_LARGE)
    {
        const TRect<int> floor = FloorUnder(mPortraitY + portrait->GetHeight());
        const int edge = PanelMargin();
        const int paneLeft = mScrollWidget->mX - edge,
                  paneRight = mScrollWidget->mX + mScrollWidget->mWidth + edge;
        const int paneBottom = mScrollWidget->mY + mScrollWidget->mHeight + edge;
        const int floorRight = floor.mX + floor.mWidth, floorBottom = floor.mY + floor.mHeight;
        for (const TRect<int>& part :
             {TRect<int>(floor.mX, floor.mY, paneLeft - floor.mX, floor.mHeight),
              TRect<int>(paneRight, floor.mY, floorRight - paneRight, floor.mHeight),
              TRect<int>(paneLeft, paneBottom, paneRight - paneLeft, floorBottom - paneBottom)})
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
    DrawPaneBackdrop(g, mScrollWidget, PanelMargin());
}

void MoreGamesScreen::ButtonDepress(int)
{
    mApp->DoToMenu();
}

} // namespace Vask

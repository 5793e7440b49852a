#include "game/play/StageDialog.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TextDrawObserver.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/WidgetManager.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/play/Board.h"
#include "game/records/GameLevelPack.h"
#include "game/records/LevelInfo.h"
#include "game/records/PlayerInfo.h"
#include "game/records/StageThemes.h"
#include "game/roles/AppRoles.h"
#include "game/ui/GameDrawing.h"

#include <algorithm>
#include <cwctype>

namespace Vask
{

namespace
{

constexpr int kFirstInstructionId = 173;   // IMAGE_DLG_INSTRUCTIONS, then 2, 3 and 4
constexpr int kFirstPackPortraitId = 122;  // IMAGE_CHR_CHARACTER01
constexpr int kSecondPackPortraitId = 134; // IMAGE_CHR_DUSKLEN_CHARACTER01
constexpr int kSecondPackFirstStage = 11;
constexpr int kPanelAlpha = 255;

// The picture of a resource id, or null when the id names no image.
Image* PictureById(int id)
{
    return GetResourceKindById(id) == ResourceKind::Image ? GetImageById(id) : nullptr;
}

// The picture at its own size with the selector frame around it.
void DrawFramedPicture(Graphics* g, Image* picture, int x, int y)
{
    if (picture == nullptr)
        return;
    g->DrawImage(picture, x, y);
    if (IMAGE_DLG_SELECTORFRAME != nullptr)
    {
        const int f = STAGE_DIALOG_ICON_FRAME_W;
        g->DrawImageBox(TRect<int>(x - f, y - f, picture->GetWidth() + 2 * f, picture->GetHeight() + 2 * f),
                        IMAGE_DLG_SELECTORFRAME);
    }
}

// The pages' wrapping width: the text rectangle less a margin on either side, clear of the card's
// frame.
int TextWidth()
{
    return STAGE_DIALOG_TEXT_RECT_W - 2 * STAGE_DIALOG_TEXT_MARGIN_W;
}

// A page's text without the blank lines at its ends, which would only push it off the middle.
std::wstring Trimmed(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L'\n');
    if (first == std::wstring::npos)
        return std::wstring();
    return text.substr(first, text.find_last_not_of(L'\n') - first + 1);
}

// A page's text without its colour codes ("^RRGGBB^", "^oldclr^").
std::wstring PlainText(const std::wstring& text)
{
    std::wstring plain;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == L'^' && i + 7 < text.size() && text[i + 7] == L'^')
            i += 7;
        else
            plain += text[i];
    }
    return plain;
}

// A page split into its heading, a first paragraph all in capitals standing before the rest
// ("PRECISION!"), and its body; the heading is empty when the page has none.
struct PageParts
{
    std::wstring heading;
    std::wstring body;
};

PageParts SplitHeading(const std::wstring& page)
{
    const std::wstring text = Trimmed(page);
    const size_t gap = text.find(L"\n\n");
    if (gap == std::wstring::npos)
        return {std::wstring(), text};
    const std::wstring first = PlainText(text.substr(0, gap));
    const bool capitals =
        !first.empty() && first.find(L'\n') == std::wstring::npos &&
        std::none_of(first.begin(), first.end(), [](wchar_t c) { return std::iswlower(c); });
    if (!capitals)
        return {std::wstring(), text};
    return {first, Trimmed(text.substr(gap))};
}

// The height a page's heading takes above its body: the title font's line and a gap under it.
int HeadingHeight(const PageParts& parts)
{
    if (parts.heading.empty() || FONT_OVERLOAD24GRAD1 == nullptr)
        return 0;
    return FONT_OVERLOAD24GRAD1->GetHeight() + STAGE_DIALOG_ICON_FRAME_W;
}

// The page text's top: centred beside the picture, never above the text rectangle's top.
int PageTextTop(Widget* widget, Graphics* g, const PageParts& parts)
{
    if (FONT_PLAINOUTLINE == nullptr)
        return STAGE_DIALOG_TEXT_RECT_Y;
    g->SetFont(FONT_PLAINOUTLINE);
    const int height =
        HeadingHeight(parts) +
        widget->GetWordWrappedHeight(g, TextWidth(), parts.body, FONT_PLAINOUTLINE->GetLineSpacing());
    const int pictureMiddle = STAGE_DIALOG_ICON_CLIP_Y + STAGE_DIALOG_ICON_CLIP_H / 2;
    return std::max(STAGE_DIALOG_TEXT_RECT_Y, pictureMiddle - height / 2);
}

// The lowest foot of a page's text.
int PageTextBottom(Widget* widget, Graphics* g, const std::wstring& page)
{
    if (FONT_PLAINOUTLINE == nullptr)
        return 0;
    const PageParts parts = SplitHeading(page);
    const int top = PageTextTop(widget, g, parts);
    g->SetFont(FONT_PLAINOUTLINE);
    return top + HeadingHeight(parts) +
           widget->GetWordWrappedHeight(g, TextWidth(), parts.body, FONT_PLAINOUTLINE->GetLineSpacing());
}

// A page's text centred beside its picture, its heading (if any) in the titles' font over it;
// pageY is the page's top.
void DrawPageText(Widget* widget, Graphics* g, const std::wstring& page, int pageY)
{
    if (FONT_PLAINOUTLINE == nullptr)
        return;
    const PageParts parts = SplitHeading(page);
    int y = pageY + PageTextTop(widget, g, parts);
    if (!parts.heading.empty() && FONT_OVERLOAD24GRAD1 != nullptr)
    {
        g->Translate(STAGE_DIALOG_TEXT_RECT_X, 0);
        DrawTitle(g, parts.heading, STAGE_DIALOG_TEXT_RECT_W, y + FONT_OVERLOAD24GRAD1->GetAscent());
        g->Translate(-STAGE_DIALOG_TEXT_RECT_X, 0);
        y += HeadingHeight(parts);
    }
    g->SetFont(FONT_PLAINOUTLINE);
    g->SetColor(Color::White);
    const int width = EvenWrapWidth(widget, g, parts.body, TextWidth(), FONT_PLAINOUTLINE->GetLineSpacing());
    widget->WriteWordWrapped(g,
                             TRect<int>(STAGE_DIALOG_TEXT_RECT_X + (STAGE_DIALOG_TEXT_RECT_W - width) / 2, y,
                                        width, STAGE_DIALOG_TEXT_RECT_H),
                             parts.body, FONT_PLAINOUTLINE->GetLineSpacing(), 0);
}

} // namespace

StageDialog::StageDialog(Board* board)
    : SkelvDialog(kDialogId, false, L"", L"", board->App()->mLoc.GetString(370, L"Ok"), 3),
      mApp(board->App()), mBoard(board), mPage(0), mSlideDuration(0), mSlideTime(0)
{
    // No dimmed screen and no box: only the (empty) lines text and the fitted footer button.
    mTextOnly = true;
    mFitFooterButton = true;
    if (IsTutorialLevel())
    {
        mPage = 1;
        if (mYesButton != nullptr)
            mYesButton->mLabel = mApp->mLoc.GetString(371, L"Next");
    }
}

bool StageDialog::OnFirstStageOfPack() const
{
    const LevelInfo* level = mApp->GetCurLevelInfo();
    if (level == nullptr)
        return false;
    const PlayerInfo* profile = mApp->mPlayerInfo;
    const int firstStage =
        profile != nullptr ? profile->mPackFirstStage : (GetGameLevelPack() == 0 ? 0 : kSecondPackFirstStage);
    return level->mStageNum == firstStage;
}

int StageDialog::LevelIndex() const
{
    const LevelInfo* level = mApp->GetCurLevelInfo();
    return level != nullptr ? level->mLevelNum : 0;
}

bool StageDialog::IsTutorialLevel() const
{
    const int index = LevelIndex();
    return OnFirstStageOfPack() && (index == 0 || index == 1);
}

int StageDialog::StoryPictureId(int levelPack, bool firstStageOfPack, int levelIndex, int stageInPack)
{
    const int instructionLevels = levelPack == 0 ? 4 : 3;
    if (firstStageOfPack && levelIndex >= 0 && levelIndex < instructionLevels)
        return kFirstInstructionId + levelIndex + (levelPack != 0 && levelIndex > 0 ? 1 : 0);
    const int master = GetCharacterForStage(stageInPack, levelPack);
    return (levelPack == 0 ? kFirstPackPortraitId : kSecondPackPortraitId) + master;
}

int StageDialog::GetPreferredHeight(int)
{
    return STAGE_DIALOG_H;
}

void StageDialog::Update()
{
    SkelvDialog::Update();
    if (mSlideTime < mSlideDuration)
    {
        ++mSlideTime;
        if (mSlideTime == mSlideDuration && mYesButton != nullptr)
            mYesButton->SetVisible(true);
    }
}

void StageDialog::Draw(Graphics* g)
{
    SkelvDialog::Draw(g);
    const TRect<int> panel = GetPanelRect(TextBottom());
    DrawPanelFill(g, panel);
    g->PushState();
    // The pages show only inside the card's frame, one card height apart: the page sliding in
    // follows the page sliding out across it, so that some page shows on every step of the
    // slide. The frame's margin, where the picture's frame rests, is the clip's inset.
    const int pitch = panel.mHeight;
    int d = mPage * pitch;
    if (mSlideTime != mSlideDuration)
        d = int(float(mPage * pitch) + (1.0f - float(mSlideTime) / float(mSlideDuration)) * float(pitch));
    const int inset = STAGE_DIALOG_ICON_FRAME_W;
    g->ClipRect(panel.mX + inset, panel.mY + inset, std::max(0, panel.mWidth - 2 * inset),
                std::max(0, panel.mHeight - 2 * inset));
    // The card's inner edges cut the sliding pages' lines on purpose.
    if (TextDrawObserver* observer = GetTextDrawObserver();
        observer != nullptr && mSlideTime != mSlideDuration)
        observer->ScrollingViewDrawn(g->mClipRect, false, true);
    g->Translate(0, -d);

    const int index = LevelIndex();
    const bool firstStage = OnFirstStageOfPack();
    if (firstStage && (index == 0 || index == 1))
    {
        // The tutorial page lies one card height below the story page.
        Image* picture = index == 0 ? IMAGE_DLG_INSTRUCTIONS_WHEEL : IMAGE_DLG_INSTRUCTIONS_ZOOM;
        const TRect<int> box(STAGE_DIALOG_ICON_CLIP_X, STAGE_DIALOG_ICON_CLIP_Y + pitch,
                             STAGE_DIALOG_ICON_CLIP_W, STAGE_DIALOG_ICON_CLIP_H);
        if (picture != nullptr)
            g->DrawImage(picture, box.mX, box.mY, box.mWidth, box.mHeight);
        if (IMAGE_DLG_SELECTORFRAME != nullptr)
        {
            const int f = STAGE_DIALOG_ICON_FRAME_W;
            g->DrawImageBox(TRect<int>(box.mX - f, box.mY - f, box.mWidth + 2 * f, box.mHeight + 2 * f),
                            IMAGE_DLG_SELECTORFRAME);
        }
        DrawPageText(this, g, TutorialText(), pitch);
    }

    // The story page: the picture and the level's story.
    const int pack = GetGameLevelPack();
    const PlayerInfo* profile = mApp->mPlayerInfo;
    const int stageInPack = mApp->mCurStage - (profile != nullptr ? profile->mPackFirstStage : 0);
    DrawFramedPicture(g, PictureById(StoryPictureId(pack, firstStage, index, stageInPack)),
                      STAGE_DIALOG_ICON_CLIP_X, STAGE_DIALOG_ICON_CLIP_Y);
    if (const LevelInfo* level = mApp->GetCurLevelInfo())
        DrawPageText(this, g, level->mDialogText, 0);

    g->Translate(0, d);
    g->PopState();
    // The frame over the pages: its rounded inner corners close over the clip's square ones.
    DrawPanelFrame(g, panel);
}

TRect<int> StageDialog::GetPanelRect(int textBottom) const
{
    // Around the picture's frame and the pages' text, a margin beyond them, ending above the
    // footer button.
    const int margin = STAGE_DIALOG_ICON_FRAME_W;
    const int frame = STAGE_DIALOG_ICON_FRAME_W;
    const int left = STAGE_DIALOG_ICON_CLIP_X - frame - margin;
    const int right = STAGE_DIALOG_TEXT_RECT_X + STAGE_DIALOG_TEXT_RECT_W + margin;
    const int top = STAGE_DIALOG_ICON_CLIP_Y - frame - margin;
    int bottom = std::max(STAGE_DIALOG_ICON_CLIP_Y + STAGE_DIALOG_ICON_CLIP_H + frame, textBottom) + margin;
    if (mYesButton != nullptr)
        bottom = std::min(bottom, mYesButton->mY - mY - margin);
    return TRect<int>(left, top, right - left, std::max(0, bottom - top));
}

int StageDialog::TextBottom()
{
    int textBottom = 0;
    if (FONT_PLAINOUTLINE != nullptr)
    {
        Graphics measure(nullptr);
        measure.SetFont(FONT_PLAINOUTLINE);
        const LevelInfo* level = mApp->GetCurLevelInfo();
        for (const std::wstring& page : {IsTutorialLevel() ? TutorialText() : std::wstring(),
                                         level != nullptr ? level->mDialogText : std::wstring()})
            textBottom = std::max(textBottom, PageTextBottom(this, &measure, page));
    }
    return textBottom;
}

void StageDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    if (mYesButton == nullptr)
        return;
    // The card's foot before the button moves (it ends above the button's old place, the
    // dialog's foot, only when its text reaches that far).
    const TRect<int> panel = GetPanelRect(TextBottom());
    mYesButton->Resize(mYesButton->mX, y + panel.mY + panel.mHeight + STAGE_DIALOG_ICON_FRAME_W,
                       mYesButton->mWidth, mYesButton->mHeight);
}

void StageDialog::DrawPanelFill(Graphics* g, const TRect<int>& panel)
{
    // The pages stand on a dark card, clear of the board's empty field behind; it reaches down
    // past the longer page's text.
    if (IMAGE_DLG_TEXTRECT == nullptr)
        return;
    g->SetColorizeImages(true);
    g->SetColor(Color(0x0a0626, kPanelAlpha));
    MyDrawImageBox(g, panel, IMAGE_DLG_TEXTRECT);
    g->SetColorizeImages(false);
}

void StageDialog::DrawPanelFrame(Graphics* g, const TRect<int>& panel)
{
    if (IMAGE_DLG_BLUEFRAME != nullptr)
        g->DrawImageBox(panel, IMAGE_DLG_BLUEFRAME);
}

std::wstring StageDialog::TutorialText() const
{
    return LevelIndex() == 0
               ? mApp->mLoc.GetString(372, L"\nUse the ^64D8FD^WHEEL^oldclr^ to adjust your "
                                           L"^FFE078^AIM.^oldclr^\n\nPress ^FC920A^FIRE^oldclr^ to "
                                           L"shoot the ball.")
               : mApp->mLoc.GetString(373, L"^FC920A^PRECISION!^oldclr^\n\n^64D8FD^DOUBLE TAP^oldclr^ "
                                           L"the screen to ^FFE078^ZOOM IN!^oldclr^");
}

void StageDialog::ButtonDepress(int id)
{
    if (id != ID_YES || IsScrolling())
        return;
    if (mPage > 0)
    {
        // The story page slides in; the button comes back when it is in place.
        --mPage;
        if (mYesButton != nullptr)
        {
            mYesButton->SetVisible(false);
            mYesButton->mLabel = mApp->mLoc.GetString(375, L"Ok");
        }
        mSlideTime = 0;
        mSlideDuration = kPageSlideSteps;
        return;
    }
    // The application slides the dialog off; the level begins.
    Dialog::ButtonDepress(id);
    mBoard->SetInDialog(false);
    if (mApp->mWidgetManager != nullptr)
        mApp->mWidgetManager->SetFocus(mBoard);
}

} // namespace Vask

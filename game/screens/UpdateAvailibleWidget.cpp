/*
 * Shows a profile's notice text, wrapped and centred in the parent's box. The text is copied once,
 * in the constructor, so a later change to the profile does not reach it. Measuring and drawing
 * use the same font; without it the height is 0 and nothing is drawn.
 */
#include "game/screens/UpdateAvailibleWidget.h"

#include "framework/graphics/Graphics.h"
#include "game/Catalogue/Resources.h"
#include "game/Field/LayoutConstants.h"
#include "game/records/PlayerInfo.h"
#include "game/roles/AppRoles.h"

namespace Vask
{

namespace
{

// Dark ink on the white speech bubble.
constexpr int kTextColor = 0x0B0639;

} // namespace

UpdateAvailibleWidget::UpdateAvailibleWidget(AppRoles* app) : mApp(app)
{
    if (app->mPlayerInfo != nullptr)
        mText = app->mPlayerInfo->mUpdateNoticeText;
}

int UpdateAvailibleWidget::GetPreferredHeight()
{
    return UPDATEAVAILSCREEN_WIN_HEIGHT;
}

int UpdateAvailibleWidget::GetTextHeight(int width) const
{
    if (FONT_OVERLOAD16 == nullptr)
        return 0;
    Graphics measure;
    measure.SetFont(FONT_OVERLOAD16);
    return measure.GetWordWrappedHeight(width, mText, -1);
}

void UpdateAvailibleWidget::Draw(Graphics* g)
{
    if (FONT_OVERLOAD16 == nullptr || mParent == nullptr)
        return;
    const Widget* box = static_cast<const Widget*>(mParent);
    g->SetFont(FONT_OVERLOAD16);
    g->SetColor(Color(kTextColor));
    // Centring uses the parent's size, not this widget's own: a box 100 high with text 40 high
    // starts the text at 30.
    const int textHeight = GetWordWrappedHeight(g, box->mWidth, mText, -1);
    WriteWordWrapped(g, TRect<int>(0, (box->mHeight - textHeight) / 2, box->mWidth, box->mHeight), mText, -1,
                     0);
}

} // namespace Vask

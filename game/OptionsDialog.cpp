/*
 * Shows two check boxes that start from the player's profile and reports their states on request.
 * Nothing here writes to the profile: a changed tick stays in its box until a caller reads it.
 * Either box may be null, and each use allows for that.
 */
#include "game/OptionsDialog.h"

#include "game/PlayerInfo.h"
#include "game/SkelvCheckbox.h"
#include "game/SkelvCommon.h"
#include "game/SkelvanderApp.h"

namespace Vask
{

OptionsDialog::OptionsDialog(SkelvanderApp* app, bool inGame)
    : SkelvDialog(kDialogId, true,
                  inGame ? app->mLoc.GetString(327, L"MENU") : app->mLoc.GetString(328, L"OPTIONS"), L"",
                  app->mLoc.GetString(26, L"Ok"), 3),
      mColorblindCheckbox(MakeCheckbox2(5, this, app->mLoc.GetString(331, L"Colorblind Mode"), 0)),
      mLeftHandedCheckbox(MakeCheckbox2(7, this, app->mLoc.GetString(334, L"Left Handed"), 0)),
      mInGame(inGame), mApp(app)
{
    const PlayerInfo* profile = app->mPlayerInfo;
    // Without a profile the box starts unticked.
    if (mColorblindCheckbox != nullptr)
    {
        mColorblindCheckbox->SetChecked(profile != nullptr && profile->mColorblind, false);
        AddWidget(mColorblindCheckbox);
    }
    if (mLeftHandedCheckbox != nullptr)
    {
        mLeftHandedCheckbox->SetChecked(profile != nullptr && profile->mLeftHanded, false);
        AddWidget(mLeftHandedCheckbox);
    }
}

OptionsDialog::~OptionsDialog()
{
    // The boxes have no delete of their own here; as child widgets they are left to this call.
    RemoveAllWidgets(true, true);
}

bool OptionsDialog::ColorblindChecked()
{
    if (mColorblindCheckbox != nullptr)
        return mColorblindCheckbox->IsChecked();
    return mApp->mPlayerInfo != nullptr && mApp->mPlayerInfo->mColorblind;
}

bool OptionsDialog::LeftHandedChecked()
{
    if (mLeftHandedCheckbox != nullptr)
        return mLeftHandedCheckbox->IsChecked();
    return mApp->mPlayerInfo != nullptr && mApp->mPlayerInfo->mLeftHanded;
}

void OptionsDialog::Resize(int x, int y, int w, int h)
{
    SkelvDialog::Resize(x, y, w, h);
    // The base class is resized first, so that GetTop answers for the new layout. Taking y off
    // makes the position relative to the dialog: a top of 150 in a dialog at 100 gives 60.
    int top = GetTop() - y + 10;
    for (SkelvCheckbox* box : {mColorblindCheckbox, mLeftHandedCheckbox})
    {
        // A missing box leaves no gap. A box 30 high at 60 puts the next one at 100.
        if (box == nullptr)
            continue;
        box->Resize(w / 2 - box->mWidth / 2, top, box->mWidth, box->mHeight);
        top += box->mHeight + 10;
    }
}

} // namespace Vask

#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class SkelvButton;
class AppRoles;

// The rate prompt (DialogId::RatePrompt): the menu master with a speech bubble, a title, a message and
// three answers over a screen that darkens as it comes in. An answer is recorded, and the prompt
// leaves the screen at once and is deleted after the update.
class RateViewController : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::RatePrompt;
    enum
    {
        RATE_NOW = 0,
        RATE_LATER = 1,
        NO_THANKS = 2,
    };

    explicit RateViewController(AppRoles* app);
    ~RateViewController() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int width, int height) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    using SkelvDialog::ButtonDepress;
    void ButtonDepress(int id) override;

    AppRoles* mApp;
    std::wstring mMessage;
    TRect<int> mTextRect;
    int mBoxWidth, mBoxHeight;
    float mFadeAlpha; // the darkening behind the prompt, up to 100
    float mFading;    // 1 while the darkening rises, then 0
    SkelvButton* mRateNowButton;
    SkelvButton* mRateLaterButton;
    SkelvButton* mNoThanksButton;
    int mBoxX, mBoxY;

  private:
    // Leaves the widget tree at once; deleted after the update.
    void Dismiss();
};

} // namespace Vask

#pragma once

#include "game/ui/ImageFlipper.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class MemoryImage;
class SkelvButton;
class ThumbnailDialogListener;

// The detail dialog of a picked thumbnail: the thumbnail turns over like a card into the dialog's
// content, which then shows with PLAY and BACK; BACK turns it back and reports the dialog closed.
// The level and challenge detail dialogs derive from it and draw their own content.
class ThumbnailDialog : public SkelvDialog
{
  public:
    static constexpr int kFlipSteps = 25;

    ThumbnailDialog(DialogId id, ThumbnailDialogListener* listener);
    ~ThumbnailDialog() override;

    // Keeps the pointer: the text must outlive the dialog.
    void SetCaption(const wchar_t* text);
    // Turns the listener's thumbnail into the content.
    void Show();
    // Turns the content back into the thumbnail.
    void Hide();
    bool IsAnimating() const { return mFlipper.GetPercentComplete() < 100.0f; }
    // The content rendered off-screen, at the frame's size of the first call.
    MemoryImage* GetPicture();
    // The thumbnail's frame: tinted corners and the frame image over mThumbRect.
    void DrawThumbFrame(Graphics* g);
    // The level's picture inside the frame's band, so its caption stands clear of the frame.
    TRect<int> FramedPicture() const;
    // An inset panel of the card's body: a lighter fill inside a blue frame.
    static void DrawPanel(Graphics* g, const TRect<int>& rect);
    // The dialog's content in its own coordinates; the derived dialogs draw their details.
    virtual void DrawContent(Graphics* g);

    void Update() override;
    void Draw(Graphics* g) override;
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }
    void ButtonDepress(int id) override;

    ThumbnailDialogListener* mListener; // not owned
    TRect<int> mThumbRect;
    TRect<int> mInfoRect;
    TRect<int> mFrameRect;
    int mCaptionWidth;
    const wchar_t* mCaption;  // not owned
    SkelvButton* mPlayButton; // child widgets, owned; null without their images
    SkelvButton* mBackButton;
    ImageFlipper mFlipper;
    MemoryImage* mPicture;
    // The body between the caption and the buttons: a panel on the left around the thumbnail
    // (and the line under it), one on the right around the details (mInfoRect, inside it).
    TRect<int> mThumbPanel;
    TRect<int> mInfoPanel;
    int mCaptionY;
    // Whether the left panel keeps room for a line under the thumbnail; without it the thumbnail
    // stands in the panel's middle.
    bool mLineUnderThumb;

  private:
    SkelvButton* MakeCardButton(Image* image, int id, int stringId, const wchar_t* fallback);
};

} // namespace Vask

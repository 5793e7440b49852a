// A yes/no dialog drawn headless with the bundle's dialog art and fonts.

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/widgets/Dialog.h"
#include "framework/widgets/DialogButton.h"
#include "framework/widgets/DialogListener.h"
#include "framework/widgets/WidgetManager.h"

#include "BundleRenderTest.h"
#include "WidgetTestSupport.h"

#include <memory>

using namespace Vask;
using namespace VaskTest;

namespace
{

// Renders one yes/no dialog with its first button held down, then checks the finished frame pixel
// by pixel. The suite loads its resources once, and the test lays the dialog out, sends a touch
// through a widget manager and draws. The two button looks are drawn into the same frame as
// references, so the dialog's buttons are compared with the art itself and not with stored
// colours. Layout must come before the button rectangles are read, and the touch must stay down
// until the frame has been drawn.
class DialogRender : public BundleRenderTest
{
  protected:
    static void SetUpTestSuite() { OpenSession({"LoadCommon", "Dialog"}); }
};

struct Extent
{
    // The start values are inverted, so the first Add sets all four edges. With no points added,
    // left stays at 1048576 and right at -1, so count has to be checked before the edges are used.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
    void Add(int x, int y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
};

// These repeat the colours given to the dialog below: cyan for the header, magenta for the button
// labels. The pixel searches find text by them, so both places must change together.
constexpr Rgba kCyan{0, 255, 255, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

} // namespace

TEST_F(DialogRender, YesNoDialogWithAHeldButton)
{
    // Sub-images cut for the caller, who owns them.
    const std::unique_ptr<Image> boxImage(Session().GetManager().GetAtlasImageThrow("IMAGE_DLG_DIALOGBOX"));
    const std::unique_ptr<Image> buttonImage(Session().GetManager().GetAtlasImageThrow("IMAGE_DLG_BUTTON3"));
    Image* box = boxImage.get();
    Image* buttons = buttonImage.get();
    Font* font = Session().GetManager().GetFontThrow("FONT_OVERLOAD16");
    DialogListener listener;
    // Mode 1 gives the YES and NO buttons. The images and the listener are declared earlier and so
    // outlive the dialog.
    Dialog dialog(box, buttons, 5, true, L"Header", L"Body text", L"", 1, &listener);
    dialog.SetHeaderFont(font);
    dialog.SetLinesFont(font);
    dialog.SetButtonFont(font);
    dialog.SetColor(0, Color(0, 255, 255));
    // Colours 3 and 4 are the button label's normal and held colours. Both are magenta so that one
    // search finds the label in either state.
    dialog.SetColor(3, Color(255, 0, 255));
    dialog.SetColor(4, Color(255, 0, 255));
    // The button image holds three looks stacked vertically, so one look is a third of its height.
    const int cel = buttons->GetHeight() / 3;
    // Set before Resize, which places the button row using this height.
    dialog.mButtonHeight = cel;
    for (DialogButton* b : {dialog.mYesButton, dialog.mNoButton})
    {
        b->mNormalRect = buttons->GetCelRect(0);
        b->mOverRect = buttons->GetCelRect(1);
        b->mDownRect = buttons->GetCelRect(2);
    }
    dialog.Resize(80, 30, 320, 240);

    WidgetManager manager(nullptr);
    manager.Resize(kWidth, kHeight);
    manager.AddWidget(&dialog);
    manager.AddBaseModal(&dialog);
    // Read only after Resize, which gives the buttons their final places.
    const TRect<int> yes = dialog.mYesButton->GetRect();
    const TRect<int> no = dialog.mNoButton->GetRect();
    _Touch touch = MakeTouch(float(yes.mX + yes.mWidth / 2), float(yes.mY + yes.mHeight / 2));
    manager.TouchBegan(&touch); // held
    ASSERT_TRUE(dialog.mYesButton->IsButtonDown());
    manager.DrawScreen();

    // The normal and down looks of a button, drawn below the dialog for comparison.
    Graphics g;
    g.SetLinearBlend(true);
    // The references start at y 285, below the dialog's bottom edge at 30 + 240 = 270. They have
    // the buttons' size, so the same offset hits the same spot of the stretched art in both.
    const TRect<int> normalRef(0, 285, yes.mWidth, yes.mHeight);
    const TRect<int> downRef(300, 285, yes.mWidth, yes.mHeight);
    g.DrawImageBox(normalRef, buttons->GetCelRect(0), buttons);
    g.DrawImageBox(downRef, buttons->GetCelRect(2), buttons);
    FinishFrame();
    const Screen screen = ReadScreen();

    // The box covers the dialog's rectangle and nothing beside it.
    EXPECT_EQ(screen.At(80 + 3, 30 + 120)[3], 255) << "on the box's frame";
    // One pixel outside the left edge at 80 and the top edge at 30, where the frame must still be
    // fully transparent.
    EXPECT_TRUE(IsNear(screen.At(79, 150), Rgba{0, 0, 0, 0})) << "left of the dialog";
    EXPECT_TRUE(IsNear(screen.At(240, 29), Rgba{0, 0, 0, 0})) << "above the dialog";

    // The header in its colour, centred on the dialog in the first text line.
    Extent header;
    // The searched band is the dialog's full width and reaches down over the 24 pixel inset, one
    // line of text and 4 pixels to spare.
    for (const auto& [x, y] : screen.Find(80, 30, 320, 24 + font->GetHeight() + 4, kCyan, 40))
        header.Add(x, y);
    ASSERT_GT(header.count, 20) << "no header pixels";
    // The dialog's centre is 80 + 320 / 2 = 240. A header spanning 210 to 271, for example, has
    // its middle at 240.
    EXPECT_LE(std::abs((header.left + header.right) / 2 - 240), 3);
    EXPECT_GE(header.top, 30 + 24 - 2);

    // Both buttons carry their labels.
    for (const auto& [rect, label] : {std::pair{yes, L"YES"}, std::pair{no, L"NO"}})
    {
        // A fresh extent for each button keeps the two labels from being merged into one.
        Extent text;
        for (const auto& [x, y] : screen.Find(rect.mX, rect.mY, rect.mWidth, rect.mHeight, kMagenta, 40))
            text.Add(x, y);
        ASSERT_GT(text.count, 10) << "no label on the button";
        // Both edges are inclusive, hence the + 1: pixels 10 to 12 are 3 wide.
        EXPECT_LE(std::abs((text.right - text.left + 1) - font->StringWidth(label)), 4);
        EXPECT_LE(std::abs((text.left + text.right) / 2 - (rect.mX + rect.mWidth / 2)), 3);
    }

    // The held button shows the down cel, the other the normal one (compared away from labels).
    int differing = 0;
    // Inside the rounded corners, away from the label.
    for (const auto& [dx, dy] :
         {std::pair{10, 8}, std::pair{yes.mWidth - 11, 8}, std::pair{10, yes.mHeight - 9},
          std::pair{yes.mWidth - 11, yes.mHeight - 9}, std::pair{10, yes.mHeight / 2}})
    {
        // The offsets mirror each other: the last column is width - 1, so width - 11 lies as far
        // from the right edge as 10 does from the left.
        const Rgba normal = screen.At(normalRef.mX + dx, normalRef.mY + dy);
        const Rgba down = screen.At(downRef.mX + dx, downRef.mY + dy);
        differing += IsNear(normal, down, 8) ? 0 : 1;
        EXPECT_TRUE(IsNear(screen.At(yes.mX + dx, yes.mY + dy), down, 8))
            << "held button at " << dx << "," << dy << ": " << Show(screen.At(yes.mX + dx, yes.mY + dy))
            << " down look " << Show(down);
        // The offsets come from the YES button's size, so this relies on both buttons being
        // equally large.
        EXPECT_TRUE(IsNear(screen.At(no.mX + dx, no.mY + dy), normal, 8))
            << "other button at " << dx << "," << dy << ": " << Show(screen.At(no.mX + dx, no.mY + dy));
    }
    EXPECT_GT(differing, 0) << "the two looks must differ for the comparison to mean anything";
    // Released only now, since an earlier release would have drawn the button in its normal look.
    manager.TouchEnded(&touch);
}

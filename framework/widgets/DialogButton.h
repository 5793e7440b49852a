#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/widgets/ButtonWidget.h"

namespace Vask
{

// The initial colour rows of dialog buttons: white labels, then the frame colours of ButtonWidget.
extern int gDialogButtonColors[6][3];

// The push button of dialogs: its image drawn as a nine-slice box over the button (whole, or one
// state rectangle of it per state), with a centred label.
class DialogButton : public ButtonWidget
{
  public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    // Where Draw writes the label in the button's own coordinates (its baseline's start); (0, 0)
    // without a font.
    TPoint<int> LabelPosition() const;
    // One state rectangle of the image over box, as mStretchFace says.
    void DrawFace(Graphics* g, const TRect<int>& box, const TRect<int>& src);

    Image* mComponentImage; // may be null: the plain button frame
    int mTranslateX;        // offset while held down
    int mTranslateY;
    int mTextOffsetX; // label offset from its centred place
    int mTextOffsetY;
    bool mStretchFace = false; // the box's edges and centre stretched, not tiled: smooth when tall
};

} // namespace Vask

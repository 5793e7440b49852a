#pragma once

#include "framework/widgets/ScrollWidget.h"

namespace Vask
{

// The framework scroll widget in the game's look: the game's indicator image, two tinted shadow
// strips along its top and bottom edges and, when asked, cues at the edges the content runs past,
// drawn over everything else on the screen.
class SkelvScrollWidget : public ScrollWidget
{
  public:
    SkelvScrollWidget();

    void Draw(Graphics* g) override;
    using Widget::DrawOverlay;
    void DrawOverlay(Graphics* g) override;

    // Whether the pane holds more below (or above) what it shows: the content runs past the
    // pane's edge at the current scroll position.
    bool HasMoreBelow() const;
    bool HasMoreAbove() const;

    // Content made of rows: the rows start this far down the content, one every pitch, each
    // ending gap pixels before the next. With a pitch set, an edge's shadow only fades rows the
    // edge cuts, deeper the further in the cut runs: at rest on whole rows the edges stay clean.
    void SetRows(int origin, int pitch, int gap);
    // How far into a row the top (or bottom) edge cuts at the current scroll position, counted
    // to the nearer end of the row; 0 where the edge falls between rows or past the content.
    int CutDepthAbove() const;
    int CutDepthBelow() const;

    int mShadowColor; // packed 0xAARRGGBB; alpha 0 is opaque
    bool mShowTopShadow;
    bool mShowBottomShadow;
    // The shadows stop this many pixels in from the pane's sides (a frame round the pane that
    // overlaps its edges keeps its own colour).
    int mShadowInsetX = 0;
    // A lasting cue just inside the middle of an edge past which the content runs: a gold arrow
    // on a dark pill, pointing the way to scroll.
    bool mShowScrollCues;
    // Where the cues stand: half over the middle of the edges (false), or side by side in a foot
    // below the pane, the way up left of the way down, in room the screen leaves clear for them
    // (CueFootHeight() tall), so that no cue covers a row.
    bool mCuesInFoot = false;
    // The clear space above and below the cues in the foot, in pixels; below 0 the foot's own
    // narrow margin.
    int mCueFootGap = -1;
    // The height of the foot the cues need below the pane with that gap round them.
    static int CueFootHeight(int gap = -1);

  private:
    int CutDepthAt(int contentY) const;

    int mRowOrigin = 0;
    int mRowPitch = 0; // 0: the shadows follow the flags alone
    int mRowGap = 0;
};

} // namespace Vask

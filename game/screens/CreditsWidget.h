#pragma once

#include "framework/widgets/Widget.h"

#include <vector>

namespace Vask
{

class AppRoles;
class StageInfo;
struct StoryData;

// The credits lines of the credits screen, drawn one under the other in the scroll pane: the
// entries of the first pack's last stage's second story text after its one-space separator.
class CreditsWidget : public Widget
{
  public:
    static constexpr int kCreditsStage = 10;
    static constexpr int kCreditsTextList = 1;

    explicit CreditsWidget(AppRoles* app);
    ~CreditsWidget() override = default;

    void Draw(Graphics* g) override;
    // Down to one line's pitch (a font height less 2 pixels) under the last line.
    int GetPreferredHeight() const;
    // Each credits line's baseline: one font height for the first, then a pitch per line and half
    // a font height more above a heading that follows a non-blank line.
    std::vector<int> Baselines() const;
    // The most of an available height that ends under a whole line of the credits.
    int WholeLinesHeight(int available) const;
    // Whether an edge across the list at y (the widget's pixels) runs through a line's letters.
    bool CutsALine(int y) const;
    // The opacity of the line on a baseline in a window (the widget's pixels): 255 when its letters
    // show whole, fainter the more of them an edge cuts off.
    int EdgeFade(int baseline, int windowTop, int windowBottom) const;
    // The credits lines: none without the stage record or without the separator.
    std::vector<const StoryData*> GetLines() const;

    AppRoles* mApp;
    StageInfo* mStageInfo; // not owned; null when the catalogue has no such stage
};

} // namespace Vask

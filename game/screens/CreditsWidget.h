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
    // One font height, and one more less 2 pixels per credits line.
    int GetPreferredHeight() const;
    // The most of an available height that ends under a whole line of the credits.
    int WholeLinesHeight(int available) const;
    // The credits lines: none without the stage record or without the separator.
    std::vector<const StoryData*> GetLines() const;

    AppRoles* mApp;
    StageInfo* mStageInfo; // not owned; null when the catalogue has no such stage
};

} // namespace Vask

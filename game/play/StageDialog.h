#pragma once

#include "game/model/DialogId.h"
#include "game/ui/SkelvDialog.h"

namespace Vask
{

class Board;
class AppRoles;

// The story dialog shown over the board when an adventure level starts (DialogId::StoryPages, not
// modal, its one button the footer's). The story page shows the stage's master (or, on a pack's
// first levels, an instruction picture) beside the level's story text. The first two levels of
// a pack open on a tutorial page whose "Next" slides the story page in. Closing the story page
// lets the level begin. The dialog draws no background: the board stays visible around it.
class StageDialog : public SkelvDialog
{
  public:
    static constexpr DialogId kDialogId = DialogId::StoryPages;
    static constexpr int kPageSlideSteps = 25;

    explicit StageDialog(Board* board);

    // Resource id of the story page's picture for a level of a pack: an instruction picture
    // (173 to 176) on the pack's first stage, else the portrait of the stage's master.
    static int StoryPictureId(int levelPack, bool firstStageOfPack, int levelIndex, int stageInPack);
    // Whether the level opens on the tutorial page.
    bool IsTutorialLevel() const;

    void Update() override;
    void Draw(Graphics* g) override;
    void KeyChar(wchar_t) override {}
    using SkelvDialog::MouseDown;
    void MouseDown(int, int, int) override {}
    int GetPreferredHeight(int) override;
    void ButtonDepress(int id) override;
    // The dark card behind the pages in the dialog's coordinates, reaching down past textBottom
    // (the lowest page text's foot) and ending above the footer button.
    TRect<int> GetPanelRect(int textBottom) const;
    // The footer button stands close under the card, centred across the dialog.
    void Resize(int x, int y, int w, int h) override;
    void Resize(const TRect<int>& rect) override { SkelvDialog::Resize(rect); }

    AppRoles* mApp;     // not owned
    Board* mBoard;      // not owned
    int mPage;          // 1 on the tutorial page, else 0
    int mSlideDuration; // steps of the running page slide: 0 none, else kPageSlideSteps
    int mSlideTime;     // steps of it done

  private:
    // The current level's stage is the first of the current pack.
    bool OnFirstStageOfPack() const;
    int LevelIndex() const;
    // The card's dark fill under the pages and its blue frame over them.
    void DrawPanelFill(Graphics* g, const TRect<int>& panel);
    void DrawPanelFrame(Graphics* g, const TRect<int>& panel);
    // The lowest foot of the pages' texts, in the dialog's coordinates.
    int TextBottom();
    // The tutorial page's text of the current level.
    std::wstring TutorialText() const;
};

} // namespace Vask

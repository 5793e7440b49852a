#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <array>
#include <string>

namespace Vask
{

class Font;
class Graphics;
class MemoryImage;
class AppRoles;

// One page of the help screen: a summary, then three or four rows of a framed picture on
// the left and a text panel (pages 1 to 8) or a style-shot entry (pages 9 to 13) on the right.
// The pictures are cels of IMAGE_HELP_ICONS, one column per page; page 5 shows pictures of the
// main menu's four mode buttons instead, rendered once by the constructor.
class HelpWidget : public Widget
{
  public:
    static constexpr int kFirstPage = 1;
    static constexpr int kLastPage = 13;
    static constexpr int kModeButtonPage = 5;
    static constexpr int kMaxRows = 4;

    // Renders the mode-button pictures in the evening (purple) or day (blue) style; without the
    // button image loaded there are none.
    explicit HelpWidget(AppRoles* app);
    // Frees the mode-button pictures.
    ~HelpWidget() override;

    void Draw(Graphics* g) override;

    // Stores the page, clamped to 1..13.
    void SetCurPage(int page);
    // The texts of the page (summary and rows), without the pictures.
    void DrawPage(Graphics* g, int page);

    // The font of the summary and the rows' texts on this display (null before it is loaded).
    static Font* GetBodyFont();
    // Page texts from the string table; empty outside 1..13.
    static std::wstring GetSummaryText(int page);
    static std::wstring GetTitleText(int page);
    // Rows on the page: 3 on page 7, else kMaxRows.
    static int GetRowCount(int page);
    // Height of the block the summary stands in, the same on every page so that turning the page
    // leaves the rows and the pane in place: the tallest summary with one line of space below it,
    // less where that would leave only one whole row in the pane.
    static int GetSummaryHeight();
    // Distance between the tops of two rows (P): taller on the style-shot pages 9 to 13.
    static int GetRowPitch(int page);
    // The column of IMAGE_HELP_ICONS holding the page's pictures; -1 for page 5 and outside 1..13.
    static int GetPictureColumn(int page);
    // Top-left corner of a row's picture cell.
    static TPoint<int> GetPictureCell(int row, int page);
    // The text panel of a row; styleShot makes it taller and the rows further apart.
    static TRect<int> GetPanelRect2(int row, int page, bool styleShot);
    // How far below its panel's top a row's text reaches with the loaded font (0 without it).
    static int GetRowTextBottom(int row, int page);

    // The summary, its lines centred in height in the summary's block.
    static void DrawSummaryText(Graphics* g, const std::wstring& text);
    static void DrawPanelRect2(Graphics* g, int row, int page, const std::wstring& text);
    static void DrawStyleShotText(Graphics* g, int row, int page, const std::wstring& name,
                                  const std::wstring& points, const std::wstring& description);

    int mCurPage;                                    // 1..13; -1 until the first SetCurPage
    AppRoles* mApp;                                  // not owned
    std::array<MemoryImage*, 4> mModeButtonImages{}; // owned; adventure, quick play, duel, challenge

  private:
    void MakeModeButtonImage(int index, const std::wstring& label, bool evening);
    void DrawPictures(Graphics* g, int page);
};

} // namespace Vask

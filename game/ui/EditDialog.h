#pragma once

#include "framework/widgets/EditListener.h"
#include "game/ui/SkelvDialog.h"

#include <string>

namespace Vask
{

class EditWidget;
class Graphics;
class WidgetManager;

// The plain font's scale to the letters the system text field shows (the field's face); 0 when
// there is no field or no plain font. A dialog that draws an ended edit itself keeps its size so.
float FieldLetterScale(WidgetManager* manager);
// The edit widget's text in the plain font at `scale`, on the field's middle line: centred in the
// field, or from the field's left margin as the edit widget draws it.
void DrawFieldLetters(Graphics* g, EditWidget& edit, float scale, bool centred);

// One-line text entry: header, prompt, an edit field and OK/Cancel. The field is a top-level
// widget that follows the dialog; it takes the keyboard focus once the dialog has glided to the
// top of the screen. The listener reads the text with GetString when OK arrives; Return answers
// as OK.
class EditDialog : public SkelvDialog, public EditListener
{
  public:
    static constexpr int kMaxChars = 32;
    static constexpr int kMaxRestrictedChars = 12;

    // restrictChars: letters, digits and spaces only, at most 12 characters (else any, 32).
    EditDialog(DialogId id, const std::wstring& header, const std::wstring& prompt, bool restrictChars);
    ~EditDialog() override;

    // Sizes the dialog for a caption over the keyboard: as wide as the screen less a margin on
    // each side, gliding to that margin below the top edge, the field lowered under the prompt.
    void PlaceForCaption(int screenWidth);
    void SetString(const std::wstring& text);
    std::wstring GetString() const;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    using SkelvDialog::Resize;
    void Resize(int x, int y, int w, int h) override;
    int GetPreferredHeight(int width) override;

    bool AllowChar(int id, wchar_t c) override;
    void EditWidgetText(int id, const std::wstring& text) override;
    // After the edit the dialog draws the text itself, at the size of the system field's letters.
    void KeepFieldLetters();
    void DrawKeptLetters(Graphics* g);

    EditWidget* mEditWidget; // owned; in the manager while the dialog is
    bool mRestrictChars;
    std::wstring mPrompt;
    bool mFocusPending;
    int mEditOffsetY;          // extra downward offset of the field, pixels
    float mLetterScale = 0.0f; // the plain font's scale to the field's letters; 0: the widget draws
};

} // namespace Vask

#pragma once

#include "framework/core/Color.h"
#include "framework/widgets/Widget.h"

#include <string>

namespace Vask
{

class Font;
class StoryScreen;

// The story screen's text that types itself one letter at a time, slower after punctuation. It
// holds two texts typed one after the other; in the second level pack the end of each holds the
// typing and makes the story screen pause. A touch on it goes to the story screen.
class TypingTextWidget : public Widget
{
  public:
    static constexpr int kFinished = 10000000;
    static constexpr int kTextEndPause = 50;

    explicit TypingTextWidget(StoryScreen* screen);
    ~TypingTextWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int clickCount) override;

    // Shows the whole text at once.
    void Finish();
    bool IsDone() const;
    // The height the joined text needs at that width in the widget's font, counting only the
    // first maxChars characters (-1: all), plus 4.
    int GetPreferredHeight(int width, int maxChars) const;

    // Steps to wait after showing c.
    static int DelayAfter(wchar_t c);

    StoryScreen* mScreen; // not owned; may be null
    std::wstring mText;
    std::wstring mText2;
    Color mColor = Color::White;
    Font* mFont = nullptr;
    int mTypedCount = 0;
    int mDelay = 0;
    int mLineCount = 0; // lines of the shown part, written by Draw
};

} // namespace Vask

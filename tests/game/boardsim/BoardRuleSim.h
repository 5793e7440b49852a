#pragma once

#include "tools/rulesim/RuleSim.h"

#include <memory>
#include <string>
#include <vector>

namespace Vask
{

class Board;
class SkelvanderApp;

// The rules harness on a real board: the board's own update with its physics, its screen and
// its sound scheduler; or, with physics off, the board's managers only. The trace's last
// columns are the effect types by layer and the sounds started (the application's sound manager
// writes down every sound asked for and plays none). The application's construction selects the
// display class of its own window, so the board reads taps at a display height of 320 whatever
// the script sets; the board's golden traces were written so.
class BoardRuleSim : public RuleSimBase
{
  public:
    explicit BoardRuleSim(const RuleScript& script);
    ~BoardRuleSim() override;

    Board& GetBoard() { return *mBoard; }
    // The screens the board asked the application for, in order ("story 10", "challenge picker 0").
    const std::vector<std::string>& Screens() const;

  private:
    class App;
    class Sounds;

    PlayField& Field() override;
    const FloatingTextMgr& Texts() const override;
    void StepBegins() override;
    void Step() override;
    void TypeKey(char c) override;
    void TraceScreen(std::ostream& line) override;

    Sounds* mSounds = nullptr; // owned by the application
    std::unique_ptr<SkelvanderApp> mApp;
    std::unique_ptr<Board> mBoard;
};

} // namespace Vask

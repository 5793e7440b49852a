#pragma once

namespace Vask
{

class Board;
class Graphics;

// The computer opponent of the board, which picks its shot by simulating candidate shots. So
// far it holds the operations the board calls; the search fills it in later. They are virtual
// so a test can watch the board drive them.
class AIMgr
{
  public:
    explicit AIMgr(Board* board) : mBoard(board) {}
    virtual ~AIMgr() = default;
    AIMgr(const AIMgr&) = delete;
    AIMgr& operator=(const AIMgr&) = delete;

    // Forgets the current thinking.
    virtual void Clear() {}
    // One update step of the search.
    virtual void Update() {}
    virtual void Draw(Graphics*) {}

    Board* mBoard; // not owned
};

} // namespace Vask

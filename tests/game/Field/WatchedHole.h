#pragma once

#include "game/Field/Hole.h"

namespace VaskTest
{

// A hole that tells whether it still lives: alive is set while it exists.
class WatchedHole : public Vask::Hole
{
  public:
    explicit WatchedHole(bool& alive) : mAlive(alive) { mAlive = true; }
    ~WatchedHole() override { mAlive = false; }

  private:
    bool& mAlive;
};

} // namespace VaskTest

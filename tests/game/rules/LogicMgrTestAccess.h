#pragma once

#include "game/rules/LogicMgr.h"

#include <memory>

namespace Vask
{

// The tests' and test tools' way to the rules' fields, for setting a state up and reading it
// back; the game itself reads the rules through their snapshot and accessors.
struct LogicMgrTestAccess
{
    static LogicMgrFields& Of(LogicMgr& rules) { return rules; }
    static const LogicMgrFields& Of(const LogicMgr& rules) { return rules; }
    static LogicMgrFields* Of(LogicMgr* rules) { return rules; }
    static const LogicMgrFields* Of(const LogicMgr* rules) { return rules; }
    template <typename Rules> static LogicMgrFields* Of(const std::unique_ptr<Rules>& rules)
    {
        return rules.get();
    }
};

} // namespace Vask

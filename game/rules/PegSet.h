#pragma once

#include "framework/core/SmartPtr.h"
#include "game/Field/PhysObj.h"

#include <list>
#include <set>

namespace Vask
{

// Pegs in the order they were made (their sort id), never by address.
struct PegOrder
{
    bool operator()(const SmartPtr<PhysObj>& a, const SmartPtr<PhysObj>& b) const
    {
        return a->mSortId < b->mSortId;
    }
};
// The rules' sets of pegs still standing, in the order they were made.
using PegSet = std::set<SmartPtr<PhysObj>, PegOrder>;
// The level's pegs in field order.
using PegList = std::list<SmartPtr<PhysObj>>;

} // namespace Vask

#pragma once

#include <algorithm>
#include <vector>

namespace Vask
{

// A walk over a list of shared pointers that survives changes made while it visits: an
// element appended during the walk is visited by it, and an element erased during the walk
// (also the one being visited) is stepped over, provided every erase first calls BeforeErase
// (and emptying the list BeforeClear) with the registry the walk was given. Walks may nest.
template <class List> class ListWalk
{
  public:
    using Registry = std::vector<ListWalk*>;

    ListWalk(List& list, Registry& registry) : mList(list), mRegistry(registry) { mRegistry.push_back(this); }
    ~ListWalk() { mRegistry.erase(std::find(mRegistry.begin(), mRegistry.end(), this)); }
    ListWalk(const ListWalk&) = delete;
    ListWalk& operator=(const ListWalk&) = delete;

    // Calls visit with each element's raw pointer in list order; the element is held for the
    // length of its visit.
    template <class Visit> void Run(Visit visit)
    {
        for (mPos = mList.begin(); mPos != mList.end();)
        {
            const typename List::value_type held = *mPos;
            mStepped = false;
            visit(held.get());
            if (!mStepped)
                ++mPos;
        }
    }

    // Moves every walk of the registry that stands on it to the next element.
    static void BeforeErase(Registry& registry, typename List::iterator it)
    {
        for (ListWalk* walk : registry)
            if (walk->mPos == it)
            {
                ++walk->mPos;
                walk->mStepped = true;
            }
    }

    // Ends every walk of the registry over list; call before the list is emptied.
    static void BeforeClear(Registry& registry, List& list)
    {
        for (ListWalk* walk : registry)
            if (&walk->mList == &list)
            {
                walk->mPos = list.end();
                walk->mStepped = true;
            }
    }

  private:
    List& mList;
    Registry& mRegistry;
    typename List::iterator mPos;
    bool mStepped = false;
};

} // namespace Vask

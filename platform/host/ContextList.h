#pragma once

#include <memory>
#include <mutex>
#include <vector>

namespace Vask
{

class GlContext;

// GL contexts free for reuse, in the order they were returned. Locked inside, so threads may
// return and take contexts at the same time.
class ContextList
{
  public:
    ContextList() = default;
    ~ContextList(); // purges

    ContextList(const ContextList&) = delete;
    ContextList& operator=(const ContextList&) = delete;

    // Appends a returned context; when the list then holds limit or more, every context in it is
    // destroyed and the list emptied.
    void Return(std::unique_ptr<GlContext> context, size_t limit);
    // The first free context (null when there is none).
    std::unique_ptr<GlContext> TakeFirst();
    // Destroys every context in the list and empties it.
    void purge();

    size_t Size() const;

  private:
    mutable std::mutex mLock;
    std::vector<std::unique_ptr<GlContext>> mContexts;
};

} // namespace Vask

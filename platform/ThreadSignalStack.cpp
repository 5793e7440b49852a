#include "platform/ThreadSignalStack.h"

#include <algorithm>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>

namespace Vask
{

namespace
{

// Room for a handler that writes a line and a backtrace.
constexpr size_t kSignalStackSize = 64 * 1024;

} // namespace

ThreadSignalStack::ThreadSignalStack()
{
    if (ThreadHasOne())
        return;
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    const long least = sysconf(_SC_MINSIGSTKSZ);
    size_t size = std::max(kSignalStackSize, least > 0 ? size_t(least) * 4 : size_t(0));
    size = (size + page - 1) / page * page;
    void* mapping = mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    // The lowest page stays unusable: a handler that overruns the stack faults at once.
    mprotect(mapping, page, PROT_NONE);
    stack_t stack = {};
    stack.ss_sp = static_cast<char*>(mapping) + page;
    stack.ss_size = size;
    if (sigaltstack(&stack, nullptr) != 0)
    {
        munmap(mapping, page + size);
        return;
    }
    mMapping = mapping;
    mMappingSize = page + size;
}

ThreadSignalStack::~ThreadSignalStack()
{
    if (mMapping == nullptr)
        return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    if (sigaltstack(&off, nullptr) == 0)
        munmap(mMapping, mMappingSize);
}

bool ThreadSignalStack::ThreadHasOne()
{
    stack_t current = {};
    return sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0;
}

} // namespace Vask

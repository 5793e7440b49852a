/*
 * Sends a header-only web request on a background thread and throws the answer away; callers learn
 * only when it has ended. Start launches at most one request at a time, Request clears the running
 * flag as its last locked step, and WaitUntilIdle waits for that. All of them share one
 * ProbeState. At exit the cancel flag is raised for good, which aborts a running request and makes
 * later calls of Start fail.
 */
#include "platform/NetworkProbe.h"

#include "platform/HttpFetch.h"
#include "platform/ThreadSignalStack.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace Vask
{

namespace
{

// The lock guards thread, running and exitHookInstalled. cancel is atomic because OnProgress reads
// it without the lock.
struct ProbeState
{
    std::mutex lock;
    std::condition_variable ended;
    std::thread thread;
    bool running = false;
    bool exitHookInstalled = false;
    std::atomic<bool> cancel{false};
};

// Never destroyed: the exit hook and a finishing thread may use it while statics go.
ProbeState& State()
{
    static auto* state = new ProbeState;
    return *state;
}

size_t DropBody(char*, size_t size, size_t count, void*)
{
    // Claiming the full count tells libcurl that all is well; without this callback it would write
    // a body to stdout.
    return size * count;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return State().cancel.load() ? 1 : 0;
}

void Request(const std::string& url)
{
    const ThreadSignalStack signalStack;
    if (CURL* curl = curl_easy_init())
    {
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, NetworkProbe::kTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DropBody);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        // These headers ask caches on the way to pass the request on. libcurl does not copy the
        // list, so it is freed only after the handle.
        curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        curl_slist_free_all(headers);
    }
    ProbeState& state = State();
    {
        // Also reached when no handle could be made, or WaitUntilIdle would wait for a request
        // that never ran.
        std::lock_guard<std::mutex> guard(state.lock);
        state.running = false;
    }
    state.ended.notify_all();
}

// Cancels a running request and joins its thread. Registered after the transfer library's
// initialisation, so it runs before that library's own exit work.
void StopAtExit()
{
    ProbeState& state = State();
    // Raised before the lock is taken: a Start already holding the lock finishes and leaves its
    // thread to be joined here, and a later one sees the flag and refuses.
    state.cancel = true;
    std::thread thread;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        // Moved out so that the join happens without the lock, which Request needs in order to
        // finish.
        thread = std::move(state.thread);
    }
    // A thread cannot join itself, so it is detached when the exit was called from the request's
    // own thread.
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    else if (thread.joinable())
        thread.detach();
}

} // namespace

bool NetworkProbe::Start(const std::string& url)
{
    if (HttpFetch::OriginOf(url).empty())
        return false;
    HttpFetch::GlobalInit();
    ProbeState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.cancel)
        return false;
    // The running request counts as this one too; the new address is not asked.
    if (state.running)
        return true;
    if (!state.exitHookInstalled)
    {
        state.exitHookInstalled = true;
        std::atexit(StopAtExit);
    }
    // The last request's thread has ended its work; it is joined before the next one starts.
    if (state.thread.joinable())
        state.thread.join();
    // The lock is still held here, so even a request that ends at once cannot clear running before
    // it is set below. If no thread can be made, running stays false and a later call may try
    // again.
    try
    {
        state.thread = std::thread(Request, url);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    state.running = true;
    return true;
}

bool NetworkProbe::WaitUntilIdle(double seconds)
{
    ProbeState& state = State();
    std::unique_lock<std::mutex> guard(state.lock);
    // Returns true at once when nothing is running and false when the time runs out first; the
    // request then goes on.
    return state.ended.wait_for(guard, std::chrono::duration<double>(seconds),
                                [&] { return !state.running; });
}

} // namespace Vask

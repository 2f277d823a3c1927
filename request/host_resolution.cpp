/*
 * Runs a blocking host lookup on a detached thread while the calling thread waits in ticks and
 * lets the watch cancel between them. The outcome passes through one shared block, which the
 * caller reads only once done is set under its mutex.
 */
#include "host_resolution.h"

#include "exchange_watch.h"
#include "program_limits.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Shared by the caller and the lookup thread; whoever leaves last frees it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::uint32_t address = 0;
    std::exception_ptr failure;
};
} // namespace

std::uint32_t resolveWatched(const std::string& host, const HostResolver& resolve, ExchangeWatch& watch) {
    auto lookup = std::make_shared<Lookup>();
    // The thread holds its own copies of host and resolve: a checkpoint that throws ends the call,
    // and with it the caller's references, while the lookup still runs.
    std::thread([lookup, host, resolve] {
        std::uint32_t address = 0;
        std::exception_ptr failure;
        try {
            address = resolve(host);
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard lock(lookup->mutex);
        lookup->address = address;
        lookup->failure = failure;
        lookup->done = true;
        lookup->finished.notify_one();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished.wait_for(lock, limits::kProgressTick, [&] { return lookup->done; })) {
        lock.unlock();
        watch.checkpoint();
        lock.lock();
    }
    if (lookup->failure) std::rethrow_exception(lookup->failure);
    return lookup->address;
}

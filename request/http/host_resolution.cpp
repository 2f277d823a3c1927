#include "http/host_resolution.h"

#include "base/errors.h"
#include "base/program_limits.h"
#include "http/exchange_watch.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <thread>

namespace {
// How a lookup failed, as plain values: the caller raises a failure of its own, so that no exception
// object is shared by the two threads (its last owner, whichever thread that is, would free it).
struct LookupFailure {
    ErrorKind kind;
    std::string message;
};

// Shared by the caller and the lookup thread; whoever leaves last frees it.
struct Lookup {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::vector<IpAddress> addresses;
    std::optional<LookupFailure> failure;
    bool outOfMemory = false;
};
} // namespace

std::vector<IpAddress> resolveWatched(const std::string& host, const HostResolver& resolve,
                                      ExchangeWatch& watch) {
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host, resolve] {
        std::vector<IpAddress> addresses;
        std::optional<LookupFailure> failure;
        bool outOfMemory = false;
        try {
            addresses = resolve(host);
        } catch (const QuovixError& error) {
            failure = LookupFailure{error.kind(), error.message()};
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (const std::exception& error) {
            failure = LookupFailure{ErrorKind::Exception, error.what()};
        }
        const std::lock_guard lock(lookup->mutex);
        lookup->addresses = std::move(addresses);
        lookup->failure = std::move(failure);
        lookup->outOfMemory = outOfMemory;
        lookup->done = true;
        lookup->finished.notify_one();
    }).detach();

    std::unique_lock lock(lookup->mutex);
    while (!lookup->finished.wait_for(lock, limits::kProgressTick, [&] { return lookup->done; })) {
        lock.unlock();
        watch.checkpoint();
        lock.lock();
    }
    if (lookup->outOfMemory) throw std::bad_alloc();
    if (lookup->failure) throw QuovixError(lookup->failure->kind, lookup->failure->message);
    return std::move(lookup->addresses);
}

#pragma once

#include <condition_variable>
#include <cstddef>
#include <limits>
#include <mutex>

// How much of a body has arrived, told by the thread that receives it to one that reads the body
// as it comes. The bytes stay where the receiver put them; this only says how many are there.
class ArrivingText {
public:
    struct Extent {
        std::size_t size; // the first `size` bytes are there
        bool ended;       // and no more will come
        bool abandoned;   // the reader is to stop
    };

    // The receiver's side.
    void arrived(std::size_t size);
    void ended(std::size_t size);
    // Nothing more will be told: the body was dropped, or its reader is no longer wanted.
    void abandon();

    // The reader's side: waits until at least `wanted` bytes are there, the body has ended or it
    // was abandoned.
    Extent waitFor(std::size_t wanted);

private:
    template <class Change> void update(Change change);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Extent m_extent{0, false, false};
    std::size_t m_wanted = std::numeric_limits<std::size_t>::max(); // no reader waits below this
};

#pragma once

#include <QtGlobal>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// Work over a big buffer split into a few parts done side by side. Reading a body file is mostly the first
// touch of fresh pages, which waits on the system rather than on this processor, so parts overlap those
// waits even where there are fewer cores than parts; the passes over the bytes after it split the same way.
namespace parallelParts {

// Buffers smaller than two parts of this size are one part: a thread costs more than it saves there.
inline constexpr qint64 kSmallestPartBytes = qint64{16} << 20;
inline constexpr int kMostParts = 4;

inline int partsFor(qint64 bytes) {
    return int(std::clamp<qint64>(bytes / kSmallestPartBytes, 1, kMostParts));
}

// Where part `index` of `parts` starts in `bytes` bytes; part `parts` starts at the end.
inline qint64 partStart(qint64 bytes, int parts, int index) {
    return index >= parts ? bytes : bytes / parts * index;
}

// Runs work(0) .. work(parts - 1), each part after the first on a thread of its own, and returns when all
// are done. `work` must not throw.
template <class Work> void run(int parts, const Work& work) {
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(std::max(parts - 1, 0)));
    for (int index = 1; index < parts; ++index) {
        try {
            threads.emplace_back(work, index);
        } catch (const std::system_error&) { // no thread to be had: this one does the part
            work(index);
        }
    }
    work(0);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace parallelParts

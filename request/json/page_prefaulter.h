#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

// Maps the fresh pages of a big block on a thread of its own, a little ahead of the code that fills
// the block. The first touch of a fresh page is slow (the system clears it), slower than a parser
// writes; done here, it overlaps that work on another core instead of adding to it. The pages are
// mapped without being written, so the block's contents are never at risk, and never further ahead
// than asked, so the block's unused tail costs no memory.
class PagePrefaulter {
public:
    // Maps nothing until asked; [begin, end) must outlive the prefaulter.
    PagePrefaulter(char* begin, char* end);
    PagePrefaulter(const PagePrefaulter&) = delete;
    PagePrefaulter& operator=(const PagePrefaulter&) = delete;
    // Stops at once, leaving what is not mapped yet to the first touch.
    ~PagePrefaulter();

    // Asks for the pages up to `end` (cut to the block's end).
    void prefaultUpTo(const char* end);

private:
    void run();

    char* m_filled;
    char* const m_end;
    std::mutex m_mutex;
    std::condition_variable m_asked;
    const char* m_wanted;
    bool m_stopping = false;
    std::thread m_thread;
};

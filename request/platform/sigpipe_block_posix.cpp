/*
 * The constructor blocks SIGPIPE for the calling thread; the destructor removes one that arrived
 * since and only then restores the old mask, as unblocking first would deliver it. Both must run
 * on the same thread.
 */
#include "sigpipe_block.h"

#include <pthread.h>

SigpipeBlock::SigpipeBlock() {
    sigset_t sigpipe;
    sigemptyset(&sigpipe);
    sigaddset(&sigpipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &sigpipe, &m_previousMask);
    sigset_t pending;
    ::sigpending(&pending);
    // A SIGPIPE pending before this object is not its own to drop.
    m_wasPending = sigismember(&pending, SIGPIPE) == 1;
}

SigpipeBlock::~SigpipeBlock() {
    sigset_t pending;
    ::sigpending(&pending);
    if (!m_wasPending && sigismember(&pending, SIGPIPE) == 1) {
        sigset_t sigpipe;
        sigemptyset(&sigpipe);
        sigaddset(&sigpipe, SIGPIPE);
        // A zero timeout: take the pending signal without waiting.
        const timespec noWait{};
        ::sigtimedwait(&sigpipe, nullptr, &noWait);
    }
    ::pthread_sigmask(SIG_SETMASK, &m_previousMask, nullptr);
}

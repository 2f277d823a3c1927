#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

// Code that writes to a socket through a library (OpenSSL) cannot ask for MSG_NOSIGNAL, and
// on POSIX a peer's close then raises SIGPIPE: it is held back while this object lives and a
// SIGPIPE it caused is dropped. Windows has no SIGPIPE, and this does nothing there.
class SigpipeBlock {
public:
    SigpipeBlock();
    ~SigpipeBlock();
    SigpipeBlock(const SigpipeBlock&) = delete;
    SigpipeBlock& operator=(const SigpipeBlock&) = delete;

#ifndef _WIN32
private:
    sigset_t m_previousMask;
    bool m_wasPending = false;
#endif
};

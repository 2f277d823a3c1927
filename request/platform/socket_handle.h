#pragma once

#include <cstdint>

// A socket as the system names it: a descriptor on POSIX, a SOCKET handle on Windows.
#ifdef _WIN32
using SocketHandle = std::uintptr_t;
inline constexpr SocketHandle kNoSocket = ~SocketHandle(0);
#else
using SocketHandle = int;
inline constexpr SocketHandle kNoSocket = -1;
#endif

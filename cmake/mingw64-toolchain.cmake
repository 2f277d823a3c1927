# Cross build for 64-bit Windows from Debian: MinGW-w64 GCC, posix thread model
# (the program then needs libwinpthread-1.dll beside it).
#
# The Windows SDK (Qt 6 and OpenSSL 3 built for x86_64-w64-mingw32, see
# scripts/build-windows-sdk.sh) is named by -DQUOVIX_WIN_SDK=<prefix> or the environment
# variable QUOVIX_WIN_SDK. Qt's host tools (moc, rcc, uic) come from Debian's
# qt6-base-dev-tools, which must be the same Qt version as the SDK.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_SYSTEM_VERSION 10)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)
set(CMAKE_AR ${_mingw}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_mingw}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${_mingw}-strip CACHE FILEPATH "")

if(NOT QUOVIX_WIN_SDK AND DEFINED ENV{QUOVIX_WIN_SDK})
    set(QUOVIX_WIN_SDK "$ENV{QUOVIX_WIN_SDK}")
endif()
if(NOT QUOVIX_WIN_SDK)
    message(FATAL_ERROR "Name the Windows SDK: -DQUOVIX_WIN_SDK=<prefix> (see scripts/test-windows.sh)")
endif()
# try_compile() reads this file again in a project of its own: hand the value on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUOVIX_WIN_SDK)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw} "${QUOVIX_WIN_SDK}")
list(APPEND CMAKE_PREFIX_PATH "${QUOVIX_WIN_SDK}")
set(OPENSSL_ROOT_DIR "${QUOVIX_WIN_SDK}")
# Programs come from the Linux host; headers, libraries and packages from the Windows side.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT QT_HOST_PATH)
    set(QT_HOST_PATH "/usr" CACHE PATH "Host Qt prefix")
endif()
if(NOT QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR "/usr/lib/x86_64-linux-gnu/cmake" CACHE PATH "Host Qt CMake folder")
endif()

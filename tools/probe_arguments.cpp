/*
 * Builds the argument list without the program's name: on Windows from the process's wide command
 * line, ignoring both parameters, elsewhere by copying argv from index 1.
 */
#include "probe_arguments.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>

namespace {
std::string utf8Of(const wchar_t* wide) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The size reported for length -1 counts the terminating zero: "abc" gives 4 and a string of
    // 3. A failed call gives 0 and thus an empty string.
    std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
    if (!text.empty()) ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    return text;
}
} // namespace

std::vector<std::string> utf8Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8Of(wide[i]));
    ::LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}
#endif

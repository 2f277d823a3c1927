// What quovix.exe declares to Windows: a window program with its icon, version block and manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Copies the bytes by the size the resource table gives, because resource data carries no
// terminating zero. The copy stays usable after the module is freed. A missing manifest gives an
// empty string, on which the searches in the test then fail.
std::string manifestOf(HMODULE module) {
    const HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    if (found == nullptr) return {};
    return std::string(static_cast<const char*>(::LockResource(::LoadResource(module, found))),
                       ::SizeofResource(module, found));
}

std::string versionString(const char* file, const char* name) {
    std::vector<char> block(::GetFileVersionInfoSizeA(file, nullptr));
    if (block.empty() || !::GetFileVersionInfoA(file, 0, DWORD(block.size()), block.data())) return {};
    char* value = nullptr;
    UINT length = 0;
    // The table key is language 0409 and code page 04E4 in hex; strings stored under another pair
    // are not found and give an empty result.
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
    if (!::VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) return {};
    // value points into block, so the text is copied into the returned string before block goes
    // out of scope.
    return value;
}

// The widths of the images in the icon group: an icon directory whose entries are 14 bytes, the width
// first (0 for 256).
std::vector<int> iconSizesOf(HMODULE module) {
    const HRSRC found = ::FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    if (found == nullptr) return {};
    const auto* group = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, found)));
    // The count is two bytes, low byte first: 08 00 is 8. Entries start after the six header
    // bytes, so the third is at 6 + 14 * 2 = 34.
    const int count = group[4] | group[5] << 8;
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        const int width = group[6 + 14 * i];
        sizes.push_back(width == 0 ? 256 : width);
    }
    return sizes;
}

WORD subsystemOf(const char* file) {
    std::ifstream in(file, std::ios::binary);
    IMAGE_DOS_HEADER dos{};
    in.read(reinterpret_cast<char*>(&dos), sizeof dos);
    IMAGE_NT_HEADERS64 nt{};
    in.seekg(dos.e_lfanew).read(reinterpret_cast<char*>(&nt), sizeof nt);
    // A failed or short read gives 0, which differs from the window subsystem, so a missing
    // program fails the test.
    return in ? nt.OptionalHeader.Subsystem : 0;
}

} // namespace

TEST(WindowsExecutable, IsAWindowProgramWithIconVersionAndManifest) {
    const char* exe = QUOVIX_EXE;
    EXPECT_EQ(subsystemOf(exe), IMAGE_SUBSYSTEM_WINDOWS_GUI) << "no console window";
    const HMODULE module =
        ::LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    // Stops here on a null handle, since FindResourceW would then search the running test program.
    ASSERT_NE(module, nullptr);
    // Each size Windows shows, drawn for that size.
    EXPECT_EQ(iconSizesOf(module), (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    const std::string manifest = manifestOf(module);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("Quovix is a program to test APIs with a simple to use interface."),
              std::string::npos);
    ::FreeLibrary(module);
    // The project's version, as every package carries it.
    EXPECT_EQ(versionString(exe, "FileVersion"), QUOVIX_VERSION);
    // Read by file name, so this works with the module already freed.
    EXPECT_EQ(versionString(exe, "ProductVersion"), QUOVIX_VERSION);
    EXPECT_NE(versionString(exe, "LegalCopyright").find("Apache License 2.0"), std::string::npos);
    EXPECT_EQ(versionString(exe, "OriginalFilename"), "quovix.exe");
}

#pragma once

#include <filesystem>

// Windows only: a root certificate in the current user's "ROOT" store while this object lives.
// Real Windows asks the user before it adds a root; Wine adds it without a question, so tests
// use this only under Wine.
class WindowsRootStoreEntry {
public:
    explicit WindowsRootStoreEntry(const std::filesystem::path& pemFile);
    ~WindowsRootStoreEntry();
    WindowsRootStoreEntry(const WindowsRootStoreEntry&) = delete;
    WindowsRootStoreEntry& operator=(const WindowsRootStoreEntry&) = delete;

private:
    void* m_store = nullptr;
    const void* m_certificate = nullptr;
};

bool runsUnderWine();

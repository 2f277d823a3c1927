#include "scratch_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quovix-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a scratch folder");
    m_path = pattern;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

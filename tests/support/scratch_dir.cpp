/*
 * Lets QTemporaryDir pick and create a unique folder, then takes over its path and its removal.
 */
#include "scratch_dir.h"

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

ScratchDir::ScratchDir() {
    QTemporaryDir folder(QDir::tempPath() + "/quovix-test-XXXXXX");
    if (!folder.isValid()) throw std::runtime_error("cannot create a scratch folder");
    // Removed here, with std::filesystem, rather than by QTemporaryDir.
    folder.setAutoRemove(false);
    m_path = std::filesystem::path(folder.path().toStdU16String());
}

ScratchDir::~ScratchDir() {
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

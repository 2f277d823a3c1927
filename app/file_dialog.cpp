#include "file_dialog.h"

#include "file_dialog_settings_keeper.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {
constexpr char kOpenTitle[] = "Open existing file";
constexpr char kSaveTitle[] = "Save file as";
// Qt matches the patterns in the last parentheses and, with the details hidden, shows the text
// before them: the user reads "All files (*.*)", and files without a dot match too.
constexpr char kAllFiles[] = "All files (*.*) (*)";
} // namespace

FileDialog::FileDialog(Kind kind, QWidget* parent) : QObject(parent), m_kind(kind), m_parent(parent) {}

QString FileDialog::title() const {
    return m_kind == Kind::Open ? kOpenTitle : kSaveTitle;
}

std::optional<QString> FileDialog::execute() {
    std::optional<QString> path = m_chooser ? m_chooser(*this) : askUser();
    if (path && !path->isEmpty()) m_lastPath = *path;
    return path;
}

std::unique_ptr<QFileDialog> FileDialog::makeDialog() const {
    auto dialog = std::make_unique<QFileDialog>(m_parent, title());
    new FileDialogSettingsKeeper(dialog.get());
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilter(kAllFiles);
    // A typed name of a missing file is accepted for opening too; saving never asks before overwriting.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(m_kind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    if (!m_lastPath.isEmpty()) {
        dialog->setDirectory(QFileInfo(m_lastPath).absolutePath());
        dialog->selectFile(m_lastPath);
    }
    return dialog;
}

std::optional<QString> FileDialog::askUser() {
    const std::unique_ptr<QFileDialog> dialog = makeDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

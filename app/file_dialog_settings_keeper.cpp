#include "file_dialog_settings_keeper.h"

#include <QFile>
#include <QSettings>

#include <memory>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
constexpr char kOrganization[] = "QtProject";
constexpr char kGroup[] = "FileDialog";

// The user's own settings of Qt's organisation, without the system-wide ones behind them.
std::unique_ptr<QSettings> sharedSettings() {
    auto settings = std::make_unique<QSettings>(QSettings::UserScope, kOrganization);
    settings->setFallbacksEnabled(false);
    return settings;
}

// The empty store the settings leave behind: a file on Linux, two registry keys on Windows. Either is
// removed only while it holds nothing: another program may have written to it meanwhile.
void removeEmptyStore(const QString& fileName) {
#ifdef Q_OS_WIN
    Q_UNUSED(fileName);
    // RegDeleteKeyW refuses a key that has subkeys.
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QtProject\\OrganizationDefaults");
    ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\QtProject");
#else
    QFile file(fileName);
    if (file.size() == 0) file.remove();
#endif
}
} // namespace

FileDialogSettingsKeeper::FileDialogSettingsKeeper(QObject* dialog) : QObject(dialog) {
    const auto settings = sharedSettings();
    m_storeWasEmpty = settings->allKeys().isEmpty();
    settings->beginGroup(kGroup);
    for (const QString& key : settings->allKeys())
        m_group.insert(key, settings->value(key));
}

FileDialogSettingsKeeper::~FileDialogSettingsKeeper() {
    QString fileName;
    {
        const auto settings = sharedSettings();
        settings->beginGroup(kGroup);
        settings->remove(QString());
        for (auto entry = m_group.cbegin(); entry != m_group.cend(); ++entry)
            settings->setValue(entry.key(), entry.value());
        settings->endGroup();
        settings->sync();
        if (!m_storeWasEmpty || !settings->allKeys().isEmpty()) return;
        fileName = settings->fileName();
    }
    removeEmptyStore(fileName);
}

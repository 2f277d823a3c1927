#pragma once

#include <QObject>
#include <QVariantMap>

// Qt's file dialogs save their last folder, history and view, when they close, into the settings
// all Qt programs of the user share (organisation "QtProject", group "FileDialog": the registry key
// HKCU\Software\QtProject\OrganizationDefaults on Windows, ~/.config/QtProject.conf on Linux).
// Quovix keeps nothing between runs, so a keeper made a child of the dialog notes that group as the
// dialog opens and puts it back as it was once the dialog has saved: a child is destroyed after its
// parent's destructor has run. Where the user had no such settings at all, none are left.
class FileDialogSettingsKeeper : public QObject {
public:
    explicit FileDialogSettingsKeeper(QObject* dialog);
    ~FileDialogSettingsKeeper() override;

private:
    bool m_storeWasEmpty;
    QVariantMap m_group;
};

// The window's file dialogs as the user meets them: their caption, filter and the files they list.
#include "file_contents.h"
#include "file_dialog.h"
#include "scratch_dir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {
// The enabled files the dialog's model holds for `folder`, once it has read them.
QStringList listedFiles(const QFileDialog& dialog, const QString& folder, int expected) {
    const auto* model = dialog.findChild<QFileSystemModel*>();
    if (model == nullptr) return {"no file system model"};
    QStringList names;
    // The listing below shows what is missing when the wait runs out.
    (void)QTest::qWaitFor([&] { return model->rowCount(model->index(folder)) >= expected; }, 5000);
    const QModelIndex parent = model->index(folder);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (model->flags(index).testFlag(Qt::ItemIsEnabled)) names.append(model->fileName(index));
    }
    names.sort();
    return names;
}

// The user's settings that all Qt programs share, where Qt's file dialogs save their state.
QVariantMap sharedQtSettings() {
    QSettings settings(QSettings::UserScope, "QtProject");
    settings.setFallbacksEnabled(false);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

void setSharedQtSettings(const QVariantMap& values) {
    QSettings settings(QSettings::UserScope, "QtProject");
    settings.setFallbacksEnabled(false);
    settings.clear();
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        settings.setValue(value.key(), value.value());
}
} // namespace

// Quovix keeps nothing between runs, not even through Qt's shared file dialog settings: whatever the
// user had there before a dialog, and only that, is there after it, down to no settings at all. On
// Linux the settings go to a scratch folder (on Windows they are the registry of the test's Wine
// prefix).
TEST(FileDialogs, LeaveQtsSharedSettingsAsTheyWere) {
    ScratchDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(dir.path().string()));
    QWidget parent;
    const FileDialog fileDialog(FileDialog::Kind::Open, &parent);

    // Without the program's care a closed dialog leaves its folder and history behind.
    setSharedQtSettings({});
    QFileDialog(&parent).setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_FALSE(sharedQtSettings().isEmpty());

    const QVariantMap before[] = {
        {{"FileDialog/lastVisited", "file:///home/someone/elsewhere"},
         {"FileDialog/history", QStringList{"file:///home/someone"}},
         {"OtherProgram/size", 3}},
        {},
    };
    for (const QVariantMap& values : before) {
        SCOPED_TRACE(values.size());
        setSharedQtSettings(values);
        {
            const auto dialog = fileDialog.makeDialog();
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setDirectory(QString::fromStdString(dir.path().string()));
        }
        EXPECT_EQ(sharedQtSettings(), values);
#ifndef Q_OS_WIN
        EXPECT_EQ(QFile::exists(QString::fromStdString((dir / "QtProject.conf").string())),
                  !values.isEmpty());
#endif
    }
}

TEST(FileDialogs, ListEveryFileUnderTheAllFilesFilter) {
    ScratchDir dir;
    for (const char* name : {"body", "Makefile", "page.html"})
        writeFileBytes(dir / name, "x");
    const QString folder = QString::fromStdString(dir.path().string());
    QWidget parent;
    const struct {
        FileDialog::Kind kind;
        const char* title;
    } cases[] = {{FileDialog::Kind::Open, "Open existing file"}, {FileDialog::Kind::Save, "Save file as"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const FileDialog fileDialog(c.kind, &parent);
        const auto dialog = fileDialog.makeDialog();
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setDirectory(folder);
        EXPECT_EQ(dialog->windowTitle(), c.title);
        const auto* filter = dialog->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->currentText(), "All files (*.*)");
        EXPECT_EQ(listedFiles(*dialog, folder, 3), (QStringList{"Makefile", "body", "page.html"}));
    }
}

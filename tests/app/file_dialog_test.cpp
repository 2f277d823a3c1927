// The window's file dialogs as the user meets them: their caption, filter and the files they list.
#include "file_contents.h"
#include "file_dialog.h"
#include "scratch_dir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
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
} // namespace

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

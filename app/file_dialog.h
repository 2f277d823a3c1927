#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;

// One of the window's two file dialogs, shown modally when executed. It remembers the file chosen
// last and starts there the next time. Tests put a chooser in place of the user.
class FileDialog : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };
    // Answers instead of the user: a path, or nothing for a cancel.
    using Chooser = std::function<std::optional<QString>(const FileDialog&)>;

    FileDialog(Kind kind, QWidget* parent);

    Kind kind() const { return m_kind; }
    QString title() const;
    const QString& lastPath() const { return m_lastPath; }

    // The full path the user confirmed, or nothing when the dialog was cancelled.
    std::optional<QString> execute();
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The dialog `execute` shows the user, set up and not yet shown.
    std::unique_ptr<QFileDialog> makeDialog() const;

private:
    std::optional<QString> askUser();

    Kind m_kind;
    QWidget* m_parent;
    QString m_lastPath;
    Chooser m_chooser;
};

#pragma once

#include <QObject>

// One of the window's two file dialogs. It is non-visual: it only remembers what kind of dialog it is,
// so the window starts without building a file dialog nobody may open.
class FileDialog : public QObject {
    Q_OBJECT
public:
    enum class Kind { Open, Save };

    FileDialog(Kind kind, QObject* parent) : QObject(parent), m_kind(kind) {}

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

#pragma once

#include <QMainWindow>

// The one main window of Quovix.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
};

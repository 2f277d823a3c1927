#pragma once

#include "lists/entry_selection.h"

#include <QListWidget>

#include <optional>

// A list of lines, each with a tick box that only the user changes; at most one line is selected.
// Lines keep their own ticks when other lines are removed.
class CheckList : public QListWidget {
    Q_OBJECT
public:
    explicit CheckList(QWidget* parent);

    // Adds an unticked line at the end.
    void appendLine(const QString& text);
    void removeLine(int index);
    void clearLines();

    std::optional<int> selectedIndex() const;
    TickStates tickStates() const;
};

#pragma once

#include "piece_table.h"

#include <vector>

// One edit as the piece table saw it: at `from`, `removed` gave way to `insertedLength` new bytes.
// `inserted` is filled when the step is undone, so that redo puts back the very same pieces.
struct EditStep {
    qint64 from = 0;
    std::vector<Piece> removed;
    std::vector<Piece> inserted;
    qint64 insertedLength = 0;
    qint64 caretBefore = 0;
    qint64 caretAfter = 0;
    bool typing = false;
};

// Undo and redo stacks. Characters typed one after another form one step until the caret is moved or
// something else is edited. Steps hold pieces, never text, so undoing the deletion of a 1 GB selection
// costs as little as the deletion did.
class EditHistory {
public:
    void clear();
    void record(EditStep step);
    // The next typed character starts a step of its own.
    void closeTyping() { m_typingOpen = false; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    EditStep takeUndo();
    EditStep takeRedo();
    void pushUndone(EditStep step) { m_redo.push_back(std::move(step)); }
    void pushRedone(EditStep step) { m_undo.push_back(std::move(step)); }

private:
    std::vector<EditStep> m_undo;
    std::vector<EditStep> m_redo;
    bool m_typingOpen = false;
};

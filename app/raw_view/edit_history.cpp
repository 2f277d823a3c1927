/*
 * Keeps two stacks of steps; the caller takes a step from one, which must not be empty, and pushes
 * it onto the other.
 */
#include "edit_history.h"

void EditHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_typingOpen = false;
}

void EditHistory::record(EditStep step) {
    m_redo.clear();
    if (step.typing && m_typingOpen && !m_undo.empty() && step.removed.empty()) {
        EditStep& last = m_undo.back();
        // Typing joins the last step only where that step ended: after 3 bytes at 10, the next
        // must start at 13.
        if (last.typing && last.from + last.insertedLength == step.from) {
            last.insertedLength += step.insertedLength;
            last.caretAfter = step.caretAfter;
            return;
        }
    }
    m_typingOpen = step.typing;
    m_undo.push_back(std::move(step));
}

EditStep EditHistory::takeUndo() {
    EditStep step = std::move(m_undo.back());
    m_undo.pop_back();
    m_typingOpen = false;
    return step;
}

EditStep EditHistory::takeRedo() {
    EditStep step = std::move(m_redo.back());
    m_redo.pop_back();
    m_typingOpen = false;
    return step;
}

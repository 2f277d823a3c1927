#pragma once

#include <memory>

class JsonDocument;
class QTreeView;

// Shows `document` in `view` (an empty tree for null) as the window's JSON tree does: the old
// tree goes, the new one comes, the root's value node is expanded one level (its children show,
// theirs stay collapsed) and selected, and the view is laid out and drawn once, also when a step
// fails. The first call puts a JsonTreeModel and a JsonTreeDelegate on the view; the model keeps
// the document alive until the next call.
void showJsonDocumentInTree(QTreeView& view, std::shared_ptr<const JsonDocument> document);

#include "json_tree_show.h"

#include "json_document.h"
#include "json_tree_delegate.h"
#include "json_tree_model.h"

#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// Holds the view's drawing off while the tree changes; the view draws once when it ends.
class UpdateBracket {
public:
    explicit UpdateBracket(QTreeView& view) : m_view(view), m_wasEnabled(view.updatesEnabled()) {
        m_view.setUpdatesEnabled(false);
    }
    ~UpdateBracket() { m_view.setUpdatesEnabled(m_wasEnabled); }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;

private:
    QTreeView& m_view;
    bool m_wasEnabled;
};

JsonTreeModel& jsonModelOf(QTreeView& view) {
    if (auto* model = qobject_cast<JsonTreeModel*>(view.model()))
        return *model;
    auto* model = new JsonTreeModel(&view);
    view.setModel(model);
    view.setItemDelegate(new JsonTreeDelegate(&view));
    // Every label is drawn on one line, so one row height serves all and the view never
    // measures rows it does not show.
    view.setUniformRowHeights(true);
    view.setHeaderHidden(true);
    return *model;
}

} // namespace

void showJsonDocumentInTree(QTreeView& view, std::shared_ptr<const JsonDocument> document) {
    const UpdateBracket bracket(view);
    JsonTreeModel& model = jsonModelOf(view);
    model.setDocument(std::move(document));
    if (model.rowCount() == 0)
        return;
    const QModelIndex root = model.index(0, 0);
    view.expand(root);
    view.selectionModel()->setCurrentIndex(root, QItemSelectionModel::ClearAndSelect);
}

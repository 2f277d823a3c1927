/*
 * Gives a combo box to screen readers as a widget with a value, one or two children and two
 * actions. The child methods all work from the list children() builds afresh on each call, so
 * indexes follow a change between editable and not editable.
 */
#include "combo_box_accessible.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

ComboBoxAccessible::ComboBoxAccessible(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QComboBox* ComboBoxAccessible::comboBox() const {
    // The cast holds because the constructor accepts nothing but a QComboBox.
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text type) const {
    if (type == QAccessible::Value) return comboBox()->currentText();
    return QAccessibleWidget::text(type);
}

// The list of entries, then the edit of an editable combo box, as Qt's own interface has them.
QList<QWidget*> ComboBoxAccessible::children() const {
    QList<QWidget*> children{comboBox()->view()};
    if (comboBox()->lineEdit()) children.append(comboBox()->lineEdit());
    return children;
}

int ComboBoxAccessible::childCount() const {
    return int(children().size());
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    const QList<QWidget*> all = children();
    // An index outside the list gives null instead of reading past its end.
    return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all[index]) : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child ? int(children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ComboBoxAccessible::doAction(const QString& actionName) {
    // Both names open the popup; another name does nothing.
    if (actionName == showMenuAction() || actionName == pressAction()) comboBox()->showPopup();
}

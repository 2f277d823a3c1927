#pragma once

#include <QAccessibleWidget>

class QComboBox;

// What screen readers see of a combo box: Qt's own interface on Linux names a combo box after its current
// text, so the method box would be read as "GET"; this one names it by its accessible name and gives the
// current text as its value, with the list of entries and the edit as its children and the popup behind
// its press action.
class ComboBoxAccessible : public QAccessibleWidget {
public:
    explicit ComboBoxAccessible(QComboBox* combo);

    QString text(QAccessible::Text type) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    QComboBox* comboBox() const;
    QList<QWidget*> children() const;
};

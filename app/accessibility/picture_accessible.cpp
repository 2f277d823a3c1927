#include "picture_accessible.h"

#include <QMetaObject>
#include <QWidget>

PictureAccessible::PictureAccessible(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Button) {}

QString PictureAccessible::text(QAccessible::Text type) const {
    const QString text = QAccessibleWidget::text(type);
    if (type == QAccessible::Name && text.isEmpty()) return widget()->toolTip();
    return text;
}

QStringList PictureAccessible::actionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

// The click comes once the action has returned: a screen reader's call through the accessibility bus
// waits for its answer, and a click may open a dialog that waits for the user.
void PictureAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::pressAction())
        QMetaObject::invokeMethod(widget(), "clicked", Qt::QueuedConnection);
}

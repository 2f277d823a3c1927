#include "picture_accessible.h"

#include "accessible_factory.h"

#include "picture_control.h"

#include <QTimer>

PictureAccessible::PictureAccessible(PictureControl* picture)
    : QAccessibleWidget(picture, QAccessible::Button) {}

void PictureAccessible::install() {
    installAccessibleFactory<PictureAccessible, PictureControl>();
}

PictureControl* PictureAccessible::picture() const {
    return static_cast<PictureControl*>(widget());
}

QString PictureAccessible::text(QAccessible::Text type) const {
    const QString text = QAccessibleWidget::text(type);
    if (type == QAccessible::Name && text.isEmpty()) return picture()->toolTip();
    return text;
}

QStringList PictureAccessible::actionNames() const {
    return {QAccessibleActionInterface::pressAction()};
}

// The click comes once the action has returned: a screen reader's call through the accessibility bus
// waits for its answer, and a click may open a dialog that waits for the user.
void PictureAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::pressAction())
        QTimer::singleShot(0, picture(), &PictureControl::clicked);
}

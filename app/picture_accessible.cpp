#include "picture_accessible.h"

#include "accessible_factory.h"

#include "picture_control.h"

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

void PictureAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::pressAction()) emit picture()->clicked();
}

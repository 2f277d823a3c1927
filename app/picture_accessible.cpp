#include "picture_accessible.h"

#include "picture_control.h"

namespace {

QAccessibleInterface* createPictureAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("PictureControl") && object && object->isWidgetType())
        return new PictureAccessible(static_cast<PictureControl*>(object));
    return nullptr;
}

} // namespace

PictureAccessible::PictureAccessible(PictureControl* picture)
    : QAccessibleWidget(picture, QAccessible::Button) {}

void PictureAccessible::install() {
    static const bool installed = [] {
        QAccessible::installFactory(createPictureAccessible);
        return true;
    }();
    Q_UNUSED(installed);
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

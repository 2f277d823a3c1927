#pragma once

#include <QAccessibleWidget>

// What screen readers see of a picture: a button named after what it does (its name, else its hint),
// whose press action does what a click does, so it can be used without a mouse. The picture itself
// still never takes the keyboard focus. It serves any widget with a `clicked()` signal.
class PictureAccessible : public QAccessibleWidget {
public:
    explicit PictureAccessible(QWidget* picture);

    QString text(QAccessible::Text type) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

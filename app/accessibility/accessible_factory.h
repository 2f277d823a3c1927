#pragma once

#include <QAccessible>

// Registers, once, a factory that gives every `Widget` (subclasses included) the interface `Interface`;
// factories registered by the program are asked before Qt's own.
template <class Interface, class Widget> void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
            if (className == QLatin1String(Widget::staticMetaObject.className()) && object &&
                object->isWidgetType())
                return new Interface(static_cast<Widget*>(object));
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}

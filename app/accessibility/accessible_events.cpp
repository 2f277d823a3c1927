/*
 * Hands each accessible event to the tap while one is set, else to Qt's updateAccessibility; a
 * function-local static holds the tap.
 */
#include "accessible_events.h"

namespace accessibleEvents {
namespace {

Tap& tap() {
    static Tap instance;
    return instance;
}

} // namespace

bool wanted() {
    return QAccessible::isActive() || tap();
}

void post(QAccessibleEvent& event) {
    if (tap())
        tap()(event);
    else
        QAccessible::updateAccessibility(&event);
}

void setTap(Tap newTap) {
    tap() = std::move(newTap);
}

} // namespace accessibleEvents

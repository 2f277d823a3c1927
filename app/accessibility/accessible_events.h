#pragma once

#include <QAccessible>

#include <functional>

// The events our own accessible interfaces send. They go to the platform's accessibility bridge, or to
// a tap that takes its place: the tests run offscreen, where there is no bridge to listen.
namespace accessibleEvents {

// Someone listens: a screen reader through the bridge, or a tap.
bool wanted();
void post(QAccessibleEvent& event);

using Tap = std::function<void(QAccessibleEvent&)>;
void setTap(Tap tap);

} // namespace accessibleEvents

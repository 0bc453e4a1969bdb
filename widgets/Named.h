#pragma once

#include <QLatin1String>

// Gives a new widget its object name (the tests find widgets by name) and returns it.
template <typename Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

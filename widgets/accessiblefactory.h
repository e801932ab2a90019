#pragma once
// The one way the widgets hand their accessible interfaces to Qt: a widget's constructor
// installs its factory through installAccessibleFactoryOnce(), which installs each factory
// once per process however many widgets of the kind are made.

#include <QAccessible>

namespace talviren {

void installAccessibleFactoryOnce(QAccessible::InterfaceFactory factory);

} // namespace talviren

/*
 * Compares factory pointers against a static list, so a repeated call returns before it reaches
 * QAccessible::installFactory().
 */
#include "widgets/accessiblefactory.h"

#include <QList>

namespace talviren {

void installAccessibleFactoryOnce(QAccessible::InterfaceFactory factory) {
    static QList<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.append(factory);
    QAccessible::installFactory(factory);
}

} // namespace talviren

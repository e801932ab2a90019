#pragma once
// The on-demand module: the part of the program that needs Qt's print support and Qt's
// SVG renderer, built as a Qt plugin of its own (ondemand/) and loaded at the first print
// or the first picture drawn as a vector, not at start-up. It is looked for beside the
// executable, then in the program's library folder of an installed system; it is loaded
// once, through QPluginLoader, and kept for the life of the program. Its root object
// implements the interfaces of the parts it serves, each declared with Q_DECLARE_INTERFACE
// beside the part (VectorPictureFactory in widgets/vectorpicture.h, PrintSystemFactory in
// report/printsystem.h), and is asked for one with onDemand<Interface>().

#include <QObject>

namespace talviren {

// The module's root object; nullptr when the module is missing or cannot be loaded (the
// first such failure is reported on the standard error once).
QObject* onDemandModule();

// The module's implementation of Interface; nullptr without the module, or when it does not
// implement Interface.
template <class Interface> Interface* onDemand() {
    return qobject_cast<Interface*>(onDemandModule());
}

} // namespace talviren

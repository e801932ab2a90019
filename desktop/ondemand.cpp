#include "desktop/ondemand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

#include <cstdio>

namespace talviren {
namespace {

const char kModuleFile[] = TALVIREN_ONDEMAND_FILE;

// Only the program's own folders: beside the executable (the build tree, a Windows
// installation), then the installed library folder, relative to the executable's.
QStringList moduleFolders() {
    const QString here = QCoreApplication::applicationDirPath();
    QStringList folders{here};
#ifdef TALVIREN_ONDEMAND_RELATIVE_DIR
    folders << QDir::cleanPath(here + QLatin1Char('/') +
                               QStringLiteral(TALVIREN_ONDEMAND_RELATIVE_DIR));
#endif
    return folders;
}

QPluginLoader* loadModule() {
    static QPluginLoader* const loaded = []() -> QPluginLoader* {
        QStringList errors;
        for (const QString& folder : moduleFolders()) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(kModuleFile);
            if (!QFileInfo::exists(path))
                continue;
            // Kept loaded: the objects it makes live as long as the program.
            auto* loader = new QPluginLoader(path);
            loader->setLoadHints(QLibrary::PreventUnloadHint);
            if (loader->instance())
                return loader;
            errors << loader->errorString();
            delete loader;
        }
        std::fprintf(stderr, "talviren: cannot load %s%s%s\n", kModuleFile,
                     errors.isEmpty() ? " (not found)" : ": ",
                     qPrintable(errors.join(QStringLiteral("; "))));
        return nullptr;
    }();
    return loaded;
}

} // namespace

QObject* onDemandModule() {
    QPluginLoader* loader = loadModule();
    return loader ? loader->instance() : nullptr;
}

} // namespace talviren

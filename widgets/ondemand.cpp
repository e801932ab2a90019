#include "widgets/ondemand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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

QLibrary* loadModule() {
    static QLibrary* const loaded = []() -> QLibrary* {
        QStringList errors;
        for (const QString& folder : moduleFolders()) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(kModuleFile);
            if (!QFileInfo::exists(path))
                continue;
            auto* library = new QLibrary(path);
            if (library->load())
                return library; // kept loaded: its objects live as long as the program
            errors << library->errorString();
            delete library;
        }
        std::fprintf(stderr, "talviren: cannot load %s%s%s\n", kModuleFile,
                     errors.isEmpty() ? " (not found)" : ": ",
                     qPrintable(errors.join(QStringLiteral("; "))));
        return nullptr;
    }();
    return loaded;
}

} // namespace

QFunctionPointer onDemandFunction(const char* name) {
    QLibrary* library = loadModule();
    return library ? library->resolve(name) : nullptr;
}

} // namespace talviren

// The on-demand module's entry points (widgets/ondemand.h): plain C names, looked up by
// the program at the first print and the first picture drawn as a vector.

#include "ondemand/qtprintsystem.h"
#include "ondemand/svgpicture.h"

extern "C" {

Q_DECL_EXPORT talviren::VectorPicture* talviren_open_vector_picture(const QString& path) {
    return talviren::openSvgPicture(path).release();
}

Q_DECL_EXPORT talviren::PrintSystem* talviren_create_print_system(const QPageLayout& layout) {
    return talviren::qtPrintSystem(layout).release();
}

} // extern "C"

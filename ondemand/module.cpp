// The on-demand module's entry points (widgets/ondemand.h): plain C names, looked up by
// the program at the first print and the first picture drawn as a vector.

#include "ondemand/qtprintsystem.h"
#ifdef TALVIREN_HAVE_SVG
#include "ondemand/svgpicture.h"
#else
#include "ondemand/recordedpicture.h"
#endif

extern "C" {

Q_DECL_EXPORT talviren::VectorPicture* talviren_open_vector_picture(const QString& path) {
#ifdef TALVIREN_HAVE_SVG
    return talviren::openSvgPicture(path).release();
#else
    return talviren::openRecordedPicture(path).release();
#endif
}

Q_DECL_EXPORT talviren::PrintSystem* talviren_create_print_system(const QPageLayout& layout) {
    return talviren::qtPrintSystem(layout).release();
}

} // extern "C"

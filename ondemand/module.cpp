// The on-demand module's root object (desktop/ondemand.h): a Qt plugin that the program
// loads at the first print and the first picture drawn as a vector, and asks for the
// interfaces it implements.

#include "ondemand/qtprintsystem.h"
#ifdef TALVIREN_HAVE_SVG
#include "ondemand/svgpicture.h"
#else
#include "ondemand/recordedpicture.h"
#endif
#include "report/printsystem.h"
#include "widgets/vectorpicture.h"

#include <QObject>
#include <QPageLayout>
#include <QtPlugin>

namespace talviren {

class OnDemandModule : public QObject, public VectorPictureFactory, public PrintSystemFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "fr.example.Talviren.OnDemand/1.0")
    Q_INTERFACES(talviren::VectorPictureFactory talviren::PrintSystemFactory)

public:
    std::unique_ptr<VectorPicture> openVectorPicture(const QString& path) override {
#ifdef TALVIREN_HAVE_SVG
        return openSvgPicture(path);
#else
        return openRecordedPicture(path);
#endif
    }
    std::unique_ptr<PrintSystem> createPrintSystem(const QPageLayout& layout) override {
        return qtPrintSystem(layout);
    }
};

} // namespace talviren

#include "module.moc"

#include "report/printsystem.h"

#include "desktop/ondemand.h"
#include "report/pagekit.h"

#include <QPageLayout>

namespace talviren {
namespace {

// Without the on-demand module (a damaged installation) there is no printer to print on.
class NoPrintSystem : public PrintSystem {
public:
    QStringList printerNames() const override { return {}; }
    QString defaultPrinterName() const override { return {}; }
    std::unique_ptr<PrintJob> openJob(const QString&, const QString&) override { return nullptr; }
};

} // namespace

std::unique_ptr<PrintSystem> systemPrintSystem() {
    if (auto* factory = onDemand<PrintSystemFactory>())
        if (std::unique_ptr<PrintSystem> system = factory->createPrintSystem(reportPageLayout()))
            return system;
    return std::make_unique<NoPrintSystem>();
}

} // namespace talviren

#include "report/printsystem.h"

#include "desktop/ondemand.h"
#include "report/pagekit.h"

#include <QPageLayout>

namespace talviren {
namespace {

// Without the on-demand module (a damaged installation) there is no printer to print on.
class NoPrintSystem : public PrintSystem {
public:
    PrinterList printers() override { return {}; }
    JobOpening openJob(const QString&, const QString&) override { return {}; }
};

} // namespace

std::unique_ptr<PrintSystem> systemPrintSystem() {
    if (auto* factory = onDemand<PrintSystemFactory>())
        if (std::unique_ptr<PrintSystem> system = factory->createPrintSystem(reportPageLayout()))
            return system;
    return std::make_unique<NoPrintSystem>();
}

} // namespace talviren

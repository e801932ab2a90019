#include "report/printsystem.h"

#include "report/pagekit.h"
#include "widgets/ondemand.h"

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
    using Create = PrintSystem* (*)(const QPageLayout&);
    const auto create = reinterpret_cast<Create>(onDemandFunction("talviren_create_print_system"));
    if (PrintSystem* system = create ? create(reportPageLayout()) : nullptr)
        return std::unique_ptr<PrintSystem>(system);
    return std::make_unique<NoPrintSystem>();
}

} // namespace talviren

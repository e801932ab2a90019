#pragma once
// The platform's printers through Qt's print support, with the CUPS queue's state where
// libcups is built in; each job set up with `layout`.

#include "report/printsystem.h"

#include <QPageLayout>

namespace talviren {

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout);

} // namespace talviren

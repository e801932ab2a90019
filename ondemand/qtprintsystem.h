#pragma once
// The platform's printers through Qt's print support; where libcups is built in, the CUPS
// server's own answers too: the printer list (and whether the server answered at all), the
// queue's state, the answer to the submission, and an explicit copy count. Each job set up
// with `layout`. Every call may wait for the print server: callers make them off the GUI
// thread.

#include "report/printsystem.h"

#include <QPageLayout>

namespace talviren {

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout);

} // namespace talviren

#pragma once
// The platform's printers through Qt's print support; where libcups is built in, the CUPS
// server's own answers too: the printer list (and whether the server answered at all), the
// queue's state, and the page's submission, which the job makes itself (the page that
// Qt's CUPS engine writes, handed over with one copy, and the server's answer to it). Each
// job set up with `layout`. Every call may wait for the print server: callers make them
// off the GUI thread.

#include "report/printsystem.h"

#include <QPageLayout>

namespace talviren {

std::unique_ptr<PrintSystem> qtPrintSystem(const QPageLayout& layout);

} // namespace talviren

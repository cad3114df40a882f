#pragma once

#include "networth/netsheet.h"

#include <QString>

class Printout;

// The net worth statement's printout: the header, the title, both lists
// side by side with their totals and the net worth, from the tables as they
// stand and the totals of the last recalculation.
namespace networth {

QString ReportTitle();

// The report's lines (the printing around them, Courier and the end of the
// job, is the caller's).
void PrintSheet(const NetSheet &sheet, const QString &header, Printout &printout);

} // namespace networth

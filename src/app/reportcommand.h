#pragma once

#include <QStringList>

class QTextStream;

// `ledgerwick report PORTFOLIO.PQS --prices PRICES.csv [--as-of YYYY-MM-DD]
// [--csv]`: the performance report of a portfolio file at the prices of a
// price list, as text like the printout or as CSV, to `out`; what went wrong
// and the prices' names that match no fund to `err`. Needs no display and
// remembers nothing. Returns 0 when done, 1 when a file cannot be read and 2
// on bad arguments.
int RunReportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

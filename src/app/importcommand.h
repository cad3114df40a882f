#pragma once

#include <QStringList>

class QTextStream;

// `ledgerwick import PORTFOLIO.PQS BROKER.csv [--dry-run] [--mapping FILE]`,
// run without a display: reads the broker's CSV file, prints what the
// import does (the reading of the file, how open columns were read, the
// summary, the new funds and every skipped row) and, without --dry-run,
// adds the ready rows as the fund menu's import does, sorts funds and
// records as Sort Records does and saves the portfolio whole. A portfolio
// file that does not exist yet is started empty.
//
// `arguments` are the words after "import". Returns the exit status: 0 when
// rows were imported (with --dry-run: would be) or every row was already in
// the portfolio, 1 when no row could be used or a file cannot be read or
// saved, 2 on bad arguments or a mapping file that cannot be read.
int RunImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The usage line that bad arguments print.
QString ImportUsage();

// The program as it ships, ended right after the main menu's first paint,
// or with LEDGERWICK_PROBE_UNTIL=printer once the printer query that follows
// that paint has been answered.
#include "app/shell.h"
#include "app/start.h"
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    const bool untilPrinter = qgetenv("LEDGERWICK_PROBE_UNTIL") == "printer";
    return RunLedgerwick(argc, argv, [untilPrinter](Shell &shell) {
        new QuitAfterFirstPaint(shell.menu(), untilPrinter ? QuitAfterFirstPaint::AfterWhatPaintQueued
                                                           : QuitAfterFirstPaint::Now);
    });
}

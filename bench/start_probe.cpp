// The program as it ships, ended right after the main menu's first paint.
#include "app/shell.h"
#include "app/start.h"
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    return RunLedgerwick(argc, argv, [](Shell &shell) { new QuitAfterFirstPaint(shell.menu()); });
}

// The program's entry: reads the command line, then starts the shell or runs a command.
#include "app/start.h"

int main(int argc, char *argv[])
{
    return RunLedgerwick(argc, argv);
}

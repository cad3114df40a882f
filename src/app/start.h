#pragma once

#include <functional>

class QApplication;
class QIcon;
class Shell;

// Keeps memory the program gives back for its next use rather than
// returning it to the system at once (a printout or a window takes a few
// megabytes at a time). The program calls it once its menu is painted, or
// before a subcommand.
void KeepFreedMemory();

// The application's name, window icon, desktop entry, style and font, and
// that only the menu's exit ends the program.
void SetUpApplication(QApplication &app);

// The program's window icon, in every size it ships.
QIcon ProgramIcon();

// Starts the shell with its backdrop and main menu, as the program does: the
// application's window icon is taken away while they are made and given
// back right after the menu's first paint (at once if the menu is hidden or
// gone before it is painted), when the heap is also told to keep freed
// memory.
void StartShell(Shell &shell);

// Runs the program: the application, the shared state, the desktop dialogs
// and the shell, started with the main menu, then the event loop until the
// menu's exit ends it. `started`, when given, sees the shell once the menu
// is loaded and shown, before the loop runs (a start-up probe watches the
// first paint from there). Returns the program's exit code.
int RunLedgerwick(int argc, char *argv[], const std::function<void(Shell &)> &started = {});

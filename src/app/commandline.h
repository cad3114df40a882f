#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QCommandLineParser;
class QTextStream;

// The program's command line: `ledgerwick [FILE]` starts the program (with a
// portfolio or a net worth statement open), `--help` and `--version` print
// and end, and each subcommand (`ledgerwick NAME ...`) runs without a
// window. Everything here decides before any application object exists, so
// the program knows whether it needs a display at all.
namespace commandline {

// The exit statuses of the program and of every subcommand.
enum ExitStatus : int {
    Done = 0,
    Failed = 1,
    BadArguments = 2,
};

// What a subcommand needs to run. None of them opens a window.
enum class Needs {
    // Only Qt Core: files, texts and figures.
    CoreOnly,
    // Fonts and QPainter (a PDF, a picture): a QApplication on the
    // offscreen platform, so it still runs without a display.
    Painting,
};

// One subcommand: `ledgerwick NAME ARGUMENTS...`.
struct Subcommand {
    QString name;
    // One line for the program's --help.
    QString summary;
    // Runs it with the arguments that follow its name on the command line;
    // returns the exit status (ExitStatus). The application object exists.
    std::function<int(const QStringList &arguments)> run;
    Needs needs = Needs::CoreOnly;
};

// The program's subcommands, in the order --help lists them.
const std::vector<Subcommand> &Subcommands();

// What a command line asks of the program.
struct Request {
    enum Kind {
        StartProgram,  // the desktop program, with `file` open when given
        RunSubcommand, // `subcommand` with `arguments`
        PrintHelp,     // `text` to standard output, status Done
        PrintVersion,  // `text` to standard output, status Done
        BadUsage,      // `text` to standard error, status BadArguments
    };
    Kind kind = StartProgram;
    QString text;
    // The file named to open at the start; empty for none.
    QString file;
    // The program only checks its install and ends (scripts/check-install).
    bool checkInstall = false;
    const Subcommand *subcommand = nullptr;
    QStringList arguments;
};

// Reads a command line (the program's name first, as in argv) against the
// subcommands given. Needs no application object.
Request Parse(const QStringList &arguments, const std::vector<Subcommand> &subcommands = Subcommands());

// The program's name, version and the texts of --help and --version.
QString ProgramName();
QString Version();

// For a subcommand's own options: parses its arguments (those after its name)
// with `parser`, to which it has added its options and positional arguments
// (a --help option is added here). Prints the subcommand's help to `out` or a
// usage message to `err`. Returns -1 when the subcommand should go on, or
// the exit status it should end with (Done after --help, BadArguments after
// a usage error).
int ParseSubcommandArguments(QCommandLineParser &parser, const QString &name, const QStringList &arguments,
                             QTextStream &out, QTextStream &err);

} // namespace commandline

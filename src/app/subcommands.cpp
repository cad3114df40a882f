// The list of the command line's commands: name, help line, runner and whether it paints.
#include "app/commandline.h"
#include "app/importcommand.h"
#include "app/reportcommand.h"

#include <QTextStream>

namespace commandline {

// One entry per subcommand: its name, its line in --help, the function that
// runs it and what it needs. Each function lives in its own file of src/app.
const std::vector<Subcommand> &Subcommands()
{
    static const std::vector<Subcommand> subcommands = {
        {QStringLiteral("import"), QStringLiteral("Imports a broker's CSV file of transactions into a portfolio file"),
         [](const QStringList &arguments) {
             QTextStream out(stdout), err(stderr);
             return RunImportCommand(arguments, out, err);
         },
         Needs::CoreOnly},
        {QStringLiteral("report"),
         QStringLiteral("Prints how each fund of a portfolio file did, valued at a list of prices"),
         [](const QStringList &arguments) {
             QTextStream out(stdout), err(stderr);
             return RunReportCommand(arguments, out, err);
         },
         Needs::CoreOnly},
    };
    return subcommands;
}

} // namespace commandline

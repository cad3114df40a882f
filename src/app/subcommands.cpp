#include "app/commandline.h"

namespace commandline {

// One entry per subcommand: its name, its line in --help, the function that
// runs it and what it needs. Each function lives in its own file of src/app.
const std::vector<Subcommand> &Subcommands()
{
    static const std::vector<Subcommand> subcommands = {
    };
    return subcommands;
}

} // namespace commandline

// Reading the command line: a file to open, --help, --version, --check-install and the commands.
#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace commandline {

namespace {

// Qt's own options, which QApplication takes off the command line itself
// (-platform offscreen, -style fusion, ...): accepted, not listed.
struct QtOption {
    const char *name;
    // Tells the parser to take the next word as the option's value. Without it, the "offscreen" of
    // "-platform offscreen" would be read as FILE and rejected.
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"display", true},
    {"geometry", true}, {"session", true}, {"style", true}, {"stylesheet", true},
    {"reverse", false}, {"nograb", false}, {"dograb", false}, {"sync", false},
};

QString UsageLine(const QString &what)
{
    // Both values go into one arg call, which replaces them in a single pass, so a "%1" inside a
    // quoted file name stays as typed.
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(ProgramName(), what);
}

// Takes a flat list of name and summary pairs. The first pass finds the widest name, the second
// pads to it: with a widest name of 6 characters, each summary starts after 2 + 6 + 2 = 10
// columns. A last name without a summary is left out.
QString Indented(const QStringList &rows)
{
    qsizetype width = 0;
    for (qsizetype i = 0; i + 1 < rows.size(); i += 2)
        width = std::max(width, rows.at(i).size());
    QString text;
    for (qsizetype i = 0; i + 1 < rows.size(); i += 2)
        text += QStringLiteral("  ") + rows.at(i).leftJustified(width + 2) + rows.at(i + 1) + u'\n';
    return text;
}

QString HelpText(const QCommandLineParser &parser, const std::vector<Subcommand> &subcommands)
{
    // The parser's own text names the executable only when an application
    // object exists; the first line is ours.
    QString options = parser.helpText();
    const qsizetype firstBreak = options.indexOf(u'\n');
    // Drops the parser's usage line and keeps the rest; a text without a line break leaves nothing
    // to keep.
    options = firstBreak < 0 ? QString() : options.mid(firstBreak + 1);
    QString text = QStringLiteral("Usage: %1 [options] [FILE]\n").arg(ProgramName());
    if (!subcommands.empty())
        text += QStringLiteral("       %1 COMMAND [arguments]\n").arg(ProgramName());
    text += options;
    if (!subcommands.empty()) {
        QStringList rows;
        for (const Subcommand &sub : subcommands)
            rows << sub.name << sub.summary;
        text += QStringLiteral("\nCommands (each runs without a window; '%1 COMMAND --help' tells more):\n")
                    .arg(ProgramName())
              + Indented(rows);
    }
    return text;
}

} // namespace

QString ProgramName()
{
    return QStringLiteral("ledgerwick");
}

QString Version()
{
    // LEDGERWICK_VERSION has to expand to a string literal, since QStringLiteral accepts nothing
    // else.
    return QStringLiteral(LEDGERWICK_VERSION);
}

namespace {

// Held in one object so that the options added to a parser are the same ones later passed to
// isSet.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the program's version and ends.")};
    QCommandLineOption checkInstall{
        QStringLiteral("check-install"),
        QStringLiteral("Starts without a display, says whether the help pages and samples are found, and ends.")};
};

// Both parsers in Parse go through here, so the two passes accept the same options.
void SetUp(QCommandLineParser &parser, const Options &options)
{
    parser.setApplicationDescription(
        QStringLiteral("Ledgerwick: savings, retirement, mortgage and loan calculators, a net worth statement\n"
                       "and an investment manager. FILE is a portfolio (.PQS), opened in the investment\n"
                       "manager, or a net worth statement (.PQW), opened in the net worth statement."));
    // -platform, -style and the like are single-dash words, as Qt spells them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(options.help);
    parser.addOption(options.version);
    parser.addOption(options.checkInstall);
    for (const QtOption &qt : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        // Naming a value is what makes QCommandLineOption expect one.
        if (qt.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    // This feeds the help text only; the parser does not enforce the number of files, so Parse
    // counts them itself.
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A portfolio (.PQS) or net worth statement (.PQW) to open."),
                                 QStringLiteral("[FILE]"));
}

} // namespace

// Reads the line twice: first to look for a subcommand, then, if there is none, as options and a
// file. The first element of arguments must be the program's name, which the parser skips.
Request Parse(const QStringList &arguments, const std::vector<Subcommand> &subcommands)
{
    const Options options;
    Request request;
    {
        // What follows a subcommand's name is the subcommand's own.
        QCommandLineParser first;
        SetUp(first, options);
        // Makes the first plain word end option parsing, so in "ledgerwick COMMAND --help" the
        // --help is left for the command instead of printing the program's own help.
        first.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
        // A failed parse is not reported here; the second pass meets the same line and words the
        // error. A --help or --version placed before the command wins over it.
        if (first.parse(arguments) && !first.isSet(options.help) && !first.isSet(options.version)
            && !first.positionalArguments().isEmpty()) {
            const QStringList positional = first.positionalArguments();
            for (const Subcommand &sub : subcommands) {
                if (sub.name == positional.first()) {
                    request.kind = Request::RunSubcommand;
                    // Points into the caller's vector, which must outlive the request and not be
                    // changed while it is in use.
                    request.subcommand = &sub;
                    request.arguments = positional.mid(1);
                    return request;
                }
            }
        }
    }
    // Otherwise options may come before or after the file.
    QCommandLineParser parser;
    SetUp(parser, options);
    if (!parser.parse(arguments)) {
        request.kind = Request::BadUsage;
        request.text = UsageLine(parser.errorText());
        return request;
    }
    // Help is checked before version, and both before the files are counted, so "--help a b"
    // prints the help rather than a complaint.
    if (parser.isSet(options.help)) {
        request.kind = Request::PrintHelp;
        request.text = HelpText(parser, subcommands);
        return request;
    }
    if (parser.isSet(options.version)) {
        request.kind = Request::PrintVersion;
        request.text = QStringLiteral("Ledgerwick %1\n").arg(Version());
        return request;
    }

    const QStringList positional = parser.positionalArguments();
    // Recorded beside the kind rather than as a kind of its own, so it can be combined with a
    // file.
    request.checkInstall = parser.isSet(options.checkInstall);
    if (positional.size() > 1) {
        request.kind = Request::BadUsage;
        request.text = UsageLine(QStringLiteral("one file at a time: '%1' is one too many.").arg(positional.at(1)));
        return request;
    }
    if (positional.size() == 1) {
        const QString file = positional.first();
        // Upper-casing makes "home.pqs" as good as "home.PQS". The suffix is what follows the last
        // dot, and the file need not exist for this test.
        const QString suffix = QFileInfo(file).suffix().toUpper();
        if (suffix != QLatin1String("PQS") && suffix != QLatin1String("PQW")) {
            // A bare word may be a mistyped command, so the message mentions commands when there
            // are any. A word with a dot or slash, such as "notes.txt", is treated as a file name.
            const QString what = subcommands.empty() || file.contains(u'.') || file.contains(u'/')
                                     ? QStringLiteral("'%1' is neither a portfolio (.PQS) nor a net worth "
                                                      "statement (.PQW).")
                                           .arg(file)
                                     : QStringLiteral("'%1' is no command, nor a portfolio (.PQS) or net worth "
                                                      "statement (.PQW).")
                                           .arg(file);
            request.kind = Request::BadUsage;
            request.text = UsageLine(what);
            return request;
        }
        request.file = file;
    }
    return request;
}

// Adds the help option to a parser that already holds the subcommand's own options, then parses. A
// result of -1 tells the caller to go on and read its options from the parser; Done or
// BadArguments means the output has been written and the command should end with that code.
int ParseSubcommandArguments(QCommandLineParser &parser, const QString &name, const QStringList &arguments,
                             QTextStream &out, QTextStream &err)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    parser.addOption(help);
    const QString program = ProgramName() + u' ' + name;
    // The parser skips the first element as the executable's name, so one is put in front; without
    // it the first real argument would be lost.
    if (!parser.parse(QStringList{program} + arguments)) {
        err << QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, parser.errorText());
        err.flush();
        return BadArguments;
    }
    if (parser.isSet(help)) {
        // The parser's own usage line names the executable only when an
        // application object knows it; what follows the name is kept.
        const QString text = parser.helpText();
        const qsizetype firstBreak = text.indexOf(u'\n');
        const QString parserUsage = firstBreak < 0 ? text : text.left(firstBreak);
        // Skips "Usage: " and finds the space after the executable's name. In "Usage: prog
        // [options] FILE" the colon is at 5, the search starts at 7 and stops at 11, so "
        // [options] FILE" is kept behind the subcommand's full name.
        const qsizetype afterName = parserUsage.indexOf(u' ', parserUsage.indexOf(u':') + 2);
        const QString usage = QStringLiteral("Usage: ") + program + (afterName < 0 ? QString() : parserUsage.mid(afterName));
        out << usage << u'\n' << (firstBreak < 0 ? QString() : text.mid(firstBreak + 1));
        out.flush();
        return Done;
    }
    return -1;
}

} // namespace commandline

// The import command: a broker's CSV file into a portfolio file, without a display.
#include "app/importcommand.h"

#include "app/commandline.h"
#include "format/csvfile.h"
#include "format/portfoliofile.h"
#include "portfolio/filing.h"
#include "portfolio/importcsv.h"
#include "portfolio/portfoliostate.h"
#include "portfolio/tables.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace ic = portfolio::importcsv;

QString ImportUsage()
{
    return QStringLiteral("Usage: ledgerwick import PORTFOLIO.PQS BROKER.csv [--dry-run] [--mapping FILE]");
}

// Works on a copy of the portfolio in memory and writes the file only at Save, near the end, so a
// return before that leaves the file on disk as it was.
int RunImportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Imports a broker's CSV file of transactions into a portfolio file: prints what the import "
                       "does, then adds the ready rows, sorts funds and records and saves the portfolio."));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"),
                                          QStringLiteral("Prints what the import would do and changes nothing."));
    const QCommandLineOption mappingOption(
        QStringLiteral("mapping"),
        QStringLiteral("Reads the columns' roles, the type values' codes and how open columns are read from FILE."),
        QStringLiteral("FILE"));
    parser.addOption(dryRunOption);
    parser.addOption(mappingOption);
    parser.addPositionalArgument(QStringLiteral("PORTFOLIO.PQS"),
                                 QStringLiteral("The portfolio file (started empty when there is none)."));
    parser.addPositionalArgument(QStringLiteral("BROKER.csv"), QStringLiteral("The broker's CSV export."));
    // The parser must know its options and positional arguments by now. A result of 0 or more is
    // the exit status to end with, after help or a usage error; -1 means go on.
    const int status = commandline::ParseSubcommandArguments(parser, QStringLiteral("import"), arguments, out, err);
    if (status >= 0)
        return status;
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
        err << ImportUsage() << Qt::endl;
        return commandline::BadArguments;
    }
    const bool dryRun = parser.isSet(dryRunOption);
    const QString mappingPath = parser.value(mappingOption);
    // An empty value, as in "--mapping=", is refused here. The tests further down take an empty
    // path to mean that no mapping was asked for, so the import would otherwise run on the guessed
    // mapping alone.
    if (parser.isSet(mappingOption) && mappingPath.isEmpty()) {
        err << ImportUsage() << Qt::endl;
        return commandline::BadArguments;
    }
    const QString &portfolioPath = files[0];
    const QString &csvPath = files[1];

    QString mappingText;
    if (!mappingPath.isEmpty()) {
        QFile f(mappingPath);
        // A mapping file over 1 MiB (1048576 bytes) is refused with the same message as one that
        // cannot be opened, before any of it is read into memory.
        if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024) {
            err << "The mapping file " << mappingPath << " cannot be read." << Qt::endl;
            return 2;
        }
        mappingText = QString::fromUtf8(f.readAll());
    }

    PortfolioState state;
    portfolio::CreateTables(state);
    // Only a path where nothing exists starts a new portfolio. A file that exists but cannot be
    // read ends the command, since going on with empty tables would let Save write over it.
    if (QFileInfo::exists(portfolioPath)) {
        std::optional<portfoliofile::Tables> t = portfoliofile::ReadFile(portfolioPath);
        if (!t) {
            err << portfolioPath << ": " << portfolio::LoadFailedMessage().text << Qt::endl;
            return 1;
        }
        // The counts and the tables belong together and are taken over as a set; the file's
        // ItemCount is the state's FundCount. The tables are moved, so t must not be used after
        // this.
        state.RecCount = t->RecCount;
        state.FundCount = t->ItemCount;
        state.NumTable = std::move(t->NumTable);
        state.RecVars = std::move(t->RecVars);
        state.FundNames = std::move(t->FundNames);
    } else {
        out << portfolioPath << " does not exist yet: the records go into a new portfolio." << Qt::endl;
    }

    const csvfile::ReadResult read = csvfile::ReadFile(csvPath);
    if (!read.table) {
        err << csvPath << ": " << ic::RefusalText(read.refusal) << Qt::endl;
        return 1;
    }
    const csvfile::Table &table = *read.table;
    // The guess from the table stands when no mapping file is given. With one, the guess is handed
    // to MappingFromText along with the text, and the result replaces it whole.
    ic::Mapping mapping = ic::GuessMapping(table).mapping;
    if (!mappingPath.isEmpty()) {
        QString why;
        const std::optional<ic::Mapping> m = ic::MappingFromText(mappingText, mapping, &why);
        if (!m) {
            err << "The mapping file " << mappingPath << " cannot be read: " << why << Qt::endl;
            return 2;
        }
        mapping = *m;
    }

    // The plan is made against the loaded portfolio, and its report is printed before anything is
    // decided, so a dry run and a refused import show the same lines as a real one.
    const ic::Plan plan = ic::MakePlan(state, table, mapping);
    for (const QString &line : ic::ReportLines(table, plan))
        out << line << Qt::endl;

    // An empty plan counts as success only when duplicates alone account for it: 3 duplicates and
    // no skipped row return 0, but 3 duplicates and 1 skipped row return 1, as does a file with no
    // rows.
    if (plan.records.empty()) {
        if (plan.duplicates > 0 && plan.skippedCount == 0) {
            out << "Every row is already in the portfolio: nothing to import." << Qt::endl;
            return 0;
        }
        err << "No row of " << csvPath << " can be imported." << Qt::endl;
        return 1;
    }
    const int count = int(plan.records.size());
    // This comes after the test for an empty plan, so a dry run with nothing to import ends with
    // the same status as a real run.
    if (dryRun) {
        out << "Dry run: " << count << (count == 1 ? " record" : " records")
            << " would be imported; nothing was changed." << Qt::endl;
        return 0;
    }
    std::optional<Message> sortMessage;
    // ApplyPlan works on the state in memory. When it fails, that state is dropped on return and
    // never reaches the file.
    if (!ic::ApplyPlan(state, plan, &sortMessage)) {
        err << "The import failed; " << portfolioPath << " was not changed." << Qt::endl;
        return 1;
    }
    // A message from the sort is passed on to the user but does not stop the save.
    if (sortMessage)
        out << sortMessage->text << Qt::endl;
    // The success line is printed only after this has worked, so "Imported" means that the file
    // has been written.
    if (!portfoliofile::Save(portfolioPath, portfolio::FileTables(state))) {
        err << portfolio::SaveFailedMessage(portfolioPath).text << Qt::endl;
        return 1;
    }
    out << "Imported " << count << (count == 1 ? " record" : " records") << " into " << portfolioPath << "."
        << Qt::endl;
    return 0;
}

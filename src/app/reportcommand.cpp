/*
 * Prints the performance of a portfolio's funds to a text stream, valued at prices from a list.
 * The arguments are checked first, then the portfolio and the price list are read, and prices are
 * matched to funds by name. ComputePerformance turns these into one report, which is written
 * either as CSV or as pages of text. Results go to out and complaints to err, and a failure on the
 * way ends the command before any of the report is written.
 */
#include "app/reportcommand.h"

#include "app/commandline.h"
#include "core/printout.h"
#include "format/portfoliofile.h"
#include "format/pricelist.h"
#include "portfolio/performance.h"
#include "portfolio/portfoliostate.h"
#include "portfolio/tables.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

int RunReportCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    using namespace commandline;
    const QString name = QStringLiteral("report");
    const QString program = ProgramName() + u' ' + name;
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints how each fund of a portfolio did and at what yearly rate, valued at the prices of "
                       "PRICES.csv\n(per line a fund's name and its price with a decimal point)."));
    const QCommandLineOption prices(QStringLiteral("prices"), QStringLiteral("The current prices, by fund name."),
                                    QStringLiteral("PRICES.csv"));
    const QCommandLineOption asOf(QStringLiteral("as-of"),
                                  QStringLiteral("The valuation date (today when not given)."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption csv(QStringLiteral("csv"), QStringLiteral("Writes CSV instead of the printed text."));
    parser.addOption(prices);
    parser.addOption(asOf);
    parser.addOption(csv);
    parser.addPositionalArgument(QStringLiteral("PORTFOLIO.PQS"), QStringLiteral("The portfolio file."));
    // Anything but -1 is a final status, with the help or the usage message already printed.
    const int parsed = ParseSubcommandArguments(parser, name, arguments, out, err);
    if (parsed >= 0)
        return parsed;

    // Prints the complaint and hands back the status, so a caller can write "return usage(...)".
    // Both texts go in through one arg call, so a "%1" typed by the user and quoted in what is not
    // replaced.
    auto usage = [&](const QString &what) {
        err << QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, what);
        err.flush();
        return int(BadArguments);
    };
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("which portfolio? Name a .PQS file."));
    if (positional.size() > 1)
        return usage(QStringLiteral("one portfolio at a time: '%1' is one too many.").arg(positional.at(1)));
    // The parser treats --prices as optional, so its presence has to be checked here.
    if (!parser.isSet(prices))
        return usage(QStringLiteral("--prices PRICES.csv is needed: the current price of each fund."));
    QDate valuationDate = QDate::currentDate();
    if (parser.isSet(asOf)) {
        const QString text = parser.value(asOf);
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        // The pattern checks the form and QDate the calendar: "2024-2-3" fails the pattern, while
        // "2024-02-30" passes it but gives an invalid date. Both end in the same message.
        valuationDate = iso.match(text).hasMatch() ? QDate::fromString(text, Qt::ISODate) : QDate();
        if (!valuationDate.isValid())
            return usage(QStringLiteral("--as-of '%1' is no date written YYYY-MM-DD.").arg(text));
    }

    const QString portfolioPath = positional.first();
    std::optional<portfoliofile::Tables> tables = portfoliofile::ReadFile(portfolioPath);
    if (!tables) {
        err << QStringLiteral("%1: '%2' cannot be read as a portfolio file.\n").arg(program, portfolioPath);
        err.flush();
        return Failed;
    }
    const pricelist::PriceListResult list = pricelist::ReadPriceListFile(parser.value(prices));
    // A list that cannot be read has no prices but carries the reason, which goes into the
    // message.
    if (!list.prices) {
        err << QStringLiteral("%1: '%2' cannot be read as a list of prices: %3.\n")
                   .arg(program, parser.value(prices), list.error);
        err.flush();
        return Failed;
    }

    PortfolioState state;
    portfolio::CreateTables(state);
    // The counts must go with the tables they describe, and ItemCount becomes FundCount. The
    // tables are moved out, so the file's copy is not to be used afterwards.
    state.RecCount = tables->RecCount;
    state.FundCount = tables->ItemCount;
    state.NumTable = std::move(tables->NumTable);
    state.RecVars = std::move(tables->RecVars);
    state.FundNames = std::move(tables->FundNames);

    // Names are matched as the file and the portfolio write them, blanks
    // around them aside.
    portfolio::Prices byFund;
    for (const pricelist::PriceLine &line : *list.prices) {
        bool found = false;
        // Funds count from 1. The search does not stop at the first match, so funds that share a
        // name all get the price. When the list names a fund twice the later line wins: 10.00 and
        // then 12.00 leave 12.00.
        for (int f = 1; f <= state.FundCount; ++f) {
            if (state.FundNames(0, f).trimmed() == line.name.trimmed()) {
                byFund[f] = line.price;
                found = true;
            }
        }
        // An unknown name is only a warning. It goes to err so that it does not end up in a report
        // sent to a file.
        if (!found)
            err << QStringLiteral("%1: row %2 of the prices: no fund is named '%3'; its price is ignored.\n")
                       .arg(program)
                       .arg(line.line)
                       .arg(line.name);
    }

    portfolio::PerformanceReport report;
    // Amounts too large for the currency type end the command with a message and status Failed.
    // Nothing has been written to out by then, so no half report is left behind.
    try {
        report = portfolio::ComputePerformance(state, byFund, valuationDate);
    } catch (const CurrencyOverflow &) {
        err << QStringLiteral("%1: a figure of '%2' is too large to be reckoned.\n").arg(program, portfolioPath);
        err.flush();
        return Failed;
    }
    if (parser.isSet(csv)) {
        out << QString::fromUtf8(portfolio::PerformanceCsv(report));
        // The notes go to err, which leaves only CSV in out for a program that reads it.
        for (const QString &note : report.notes)
            err << note << u'\n';
    } else {
        // This device keeps the pages as lists of lines instead of printing them. They are read
        // back only after EndPrintout has closed the printout.
        TextPrintDevice device;
        qint16 linesPerPage = 59;
        Printout printout(device, 0, linesPerPage);
        portfolio::PrintPerformance(report, QFileInfo(portfolioPath).fileName(), QString(), printout);
        EndPrintout(printout);
        // Pages of the printout, a form feed between them.
        const QList<QStringList> &pages = device.pages();
        // Three pages give two form feeds, with none before the first page or after the last.
        for (qsizetype k = 0; k < pages.size(); ++k) {
            if (k > 0)
                out << u'\f';
            for (const QString &line : pages.at(k))
                out << line << u'\n';
        }
    }
    // Both streams are flushed so that buffered text is passed on before the status is returned.
    out.flush();
    err.flush();
    return Done;
}

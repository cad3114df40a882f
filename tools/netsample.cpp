// Writes the sample net worth statement, NetSampl.PQW, through the
// program's own worksheet and file writer: the lines are typed into the
// tables, recalculated (which fills the Sub Total lines) and saved.
//   ledgerwick_netsample samples/NetSampl.PQW
#include "networth/filing.h"
#include "networth/worksheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <utility>

namespace {

using Line = std::pair<const char *, double>;
// This value never reaches the sheet: fill() knows such a line by its name and skips the amount.
constexpr double kSubTotal = 0;   // the amount of a Sub Total line is computed

// Rows count from 1 and each line takes the next one, Sub Total lines included, so the order of
// the list is the order in the statement.
void fill(BoundedTable<Cell> &table, std::initializer_list<Line> lines)
{
    int row = 1;
    for (const auto &[name, amount] : lines) {
        table(row, NetTables::NameCol) = Cell(QString::fromUtf8(name));
        // The comparison is exact, capitals and space included; a line named otherwise gets its
        // amount written as a plain figure.
        if (QLatin1String(name) != QLatin1String("Sub Total"))
            table(row, NetTables::AmountCol) = Cell(amount);
        ++row;
    }
}

} // namespace

// Returns 2 for a wrong argument count and 1 when recalculating or saving reports a failure, whose
// text goes to stderr.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: ledgerwick_netsample FILE\n";
        return 2;
    }
    NetSheet sheet;
    fill(sheet.NetAssets, {
                              {"Chequing account", 4250},
                              {"Savings account", 12800},
                              {"Term deposits", 25000},
                              {"Sub Total", kSubTotal},
                              {"Retirement savings plan", 86400},
                              {"Brokerage account", 31275.5},
                              {"Sub Total", kSubTotal},
                              {"House", 285000},
                              {"Car", 14500},
                              {"Furniture and contents", 9000},
                              {"Sub Total", kSubTotal},
                          });
    fill(sheet.NetLiabilities, {
                                   {"Mortgage", 172350},
                                   {"Car loan", 8900},
                                   {"Credit card", 1245.75},
                                   {"Line of credit", 3500},
                                   {"Sub Total", kSubTotal},
                               });
    // This has to come before the save, because fill() left the Sub Total amounts unset. A failure
    // here ends the run with no file written.
    if (const auto failure = networth::RecalcSheet(sheet)) {
        err << failure->text << '\n';
        return 1;
    }
    // SaveSheet() takes folder and name apart, the folder with its closing slash:
    // samples/NetSampl.PQW run from /work becomes /work/samples/ and NetSampl.PQW.
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    if (const auto failure = networth::SaveSheet(sheet, file.absolutePath() + QLatin1Char('/'), file.fileName())) {
        err << failure->text << '\n';
        return 1;
    }
    return 0;
}

#pragma once

#include "calc/calcstate.h"
#include "core/modes.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Printout;

// The mortgage and loan tables: the level monthly payment that repays a
// principal at a nominal annual rate compounded a chosen number of times a
// year, and the schedule of interest, principal and balance over the term.
namespace mortgage {

inline constexpr int MortgageMode = appmode::Mortgage;
inline constexpr int LoanMode = appmode::Loan;

// What differs between the two modes.
struct ModeTable {
    QString caption;           // the form's caption
    QString principalLabel;    // Label1
    QString termLabel;         // Label3
    int principalPreset;
    int termPreset;
    QStringList termList;      // InTerm's list
    int termLimit;             // the longest term accepted
    QString limitMessage;      // shown for a longer term
    QString periodHeading;     // grid column 0
    int monthsPerLine;         // months that one table line covers
    QString chartTitle;
    QString reportTitle;       // the printout's title line and its column
    int reportTitleColumn;
    QString reportPrincipal;   // the printout's input captions
    QString reportTerm;
    QString reportHeading;     // the printout's column headings
};

// The mode's table; anything but LoanMode is the mortgage mode.
const ModeTable &Mode(int mode);

// The interest rate's list, the same in both modes.
QStringList RateList();

// How often the nominal rate is compounded: A periods a year of B months each.
struct Compounding {
    int perYear;          // A
    int monthsPerPeriod;  // B
    bool operator==(const Compounding &) const = default;
};

// Comperiod's list, in order, and the choice shown when the form opens.
QStringList CompoundingList();
QString CompoundingAtOpen();
// The choice that Comperiod's text names, or none for any other text.
std::optional<Compounding> CompoundingFromText(const QString &text);

// The three input boxes, top to bottom: InPrincipal, InRate, InTerm.
QList<BoxSpec> Boxes(int mode);

// The schedule grid as the form opens: 4 columns, 22 rows.
GridSpec GridSetup(int mode);

// The rows the grid gets for a term: T + 4, but at least 22.
int GridRows(int term);

// The help panel's text in the mode, lines joined by "\n".
QString HelpText(int mode);

// Sizes the tables at form open: InputVals 0..5, NumTable 0..5 x 0..500,
// ReportText 0..3, all empty or zero.
void SizeTables(CalcState &state);

// The monthly rate equivalent to the nominal annual rate r (a fraction, held
// in single precision) compounded as chosen: (1 + r / A)^(1 / B) - 1.
double MonthlyRate(float r, Compounding compounding);

// The level monthly payment that repays the principal over the term (years
// in the mortgage mode, months in the loan mode) at the nominal rate in
// percent. The discount factor uses 1 + r / A rounded to single precision,
// as the payment always has. Not finite when the rate or the term is 0.
double MonthlyPayment(Currency principal, Currency ratePercent, Currency term, int mode,
                      Compounding compounding);

// The payment rounded to cents, halves upwards, times 12.
double YearOfPayments(double monthlyPayment);

// The texts of the three green labels; empty until Calculate gets that far.
struct ResultLabels {
    QString monthlyPayment;  // InMonthPI
    QString yearPayments;    // TotYear
    QString allPayments;     // AllPayments
};

// Calculate after the help panel was closed and the results reset: sizes and
// empties the grid for the term, checks the term limit, computes the payment
// and the schedule into NumTable from InputVals 1 to 3 and the compounding
// named by Comperiod's text, fills the grid in one batch (the periods and the
// Total line two rows below them) and sets ChartRows and ChartTitle. The green
// labels' texts are left in `labels` as far as the calculation got. Returns
// the message to show when it stops early; whatever it had written by then
// stays.
std::optional<Message> Calculate(CalcState &state, TextGrid &grid, int mode,
                                 const QString &compoundingText, ResultLabels &labels);

// What the printout takes from the form besides its state: the mode,
// Comperiod's text and the green labels as they show.
struct ReportInputs {
    int mode = MortgageMode;
    QString compounding;
    ResultLabels labels;
};

// The printout's own lines: the 21-line head, one line per period of the
// term in InputVals 3, with page breaks, and the Total line. It prints what
// the table and the labels hold, whether or not Calculate ran since the
// inputs changed.
void Report(const CalcState &state, const ReportInputs &shown, Printout &printout);

} // namespace mortgage

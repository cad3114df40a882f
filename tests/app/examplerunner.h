/*
 * Turns a calculator's name and a list of typed entries into the grid, labels and messages its
 * calculation leaves. The run() function looks up the boxes, sizes the tables and stores the
 * presets, then for each step lays the typed figures over them and calculates on the same state
 * and grid. The calculator's name selects the branch in boxesOf(), sizeTables() and run() alike,
 * so a new calculator needs its place in all three. A wrong example ends the run through the error
 * text, whereas a calculator's own message is collected and the next step still runs.
 */
#pragma once

// Runs a worked example of the manual through the calculators' own
// routines, as the form would after the figures were typed into its boxes:
// every box starts at its preset, the typed ones are read as a box reads
// them, and Calculate fills a grid and the result labels.
#include "calc/capital.h"
#include "calc/compound.h"
#include "calc/mortgage.h"
#include "calc/planner401k.h"
#include "calc/retirement.h"
#include "calc/savings.h"
#include "calc/yearamount.h"
#include "state/appstate.h"
#include "core/textgrid.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// When one step names the same box twice, the later figure overwrites the earlier; for a choice,
// choiceOf() returns the first match.
struct ExampleEntry {
    QString box;   // the input box's name, or a choice: Comperiod, Option, NamInv
    QString typed; // what the reader types or picks
    int step = 1;  // entries of step 2 are typed after the first Calculate
};

// Labels are keyed by name and so show the last step that set them, while messages add up over the
// steps. With an error set, the grid and labels may already be partly filled.
struct ExampleOutcome {
    MemoryGrid grid;
    QMap<QString, QString> labels; // the result labels by name
    QStringList messages;          // what Calculate said, if anything
    QString error;                 // the example itself is wrong (no such calculator or box)
};

namespace examples {

// An empty list means the name is unknown, which is how run() detects it. Names are compared
// exactly, including case.
inline QList<BoxSpec> boxesOf(const QString &calc)
{
    if (calc == QLatin1String("savings") || calc == QLatin1String("comparisons"))
        return savings::Boxes();
    if (calc == QLatin1String("planner401k"))
        return planner401k::Boxes();
    if (calc == QLatin1String("retirement-percentage"))
        return retirement::Boxes(retirement::Percentage);
    if (calc == QLatin1String("retirement-fixed"))
        return retirement::Boxes(retirement::FixedAmount);
    if (calc == QLatin1String("capital"))
        return capital::Boxes();
    if (calc == QLatin1String("compound"))
        return compound::Boxes();
    if (calc == QLatin1String("mortgage"))
        return mortgage::Boxes(mortgage::MortgageMode);
    if (calc == QLatin1String("loan"))
        return mortgage::Boxes(mortgage::LoanMode);
    if (calc == QLatin1String("yearamount"))
        return yearamount::Boxes();
    return {};
}

inline void sizeTables(const QString &calc, AppState &state, MemoryGrid &grid)
{
    // The yearamount calculator has no tables of its own here and borrows those of savings, with
    // the same grid headings.
    if (calc == QLatin1String("savings") || calc == QLatin1String("yearamount")) {
        savings::SizeTables(state.Calc);
        grid.applyTexts(savings::GridSetup(savings::CalculationsMode));
    } else if (calc == QLatin1String("comparisons")) {
        savings::SizeTables(state.Calc);
        grid.applyTexts(savings::GridSetup(savings::ComparisonsMode));
    } else if (calc == QLatin1String("planner401k")) {
        planner401k::SizeTables(state.Calc);
        grid.applyTexts(planner401k::GridSetup());
    } else if (calc.startsWith(QLatin1String("retirement"))) {
        // The prefix covers both retirement names, which share tables and grid; only their boxes
        // and Calculate mode differ.
        retirement::SizeTables(state.Calc);
        grid.applyTexts(retirement::GridSetup());
    } else if (calc == QLatin1String("capital")) {
        capital::SizeTables(state.Calc);
        grid.applyTexts(capital::GridSetup());
    } else if (calc == QLatin1String("compound")) {
        compound::SizeTables(state.Calc);
        grid.applyTexts(compound::GridSetup());
    } else if (calc == QLatin1String("mortgage")) {
        mortgage::SizeTables(state.Calc);
        grid.applyTexts(mortgage::GridSetup(mortgage::MortgageMode));
    } else if (calc == QLatin1String("loan")) {
        mortgage::SizeTables(state.Calc);
        grid.applyTexts(mortgage::GridSetup(mortgage::LoanMode));
    }
}

// The step must match exactly, so a choice made for step 1 is not inherited by step 2 when that
// step is asked for. No match gives an empty text.
inline QString choiceOf(const QList<ExampleEntry> &entries, const char *name, int step)
{
    for (const ExampleEntry &e : entries)
        if (e.box == QLatin1String(name) && e.step == step)
            return e.typed;
    return QString();
}

inline void run(const QString &calc, const QList<ExampleEntry> &entries, ExampleOutcome &out)
{
    const QList<BoxSpec> boxes = boxesOf(calc);
    if (boxes.isEmpty()) {
        out.error = QStringLiteral("no calculator ") + calc;
        return;
    }
    // A fresh state for each run keeps one example's figures out of the next.
    AppState state;
    sizeTables(calc, state, out.grid);
    for (const BoxSpec &box : boxes)
        state.Calc.InputVals[box.field] = box.preset;
    // This replaces the preset just stored, and comes before the typed entries so that a typed
    // capital still wins.
    if (calc == QLatin1String("retirement-fixed"))
        state.Calc.InputVals[retirement::CapitalField] = retirement::FixedAmountCapital();

    // Declared outside the step loop, so the calls of every step are handed the same variable
    // rather than a new 0.
    int comparisons = 0;
    // Starting from 1 makes an example without entries calculate once on its presets. With entries
    // for steps 1 and 3 only, step 2 calculates again on unchanged figures.
    int steps = 1;
    for (const ExampleEntry &e : entries)
        steps = std::max(steps, e.step);
    for (int step = 1; step <= steps; ++step) {
        for (const ExampleEntry &e : entries) {
            // Choices are no input boxes and would fail the lookup below; they are read through
            // choiceOf() instead.
            if (e.step != step || e.box == QLatin1String("Comperiod") || e.box == QLatin1String("Option")
                || e.box == QLatin1String("NamInv"))
                continue;
            const auto box = std::find_if(boxes.begin(), boxes.end(),
                                          [&](const BoxSpec &b) { return b.name == e.box; });
            if (box == boxes.end()) {
                out.error = calc + QStringLiteral(" has no box ") + e.box;
                return;
            }
            // Boxes not typed in this step keep their value from the preset or an earlier step. A
            // figure out of range can throw CurrencyOverflow, which is not caught here and leaves
            // run().
            state.Calc.InputVals[box->field] = Currency::fromText(e.typed);
        }
        std::optional<Message> message;
        if (calc == QLatin1String("savings"))
            message = savings::Calculate(state.Calc, out.grid, savings::CalculationsMode, comparisons);
        else if (calc == QLatin1String("comparisons"))
            message = savings::Calculate(state.Calc, out.grid, savings::ComparisonsMode, comparisons);
        else if (calc == QLatin1String("planner401k"))
            message = planner401k::Calculate(state.Calc, out.grid);
        else if (calc == QLatin1String("retirement-percentage"))
            message = retirement::Calculate(state.Calc, out.grid, retirement::Percentage);
        else if (calc == QLatin1String("retirement-fixed"))
            message = retirement::Calculate(state.Calc, out.grid, retirement::FixedAmount);
        else if (calc == QLatin1String("capital"))
            message = capital::Calculate(state.Calc, out.grid);
        else if (calc == QLatin1String("compound"))
            message = compound::Calculate(state.Calc, out.grid, choiceOf(entries, "NamInv", step), comparisons);
        else if (calc == QLatin1String("mortgage") || calc == QLatin1String("loan")) {
            // Taken from step 1 whatever the current step, unlike NamInv above, so the compounding
            // holds for the whole example.
            const QString period = choiceOf(entries, "Comperiod", 1);
            QString listed;
            for (const QString &item : mortgage::CompoundingList())
                if (item.trimmed() == period)
                    listed = item;
            if (listed.isEmpty()) {
                out.error = QStringLiteral("no compounding ") + period;
                return;
            }
            mortgage::ResultLabels labels;
            message = mortgage::Calculate(state.Calc, out.grid,
                                          calc == QLatin1String("loan") ? mortgage::LoanMode : mortgage::MortgageMode,
                                          listed, labels);
            out.labels[QStringLiteral("InMonthPI")] = labels.monthlyPayment;
            out.labels[QStringLiteral("TotYear")] = labels.yearPayments;
            out.labels[QStringLiteral("AllPayments")] = labels.allPayments;
        } else if (calc == QLatin1String("yearamount")) {
            const QStringList options = yearamount::OptionCaptions();
            // The caption must match exactly; its position is the option number, and -1 means it
            // is not in the list.
            const int option = int(options.indexOf(choiceOf(entries, "Option", 1)));
            if (option < 0) {
                out.error = QStringLiteral("no option ") + choiceOf(entries, "Option", 1);
                return;
            }
            const std::optional<Currency> amount =
                yearamount::CalcYearAmount(state.Calc, yearamount::PeriodsPerYear(option));
            // Without an amount the label is present but empty. This branch sets no message and
            // leaves the grid with its headings alone.
            out.labels[QStringLiteral("YearAmount")] = amount ? yearamount::ResultText(*amount) : QString();
        }
        if (message)
            out.messages.append(message->text);
    }
}

} // namespace examples

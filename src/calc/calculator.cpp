// The list of the calculators: each one's description, built from its domain.
#include "calc/calculator.h"

#include "calc/capital.h"
#include "calc/compound.h"
#include "calc/mortgage.h"
#include "calc/planner401k.h"
#include "calc/retirement.h"
#include "calc/savings.h"

#include <stdexcept>

namespace calculator {

namespace {

// Builds both savings calculators, which share their boxes, table sizes and layout; the mode picks
// the key, texts, grid and menu button. The description is kept in a static list long after this
// call returns, so `calculate` captures the mode by value.
Description savingsCalculator(int mode)
{
    const bool comparisons = mode == savings::ComparisonsMode;
    Description d;
    // Find looks a calculator up by this key and returns the first match, so each key must be
    // unique in the list.
    d.key = comparisons ? QStringLiteral("comparisons") : QStringLiteral("savings");
    d.historicName = QStringLiteral("CalcInpt");
    // The anchor is copied from historicName, which therefore has to be set first; the same order
    // holds in the other builders.
    d.helpAnchor = comparisons ? QStringLiteral("CalcInpt-comparisons") : d.historicName;
    d.menuButton = comparisons ? QStringLiteral("SavingComp") : QStringLiteral("Savings");
    d.appMode = qint16(mode);
    d.mode = mode;
    d.caption = savings::Caption(mode);
    d.boxes = savings::Boxes();
    d.grid = savings::GridSetup(mode);
    d.helpText = savings::HelpText(mode);
    d.sizeTables = savings::SizeTables;
    // The comparison count comes from the session at each calculation. It cannot be stored here,
    // since descriptions are constant and shared by every use of the calculator.
    d.calculate = [mode](CalcState &s, Handover &, TextGrid &g, Session &session) {
        return savings::Calculate(s, g, mode, session.comparisonCount);
    };
    d.reportTitle = savings::ReportTitle(mode);
    // Unlike `calculate`, the report captures nothing and takes the mode from the handover's
    // AppMode, so that must still be this calculator's mode when the report is printed.
    d.report = [](const CalcState &s, const Handover &h, const Session &, Printout &p) {
        savings::Report(s, h.AppMode, p);
    };
    // Both modes use the same chart kind. ChartSeriesOf stops at the first match, so they must
    // also agree on the series.
    d.chartKind = chartkind::Savings;
    d.chartSeries = ChartSeries::EndOfEachYear;

    // Six labels beside their boxes, top to bottom; each box stands 405
    // twips below the top of its label. The form adds its Year button.
    FormLayout &l = d.layout;
    l.left = 45;
    l.top = 330;
    // The row order, not the number in the name, decides the order of the inputs: Label5 comes
    // first and Label1 second.
    const struct {
        const char *name;
        const char *caption;
        int top;
    } labels[] = {
        {"Label5", " Amount of  Lump Sum       Invested at Start.", 45},
        {"Label1", " Annual Amount Invested   each Year.", 900},
        {"Label8", " Increase the annual         Investment rate(%) by", 1755},
        {"Label2", " Annual Interest/Growth     Rate (%).", 2610},
        {"Label3", " Time in Years.", 3465},
        {"Label4", " Adjust for Annual             Inflation Rate (%).                        ", 4320},
    };
    // For example, Label1 at top 900 puts its box at 1305. The box ends at 1620, inside the label,
    // which ends at 1680, and the next label starts at 1755.
    for (const auto &label : labels)
        l.inputs << InputPlace{QLatin1String(label.name), QLatin1String(label.caption),
                               {45, label.top, 2265, 780}, {90, label.top + 405, 2175, 315}};
    l.grid = {2385, -45, 7125, 6000};
    // The help panel has the grid's left edge and width, so it covers the results when shown.
    l.help = {2385, 0, 7125, 5955};
    l.barName = QStringLiteral("Label7");
    // The bar runs from 5940 to 6360, and the buttons stand on it from 5985 to at most 6305.
    // Moving the bar means moving all five buttons.
    l.bar = {0, 5940, 9480, 420};
    // The letter after & is the button's Alt shortcut. X, P, S, H and C are all different, and a
    // changed caption must keep them so.
    l.exit = {QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), {225, 5985, 1500, 315}};
    l.print = {QStringLiteral("Prt"), QStringLiteral("To &Printer"), {2340, 5985, 1320, 315}};
    l.graphs = {QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), {4050, 5985, 1445, 320}};
    l.helpButton = {QStringLiteral("Help1"), QStringLiteral("&Help"), {6030, 5985, 1445, 320}};
    l.calc = {QStringLiteral("Calc"), QStringLiteral("&Calculate"), {7830, 5985, 1445, 320}};
    return d;
}

// This planner has a single form, so mode and appMode keep their defaults and the functions need
// only the state and the grid or printout.
Description planner401kCalculator()
{
    Description d;
    d.key = QStringLiteral("planner401k");
    d.historicName = QStringLiteral("PlanK");
    d.helpAnchor = d.historicName;
    d.menuButton = QStringLiteral("Plan401K");
    d.caption = planner401k::Caption();
    d.boxes = planner401k::Boxes();
    d.grid = planner401k::GridSetup();
    d.helpText = planner401k::HelpText();
    d.sizeTables = planner401k::SizeTables;
    d.calculate = [](CalcState &s, Handover &, TextGrid &g, Session &) { return planner401k::Calculate(s, g); };
    // The report title is a text of its own here, so a change to the caption does not reach the
    // printout.
    d.reportTitle = QStringLiteral("Investment Growth - 401K Plan");
    d.report = [](const CalcState &s, const Handover &, const Session &, Printout &p) { planner401k::Report(s, p); };
    d.chartKind = chartkind::Plan401k;
    d.chartSeries = ChartSeries::EndOfEachYear;

    // Eight labels, top to bottom; each box stands 270 twips below the top
    // of its label, at the label's right.
    FormLayout &l = d.layout;
    l.left = 45;
    l.top = 330;
    const struct {
        const char *name;
        const char *caption;
        int top;
    } labels[] = {
        {"Label1", " Current balance in the 401(k)  account.", 90},
        {"Label2", " Your current annual salary.", 810},
        {"Label3", " Your annual 401(k) rate(%) of  contribution.", 1530},
        {"Label4", " The Company contribution       rate(%).", 2250},
        {"Label5", " Estimated rate(%) of annual     salary raise.", 2970},
        {"Label6", " Annual rate(%)  of return on     your 401(k).", 3690},
        {"Label7", " Estimated rate(%) of annual     inflation.", 4410},
        {"Label8", " The number of years to           retirement.", 5130},
    };
    // Label2 at top 810 puts its box at 1080, ending at 1365 inside the label's 1410. The box's
    // right edge, 1215 + 1380 = 2595, stays within the label's 2670. The labels are 720 apart, and
    // the last ends at 5730, above the bar at 5940.
    for (const auto &label : labels)
        l.inputs << InputPlace{QLatin1String(label.name), QLatin1String(label.caption),
                               {45, label.top, 2625, 600}, {1215, label.top + 270, 1380, 285}};
    // Of the layouts built here, this is the one that sets textBoxes, labelFont, emptyOnDelete and
    // systemButtons. The others rely on FormLayout's defaults, so changing a default changes them.
    l.textBoxes = true;
    l.labelFont = true;
    l.emptyOnDelete = true;
    l.gridName = QStringLiteral("Grid7");
    l.grid = {2745, 0, 6765, 5955};
    l.help = {2745, 0, 6765, 5955};
    l.barName = QStringLiteral("Label9");
    l.bar = {0, 5940, 9480, 420};
    l.systemButtons = true;
    l.exit = {QStringLiteral("Exitbut1"), QStringLiteral("E&xit to Menu"), {135, 5985, 1445, 320}};
    l.print = {QStringLiteral("Prt"), QStringLiteral("To &Printer"), {2250, 5985, 1320, 320}};
    l.graphs = {QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), {4230, 5985, 1410, 320}};
    l.helpButton = {QStringLiteral("Help1"), QStringLiteral("&Help"), {6075, 5985, 1365, 320}};
    l.calc = {QStringLiteral("Calc"), QStringLiteral("&Calculate"), {8100, 5985, 1230, 320}};
    return d;
}

// Builds one description for each withdrawal choice. Both share the help anchor, table sizes,
// caption and report title; the key, boxes, help text, one label and the chart depend on the
// choice.
Description retirementCalculator(int choice)
{
    const bool fixed = choice == retirement::FixedAmount;
    Description d;
    d.key = fixed ? QStringLiteral("retirement-fixed") : QStringLiteral("retirement-percentage");
    d.historicName = QStringLiteral("Income");
    d.helpAnchor = d.historicName;
    // The Fixed Amount choice is made on the form, by its option button.
    d.menuButton = fixed ? QString() : QStringLiteral("Retirement");
    d.mode = choice;
    d.caption = retirement::Caption();
    d.boxes = retirement::Boxes(choice);
    d.grid = retirement::GridSetup();
    d.helpText = retirement::HelpText(choice);
    d.sizeTables = retirement::SizeTables;
    d.calculate = [choice](CalcState &s, Handover &, TextGrid &g, Session &) {
        return retirement::Calculate(s, g, choice);
    };
    d.reportTitle = retirement::Caption();
    d.report = [](const CalcState &s, const Handover &h, const Session &, Printout &p) {
        retirement::Report(s, h.AppMode, p);
    };
    // The two choices plot different series, so they need different chart kinds. If they shared
    // one, ChartSeriesOf would answer EndOfEachYear for both, because the Percentage entry comes
    // first in the list.
    d.chartKind = retirement::ChartKind(choice);
    d.chartSeries = fixed ? ChartSeries::StartOfEachYear : ChartSeries::EndOfEachYear;

    // Four labels, top to bottom; each box stands 495 twips below the top of
    // its label. The form adds the withdrawal choices.
    FormLayout &l = d.layout;
    // The captions are QStrings here because the third one is made by DrawnLabel for the choice.
    // Label4 stands above Label3, so again the rows and not the names give the order.
    const struct {
        const char *name;
        QString caption;
        int top;
    } labels[] = {
        {"Label1", QStringLiteral(" Current Value of your         Investment on Retirement"), 90},
        {"Label2", QStringLiteral(" Annual Interest/Growth      Rate (%)."), 1125},
        {"Label4", retirement::DrawnLabel(choice), 2160},
        {"Label3", QStringLiteral(" Time in Years."), 3195},
    };
    // Label4 at top 2160 puts its box at 2655, ending at 3015, just inside the label's end at
    // 3075.
    for (const auto &label : labels)
        l.inputs << InputPlace{QLatin1String(label.name), label.caption, {90, label.top, 2355, 915},
                               {180, label.top + 495, 2175, 360}};
    l.largeBoxFont = true;
    l.gridName = QStringLiteral("Grid2");
    l.grid = {2520, -45, 6990, 5985};
    l.help = {2520, 0, 6990, 5955};
    l.barName = QStringLiteral("Label6");
    l.bar = {0, 5940, 9475, 420};
    l.exit = {QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), {225, 5985, 1545, 320}};
    // Control names differ between calculators: the print button is Ptr here, Prt in the savings
    // layout and Ptr3 in the mortgage one. Code that needs a button should go through the layout's
    // field, not a fixed name.
    l.print = {QStringLiteral("Ptr"), QStringLiteral("To &Printer"), {2205, 5985, 1455, 320}};
    l.graphs = {QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), {4095, 5985, 1500, 320}};
    l.helpButton = {QStringLiteral("Help2"), QStringLiteral("&Help"), {5985, 5985, 1455, 320}};
    l.calc = {QStringLiteral("Calc"), QStringLiteral("&Calculate"), {7740, 5985, 1455, 320}};
    return d;
}

// Has one form and no mode. The caption also serves as the report title, so changing
// capital::Caption changes both.
Description capitalCalculator()
{
    Description d;
    d.key = QStringLiteral("capital");
    d.historicName = QStringLiteral("CalCaptl");
    d.helpAnchor = d.historicName;
    d.menuButton = QStringLiteral("HowMuch");
    d.caption = capital::Caption();
    d.boxes = capital::Boxes();
    d.grid = capital::GridSetup();
    d.helpText = capital::HelpText();
    d.sizeTables = capital::SizeTables;
    d.calculate = [](CalcState &s, Handover &, TextGrid &g, Session &) { return capital::Calculate(s, g); };
    d.reportTitle = capital::Caption();
    d.report = [](const CalcState &s, const Handover &, const Session &, Printout &p) { capital::Report(s, p); };
    d.chartKind = chartkind::Capital;
    d.chartSeries = ChartSeries::EndOfEachYear;

    // Three labels, top to bottom; each box stands 495 twips below the top
    // of its label.
    FormLayout &l = d.layout;
    const struct {
        const char *name;
        const char *caption;
        int top;
    } labels[] = {
        {"Label5", " Amount of Capital I want   on Retirement.", 135},
        {"Label2", " Annual Interest/Growth     Rate (%).", 1125},
        {"Label3", " At the end of how many    Years.", 2160},
    };
    // Label2 at top 1125 puts its box at 1620, ending at 1980 within the label's 2040.
    for (const auto &label : labels)
        l.inputs << InputPlace{QLatin1String(label.name), QLatin1String(label.caption),
                               {45, label.top, 2265, 915}, {90, label.top + 495, 2175, 360}};
    l.largeBoxFont = true;
    l.grid = {2385, -45, 7125, 5985};
    // The panel starts 45 twips to the right of the grid but is 45 narrower, so both end at 9510.
    l.help = {2430, 0, 7080, 5955};
    l.barName = QStringLiteral("Label7");
    l.bar = {0, 5940, 9480, 420};
    l.exit = {QStringLiteral("ExitButton"), QStringLiteral("E&xit to Menu"), {270, 5985, 1545, 330}};
    l.print = {QStringLiteral("Prt"), QStringLiteral("To &Printer"), {2250, 5985, 1320, 320}};
    l.graphs = {QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), {4050, 5985, 1500, 320}};
    l.helpButton = {QStringLiteral("Help1"), QStringLiteral("&Help"), {5985, 5985, 1410, 320}};
    l.calc = {QStringLiteral("Calc"), QStringLiteral("&Calculate"), {7830, 5985, 1320, 320}};
    return d;
}

// Alone among the builders, this one leaves the layout at its defaults, so the places of its
// controls cannot be read from the description.
Description compoundCalculator()
{
    Description d;
    d.key = QStringLiteral("compound");
    d.historicName = QStringLiteral("FindComp");
    d.helpAnchor = d.historicName;
    d.menuButton = QStringLiteral("Compound");
    d.caption = compound::Caption();
    d.boxes = compound::Boxes();
    d.grid = compound::GridSetup();
    d.helpText = compound::HelpText();
    d.sizeTables = compound::SizeTables;
    // Besides the grid, the calculation works with the session's text and comparison count, so
    // both must be in place before it runs.
    d.calculate = [](CalcState &s, Handover &, TextGrid &g, Session &session) {
        return compound::Calculate(s, g, session.text, session.comparisonCount);
    };
    d.reportTitle = QStringLiteral("Annual Compounding Comparisons");
    d.report = [](const CalcState &s, const Handover &, const Session &, Printout &p) { compound::Report(s, p); };
    d.chartKind = compound::ChartKind;
    d.chartSeries = ChartSeries::EndOfEachYear;
    return d;
}

// Builds the mortgage and the loan calculator from one set of functions. What differs between them
// comes from the mode: the captions, boxes, grid, help text and two of the three input labels.
Description mortgageCalculator(int mode)
{
    const bool loan = mode == mortgage::LoanMode;
    Description d;
    d.key = loan ? QStringLiteral("loan") : QStringLiteral("mortgage");
    d.historicName = QStringLiteral("CdnMort");
    d.helpAnchor = loan ? QStringLiteral("CdnMort-loan") : d.historicName;
    d.menuButton = loan ? QStringLiteral("LoanPmt") : QStringLiteral("Canadian");
    d.appMode = qint16(mode);
    d.mode = mode;
    d.caption = mortgage::Mode(mode).caption;
    d.boxes = mortgage::Boxes(mode);
    d.grid = mortgage::GridSetup(mode);
    d.helpText = mortgage::HelpText(mode);
    // The compounding choices and the one selected at opening are set only by this builder. The
    // selected text travels in the session, where both the calculation and the report read it.
    d.textChoices = mortgage::CompoundingList();
    d.textAtOpen = mortgage::CompoundingAtOpen();
    d.sizeTables = mortgage::SizeTables;
    d.calculate = [mode](CalcState &s, Handover &, TextGrid &g, Session &session) {
        mortgage::ResultLabels labels;
        const std::optional<Message> message = mortgage::Calculate(s, g, mode, session.text, labels);
        // The order matters: the report picks these up by position, 0 for the monthly payment, 1
        // for the year's and 2 for all payments. They are stored even when Calculate returns a
        // message.
        session.results = {labels.monthlyPayment, labels.yearPayments, labels.allPayments};
        return message;
    };
    // Copies the caption, which must be set before this line.
    d.reportTitle = d.caption;
    d.report = [mode](const CalcState &s, const Handover &, const Session &session, Printout &p) {
        const QStringList &r = session.results;
        // Before the first calculation the session may hold no results. A missing position then
        // gives an empty string, where QList's own at() requires a valid index.
        const auto at = [&r](int i) { return i < r.size() ? r.at(i) : QString(); };
        mortgage::Report(s, mortgage::ReportInputs{mode, session.text, {at(0), at(1), at(2)}}, p);
    };
    d.chartKind = chartkind::Mortgage;
    d.chartSeries = ChartSeries::StartOfEachYear;

    // Three labels with their boxes below them, top to bottom; the
    // principal is a plain text box. The form adds the compounding periods
    // and the result labels.
    FormLayout &l = d.layout;
    const mortgage::ModeTable &modeTable = mortgage::Mode(mode);
    // The first two boxes stand 405 twips below the top of their labels (450 - 45 and 1350 - 945),
    // the third only 360 (2205 - 1845). The closing `true` marks the principal as the plain text
    // box; the other two leave that flag at its default.
    l.inputs = {
        {QStringLiteral("Label1"), modeTable.principalLabel, {135, 45, 2265, 825}, {180, 450, 2175, 360}, true},
        {QStringLiteral("Label2"), QStringLiteral(" Annual Interest Rate (%)."), {135, 945, 2265, 825},
         {180, 1350, 2175, 360}},
        {QStringLiteral("Label3"), modeTable.termLabel, {135, 1845, 2265, 780}, {180, 2205, 2175, 360}},
    };
    l.gridName = QStringLiteral("Grid4");
    l.grid = {2520, -45, 6990, 5985};
    l.help = {2520, 0, 6990, 5955};
    l.barName = QStringLiteral("Label7");
    l.bar = {0, 5940, 9480, 420};
    l.exit = {QStringLiteral("ExitButt"), QStringLiteral("E&xit to Menu"), {360, 5985, 1545, 320}};
    l.print = {QStringLiteral("Ptr3"), QStringLiteral(" To &Printer"), {2340, 5985, 1455, 320}};
    l.graphs = {QStringLiteral("Graphs"), QStringLiteral("&Show Graph"), {4185, 5985, 1500, 320}};
    l.helpButton = {QStringLiteral("Help4"), QStringLiteral("&Help"), {5985, 5985, 1455, 320}};
    l.calc = {QStringLiteral("Calc4"), QStringLiteral("&Calculate"), {7785, 5985, 1455, 320}};
    return d;
}

} // namespace

// The list is built on the first call and never changed afterwards, so references to its entries
// stay valid until the program ends. A new calculator is added by one more entry here.
const QList<Description> &Calculators()
{
    // The order counts wherever two entries share a chart kind, because ChartSeriesOf takes the
    // first.
    static const QList<Description> all = {
        savingsCalculator(savings::CalculationsMode),
        savingsCalculator(savings::ComparisonsMode),
        planner401kCalculator(),
        retirementCalculator(retirement::Percentage),
        retirementCalculator(retirement::FixedAmount),
        capitalCalculator(),
        compoundCalculator(),
        mortgageCalculator(mortgage::MortgageMode),
        mortgageCalculator(mortgage::LoanMode),
    };
    return all;
}

// The key must match exactly, including case. An unknown key throws instead of returning an empty
// description, so callers never have to test the result.
const Description &Find(const QString &key)
{
    // The loop variable must stay a reference: a copy would be gone when the function returns,
    // while the list's own entry lives on.
    for (const Description &d : Calculators())
        if (d.key == key)
            return d;
    throw std::out_of_range("no calculator " + key.toStdString());
}

// Searches by chart kind alone. Mortgage and loan share a kind, as do the two savings modes, and
// each pair has the same series, so the first match is right for both. A kind that no calculator
// carries gives None.
ChartSeries ChartSeriesOf(qint16 chartKind)
{
    for (const Description &d : Calculators())
        if (d.chartKind == chartKind)
            return d.chartSeries;
    return ChartSeries::None;
}

} // namespace calculator

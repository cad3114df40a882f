#pragma once

#include "portfolio/recordstable.h"

#include "portfolio/portfoliostate.h"
#include "core/celltyping.h"
#include "core/message.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The current value of all funds: the current prices typed cell by cell,
// every fund's shares, book value and cost summed from its records and
// valued at its price, the table of the results and its report text.
namespace portfolio {

// AppMode when CheckEmptyFunds found a fund without records.
inline constexpr qint16 EmptyFundMode = 10;

// The highest row of the price grid that takes a price.
inline constexpr int PriceRowLimit = 30;

// Finds the first fund without a record (a fund with no name is passed over
// while there are records), sets the handover's AppMode to 10 and returns
// its message.
std::optional<Message> CheckEmptyFunds(const PortfolioState &state, Handover &handover);

// The price grid as the form opens: two columns of 35 rows, the names
// widened by 3220 twips and the prices by 1000, right-aligned, with their
// headings.
GridSpec PriceGridSetup();

// Opening the prices form: the prices kept from the last visit stay unless
// fund 1 has none, and every other figure of FundTotals goes back to 0.
void OpenPrices(PortfolioState &state);

// The price grid's rows below the heading: each fund's name and its price,
// when it has one.
QList<QStringList> PriceRows(const PortfolioState &state);

// What the user has typed into the price grid: the cell selected and the
// characters typed into it since.
struct PriceEntry {
    int PriceRow = 1;
    int PriceCol = 1;
    QString TypedPrice;
};

// What the form does after a key in the price grid: the shared outcome of
// typing into a cell; the form writes `cellText` into the selected cell.
using PriceKeyOutcome = celltyping::KeyOutcome;

// A cell selected by a click or an arrow key: typing starts afresh there.
void PriceCellSelected(PriceEntry &entry, int row, int col);
// A character typed (Enter is 13, Backspace 8) into the price grid.
PriceKeyOutcome PriceCharTyped(PortfolioState &state, PriceEntry &entry, QChar ch);
// The Delete key: as Backspace, without the row limit's message.
PriceKeyOutcome PriceDeleted(PortfolioState &state, PriceEntry &entry);

// The help of the prices form.
Message PricesHelp();

// Calculate's first steps: every fund's shares, book value and cost summed
// from its records into its column; a fund that holds shares but has no price returns
// "Check missing entry" with the sums set back to 0.
std::optional<Message> SumFunds(PortfolioState &state);

// Values every fund at its price: the current totals, gains and their
// percentages in FundTotals with their sums in column 31, the table of the
// results, and the report in ReportText 1 (and 2 from the 12th fund on). A
// fund whose records sell more shares than it held is marked "* " before
// its name, in the table and the report, and named in the table's note.
TableContent FillValueTable(PortfolioState &state);

// The mark of a fund whose records sell more shares than it held.
QString OversoldMark();
// The note that names the oversold funds; nothing when there are none.
std::optional<Message> OversoldNote(const QStringList &funds);

} // namespace portfolio

#pragma once

#include "calc/calcstate.h"
#include "core/handover.h"
#include "core/boxspec.h"
#include "core/message.h"
#include "core/modes.h"
#include "core/textgrid.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Printout;

// One calculator, described once: what its form shows, what its Calculate
// and its report do and what its chart plots. The form, the main menu, the
// chart form and the tests read these descriptions from Calculators().
namespace calculator {

// What a form holds between its Calculates besides the calculator's state.
struct Session {
    int comparisonCount = 0;  // comparison rows so far (savings comparisons, compound growth)
    QString text;             // the input that is no number box: an investment's name, a compounding period
    QStringList results;      // result texts shown beside the grid, as they show (the mortgage's labels)
};

// A place on a form, in twips.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A number box and the label above or beside it.
struct InputPlace {
    QString labelName;
    QString caption;
    Place label;
    Place box;
    bool textBox = false;  // a plain text box, whatever the form's other boxes are
};

struct ButtonPlace {
    QString name;
    QString caption;
    Place place;
};

// Where the shared controls of a calculator's form stand: the labelled
// boxes, the grid with the help text over it, and the bar of buttons. A
// form that holds nothing else is built from this alone; a form with
// controls of its own adds them between the boxes and the grid, or places
// everything itself and leaves this empty.
struct FormLayout {
    int left = 60;
    int top = 345;
    QList<InputPlace> inputs;   // in the order of the boxes
    bool textBoxes = false;     // plain text boxes instead of combo boxes with their lists
    bool largeBoxFont = false;  // the boxes take the form's 9.75 point font
    bool labelFont = false;     // the form itself takes the labels' 8.25 point font
    bool emptyOnDelete = false; // Delete empties the whole box
    QString gridName = QStringLiteral("Grid1");
    Place grid;
    Place help;
    QString barName;
    Place bar;
    bool systemButtons = false; // the bar's buttons keep the system's colour, in the 9.75 point font
    ButtonPlace exit, print, graphs, helpButton, calc;
    bool isEmpty() const { return inputs.isEmpty(); }
};

struct Description {
    QString key;              // the calculator's own name: "savings", "loan", ...
    QString historicName;     // the form's objectName, which tests and the manual know it by
    QString helpAnchor;       // its section in the manual, which F1 opens
    QString menuButton;       // the main menu button that opens it; empty when another mode of a form
    std::optional<qint16> appMode;  // what the menu leaves in AppMode for the form
    int mode = 0;             // the calculator's own mode or choice
    QString caption;
    QList<BoxSpec> boxes;     // the number boxes, top to bottom
    GridSpec grid;
    QString helpText;
    QStringList textChoices;  // the choices of Session::text, when it is chosen from a list
    QString textAtOpen;       // Session::text as the form opens
    std::function<void(CalcState &)> sizeTables;
    // Calculate after the shared preamble (help closed, results reset); the
    // handover holds the mode the form was opened in and takes an answer
    // for the next dialog.
    std::function<std::optional<Message>(CalcState &, Handover &, TextGrid &, Session &)> calculate;
    QString reportTitle;      // the print job's title, also a PDF's suggested name
    std::function<void(const CalcState &, const Handover &, const Session &, Printout &)> report;
    qint16 chartKind = chartkind::Portfolio;
    ChartSeries chartSeries = ChartSeries::None;
    FormLayout layout;
};

// The nine calculators: each mode of a form with two is one of them.
const QList<Description> &Calculators();

// The calculator of a key; throws std::out_of_range for a key not in the list.
const Description &Find(const QString &key);

// The series the chart of a ChartKind plots; None for the portfolio and
// any kind no calculator draws.
ChartSeries ChartSeriesOf(qint16 chartKind);

} // namespace calculator

#pragma once

class QString;
class QWidget;

// What a screen reader learns of the program's windows.
namespace a11y {

// Gives every input box of a window that has no name yet the text of the
// label it stands in or beside, and makes that label its buddy, so that the
// box is spoken by its label and the relation between the two exists too.
// A box without a label keeps what the form named it.
void NameBoxesByLabels(QWidget *window);

// Sets the Tab order of a window's controls by their places: the controls
// above the button bar (whose top is barTop pixels) column by column, left
// to right and each column top to bottom, then the bar's buttons left to
// right.
void TabInPlaceOrder(QWidget *window, int barTop);

// Makes the program's forms report as frames (not as fillers) and its chart
// as a chart; runs once, before the first interface is asked for.
void InstallRoles();

// A label's text as it is spoken: the runs of blanks that lay it out on the
// form taken out.
QString Spoken(const QString &caption);

} // namespace a11y

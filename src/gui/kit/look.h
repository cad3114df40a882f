#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

class QStyle;
class QLabel;
class QLineEdit;
class QWidget;

// The program's look: colours written &H00BBGGRR& (blue, green, red), places
// and sizes in twips (15 to a pixel at 96 DPI) and the two font families.
namespace look {

inline constexpr quint32 Blue = 0x00FF0000;
inline constexpr quint32 Yellow = 0x0000FFFF;
inline constexpr quint32 Cyan = 0x00FFFF00;
inline constexpr quint32 Green = 0x0000FF00;
inline constexpr quint32 Grey = 0x00C0C0C0;

// A colour written in the BBGGRR order.
QColor color(quint32 bbggrr);

inline constexpr int TwipsPerPixel = 15;
int px(int twips);
QRect twipsRect(int left, int top, int width, int height);

// "MS Sans Serif" with the families that stand in for it on Linux.
QFont sansSerif(double points, bool bold = true);
// "Courier New", which Liberation Mono replaces with the same metrics.
QFont courierNew(double points, bool bold = true);
// "Arial", falling back to Liberation Sans (same metrics).
QFont arial(double points, bool bold = true);
// "Times New Roman", falling back to Liberation Serif (same metrics).
QFont timesNewRoman(double points, bool bold = false);

inline constexpr double FormPoints = 9.75;
inline constexpr double LabelPoints = 8.25;

// Gives the widget's palette role the colour (Window for forms and labels,
// Base for input boxes, Button for buttons); children inherit it. The text
// drawn on that background gets its colour too (black on the light colours,
// white on blue), and a disabled control's text a grey that still reads.
void setRoleColor(QWidget *widget, int role, quint32 bbggrr);

// The text colour that reads best on a background: black or white.
QColor textOn(const QColor &background);
// The dimmer text of a disabled control on a background, with a contrast of
// at least DisabledContrast.
QColor disabledTextOn(const QColor &background);
inline constexpr double DisabledContrast = 6.0;

// The program's widget style: Fusion with a clear focus frame, two pixels
// of black inside the button or box that has the focus.
QStyle *createStyle();
inline constexpr int FocusFrameWidth = 2;

// Shows a figure in a label whole: the label's font shrinks, a half point at
// a time, until the figure fits its width, and grows back to `points` for a
// figure that fits. A figure is never shown cut.
void showFigure(QLabel *label, const QString &figure, double points);
// The same for an input box and the text it holds.
void fitBoxFont(QLineEdit *box, double points);
// Sizes a label to its text as adjustSize() does. A label of plain text on
// one line, with no margin, indent or access key, has its text measured
// once, where QLabel measures it three times over; any other label is left
// to adjustSize().
void fitLabelToText(QLabel *label);
// Shows a text the program writes into a box whole, though the box takes
// fewer characters when typed into (the box's typing limit stays in its
// TypingLimitProperty).
void showBoxText(QLineEdit *box, const QString &text);
inline constexpr char TypingLimitProperty[] = "typingLimit";

} // namespace look

#pragma once

#include "core/currency.h"

#include <QString>
#include <QStringList>

// The program's picture format for numbers.
//  "#"  a digit place shown only when significant (no leading zeros);
//  "0"  a digit place always shown;
//  ",," between digit places: thousands separators in the whole part;
//  "."  followed by digit places: that many decimals;
//  "%"  the value times 100, followed by a percent sign.
// The value is rounded to the shown decimals, halves away from zero; a
// negative value gets a leading "-". Extra leading "#" places change nothing.
// FormatPicture(0, "###") is empty; FormatPicture(0.5, "###.00") is ".50".
QString FormatPicture(Currency value, const QString &pattern);
// A double is first taken to 15 significant digits, as it would be shown,
// and then rounded to the pattern's decimals. Every finite double is shown in
// full; an infinite or NaN value shows as "Overflow".
QString FormatPicture(double value, const QString &pattern);

// The text right-aligned in a field of n characters: preceded by as many
// blanks as make up n, or cut to its first n characters when longer.
QString RightAlign(const QString &text, int n);

// A figure right-aligned in a field of n characters. A figure is never cut,
// since its first characters would read as another number: one longer than
// its field keeps every character and one blank before it, so it stays apart
// from whatever stands before it and pushes the rest of its line along.
// Texts (names, headings) are cut with RightAlign as before.
QString RightAlignFigure(const QString &figure, int n);

// True when a text ending in `before` followed directly by one starting
// with `after` would run a figure into the field after it: two figures into
// one number ("175,755.49392,206.66"), or a figure into a name or a caption
// ("10,000,000.00Mortgage"). A figure ends in a digit, a period or a percent
// sign; what follows it touches it unless it starts with a blank, or with
// the percent sign that belongs to the figure.
bool FiguresWouldTouch(QChar before, QChar after);

// Fields joined into one text, as they are printed one after the other. A
// field that starts right where a figure ends (a figure that fills its
// field exactly, or one wider than it) would run into it: one blank goes
// between them, and the rest of the line moves along.
QString JoinFields(const QStringList &fields);

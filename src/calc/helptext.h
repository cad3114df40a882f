#pragma once

#include <QString>

#include <span>

// The calculators' help texts: lines placed, by the empty lines after
// them, beside the input boxes they explain, and the closing mark.
namespace helptext {

// One line of a help text and the number of empty lines that follow it.
struct Line {
    const char *text;
    int emptyAfter;
};

// Appends a line and its line break, then its empty lines.
void AppendLine(QString &text, const QString &line, int emptyAfter);
// Appends every line with its empty lines.
void AppendLines(QString &text, std::span<const Line> lines);
// The closing mark far to the right, with no line break after it.
QString End();

} // namespace helptext

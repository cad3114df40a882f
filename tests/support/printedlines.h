#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// The expected lines of a printout, written out by hand in the tests.

inline QString blanks(int n)
{
    return QString(qMax(0, n), QLatin1Char(' '));
}

// A printed line from its segments, each starting at its column (column 1
// is the first).
inline QString line(std::initializer_list<std::pair<int, QString>> segments)
{
    QString text;
    for (const auto &[column, segment] : segments)
        text += blanks(column - 1 - int(text.size())) + segment;
    return text;
}

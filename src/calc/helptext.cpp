// The calculators' help texts, placed beside the boxes they explain.
#include "calc/helptext.h"

namespace helptext {

void AppendLine(QString &text, const QString &line, int emptyAfter)
{
    text += line;
    text += QString(emptyAfter + 1, QLatin1Char('\n'));
}

void AppendLines(QString &text, std::span<const Line> lines)
{
    for (const Line &line : lines)
        AppendLine(text, QString::fromLatin1(line.text), line.emptyAfter);
}

QString End()
{
    return QString(50, QLatin1Char(' ')) + QStringLiteral("End");
}

} // namespace helptext

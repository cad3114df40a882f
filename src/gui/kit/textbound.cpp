// Widths of plain texts bounded without shaping them.
#include "gui/kit/textbound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// Bounds the width of printable ASCII text from cached measurements: of hands out one object per
// font, and bound rounds what exactBound sums from advance and widening. The first request for a
// character or a pair measures it with the font's metrics; later texts in that font reuse the
// figure.
TextBound &TextBound::of(const QFont &font)
{
    static std::vector<std::unique_ptr<TextBound>> kept;
    for (const auto &b : kept)
        if (b->m_font == font)
            return *b;
    kept.push_back(std::unique_ptr<TextBound>(new TextBound(font)));
    return *kept.back();
}

int TextBound::bound(const QString &text)
{
    const double width = exactBound(text);
    if (width < 0)
        return -1;
    // Rounded as the font's metrics round a width: the advances are
    // whole 64ths of a pixel, so the sum is exact.
    return int(std::floor(width + 0.5));
}

double TextBound::exactBound(const QString &text)
{
    double width = 0;
    char16_t before = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F)
            return -1;
        width += advance(u);
        if (before)
            width += widening(before, u);
        before = u;
    }
    return width;
}

TextBound::TextBound(const QFont &font) : m_font(font), m_metrics(font)
{
    // -1 marks a figure that is not measured yet.
    m_advance.fill(-1);
    m_widening.fill(-1);
}

double TextBound::advance(char16_t u)
{
    double &a = m_advance[u];
    if (a < 0)
        a = m_metrics.horizontalAdvance(QChar(u));
    return a;
}

double TextBound::widening(char16_t a, char16_t b)
{
    // Each first character has a row of 128 entries: A (65) before V (86) is entry 65 * 128 + 86 =
    // 8406.
    double &w = m_widening[std::size_t(a) * 128 + b];
    if (w < 0) {
        const QChar pair[] = {QChar(a), QChar(b)};
        w = std::max(0.0, m_metrics.horizontalAdvance(QString(pair, 2)) - advance(a) - advance(b));
    }
    return w;
}

#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <array>

// The most a text of plain ASCII can measure, without shaping it: its
// characters' advances together, plus what kerning adds between each two
// of them where it widens (kerning that narrows, and ligatures, only take
// away). The advances and each pair's kerning are measured once per font,
// when first needed; a text with any other character has no bound (-1) and
// must be measured. A grid or list of a thousand texts then shapes only the
// few that may not fit, not all of them.
class TextBound {
public:
    // The bound kept for a font (the GUI thread's, for the program's run).
    static TextBound &of(const QFont &font);

    // The text's width at the most, in whole pixels, or -1.
    int bound(const QString &text);
    // The same bound in pixels and their 64ths, unrounded, or -1.
    double exactBound(const QString &text);

private:
    explicit TextBound(const QFont &font);
    double advance(char16_t u);
    double widening(char16_t a, char16_t b);

    QFont m_font;
    QFontMetricsF m_metrics;
    std::array<double, 128> m_advance{};
    std::array<double, 128 * 128> m_widening{};
};

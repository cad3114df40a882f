#pragma once

#include "core/modes.h"

#include <QtGlobal>

#include <optional>

// Text lines per printed page from the height in twips of "abc" in the
// printer's current font: 15840 / h - 7, rounded to a whole number with
// halves to even. No height (no printer) or an unusable one gives 59.
qint16 LinesPerPageFromTextHeight(std::optional<double> heightTwips);

// The print settings every printout takes: the font mode "Printer Fonts"
// switches and the text lines a page holds.
struct PrintSettings {
    qint16 PrinterFontMode = printerfont::Standard;  // 0 the printer's standard font, 6 Courier New 11 point bold
    qint16 LinesPerPage = 59;    // text lines per printed page
};

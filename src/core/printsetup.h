#pragma once

#include <QtGlobal>

#include <optional>

// Text lines per printed page from the height in twips of "abc" in the
// printer's current font: 15840 / h - 7, rounded to a whole number with
// halves to even. No height (no printer) or an unusable one gives 59.
qint16 LinesPerPageFromTextHeight(std::optional<double> heightTwips);

#pragma once

#include "core/message.h"

#include <QList>
#include <QString>

#include <optional>

// The main menu's texts and rules.
namespace menu {

struct ButtonSpec {
    QString name;
    QString caption;
    int left;
    int top;
    bool cyan;   // the others keep the system button colour
};

// The fifteen buttons, each 3450 x 500 twips.
QList<ButtonSpec> Buttons();
inline constexpr int ButtonWidth = 3450;
inline constexpr int ButtonHeight = 500;

QString Caption();

// The question the Printer Fonts button asks in the font mode, if any.
std::optional<Message> PrinterFontQuestion(qint16 printerFontMode);
// The font mode after the question was answered Yes.
qint16 PrinterFontAfterYes(qint16 printerFontMode);

// The help pages of the two help buttons.
QString HowToHelpFile();
QString GuideHelpFile();

// The about box.
QString AboutCaption();
QString AboutText();
QString AboutExitHint();

} // namespace menu

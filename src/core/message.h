#pragma once

#include <QString>

// A message box's text and title, as a domain routine asks for it.
struct Message {
    QString text;
    QString title;
    bool operator==(const Message &) const = default;
};

// The texts that several forms share.
namespace Messages {
inline QString wrongEntry() { return QStringLiteral("Wrong entry, try again"); }
inline QString wrongEntryTitle() { return QStringLiteral("Help"); }
// What a calculation that fails at run time shows.
inline Message wrongEntryMessage() { return Message{wrongEntry(), wrongEntryTitle()}; }
inline QString noData() { return QStringLiteral("No Data to work with. Calculate."); }
inline QString noDataTitle() { return QStringLiteral("Advisory"); }
// A typed figure too large to be kept (beyond the range of an amount); the
// box keeps its last figure. Shown with the form's caption as its title.
inline QString figureTooLarge() { return QStringLiteral("Wrong entry, figure too large. The last figure is kept."); }
} // namespace Messages

#pragma once

#include <QString>

class QKeyEvent;

// What a key pressed in a grid of typed prices asks for. Access keys and
// Ctrl shortcuts belong to the buttons and to the grid's Copy, and the
// arrows and Tab move as the grid moves: they ask nothing here.
struct PriceKey {
    enum Kind { None, Delete, Enter, Chars };
    Kind kind = None;
    QString chars;   // for Chars: a backspace as QChar(8), or the printable text typed
};

PriceKey ReadPriceKey(const QKeyEvent *key);

// Reading a key pressed in a price grid into what it asks of the price typing.
#include "gui/portfolio/pricekeys.h"

#include <QKeyEvent>

PriceKey ReadPriceKey(const QKeyEvent *key)
{
    PriceKey typed;
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return typed;
    switch (key->key()) {
    case Qt::Key_Delete:
        typed.kind = PriceKey::Delete;
        return typed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        typed.kind = PriceKey::Enter;
        return typed;
    case Qt::Key_Backspace:
        typed.kind = PriceKey::Chars;
        typed.chars = QChar(8);
        return typed;
    default:
        break;
    }
    const QString text = key->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        typed.kind = PriceKey::Chars;
        typed.chars = text;
    }
    return typed;
}
